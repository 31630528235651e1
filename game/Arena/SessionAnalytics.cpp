/*
 * Keeps a single event writer in a function-local static, creates it on the first report and
 * replaces it when the data directory's file path no longer matches the open one.
 */
#include "Arena/SessionAnalytics.h"

#include <memory>

#include "engine/platform/PersistentDataDirectory.h"

namespace {

std::unique_ptr<engine::platform::Analytics>& sink() {
    static std::unique_ptr<engine::platform::Analytics> analytics;
    return analytics;
}

engine::platform::Analytics& open() {
    const std::filesystem::path file =
        engine::platform::PersistentDataDirectory::file(engine::platform::kAnalyticsFileName);
    std::unique_ptr<engine::platform::Analytics>& analytics = sink();
    if (!analytics || analytics->path() != file) analytics = std::make_unique<engine::platform::Analytics>(file);
    return *analytics;
}

}  // namespace

void SessionAnalytics::Report(engine::platform::LevelEventKind kind, int level) { open().levelEvent(kind, level); }

void SessionAnalytics::Flush() {
    // Before the first report nothing is open, and flushing does not create a file.
    if (sink()) sink()->flush();
}

void SessionAnalytics::Close() { sink().reset(); }
