#pragma once

// What the whole-app tests share: the shipped kit, loaded once per sample rate, and a search
// of a window's objects by name.

#include "platform/engine.h"
#include "platform/sequencer.h"

#include <gtest/gtest.h>
#include <string>

namespace tamboro::test_support {

/// The shipped kit map and SoundFont at `SampleRate`; an empty kit (and a test failure) when
/// they cannot be loaded.
template <int SampleRate>
const platform::AudioKit& ShippedAppKit() {
    static const platform::AudioKit kit = [] {
        auto loaded = platform::LoadAudioKit(platform::DefaultKitMapPath(),
                                             platform::DefaultSoundFontPath(), SampleRate);
        if (!loaded) {
            ADD_FAILURE() << loaded.Error();
            return platform::AudioKit{};
        }
        return loaded.Value();
    }();
    return kit;
}

/// The first object named `name` in `object`'s tree, `object` included; null when none is.
inline const platform::SceneObject* FindNamed(const platform::SceneObject& object,
                                              const std::string& name) {
    if (object.Name() == name) {
        return &object;
    }
    for (const auto& child : object.Children()) {
        if (const platform::SceneObject* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
inline platform::SceneObject* FindNamed(platform::SceneObject& object, const std::string& name) {
    return const_cast<platform::SceneObject*>(
        FindNamed(static_cast<const platform::SceneObject&>(object), name));
}

} // namespace tamboro::test_support
