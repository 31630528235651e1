/*
 * Turns filled-in match records into text: a console line for one match, a table for the whole
 * run, and a JSON document. The records are only read, so the three can be called in any order
 * once the fields are set. The table sums its totals in the same pass that prints the rows. The
 * JSON is built whole in memory and written in one call, whose failure comes back as false.
 */
#include "AutoplayReport.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"

namespace {

// Two names give "HammerHat,FireHat"; no names give "-", so the hats column is never blank.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
    return out.empty() ? "-" : out;
}

// Text past 255 characters is cut off, not overrun. The values pass through C varargs, so strings
// must come in as c_str().
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

}  // namespace

std::string progressLine(const MatchRecord& m) {
    return format("level %d  arena %d  opponents %d  hats %s  %s  game %.1f s  wall %.0f ms", m.level, m.buildIndex,
                  m.opponents, joined(m.hats).c_str(), m.result.c_str(), m.gameSeconds, m.wallMilliseconds) +
           (m.errors.empty() ? "" : format("  %zu error line(s)", m.errors.size()));
}

void printClosingTable(std::FILE* out, const std::vector<MatchRecord>& matches) {
    // Widths here must match the row format below; a hat list over 44 characters isn't cut and
    // shifts its row.
    std::fprintf(out, "%5s %5s %9s  %-44s %-7s %8s %8s %6s %8s\n", "level", "arena", "opponents", "hats", "result",
                 "game s", "wall ms", "errors", "warnings");
    int wins = 0, losses = 0, timeouts = 0;
    size_t errors = 0, warnings = 0;
    double wall = 0.0;
    for (const MatchRecord& m : matches) {
        std::fprintf(out, "%5d %5d %9d  %-44s %-7s %8.1f %8.0f %6zu %8zu\n", m.level, m.buildIndex, m.opponents,
                     joined(m.hats).c_str(), m.result.c_str(), m.gameSeconds, m.wallMilliseconds, m.errors.size(),
                     m.warnings.size());
        // Each comparison adds 0 or 1, so a match counts under one result at most.
        wins += m.result == "win";
        losses += m.result == "loss";
        timeouts += m.result == "timeout";
        errors += m.errors.size();
        warnings += m.warnings.size();
        wall += m.wallMilliseconds;
    }
    // Wall time is summed in milliseconds and shown in seconds: 830 prints as 0.8.
    std::fprintf(out, "%zu matches: %d won, %d lost, %d timed out; %zu error lines, %zu warning lines; %.1f s wall\n",
                 matches.size(), wins, losses, timeouts, errors, warnings, wall / 1000.0);
    std::fflush(out);
}

bool writeAutoplayReport(const std::string& path, uint64_t seed, int firstLevel, int lastLevel,
                         const std::vector<MatchRecord>& matches) {
    nlohmann::json list = nlohmann::json::array();
    for (const MatchRecord& m : matches)
        list.push_back({{"level", m.level},
                        {"buildIndex", m.buildIndex},
                        {"opponents", m.opponents},
                        {"hats", m.hats},
                        {"result", m.result},
                        {"gameSeconds", m.gameSeconds},
                        {"wallMilliseconds", m.wallMilliseconds},
                        {"errors", m.errors},
                        {"warnings", m.warnings}});
    const nlohmann::json report = {
        {"seed", seed}, {"firstLevel", firstLevel}, {"lastLevel", lastLevel}, {"matches", std::move(list)}};
    // Replacement characters for any invalid UTF-8 in a logged line: a report is always readable.
    const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!engine::platform::writeAllBytes(path, std::span<const std::uint8_t>(bytes, text.size()))) {
        engine::log::error("Autoplay could not write its report to " + path + ".");
        return false;
    }
    return true;
}
