/*
 * Builds an engine with a small global-logic scene and the real spinner scene, and lets tests
 * drive the spinners by touch. The constructor loads the logic scene first, because its builder
 * sets the buttons pointer that is then linked to the spinner activator. StartWith must run before
 * any gesture; the gestures turn world positions into pixels, queue touch samples and run one
 * frame per sample. Results are read back from the drums, the recorded calls, the hub and the
 * preference store, and TearDown checks the log.
 */
#include "spinner_screen_fixture.h"

#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/spinner_scene.h"
#include "app/services/analytics_controller.h"
#include "app/shell/game_window.h"
#include "platform/button.h"
#include "platform/prefs.h"
#include "platform/ui.h"

#include <cmath>

namespace tamboro::testing {
namespace {

// Writes beats that can be told apart. The hi-hat is k % 15 + 1 in binary, lowest bit first, so k
// = 0 gives x--- and k = 2 gives xx--. At k = 15 the pattern wraps to x---, but the bd stroke
// added from k = 8 keeps that beat different from k = 0. The sn stroke separates the odd list from
// the even one.
std::string BeatList(int count, bool odd) {
    std::string list;
    for (int k = 0; k < count; ++k) {
        std::string hihat;
        for (int slot = 0; slot < 4; ++slot) {
            hihat += ((k % 15 + 1) >> slot) & 1 ? 'x' : '-';
        }
        list += std::string(k > 0 ? "," : "") + R"({"hh": ")" + hihat + R"(", "sn": ")" +
                (odd ? "x---" : "----") + R"(", "bd": ")" + (k >= 8 ? "x---" : "----") + "\"}";
    }
    return list;
}

std::string Variation(const char* sku, const char* face, int beats) {
    return std::string(R"({"sku": ")") + sku + R"(", "name": "n", "face": ")" + face +
           R"(", "bpm": 90, "sticking": true, "even": [)" + BeatList(beats, false) +
           R"(], "odd": [)" + BeatList(beats, true) + "]}";
}

} // namespace

std::unique_ptr<SettingsData> SpinnerTestCatalogue() {
    const std::string text = R"({"packs": [{"sku": "P", "title": "Test", "variations": [)" +
                             Variation("RFV01", "singleVoice", 16) + "," +
                             Variation("SHORT", "jazz", 8) + "]}]}";
    CatalogueLoadResult result = LoadCatalogueText(text, "test");
    EXPECT_TRUE(result.Ok()) << (result.faults.empty() ? "" : result.faults[0]);
    return std::move(result.settings);
}

SpinnerScreenFixture::SpinnerScreenFixture() {
    platform::Engine::Options options;
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    engine = std::make_unique<platform::Engine>(std::move(options));
    RegisterNotationTemplates(*engine);
    engine->RegisterScene("GlobalLogic", [this](platform::Scene& scene) {
        platform::SceneObject& root = scene.CreateRoot("GlobalLogic");
        auto& server = root.AddComponent<ServerController>();
        auto& settings = root.AddComponent<SettingsManager>();
        // The manager gets a plain pointer. catalogue is declared before engine, so it is
        // destroyed after the engine that uses it.
        settings.settings = catalogue.get();
        settings.serverController = server.SelfRef<ServerController>();
        root.AddComponent<RecordingGlobalLogic>();
        root.AddComponent<AnalyticsController>();
        buttons = &root.AddComponent<RecordingSpinButtons>();
        for (std::size_t quarter = 0; quarter < buttons->locks.size(); ++quarter) {
            platform::SceneObject& object = root.CreateChild("Lock" + std::to_string(quarter + 1));
            object.AddComponent<platform::Button>();
            auto& lock = object.AddComponent<CustomButton>();
            lock.isSelectable = true;
            buttons->locks[quarter] = lock.SelfRef<CustomButton>();
        }
    });
    RegisterSpinnerScene(*engine, AppContext{catalogue.get(), nullptr});
    engine->LoadSceneNow("GlobalLogic");
    engine->LoadSceneNow(GameWindowNames::SceneName(GameWindow::SpinnerScene));
    hub = SettingsManager::Instance();
    logic = dynamic_cast<RecordingGlobalLogic*>(GlobalLogicActivator::Instance());
    spinners = SpinnerSceneActivator::Instance();
    // Fatal assertions cannot be used in a constructor, so a missing activator is skipped here and
    // reported by StartWith.
    if (spinners != nullptr) {
        spinners->LinkSpinButtons(buttons->SelfRef<RecordingSpinButtons>());
        spinners->Show(false);
    }
}

