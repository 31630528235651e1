#pragma once
// Plays, pauses, stops and places an entity's particle effects by name (each effect object's
// name). Effects are deactivated at initialisation. A play resets the effect (clears it and
// rewinds it to time 0, children included) unless it is paused, so a paused effect resumes
// where it stopped; shouldResetDespitePauseEarlier forces the reset. Unknown names do nothing.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Presentation/VFXData.h"

namespace engine {
class ParticleSystemComponent;
}

namespace GameFramework::EC {

class VFXComponent : public EntityComponent {
public:
    std::vector<VFXData> vFXDataOfThisEntity;

    void PlayVFX(const std::string& vFXName, bool playWithChildren, bool shouldResetDespitePauseEarlier);
    /// Plays `vFX` alone among its siblings: the parent's own effect stops and every sibling
    /// (and `vFX` itself, before it starts) is deactivated.
    void PlayVFXWithReference(engine::SceneObject* vFX, bool shouldResetDespitePauseEarlier);
    /// Stops the effect's own system and plays each particle system below it.
    void PlayOnlyChildrenVFX(const std::string& vFXName, bool shouldResetDespitePauseEarlier);
    void PauseVFX(const std::string& vFXName, bool shouldDeactivate);
    void StopVFX(const std::string& vFXName, bool shouldDeactivate);
    void PauseVFXWithReference(engine::SceneObject* vFX, bool shouldDeactivate);
    void StopVFXWithReference(engine::SceneObject* vFX, bool shouldDeactivate);
    void PauseOnlyChildrenVFX(const std::string& vFXName, bool shouldDeactivate);
    void StopOnlyChildrenVFX(const std::string& vFXName, bool shouldDeactivate);
    /// Copies the setter's world position and/or rotation to the effect.
    void SetTransform(const std::string& vFXName, engine::Transform* transformSetter, bool setPosition, bool setRotation);
    /// Parents the effect (to a new "VFX Default Parent" when `parentToBe` is null) at a local
    /// offset (metres) and rotation (Euler degrees).
    void AttachObject(const std::string& vFXName, engine::Transform* parentToBe, const glm::vec3& relativePositionOffset,
                      const glm::vec3& relativeRotationOffset);
    void DetachObject(const std::string& vFXName);
    /// Restarts the effect with new main settings: duration and start lifetime in seconds (> 0).
    void PlayVFXWithNewInformation(const std::string& vFXName, float duration, bool looping, float startLifetime);

    const std::unordered_map<std::string, engine::Ref<engine::SceneObject>>& VFXDataDictionary() const {
        return vFXDataDictionary;
    }

protected:
    void OnInit() override;
    void OnUpdate(float) override {}

private:
    engine::SceneObject* Find(const std::string& name) const;
    void Play(engine::SceneObject& effect, bool withChildren, bool forceReset);
    /// The particle systems strictly below `effect` (not its own).
    std::vector<engine::ParticleSystemComponent*> ChildSystems(engine::SceneObject& effect) const;

    std::unordered_map<std::string, engine::Ref<engine::SceneObject>> vFXDataDictionary;
};

}  // namespace GameFramework::EC
