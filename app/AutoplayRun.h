#pragma once
// Headless autoplay: the game plays levels firstLevel..lastLevel in order by itself, through the
// same screens and the same level manager a player goes through.
//
// The flow of one match: the arena's menu shows -> a tap on the menu starts it -> the player's
// fighter is played by AutoplayPilot (the opponents' hat rules on the player's touches) -> the
// result screen shows. A win takes the unlock screen's button, which loads the next level. A
// loss shows only a retry, so autoplay asks the level manager for the next level itself
// (LevelManager::LoadNext, the operation behind every next-level button): the lost level counts
// as played once, as a won one does, and the counter and save file advance the game's own way.
// A match without a result after kMatchLimitSeconds is a "timeout"; autoplay then moves on the
// same way, or stops when there is no level manager left to ask.
//
// The run starts from a save file that says firstLevel levels were played, in a data directory
// of its own (a fresh temporary folder, removed afterwards): the player's own save and
// analytics are never touched. Frames are the fixed headless frame time; the seed is the run's.
//
// Output: one progress line per match on stdout, the closing table, and with `report` the JSON
// of AutoplayReport.h. Exit code 0 when every match had a result and no error line was logged,
// 1 otherwise.

#include <vector>

#include "AutoplayReport.h"
#include "RunOptions.h"

/// Scaled seconds a started match may run before it counts as a timeout.
inline constexpr double kMatchLimitSeconds = 180.0;

/// Plays the levels; the records of every match played (also on failure, as far as it got).
std::vector<MatchRecord> playAutoplay(const RunOptions& options);
/// playAutoplay, then the table, the report and the exit code (see the file comment).
int runAutoplay(const RunOptions& options);