void SpinnerScreenFixture::StartWith(const PickerSettings& saved) {
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(spinners, nullptr);
    // The hub must hold the picks before the spinners are set up from them. Picks count from zero
    // and spinner values from one, so a pick of 4 shows as 5.
    hub->UpdateSpinnerIndexes(saved);
    spinners->SetupSpinners();
    Tick();
}

void SpinnerScreenFixture::OpenRange(int quarter) {
    spinners->ShowSettingsForSpinner(quarter, true);
    spinners->ShowIndividualSpinner(quarter, false);
}

// The band is handed over after the panel has closed, so the range drums must keep their values
// when their faces go. For an unknown quarter ShowIndividualSpinner returns null and nothing is
// handed over.
void SpinnerScreenFixture::ConfirmRange(int quarter) {
    spinners->ShowSettingsForSpinner(quarter, false);
    if (FlickRotation* pattern = spinners->ShowIndividualSpinner(quarter, true)) {
        spinners->UpdateSpinnerFromSettings(quarter, *pattern);
    }
}

// A negative quarter becomes a huge index in the cast, so at() throws for it just as for 4 and
// above.
void SpinnerScreenFixture::ToggleLock(int quarter) {
    buttons->locks.at(static_cast<std::size_t>(quarter))->SetButtonSelected();
}

bool SpinnerScreenFixture::IsLocked(int quarter) const {
    return buttons->locks.at(static_cast<std::size_t>(quarter))->IsSelected();
}

FlickRotationSpinIt& SpinnerScreenFixture::Pattern(int quarter) const {
    return *spinners->spinController->Spinners().at(static_cast<std::size_t>(quarter)).Get();
}

FlickRotationSettings& SpinnerScreenFixture::Range(int panel, bool max) const {
    const SettingsSpinnerController& duo =
        *spinners->settingsController->Panels().at(static_cast<std::size_t>(panel)).Get();
    return max ? *duo.maxSpinner.Get() : *duo.minSpinner.Get();
}

FlickRotationBPM& SpinnerScreenFixture::Tempo() const {
    return *spinners->bpmController->bpmFlick.Get();
}

std::string SpinnerScreenFixture::FrontText(const FlickRotation& spinner) {
    // A negative index turns into a huge one here, so the single size test below covers both ends
    // as well as a drum with no panels.
    const auto index = static_cast<std::size_t>(spinner.FlickIndex());
    if (index >= spinner.Panels().size() || !spinner.Panels()[index]) {
        return {};
    }
    const auto* label =
        spinner.Panels()[index]->Object().GetComponentInChildren<platform::TextMesh>();
    return label != nullptr ? label->Text() : std::string();
}

// Measures from the camera, whose position is the screen centre; the camera must not be rotated.
// The orthographic size is half the visible height: size 5 on a 1000 by 2000 screen shows 5 by 10
// units, so a spinner 1 unit to the right lands at (0.2 + 0.5) * 1000 = 700 across.
glm::vec2 SpinnerScreenFixture::CentreOf(const FlickRotation& spinner) const {
    const platform::Camera& camera = *spinners->RootCamera();
    const platform::ScreenSize screen = engine->Screen();
    const float height = 2.0f * camera.OrthographicSize();
    const float width =
        height * static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const glm::vec3 offset = spinner.Object().WorldPosition() - camera.Object().WorldPosition();
    return {(offset.x / width + 0.5f) * static_cast<float>(screen.width),
            (offset.y / height + 0.5f) * static_cast<float>(screen.height)};
}

