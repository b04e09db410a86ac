// The real app's scenes, started the way the window and the headless runner start them.

#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/scenes/app_scenes.h"
#include "app/scenes/loading_scene.h"
#include "app/shell/game_window.h"
#include "app/shell/interface_controller.h"
#include "app/shell/loading_menu_activator.h"
#include "app/spinners/spin_it_controller.h"
#include "app/spinners/spinner_scene_activator.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/render/scene_renderer.h"
#include "platform/sequencer.h"
#include "platform/ui.h"
#include "tests/support/app_test_kit.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tamboro {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Each hex byte over 255 gives a channel between 0 and 1, so 0xC4 = 196 becomes a green of about
// 0.77.
constexpr glm::vec4 kYellow{1.0f, 0xC4 / 255.0f, 0x2E / 255.0f, 1.0f};
constexpr glm::vec4 kLightYellow{1.0f, 0xF3 / 255.0f, 0xCC / 255.0f, 1.0f};

const platform::AudioKit& Kit() {
    return test_support::ShippedAppKit<24000>();
}

// The five lines one scene load logs, in the order they must appear; the start-up test compares
// them word for word, so a changed log text has to be changed here too.
std::vector<std::string> WindowLoadLines(const std::string& name) {
    return {"[LOAD] Set currently loading for " + name, "[LOAD] Loading scene: " + name,
            "[LOAD] Gathering activators: " + name, "[LOAD] Set real data for " + name,
            "[LOAD] Remove currently loading for " + name};
}

// Compares each channel, alpha included, with a slack of 0.02, which is about five steps of an
// 8-bit channel: 5/255 = 0.0196 passes and 6/255 = 0.0235 does not.
bool Near(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = glm::abs(a - b);
    return d.r < 0.02f && d.g < 0.02f && d.b < 0.02f && d.a < 0.02f;
}

class AppScenesTest : public ::testing::Test {
protected:
    // Declared first, so it is already recording when the catalogue loads and the engine is built;
    // messages from both count in the checks for errors and warnings.
    platform::LogCapture capture;
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::OfflineAudio audio{Kit(), 256};
    // Declared last and so destroyed first: the scenes hold raw pointers to the catalogue's
    // settings and the audio system, which must outlive the engine.
    std::unique_ptr<platform::Engine> engine;

    void SetUp() override {
        ASSERT_TRUE(catalogue.Ok());
        MakeEngine({});
    }

    // Drops the old engine before building the next, so two are not alive at once. A test that
    // needs stored preferences calls this again, because the store is handed over at construction.
    void MakeEngine(platform::PreferenceValues preferences) {
        engine.reset();
        platform::Engine::Options options;
        options.platform = platform::RuntimePlatform::Desktop;
        options.screen = {108, 192};
        options.preferences =
            std::make_unique<platform::MemoryPreferenceStore>(std::move(preferences));
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterAppScenes(*engine, AppContext{catalogue.settings.get(), &audio.System()});
    }

    // Engine and audio move on by the same amount, which keeps sounding time in step with frame
    // time.
    void Tick() {
        engine->Tick(kFrame);
        audio.AdvanceSeconds(kFrame);
    }

    // Read from the log, which is not cleared during a test, so once this is true it stays true.
    bool MainWindowsShown() const {
        return capture.Contains(platform::LogLevel::Info, "[LOAD] Show call to GlobalLogic");
    }

    // Frames until the main windows are shown (at most ten seconds' worth).
    int RunToMainScreen() {
        for (int frame = 1; frame <= 600; ++frame) {
            Tick();
            if (MainWindowsShown()) {
                return frame;
            }
        }
        // Callers assert a result above 0, so -1 reports that 600 frames went by without the
        // windows.
        return -1;
    }

    // The loading window's view, as its camera draws it.
    platform::Image LoadingView() {
        platform::Result<platform::Image> made = platform::Image::Create(108, 192);
        const LoadingMenuActivator* loading = LoadingMenuActivator::Instance();
        // Without a loading window or its camera the image is returned undrawn, and the colour
        // counts then fail the test.
        if (loading != nullptr && loading->RootCamera() != nullptr) {
            platform::SceneRenderer renderer;
            renderer.clearColour = loading->RootCamera()->Background();
            renderer.Render(*engine, *loading->RootCamera(), made.Value());
        }
        return made.Value();
    }

