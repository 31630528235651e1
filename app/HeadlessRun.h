#pragma once
#include "RunOptions.h"

/// A run without window or sound at a fixed frame time; prints a one-line summary on stdout.
/// With a screenshot path it renders offscreen and writes the last frame. Returns the exit code.
int runHeadless(const RunOptions& options);
