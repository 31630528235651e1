#pragma once
// Where the session's level events go: the analytics event file in the persistent data
// directory (engine/platform/Analytics). The file is opened on the first report and opened
// again when the data directory has changed since (a test pointing it elsewhere).
//
// Main thread only.

#include "engine/platform/Analytics.h"

class SessionAnalytics {
public:
    /// Queues one level event; never waits for the disk.
    static void Report(engine::platform::LevelEventKind kind, int level);
    /// Waits until every reported event is written (tests, shutdown paths).
    static void Flush();
    /// Writes what is queued and closes the file (tests; the next report opens it again).
    static void Close();
};