    static int CountNear(const platform::Image& image, const glm::vec4& colour) {
        int count = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                count += Near(image.Pixel(x, y), colour) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(AppScenesTest, StartUpLoadsEveryWindowInOrderAndReachesTheMainScreenInTime) {
    for (const auto& [window, name] : GameWindowNames::Mapping) {
        EXPECT_EQ(engine->HasScene(name), window != GameWindow::NoWindow) << name;
    }
    StartApp(*engine);
    const int frames = RunToMainScreen();
    ASSERT_GT(frames, 0) << "the main windows were never shown";
    // 2.5 s is 150 frames of 1/60 s.
    EXPECT_LE(frames * kFrame, 2.5) << "the main screen is up within 2.5 s";
    // Half a second more, since the awaited line for GlobalLogic is only the first of the show
    // calls expected below.
    for (int frame = 0; frame < 30; ++frame) {
        Tick();
    }

    std::vector<std::string> expected = {"[LOAD] Start loading routine"};
    auto append = [&expected](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    // The loading window goes through a complete routine of its own before the second routine
    // starts on the other five windows.
    append(WindowLoadLines("LoadingScene"));
    append({"[LOAD] Initialize: LoadingMenu", "[LOAD] Hide: LoadingMenu", "[LOAD] Callback",
            "[LOAD] Show call to LoadingMenu", "[LOAD] End", "[LOAD] Start loading routine"});
    for (const char* name :
         {"GlobalLogic", "MainScene", "SpinnerScene", "TamboroScene", "PopupMenu"}) {
        append(WindowLoadLines(name));
    }
    const std::vector<std::string> windows = {"GlobalLogic", "MainScene", "SpinnerScene",
                                              "TamboroScene", "PopupMenu"};
    // The passes do not interleave: all five windows are initialized before the first is hidden,
    // which makes ten lines.
    for (const char* pass : {"Initialize", "Hide"}) {
        for (const std::string& window : windows) {
            expected.push_back(std::string("[LOAD] ") + pass + ": " + window);
        }
    }
    append({"[LOAD] Callback", "[LOAD] End"});
    // The play-along window stays hidden until the player opens it.
    for (const char* shown : {"GlobalLogic", "MainScene", "SpinnerScene", "PopupMenu"}) {
        expected.push_back(std::string("[LOAD] Show call to ") + shown);
    }
    std::vector<std::string> loadLines;
    for (const std::string& message : capture.Messages()) {
        if (message.starts_with("[LOAD]")) {
            loadLines.push_back(message);
        }
    }
    // Comparing whole vectors catches a missing, extra or misplaced line, not just an absent one.
    EXPECT_EQ(loadLines, expected);
    EXPECT_TRUE(
        capture.Contains(platform::LogLevel::Info,
                         platform::analytics::EventLine(platform::analytics::kEventTutorialBegin)))
        << "a new player starts the tutorial";
    EXPECT_FALSE(engine->RunInBackground());
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(AppScenesTest, TheLogoShowsWhileTheWindowsLoadAndLeavesTheBackdropForTheMainScreen) {
    StartApp(*engine);
    for (int frame = 0; frame < 20; ++frame) {
        Tick();
    }
    // The picture is only meaningful during loading; after 20 frames, a third of a second, the
    // main windows must not be up yet.
    ASSERT_FALSE(MainWindowsShown());
    const platform::Image loadingView = LoadingView();
    EXPECT_GT(CountNear(loadingView, kYellow), 108 * 192 / 20) << "the yellow badge";
    EXPECT_GT(CountNear(loadingView, kLightYellow), 108 * 192 / 2) << "the backdrop";

    ASSERT_GT(RunToMainScreen(), 0);
    // All 20736 pixels have to match, so even a faint remainder of the logo fails.
    EXPECT_EQ(CountNear(LoadingView(), kLightYellow), 108 * 192)
        << "the logo has faded into the backdrop";
}

TEST_F(AppScenesTest, TheSpinnersAreRestoredFromTheStoredPicksWhenTheMainWindowsAppear) {
    Player player = ServerController::CreateDefaultPlayer();
    player.currentPickerSettings = {1, 0, 2, 3};
    // Replaces the engine from SetUp with one whose store already holds the player, as it would
    // after an earlier session.
    MakeEngine({{std::string(ServerController::PlayerDataPrefsName),
                 ServerController::PlayerToJson(player)}});
    StartApp(*engine);
    ASSERT_GT(RunToMainScreen(), 0);
    const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    ASSERT_NE(spinners, nullptr);
    EXPECT_EQ(spinners->CurrentSelection().QuarterArray(),
              (std::array<std::int32_t, 4>{1, 0, 2, 3}));
    for (const auto& spinner : spinners->spinController->Spinners()) {
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(static_cast<bool>(spinner->MoveHandler)) << "wired to the controller";
    }
}

TEST_F(AppScenesTest, ALogoThatCannotBeReadIsLoggedAndTheAppStillStarts) {
    // Registers the loading scene again, over the one from SetUp. The error is expected before
    // StartApp, so the logo is read at registration and not when the scene loads.
    RegisterLoadingScene(*engine, {}, "/nonexistent/logo.svg");
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error,
                                 "/nonexistent/logo.svg: cannot be read as an SVG file"));
    StartApp(*engine);
    EXPECT_GT(RunToMainScreen(), 0);
}

} // namespace
} // namespace tamboro
