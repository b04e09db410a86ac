/*
 * Runs the file-backed preference store against real files, links, folders and pipes in a
 * temporary folder. A test prepares what lies at the preferences path, opens a FilePreferenceStore
 * on it, saves through SetString or DeleteKey, and then reads the file directly or through a
 * second store to see what reached the disk. LogCapture collects the log lines of the steps that
 * follow it, so where it is declared decides whether opening, saving or both are checked. Two
 * tables of cases separate content that is moved aside from paths that are left as they are.
 */
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;
using test_support::FolderNames;
using test_support::ReadFile;
using test_support::TemporaryFolder;
using test_support::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Takes the wording from the system itself, so the tests compare messages without fixing one
// platform's text for an errno value.
std::string OsReason(int error) {
    return std::system_category().message(error);
}

// Lowers the largest file this process may write, as a full disk would stop a write
// part-way (a root test process ignores folder permissions, but not this limit).
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since by default a write past the limit ends
    // the process with SIGXFSZ. Both settings belong to the whole process, so keep the object in a
    // short scope.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // fail with EFBIG instead
        rlimit lowered = previous_;
        // The hard limit is left as it was, which lets the destructor raise the soft one again
        // without privileges.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor in reverse: the limit goes back up while the signal is still ignored,
    // then the handler returns.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the process's settings a second time, at a moment of its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The preferences path lies two folders below the temporary one, and the fixture creates neither,
// so a test can tell whether the store made them.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path Folder() const { return folder_.Path() / "config" / "tamboro"; }
    fs::path PrefsPath() const { return Folder() / "preferences.json"; }

    void WritePrefsFile(std::string_view content) const {
        fs::create_directories(Folder());
        WriteFile(PrefsPath(), content);
    }

    TemporaryFolder folder_;
};

TEST_F(FilePreferenceStoreTest, MissingFileIsEmptyStoreAndOpeningWritesNothing) {
    // Declared before the store so that a line logged while opening would be caught.
    LogCapture capture;
    const FilePreferenceStore store(PrefsPath());

    EXPECT_EQ(store.Status(), PreferenceFileStatus::Missing);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(capture.Lines().empty());
    // Looking for the upper of the two folders shows that neither was made.
    EXPECT_FALSE(fs::exists(folder_.Path() / "config"));
}

TEST_F(FilePreferenceStoreTest, FirstSaveCreatesFolderAndLeavesOnlyTheFile) {
    FilePreferenceStore store(PrefsPath());
    ASSERT_TRUE(store.SetString("a", "1"));

    EXPECT_THAT(FolderNames(Folder()), ElementsAre("preferences.json"));
    // Fixes the layout on disk: two spaces of indent, one member to a line and a newline at the
    // end.
    EXPECT_EQ(ReadFile(PrefsPath()), "{\n  \"a\": \"1\"\n}\n");
}

