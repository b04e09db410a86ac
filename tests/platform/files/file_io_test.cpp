/*
 * Checks reading and writing of whole files against a real file system, with a fresh temporary
 * folder for each test. Both readers go through the same table of inputs, so they must agree on
 * which files they accept and which they refuse. Failures come back as a fault value with a step
 * and a reason, and for the writers an empty optional means success. The write tests also look at
 * the folder afterwards, because a leftover temporary file or a replaced pipe would not show in
 * the returned value.
 */
#include "platform/files.h"
#include "tests/support/temporary_folder.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// Small enough to create files exactly at and one byte over the limit; the number also appears in
// the expected reason text.
constexpr std::size_t kCap = 1000;

// One input for both parameterised tests. The input is made by a function because the temporary
// folder does not exist until the test runs.
struct ReadCase {
    std::string name;
    // Makes the input in `folder` and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    FileContent::Kind kind;
    std::string reason; // part of the fault's reason, when Failed
};

// Makes the test framework print the case name in its messages instead of a dump of the object's
// bytes.
void PrintTo(const ReadCase& readCase, std::ostream* out) {
    *out << readCase.name;
}

class ReadWholeFileCase : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFileCase, ReadsOnlyRegularFilesUpToTheCap) {
    const TemporaryFolder folder;
    const fs::path path = GetParam().make(folder.Path());

    const auto start = std::chrono::steady_clock::now();
    const FileContent content = ReadWholeFile(path, kCap);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // Not fatal on purpose, so that a wrong kind is reported together with the time and the fault
    // below.
    EXPECT_EQ(content.kind, GetParam().kind);
    // A pipe without a writer or an endless device must not hold the reader up.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    if (GetParam().kind == FileContent::Kind::Failed) {
        // Fatal, because the following lines dereference the fault.
        ASSERT_TRUE(content.fault.has_value());
        EXPECT_NE(content.fault->reason.find(GetParam().reason), std::string::npos)
            << content.fault->Describe();
        // The step has to name the path, so that a message makes sense without knowing the caller.
        EXPECT_NE(content.fault->step.find(path.string()), std::string::npos)
            << content.fault->Describe();
        // A refused file gives no partial content, even when it was too large by a single byte.
        EXPECT_TRUE(content.bytes.empty());
    }
}

// The start of a file is read under the same rules.
TEST_P(ReadWholeFileCase, ReadingTheStartRefusesTheSameInputs) {
    const TemporaryFolder folder;
    const fs::path path = GetParam().make(folder.Path());
    // Two bytes are wanted, but the cap still applies to the file as a whole: the file of 1001
    // bytes is refused although its start would fit easily.
    const FileContent content = ReadFileStart(path, 2, kCap);
    EXPECT_EQ(content.kind, GetParam().kind);
    if (GetParam().kind == FileContent::Kind::Read) {
        EXPECT_EQ(content.bytes, "aa") << "the first two bytes only";
    } else if (GetParam().kind == FileContent::Kind::Failed) {
        ASSERT_TRUE(content.fault.has_value());
        EXPECT_NE(content.fault->reason.find(GetParam().reason), std::string::npos)
            << content.fault->Describe();
    }
}

// Fills the file with the letter a, which the test of the file's start relies on when it expects
// "aa".
fs::path FileOf(const fs::path& folder, std::size_t bytes) {
    WriteFile(folder / "file", std::string(bytes, 'a'));
    return folder / "file";
}

// The two cap cases fix the limit as inclusive: 1000 bytes are read, 1001 are not. A link is
// judged by its target, and a missing file is a kind of its own, not a failure. The device and the
// pipe are refused for their type, since reading one never ends and opening the other could block.
// The last function turns the case names into test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadWholeFileCase,
    ::testing::Values(ReadCase{"FileAtTheCap", [](const fs::path& f) { return FileOf(f, kCap); },
                               FileContent::Kind::Read, ""},
                      ReadCase{"FileOneByteOverTheCap",
                               [](const fs::path& f) { return FileOf(f, kCap + 1); },
                               FileContent::Kind::Failed, "larger than 1000 bytes"},
                      ReadCase{"LinkToAFile",
                               [](const fs::path& f) {
                                   fs::create_symlink(FileOf(f, 3), f / "link");
                                   return f / "link";
                               },
                               FileContent::Kind::Read, ""},
                      ReadCase{"NothingThere", [](const fs::path& f) { return f / "missing"; },
                               FileContent::Kind::Missing, ""},
                      ReadCase{"Folder", [](const fs::path& f) { return f; },
                               FileContent::Kind::Failed, "it is a folder"},
                      ReadCase{"EndlessDevice",
                               [](const fs::path&) { return fs::path("/dev/zero"); },
                               FileContent::Kind::Failed, "not a regular file"},
                      ReadCase{"PipeWithoutWriter",
                               [](const fs::path& f) {
                                   ::mkfifo((f / "pipe").c_str(), 0600);
                                   return f / "pipe";
                               },
                               FileContent::Kind::Failed, "not a regular file"}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

TEST(ReadWholeFile, ReturnsTheBytesAsTheyAre) {
    const TemporaryFolder folder;
    // The length is given because the text contains a NUL, at which a plain literal would end. The
    // line ending and the byte 0xff would expose any text conversion.
    const std::string bytes = std::string("a\0b\r\n\xff", 6);
    WriteFile(folder.Path() / "file", bytes);

    const FileContent content = ReadWholeFile(folder.Path() / "file", kCap);

    EXPECT_EQ(content.kind, FileContent::Kind::Read);
    EXPECT_EQ(content.bytes, bytes);
}

TEST(WriteFileAtomically, NeverRenamesOverAPipe) {
    const TemporaryFolder folder;
    const fs::path pipe = folder.Path() / "preferences.json";
    ::mkfifo(pipe.c_str(), 0600);

    // An atomic write ends in a rename, which would put a regular file in the pipe's place, so the
    // type has to be checked first.
    const std::optional<FileFault> fault = WriteFileAtomically(pipe, "{}");

    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->reason, "it is not a regular file");
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The pipe is still the only entry, so the refusal left no temporary file behind.
    EXPECT_EQ(test_support::FolderNames(folder.Path()),
              std::vector<std::string>{"preferences.json"});
}

