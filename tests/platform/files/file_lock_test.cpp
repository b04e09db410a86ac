#include "platform/files.h"
#include "tests/support/temporary_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryFolder;

// One holder at a time; the lock is free again once its holder goes. (flock locks belong to
// the open file, so a second open in the same process is refused as another program is.)
TEST(FileLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    const TemporaryFolder folder;
    const fs::path record = folder.Path() / "config" / "tamboro" / "preferences.json";
    std::optional<FileLock> first = FileLock::Acquire(record).lock;
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Path(), record.string() + ".lock");
    EXPECT_EQ(fs::status(first->Path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(record.parent_path()).permissions(), fs::perms::owner_all);

    const FileLock::Attempt second = FileLock::Acquire(record);
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_FALSE(second.fault.has_value());

    FileLock moved = std::move(*first);
    first.reset();
    EXPECT_TRUE(FileLock::Acquire(record).heldElsewhere) << "a moved lock is still held";
    { const FileLock gone = std::move(moved); }
    EXPECT_TRUE(FileLock::Acquire(record).lock.has_value());
}

// A link planted at the lock's name is not followed: the attempt fails, the target is
// neither created nor locked.
TEST(FileLock, ALinkAtTheLocksNameIsNotFollowed) {
    const TemporaryFolder folder;
    const fs::path record = folder.Path() / "preferences.json";
    fs::create_symlink(folder.Path() / "elsewhere", record.string() + ".lock");
    const FileLock::Attempt attempt = FileLock::Acquire(record);
    EXPECT_FALSE(attempt.lock.has_value());
    EXPECT_FALSE(attempt.heldElsewhere);
    ASSERT_TRUE(attempt.fault.has_value());
    EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere"));
}

} // namespace
} // namespace tamboro::platform
