/*
 * Builds tween requests and starts them. The `Tweens` functions pack a target value into a request
 * and wrap it in a builder; `StartTween` takes a finished request, finds the component that the
 * property needs and passes a corrected copy to the `TweenHost` of the object, which keeps the
 * running tweens. A request that cannot run gives an empty handle instead of a tween. The host is
 * asked for last, so a refused request adds no component.
 */
#include "platform/tween.h"
#include "platform/tween/tween_host.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {
namespace detail {
namespace {

std::string_view PropertyName(TweenProperty property) {
    switch (property) {
    case TweenProperty::LocalPosition:
        return "local position";
    case TweenProperty::LocalRotation:
        return "local rotation";
    case TweenProperty::LocalScale:
        return "local scale";
    case TweenProperty::Colour:
        return "colour";
    case TweenProperty::Opacity:
        return "opacity";
    case TweenProperty::Value:
        return "value";
    }
    return "?";
}

// A negative or non-finite time falls back to 0, with a warning naming the tween.
float CheckedSeconds(float seconds, std::string_view what, const SceneObject& object,
                     TweenProperty property) {
    // NaN and infinity fail the first test and -0.5 the second, while 0 itself passes without a
    // warning.
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        return seconds;
    }
    Log::Warning(fmt::format("Tween of the {} of '{}': {} [{}] is not a time of 0 s or more; "
                             "using 0",
                             PropertyName(property), object.Name(), what, seconds));
    return 0.0f;
}

// Climbs from the object through its parents, so a tween is also refused when just an ancestor is
// marked for destruction.
bool IsBeingDestroyed(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->IsDestroyPending()) {
            return true;
        }
    }
    return false;
}

} // namespace

TweenHandle StartTween(const TweenRequest& request) {
    SceneObject* object = request.object.Get();
    // The null test has to stand before `IsBeingDestroyed`, which receives the dereferenced
    // object.
    if (!request.valid || object == nullptr || IsBeingDestroyed(*object)) {
        return {};
    }
    Tintable* tintable = nullptr;
    Fadable* fadable = nullptr;
    if (request.property == TweenProperty::Colour) {
        tintable = object->GetComponent<Tintable>();
        if (tintable == nullptr) {
            Log::Error("Cannot tween the colour of '" + object->Name() +
                       "': it has no component that implements Tintable");
            return {};
        }
    }
    if (request.property == TweenProperty::Opacity) {
        fadable = object->GetComponent<Fadable>();
        if (fadable == nullptr) {
            Log::Error("Cannot tween the opacity of '" + object->Name() +
                       "': it has no component that implements Fadable");
            return {};
        }
    }
    // The request is const, so the times are corrected in a copy. This comes after the component
    // lookups, so a refused colour or opacity tween logs its error without extra warnings about
    // times.
    TweenRequest checked = request;
    checked.duration = CheckedSeconds(request.duration, "duration", *object, request.property);
    checked.delay = CheckedSeconds(request.delay, "delay", *object, request.property);
    return TweenHost::Of(*object).Add(checked, tintable, fadable);
}

} // namespace detail

// Fills in the object, property, target and duration; the other fields keep the defaults of
// `TweenRequest`. The object is held through its `Self` reference, which `StartTween` resolves
// again and may find empty.
detail::TweenRequest Tweens::Request(SceneObject& object, TweenProperty property,
                                     const glm::vec4& to, float duration) {
    detail::TweenRequest request;
    request.object = object.Self();
    request.property = property;
    request.to = to;
    request.duration = duration;
    return request;
}

TweenBuilder<glm::vec3> Tweens::MoveLocal(SceneObject& object, const glm::vec3& to,
                                          float duration) {
    return TweenBuilder<glm::vec3>(
        Request(object, TweenProperty::LocalPosition, detail::Pack(to), duration));
}

TweenBuilder<glm::quat> Tweens::RotateLocal(SceneObject& object, const glm::quat& to,
                                            float duration) {
    return TweenBuilder<glm::quat>(
        Request(object, TweenProperty::LocalRotation, detail::Pack(to), duration));
}

TweenBuilder<glm::quat> Tweens::RotateLocalAxisAngle(SceneObject& object, const glm::vec3& axis,
                                                     float degrees, float duration) {
    const float length = glm::length(axis);
    // Negating the comparison also catches a NaN length, which `length <= 1e-6f` would let
    // through.
    if (!(length > 1e-6f)) {
        Log::Error(fmt::format("Cannot tween the rotation of '{}': the axis [{}, {}, {}] has "
                               "no direction",
                               object.Name(), axis.x, axis.y, axis.z));
        detail::TweenRequest rejected =
            Request(object, TweenProperty::LocalRotation, glm::vec4(0.0f), duration);
        // The caller still gets a builder to chain calls on; `StartTween` sees the flag and
        // answers with an empty handle.
        rejected.valid = false;
        return TweenBuilder<glm::quat>(std::move(rejected));
    }
    // `angleAxis` needs a unit axis and radians: the axis [0, 2, 0] is divided by 2 to give [0, 1,
    // 0], and 180 degrees become pi.
    return RotateLocal(object, glm::angleAxis(glm::radians(degrees), axis / length), duration);
}

TweenBuilder<glm::vec3> Tweens::ScaleLocal(SceneObject& object, const glm::vec3& to,
                                           float duration) {
    return TweenBuilder<glm::vec3>(
        Request(object, TweenProperty::LocalScale, detail::Pack(to), duration));
}

TweenBuilder<glm::vec4> Tweens::Colour(SceneObject& object, const glm::vec4& to, float duration) {
    return TweenBuilder<glm::vec4>(Request(object, TweenProperty::Colour, to, duration));
}

TweenBuilder<float> Tweens::Opacity(SceneObject& object, float to, float duration) {
    return TweenBuilder<float>(Request(object, TweenProperty::Opacity, detail::Pack(to), duration));
}

void Tweens::CancelAll(SceneObject& object) {
    // Looks the host up instead of calling `TweenHost::Of`, which would add one to an object that
    // has no tweens.
    if (auto* host = object.GetComponent<detail::TweenHost>()) {
        host->CancelAll();
    }
}

} // namespace tamboro::platform
