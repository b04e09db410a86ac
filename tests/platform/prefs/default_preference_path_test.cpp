/*
 * Checks where the preference file goes for different values of XDG_CONFIG_HOME and HOME. Each
 * test sets both variables through guards that put the old values back, and asks for the path
 * while the guards are alive. The variables belong to the whole process, so these tests must not
 * run alongside other threads that read or change the environment.
 */
#include "platform/prefs.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tamboro::platform {
namespace {

// Sets or unsets one environment variable and restores it afterwards.
class ScopedEnvironment {
public:
    // Saves the old value before applying the new one; in the reverse order the destructor would
    // restore the test's own value.
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            // Copied into a string, since the pointer from getenv may become invalid when the
            // variable is changed.
            previous_ = old;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(previous_); }
    // A copy would restore the variable a second time, possibly after someone else has set it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // No value removes the variable, while an empty string sets it to empty. The two are separate
    // cases for the path.
    void Apply(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    // Stays empty if the variable was not set before, so the destructor removes it again.
    std::optional<std::string> previous_;
};

struct EnvironmentCase {
    std::string name;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
    std::string expected;
};

// Gives readable case names in failure messages.
void PrintTo(const EnvironmentCase& value, std::ostream* out) {
    *out << value.name;
}

class DefaultPreferencePathTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(DefaultPreferencePathTest, FollowsConfigHomeThenHome) {
    // Both variables are set in each case, even when only one matters, so the result does not
    // depend on the machine running the test.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", GetParam().configHome);
    const ScopedEnvironment home("HOME", GetParam().home);

    EXPECT_EQ(DefaultPreferencePath(), std::filesystem::path(GetParam().expected));
}

// An empty or relative config home counts as not set and falls back to .config under the home
// folder. The second case shows that HOME is not needed when the config home is usable.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultPreferencePathTest,
    ::testing::Values(EnvironmentCase{"ConfigHomeWins", "/cfg", "/home/p",
                                      "/cfg/tamboro/preferences.json"},
                      EnvironmentCase{"ConfigHomeWithoutHome", "/cfg", std::nullopt,
                                      "/cfg/tamboro/preferences.json"},
                      EnvironmentCase{"NoConfigHome", std::nullopt, "/home/p",
                                      "/home/p/.config/tamboro/preferences.json"},
                      EnvironmentCase{"EmptyConfigHome", "", "/home/p",
                                      "/home/p/.config/tamboro/preferences.json"},
                      EnvironmentCase{"RelativeConfigHomeIsIgnored", "cfg", "/home/p",
                                      "/home/p/.config/tamboro/preferences.json"}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& testCase) { return testCase.param.name; });

TEST(DefaultPreferencePath, WithoutEnvironmentUsesHomeOfUserDatabase) {
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", std::nullopt);

    const std::filesystem::path path = DefaultPreferencePath();

    // The home folder differs between machines, so the test checks that the path is absolute and
    // compares its last three parts one by one.
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "preferences.json");
    EXPECT_EQ(path.parent_path().filename(), "tamboro");
    EXPECT_EQ(path.parent_path().parent_path().filename(), ".config");
}

} // namespace
} // namespace tamboro::platform
