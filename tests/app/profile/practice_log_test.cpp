#include "app/profile/practice_log.h"
#include "platform/log.h"
#include "tests/support/temporary_folder.h"

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tamboro {
namespace {

namespace fs = std::filesystem;

PracticeSession Session(const std::string& variation, std::int32_t start, std::int32_t end,
                        std::int32_t seconds, double startedAt) {
    return PracticeSession{
        variation, {0, 1, 0, 1}, start, end, seconds, PracticeLog::LocalDate(startedAt), startedAt};
}

// Local noon of 2026-12-`day`.
double DecemberNoon(int day) {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return static_cast<double>(std::mktime(&noon));
}

// Local noon of a Wednesday, so that the day and the week around it are plain.
double WednesdayNoon() {
    return DecemberNoon(23); // Wednesday 23 December 2026
}

// While it lives, a write may make files no larger than `bytes` (a full disk, as a write
// sees it): the write that crosses the limit stops short, the next one fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(PracticeLog, SessionsComeBackInOrderAndAddUpByDayAndWeek) {
    const test_support::TemporaryFolder folder;
    PracticeLog log(folder.Path() / "state" / "tamboro" / "practice.jsonl");
    const double now = WednesdayNoon();
    constexpr double kDay = 24 * 3600.0;
    ASSERT_TRUE(log.Append(Session("RFV01", 80, 120, 600, now - 3600)));          // today, 10 min
    ASSERT_TRUE(log.Append(Session("RFV01", 90, 90, 300, now - kDay)));           // Tuesday, 5 min
    ASSERT_TRUE(log.Append(Session("JZV02", 140, 150, 120, now - 2 * kDay - 1))); // Monday
    ASSERT_TRUE(log.Append(Session("RFV01", 130, 130, 900, now - 4 * kDay)));     // last week

    const std::vector<PracticeSession> sessions = log.Read();
    ASSERT_EQ(sessions.size(), 4U);
    EXPECT_EQ(sessions[2].variation, "JZV02");
    EXPECT_EQ(sessions[0].picks, (std::vector<std::int32_t>{0, 1, 0, 1}));
    const PracticeSummary summary = PracticeLog::Summarise(sessions, now);
    EXPECT_DOUBLE_EQ(summary.todayMinutes, 10.0);
    EXPECT_DOUBLE_EQ(summary.weekMinutes, 17.0);
    ASSERT_EQ(summary.highestTempo.size(), 2U);
    EXPECT_EQ(summary.highestTempo[0], (std::pair<std::string, std::int32_t>{"JZV02", 150}));
    EXPECT_EQ(summary.highestTempo[1], (std::pair<std::string, std::int32_t>{"RFV01", 130}));
    EXPECT_EQ(PracticeLog::SummaryText(summary),
              "Today: 10.0 min\nThis week: 17.0 min\nHighest tempo:\n  JZV02 150\n"
              "  RFV01 130\n");
}

// Lines that do not parse stay in the file and are left out, with one warning for all.
TEST(PracticeLog, UnreadableLinesAreSkippedWithOneWarning) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    PracticeLog log(path);
    ASSERT_TRUE(log.Append(Session("RFV01", 80, 80, 60, 1.0e9)));
    {
        std::ofstream out(path, std::ios::app);
        out << "{not json\n"
            << R"({"variation":"RFV01","seconds":"long"})"
            << "\n[]\n";
    }
    ASSERT_TRUE(log.Append(Session("RFV01", 85, 85, 60, 1.0e9 + 100)));
    const platform::LogCapture capture;
    const std::vector<PracticeSession> sessions = log.Read();
    EXPECT_EQ(sessions.size(), 2U);
    ASSERT_EQ(capture.Lines().size(), 1U);
    EXPECT_NE(capture.Lines()[0].message.find("3 lines"), std::string::npos);
}

// Past the cap the file moves to ".1" and a new one begins; both are read, and an older
// ".1" is replaced, so the log never holds more than twice the cap.
TEST(PracticeLog, RotatesAtTheCap) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    constexpr std::uintmax_t kCap = 1000;
    PracticeLog log(path, kCap);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(log.Append(Session("RFV01", 60 + i, 60 + i, 30, 1.0e9 + i)));
        EXPECT_LE(fs::file_size(path), kCap);
    }
    ASSERT_TRUE(fs::exists(path.string() + ".1"));
    EXPECT_LE(fs::file_size(path.string() + ".1"), kCap);
    const std::vector<PracticeSession> sessions = log.Read();
    ASSERT_FALSE(sessions.empty());
    EXPECT_LT(sessions.size(), 40U);
    EXPECT_EQ(sessions.back().tempoStart, 99) << "the newest session is kept";
}

// On a Sunday the week still began on the Monday before; the Sunday before that does not
// count.
TEST(PracticeLog, OnASundayTheWeekBeganOnTheMondayBefore) {
    const double sundayNoon = DecemberNoon(27); // Sunday 27 December 2026
    const std::vector<PracticeSession> sessions = {
        Session("RFV01", 80, 80, 60, DecemberNoon(20)),             // the Sunday before: out
        Session("RFV01", 80, 80, 120, DecemberNoon(21) - 6 * 3600), // Monday 06:00: in
        Session("RFV01", 80, 80, 180, sundayNoon - 3600),           // today: in
    };
    const PracticeSummary summary = PracticeLog::Summarise(sessions, sundayNoon);
    EXPECT_DOUBLE_EQ(summary.todayMinutes, 3.0);
    EXPECT_DOUBLE_EQ(summary.weekMinutes, 5.0);
}

