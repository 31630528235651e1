#pragma once
// The engine log during an autoplay run: every line still reaches the log it would have reached
// (stderr, or a capture around the run), and the warning and error lines are also kept in the
// record of the match being played. Installed on the run's thread for the life of the object.

#include "engine/core/Log.h"

struct MatchRecord;

class AutoplayLogSink final : public engine::LogSink {
public:
    AutoplayLogSink();
    ~AutoplayLogSink() override;
    AutoplayLogSink(const AutoplayLogSink&) = delete;
    AutoplayLogSink& operator=(const AutoplayLogSink&) = delete;

    /// The record that takes the warnings and errors from now on; null keeps none.
    void collectInto(MatchRecord* record) { match = record; }

    void write(engine::LogLevel level, std::string_view text) override;

private:
    engine::LogSink* previous = nullptr;
    MatchRecord* match = nullptr;
};