TEST_F(FilePreferenceStoreTest, ValuesSurviveIntoNextStoreExactly) {
    const std::string playerText =
        R"({"metroSpeed":90,"currentVariationSKU":"RFV01","currentPickerSettings":[0,0,0,0]})";
    // The NUL is appended as a string of its own because a literal turned into a std::string ends
    // at its first NUL. The text also covers a tab, quotes, a backslash, a newline and characters
    // outside ASCII.
    const std::string awkward = std::string("tab\there \"quoted\" back\\slash\nnul:") +
                                std::string(1, '\0') + " ünïcødé 🥁";
    {
        // This store is gone before the second one opens, so what the second returns must have
        // come from the file.
        FilePreferenceStore first(PrefsPath());
        ASSERT_TRUE(first.SetString("tamboro-player-data", playerText));
        ASSERT_TRUE(first.SetString("awkward", awkward));
        ASSERT_TRUE(first.SetString("gone", "soon"));
        ASSERT_TRUE(first.DeleteKey("gone"));
    }
    LogCapture capture;
    const FilePreferenceStore second(PrefsPath());

    EXPECT_EQ(second.Status(), PreferenceFileStatus::Loaded);
    EXPECT_EQ(second.GetString("tamboro-player-data"), playerText);
    EXPECT_EQ(second.GetString("awkward"), awkward);
    // The match is in order: the keys come back sorted although they were saved the other way
    // round, and the deleted key is absent from the file as well.
    EXPECT_THAT(second.Keys(), ElementsAre("awkward", "tamboro-player-data"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, HandEditedFileWithBomAndSpacingLoads) {
    // A UTF-8 byte order mark, Windows line ends, a tab and keys out of order, as a text editor
    // may leave them.
    WritePrefsFile("\xEF\xBB\xBF\r\n{ \"b\" : \"2\" ,\n\t\"a\":\"1\" }\r\n");
    const FilePreferenceStore store(PrefsPath());

    EXPECT_EQ(store.Status(), PreferenceFileStatus::Loaded);
    EXPECT_EQ(store.Values(), (PreferenceValues{{"a", "1"}, {"b", "2"}}));
}

TEST_F(FilePreferenceStoreTest, KeyGivenTwiceKeepsLastValueWithWarning) {
    WritePrefsFile(R"({"a":"first","a":"second"})");
    LogCapture capture;
    const FilePreferenceStore store(PrefsPath());

    EXPECT_EQ(store.Status(), PreferenceFileStatus::Loaded);
    EXPECT_EQ(store.GetString("a"), "second");
    // With one line in total, both checks below must match that same line.
    ASSERT_EQ(capture.Lines().size(), 1U);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "key \"a\" appears more than once"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, PrefsPath().string()));
}

TEST_F(FilePreferenceStoreTest, SaveUnderRegularFileFailsWithPathAndReasonAndKeepsValueInMemory) {
    WriteFile(folder_.Path() / "blocker", "not a folder");
    // The path runs through a regular file as though it were a folder. Opening counts this as a
    // missing file; the save is what fails, with ENOTDIR.
    const fs::path path = folder_.Path() / "blocker" / "preferences.json";
    FilePreferenceStore store(path);
    ASSERT_EQ(store.Status(), PreferenceFileStatus::Missing);
    LogCapture capture;

    EXPECT_FALSE(store.SetString("a", "1"));

    ASSERT_EQ(capture.Count(LogLevel::Error), 1U);
    const std::string& message = capture.Lines().front().message;
    EXPECT_THAT(message, HasSubstr("cannot save preferences to \"" + path.string() + "\""));
    EXPECT_THAT(message, HasSubstr("creating the folder"));
    EXPECT_THAT(message, HasSubstr(OsReason(ENOTDIR)));
    // A failed save does not take the value back: the store still answers with it.
    EXPECT_EQ(store.GetString("a"), "1");
    EXPECT_EQ(ReadFile(folder_.Path() / "blocker"), "not a folder");
    EXPECT_THAT(FolderNames(folder_.Path()), ElementsAre("blocker"));
}

TEST_F(FilePreferenceStoreTest, WriteCutShortLeavesOldFileWholeAndNoTemporaryFile) {
    FilePreferenceStore store(PrefsPath());
    ASSERT_TRUE(store.SetString("kept", "old value"));
    const std::string before = ReadFile(PrefsPath());
    LogCapture capture;
    {
        // The old file is 26 bytes, so the limit is 34. The new text needs more than 4096, so its
        // write starts and is then cut short. The scope ends the limit before the later save,
        // which has to succeed.
        const FileSizeLimit limit(before.size() + 8);
        EXPECT_FALSE(store.SetString("big", std::string(4096, 'x')));
    }
    EXPECT_EQ(ReadFile(PrefsPath()), before);
    // The half-written temporary file must have been removed after the failure.
    EXPECT_THAT(FolderNames(Folder()), ElementsAre("preferences.json"));
    ASSERT_EQ(capture.Count(LogLevel::Error), 1U);
    EXPECT_THAT(capture.Lines().front().message,
                HasSubstr("cannot save preferences to \"" + PrefsPath().string() + "\""));
    EXPECT_THAT(capture.Lines().front().message, HasSubstr(OsReason(EFBIG)));

    // The failed value stayed in memory, so the next save writes it too.
    ASSERT_TRUE(store.SetString("later", "1"));
    const FilePreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetString("big"), std::string(4096, 'x'));
    EXPECT_EQ(reopened.GetString("kept"), "old value");
}

