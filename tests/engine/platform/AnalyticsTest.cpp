/*
 * Exercises the analytics writer and reader through real files in a scratch directory. Events go
 * in through levelEvent, a flush or the destructor brings them to disk, and readAnalyticsEvents or
 * the raw file text shows what arrived. Timestamps come from a fake clock held in one file-level
 * variable that fakeTime() rewinds, so the exact times in a test depend on when its options were
 * built. Small queues and a paused writer force overflow, and LogCapture holds the messages to
 * compare.
 */
#include "engine/platform/Analytics.h"

#include "ScratchDirectory.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

using testing::ScratchDirectory;

// The exact times expected below hold only while each event reads the clock once and opening the
// file does not read it at all.
double g_fakeNow = 0.0;
// Advances before returning: after fakeTime() the first reading is 1000.5, the second 1001.0.
// Steps of 0.5 are exact in binary, so times can be compared without a tolerance.
double fakeClock() { return g_fakeNow += 0.5; }

// Rewinds the shared clock as a side effect, so building options for a second Analytics also
// restarts the times of any that is still alive.
AnalyticsOptions fakeTime(std::size_t capacity = 256) {
    g_fakeNow = 1000.0;
    AnalyticsOptions options;
    options.queueCapacity = capacity;
    options.clock = &fakeClock;
    return options;
}

// Gives an empty string when the file cannot be opened, because the stream iterator then equals
// the end iterator at once.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. Existing content is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Analytics, EventsAreWrittenAsJsonLinesAndReadBackInOrder) {
    ScratchDirectory dir;
    const auto file = dir / "analytics" / "events.jsonl";  // the folder is created on demand
    {
        Analytics analytics(file, fakeTime());
        ASSERT_TRUE(analytics.isOpen());
        analytics.levelEvent(LevelEventKind::Start, 0);
        analytics.levelEvent(LevelEventKind::Fail, 0);
        analytics.levelEvent(LevelEventKind::Start, 0);
        // Events pass through a queue, so without this flush the file could be compared before
        // they reach it.
        analytics.flush();
        EXPECT_EQ(fileText(file),
                  "{\"time\":1000.500,\"kind\":0,\"level\":0}\n"
                  "{\"time\":1001.000,\"kind\":1,\"level\":0}\n"
                  "{\"time\":1001.500,\"kind\":0,\"level\":0}\n");
        analytics.levelEvent(LevelEventKind::Complete, 0);
    }  // the destructor writes what is still queued
    {
        // The clock restarts here, so the last event gets 1000.5 although it follows 1002.0 in the
        // file. The expected list therefore also shows that the reader keeps file order and does
        // not sort by time.
        Analytics reopened(file, fakeTime());  // appends to the same file
        reopened.levelEvent(LevelEventKind::Start, 1);
    }
    EXPECT_EQ(readAnalyticsEvents(file), (std::vector<AnalyticsEvent>{{1000.5, LevelEventKind::Start, 0},
                                                                      {1001.0, LevelEventKind::Fail, 0},
                                                                      {1001.5, LevelEventKind::Start, 0},
                                                                      {1002.0, LevelEventKind::Complete, 0},
                                                                      {1000.5, LevelEventKind::Start, 1}}));
}

TEST(Analytics, TornLastLineIsIgnoredAndTheNextEventStartsALineOfItsOwn) {
    ScratchDirectory dir;
    const auto file = dir / "events.jsonl";
    // The third line stops in the middle of a key and has no newline, like a write that was cut
    // short.
    writeFile(file,
              "{\"time\":1.0,\"kind\":0,\"level\":4}\n"
              "{\"time\":2.0,\"kind\":2,\"level\":4}\n"
              "{\"time\":3.0,\"ki");
    {
        LogCapture log;
        EXPECT_EQ(readAnalyticsEvents(file), (std::vector<AnalyticsEvent>{{1.0, LevelEventKind::Start, 4},
                                                                          {2.0, LevelEventKind::Complete, 4}}));
        EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                                   {LogLevel::Information, "events.jsonl:3: torn last analytics event ignored"}}));
    }
    {
        Analytics analytics(file, fakeTime());
        analytics.levelEvent(LevelEventKind::Start, 5);
    }
    LogCapture log;
    EXPECT_EQ(readAnalyticsEvents(file), (std::vector<AnalyticsEvent>{{1.0, LevelEventKind::Start, 4},
                                                                      {2.0, LevelEventKind::Complete, 4},
                                                                      {1000.5, LevelEventKind::Start, 5}}));
    // Now the fragment sits between whole lines: damaged data, reported as such.
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::Warning, "events.jsonl:3: damaged analytics event ignored"}}));
}

