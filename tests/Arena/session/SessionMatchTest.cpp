// A match from the session's side: set-up in the right arena, registration, deaths, the one end
// of the match after 1.5 s of scaled time, the analytics events and the opponents' names.

#include <set>

#include "SessionFixture.h"

#include "Arena/UnlockableItemImageData.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"

namespace sessiontest {
namespace {

using engine::platform::AnalyticsEvent;
using engine::platform::LevelEventKind;
using GameFramework::EC::Entity;
using GameFramework::EC::InputTranslationComponent;
using GameFramework::EC::InputTranslationMode;
using GameFramework::EC::MovementComponent;

// Keeps the order in which the events were sent, so one comparison with a literal list shows a
// missing, extra or misplaced event as well as a wrong level.
std::vector<std::pair<LevelEventKind, int>> KindsAndLevels(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::pair<LevelEventKind, int>> out;
    for (const AnalyticsEvent& e : events) out.emplace_back(e.kind, e.level);
    return out;
}

// A snapshot in registration order. Comparing it with an exact list checks who is registered and
// in what order, and a death after the call does not change a list already taken.
std::vector<Entity*> Standing(const SessionManager& session) {
    std::vector<Entity*> out;
    for (const auto& p : session.Players()) out.push_back(p.get());
    return out;
}

class Match : public SessionWorld {
protected:
    /// The arena of `level`, its session created, a count text wired and the game started.
    void StartMatch(int level) {
        // The arena has to exist before the session is created in it, and the count text before
        // the callback below hands it to the session.
        MakeArenaForLevel(level);
        engine::SceneObject& text = world->createObject("DefeatedCount");
        countText = text.addComponent<engine::ui::UiText>();
        // A dash is not a number, so a text that still reads "-" at the end of a test shows that
        // no death was written to it.
        countText->setText("-");
        CreateSession([&](SessionManager& s, SessionSpawner&) {
            s.defeatedEnemyCountText = countText;
            // The tests expect this event on a win only. A loss leaves gameEnds at 0, so the
            // counter also tells the two results apart.
            s.onGameEnd.addListener([this] { ++gameEnds; });
        });
        GameFramework::GameManager::StartGame();
    }

    // Returns the component's own list by reference. Its pointers let a test switch the modes
    // themselves, not copies of them.
    const std::vector<InputTranslationMode*>& InputModes() const {
        return player.object->getComponent<InputTranslationComponent>()->InputTranslationModes();
    }
    // Flattens the flags in index order, so a test can compare all the modes at once and see which
    // index differs.
    std::vector<bool> ActiveModes() const {
        std::vector<bool> active;
        for (const InputTranslationMode* m : InputModes()) active.push_back(m->isActive);
        return active;
    }

