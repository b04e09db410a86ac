#pragma once

// Cameras of the 3D scene and the main-camera lookup. The renderer
// (platform/render/frame_renderer.h) draws every camera's view in ascending depth.

#include "platform/engine.h"

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <utility>

namespace tamboro::platform {

/// An orthographic camera. Cameras draw in ascending depth; one with a target texture
/// draws into that named image instead of the screen.
class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    /// Name of the image this camera renders into; empty for the screen.
    const std::string& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::string name) { targetTexture_ = std::move(name); }
    bool RendersToTexture() const { return !targetTexture_.empty(); }

    /// Pixel size of the target texture (authored with the camera).
    ScreenSize TargetTextureSize() const { return targetTextureSize_; }
    void SetTargetTextureSize(ScreenSize size) { targetTextureSize_ = size; }

    /// A texture camera that redraws on request keeps its last image until RequestRedraw
    /// (or a change of its texture size); by default it redraws every frame.
    /// @code
    ///   preview.SetRedrawsOnRequest(true);
    ///   BuildPanels(); preview.RequestRedraw(); // drawn once, in the next frame
    /// @endcode
    bool RedrawsOnRequest() const { return redrawsOnRequest_; }
    void SetRedrawsOnRequest(bool onRequest) { redrawsOnRequest_ = onRequest; }
    void RequestRedraw() { redrawRequested_ = true; }
    /// Whether the renderer is to draw this camera's texture in this frame; clears the
    /// request.
    bool TakeRedraw() { return !redrawsOnRequest_ || std::exchange(redrawRequested_, false); }

    /// When set, the camera fills its whole view with this colour before it draws; when
    /// empty, it draws over what the cameras before it drew.
    const std::optional<glm::vec4>& Background() const { return background_; }
    void SetBackground(std::optional<glm::vec4> colour) { background_ = colour; }

    /// Marks the camera as a candidate for the main camera (see FindMainCamera).
    bool IsMain() const { return isMain_; }
    void SetMain(bool isMain) { isMain_ = isMain; }

private:
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    std::string targetTexture_;
    ScreenSize targetTextureSize_{512, 512};
    std::optional<glm::vec4> background_;
    bool isMain_ = false;
    bool redrawsOnRequest_ = false;
    bool redrawRequested_ = true;
};

/// The main camera: among the active and enabled cameras marked main in the loaded
/// scenes, the one with the lowest depth (the first found, in scene load order and depth
/// first within a scene, on a tie). Nothing when no such camera exists.
/// @code
///   if (Camera* main = FindMainCamera(engine)) { size = main->OrthographicSize(); }
/// @endcode
Camera* FindMainCamera(const Engine& engine);

} // namespace tamboro::platform
