#pragma once
// Level analytics: the game reports level start, fail and complete; the events are appended to
// a local file of JSON lines, one event per line:
//   {"time":1735000000.125,"kind":0,"level":3}
// (time: seconds since the Unix epoch; kind: LevelEventKind as a number). A later transport
// reads the file with readAnalyticsEvents().
//
// levelEvent() never waits for the disk: it puts the event into a bounded queue (no allocation)
// and a writer thread appends it with one write() per batch, so an event reaches the operating
// system within moments and survives a crash of the game; the file is synced to storage every
// few events or about once a second. When the queue is full the oldest waiting event is
// dropped and counted.
//
// A torn last line (the process died inside a write) is tolerated: the reader skips it, and a
// writer opening such a file first ends the torn line so the next event starts on its own line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::platform {

enum class LevelEventKind : int { Start = 0, Fail = 1, Complete = 2 };

/// The event file's name inside the persistent data directory.
inline constexpr const char* kAnalyticsFileName = "analytics-events.jsonl";

struct AnalyticsEvent {
    double time = 0.0;  ///< seconds since the Unix epoch
    LevelEventKind kind = LevelEventKind::Start;
    int level = 0;      ///< the level counter at the moment of the event, >= 0
    bool operator==(const AnalyticsEvent&) const = default;
};

struct AnalyticsOptions {
    std::size_t queueCapacity = 256;     ///< events waiting for the writer, >= 1
    int syncEveryEvents = 8;             ///< fsync after this many written events, >= 1
    double syncIntervalSeconds = 1.0;    ///< ... or when this long has passed with unsynced events (0.01..3600)
    /// Source of event times (seconds); nullptr: the system clock since the Unix epoch.
    double (*clock)() = nullptr;
};

class Analytics {
public:
    /// Opens (creating it and its folder when needed) the event file for appending and starts
    /// the writer. A file that cannot be opened is logged once; events are then dropped.
    explicit Analytics(std::filesystem::path eventFile, AnalyticsOptions options = {});
    /// Writes what is still queued, syncs and stops the writer.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// The one reporting operation. Main thread; returns at once.
    void levelEvent(LevelEventKind kind, int level);

    /// Waits until every event reported so far is written and synced (tests, shutdown paths).
    /// Returns at once, with a warning, while the writer is paused.
    void flush();

    /// Events lost to a full queue or to a failed write.
    std::uint64_t droppedEvents() const;
    bool isOpen() const;
    const std::filesystem::path& path() const;

    /// Test seam: while paused the writer takes no events, so the queue fills deterministically.
    void pauseWriter();
    void resumeWriter();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Every well-formed event of the file in file order. A missing file gives an empty list; a
/// damaged line is skipped (a warning, except for a torn last line, which is expected after a
/// crash and only noted).
std::vector<AnalyticsEvent> readAnalyticsEvents(const std::filesystem::path& path);

}  // namespace engine::platform
