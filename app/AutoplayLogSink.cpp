/*
 * Stacks itself on whatever sink was installed before it, so nested sinks must come off in reverse
 * order; each line goes into the current match record first, then down to that earlier sink or
 * stderr.
 */
#include "AutoplayLogSink.h"

#include <cstdio>
#include <string>

#include "AutoplayReport.h"

AutoplayLogSink::AutoplayLogSink() { previous = engine::log::setSink(this); }

AutoplayLogSink::~AutoplayLogSink() { engine::log::setSink(previous); }

void AutoplayLogSink::write(engine::LogLevel level, std::string_view text) {
    if (match && level == engine::LogLevel::Error) match->errors.emplace_back(text);
    if (match && level == engine::LogLevel::Warning) match->warnings.emplace_back(text);
    if (previous) {
        previous->write(level, text);
        return;
    }
    // The stderr sink's own form.
    std::fprintf(stderr, "[%s] %.*s\n", engine::logLevelName(level), static_cast<int>(text.size()), text.data());
}
