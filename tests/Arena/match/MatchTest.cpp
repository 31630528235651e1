// Headless, seeded matches of the shipped game from its first scene, played through touches:
// the practice level against the dummy, level 1 against one opponent won and lost.

#include <string>

#include <gtest/gtest.h>

#include "Arena/HammerHat.h"
#include "Arena/ItemUnlockCanvas.h"
#include "Arena/SessionManager.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using engine::platform::AnalyticsEvent;
using engine::platform::LevelEventKind;
using GameFramework::EC::FightingComponent1;
using GameFramework::EC::LifeComponent;
using GameFramework::UI::GameCanvas;
using matchtest::MatchDriver;

namespace {

class Match : public MatchDriver {
protected:
    static constexpr int kAttempts = 3;
    /// Taps the menu and checks that the match runs with its HUD.
    void tapToStart() {
        ASSERT_TRUE(shown(GameCanvas::Menu));
        tapOn("TapToStart");
        runFor(0.5f);
        ASSERT_FALSE(shown(GameCanvas::Menu));
        ASSERT_TRUE(shown(GameCanvas::HUD));
    }
    /// Walks onto the nearest hat pickup and stands there until the hat is worn.
    void pickAHat() {
        for (int attempt = 0; attempt < 6 && !playerWearsAHat(); ++attempt) {
            SceneObject* pickup = nearestPickup();
            ASSERT_NE(pickup, nullptr);
            ASSERT_TRUE(walkTo(pickup, 0.2f, 10.0f));
            runFor(0.8f);
        }
        ASSERT_TRUE(playerWearsAHat());
    }
    /// Chases `target` and swings next to it until it is out or `timeout` seconds pass; picks a
    /// new hat whenever the worn one is used up.
    void fight(SceneObject* target, float timeout) {
        const engine::Ref<SceneObject> foe(target);
        auto* fighting = player()->getComponent<FightingComponent1>();
        for (float start = world().time().time; world().time().time - start < timeout;) {
            SessionManager* session = SessionManager::Instance();
            if (!foe.get() || !foe->getComponent<LifeComponent>()->IsAlive()) return;
            if (session && session->IsMatchEnding()) return;
            if (!player()->getComponent<LifeComponent>()->IsAlive()) return;
            if (!playerWearsAHat()) {
                pickAHat();
                continue;
            }
            // Strike as soon as the worn hat reaches: the side that swings first wins the exchange.
            const Hat* hat = dynamic_cast<const Hat*>(player()->getComponent<GameFramework::EC::PropComponent>()->GetProp());
            const float reach = hat ? hat->engagementDistance - 0.15f : 1.3f;
            if (distanceTo(*foe) > reach) {
                steerTowards(foe->transform().position(), 0.2f);
            } else if (fighting->CanAttack()) {
                tapGround();
            } else {
                frame();  // ready again the frame the cool-down ends
            }
        }
    }
    static float health(const SceneObject& o) { return o.getComponent<LifeComponent>()->Health(); }
};

TEST_F(Match, ThePracticeLevelIsWonOnTheDummyWithTheHammerAndNextOpensLevelOnesArena) {
    LogCapture log;
    startGame(0);
    ASSERT_EQ(activeScene(), 1);
    const engine::Ref<SceneObject> dummy(find("Dummy"));
    ASSERT_TRUE(dummy);
    ASSERT_TRUE(dummy->activeInHierarchy());
    EXPECT_EQ(find("HatEnemy 0"), nullptr) << "no opponents in the practice level";
    tapToStart();

    pickAHat();
    EXPECT_NE(dynamic_cast<HammerHat*>(player()->getComponent<GameFramework::EC::PropComponent>()->GetProp()), nullptr)
        << "level 0 offers the hammer only";
    fight(dummy.get(), 30.0f);
    EXPECT_TRUE(!dummy || !dummy->getComponent<LifeComponent>()->IsAlive()) << "knocked out";
    // The practice match ends like a won one, after the same wait.
    runFor(SessionManager::kEndOfMatchDelay - 0.2f);
    EXPECT_FALSE(shown(GameCanvas::LevelComplete)) << "not before the end-of-match wait";
    runFor(0.5f);
    ASSERT_TRUE(shown(GameCanvas::LevelComplete));
    EXPECT_FALSE(shown(GameCanvas::HUD));

    // Level 0 fills nothing (start 0, target 0); its button reads "Next" once the fill is done.
    runFor(1.5f);
    auto* unlock = find("Unlock")->getComponent<ItemUnlockCanvas>();
    EXPECT_FLOAT_EQ(unlock->itemImageFillPer, 0.0f);
    EXPECT_TRUE(unlock->unlockButton->interactable);
    tapOn("UnlockButton");
    runFor(0.5f);
    EXPECT_EQ(activeScene(), SessionManager::GetBuildIdxForLevel());
    EXPECT_EQ(activeScene(), 3) << "level 1 plays on the grass island";
    EXPECT_EQ(savedInt("levelsPlayed"), 1);
    EXPECT_TRUE(shown(GameCanvas::Menu));
    const std::vector<AnalyticsEvent> events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, LevelEventKind::Start);
    EXPECT_EQ(events[0].level, 0);
    EXPECT_EQ(events[1].kind, LevelEventKind::Complete);
    EXPECT_EQ(events[1].level, 0);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

TEST_F(Match, LevelOneIsWonAgainstItsOpponentAndTheUnlockFillsFromTheTablesStartToItsTarget) {
    LogCapture log;
    startGame(1);
    ASSERT_EQ(activeScene(), 3);
    SceneObject* opponent = find("HatEnemy 0");
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(find("HatEnemy 1"), nullptr) << "level 1 has one opponent";
    SceneObject* dummy = find("Dummy");
    EXPECT_TRUE(!dummy || !dummy->activeInHierarchy()) << "the dummy sleeps when there are opponents";
    tapToStart();

    // Hammer against hammer is an even exchange that the first blow decides, and the rounding of
    // the machine's floating point picks who lands it: a lost match is retried, as a player would.
    int attempts = 0;
    for (bool won = false; !won && attempts < kAttempts;) {
        if (attempts++ > 0) {
            ASSERT_TRUE(shown(GameCanvas::GameOver));
            tapOn("RetryButton");
            runFor(0.5f);
            opponent = find("HatEnemy 0");
            ASSERT_NE(opponent, nullptr);
            tapToStart();
        }
        pickAHat();
        fight(opponent, 90.0f);
        // For the record of a run: how long the fight took and what it cost the player.
        RecordProperty("matchSeconds", std::to_string(world().time().time));
        RecordProperty("playerHealth", std::to_string(player() ? health(*player()) : 0.0f));
        runFor(2.0f);  // the session waits 1.5 s before it decides
        won = player() && player()->getComponent<LifeComponent>()->IsAlive();
    }
    RecordProperty("attempts", std::to_string(attempts));
    ASSERT_TRUE(player() && player()->getComponent<LifeComponent>()->IsAlive()) << "the scripted player lost " << attempts << " times";
    ASSERT_TRUE(shown(GameCanvas::LevelComplete));
    EXPECT_FALSE(shown(GameCanvas::HUD));
    EXPECT_FALSE(shown(GameCanvas::GameOver));
    ASSERT_NE(SessionManager::Instance()->defeatedEnemyCountText.get(), nullptr);
    EXPECT_EQ(SessionManager::Instance()->defeatedEnemyCountText->text, "1");

    // Level 1 fills the picture from 0 to 1 and completes the "Dragon Hat".
    auto* unlock = find("Unlock")->getComponent<ItemUnlockCanvas>();
    EXPECT_FLOAT_EQ(unlock->itemImageStartFillPer, SessionManager::Instance()->GetItemSPAccLevel());
    EXPECT_FLOAT_EQ(unlock->itemImageTargetFillPer, 1.0f);
    runFor(1.5f);
    EXPECT_FLOAT_EQ(unlock->itemImageFillPer, 1.0f);
    EXPECT_EQ(unlock->itemName, "Dragon Hat");
    EXPECT_TRUE(unlock->unlockButton->interactable);

    // One start and one end per attempt: failed ones, then the completed one.
    const std::vector<AnalyticsEvent> events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u * static_cast<size_t>(attempts));
    for (size_t i = 0; i < events.size(); i += 2) {
        EXPECT_EQ(events[i].kind, LevelEventKind::Start);
        EXPECT_EQ(events[i + 1].kind, i + 2 == events.size() ? LevelEventKind::Complete : LevelEventKind::Fail);
        EXPECT_EQ(events[i].level, 1);
        EXPECT_EQ(events[i + 1].level, 1);
    }

