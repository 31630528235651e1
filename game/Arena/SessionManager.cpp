/*
 * Runs a match from scene check to result. Set-up either loads the scene the level asks for and
 * stops there, or registers the session, its hat templates, the roster and the player before it
 * spawns opponents. Each registered fighter's death comes back through the static RemovePlayer,
 * which shrinks the list of standing fighters; the first death that decides the match starts a
 * delayed routine that judges the player and finishes as won or lost. The matchEnding flag is
 * shared with the practice ending, so a single routine runs per match. Hats, names and materials
 * are handed out on request, the random ones without repetition.
 */
#include "Arena/SessionManager.h"

#include <algorithm>

#include "Arena/SessionAnalytics.h"
#include "Arena/SessionLevelTable.h"
#include "Arena/SessionSpawner.h"
#include "Arena/UnlockableItemImageData.h"
#include "GameFramework/Core/GameContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/UI/UIManager.h"


using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;
using engine::platform::LevelEventKind;

namespace {
// The instance lives in the current game context's module state rather than in a plain static, so
// it belongs to that context.
struct SessionState final : GameFramework::GameContext::ModuleState {
    engine::Ref<SessionManager> instance;
};
}  // namespace

engine::Ref<SessionManager>& SessionManager::instance() {
    return GameFramework::GameContext::Current().Module<SessionState>().instance;
}

namespace {
// Input translation modes of the player switched off by a win: steering, attack and the tap.
constexpr int kPlayerInputModesStoppedOnWin = 3;
}  // namespace

SessionManager::SessionManager() : enemyNames{"HatTrick99", "CapCrusher", "BeanieBoss", "FedoraFury"} {}
SessionManager::~SessionManager() = default;

SessionSpawner* SessionManager::Spawner() const { return spawner.get(); }

// ---- set-up ------------------------------------------------------------------------------

// At creation, so that whatever starts in the scene (the fighters' markers, the opponents' names)
// finds the match registered. That needs the scene's level manager, which the game manager sets
// up when it is created: a session placed before its game manager sets up before its first frame.
void SessionManager::onCreate() {
    if (GameFramework::GameManager::Level()) SetUp();
}

void SessionManager::onStart() {
    if (!isSetUp) SetUp();
}

void SessionManager::SetUp() {
    // Set before the scene check, so a session that has asked for another scene does not ask again
    // from onStart.
    isSetUp = true;
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    const int wanted = GetBuildIdxForLevel();
    if (level && wanted != world().scenes().activeSceneBuildIndex()) {
        if (debug)
            engine::log::info("Level " + std::to_string(CurrentLevel()) + " is played in scene " + std::to_string(wanted) +
                              ", not " + std::to_string(world().scenes().activeSceneBuildIndex()) + "; loading it.");
        // Returning here leaves the session unregistered, without roster or fighters, since its
        // scene is about to be replaced. onDestroy then finds that it is not the instance and
        // leaves the shared state alone.
        level->Load(wanted, false);
        return;
    }
    if (!instance())
        instance() = this;
    else if (instance().get() != this)
        world().destroy(&sceneObject());
    BuildHatPrefabsDict();
    // The spawner is looked for on the first child alone, so the order of the children in the
    // scene matters. Without one the error is logged and the match goes on with no opponents
    // brought in.
    engine::Transform* firstChild = transform().children().empty() ? nullptr : transform().children().front();
    spawner = firstChild ? firstChild->sceneObject().getComponent<SessionSpawner>() : nullptr;
    if (!spawner)
        engine::log::error("No SessionSpawner on the first child of SessionManager " + sceneObject().name() + "!");
    ProvideRoster();
    engine::SceneObject* player = level ? level->Player() : nullptr;
    // The player is registered before the spawn, which keeps it at the front of players, and after
    // the spawner is found, because Register reports each new fighter to it.
    if (Entity* playerEntity = player ? player->getComponent<Entity>() : nullptr)
        AddPlayer(playerEntity);
    else
        engine::log::error("The player has no Entity; it takes no part in the match. In SessionManager " +
                           sceneObject().name());
    if (SessionSpawner* s = spawner.get()) s->SpawnOpponents();
}

void SessionManager::onDestroy() {
    // A session that never became the instance must not clear the registered session or the roster
    // that one provided.
    if (instance().get() != this) return;
    instance().reset();
    GameFramework::EC::FightingRoster::Set({});
}

