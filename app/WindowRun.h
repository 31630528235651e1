#pragma once
#include "RunOptions.h"

/// The game in a window until it is closed (or `frames` have run). Falls back to a headless run
/// when no window can be made. Returns the exit code.
int runWindow(const RunOptions& options);