    tapOn("UnlockButton");
    runFor(0.5f);
    EXPECT_EQ(savedInt("levelsPlayed"), 2);
    EXPECT_EQ(activeScene(), 3) << "level 2 plays on the grass island too";
    EXPECT_TRUE(shown(GameCanvas::Menu));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

TEST_F(Match, LevelOneIsLostByWalkingOffTheEdgeWhichPaysFiftyAndRetryPlaysItAgain) {
    LogCapture log;
    startGame(1);
    ASSERT_EQ(activeScene(), 3);
    tapToStart();
    const int fundsBefore = GameFramework::GameManager::Level()->GetPlayerController()->Funds();

    // Straight off the island's east edge.
    const engine::Ref<SceneObject> me(player());
    const glm::vec3 beyond = me->transform().position() + glm::vec3(20.0f, 0.0f, 0.0f);
    for (int i = 0; i < 40 && me && me->transform().position().y > -1.0f; ++i) steerTowards(beyond, 0.2f);
    EXPECT_TRUE(!me || me->transform().position().y < -1.0f) << "fell off";
    runFor(2.5f);

    ASSERT_TRUE(shown(GameCanvas::GameOver));
    EXPECT_FALSE(shown(GameCanvas::LevelComplete));
    EXPECT_EQ(GameFramework::GameManager::Level()->GetPlayerController()->Funds(), fundsBefore + 50);
    EXPECT_EQ(savedInt("playerFunds"), fundsBefore + 50);
    ASSERT_TRUE(shown(GameCanvas::Funds));
    EXPECT_EQ(find("Amount")->getComponent<engine::ui::UiText>()->text, std::to_string(fundsBefore + 50));

    const std::vector<AnalyticsEvent> events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, LevelEventKind::Start);
    EXPECT_EQ(events[1].kind, LevelEventKind::Fail);
    EXPECT_EQ(events[1].level, 1);