void SessionManager::BuildHatPrefabsDict() {
    hatPrefabsDict.clear();
    for (const HatPrefab& entry : hatPrefabs) {
        const bool repeated = std::any_of(hatPrefabsDict.begin(), hatPrefabsDict.end(),
                                          [&](const HatPrefabPair& p) { return p.first == entry.hatType; });
        // GetHatPrefabPair stops at the first match, so a second entry could never be reached;
        // skipping it also keeps one entry per type.
        if (repeated) {
            engine::log::error(std::string("The hat type ") + HatTypeName(entry.hatType) +
                               " is listed twice in hatPrefabs of SessionManager " + sceneObject().name() +
                               "; the first entry is used.");
            continue;
        }
        hatPrefabsDict.emplace_back(entry.hatType, entry.hatPrefab);
    }
}

// Self-targeting fighters choose their enemies from the fighters still standing.
void SessionManager::ProvideRoster() {
    // The callback reads players at each call, so a fighter that has just been removed is no
    // longer offered as an enemy. It holds a Ref and checks it instead of keeping a bare this, as
    // the roster may be asked when the session is gone.
    GameFramework::EC::FightingRoster::Set([session = engine::Ref<SessionManager>(this)](std::vector<Entity*>& out) {
        if (SessionManager* s = session.get())
            for (const auto& fighter : s->players)
                if (Entity* e = fighter.get()) out.push_back(e);
    });
}

// ---- fighters ------------------------------------------------------------------------------

void SessionManager::AddPlayer(Entity* e) {
    SessionManager* session = Instance();
    if (!session) {
        engine::log::error("Cannot add a player: there is no SessionManager in the level!");
        return;
    }
    if (!e) {
        engine::log::error("Cannot add a missing player to SessionManager " + session->sceneObject().name() + "!");
        return;
    }
    session->Register(*e);
}

void SessionManager::Register(Entity& e) {
    if (std::find(players.begin(), players.end(), &e) != players.end()) {
        // Subscribing twice would count its one death twice.
        engine::log::warning(e.sceneObject().name() + " is already registered in SessionManager " +
                             sceneObject().name() + "; ignored.");
        return;
    }
    if (debug) engine::log::info("Adding " + e.sceneObject().name());
    // The listener captures nothing and finds the session when the death happens, so it holds no
    // pointer to this session. A fighter without a LifeComponent is still added below and goes on
    // counting as standing, which keeps players from shrinking to one.
    if (LifeComponent* life = e.GetEntityComponent<LifeComponent>())
        life->onDieDelegate.add([](Entity* died, engine::SceneObject* causer) { RemovePlayer(died, causer); });
    else
        engine::log::error(e.sceneObject().name() + " has no LifeComponent; its death cannot end the match. In "
                           "SessionManager " + sceneObject().name());
    players.emplace_back(&e);
    // Kept apart from players because a dead player is erased from that list, while EndOfMatch
    // still needs it to judge the result.
    if (e.sceneObject().compareTag("Player")) playerEntity = &e;
    // Told last, when the fighter is already in players and its death is being listened for.
    if (SessionSpawner* s = spawner.get()) s->OnAddPlayer(&e);
}

void SessionManager::RemovePlayer(Entity* died, engine::SceneObject* /*deathCauser*/) {
    SessionManager* session = Instance();
    if (!session || !died) return;  // the match is gone with its scene
    session->Unregister(*died);
}

void SessionManager::Unregister(Entity& died) {
    SessionSpawner* s = spawner.get();
    // The dummy's death neither counts nor ends the match here; EndPracticeMatch does that.
    if (s && &died == s->DummyEntity()) return;
    auto it = std::find(players.begin(), players.end(), &died);
    if (it == players.end()) {
        // Revived and killed again (a checkpoint), or never registered: counted once already.
        if (debug) engine::log::info(died.sceneObject().name() + " is not standing in the match; its death is ignored.");
        return;
    }
    // Counts every removed fighter, the player included.
    ++deadEnemies;
    players.erase(it);
    if (engine::ui::UiText* text = defeatedEnemyCountText.get()) text->setText(std::to_string(deadEnemies));
    if (s) s->OnRemovePlayer(&died);
    // Tested after the erase: with a player and three opponents the size goes from 4 to 3, 2 and
    // 1, so the third opponent's death qualifies. The player's own death qualifies at any size.
    const bool qualifies = players.size() == 1 || died.sceneObject().compareTag("Player");
    // One end per match: a player out first and the last opponent after must not pay, report
    // or end the game twice.
    if (!qualifies || matchEnding) return;
    matchEnding = true;
    startRoutine(EndOfMatch());
}