TEST_F(FilePreferenceStoreTest, FolderRemovedWhileOpenIsCreatedAgainBySave) {
    FilePreferenceStore store(PrefsPath());
    ASSERT_TRUE(store.SetString("a", "1"));
    fs::remove_all(folder_.Path() / "config");

    EXPECT_TRUE(store.SetString("b", "2"));
    // A fresh store finds both keys, so the save wrote the whole set of values and not just the
    // one that changed.
    EXPECT_EQ(FilePreferenceStore(PrefsPath()).Values(),
              (PreferenceValues{{"a", "1"}, {"b", "2"}}));
}

TEST_F(FilePreferenceStoreTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
    fs::create_directories(Folder());
    const fs::path real = folder_.Path() / "dotfiles-preferences.json";
    WriteFile(real, R"({"a":"1"})");
    fs::create_symlink(real, PrefsPath());
    FilePreferenceStore store(PrefsPath());
    ASSERT_EQ(store.GetString("a"), "1");

    ASSERT_TRUE(store.SetString("b", "2"));

    // Renaming a new file over the given path would have turned the link into a plain file; the
    // save has to land on the link's target instead.
    EXPECT_TRUE(fs::is_symlink(PrefsPath()));
    EXPECT_EQ(FilePreferenceStore(real).Values(), (PreferenceValues{{"a", "1"}, {"b", "2"}}));
    EXPECT_THAT(FolderNames(Folder()), ElementsAre("preferences.json"));
}

TEST_F(FilePreferenceStoreTest, DanglingLinksAreFollowedAndTheirTargetCreated) {
    fs::create_directories(Folder());
    // A relative link to a link to a file in a folder that does not exist yet.
    const fs::path real = folder_.Path() / "dotfiles" / "preferences.json";
    fs::create_symlink(real, Folder() / "middle.json");
    // A relative link is resolved from the folder that holds it, not from the working directory.
    // The chain is preferences.json, then middle.json, then the file under dotfiles, whose folder
    // the save must create.
    fs::create_symlink("middle.json", PrefsPath());
    FilePreferenceStore store(PrefsPath());
    ASSERT_EQ(store.Status(), PreferenceFileStatus::Missing);

    ASSERT_TRUE(store.SetString("a", "1"));

    EXPECT_TRUE(fs::is_symlink(PrefsPath()));
    EXPECT_TRUE(fs::is_symlink(Folder() / "middle.json"));
    EXPECT_EQ(FilePreferenceStore(real).Values(), (PreferenceValues{{"a", "1"}}));
    EXPECT_EQ(FilePreferenceStore(PrefsPath()).Values(), (PreferenceValues{{"a", "1"}}));
}

TEST_F(FilePreferenceStoreTest, LinkLoopIsRefusedAndReplacesNothing) {
    fs::create_directories(Folder());
    // The two links point at each other, so following them has no end and the system reports
    // ELOOP.
    fs::create_symlink("other.json", PrefsPath());
    fs::create_symlink("preferences.json", Folder() / "other.json");
    LogCapture capture;
    FilePreferenceStore store(PrefsPath());

    EXPECT_FALSE(store.SetString("a", "1"));

    EXPECT_TRUE(capture.Contains(LogLevel::Error, OsReason(ELOOP)));
    EXPECT_TRUE(fs::is_symlink(PrefsPath()));
    EXPECT_TRUE(fs::is_symlink(Folder() / "other.json"));
}

