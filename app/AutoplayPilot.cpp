#include "AutoplayPilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Arena/Hat.h"
#include "Arena/TelekinesisHat.h"
#include "Arena/Throwable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMode.h"
#include "GameFramework/EC/Props/PropComponent.h"

using GameFramework::EC::Entity;
using GameFramework::EC::FightingComponent1;
using GameFramework::EC::LifeComponent;
using GameFramework::EC::MovementComponent;
using GameFramework::EC::PropComponent;

namespace {

// The stick spot as fractions of the screen (bottom-left origin): the lower left, clear of every
// button, where a right-handed player's left thumb rests.
constexpr glm::vec2 kStickSpotFraction{0.28f, 0.27f};
// Pixels the thumb leans from the spot: past the stick's radius (full speed) and past the
// distance that makes a stroke a swipe, so lifting the stick never reads as a tap.
constexpr float kStickLean = 80.0f;
// The obstacle probe: a ball a little thinner than a fighter, at knee height (above the floor,
// below the lowest stone's top), swept this far ahead along the straight way to the goal.
constexpr float kProbeRadius = 0.3f;   // metres
constexpr float kProbeHeight = 0.35f;  // metres above the fighter's feet
constexpr float kProbeReach = 1.2f;    // metres
// Pixels the thumb must move before a new stick position is worth a touch event.
constexpr float kStickResolution = 1.0f;
// A strike of a discrete hat first turns the fighter when the target lies more than this
// angle off its facing (the opponents turn on the spot; the player turns by leaning the stick).
const float kFacingCosine = std::cos(glm::radians(30.0f));

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

bool Alive(Entity* e) {
    const auto* life = e ? e->GetEntityComponent<LifeComponent>() : nullptr;
    return life && life->IsAlive();
}

}  // namespace

AutoplayPilot::AutoplayPilot(engine::World& w, double frame) : world(w), frameSeconds(frame) {
    player = world.findWithTag("Player");
    camera = world.findWithTag("MainCamera");
    attackButton = world.findByName("AttackButton");
    if (engine::SceneObject* p = player.get()) {
        props = p->getComponent<PropComponent>();
        fighting = p->getComponent<FightingComponent1>();
        movement = p->getComponent<MovementComponent>();
    }
    const auto* input = world.system<engine::input::InputSystem>();
    const glm::vec2 screen = input ? glm::vec2(input->state().screenSize()) : glm::vec2(0.0f);
    stickSpot = screen * kStickSpotFraction;
    stickAt = stickSpot;
}

engine::input::ScriptedInput& AutoplayPilot::Script() {
    return world.getOrAddSystem<engine::input::InputSystem>().script();
}

void AutoplayPilot::frame() {
    engine::SceneObject* me = player.get();
    if (!me || !fighting || !props) return;
    engine::input::ScriptedInput& script = Script();
    if (!script.isPressed(kStickFinger)) {
        script.press(stickSpot, script.time(), kStickFinger);
        stickAt = stickSpot;
    }
    Hat* hat = dynamic_cast<Hat*>(props->GetProp());
    const HatBrainView view = Look(hat);
    const HatIntention intention = HatBrain::Decide(view);
    glm::vec3 goal(0.0f);
    Steer(WalkGoal(intention, goal) ? &goal : nullptr);
    // A hat spent while HIT is held leaves the finger down: lift it before the next hat comes.
    if (!view.wearsHat && script.isPressed(kAttackFinger)) ActOnHat(HatUse::Release, view.hatInUse);
    else ActOnHat(intention.use, view.hatInUse);
}