// ---- match end ------------------------------------------------------------------------------

engine::Routine SessionManager::EndOfMatch() {
    // The result is judged after this wait and not at the deciding death, so a player who dies or
    // starts falling out within the 1.5 seconds after the last opponent still loses.
    co_await engine::wait::seconds(kEndOfMatchDelay);
    // Empties the cached hats, so the next request in a random level draws a new set.
    randomCache.clear();
    Entity* player = playerEntity.get();
    LifeComponent* life = player ? player->GetEntityComponent<LifeComponent>() : nullptr;
    GameFramework::EC::MovementComponent* movement =
        player ? player->GetEntityComponent<GameFramework::EC::MovementComponent>() : nullptr;
    // A missing player or LifeComponent counts as a loss. A player who is alive but falling out
    // has lost too; without a MovementComponent that check is skipped.
    const bool won = life && life->IsAlive() && !(movement && movement->IsFallingOut());
    // Stored before the finish steps, so listeners of onGameEnd can already read Result().
    result = won ? MatchResult::Won : MatchResult::Lost;
    if (won)
        FinishWon(*player);
    else
        FinishLost();
    SessionAnalytics::Report(won ? LevelEventKind::Complete : LevelEventKind::Fail, CurrentLevel());
}

void SessionManager::FinishWon(Entity& player) {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (GameFramework::UI::UIManager* ui = level ? level->UI() : nullptr)
        ui->DeactivateCanvas(GameFramework::UI::GameCanvas::HUD);
    // Switches off modes 0, 1 and 2, so the count depends on those being the first modes of the
    // player's component.
    if (auto* input = player.GetEntityComponent<GameFramework::EC::InputTranslationComponent>())
        for (int i = 0; i < kPlayerInputModesStoppedOnWin; ++i) input->DeactivateMode(i);
    if (auto* movement = player.GetEntityComponent<GameFramework::EC::MovementComponent>()) movement->EndMove(false);
    // Invoked last, when the HUD has been asked to go and the player's input and movement to stop,
    // so listeners start from that state.
    onGameEnd.invoke();
}

void SessionManager::FinishLost() {
    // The game is ended even when there is no level manager or controller; in that case just the
    // payment is left out.
    GameFramework::GameManager::EndGame(false);
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (GameFramework::PlayerController* controller = level ? level->GetPlayerController() : nullptr)
        controller->AddFunds(kLossFunds);
}

void SessionManager::GameStart() { SessionAnalytics::Report(LevelEventKind::Start, CurrentLevel()); }

// Shares matchEnding with Unregister, so whichever ending comes first wins. EndOfMatch still
// judges the player: one who is dead or falling out after the wait gets a loss here as well.
void SessionManager::EndPracticeMatch() {
    if (matchEnding) return;
    matchEnding = true;
    startRoutine(EndOfMatch());
}

// ---- level tables -------------------------------------------------------------------------

int SessionManager::CurrentLevel() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (!level) {
        engine::log::error("No LevelManager to read the level from; playing level 0. In SessionManager.");
        return 0;
    }
    return level->SuccessfulLevelsPlayed();
}

int SessionManager::GetBuildIdxForLevel() { return SessionLevelTable::BuildIndex(CurrentLevel(), engine::random()); }

int SessionManager::GetEnemyCountAccLevel() { return SessionLevelTable::EnemyCount(CurrentLevel()); }

SessionManager::HatSet SessionManager::GetHatTypesForLevel() {
    const int level = CurrentLevel();
    if (SessionLevelTable::IsRandomLevel(level)) {
        // A drawn set has kRandomHatCount entries, so an empty cache means that none has been
        // drawn yet. Callers get a copy, and changing it leaves the cache as it is.
        if (randomCache.empty()) randomCache = DrawRandomHats();
        return randomCache;
    }
    HatSet set;
    for (HatType type : SessionLevelTable::FixedHatTypes(level)) set.push_back(GetHatPrefabPair(type));
    return set;
}

