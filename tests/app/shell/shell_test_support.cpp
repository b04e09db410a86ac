/*
 * Supplies the recorded windows and log lists that shell tests compare. RegisterWindow makes
 * scenes whose activators write to a shared journal. LoadLines extracts the actual loading log,
 * while WindowLoadLines and Concat compose the expected one in the same order.
 */
#include "tests/app/shell/shell_test_support.h"

namespace tamboro::testing {

void RegisterWindow(platform::Engine& engine, GameWindow window, std::vector<WindowRoot> roots,
                    Journal& journal) {
    // The builder may run long after this call, so it owns the roots. It holds the journal by
    // reference, so the journal must outlive the engine's use of the scene.
    engine.RegisterScene(GameWindowNames::SceneName(window),
                         [roots = std::move(roots), &journal](platform::Scene& scene) {
                             for (const WindowRoot& entry : roots) {
                                 platform::SceneObject& root = scene.CreateRoot(entry.name);
                                 // An entry without an activator still becomes an object, but it
                                 // writes nothing to the journal.
                                 if (entry.activator) {
                                     root.AddComponent<RecordingActivator>(journal);
                                 }
                             }
                         });
}

std::vector<std::string> LoadLines(const platform::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const std::string& message : capture.Messages()) {
        // Matching the prefix drops other log output, so unrelated messages cannot upset an exact
        // comparison.
        if (message.starts_with("[LOAD]")) {
            lines.push_back(message);
        }
    }
    return lines;
}

std::vector<std::string> WindowLoadLines(const std::string& sceneName) {
    return {"[LOAD] Set currently loading for " + sceneName, "[LOAD] Loading scene: " + sceneName,
            "[LOAD] Gathering activators: " + sceneName, "[LOAD] Set real data for " + sceneName,
            "[LOAD] Remove currently loading for " + sceneName};
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace tamboro::testing