bool AutoplayPilot::WalkGoal(const HatIntention& intention, glm::vec3& goal) {
    const glm::vec3 here = player->transform().position();
    switch (intention.walk) {
        case HatIntention::Walk::ToPickup: {
            // The walk ends on the pickup, as the opponents' does; the pickup then equips the hat.
            engine::SceneObject* pickup = HatBrain::NearestPickup(world, here);
            if (!pickup || glm::length(Flat(pickup->transform().position() - here)) < HatBrain::kPickupReachDistance)
                return false;
            goal = pickup->transform().position();
            return true;
        }
        case HatIntention::Walk::ToThrowable: {
            // Within reach the hat's pull zone draws the throwable in.
            Throwable* throwable = HatBrain::NearestThrowable(world, here);
            if (!throwable ||
                glm::length(Flat(throwable->transform().position() - here)) < HatBrain::kThrowableReachDistance)
                return false;
            goal = throwable->transform().position();
            return true;
        }
        case HatIntention::Walk::ToTarget: goal = target->transform().position(); return true;
        case HatIntention::Walk::Stay:
            // A strike within reach first turns the fighter, which only a lean of the stick does.
            if (!intention.faceTarget || !target || FacingTarget()) return false;
            goal = target->transform().position();
            return true;
    }
    return false;
}

HatBrainView AutoplayPilot::Look(Hat* hat) {
    HatBrainView view;
    view.wearsHat = props->GetProp() != nullptr;
    if (hat) {
        view.hatType = hat->GetHatType();
        view.depletionType = hat->GetHatStaminaDepletionType();
        view.hatInUse = hat->IsBeingUsed();
        const auto* telekinesis = dynamic_cast<const TelekinesisHat*>(hat);
        view.gathering = telekinesis && telekinesis->ThrowableCount() == 0;
    }
    Entity* main = view.wearsHat ? ChooseTarget() : nullptr;
    view.hasTarget = main != nullptr;
    if (main) {
        const float distance = glm::length(main->transform().position() - player->transform().position());
        view.withinEngagementDistance = distance < fighting->EngagementDistance();
    }
    if (MovementComponent* m = movement.get()) {
        const GameFramework::EC::MovementMode* mode = m->GetActiveMovementMode();
        view.movingFreely = mode && mode->IsMovementInProgress() && !m->IsBeingPushedBack();
    }
    return view;
}

Entity* AutoplayPilot::ChooseTarget() {
    Entity* main = target.get();
    if (!Alive(main)) main = fighting->GetEnemyWithLeastHostiles();
    // As the opponents re-evaluate: a nearer fighter that is after the player takes over.
    if (Entity* targeter = fighting->FindNearestTargeter(); main && targeter && targeter != main && Alive(targeter)) {
        rivals.assign({main, targeter});
        main = fighting->FindNearestEntity(rivals);
    }
    target = main;
    return main;
}

bool AutoplayPilot::FacingTarget() const {
    const glm::vec3 to = Flat(target->transform().position() - player->transform().position());
    const glm::vec3 forward = Flat(player->transform().forward());
    const float lengths = glm::length(to) * glm::length(forward);
    return lengths <= 0.0f || glm::dot(to, forward) >= kFacingCosine * lengths;
}

void AutoplayPilot::Steer(const glm::vec3* towards) {
    glm::vec2 lean(0.0f);
    engine::SceneObject* view = camera.get();
    if (towards && view) {
        const glm::vec3 to = WalkDirection(*towards);
        // The stick turns screen directions by the camera's yaw: up on the screen is away from it.
        const glm::vec3 right = Flat(view->transform().right());
        const glm::vec3 up = Flat(view->transform().forward());
        const glm::vec2 onScreen(glm::dot(to, right), glm::dot(to, up));
        if (glm::length(right) > 0.0f && glm::length(up) > 0.0f && glm::length(onScreen) > 1e-4f)
            lean = glm::normalize(onScreen) * kStickLean;
    }
    const glm::vec2 at = stickSpot + lean;
    if (glm::length(at - stickAt) < kStickResolution) return;
    engine::input::ScriptedInput& script = Script();
    script.moveTo(at, script.time(), kStickFinger);
    stickAt = at;
}

