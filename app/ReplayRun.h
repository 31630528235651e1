#pragma once
#include "RunOptions.h"

/// Plays the replay file `options.replay` back headless: the recorded seed, first scene, screen,
/// save file (in a data directory of its own, so the player's save and analytics stay as they
/// are) and frames, at the recorded frame times. Prints the final state and compares its
/// checksum with the recorded one. Exit code 0 when they match; 1 when the file is refused
/// (damaged, foreign, or recorded with other content: one error line says which) or the replay
/// ended in another state.
int runReplay(const RunOptions& options);