TEST(WriteOutputFile, ReplacesFilesWholeWithTheUsualPermissions) {
    const TemporaryFolder folder;
    const fs::path out = folder.Path() / "shot.png";
    ASSERT_FALSE(WriteOutputFile(out, "first").has_value());
    // The second write meets an existing file and replaces it, which is the default when no choice
    // is passed.
    ASSERT_FALSE(WriteOutputFile(out, "second").has_value());

    EXPECT_EQ(test_support::ReadFile(out), "second");
    EXPECT_EQ(test_support::FolderNames(folder.Path()), std::vector<std::string>{"shot.png"});
    // The mask can be read only by setting it, so it is set to zero and put back at once. With a
    // mask of 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(out).permissions()), 0666 & ~mask)
        << "an output file is not private as the preference file is";
}

TEST(WriteOutputFile, WritesDevicesDirectlyAndRefusesAMissingFolder) {
    const TemporaryFolder folder;
    EXPECT_FALSE(WriteOutputFile("/dev/null", "bytes").has_value());
    // The device is still a device, so the bytes were written to it and no file was renamed over
    // it.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // This device accepts being opened and fails each write for lack of space, which shows that a
    // late write error reaches the caller.
    const std::optional<FileFault> full = WriteOutputFile("/dev/full", "bytes");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->reason, std::system_category().message(ENOSPC));

    const std::optional<FileFault> missing =
        WriteOutputFile(folder.Path() / "no" / "shot.png", "x");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->reason, std::system_category().message(ENOENT));
    // A missing parent folder is reported and not created on the way.
    EXPECT_FALSE(fs::exists(folder.Path() / "no"));
}

// Keeping what is there: a file, a link (even one that points nowhere) or a folder stays as
// it was; a new name gets the whole file with the usual permissions.
TEST(WriteOutputFile, KeepingWritesOnlyNewFiles) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "taken";
    WriteFile(file, "mine");
    const fs::path link = folder.Path() / "link";
    // The target does not exist, so a check that follows links would take the name for free and
    // then write through the link.
    fs::create_symlink(folder.Path() / "nowhere", link);
    const fs::path inner = folder.Path() / "inner";
    fs::create_directory(inner);
    for (const fs::path& path : {file, link, inner}) {
        const std::optional<FileFault> fault = WriteOutputFile(path, "new", ExistingFile::Keep);
        ASSERT_TRUE(fault.has_value()) << path;
        // The full text is compared because the same message must come out for a file, a link and
        // a folder.
        EXPECT_EQ(fault->Describe(), "writing \"" + path.string() + "\": it already exists");
    }
    EXPECT_EQ(test_support::ReadFile(file), "mine");
    // Had the write followed the link, its target would exist now.
    EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));

    const fs::path fresh = folder.Path() / "fresh";
    ASSERT_FALSE(WriteOutputFile(fresh, "new", ExistingFile::Keep).has_value());
    EXPECT_EQ(test_support::ReadFile(fresh), "new");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask);
    // The list holds what the test made and nothing more, so neither the three refusals nor the
    // successful write left a temporary file.
    EXPECT_EQ(test_support::FolderNames(folder.Path()),
              (std::vector<std::string>{"fresh", "inner", "link", "taken"}));

    // The same path that was refused above is overwritten once replacing is asked for, so the
    // refusal came from the mode and not from the file.
    ASSERT_FALSE(WriteOutputFile(file, "forced", ExistingFile::Replace).has_value());
    EXPECT_EQ(test_support::ReadFile(file), "forced");
}

} // namespace
} // namespace tamboro::platform
