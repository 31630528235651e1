#pragma once
// What autoplay keeps of each match, and the forms it hands out: a progress line per match, the
// closing table and the JSON report.
//
// Report (one object per run):
//   { "seed": 7, "firstLevel": 0, "lastLevel": 40,
//     "matches": [ { "level": 3, "buildIndex": 3, "opponents": 2, "hats": ["HammerHat", "FireHat"],
//                    "result": "win", "gameSeconds": 41.25, "wallMilliseconds": 830,
//                    "errors": [], "warnings": [] }, ... ] }
// Everything but wallMilliseconds is the same for the same seed and levels.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct MatchRecord {
    int level = 0;
    int buildIndex = -1;  ///< the arena scene the match was played in; -1: none was reached
    int opponents = 0;    ///< 0: the practice dummy
    std::vector<std::string> hats;  ///< the hat types on offer, in pickup order
    std::string result = "timeout"; ///< "win", "loss" or "timeout" (no result within the limit)
    double gameSeconds = 0.0;       ///< scaled seconds from the start tap to the result
    double wallMilliseconds = 0.0;  ///< real time the match took, scene loading included
    std::vector<std::string> errors;    ///< error lines logged while the match ran
    std::vector<std::string> warnings;  ///< warning lines logged while the match ran

    bool failed() const { return result == "timeout" || !errors.empty(); }
};

/// "level 3  arena 3  opponents 2  hats HammerHat,FireHat  win  game 41.3 s  wall 830 ms"
std::string progressLine(const MatchRecord& match);
/// One row per match and a line of totals.
void printClosingTable(std::FILE* out, const std::vector<MatchRecord>& matches);
/// Writes the report; false (logged with the path) when it cannot be written.
bool writeAutoplayReport(const std::string& path, uint64_t seed, int firstLevel, int lastLevel,
                         const std::vector<MatchRecord>& matches);
