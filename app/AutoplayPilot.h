#pragma once
// The autoplay's player: the opponents' hat rules (HatBrain) deciding for the player's fighter,
// acted out as touches on the HUD the way a thumb would. Finger 0 holds the stick for the whole
// match (down once at the stick spot, then moved to steer and back to the spot to stand); finger
// 1 taps or holds the HIT button at its real screen position. Nothing here calls a component
// that makes the fighter act: it reads the scene and writes the input system's script.
//
// Finger 0 goes down first and stays down, so it stays the touch that drives the pointer (the
// stick reads the pointer); a HIT press can never take the stick over.
//
// Walking is straight at the goal, as the opponents walk, except that the arenas' rocks and
// pillars (there is no navigation mesh) are gone round along their faces, as a player would.
//
// One pilot per match: made once the HUD shows, frame() after every tick, liftFingers() when the
// match is over. Decisions reach the game on the next frame, like a player's reactions.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Arena/HatBrain.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Component;
class SceneObject;
class World;
namespace input {
class ScriptedInput;
}
}  // namespace engine
namespace GameFramework::EC {
class Entity;
class FightingComponent1;
class MovementComponent;
class PropComponent;
}  // namespace GameFramework::EC
class Hat;

class AutoplayPilot {
public:
    static constexpr int kStickFinger = 0;
    static constexpr int kAttackFinger = 1;

    /// `frameSeconds`: the fixed frame time the run ticks at.
    AutoplayPilot(engine::World& world, double frameSeconds);

    /// Decides for the next frame and writes its touches. Does nothing once the player is gone.
    void frame();
    /// Lifts both fingers (the match is over, or the run leaves it).
    void liftFingers();

    /// The fighter the player is after, or null.
    GameFramework::EC::Entity* Target() const { return target.get(); }

private:
    HatBrainView Look(Hat* hat);
    /// The main target by the opponents' own choice: the standing enemy with the fewest
    /// fighters on it, switched to a nearer fighter that targets the player.
    GameFramework::EC::Entity* ChooseTarget();
    /// Where the intention walks to; false: stand.
    bool WalkGoal(const HatIntention& intention, glm::vec3& goal);
    void Steer(const glm::vec3* towards);
    /// The direction to walk in towards `goal` (ground plane): straight, or along the face of
    /// an obstacle that stands in the straight way.
    glm::vec3 WalkDirection(const glm::vec3& goal);
    void ActOnHat(HatUse use, bool hatInUse);
    bool FacingTarget() const;
    engine::input::ScriptedInput& Script();
    glm::vec2 AttackButtonPoint() const;

    engine::World& world;
    double frameSeconds;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> camera;
    engine::Ref<engine::SceneObject> attackButton;
    engine::Ref<GameFramework::EC::PropComponent> props;
    engine::Ref<GameFramework::EC::FightingComponent1> fighting;
    engine::Ref<GameFramework::EC::MovementComponent> movement;
    engine::Ref<GameFramework::EC::Entity> target;
    glm::vec2 stickSpot{0.0f};       // pixels, where the stick finger rests
    glm::vec2 stickAt{0.0f};         // pixels, where the stick finger was last moved
    double attackFingerFreeAt = 0.0; // script seconds from which a new HIT tap shows as its own
    double attackPressedAt = 0.0;    // script seconds of the latest HIT hold
    // Which way round an obstacle met head-on: +1 to the left of the way, -1 to the right. Kept,
    // so a fighter does not swing between the two sides of a rock.
    float detourSide = 1.0f;
    bool detouring = false;  // walking along an obstacle's face
    std::vector<engine::RaycastHit> hits;  // the obstacle probe's
    std::vector<GameFramework::EC::Entity*> rivals;  // the main target and a nearer targeter
};
