/*
 * Describes how a drum's number face is put together: a rounded plate with a hairline and a bold
 * number just in front of it. The root is scaled by the face height and each size in the style is
 * divided by that height, so the parts still come out in the style's world units.
 */
#include "app/scenes/number_face_template.h"

#include "app/spinners/spinner_face_bpm.h"
#include "platform/ui.h"

namespace tamboro::art {
namespace {

/// In front of the plate (the front of a face is −z).
constexpr float NUMBER_Z = -0.02f;

} // namespace

platform::Template<SpinnerFaceBPM> NumberFaceTemplate(std::string name, NumberFaceStyle style) {
    return {std::move(name), [style](platform::SceneObject& parent) -> SpinnerFaceBPM& {
                // One local unit of the root is the face height.
                const float height = style.size.y;
                platform::SceneObject& root = parent.CreateChild("NumberFace");
                // With the default style of 1.0 by 0.5 the scale is 0.5 and the plate measures 2
                // by 1 local units. The height must not be zero, as it divides every size below.
                root.SetLocalScale(glm::vec3(height));
                auto& face = root.AddComponent<SpinnerFaceBPM>();

                auto& plate = root.CreateChild("Plate").AddComponent<platform::MeshRenderer>();
                plate.SetPlate({.size = style.size / height,
                                .cornerRadius = style.cornerRadius / height,
                                .outline = style.hairline,
                                .outlineWidth = style.outlineWidth / height});
                plate.SetColour(style.paper);

                platform::SceneObject& number = root.CreateChild("Number");
                number.SetLocalPosition({0.0f, 0.0f, NUMBER_Z});
                auto& label = number.AddComponent<platform::TextMesh>();
                label.SetFontSize(style.fontSize / height);
                label.SetBold(true);
                label.SetColour(style.ink);
                face.numberText = label.SelfRef<platform::TextMesh>();
                return face;
            }};
}

} // namespace tamboro::art