TEST_F(FilePreferenceStoreTest, TemporaryFilesOfKilledSavesAreRemovedAtStart) {
    fs::create_directories(Folder());
    // A process id that is not running: beyond the kernel's largest.
    const std::string dead = "preferences.json.tmp-2147483646-Ab3dE9";
    // A name without a process id, so there is no process to look for, and it is removed too.
    const std::string older = "preferences.json.tmp-x1Y2z3";
    // The parent process is alive while the test runs, so its file has to be treated as a save in
    // progress and kept.
    const std::string running = fmt::format("preferences.json.tmp-{}-Ab3dE9", ::getppid());
    // Near misses that must stay: "notes" has five characters and "toolong" seven, where the
    // temporary names above end in six, and the middle one belongs to another file.
    const std::vector<std::string> notOurs = {"preferences.json.tmp-notes", "other.json.tmp-x1Y2z3",
                                              "preferences.json.tmp-12-toolong"};
    for (const std::string& name : {dead, older, running}) {
        WriteFile(Folder() / name, "{");
    }
    for (const std::string& name : notOurs) {
        WriteFile(Folder() / name, "{");
    }
    LogCapture capture;

    const FilePreferenceStore store(PrefsPath());

    std::vector<std::string> expected = notOurs;
    expected.push_back(running);
    // FolderNames is compared as an ordered list, so the expected names are sorted too. The two
    // missing from it are the two the log line counts.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(Folder()), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "removed 2 temporary file(s)"));
}

struct FaultyFile {
    std::string name;
    std::string content;
    std::string fault; // part of the logged error
};

// GoogleTest calls this to print a parameter. The name stands in for the content, which may hold a
// NUL or ill-formed UTF-8.
void PrintTo(const FaultyFile& value, std::ostream* out) {
    *out << value.name;
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring beside the fixture's own.
class FaultyPreferenceFile : public FilePreferenceStoreTest,
                             public ::testing::WithParamInterface<FaultyFile> {};

TEST_P(FaultyPreferenceFile, IsMovedAsideWholeLoggedAndStoreStartsEmpty) {
    const FaultyFile& faulty = GetParam();
    WritePrefsFile(faulty.content);
    LogCapture capture;

    FilePreferenceStore store(PrefsPath());

    EXPECT_EQ(store.Status(), PreferenceFileStatus::SetAside);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(fs::exists(PrefsPath()));
    ASSERT_TRUE(store.AsidePath().has_value());
    const fs::path aside = *store.AsidePath();
    EXPECT_EQ(aside.parent_path(), Folder());
    EXPECT_THAT(aside.filename().string(), StartsWith("preferences.json.corrupt-"));
    // The aside copy is the original byte for byte, so nothing the player had is lost by starting
    // empty.
    EXPECT_EQ(ReadFile(aside), faulty.content);

    ASSERT_EQ(capture.Lines().size(), 1U);
    const LogLine& line = capture.Lines().front();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_THAT(line.message, HasSubstr("\"" + PrefsPath().string() + "\""));
    EXPECT_THAT(line.message, HasSubstr(faulty.fault));
    EXPECT_THAT(line.message, HasSubstr("moved it to \"" + aside.string() + "\""));

    // Saving starts a fresh file beside the aside copy.
    ASSERT_TRUE(store.SetString("a", "1"));
    EXPECT_EQ(FilePreferenceStore(PrefsPath()).GetString("a"), "1");
    EXPECT_EQ(ReadFile(aside), faulty.content);
}

// Positions count from 1. In BadSyntax the x on the third line follows two spaces, the three
// characters of "c" and a space, so it is column 7. CutShort has nine characters and fails just
// past them, at column 10. NulByte gives its length of 21 explicitly, ten characters on either
// side of the NUL at column 11, because the literal would otherwise end there. In the later cases
// the JSON itself is well formed, but the root or a member has the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyPreferenceFile,
    ::testing::Values(
        FaultyFile{"BadSyntax", "{\n  \"a\": \"b\",\n  \"c\" x}",
                   "not valid JSON at line 3, column 7"},
        FaultyFile{"CutShort", "{\"a\": \"b\"", "not valid JSON at line 1, column 10"},
        FaultyFile{"Empty", "", "not valid JSON at line 1, column 1"},
        FaultyFile{"TrailingText", "{} {}", "not valid JSON at line 1, column 4"},
        // The JSON reader would end the text at the NUL and drop what follows on the next save.
        FaultyFile{"NulByte", std::string("{\"a\": \"1\"}\0{\"b\": \"2\"}", 21),
                   "not valid JSON at line 1, column 11: expected text, got a NUL byte"},
        FaultyFile{"InvalidUtf8", "{\"a\": \"\xff\"}", "ill-formed UTF-8"},
        FaultyFile{"NumberTooLarge", "{\"a\": \"1\", \"b\": 1e400}", "number overflow"},
        FaultyFile{"ArrayRoot", "[\"a\", \"b\"]",
                   "the top level holds an array, expected an object"},
        FaultyFile{"StringRoot", "\"a\"", "the top level holds a string, expected an object"},
        FaultyFile{"NumberValue", "{\"a\": \"1\", \"volume\": 7}",
                   "member \"volume\" holds a number, expected a string"},
        FaultyFile{"BooleanValue", "{\"on\": true}", "member \"on\" holds a boolean"},
        FaultyFile{"NullValue", "{\"a\": null}", "member \"a\" holds null"},
        FaultyFile{"ObjectValue", "{\"a\": {\"b\": \"c\"}}", "member \"a\" holds an object"},
        FaultyFile{"ArrayValue", "{\"a\": [\"b\"]}", "member \"a\" holds an array"}),
    [](const ::testing::TestParamInfo<FaultyFile>& testCase) { return testCase.param.name; });

