/*
 * Maps effect names to scene objects at initialisation and drives their particle systems from then
 * on. Named calls go through Find, which yields null for an unknown name, and then act on the
 * object or pass it to the variant taking a reference. Starting an effect activates its object
 * first, then resets it unless it is paused, then plays. Pausing and stopping work in the opposite
 * order: the particle system is handled while still active, and the object is deactivated last.
 */
#include "GameFramework/EC/Presentation/VFXComponent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "GameFramework/EC/Core/ObjectText.h"

namespace GameFramework::EC {

namespace {
using engine::ParticleSystemComponent;

/// Clears the particles and rewinds to time 0, children included.
void Reset(ParticleSystemComponent& ps) {
    // Clearing alone would leave the playback time where it was; the zero-length simulate with
    // restart takes it back to the start.
    ps.clear(true);
    ps.simulate(0.0f, true, true);
}

bool IsPaused(const ParticleSystemComponent& ps) {
    const engine::ParticleSystem* system = ps.particleSystem();
    // An effect without a particle system object counts as not paused, so callers reset it.
    return system && system->isPaused();
}
}  // namespace

void VFXComponent::OnInit() {
    vFXDataDictionary.clear();
    for (VFXData& data : vFXDataOfThisEntity) {
        engine::SceneObject* effect = data.vFXFile.get();
        // Entries with no object or no particle system are left out of the map and keep their
        // active state, so named calls do not find them.
        if (!effect || !effect->getComponent<ParticleSystemComponent>()) continue;
        data.vFXKey = effect->name();
        // Two effects of the same name share one key: the later one is reachable by name, while
        // both are deactivated.
        vFXDataDictionary[data.vFXKey] = effect;
        effect->setActive(false);
    }
}

engine::SceneObject* VFXComponent::Find(const std::string& name) const {
    auto it = vFXDataDictionary.find(name);
    return it == vFXDataDictionary.end() ? nullptr : it->second.get();
}

std::vector<ParticleSystemComponent*> VFXComponent::ChildSystems(engine::SceneObject& effect) const {
    std::vector<ParticleSystemComponent*> below;
    // The search starts at each child instead of at the effect, which is what keeps the effect's
    // own system out of the result.
    for (engine::Transform* child : effect.transform().children())
        child->sceneObject().getComponentsInChildren(below, true);
    return below;
}

void VFXComponent::Play(engine::SceneObject& effect, bool withChildren, bool forceReset) {
    effect.setActive(true);
    auto* ps = effect.getComponent<ParticleSystemComponent>();
    if (!ps) return;
    // A paused effect skips the reset and resumes with its particles; with forceReset it starts
    // from zero like any other.
    if (!IsPaused(*ps) || forceReset) Reset(*ps);
    ps->play(withChildren);
}

void VFXComponent::PlayVFX(const std::string& vFXName, bool playWithChildren, bool shouldResetDespitePauseEarlier) {
    if (engine::SceneObject* effect = Find(vFXName)) Play(*effect, playWithChildren, shouldResetDespitePauseEarlier);
}

void VFXComponent::PlayVFXWithReference(engine::SceneObject* vFX, bool shouldResetDespitePauseEarlier) {
    if (!vFX) return;
    // An effect without a parent has no siblings to silence and is simply played.
    if (engine::Transform* parent = vFX->transform().parent()) {
        engine::SceneObject& p = parent->sceneObject();
        p.setActive(true);
        // False limits the stop to the parent's own system; the siblings are silenced by
        // deactivation below.
        if (auto* own = p.getComponent<ParticleSystemComponent>()) own->stop(false);
        // This switches off vFX too, so the Play call after the loop is needed to activate it
        // again.
        for (engine::Transform* child : parent->children()) child->sceneObject().setActive(false);
    }
    Play(*vFX, true, shouldResetDespitePauseEarlier);
}

void VFXComponent::PlayOnlyChildrenVFX(const std::string& vFXName, bool shouldResetDespitePauseEarlier) {
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    effect->setActive(true);
    if (auto* own = effect->getComponent<ParticleSystemComponent>()) own->stop(false);
    // The effect's own system stays stopped: only the systems below it play.
    for (ParticleSystemComponent* ps : ChildSystems(*effect)) {
        // A system's object may have been deactivated by an earlier pause or stop, so it is
        // activated before playing.
        ps->sceneObject().setActive(true);
        if (!IsPaused(*ps) || shouldResetDespitePauseEarlier) Reset(*ps);
        // The list already holds nested systems, so each is started by itself without its
        // children.
        ps->play(false);
    }
}

// An unknown name arrives as null, which the reference variant ignores.
void VFXComponent::PauseVFX(const std::string& vFXName, bool shouldDeactivate) { PauseVFXWithReference(Find(vFXName), shouldDeactivate); }
void VFXComponent::StopVFX(const std::string& vFXName, bool shouldDeactivate) { StopVFXWithReference(Find(vFXName), shouldDeactivate); }

void VFXComponent::PauseVFXWithReference(engine::SceneObject* vFX, bool shouldDeactivate) {
    if (!vFX) return;
    // The pause must come before the deactivation, because an inactive effect fails this check and
    // would not be paused.
    if (auto* ps = vFX->getComponent<ParticleSystemComponent>(); ps && vFX->activeInHierarchy()) ps->pause();
    if (shouldDeactivate) vFX->setActive(false);
}

void VFXComponent::StopVFXWithReference(engine::SceneObject* vFX, bool shouldDeactivate) {
    if (!vFX) return;
    if (auto* ps = vFX->getComponent<ParticleSystemComponent>(); ps && vFX->activeInHierarchy()) ps->stop();
    if (shouldDeactivate) vFX->setActive(false);
}

void VFXComponent::PauseOnlyChildrenVFX(const std::string& vFXName, bool shouldDeactivate) {
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    for (ParticleSystemComponent* ps : ChildSystems(*effect)) {
        // The activity check is made per system: deactivating one object also makes the objects
        // below it inactive, so those are then skipped here.
        if (ps->sceneObject().activeInHierarchy()) ps->pause(false);
        if (shouldDeactivate) ps->sceneObject().setActive(false);
    }
}

void VFXComponent::StopOnlyChildrenVFX(const std::string& vFXName, bool shouldDeactivate) {
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    for (ParticleSystemComponent* ps : ChildSystems(*effect)) {
        if (ps->sceneObject().activeInHierarchy()) ps->stop(false);
        if (shouldDeactivate) ps->sceneObject().setActive(false);
    }
}

void VFXComponent::SetTransform(const std::string& vFXName, engine::Transform* transformSetter, bool setPosition,
                                bool setRotation) {
    // Checked before the name, so a null setter is logged even when the effect is unknown.
    if (!transformSetter) {
        engine::log::error("Cannot keep transformSetter as null: " + ObjectText(*this));
        return;
    }
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    if (setPosition) effect->transform().setPosition(transformSetter->position());
    if (setRotation) effect->transform().setRotation(transformSetter->rotation());
}

void VFXComponent::AttachObject(const std::string& vFXName, engine::Transform* parentToBe,
                                const glm::vec3& relativePositionOffset, const glm::vec3& relativeRotationOffset) {
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    // Each call with a null parent creates another object; the name lookup above comes first so
    // that an unknown effect creates none.
    engine::Transform* parent = parentToBe ? parentToBe : &world().createObject("VFX Default Parent").transform();
    effect->transform().setParent(parent, true);
    // The local pose replaces whatever the effect had before: an offset of (0, 1, 0) puts it one
    // unit along the parent's y axis, wherever it was earlier.
    effect->transform().setLocalPosition(relativePositionOffset);
    effect->transform().setLocalEulerAngles(relativeRotationOffset);
}

void VFXComponent::DetachObject(const std::string& vFXName) {
    if (engine::SceneObject* effect = Find(vFXName)) effect->transform().setParent(nullptr, true);
}

void VFXComponent::PlayVFXWithNewInformation(const std::string& vFXName, float duration, bool looping, float startLifetime) {
    engine::SceneObject* effect = Find(vFXName);
    if (!effect) return;
    effect->setActive(true);
    auto* ps = effect->getComponent<ParticleSystemComponent>();
    engine::ParticleSystem* system = ps ? ps->particleSystem() : nullptr;
    if (!system) return;
    // A running effect is stopped and emptied, children included, before the settings change, so
    // particles of the old run do not mix with the new one.
    if (system->isPlaying() || system->isEmitting()) {
        ps->stop(true);
        ps->clear(true);
    }
    // The new values go to the effect's own system only, though its children play as well. They
    // are not put back afterwards, so a later PlayVFX uses them too.
    system->setDuration(duration);
    system->setLooping(looping);
    system->setStartLifetime(engine::FloatRange::constant(startLifetime));
    ps->play(true);
}

}  // namespace GameFramework::EC
