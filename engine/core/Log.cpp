/*
 * Passes each line through a process-wide minimum level and then to one sink, either the calling
 * thread's own or the shared one for stderr. Both choices are made in log::write, which the three
 * level functions call. LogCapture installs itself as the thread's sink and puts the previous one
 * back when destroyed, so captures must end in reverse order, on the thread that made them.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace {

class StderrSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A string_view need not end in a zero byte, so its length is passed as the precision,
        // which printf expects as an int.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }

private:
    std::mutex mutex_;
};

StderrSink& stderrSink() {
    // Built on first use, which the language makes thread-safe.
    static StderrSink sink;
    return sink;
}

thread_local LogSink* t_sink = nullptr;
std::atomic<LogLevel> g_minimum{LogLevel::Information};

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    // The enumerators' order is their severity: with Warning (1) as the minimum, Information (0)
    // is dropped and Error (2) passes.
    if (static_cast<int>(level) < static_cast<int>(g_minimum.load(std::memory_order_relaxed))) return;
    (t_sink ? *t_sink : stderrSink()).write(level, text);
}
void info(std::string_view text) { write(LogLevel::Information, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

LogSink* setSink(LogSink* sink) {
    LogSink* previous = t_sink;
    t_sink = sink;
    return previous;
}

void setMinimumLevel(LogLevel level) { g_minimum.store(level, std::memory_order_relaxed); }

}  // namespace log

LogCapture::LogCapture() { previous_ = log::setSink(this); }
LogCapture::~LogCapture() { log::setSink(previous_); }

void LogCapture::write(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Matches a whole line; a text that is only part of one does not count.
bool LogCapture::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

int LogCapture::count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text == text) ++n;
    return n;
}

}  // namespace engine
