#pragma once

#include "app/model/variation_data.h"
#include "platform/component.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace tamboro::platform {
class Label;
class RawImage;
} // namespace tamboro::platform

namespace tamboro {

class CustomButton;

/// The content of the view popup: the pack and variation names over the picture of the
/// variation's notation, and a hear-it button that plays its preview.
class ViewItController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::RawImage> rawImage;
    platform::Ref<platform::Label> titleLabel;
    platform::Ref<platform::Label> variationLabel;
    platform::Ref<CustomButton> hearItButton;
    /// The popup menu's UpdateViewItRenderer: the name of the texture that shows a variation.
    std::function<std::string(const VariationData& variation)> UpdateViewItRenderer;

    const VariationData* variation = nullptr;

    void SetupViewIt(const std::string& packName, const VariationData& data);
    /// Bound to the popup's hear-it button, after the button flipped its own selection.
    void HearItHandler();
    /// Bound to the popup's close button (which closes the popup itself).
    void CloseHandler();

protected:
    /// Once the popup is on screen and laid out, draws the picture again if its place
    /// differs from the size it was drawn for (on the first opening it was not laid out yet).
    void LateUpdate() override;

private:
    /// The picture's laid-out size, in layout units; nothing while it is not on screen.
    std::optional<glm::vec2> PictureSize() const;
    void DrawPicture();

    /// The picture's size when it was last drawn.
    glm::vec2 drawnFor{0.0f};
};

} // namespace tamboro
