// Headless autoplay over the whole level range, as CI runs it: levels 0 to 40 in one run with a
// fixed seed, played twice. Every match ends with a result, both runs report the same matches
// (wall times aside), and nothing logs an error.
//
// The match limit is far beyond any match: a level that runs into it cannot be decided (a
// practice dummy nobody can harm or move, a fighter that never engages) and fails the test.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "AutoplayLogSink.h"
#include "AutoplayRun.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kFirstLevel = 0;
constexpr int kLastLevel = 40;
constexpr uint64_t kSeed = 7;

Json readJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

/// The report with the one value that differs between runs taken out.
Json withoutWallTimes(Json report) {
    for (Json& match : report["matches"]) match.erase("wallMilliseconds");
    return report;
}

class AutoplayRuns : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HAT_AUDIO_OUTPUT", "silent", 1);
        dir = fs::temp_directory_path() / ("hat_autoplay_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// One run; its report as written.
    Json run(const std::string& name, engine::LogCapture& log) {
        RunOptions options;
        options.contentDir = HAT_CONTENT_DIR;
        options.headless = true;
        options.autoplay = true;
        options.firstLevel = kFirstLevel;
        options.lastLevel = kLastLevel;
        options.seed = kSeed;
        options.report = (dir / name).string();
        runAutoplay(options);
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty())
            << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
        return readJson(options.report);
    }

    fs::path dir;
};

TEST_F(AutoplayRuns, LevelsZeroToFortyEachEndWithAResultTheSameWayTwiceWithoutAnErrorLine) {
    engine::LogCapture log;
    const Json first = run("first.json", log);
    ASSERT_TRUE(first.is_object()) << "no report";
    ASSERT_EQ(first["matches"].size(), static_cast<size_t>(kLastLevel - kFirstLevel + 1));

    for (size_t i = 0; i < first["matches"].size(); ++i) {
        const Json& match = first["matches"][i];
        SCOPED_TRACE("level " + std::to_string(match["level"].get<int>()));
        EXPECT_EQ(match["level"], kFirstLevel + static_cast<int>(i)) << "the levels in order, each once";
        EXPECT_TRUE(match["errors"].empty()) << match["errors"];
        const std::string result = match["result"];
        EXPECT_TRUE(result == "win" || result == "loss") << result << " after " << match["gameSeconds"] << " s";
        EXPECT_LT(match["gameSeconds"].get<double>(), kMatchLimitSeconds);
    }

    const Json second = run("second.json", log);
    EXPECT_EQ(withoutWallTimes(second), withoutWallTimes(first)) << "the same seed plays the same matches";
}

TEST(AutoplayLog, AMatchKeepsItsWarningsAndErrorsAndEveryLineStillReachesTheLogAroundTheRun) {
    engine::LogCapture around;
    MatchRecord first, second;
    {
        AutoplayLogSink sink;
        engine::log::info("before any match");
        sink.collectInto(&first);
        engine::log::warning("w1");
        engine::log::error("e1");
        engine::log::info("i1");
        sink.collectInto(&second);
        engine::log::error("e2");
        sink.collectInto(nullptr);
        engine::log::error("after the matches");
    }
    engine::log::warning("after the run");
    EXPECT_EQ(first.warnings, std::vector<std::string>{"w1"});
    EXPECT_EQ(first.errors, std::vector<std::string>{"e1"});
    EXPECT_TRUE(second.warnings.empty());
    EXPECT_EQ(second.errors, std::vector<std::string>{"e2"});
    EXPECT_EQ(around.lines().size(), 7u) << "every line, in order, also where the run logs";
    EXPECT_EQ(around.lines().back().text, "after the run");
}

}  // namespace
