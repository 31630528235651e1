/*
 * Reduces a world to one checksum and a few readable values, so that two runs can be compared by a
 * single number. finalStateOf feeds the entities one by one through addEntity into a running hash,
 * then adds the entity count, the match result and the level. The hash depends on order, so
 * changing what is fed, or when, makes the checksums stored in existing replay files mismatch.
 */
#include "FinalState.h"

#include "Arena/SessionManager.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

void addEntity(engine::Fnv1a64& hash, GameFramework::EC::Entity& entity) {
    engine::SceneObject& object = entity.sceneObject();
    hash.addText(object.name());
    const glm::vec3 p = object.transform().position();
    const glm::quat q = object.transform().rotation();
    for (const float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.addFloat(v);
    const auto* life = entity.GetEntityComponent<GameFramework::EC::LifeComponent>();
    // Hashed before the early return, so an entity without a LifeComponent still leaves a mark.
    hash.addBool(life != nullptr);
    if (!life) return;
    hash.addFloat(life->health);
    hash.addBool(life->IsAlive());
}

std::string resultOf(const SessionManager* session) {
    if (!session) return "no match";
    switch (session->Result()) {
        case MatchResult::Won: return "won";
        case MatchResult::Lost: return "lost";
        // Undecided covers two states, which IsMatchEnding tells apart below the switch.
        case MatchResult::Undecided: break;
    }
    return session->IsMatchEnding() ? "ending" : "fighting";
}

}  // namespace

FinalState finalStateOf(engine::World& world) {
    // The session and the level manager are looked up through statics, so this world has to be the
    // current one.
    engine::World::Scope scope(world);
    FinalState state;
    engine::Fnv1a64 hash;
    // Inactive entities too: a fighter switched off is still part of how the run ended.
    for (auto* entity : world.findObjectsOfType<GameFramework::EC::Entity>(true)) {
        addEntity(hash, *entity);
        ++state.entities;
    }
    state.result = resultOf(SessionManager::Instance());
    const GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    // Without a level manager the static counter fills in, so the level is set either way.
    state.level = level ? level->SuccessfulLevelsPlayed() : GameFramework::LevelManager::levelsPlayed();
    hash.addU32(static_cast<std::uint32_t>(state.entities));
    hash.addText(state.result);
    hash.addI32(state.level);
    state.checksum = hash.value();
    return state;
}

std::string describe(const FinalState& state) {
    return std::to_string(state.entities) + " entities, level " + std::to_string(state.level) + ", match " +
           state.result + ", checksum " + engine::hashText(state.checksum);
}
