#pragma once
// The engine log: three levels, one sink per thread. Messages are plain text; callers build
// them from fixed English texts and object names so tests can assert whole lines.
// A world runs on one thread, so a sink set on a thread (a LogCapture) sees exactly the lines of
// the worlds and code on that thread; threads without a sink share the stderr sink, which writes
// whole lines under a lock.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Information, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

/// Receives every line written through the log. The default sink prints to stderr.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

/// Replaces this thread's sink; returns the previous one. nullptr restores the stderr sink.
LogSink* setSink(LogSink* sink);
/// Lines below this level are dropped before they reach any sink (default: Information).
/// Process-wide.
void setMinimumLevel(LogLevel level);
}  // namespace log

/// Test helper: while alive, every log line written on the constructing thread is recorded here
/// (and not printed). Captures nest; the innermost one receives the lines.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(LogLevel level, std::string_view text) override;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// Only the texts of the lines at `level`, in order.
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(LogLevel level, std::string_view text) const;
    /// How many lines at `level` equal `text` exactly.
    int count(LogLevel level, std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink* previous_ = nullptr;
};

}  // namespace engine