float SpinnerScreenFixture::RadiusPixels(const FlickRotation& spinner) const {
    // Panel 0 stands at the front, one radius from the axis.
    const float radius = -spinner.Panels().at(0)->Object().LocalPosition().z;
    // The zero in w drops the cylinder's translation, leaving its rotation and scale to act on the
    // radius. Rotation does not change the length, so the drum may stand at any angle.
    const glm::vec4 world = spinner.cylinder->WorldMatrix() * glm::vec4(0.0f, radius, 0.0f, 0.0f);
    const float pixelsPerUnit = static_cast<float>(engine->Screen().height) /
                                (2.0f * spinners->RootCamera()->OrthographicSize());
    return glm::length(glm::vec3(world)) * pixelsPerUnit;
}

void SpinnerScreenFixture::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->Tick(kFrame);
    }
}

void SpinnerScreenFixture::Run(double seconds) {
    Tick(static_cast<int>(std::lround(seconds / kFrame)));
}

void SpinnerScreenFixture::Settle() {
    const auto moving = [this] {
        std::vector<const FlickRotation*> all{&Tempo()};
        for (int i = 0; i < 4; ++i) {
            all.push_back(&Pattern(i));
            all.push_back(&Range(i, false));
            all.push_back(&Range(i, true));
        }
        for (const FlickRotation* spinner : all) {
            // A hidden drum does not animate; it goes on where it stopped when shown.
            if (!spinner->Object().ActiveInHierarchy()) {
                continue;
            }
            if (spinner->IsFlicked() || spinner->RotationTime() > 0.0f) {
                return true;
            }
        }
        return false;
    };
    // 300 frames of a sixtieth of a second make the 5 s limit.
    for (int frame = 0; frame < 300; ++frame) {
        if (!moving()) {
            // Tweens (the nudge) need their own second; let them end too.
            Run(1.0);
            return;
        }
        Tick();
    }
    ADD_FAILURE() << "spinners still moving after 5 s";
}

void SpinnerScreenFixture::Touch(int finger, platform::TouchPhase phase, glm::vec2 position) {
    engine->GetInput().QueueTouch(finger, phase, position);
    // One frame per sample sets the speed of a gesture: a 200 pixel move in a single frame is
    // 12000 pixels a second.
    Tick();
}

void SpinnerScreenFixture::Flick(const FlickRotation& spinner, float pixels) {
    const glm::vec2 start = CentreOf(spinner);
    const glm::vec2 end = start + glm::vec2(0.0f, pixels);
    Touch(1, platform::TouchPhase::Began, start);
    Touch(1, platform::TouchPhase::Moved, end);
    Touch(1, platform::TouchPhase::Ended, end);
}

void SpinnerScreenFixture::Drag(const FlickRotation& spinner, float rows) {
    // The finger travels the arc of `rows` panel steps on the drum as the camera shows it.
    const float step = glm::radians(360.0f / static_cast<float>(spinner.panelCount));
    const float pixels = rows * step * RadiusPixels(spinner);
    const glm::vec2 start = CentreOf(spinner);
    const glm::vec2 end = start + glm::vec2(0.0f, pixels);
    Touch(1, platform::TouchPhase::Began, start);
    Touch(1, platform::TouchPhase::Moved, end);
    // A frame without movement before the release, so the drum is let go at rest and does not spin
    // on as after Flick.
    Touch(1, platform::TouchPhase::Stationary, end);
    Touch(1, platform::TouchPhase::Ended, end);
}

void SpinnerScreenFixture::Tap(const FlickRotation& spinner) {
    Touch(1, platform::TouchPhase::Began, CentreOf(spinner));
    Touch(1, platform::TouchPhase::Ended, CentreOf(spinner));
}

std::string SpinnerScreenFixture::StoredRecord() const {
    return engine->Preferences().GetStringOr(ServerController::PlayerDataPrefsName, "");
}

void SpinnerScreenFixture::TearDown() {
    if (faultsExpected) {
        return;
    }
    // log is the first member, so it exists before the catalogue is loaded and the engine is
    // built. The check does not stop at the first bad line, so one run reports them together.
    for (const platform::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.level, platform::LogLevel::Info) << line.message;
    }
}

} // namespace tamboro::testing
