#pragma once

#include "app/shell/game_window.h"
#include "app/shell/scene_activation_behaviour.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <string>
#include <vector>

namespace tamboro::testing {

constexpr double kFrame = 1.0 / 60.0;

using Journal = std::vector<std::string>;

/// An activator that notes each call of the contract as "<object name>.<call>".
class RecordingActivator : public SceneActivationBehaviour<RecordingActivator> {
public:
    explicit RecordingActivator(Journal& journal) : journal_(&journal) {}

    void Initialize() override {
        SceneActivationBehaviour::Initialize();
        Note("Initialize");
    }
    void Show(bool animated) override {
        SceneActivationBehaviour::Show(animated);
        Note(animated ? "Show(animated)" : "Show");
    }
    void Hide() override {
        SceneActivationBehaviour::Hide();
        Note("Hide");
    }
    void SetButtonsEnabled(bool isEnabled) override {
        SceneActivationBehaviour::SetButtonsEnabled(isEnabled);
        Note(isEnabled ? "ButtonsOn" : "ButtonsOff");
    }

private:
    void Note(const std::string& call) { journal_->push_back(name() + "." + call); }
    Journal* journal_;
};

/// A top-level object of a test window, with or without an activator.
struct WindowRoot {
    std::string name;
    bool activator = true;
};

/// Registers the window's scene with the engine: one top-level object per entry.
void RegisterWindow(platform::Engine& engine, GameWindow window, std::vector<WindowRoot> roots,
                    Journal& journal);

/// The "[LOAD]" lines of the capture, in order.
std::vector<std::string> LoadLines(const platform::LogCapture& capture);

/// The five lines that loading one window writes, in order.
std::vector<std::string> WindowLoadLines(const std::string& sceneName);

/// Concatenates line lists.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts);

} // namespace tamboro::testing
