#pragma once

// Scenes: named sets of root objects, built by registered builders and loaded
// additively; and the asynchronous operations that report when a load is done.

#include "platform/engine/scene_object.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamboro::platform {

class Engine;

/// An asynchronous engine operation (scene load or unload, asset release).
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    /// Fraction of the work done, 0 to 1.
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    void MarkDone() { done_ = true; }

private:
    bool done_ = false;
};

/// A loaded scene: a named set of root objects.
class Scene {
public:
    class Key {
        friend class Engine;
        Key() = default;
    };
    Scene(Key, Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// The scene's top-level objects, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    /// Creates an active top-level object in this scene.
    SceneObject& CreateRoot(std::string name);

private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// Builds a scene's content. Runs inside a build: Awake and OnEnable follow when it
/// returns.
using SceneBuilder = std::function<void(Scene&)>;

} // namespace tamboro::platform