// A log whose last line lost its newline (a crash, an editor) gets the next session on a
// line of its own, so neither is lost.
TEST(PracticeLog, ASessionAfterALastLineWithoutNewlineStartsALineOfItsOwn) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    PracticeLog log(path);
    ASSERT_TRUE(log.Append(Session("RFV01", 80, 80, 60, 1.0e9)));
    std::string text = test_support::ReadFile(path);
    text.pop_back();
    test_support::WriteFile(path, text);

    ASSERT_TRUE(log.Append(Session("JZV02", 90, 90, 60, 1.0e9 + 100)));
    const platform::LogCapture capture;
    const std::vector<PracticeSession> sessions = log.Read();
    ASSERT_EQ(sessions.size(), 2U);
    EXPECT_EQ(sessions[1].variation, "JZV02");
    EXPECT_TRUE(capture.Lines().empty());
}

// A write that stops part-way (the disk filled up) leaves the file as it was, so the next
// session starts on a clean line and both the earlier and the later ones are read.
TEST(PracticeLog, AFailedAppendLeavesNoPartialLine) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    PracticeLog log(path);
    ASSERT_TRUE(log.Append(Session("RFV01", 80, 80, 60, 1.0e9)));
    const std::string before = test_support::ReadFile(path);
    {
        const platform::LogCapture capture;
        const FileSizeLimit limit(before.size() + 20);
        EXPECT_FALSE(log.Append(Session("RFV01", 85, 85, 60, 1.0e9 + 100)));
        EXPECT_FALSE(log.Append(Session("RFV01", 86, 86, 60, 1.0e9 + 200)));
        EXPECT_EQ(capture.Lines().size(), 1U) << "one warning for the run";
    }
    EXPECT_EQ(test_support::ReadFile(path), before);
    ASSERT_TRUE(log.Append(Session("RFV01", 90, 90, 60, 1.0e9 + 300)));
    const std::vector<PracticeSession> sessions = log.Read();
    ASSERT_EQ(sessions.size(), 2U);
    EXPECT_EQ(sessions[1].tempoStart, 90);
}

TEST(PracticeLog, ANewLogIsPrivateToTheUser) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "state" / "tamboro" / "practice.jsonl";
    PracticeLog log(path);
    ASSERT_TRUE(log.Append(Session("RFV01", 80, 80, 60, 1.0e9)));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
}

// What may sit at the log's path instead of a regular file.
struct NotALogCase {
    const char* name;
    void (*plant)(const fs::path& path);
};

class PracticeLogAtSomethingElse : public ::testing::TestWithParam<NotALogCase> {};

// A pipe would block the app when a session ends and the summary forever; a link to
// /dev/zero would read without end. Neither is read nor written, each with a warning.
TEST_P(PracticeLogAtSomethingElse, IsNeitherReadNorWritten) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    GetParam().plant(path);
    PracticeLog log(path);
    {
        const platform::LogCapture capture;
        EXPECT_TRUE(log.Read().empty());
        EXPECT_EQ(capture.Lines().size(), 1U);
    }
    const platform::LogCapture capture;
    EXPECT_FALSE(log.Append(Session("RFV01", 80, 80, 60, 1.0e9)));
    ASSERT_EQ(capture.Lines().size(), 1U);
    EXPECT_NE(capture.Lines()[0].message.find(path.string()), std::string::npos)
        << capture.Lines()[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PracticeLogAtSomethingElse,
    ::testing::Values(
        NotALogCase{"Pipe",
                    [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        NotALogCase{"LinkToDevZero",
                    [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        NotALogCase{"Folder", [](const fs::path& path) { fs::create_directory(path); }}),
    [](const ::testing::TestParamInfo<NotALogCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace tamboro

namespace tamboro {
namespace {

// Lines written before sessions were judged carry no accuracy and still read; the best
// share on time is kept per variation and tempo (the tempo a session ended at).
TEST(PracticeLog, BestAccuracyPerVariationAndTempo) {
    const test_support::TemporaryFolder folder;
    const fs::path path = folder.Path() / "practice.jsonl";
    {
        std::ofstream out(path);
        out << R"({"variation":"RFV01","picks":[0,0,0,0],"tempoStart":90,"tempoEnd":90,)"
            << R"("seconds":60,"date":"2026-12-23T10:00:00","startedAt":1.0e9})"
            << "\n";
    }
    PracticeLog log(path);
    const auto judged = [](std::int32_t tempo, double percent, std::int32_t strokes) {
        PracticeSession session = Session("RFV01", tempo, tempo, 60, 1.0e9 + tempo);
        session.onTimePercent = percent;
        session.strokesJudged = strokes;
        return session;
    };
    ASSERT_TRUE(log.Append(judged(90, 72.5, 40)));
    ASSERT_TRUE(log.Append(judged(90, 88.0, 40)));
    ASSERT_TRUE(log.Append(judged(100, 61.25, 48)));
    ASSERT_TRUE(log.Append(judged(110, -1.0, 0))); // nothing was struck

    const std::vector<PracticeSession> sessions = log.Read();
    ASSERT_EQ(sessions.size(), 5U);
    EXPECT_EQ(sessions[0].onTimePercent, -1.0);
    EXPECT_EQ(sessions[0].strokesJudged, 0);
    EXPECT_EQ(sessions[2].onTimePercent, 88.0);
    const PracticeSummary summary = PracticeLog::Summarise(sessions, 1.0e9 + 1000);
    ASSERT_EQ(summary.bestAccuracy.size(), 2U);
    EXPECT_EQ(PracticeLog::AccuracyText(summary),
              "Best on time:\n  RFV01 at 90 bpm: 88.0 %\n  RFV01 at 100 bpm: 61.2 %\n");
    EXPECT_EQ(PracticeLog::AccuracyText(PracticeLog::Summarise({}, 0.0)), "");
}

} // namespace
} // namespace tamboro
