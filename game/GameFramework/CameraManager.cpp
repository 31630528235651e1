/*
 * Steers the camera brain through priorities and a one-shot blend. FocusOnCamera is the common
 * path: it takes the next value of a counter kept in the current GameContext, and forced blends,
 * cuts and timed switches all go through it. The brain calls back through the installed provider,
 * which reaches GetBlendOverride and uses up the stored blend. GameContext also records which
 * manager provides for which brain, so that a destroyed manager removes only its own provider. The
 * Modify methods act on whatever CurrentCamera returns.
 */
#include "GameFramework/CameraManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/tween/TweenSystem.h"
#include "GameFramework/Core/GameContext.h"

namespace GameFramework {

using engine::camera::BlendDefinition;
using engine::camera::BlendStyle;
using engine::camera::CameraBrain;
using engine::camera::VirtualCamera;

int32_t& CameraManager::priority() { return GameContext::Current().camera.priority; }
int32_t& CameraManager::cameraManagerInstancesIndexer() {
    return GameContext::Current().camera.cameraManagerInstancesIndexer;
}

namespace {

using ProviderOwner = GameContext::CameraProviderOwner;
std::vector<ProviderOwner>& providerOwners() { return GameContext::Current().camera.providerOwners; }
// Drops entries whose brain or manager no longer resolves, so code that runs after it can
// dereference both.
void forgetStaleOwners() {
    std::erase_if(providerOwners(), [](const ProviderOwner& o) { return !o.brain || !o.manager; });
}

}  // namespace

void CameraManager::onCreate() {
    int32_t& indexer = cameraManagerInstancesIndexer();
    // An index of -1 means no manager has been created in this context yet. If the first manager
    // starts at 1000, its starting camera gets 1001; a second manager's starting camera then gets
    // 1002, whatever its own startingPriority says.
    if (indexer == -1) priority() = startingPriority;
    ++indexer;
    cameraManagerIdx = indexer;
    if (CameraBrain* brain = brainInstance.get()) {
        // Creation respects a provider that is already there; SetBlendOverride is the call that
        // replaces one.
        if (brain->hasBlendOverrideProvider())
            engine::log::error("A blend override subscription already exists in the camera brain " +
                               brain->sceneObject().name() + "!");
        else
            InstallProvider(*brain);
    }
    // An unset starting camera is logged as an error and leaves the counter unchanged.
    FocusOnCamera(startingCamera.get());
}

// If another manager has since taken over the brain, the entry names that manager, so no match is
// found here and the newer provider stays installed.
void CameraManager::onDestroy() {
    forgetStaleOwners();
    auto& owners = providerOwners();
    for (auto it = owners.begin(); it != owners.end(); ++it) {
        if (it->manager.get() != this) continue;
        it->brain->clearBlendOverrideProvider();
        owners.erase(it);
        return;
    }
}

void CameraManager::InstallProvider(CameraBrain& brain) {
    engine::Ref<CameraManager> self(this);
    // The callback holds weak references instead of a raw this, so if the brain calls it after the
    // manager is gone, it returns the default blend.
    brain.setBlendOverrideProvider([self, brainRef = engine::Ref<CameraBrain>(brain)](
                                       VirtualCamera* from, VirtualCamera* to, const BlendDefinition& def) {
        CameraManager* manager = self.get();
        return manager ? manager->GetBlendOverride(from, to, def, brainRef.get()) : def;
    });
    forgetStaleOwners();
    auto& owners = providerOwners();
    // Keeps one entry per brain: a takeover rewrites the manager in place instead of adding a
    // second owner.
    auto it = std::find_if(owners.begin(), owners.end(), [&](const ProviderOwner& o) { return o.brain.get() == &brain; });
    if (it != owners.end())
        it->manager = self;
    else
        owners.push_back({engine::Ref<CameraBrain>(brain), self});
}

engine::render::CameraComponent* CameraManager::CameraRef() const { return cameraRef.get(); }

VirtualCamera* CameraManager::CurrentCamera() {
    // The remembered camera wins over the brain's active one. The brain is asked only when nothing
    // is remembered or the remembered camera no longer resolves.
    if (VirtualCamera* current = currentVirtualCamera.get()) return current;
    CameraBrain* brain = brainInstance.get();
    const std::string brainName = brain ? brain->sceneObject().name() : std::string("(none)");
    VirtualCamera* active = brain ? brain->activeVirtualCamera() : nullptr;
    if (!active) {
        engine::log::error("Active Virtual Camera is invalid in Brain " + brainName);
        return nullptr;
    }
    // A camera already marked for destruction may still be reachable, but remembering it would
    // leave the manager with a camera about to vanish.
    if (active->sceneObject().isDestroyRequested()) {
        engine::log::error("Cam Game Object is invalid in ActiveVirtualCamera in Brain " + brainName);
        return nullptr;
    }
    currentVirtualCamera = active;
    return active;
}

void CameraManager::FocusOnCamera(VirtualCamera* vCam) {
    if (!vCam) {
        engine::log::error("Cannot focus on a null camera in CameraManager " + sceneObject().name() + "!");
        return;
    }
    // Refocusing the same camera also uses up a number, which lifts it above cameras focused in
    // the meantime.
    const int32_t next = ++priority();
    vCam->setPriority(next);
    currentVirtualCamera = vCam;
}

// Does not change the current camera either. A value above the counter can outrank later focus
// calls: with the counter at 1005 and a camera set to 2000, the next focused camera gets 1006 and
// stays below it.
void CameraManager::SetCameraPriority(VirtualCamera* vCam, int32_t newPriority) {
    if (vCam) vCam->setPriority(newPriority);
}

void CameraManager::ForceCameraBlend(VirtualCamera* newCamera, const BlendDefinition& blend) {
    // Checked before the blend is stored, so a failed call cannot leave an override behind for
    // some later camera change.
    if (!newCamera) {
        engine::log::error("Cannot force blend to null camera!");
        return;
    }
    // Stored before the priority changes, so the blend is in place whenever the brain reacts. A
    // second forced blend before then overwrites this one.
    blendOverride = blend;
    FocusOnCamera(newCamera);
}

void CameraManager::CutToCamera(VirtualCamera* newCamera) {
    BlendDefinition cut;
    cut.style = BlendStyle::Cut;
    cut.duration = 0.0f;
    ForceCameraBlend(newCamera, cut);
}

void CameraManager::SwitchCameraForDuration(VirtualCamera* newCamera, float duration,
                                            std::function<void()> afterFirstBlend, std::function<void()> afterWait,
                                            std::function<void()> afterSecondBlend) {
    startRoutine(SwitchRoutine(engine::Ref<VirtualCamera>(newCamera), duration, std::move(afterFirstBlend),
                               std::move(afterWait), std::move(afterSecondBlend)));
}

// Takes its arguments by value because the coroutine outlives the call that started it; the camera
// is a Ref since it may be destroyed during a wait.
engine::Routine CameraManager::SwitchRoutine(engine::Ref<VirtualCamera> newCamera, float duration,
                                             std::function<void()> afterFirstBlend, std::function<void()> afterWait,
                                             std::function<void()> afterSecondBlend) {
    // Must be read before focusing, which overwrites the current camera.
    engine::Ref<VirtualCamera> oldCamera(CurrentCamera());
    FocusOnCamera(newCamera.get());
    engine::Ref<CameraBrain> brain = brainInstance;
    auto blending = [brain] { return brain && brain->isBlending(); };
    // First waits for the blend to begin, then for it to end. Waiting only for the end would pass
    // at once if the brain had not yet started blending.
    co_await engine::wait::until(blending);
    co_await engine::wait::whileTrue(blending);
    if (afterFirstBlend) afterFirstBlend();
    // Counts from the end of the first blend, so the blend time is not part of the duration.
    co_await engine::wait::seconds(duration);
    if (afterWait) afterWait();
    // The old camera returns by getting a new top priority, not by lowering the other: from 1001
    // and 1002, it goes to 1003.
    FocusOnCamera(oldCamera.get());
    co_await engine::wait::until(blending);
    co_await engine::wait::whileTrue(blending);
    if (afterSecondBlend) afterSecondBlend();
}

void CameraManager::SetBlendOverride() {
    if (CameraBrain* brain = brainInstance.get()) InstallProvider(*brain);
    blendOverride.reset();
}

// The cameras and the brain are ignored, so the override goes to the first change that asks,
// whichever cameras it joins.
BlendDefinition CameraManager::GetBlendOverride(VirtualCamera*, VirtualCamera*, const BlendDefinition& defaultBlend,
                                                CameraBrain*) {
    if (!blendOverride) return defaultBlend;
    BlendDefinition chosen = std::move(*blendOverride);
    // Moving the value out leaves the optional engaged, so without this reset the next change
    // would also take the override path.
    blendOverride.reset();
    return chosen;
}

void CameraManager::GameStart() {
    if (VirtualCamera* current = CurrentCamera()) FocusOnCamera(current);
}

void CameraManager::ModifyFollowTransform(engine::Transform* target) {
    // A null target clears the follow object instead of leaving the old one.
    if (VirtualCamera* cam = CurrentCamera()) cam->follow = target ? &target->sceneObject() : nullptr;
}

void CameraManager::ModifyLookAtTransform(engine::Transform* target) {
    if (VirtualCamera* cam = CurrentCamera()) cam->lookAt = target ? &target->sceneObject() : nullptr;
}

void CameraManager::ModifyLensSettings(float fieldOfView, float nearClip, float farClip, float dutch) {
    VirtualCamera* cam = CurrentCamera();
    if (!cam) return;
    // The arguments are differences and add up over calls: a field of view of 60 with -10 becomes
    // 50, then 40. Pass 0 to leave a value alone.
    cam->lens.fieldOfView += fieldOfView;
    cam->lens.nearClip += nearClip;
    cam->lens.farClip += farClip;
    cam->lens.dutch += dutch;
}

void CameraManager::ModifyBody(float x, float y, float z) {
    if (VirtualCamera* cam = CurrentCamera()) cam->followOffset += glm::vec3(x, y, z);
}

void CameraManager::ModifyAim(float x, float y, float z) {
    if (VirtualCamera* cam = CurrentCamera()) cam->trackedObjectOffset += glm::vec3(x, y, z);
}

void CameraManager::TransformFieldOfView(float newValue, float time) {
    VirtualCamera* cam = CurrentCamera();
    if (!cam) return;
    engine::TweenSettings settings;
    settings.duration = time;
    settings.ease = engine::Ease::InCubic;
    // Fixes the tween to the camera that is current now, even if another is focused before it
    // ends; if the camera is destroyed, the remaining steps do nothing.
    engine::Ref<VirtualCamera> target(cam);
    // Starts from the present field of view. Despite its name, the key drives fieldOfView.
    world().getOrAddSystem<engine::TweenSystem>().tweenFloat(
        {engine::TweenSystem::ownerOf(sceneObject()), "ChangeLensFocalLength"}, cam->lens.fieldOfView, newValue,
        std::move(settings), [target](float fov) {
            if (VirtualCamera* c = target.get()) c->lens.fieldOfView = fov;
        });
}

}  // namespace GameFramework
