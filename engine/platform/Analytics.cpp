/*
 * Records level events as JSON lines in an append-only file, and reads such files back.
 * levelEvent() stamps an event and puts it in a bounded ring under a mutex; a writer thread moves
 * the ring into a private batch, writes it with the lock released and syncs the file from time to
 * time. Progress counters let flush() wait until the events reported so far are dealt with. Errors
 * met by the writer travel back through an atomic, to be logged by a later call on the main
 * thread.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace engine::platform {

namespace {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Longest line: {"time":<%.3f of ~1e9..1e12>,"kind":2,"level":-2147483648}\n is well under this.
constexpr std::size_t kMaxLineBytes = 96;

}  // namespace

struct Analytics::Impl {
    std::filesystem::path path;
    AnalyticsOptions options;
    int fd = -1;

    std::mutex mutex;
    std::condition_variable wake;      // the writer waits on it
    std::condition_variable progress;  // flush() waits on it
    // Guarded by mutex:
    std::vector<AnalyticsEvent> ring;  // fixed size queueCapacity
    std::size_t head = 0;
    std::size_t count = 0;
    // Whenever the mutex is free, pushed equals handled plus count plus the batch being written.
    // With 10 pushed, 3 queued and 2 being written, handled is 5.
    std::uint64_t pushed = 0;   // events reported
    std::uint64_t handled = 0;  // events written, failed or dropped
    std::uint64_t synced = 0;   // `handled` as of the last completed sync
    bool paused = false;
    bool stopping = false;
    bool syncRequested = false;

    // Atomic because droppedEvents() reads it without the mutex.
    std::atomic<std::uint64_t> dropped{0};
    std::atomic<int> writeError{0};  // errno of the latest failed write, reported on the main thread
    bool overflowWarned = false;     // main thread only

    // Writer thread only:
    std::vector<AnalyticsEvent> batch;
    std::string text;

    std::thread writer;

    void run();
    bool writeBatch();
    void reportWriterError();
};

// The exchange clears the stored errno, so one failure is logged once. If several writes fail
// between two calls, the latest errno is the one reported.
void Analytics::Impl::reportWriterError() {
    // The log is not thread-safe, so the writer leaves its errors here for the main thread.
    if (const int error = writeError.exchange(0))
        log::error("Analytics: cannot write " + path.string() + ": " + std::strerror(error) + "; events lost");
}

// Formats the batch into one buffer so that many events usually cost a single write call. Returns
// false on a write error, with errno left in writeError; an empty batch succeeds without touching
// the file.
bool Analytics::Impl::writeBatch() {
    if (batch.empty()) return true;
    text.clear();
    for (const AnalyticsEvent& e : batch) {
        char line[kMaxLineBytes];
        const int n = std::snprintf(line, sizeof line, "{\"time\":%.3f,\"kind\":%d,\"level\":%d}\n", e.time,
                                    static_cast<int>(e.kind), e.level);
        // snprintf returns the length it wanted, which may exceed the buffer, so the count is
        // capped at the 95 characters that can be there before the terminator.
        if (n > 0) text.append(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
    }
    const char* data = text.data();
    std::size_t left = text.size();
    // write() may accept only part of the data, so the loop advances by what was taken. A call
    // interrupted by a signal is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            writeError.store(errno);
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Each pass waits for work, empties the ring under the lock, writes and syncs without it, then
// publishes the counters under it again. Reporting an event therefore never waits for the disk.
void Analytics::Impl::run() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.syncIntervalSeconds));
    auto lastSync = Clock::now();
    int unsynced = 0;

    std::unique_lock lock(mutex);
    for (;;) {
        const auto ready = [this] { return stopping || syncRequested || (!paused && count > 0); };
        // Unsynced events put a deadline on the sleep, so they reach the disk even if no further
        // event arrives. With nothing unsynced, the thread can sleep indefinitely.
        if (unsynced > 0)
            wake.wait_until(lock, lastSync + interval, ready);
        else
            wake.wait(lock, ready);

        batch.clear();
        // Stopping overrides a pause, so events still queued at destruction are written.
        if (!paused || stopping) {
            for (; count > 0; --count) {
                batch.push_back(ring[head]);
                head = (head + 1) % ring.size();
            }
        }
        const bool syncAsked = syncRequested || stopping;
        syncRequested = false;
        lock.unlock();

        const bool wrote = writeBatch();
        if (wrote) unsynced += static_cast<int>(batch.size());
        const auto now = Clock::now();
        // A sync is due on request, after enough events, or once the interval has passed since the
        // last one. With a limit of 20 and an interval of 5 s, 3 events written 2 s after a sync
        // wait, but a single event after a minute of quiet is synced at once.
        const bool syncDue = syncAsked || unsynced >= options.syncEveryEvents ||
                             (unsynced > 0 && now - lastSync >= interval);
        if (syncDue) {
            ::fsync(fd);
            unsynced = 0;
            lastSync = now;
        }

        lock.lock();
        // A failed batch counts as handled too; otherwise flush() would wait forever for events
        // that are already lost.
        handled += batch.size();
        if (!wrote) dropped += batch.size();
        if (syncDue) synced = handled;
        progress.notify_all();
        // Events may have arrived while the lock was released, so a stopping writer goes round
        // again until the ring is empty.
        if (stopping && count == 0) break;
    }
}

Analytics::Analytics(std::filesystem::path eventFile, AnalyticsOptions options) : impl_(std::make_unique<Impl>()) {
    assert(options.queueCapacity >= 1 && options.syncEveryEvents >= 1);
    options.queueCapacity = std::max<std::size_t>(options.queueCapacity, 1);
    options.syncEveryEvents = std::max(options.syncEveryEvents, 1);
    // Bounded so the writer's wake-up deadline stays representable.
    options.syncIntervalSeconds = std::clamp(options.syncIntervalSeconds, 0.01, 3600.0);
    if (!options.clock) options.clock = &systemSeconds;
    Impl& d = *impl_;
    d.path = std::move(eventFile);
    d.options = options;
    d.ring.resize(options.queueCapacity);
    d.batch.reserve(options.queueCapacity);
    d.text.reserve(options.queueCapacity * kMaxLineBytes);

    std::error_code ec;
    // The error code is not checked here, because a missing directory makes the open below fail,
    // and that is logged.
    if (d.path.has_parent_path()) std::filesystem::create_directories(d.path.parent_path(), ec);
    // Read access is needed for the pread of the last byte below; O_APPEND puts each write at the
    // end of the file.
    d.fd = ::open(d.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (d.fd < 0) {
        log::error("Analytics: cannot open " + d.path.string() + ": " + std::strerror(errno) +
                   "; level events will not be recorded");
        return;
    }
    // End a line torn by a crash, so that the next event starts a line of its own.
    struct stat info {};
    // Starting from a newline means an empty or unreadable file counts as needing no repair.
    char last = '\n';
    if (::fstat(d.fd, &info) == 0 && info.st_size > 0 && ::pread(d.fd, &last, 1, info.st_size - 1) == 1 &&
        last != '\n') {
        const char newline = '\n';
        if (::write(d.fd, &newline, 1) != 1)
            log::warning("Analytics: cannot repair the torn last line of " + d.path.string());
    }
    // Started last, because the thread uses the path, options, buffers and descriptor set up
    // above.
    d.writer = std::thread([&d] { d.run(); });
}

Analytics::~Analytics() {
    Impl& d = *impl_;
    if (d.writer.joinable()) {
        {
            std::lock_guard lock(d.mutex);
            d.stopping = true;
        }
        // The descriptor may be closed only after the join, since the writer uses it for its final
        // batch and sync.
        d.wake.notify_one();
        d.writer.join();
    }
    d.reportWriterError();
    if (d.fd >= 0) ::close(d.fd);
}

void Analytics::levelEvent(LevelEventKind kind, int level) {
    Impl& d = *impl_;
    assert(static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 2 && "unknown level event kind");
    d.reportWriterError();
    // Without an open file there is no writer to empty the ring, so the event is counted as
    // dropped straight away.
    if (d.fd < 0) {
        ++d.dropped;
        return;
    }
    const AnalyticsEvent event{d.options.clock(), kind, level};
    bool overflow = false;
    {
        std::lock_guard lock(d.mutex);
        // A full ring gives up its oldest event. With 4 slots and head 0, head moves to 1, count
        // falls to 3, and the new event lands in slot (1 + 3) % 4 = 0. The lost event counts as
        // handled, which keeps flush() targets reachable.
        if (d.count == d.ring.size()) {
            d.head = (d.head + 1) % d.ring.size();
            --d.count;
            ++d.handled;
            ++d.dropped;
            overflow = true;
        }
        d.ring[(d.head + d.count) % d.ring.size()] = event;
        ++d.count;
        ++d.pushed;
    }
    d.wake.notify_one();
    if (overflow && !d.overflowWarned) {
        d.overflowWarned = true;
        log::warning("Analytics: event queue full (" + std::to_string(d.ring.size()) +
                     " events); dropping the oldest events");
    }
}

// Blocks until the events pushed before the call are written and synced, or lost. It returns at
// once if no writer runs, and warns and returns if the writer is paused, as the queue would not
// drain.
void Analytics::flush() {
    Impl& d = *impl_;
    d.reportWriterError();
    if (!d.writer.joinable()) return;
    std::unique_lock lock(d.mutex);
    if (d.paused) {
        lock.unlock();
        log::warning("Analytics: flush while the writer is paused; resume it first");
        return;
    }
    // Fixing the target here keeps events reported later from prolonging the wait. With 7 pushed
    // and 4 synced, the wait ends when synced reaches 7.
    const std::uint64_t target = d.pushed;
    d.syncRequested = true;
    d.wake.notify_one();
    d.progress.wait(lock, [&] { return d.synced >= target; });
    lock.unlock();
    d.reportWriterError();
}

std::uint64_t Analytics::droppedEvents() const { return impl_->dropped.load(); }
bool Analytics::isOpen() const { return impl_->fd >= 0; }
const std::filesystem::path& Analytics::path() const { return impl_->path; }

// A batch already taken from the ring is still written. Events reported during the pause stay
// queued, and the oldest are dropped once the ring is full.
void Analytics::pauseWriter() {
    std::lock_guard lock(impl_->mutex);
    impl_->paused = true;
}

void Analytics::resumeWriter() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->paused = false;
    }
    // The sleeping writer rechecks its condition only when woken, so events queued during the
    // pause need this notification.
    impl_->wake.notify_one();
}

// ---- Reading ----------------------------------------------------------------------------------

namespace {

std::optional<AnalyticsEvent> parseEventLine(std::string_view line) {
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    const auto time = j.find("time");
    const auto kind = j.find("kind");
    const auto level = j.find("level");
    if (time == j.end() || !time->is_number()) return std::nullopt;
    if (kind == j.end() || !kind->is_number_integer()) return std::nullopt;
    if (level == j.end() || !level->is_number_integer()) return std::nullopt;
    const long long k = kind->get<long long>();
    const long long l = level->get<long long>();
    // The range is checked at 64 bits, before the casts narrow the values to the enum and to int.
    if (k < 0 || k > 2 || l < INT32_MIN || l > INT32_MAX) return std::nullopt;
    return AnalyticsEvent{time->get<double>(), static_cast<LevelEventKind>(k), static_cast<int>(l)};
}

}  // namespace

std::vector<AnalyticsEvent> readAnalyticsEvents(const std::filesystem::path& path) {
    std::vector<AnalyticsEvent> events;
    std::error_code ec;
    // A file that does not exist yet is an ordinary case and gives an empty list without a log
    // entry.
    if (!std::filesystem::exists(path, ec)) return events;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("Analytics: cannot read " + path.string());
        return events;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string name = path.filename().string();

    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // A last line with no newline may have been cut off mid-write. It is still parsed, and
        // kept if complete; the flag just softens the message when parsing fails.
        const bool torn = end == std::string::npos;
        const std::string_view line(text.data() + start, (torn ? text.size() : end) - start);
        start = torn ? text.size() : end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        if (const auto event = parseEventLine(line)) {
            events.push_back(*event);
        } else if (torn) {
            log::info(name + ":" + std::to_string(lineNumber) + ": torn last analytics event ignored");
        } else {
            log::warning(name + ":" + std::to_string(lineNumber) + ": damaged analytics event ignored");
        }
    }
    return events;
}

}  // namespace engine::platform