SessionManager::HatSet SessionManager::DrawRandomHats() {
    std::vector<HatType> remaining;
    // Relies on the HatType values running from 0 to kHatTypeCount - 1 without gaps. All types
    // take part, including those without an entry in hatPrefabs.
    for (int i = 0; i < kHatTypeCount; ++i) remaining.push_back(static_cast<HatType>(i));
    HatSet set;
    engine::Random& random = engine::random();
    for (int n = 0; n < SessionLevelTable::kRandomHatCount; ++n) {
        // Draws an index into what is left, not a hat type. If index 2 comes first, type 2 is
        // erased and type 3 moves to index 2, so the next draw, over one entry fewer, cannot
        // repeat a hat.
        const int idx = random.range(0, static_cast<int>(remaining.size()));
        set.push_back(GetHatPrefabPair(remaining[static_cast<size_t>(idx)]));
        remaining.erase(remaining.begin() + idx);
    }
    return set;
}

SessionManager::HatPrefabPair SessionManager::GetHatPrefabPair(HatType hatType) const {
    for (const HatPrefabPair& pair : hatPrefabsDict)
        if (pair.first == hatType) return pair;
    engine::log::error(std::string("No hat template for ") + HatTypeName(hatType) + " in hatPrefabs of SessionManager " +
                       sceneObject().name() + "!");
    // The type is kept with a null template, so a hat set keeps its length and order; whoever
    // creates the hat has to check the template.
    return {hatType, nullptr};
}

std::string SessionManager::GetItemNameAccLevel() const { return std::string(SessionLevelTable::ItemName(CurrentLevel())); }
float SessionManager::GetItemSPAccLevel() const { return SessionLevelTable::ItemStartProgress(CurrentLevel()); }
float SessionManager::GetItemTPAccLevel() const { return SessionLevelTable::ItemTargetProgress(CurrentLevel()); }
bool SessionManager::ShouldShowItemUnlock() const { return SessionLevelTable::ShowsItemUnlock(CurrentLevel()); }
bool SessionManager::ShouldShowLevelUnlock() const { return SessionLevelTable::ShowsLevelUnlock(CurrentLevel()); }

const UnlockableItemImageData* SessionManager::GetUnlockableItemImageData() const {
    const int level = CurrentLevel();
    // Level 0 uses the first picture, so with 25 listed the last level served is 24. The negative
    // check comes before the cast to an unsigned index.
    if (level < 0 || static_cast<size_t>(level) >= unlockableImgeImageDataList.size()) {
        engine::log::error("No unlock picture for level " + std::to_string(level) + " in SessionManager " +
                           sceneObject().name() + " (" + std::to_string(unlockableImgeImageDataList.size()) +
                           " listed)!");
        return nullptr;
    }
    // Points into the list itself, so the pointer is valid only until unlockableImgeImageDataList
    // changes.
    return &unlockableImgeImageDataList[static_cast<size_t>(level)];
}

// ---- opponents' names and looks ---------------------------------------------------------------

std::string SessionManager::GetNPCName() {
    SessionManager* session = Instance();
    if (!session || session->enemyNames.empty()) return "Player";
    auto& names = session->enemyNames;
    const int idx = engine::random().range(0, static_cast<int>(names.size()));
    // The name is moved out before its slot is erased, and the shorter list is what prevents
    // repeats. Names are used up per session; with the four default ones the fifth call returns
    // "Player".
    std::string name = std::move(names[static_cast<size_t>(idx)]);
    names.erase(names.begin() + idx);
    return name;
}

std::optional<engine::render::MaterialInstance> SessionManager::GetNPCMaterial() {
    SessionManager* session = Instance();
    if (!session) {
        engine::log::error("Cannot draw an opponent material: there is no SessionManager in the level!");
        return std::nullopt;
    }
    auto& materials = session->enemyMaterials;
    if (materials.empty()) {
        engine::log::error("No opponent material left in enemyMaterials of SessionManager " +
                           session->sceneObject().name() + "!");
        return std::nullopt;
    }
    const int idx = engine::random().range(0, static_cast<int>(materials.size()));
    // Copied before the erase, which shifts the later materials and would invalidate a reference
    // to this one.
    engine::render::MaterialInstance material = materials[static_cast<size_t>(idx)];
    materials.erase(materials.begin() + idx);
    return material;
}
