// The user's folders: one rule for the configuration, state and music folders.

#include "platform/files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nothing) and restores it when it ends.
class ScopedVariable {
public:
    // Takes the old value before touching the variable. An empty `value` string still sets the
    // variable, to nothing, and only `std::nullopt` removes it, so tests can tell "empty" from
    // "unset".
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The text is copied because the pointer from `getenv` may no longer be good once
            // `setenv` or `unsetenv` has changed the variable.
            saved_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left behind as an empty
    // one.
    ~ScopedVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, at the end of its own life, and could undo
    // a value set in between.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

struct FolderCase {
    const char* name;
    UserFolder kind;
    const char* variable;
    std::optional<std::string> value;
    std::optional<std::string> home;
    std::string expected; ///< "~" is the home of the user database
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `FolderCase`.
void PrintTo(const FolderCase& tested, std::ostream* out) {
    *out << tested.name;
}

class UserFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolderTest, IsTheAbsoluteVariableElseTheFolderInTheHome) {
    const FolderCase& c = GetParam();
    // Both variables stay changed until the test body ends, even when an assertion returns early.
    // The environment belongs to the whole process, so these cases cannot share it with tests on
    // other threads.
    const ScopedVariable variable(c.variable, c.value);
    const ScopedVariable home("HOME", c.home);
    std::string expected = c.expected;
    if (expected.starts_with("~")) {
        const passwd* user = ::getpwuid(::getuid());
        ASSERT_NE(user, nullptr);
        // `substr(1)` drops the tilde and keeps the slash: with a database home of /home/p,
        // "~/.local/state" becomes "/home/p/.local/state".
        expected = user->pw_dir + expected.substr(1);
    }
    EXPECT_EQ(UserFolderPath(c.kind), fs::path(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserFolderTest,
    ::testing::Values(FolderCase{"ConfigFromItsVariable", UserFolder::Config, "XDG_CONFIG_HOME",
                                 "/cfg", "/home/p", "/cfg"},
                      FolderCase{"ConfigRelativeIgnored", UserFolder::Config, "XDG_CONFIG_HOME",
                                 "cfg", "/home/p", "/home/p/.config"},
                      FolderCase{"StateFromItsVariable", UserFolder::State, "XDG_STATE_HOME", "/st",
                                 "/home/p", "/st"},
                      FolderCase{"StateEmptyIgnored", UserFolder::State, "XDG_STATE_HOME", "",
                                 "/home/p", "/home/p/.local/state"},
                      FolderCase{"StateRelativeIgnored", UserFolder::State, "XDG_STATE_HOME",
                                 "./st", "/home/p", "/home/p/.local/state"},
                      FolderCase{"MusicFromItsVariable", UserFolder::Music, "XDG_MUSIC_DIR",
                                 "/songs", "/home/p", "/songs"},
                      FolderCase{"MusicRelativeIgnored", UserFolder::Music, "XDG_MUSIC_DIR",
                                 "songs", "/home/p", "/home/p/Music"},
                      FolderCase{"MusicUnsetInTheHome", UserFolder::Music, "XDG_MUSIC_DIR",
                                 std::nullopt, "/home/p", "/home/p/Music"},
                      FolderCase{"WithoutHomeTheUserDatabase", UserFolder::State, "XDG_STATE_HOME",
                                 std::nullopt, std::nullopt, "~/.local/state"}),
    [](const ::testing::TestParamInfo<FolderCase>& tested) {
        // GoogleTest accepts only letters, digits and underscores here, and each name must be
        // unique in the suite.
        return std::string(tested.param.name);
    });

TEST(UserStateFile, IsInTheTamboroFolderOfTheStateFolder) {
    const ScopedVariable state("XDG_STATE_HOME", "/st");
    EXPECT_EQ(UserStateFile("usage.jsonl"), fs::path("/st/tamboro/usage.jsonl"));
}

} // namespace
} // namespace tamboro::platform
