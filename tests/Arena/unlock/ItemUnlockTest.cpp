// The unlock screen as shipped (templates/ui/unlock_canvas.json): the item's picture filling
// from the start to the target fraction at one picture per second, the name and glow of a
// complete unlock, "Next" below it, and the button that loads the next level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Arena/ItemUnlockCanvas.h"
#include "Arena/ItemUnlockPanel.h"
#include "Arena/SessionLevelTable.h"
#include "Arena/SessionManager.h"
#include "Arena/UnlockableItemImageData.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/common/UiLevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using GameFramework::LevelManager;

namespace {

constexpr const char* kScreen = "UI/ItemUnlock";

class ItemUnlockTest : public gametest::UiLevelFixture {
protected:
    void SetUp() override {
        SetUpLevel(HAT_TEST_DATA_DIR "/content");
        startLevel();
    }

    // These helpers look their component up on each call, so a test holds no pointer to the screen
    // while scenes change.
    ItemUnlockCanvas& canvas() { return *component<ItemUnlockCanvas>(kScreen); }
    engine::ui::UiButton& button() { return *component<engine::ui::UiButton>("UI/ItemUnlock/UnlockButton"); }
    std::string caption() { return component<engine::ui::UiText>("UI/ItemUnlock/UnlockButton/Label")->text; }
    float fill() { return component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemFG")->fillAmount; }
    // Checks the whole chain of parents, so an object that is active under a hidden screen counts
    // as not shown. A path that is not found counts as not shown too.
    bool shown(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    /// What the won match's hooks do: pass the level's values, then show the screen.
    void showUnlock(float start, float target, const std::string& name) {
        engine::TypeRegistry& r = engine::TypeRegistry::instance();
        // The values are set by name through the registry, and the call must return true, so a
        // renamed or unregistered method fails here.
        ASSERT_TRUE(r.invoke(canvas(), "StartFillPercentage", start));
        ASSERT_TRUE(r.invoke(canvas(), "TargetFillPercentage", target));
        ASSERT_TRUE(r.invoke(canvas(), "ItemName", name));
        // Has to come after the three values, because showing the screen sets the picture to the
        // start fraction at once.
        GameManager::Level()->UI()->LevelCompleted();
    }
};

TEST_F(ItemUnlockTest, ThePictureFillsFromStartToTargetAtOnePicturePerSecond) {
    constexpr float dt = 0.125f;  // exact in binary, so the expected fills are exact
    struct Case {
        float start, target;
        bool completesUnlock;  // target 1: name and glow
    } cases[] = {{0.5f, 1.0f, true}, {0.0f, 1.0f, true}, {0.0f, 0.5f, false}, {0.0f, 0.0f, false}, {0.25f, 0.25f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", target " + std::to_string(c.target));
        // Hides the screen left by the case before, so that showing it again starts a new fill.
        GameManager::Level()->UI()->SetAllCanvasOff();
        showUnlock(c.start, c.target, "Dragon Hat");
        EXPECT_TRUE(shown(kScreen));
        EXPECT_EQ(fill(), c.start);
        EXPECT_FALSE(button().interactable);

        // The first frame already fills; a target at or below the start completes on it.
        const int framesToFill = std::max(1, static_cast<int>(std::ceil((c.target - c.start) / dt)));
        // From 0.5 to 1 takes 0.5 / 0.125 = 4 frames: three are checked on the way, at 0.625, 0.75
        // and 0.875, and the fourth completes. With start equal to target the count is raised from
        // 0 to 1 and this loop is skipped.
        for (int k = 1; k < framesToFill; ++k) {
            frame(dt);
            EXPECT_EQ(fill(), c.start + k * dt) << "frame " << k;
            EXPECT_FALSE(canvas().completed);
            EXPECT_FALSE(button().interactable);
            EXPECT_FALSE(shown("UI/ItemUnlock/ItemName"));
        }
        frame(dt);
        EXPECT_TRUE(canvas().completed);
        EXPECT_EQ(fill(), c.target);
        EXPECT_TRUE(button().interactable);
        // Completing the fill and completing the unlock are different things. A target of 0.5 is
        // reached and enables the button, but the name and the rays stay hidden.
        EXPECT_EQ(shown("UI/ItemUnlock/ItemName"), c.completesUnlock);
        EXPECT_EQ(shown("UI/ItemUnlock/Rays"), c.completesUnlock);
        if (c.completesUnlock)
            EXPECT_EQ(component<engine::ui::UiText>("UI/ItemUnlock/ItemName")->text, "Dragon Hat");
        else
            EXPECT_EQ(caption(), "Next");
        // Ten frames are 1.25 s, enough for more than a whole picture, so a fill that ran on past
        // its target would show.
        frames(10, dt);
        EXPECT_EQ(fill(), c.target);  // it stays there
    }
}

TEST_F(ItemUnlockTest, ShowingTheScreenAgainStartsTheFillOverFromItsStart) {
    showUnlock(0.0f, 1.0f, "Archer Hat");
    // Stops at 0.75 of the picture, short of the target, so the screen is hidden in the middle of
    // a fill.
    frames(3, 0.25f);
    EXPECT_FALSE(canvas().completed);
    GameManager::Level()->UI()->SetAllCanvasOff();
    // The new start of 0.5 differs from the 0.75 reached before, so a leftover fill could not pass
    // for the right one.
    showUnlock(0.5f, 1.0f, "Archer Hat");
    EXPECT_EQ(fill(), 0.5f);
    EXPECT_FALSE(shown("UI/ItemUnlock/ItemName"));
    frame(0.25f);
    EXPECT_EQ(fill(), 0.75f);
}

TEST_F(ItemUnlockTest, TheButtonLoadsTheNextLevelCountingIt) {
    // With start and target both 0 the fill completes on the first frame, so a single frame is
    // enough to enable the button.
    showUnlock(0.0f, 0.0f, "");
    frame();
    ASSERT_TRUE(button().interactable);
    EXPECT_EQ(LevelManager::levelsPlayed(), 0);

    // Goes through a tap on the screen, whereas the next test calls click() on the button
    // directly.
    tapOn("UI/ItemUnlock/UnlockButton");
    // The scene change is not immediate, so some frames pass before the new scene is looked at.
    frames(10);
    EXPECT_EQ(world->scenes().activeSceneBuildIndex(), 1);
    EXPECT_NE(world->findByName("NextLevelMarker"), nullptr);
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    const SaveData saved = savedData();
    ASSERT_NE(saved.getEntry("buildIdx"), nullptr);
    EXPECT_EQ(*saved.getEntry("buildIdx"), SaveValue(int32_t{1}));
}

TEST_F(ItemUnlockTest, ASecondPressBeforeTheSceneChangesCountsNoFurtherLevel) {
    showUnlock(0.0f, 0.0f, "");
    frame();
    // No frame runs between the two clicks, so the second one arrives while the old scene and its
    // button are still there.
    button().click();
    button().click();
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    // The count is checked again after the change, in case the second press had only been put off
    // until then.
    frames(10);
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    EXPECT_EQ(world->scenes().activeSceneBuildIndex(), 1);
}

TEST_F(ItemUnlockTest, AfterAWinTheScreenShowsTheSessionsItemAndProgressForTheLevel) {
    // A session of this arena, without its start-up (which would load the level's own arena).
    engine::SceneObject& holder = world->createObject("Session");
    // Switched off before the component is added, which keeps the session's start-up from running.
    holder.setActive(false);
    auto* session = holder.addComponent<SessionManager>();
    // Set by hand, because the canvas finds the session through this static instance.
    SessionManager::instance() = session;
    for (int level = 0; level < 25; ++level) {
        UnlockableItemImageData pictures;
        pictures.imageBGCover.color = {0.1f, 0.1f, 0.1f, 1.0f};
        // The colour changes with the level, red rising as blue falls, so a picture taken from a
        // neighbouring entry would not match.
        pictures.image.color = {level / 25.0f, 0.5f, 1.0f - level / 25.0f, 1.0f};
        session->unlockableImgeImageDataList.push_back(pictures);
    }

    for (int level : {1, 3, 4, 12, 13, 24}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelManager::levelsPlayed() = level;
        GameManager::Level()->UI()->SetAllCanvasOff();
        // Comes before LevelCompleted, since the screen starts its fill from the values taken
        // here.
        canvas().TakeSessionProgress();
        GameManager::Level()->UI()->LevelCompleted();
        const float start = SessionLevelTable::ItemStartProgress(level);
        const float target = SessionLevelTable::ItemTargetProgress(level);
        EXPECT_EQ(fill(), start);
        EXPECT_EQ(component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemFG")->color,
                  session->unlockableImgeImageDataList[level].image.color);
        // One frame more than the division gives, so a level whose start equals its target still
        // gets the frame that completes it. Half a picture takes 4 + 1 = 5 frames.
        frames(static_cast<int>(std::ceil((target - start) / 0.125f)) + 1, 0.125f);
        EXPECT_EQ(fill(), target);
        // A target of a whole picture means that the item is unlocked at this level. Below that
        // the screen shows progress only.
        const bool unlocked = target >= 1.0f;
        EXPECT_EQ(shown("UI/ItemUnlock/ItemName"), unlocked);
        if (unlocked)
            EXPECT_EQ(component<engine::ui::UiText>("UI/ItemUnlock/ItemName")->text, SessionLevelTable::ItemName(level));
        else
            EXPECT_EQ(caption(), "Next");
    }
    // The instance is static and outlives this test's world, so it is cleared to keep later tests
    // from reading a session that is gone.
    SessionManager::instance().reset();
}

TEST_F(ItemUnlockTest, PastTheItemLevelsTheScreenShowsNoPictureFillsNothingAndLogsNothing) {
    engine::SceneObject& holder = world->createObject("Session");
    holder.setActive(false);
    auto* session = holder.addComponent<SessionManager>();
    SessionManager::instance() = session;
    // The valid indexes are 0 to 24, so level 25 is the first one past the end.
    session->unlockableImgeImageDataList.resize(25);  // one picture per item level, as shipped
    // Kept to show that the picture's colour is left alone when there is no entry for the level.
    const glm::vec4 before = component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemFG")->color;
    for (int level : {25, 28, 40}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A new capture for each level, so an error is reported under the level that caused it.
        LogCapture log;
        LevelManager::levelsPlayed() = level;
        GameManager::Level()->UI()->SetAllCanvasOff();
        canvas().TakeSessionProgress();
        GameManager::Level()->UI()->LevelCompleted();
        // Twelve frames are 1.5 s, enough to fill a whole picture, so a fill of 0 means that it
        // never moved.
        frames(12, 0.125f);
        EXPECT_EQ(fill(), 0.0f);
        EXPECT_EQ(caption(), "Next");
        EXPECT_TRUE(button().interactable);
        EXPECT_EQ(component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemFG")->color, before);
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
    SessionManager::instance().reset();
}

TEST_F(ItemUnlockTest, WithoutASessionTheScreenKeepsItsValuesAndSaysWhy) {
    // Has to exist before the call, since the message is logged during it.
    LogCapture log;
    canvas().TakeSessionProgress();
    EXPECT_TRUE(log.contains(LogLevel::Error, "No session to take the unlock progress from in ItemUnlockCanvas on ItemUnlock."));
    // With no session the start stays at 0 and the target at 1, so the screen would still fill the
    // whole picture.
    EXPECT_EQ(canvas().itemImageStartFillPer, 0.0f);
    EXPECT_EQ(canvas().itemImageTargetFillPer, 1.0f);
}

TEST_F(ItemUnlockTest, ThePanelShowsTheCoverAndTheItemShadedBehindItsFillingCopy) {
    auto* panel = component<ItemUnlockPanel>("UI/ItemUnlock/Panel");
    UnlockableItemImageData data;
    data.imageBGCover.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Different values in red, green and blue make a swapped channel or a mixed-up picture visible
    // in the comparisons.
    data.image.color = {1.0f, 0.5f, 0.25f, 1.0f};
    panel->SetSprites(data);
    EXPECT_EQ(component<engine::ui::UiImage>("UI/ItemUnlock/Panel/Cover")->color, data.imageBGCover.color);
    EXPECT_EQ(component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemFG")->color, data.image.color);
    // The copy behind is the item's colour multiplied by the panel's tint, channel by channel.
    // Reading the tint from the panel keeps this check valid for any tint set there.
    EXPECT_EQ(component<engine::ui::UiImage>("UI/ItemUnlock/Panel/ItemBG")->color, data.image.color * panel->itemImageBGTint);
}

}  // namespace