TEST_F(FilePreferenceStoreTest, CorruptOpensInOneSecondEachKeepTheirOwnAsideFile) {
    // Retried in the rare case that the three opens straddle a second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<fs::path> asides;
        for (const char* content : {"first", "second", "third"}) {
            // None of these words is valid JSON, so each open moves its file aside and leaves the
            // path free for the next.
            WritePrefsFile(content);
            const FilePreferenceStore store(PrefsPath());
            ASSERT_TRUE(store.AsidePath().has_value());
            asides.push_back(*store.AsidePath());
        }
        // Without the -2 suffix the first two opens did not share a second. The folder is emptied
        // so that the next attempt meets no names left from this one.
        if (asides[1] != fs::path(asides[0].string() + "-2")) {
            fs::remove_all(Folder());
            continue;
        }
        EXPECT_EQ(asides[2], fs::path(asides[0].string() + "-3"));
        EXPECT_EQ(ReadFile(asides[0]), "first");
        EXPECT_EQ(ReadFile(asides[1]), "second");
        EXPECT_EQ(ReadFile(asides[2]), "third");
        return;
    }
    FAIL() << "the opens never fell within one second";
}

// A file the player made read-only is theirs to keep: no save replaces it; the run goes on
// with its values in memory, after one warning (the settings hub adds the one error).
TEST_F(FilePreferenceStoreTest, ReadOnlyFileIsNotReplacedAndTheRunGoesOnInMemory) {
    WritePrefsFile("{\"a\": \"1\"}\n");
    // Replacing a file by renaming needs write permission on its folder, not on the file, so this
    // mode alone would not stop a save; the store has to respect it.
    fs::permissions(PrefsPath(), fs::perms::owner_read | fs::perms::group_read);
    LogCapture capture;
    FilePreferenceStore store(PrefsPath());
    ASSERT_EQ(store.Status(), PreferenceFileStatus::Loaded);

    EXPECT_FALSE(store.SetString("a", "2"));
    // A second refused save, so that the single line counted below shows the warning is not
    // repeated.
    EXPECT_FALSE(store.SetString("b", "3"));

    EXPECT_EQ(store.GetString("a"), "2");
    EXPECT_EQ(store.GetString("b"), "3");
    EXPECT_EQ(ReadFile(PrefsPath()), "{\"a\": \"1\"}\n");
    EXPECT_EQ(fs::status(PrefsPath()).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THAT(FolderNames(Folder()), ElementsAre("preferences.json"));
    ASSERT_EQ(capture.Lines().size(), 1U) << "one line for the run, not one a save";
    EXPECT_EQ(capture.Lines().front().level, LogLevel::Warning);
    EXPECT_THAT(capture.Lines().front().message,
                HasSubstr("not saving preferences to \"" + PrefsPath().string() + "\""));
}

// A group other than ours to give the file: any group when we may change a file's group
// freely, else one of ours other than the one new files get.
std::optional<gid_t> AnotherGroup() {
    // A privileged process may give a file any group number, whether or not such a group exists;
    // 101 is for when 100 is already ours.
    if (::geteuid() == 0) {
        return ::getegid() == 100 ? 101 : 100;
    }
    // A call with size 0 returns the number of groups. A failure returns -1, which becomes an
    // empty list.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    // The inner call fills the list before the resize trims it to the number returned.
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups) {
        if (group != ::getegid()) {
            return group;
        }
    }
    return std::nullopt;
}