TEST(Analytics, ReaderSkipsLinesThatAreNotEventsAndAcceptsAMissingFile) {
    ScratchDirectory dir;
    const auto file = dir / "events.jsonl";
    EXPECT_TRUE(readAnalyticsEvents(file).empty());
    writeFile(file,
              "{\"time\":1.0,\"kind\":0,\"level\":1}\n"
              "{\"time\":1.0,\"kind\":7,\"level\":1}\n"      // unknown kind
              "{\"time\":1.0,\"kind\":0}\n"                  // no level
              "[1, 0, 1]\n"
              "\n"
              "{\"time\":9.0,\"kind\":1,\"level\":1}");      // complete but unterminated: accepted
    LogCapture log;
    EXPECT_EQ(readAnalyticsEvents(file), (std::vector<AnalyticsEvent>{{1.0, LevelEventKind::Start, 1},
                                                                      {9.0, LevelEventKind::Fail, 1}}));
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{
                                                "events.jsonl:2: damaged analytics event ignored",
                                                "events.jsonl:3: damaged analytics event ignored",
                                                "events.jsonl:4: damaged analytics event ignored"}));
}

TEST(Analytics, FullQueueDropsTheOldestEventsAndCountsThem) {
    ScratchDirectory dir;
    const auto file = dir / "events.jsonl";
    LogCapture log;
    Analytics analytics(file, fakeTime(/*capacity=*/4));
    // With the writer paused nothing leaves the queue, so the overflow does not depend on thread
    // timing: seven events for four places drop levels 0, 1 and 2.
    analytics.pauseWriter();
    for (int level = 0; level < 7; ++level) analytics.levelEvent(LevelEventKind::Start, level);
    EXPECT_EQ(analytics.droppedEvents(), 3u);
    // Three events were dropped, but the warning appears once.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Analytics: event queue full (4 events); dropping the oldest events"}));

    // The writer must run again before the flush, since a flush while paused only warns.
    analytics.resumeWriter();
    analytics.flush();
    std::vector<int> levels;
    for (const AnalyticsEvent& e : readAnalyticsEvents(file)) levels.push_back(e.level);
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 6}));
}

// The writer drains the queue while the loop fills it, so the number of drops differs between
// runs. Only the sum of written and dropped events is fixed.
TEST(Analytics, ManyEventsFromAFrameLoopAreAllWrittenInOrderOrCountedAsDropped) {
    ScratchDirectory dir;
    const auto file = dir / "events.jsonl";
    constexpr int kEvents = 5000;
    std::uint64_t dropped = 0;
    {
        LogCapture log;  // a full queue warns once; not the subject here
        Analytics analytics(file, fakeTime(/*capacity=*/16));
        for (int frame = 0; frame < kEvents; ++frame)
            analytics.levelEvent(static_cast<LevelEventKind>(frame % 3), frame);
        analytics.flush();
        dropped = analytics.droppedEvents();
    }
    const auto events = readAnalyticsEvents(file);
    EXPECT_EQ(events.size() + dropped, static_cast<std::size_t>(kEvents));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().level, kEvents - 1);  // the newest event is never the one dropped
    // Kind was derived from level (level 7 has kind 1), so a record mixed from two events would
    // show. Strictly rising levels rule out duplicates and reordering but allow the gaps that
    // drops leave.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(static_cast<int>(events[i].kind), events[i].level % 3);
        if (i > 0) {
            ASSERT_LT(events[i - 1].level, events[i].level);
        }
    }
}

TEST(Analytics, FileThatCannotBeOpenedIsReportedOnceAndEventsAreDropped) {
    ScratchDirectory dir;
    // A plain file in the folder's place makes the open fail whatever rights the test runs with.
    writeFile(dir / "not-a-folder", "x");
    LogCapture log;
    Analytics analytics(dir / "not-a-folder" / "events.jsonl", fakeTime());
    EXPECT_FALSE(analytics.isOpen());
    analytics.levelEvent(LevelEventKind::Start, 0);
    analytics.levelEvent(LevelEventKind::Fail, 0);
    analytics.flush();
    // Both events count as dropped although the queue has room for 256.
    EXPECT_EQ(analytics.droppedEvents(), 2u);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the text after the path open.
    EXPECT_EQ(errors[0].rfind("Analytics: cannot open " + (dir / "not-a-folder" / "events.jsonl").string(), 0), 0u)
        << errors[0];
}

TEST(Analytics, FlushWhilePausedWarnsInsteadOfWaitingForever) {
    ScratchDirectory dir;
    LogCapture log;
    Analytics analytics(dir / "events.jsonl", fakeTime());
    analytics.pauseWriter();
    analytics.levelEvent(LevelEventKind::Start, 0);
    // Has to return by itself, or the test would hang. The writer is still paused when the object
    // is destroyed, so destruction must finish in that state too.
    analytics.flush();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Analytics: flush while the writer is paused; resume it first"));
}

}  // namespace
}  // namespace engine::platform
