// The next-level step of every stretch of the level tables in the shipped game: what the unlock
// screen's button (and autoplay after a loss) asks of the level manager lands in the arena of the
// level after, counted and saved, with its menu up. The last arena in the build is followed by
// no arena, so "the scene after this one" is never the way to the next level.

#include <string>

#include <gtest/gtest.h>

#include "Arena/SessionLevelTable.h"
#include "Arena/SessionManager.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::UI::GameCanvas;

namespace {

class NextLevel : public matchtest::MatchDriver, public ::testing::WithParamInterface<int> {};

TEST_P(NextLevel, OpensTheArenaOfTheLevelAfterCountedAndSaved) {
    const int level = GetParam();
    LogCapture log;
    startGame(level);
    ASSERT_NE(SessionManager::Instance(), nullptr);
    GameFramework::GameManager::Level()->LoadNext();
    runFor(1.0f);
    const int next = level + 1;
    ASSERT_NE(SessionManager::Instance(), nullptr) << "no arena session after the next-level step";
    EXPECT_EQ(SessionManager::CurrentLevel(), next);
    EXPECT_EQ(savedInt("levelsPlayed"), next);
    if (SessionLevelTable::IsRandomLevel(next)) {
        EXPECT_GE(activeScene(), SessionLevelTable::kFirstRandomArena);
        EXPECT_LE(activeScene(), SessionLevelTable::kLastRandomArena);
    } else {
        EXPECT_EQ(activeScene(), SessionManager::GetBuildIdxForLevel());
    }
    EXPECT_TRUE(shown(GameCanvas::Menu));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

// From each arena to the next stretch's, and from the last arena in the build (4) on.
INSTANTIATE_TEST_SUITE_P(EveryArenaStretch, NextLevel, ::testing::Values(0, 8, 13, 14, 20, 27, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