// A file shared with a group stays shared: the saved file keeps the mode and the group of
// the one it replaces.
TEST_F(FilePreferenceStoreTest, ReplacedFileKeepsItsModeAndGroup) {
    WritePrefsFile("{\"a\": \"1\"}\n");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write;
    // Set explicitly, since the usual umask of 022 would take group write away from a new file; a
    // replacement that merely used the defaults would show.
    fs::permissions(PrefsPath(), shared);
    const std::optional<gid_t> group = AnotherGroup();
    if (group) {
        // An owner of -1 leaves the owner unchanged and sets the group alone.
        ASSERT_EQ(::chown(PrefsPath().c_str(), static_cast<uid_t>(-1), *group), 0);
    }
    FilePreferenceStore store(PrefsPath());

    ASSERT_TRUE(store.SetString("a", "2"));

    EXPECT_EQ(ReadFile(PrefsPath()), "{\n  \"a\": \"2\"\n}\n");
    EXPECT_EQ(fs::status(PrefsPath()).permissions(), shared);
    struct stat info {};
    ASSERT_EQ(::stat(PrefsPath().c_str(), &info), 0);
    if (!group) {
        GTEST_SKIP() << "the mode is kept; this user has no second group to check the group with";
    }
    EXPECT_EQ(info.st_gid, *group);
}

// One thing that cannot be read as preferences: make puts it at the path, and reason is the text
// expected right after the path in the log.
struct UnreadableKind {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string reason;
};

void PrintTo(const UnreadableKind& value, std::ostream* out) {
    *out << value.name;
}

class UnreadablePreferenceFile : public FilePreferenceStoreTest,
                                 public ::testing::WithParamInterface<UnreadableKind> {};

TEST_P(UnreadablePreferenceFile, IsLeftInPlaceAndNeverSavedOver) {
    fs::create_directories(Folder());
    GetParam().make(PrefsPath());
    // The type is read without following links, and compared again after the refused save to show
    // that the folder, file or pipe is still there.
    const auto typeBefore = fs::symlink_status(PrefsPath()).type();
    LogCapture capture;

    FilePreferenceStore store(PrefsPath());

    EXPECT_EQ(store.Status(), PreferenceFileStatus::LeftInPlace);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.AsidePath().has_value());
    ASSERT_EQ(capture.Count(LogLevel::Error), 1U);
    EXPECT_THAT(capture.Lines().front().message,
                HasSubstr("cannot read preferences file \"" + PrefsPath().string() +
                          "\": " + GetParam().reason));
    // Clears the error from opening, so the check below must find one logged by the save.
    capture.Clear();

    EXPECT_FALSE(store.SetString("a", "1"));
    EXPECT_EQ(store.GetString("a"), "1");
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "not saving preferences to \"" + PrefsPath().string() + "\""));
    EXPECT_EQ(fs::symlink_status(PrefsPath()).type(), typeBefore);
    EXPECT_THAT(FolderNames(Folder()), ElementsAre("preferences.json"));
}

// TooLarge wraps 8388608 letters in nine more characters, so it is nine bytes over 8 MB. Its JSON
// is valid, which leaves size as the one reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadablePreferenceFile,
    ::testing::Values(UnreadableKind{"Folder",
                                     [](const fs::path& path) {
                                         fs::create_directory(path);
                                         WriteFile(path / "inside.txt", "keep me");
                                     },
                                     "it is a folder, not a file"},
                      UnreadableKind{"TooLarge",
                                     [](const fs::path& path) {
                                         WriteFile(path, "{\"a\": \"" + std::string(8 << 20, 'x') +
                                                             "\"}");
                                     },
                                     "it is larger than 8 MB"},
                      // Opening a pipe must not wait for a writer.
                      UnreadableKind{"Pipe",
                                     [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); },
                                     "it is not a regular file"}),
    [](const ::testing::TestParamInfo<UnreadableKind>& testCase) { return testCase.param.name; });

} // namespace
} // namespace tamboro::platform