    tapOn("RetryButton");
    runFor(0.5f);
    EXPECT_EQ(activeScene(), 3);
    EXPECT_EQ(savedInt("levelsPlayed"), 1) << "a retry counts no level";
    EXPECT_TRUE(shown(GameCanvas::Menu));
    EXPECT_NE(find("HatEnemy 0"), nullptr);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

}  // namespace

TEST_F(Match, TheMenuOpensTheSkinShopAndTheNameFieldWithoutStartingTheMatch) {
    LogCapture log;
    startGame(1);
    ASSERT_TRUE(shown(GameCanvas::Menu));
    SceneObject* shop = find("Shop");
    ASSERT_NE(shop, nullptr);
    engine::Transform* windowTransform = shop->transform().find("Window");
    ASSERT_NE(windowTransform, nullptr);
    SceneObject* window = &windowTransform->sceneObject();
    EXPECT_FALSE(window->activeInHierarchy());
    tapOn("ShopButton");
    runFor(0.2f);
    EXPECT_TRUE(window->activeInHierarchy()) << "the shop's window opens over the menu";
    EXPECT_TRUE(shown(GameCanvas::Menu)) << "a press on the shop does not start the match";
    EXPECT_FALSE(shown(GameCanvas::HUD));
    tapOn("CloseButton");
    runFor(0.2f);
    EXPECT_FALSE(window->activeInHierarchy());
    SceneObject* name = find("NameField");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->activeInHierarchy());
    EXPECT_TRUE(shown(GameCanvas::Menu));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
}