    engine::ui::UiText* countText = nullptr;
    int gameEnds = 0;
};

/// Notes how many fighters the match had registered when it started.
class StartProbe : public engine::Component {
public:
    // Stays at -1 if onStart never ran. A result of 0 means that it ran but found no session or no
    // fighters, so a failure shows which of the two went wrong.
    int seen = -1;
    void onStart() override {
        const SessionManager* s = SessionManager::Instance();
        seen = s ? int(s->Players().size()) : 0;
    }
};

TEST_F(Match, ComponentsStartingWithTheSceneFindTheMatchAlreadyRegistered) {
    MakeArenaForLevel(4);
    auto* probe = world->createObject("Probe").addComponent<StartProbe>();  // starts before the session would
    // The probe is read straight after this call with no further frame, so both its start and the
    // registration have to happen inside it.
    CreateSession();
    EXPECT_EQ(probe->seen, 4) << "the player and three opponents";
}

TEST_F(Match, ALevelPlayedInAnotherArenaLoadsItsOwnWithoutCountingALevel) {
    MakeArena(9, 3);
    // The count is kept across sessions, so the test compares it with this starting value instead
    // of a fixed number.
    const int sessions = GameFramework::LevelManager::SessionCount();
    CreateSession();  // the redirecting session goes with the scene it leaves: `session` is not to be read
    EXPECT_EQ(SessionManager::Instance(), nullptr) << "the redirecting session stops before taking part";
    EXPECT_TRUE(Opponents().empty());
    Frame();
    EXPECT_TRUE(Pickups().empty()) << "nothing is spawned into the scene that goes";
    // The scene change takes an unknown number of frames. The loop stops as soon as build index 2
    // is active and gives up after 30 frames, in which case the next check fails.
    for (int i = 0; i < 30 && world->scenes().activeSceneBuildIndex() != 2; ++i) Frame();
    EXPECT_EQ(world->scenes().activeSceneBuildIndex(), 2);
    // Only errors that mention PropPickup matter here. They would show that a pickup had been
    // attempted in the scene being left.
    for (const std::string& e : log.texts(engine::LogLevel::Error))
        EXPECT_EQ(e.find("PropPickup"), std::string::npos) << e;
    EXPECT_EQ(GameFramework::LevelManager::levelsPlayed(), 9);
    // The redirect adds one session while levelsPlayed stays at 9, so the two counters must not be
    // treated as one.
    EXPECT_EQ(GameFramework::LevelManager::SessionCount(), sessions + 1);
}

TEST_F(Match, ThePracticeLevelRegistersThePlayerAndTheDummyAndIgnoresTheDummysDeath) {
    StartMatch(0);
    EXPECT_TRUE(dummy.object->activeSelf());
    EXPECT_EQ(Standing(*session), (std::vector<Entity*>{player.entity, dummy.entity}));
    EXPECT_TRUE(Opponents().empty());
    Kill(*dummy.entity);
    // Two seconds is longer than the 1.5 s wait before a match ends, so an end wrongly started by
    // the dummy's death would show by now.
    RunFor(2.0f);
    // The dead dummy stays registered, whereas a dead opponent is taken off the list.
    EXPECT_EQ(Standing(*session), (std::vector<Entity*>{player.entity, dummy.entity}));
    EXPECT_EQ(session->DeadEnemies(), 0);
    EXPECT_EQ(countText->text, "-");
    EXPECT_FALSE(session->IsMatchEnding());
    EXPECT_EQ(KindsAndLevels(Events()), (std::vector<std::pair<LevelEventKind, int>>{{LevelEventKind::Start, 0}}));
}

TEST_F(Match, OpponentsAreNamedInOrderGetTheirOwnFactionsAndStandApartFacingTheSpawner) {
    StartMatch(4);
    const std::vector<Entity*> opponents = Opponents();
    ASSERT_EQ(opponents.size(), 3u);
    EXPECT_EQ(Standing(*session), (std::vector<Entity*>{player.entity, opponents[0], opponents[1], opponents[2]}));
    EXPECT_FALSE(dummy.object->activeSelf());
    // Starts with the player, and each opponent is added once checked. Every pair is thus measured
    // once: 1, 2 and then 3 distances for the three opponents.
    std::vector<glm::vec3> positions = {player.object->transform().position()};
    for (size_t i = 0; i < opponents.size(); ++i) {
        SCOPED_TRACE(i);
        // The opponents get factions 1, 2 and 3 in registration order, so no two of them share
        // one.
        EXPECT_EQ(opponents[i]->GetEntityComponent<GameFramework::EC::FactionComponent>()->Faction(), int(i) + 1);
        const glm::vec3 p = opponents[i]->transform().position();
        // The circle is 8 m across, so its radius is 4 m. The small tolerance allows for float
        // rounding at the rim.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 4.0f + 1e-4f) << "inside the 8 m circle";
        for (const glm::vec3& q : positions) EXPECT_GE(glm::distance(p, q), 1.0f);
        positions.push_back(p);
        const glm::vec3 towardsSpawner = glm::normalize(spawner->transform().position() - p);
        // A dot product above 0.999 between unit vectors means less than about 2.6 degrees away
        // from the direction to the spawner.
        EXPECT_GT(glm::dot(opponents[i]->transform().forward(), towardsSpawner), 0.999f);
    }
    EXPECT_EQ(spawner->playerLocations.size(), 4u);
}

TEST_F(Match, TheLastOpponentsDeathWinsAfterOneAndAHalfSecondsOfScaledTime) {
    StartMatch(1);
    ASSERT_EQ(Opponents().size(), 1u);
    const std::vector<InputTranslationMode*>& modes = InputModes();
    // Switches all modes on first. A mode found off later was then stopped by the match's end, and
    // one still on was left alone.
    for (InputTranslationMode* m : modes) m->isActive = true;
    int movementEnds = 0;
    player.entity->GetEntityComponent<MovementComponent>()->onEndAnyMovement.addListener([&] { ++movementEnds; });
    // At half speed the 1.5 s wait takes 3 s of running. The 2.9 s below make 1.45 s of scaled
    // time, and 0.2 s more make 1.55 s, so the two checks lie on either side of the end.
    world->time().timeScale = 0.5f;  // the wait runs on scaled time
    Kill(*Opponents()[0]);
    // The count, its text and the list of standing fighters change at the death itself. No frame
    // has run yet, and only the end of the match waits.
    EXPECT_EQ(session->DeadEnemies(), 1);
    EXPECT_EQ(countText->text, "1");
    EXPECT_EQ(Standing(*session), (std::vector<Entity*>{player.entity}));
    RunFor(2.9f);
    EXPECT_TRUE(hud->activeSelf()) << "not before 1.5 s of scaled time";
    EXPECT_EQ(gameEnds, 0);
    EXPECT_EQ(movementEnds, 0);
    RunFor(0.2f);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(gameEnds, 1);
    EXPECT_EQ(movementEnds, 1);
    EXPECT_EQ(ActiveModes(), (std::vector<bool>{false, false, false, true})) << "modes 0 to 2 stop";
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_FALSE(GameFramework::GameManager::gameEnded()) << "a win leaves the game to the unlock screens";
    // The funds stay at 100 on a win, while a loss brings them to 150.
    EXPECT_EQ(controller->Funds(), 100);
    EXPECT_EQ(KindsAndLevels(Events()),
              (std::vector<std::pair<LevelEventKind, int>>{{LevelEventKind::Start, 1}, {LevelEventKind::Complete, 1}}));
}

TEST_F(Match, ThePlayersDeathLosesPaysFiftyFundsAndReportsTheFailedLevel) {
    StartMatch(4);
    for (InputTranslationMode* m : InputModes()) m->isActive = true;
    Kill(*player.entity);
    // The player's own death goes into this count too, in spite of its name.
    EXPECT_EQ(session->DeadEnemies(), 1);
    // Time runs at normal speed here, so 1.4 s falls just before the 1.5 s end and the 0.2 s after
    // it carry the match past it.
    RunFor(1.4f);
    EXPECT_FALSE(gameOver->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_TRUE(GameFramework::GameManager::gameEnded());
    EXPECT_EQ(controller->Funds(), 150);
    EXPECT_EQ(gameEnds, 0);
    EXPECT_TRUE(hud->activeSelf()) << "the win's clean-up is not run";
    EXPECT_EQ(ActiveModes(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(KindsAndLevels(Events()),
              (std::vector<std::pair<LevelEventKind, int>>{{LevelEventKind::Start, 4}, {LevelEventKind::Fail, 4}}));
}

TEST_F(Match, AMatchEndsOnceWhateverTheOrderOfTheDeaths) {
    // The values double as indexes into the fighters list below: P is 0, E0 is 1 and E1 is 2. The
    // order there must match.
    enum Who { P, E0, E1 };
    struct Case {
        const char* name;
        // These deaths follow each other with no frame between them, so all of them fall before
        // the end of the match.
        std::vector<Who> deathsAtOnce;
        std::vector<Who> deathsAfterTheEnd;
        LevelEventKind result;
        int funds;
        int gameEnds;
    };
    // The player's death decides the result if it comes at any point before the end, even after
    // both opponents are down. After the end a death changes neither the result nor the funds.
    const Case cases[] = {
        {"player out, then both opponents", {P, E0, E1}, {}, LevelEventKind::Fail, 150, 0},
        {"both opponents, then the player in the wait", {E0, E1, P}, {}, LevelEventKind::Fail, 150, 0},
        {"both opponents; the player out after the end", {E0, E1}, {P}, LevelEventKind::Complete, 100, 1},
        {"player out; the opponents after the end", {P}, {E0, E1}, LevelEventKind::Fail, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework runs these two once around the whole test, so each case calls them
        // itself to get a fresh world. Pointers from the case before must not be used after this.
        TearDown();
        SetUp();
        log.clear();
        // The fixture object outlives the cases, so its counter would otherwise carry a win over
        // into the next one.
        gameEnds = 0;
        StartMatch(3);
        // Taken before the first death, so each Who stands for the same fighter throughout the
        // case.
        const std::vector<Entity*> fighters = {player.entity, Opponents().at(0), Opponents().at(1)};
        for (Who w : c.deathsAtOnce) Kill(*fighters[w]);
        RunFor(1.6f);
        for (Who w : c.deathsAfterTheEnd) Kill(*fighters[w]);
        // Longer than another 1.5 s wait, so a second end started by the late deaths would have
        // happened by the checks below.
        RunFor(2.0f);
        // Deaths are still counted after the end. The last case has one before it and two after
        // it, which makes 3.
        EXPECT_EQ(session->DeadEnemies(), int(c.deathsAtOnce.size() + c.deathsAfterTheEnd.size()));
        EXPECT_EQ(KindsAndLevels(Events()),
                  (std::vector<std::pair<LevelEventKind, int>>{{LevelEventKind::Start, 3}, {c.result, 3}}));
        EXPECT_EQ(controller->Funds(), c.funds);
        EXPECT_EQ(gameEnds, c.gameEnds);
        EXPECT_LE(log.count(engine::LogLevel::Information, "Game Ended. Was Level Completed: False"), 1);
    }
}

TEST_F(Match, APlayerFallingOutOfTheArenaLosesEvenWhenAliveAtTheEnd) {
    StartMatch(1);
    // Starts the wait for what would be a win, so the fall below happens while the match is
    // already ending.
    Kill(*Opponents()[0]);
    player.object->transform().setPosition({100.0f, 0.0f, 0.0f});  // beyond the floor
    RunFor(0.2f);
    ASSERT_FALSE(player.life->IsAlive()) << "falling out kills";
    // Makes the player alive again before the wait is over. The loss must then come from the
    // earlier death, not from a look at the player's life at the end.
    player.life->Revive(-1.0f, true);
    ASSERT_TRUE(player.life->IsAlive());
    RunFor(1.5f);
    EXPECT_EQ(gameEnds, 0);
    EXPECT_EQ(controller->Funds(), 150);
    EXPECT_EQ(KindsAndLevels(Events()),
              (std::vector<std::pair<LevelEventKind, int>>{{LevelEventKind::Start, 1}, {LevelEventKind::Fail, 1}}));
}

TEST_F(Match, AFighterRegisteredTwiceIsWarnedAboutAndItsDeathCountedOnce) {
    StartMatch(3);
    SessionManager::AddPlayer(Opponents()[0]);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "HatEnemy 0 is already registered in SessionManager Session; ignored."));
    // The player and two opponents make 3, so the second registration added no entry.
    EXPECT_EQ(session->Players().size(), 3u);
    Kill(*Opponents()[0]);
    EXPECT_EQ(session->DeadEnemies(), 1);
    EXPECT_FALSE(session->IsMatchEnding()) << "two fighters are still standing";
}

TEST_F(Match, SelfTargetingFightersChooseFromTheFightersStillStanding) {
    StartMatch(3);
    std::vector<Entity*> offered;
    // The list is refilled on each call and not appended to: the same vector is reused below and
    // has to match exactly each time.
    GameFramework::EC::FightingRoster::StandingFighters(offered);
    EXPECT_EQ(offered, Standing(*session));
    Entity* first = Opponents()[0];
    Kill(*first);
    GameFramework::EC::FightingRoster::StandingFighters(offered);
    EXPECT_EQ(offered, (std::vector<Entity*>{player.entity, Opponents()[1]}));
    // The frame after this lets the destruction take effect. The session pointer is not read again
    // in this test.
    world->destroy(sessionObject);
    Frame();
    GameFramework::EC::FightingRoster::StandingFighters(offered);
    EXPECT_TRUE(offered.empty()) << "nobody is offered once the match is gone";
}

TEST_F(Match, OpponentNamesAndMaterialsAreDrawnWithoutRepeatingUntilUsedUp) {
    // No opponents are spawned at level 0, so the draws below start from an unused set of names.
    StartMatch(0);
    std::set<std::string> names;
    for (int i = 0; i < 4; ++i) names.insert(SessionManager::GetNPCName());
    EXPECT_EQ(names.size(), 4u);
    // The fifth draw finds the four names used up and gets this fixed name instead.
    EXPECT_EQ(SessionManager::GetNPCName(), "Player");

    engine::render::MaterialInstance red, blue;
    red.baseColor = glm::vec4(1, 0, 0, 1);
    blue.baseColor = glm::vec4(0, 0, 1, 1);
    session->enemyMaterials = {red, blue};
    // The red channel alone tells the two materials apart, 1 for red and 0 for blue. Two different
    // values after two draws mean that neither was repeated.
    std::set<float> reds;
    for (int i = 0; i < 2; ++i) {
        std::optional<engine::render::MaterialInstance> m = SessionManager::GetNPCMaterial();
        ASSERT_TRUE(m.has_value());
        reds.insert(m->baseColor.r);
    }
    EXPECT_EQ(reds, (std::set<float>{0.0f, 1.0f}));
    // Emptied so that the error found below can only come from the third draw.
    log.clear();
    EXPECT_FALSE(SessionManager::GetNPCMaterial().has_value());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No opponent material left in enemyMaterials of SessionManager Session!"));
}

TEST_F(Match, TheUnlockPictureIsTheLevelsEntryAndNonePastTheListsEnd) {
    StartMatch(1);
    session->unlockableImgeImageDataList.resize(2);
    // The result points into the session's own list, so it is good only until that list is
    // resized. With two entries, level 1 is the last valid index.
    EXPECT_EQ(session->GetUnlockableItemImageData(), &session->unlockableImgeImageDataList[1]);
    session->unlockableImgeImageDataList.resize(1);
    EXPECT_EQ(session->GetUnlockableItemImageData(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No unlock picture for level 1 in SessionManager Session (1 listed)!"));
}

TEST_F(Match, ARepeatedHatTypeIsReportedAndItsFirstTemplateKept) {
    MakeArenaForLevel(0);
    // The added entry repeats the type but carries the second hat's template. The two entries thus
    // differ, and the next check can tell which one was kept.
    CreateSession([&](SessionManager& s, SessionSpawner&) { s.hatPrefabs.push_back(HatPrefab{HatType::HammerHat, hatPrefabs[1].hatPrefab}); });
    EXPECT_EQ(session->GetHatPrefabPair(HatType::HammerHat).second, hatPrefabs[0].hatPrefab);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "The hat type HammerHat is listed twice in hatPrefabs of SessionManager Session; the first "
                             "entry is used."));
}

}  // namespace
}  // namespace sessiontest
