/*
 * Takes the records a mode builds and passes them on to its subscribers. The four CallInput
 * functions drop null and hand the rest to Dispatch, which filters the record, fills in the screen
 * position and, on request, the ray hit, then runs the matching hook. Two pieces of state outlive
 * a call: the kept UI answer, which const methods may refresh, and startDelivered_, which ties an
 * end record to its start.
 */
#include "GameFramework/InputFramework/InputMode.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/CameraComponent.h"
#include "GameFramework/Utility/Utils.h"

namespace GameFramework::InputFramework {

namespace {
// One shared empty state lets Input() return a reference even when nothing is bound, so its
// callers need no null test.
const engine::input::InputState& noInput() {
    static const engine::input::InputState empty;
    return empty;
}
}  // namespace

const engine::input::InputState& InputMode::Input() const { return input_ ? *input_ : noInput(); }

glm::vec2 InputMode::GetScreenPosition() const {
    const engine::input::InputState& in = Input();
    return in.touchCount() > 0 ? in.touch(0).position : in.mousePosition();
}

bool InputMode::IsUIModeCorrect() const {
    // The UI ray cast is skipped when its answer cannot matter.
    if (uiHandleMode == UIHandleMode::None) return true;
    const bool overUi = PointerOverUi();
    return uiHandleMode == UIHandleMode::IgnoreIfOverUI ? !overUi : overUi;
}

bool InputMode::PointerOverUi() const {
    const engine::input::InputState& in = Input();
    // The release frame counts as down, so the record that ends a press is tested against a fresh
    // UI answer, not a kept one.
    const bool pointerDown = in.touchCount() > 0 || in.mouseButtonHeld() || in.mouseButtonPressedThisFrame() ||
                             in.mouseButtonReleasedThisFrame();
    const engine::World* world = engine::World::current();
    const uint64_t version = world ? world->structureVersion() : 0;
    // The mouse position is enough as a key, because a present touch already bypasses the kept
    // answer.
    const glm::vec2 pointer = in.mousePosition();
    const glm::ivec2 screen = in.screenSize();
    const UiAnswer& kept = uiAnswer_;
    if (!pointerDown && kept.valid && kept.world == world && kept.structureVersion == version &&
        kept.pointer == pointer && kept.screen == screen)
        return kept.overUi;
    const bool overUi = Utility::Utils::IsPointerOverUI();
    uiAnswer_ = {true, overUi, world, version, pointer, screen};
    return overUi;
}

void InputMode::CastInputRay(engine::SceneObject*& hitGameObject, glm::vec3& hitLocation) const {
    // Cleared first, so every early return below leaves null and zero.
    hitGameObject = nullptr;
    hitLocation = glm::vec3(0.0f);
    engine::World* world = engine::World::current();
    if (!world) return;
    engine::render::CameraComponent* camera = engine::render::CameraComponent::main(*world);
    engine::PhysicsSystem* physics = world->system<engine::PhysicsSystem>();
    if (!camera || !physics) return;
    const engine::render::Ray ray = camera->screenPointToRay(GetScreenPosition());
    if (auto hit = physics->raycast(ray.origin, ray.direction)) {
        hitGameObject = hit->sceneObject;
        hitLocation = hit->point;
    }
}

void InputMode::Dispatch(InputEventData& record, Hook& hook) {
    const InputLifecycleState state = record.LifecycleState();
    // The pairing follows the mode's own start and end hooks; CallInputEvent serves other callers.
    const bool paired = &hook != &onInputEvent;
    // A start stopped by the filter leaves startDelivered_ false, and its end must then pass the
    // filter like other records.
    const bool pairedEnd = paired && state == InputLifecycleState::End && startDelivered_ &&
                           uiHandleMode == UIHandleMode::IgnoreIfOverUI;
    if (state == InputLifecycleState::Update && !shouldUpdateOnNoInput && !record.IsInputTakingPlace()) return;
    if (!pairedEnd && !IsUIModeCorrect()) return;
    // Updated before the hook runs, so a handler that dispatches again already sees the new state.
    if (paired && state == InputLifecycleState::Start) startDelivered_ = true;
    if (paired && state == InputLifecycleState::End) startDelivered_ = false;

    record.SetScreenPosition(GetScreenPosition());
    if (requiresRaycast) {
        engine::SceneObject* hit = nullptr;
        glm::vec3 location(0.0f);
        CastInputRay(hit, location);
        record.SetInputHitInfo(hit, location);
    }
    // Subscribers get a pointer to the caller's record. Swiping and Tapping build theirs on the
    // stack, so it must not be kept after the handler returns.
    hook.invoke(&record);
}

void InputMode::CallInputStart(InputStartData* isd) {
    if (isd) Dispatch(*isd, onInputStart);
}
void InputMode::CallInputUpdate(InputUpdateData* iud) {
    if (iud) Dispatch(*iud, onInputUpdate);
}
void InputMode::CallInputEnd(InputEndData* ied) {
    if (ied) Dispatch(*ied, onInputEnd);
}
// An end record sent through here neither uses nor clears startDelivered_, since the hook is
// onInputEvent.
void InputMode::CallInputEvent(InputEventData* ied) {
    if (ied) Dispatch(*ied, onInputEvent);
}

}  // namespace GameFramework::InputFramework