glm::vec3 AutoplayPilot::WalkDirection(const glm::vec3& goal) {
    const glm::vec3 from = player->transform().position();
    const glm::vec3 to = Flat(goal - from);
    const float distance = glm::length(to);
    auto* physics = world.system<engine::PhysicsSystem>();
    if (distance < 1e-4f || !physics) return to;
    const glm::vec3 way = to / distance;
    // Fighters give way by themselves and pickups are triggers: only the scenery blocks.
    static const engine::LayerMask scenery{~engine::layerMask({"Floor", "Fighter", "Projectile", "Throwable"}).bits};
    physics->sphereCastAll(from + glm::vec3(0.0f, kProbeHeight, 0.0f), kProbeRadius, way,
                           std::min(distance, kProbeReach), hits, scenery);
    const engine::RaycastHit* block = nullptr;
    for (const engine::RaycastHit& hit : hits)
        if (hit.distance > 0.0f && hit.sceneObject && !hit.sceneObject->getComponent<Entity>() &&
            (!block || hit.distance < block->distance))
            block = &hit;
    const glm::vec3 face = block ? Flat(block->normal) : glm::vec3(0.0f);
    if (glm::length(face) < 1e-3f) {
        detouring = false;
        return to;
    }
    const glm::vec3 normal = glm::normalize(face);
    const glm::vec3 left(-normal.z, 0.0f, normal.x);
    // Along the face, on the side nearer the way when the obstacle is first met; kept until the
    // way is clear, or the goal's drift from side to side would hold the fighter at the face.
    if (!detouring) {
        const float side = glm::dot(way, left);
        if (std::abs(side) > 0.1f) detourSide = side > 0.0f ? 1.0f : -1.0f;
        detouring = true;
    }
    return left * detourSide;
}

void AutoplayPilot::ActOnHat(HatUse use, bool hatInUse) {
    engine::input::ScriptedInput& script = Script();
    const double now = script.time();
    const bool held = script.isPressed(kAttackFinger);
    switch (use) {
        case HatUse::Keep: return;
        case HatUse::Use:
            if (!held && now >= attackFingerFreeAt) {
                script.press(AttackButtonPoint(), now, kAttackFinger);
                attackPressedAt = now;
            } else if (held && !hatInUse && now >= attackPressedAt + 3.0 * frameSeconds) {
                // The press did not take (the hat let go by itself, or refused while cooling
                // down): the thumb lifts and presses again.
                script.release(now, kAttackFinger);
                attackFingerFreeAt = now + 2.0 * frameSeconds;
            }
            return;
        case HatUse::Release:
            if (held) {
                script.release(now, kAttackFinger);
                attackFingerFreeAt = now + 2.0 * frameSeconds;
            } else if (hatInUse && now >= attackFingerFreeAt) {
                // A release the hat refused (an air cannon during its cool-down keeps charging)
                // leaves it in use with the finger up: the thumb presses HIT again to let go.
                script.tap(AttackButtonPoint(), now, kAttackFinger);
                attackFingerFreeAt = now + 2.0 * frameSeconds;
            }
            return;
        case HatUse::UseAndRelease:
            if (held) {
                script.release(now, kAttackFinger);
            } else if (now >= attackFingerFreeAt) {
                // Down and up at once: the button presses on the first frame, releases on the next.
                script.tap(AttackButtonPoint(), now, kAttackFinger);
            } else {
                return;
            }
            // The lift shows for a frame; a press before then would wait, and taps would pile up.
            attackFingerFreeAt = now + 2.0 * frameSeconds;
            return;
    }
}

glm::vec2 AutoplayPilot::AttackButtonPoint() const {
    engine::SceneObject* button = attackButton.get();
    const auto* rect = button ? button->getComponent<engine::ui::UiRect>() : nullptr;
    if (!rect) return glm::vec2(0.0f);
    engine::ui::UiSystem::of(world).layout();
    return rect->screenRect().center();
}

void AutoplayPilot::liftFingers() {
    engine::input::ScriptedInput& script = Script();
    const double now = script.time();
    if (script.isPressed(kAttackFinger)) script.release(now, kAttackFinger);
    if (script.isPressed(kStickFinger)) {
        // Lifted from a lean: a stroke that never left the spot would end as a tap (a swing).
        if (stickAt == stickSpot) script.moveTo(stickSpot + glm::vec2(kStickLean, 0.0f), now, kStickFinger);
        script.release(now, kStickFinger);
    }
}
