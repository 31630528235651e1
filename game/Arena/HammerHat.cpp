#include "Arena/HammerHat.h"

#include <glm/gtc/quaternion.hpp>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void HammerHat::OnAttack(bool wasContinuous) {
    // The head is read before the base runs: paying the last stamina unequips the hat, which
    // empties subPropList, and the last blow still deserves its effect.
    engine::Transform* head = nullptr;
    if (!subPropList.empty())
        if (engine::SceneObject* hammer = subPropList[0].get())
            if (engine::Transform* grip = hammer->transform().child(0)) head = grip->child(0);
    const glm::vec3 at = head ? head->position() : glm::vec3(0.0f);
    const float headYaw = head ? head->eulerAngles().y : 0.0f;  // degrees

    Hat::OnAttack(wasContinuous);
    if (wasContinuous || !head || !smashFXPrefab) return;
    engine::SceneObject* fx = world().instantiate(*smashFXPrefab);  // at the template's own pose
    if (!fx) return;
    const glm::vec3 own = fx->transform().eulerAngles();
    fx->transform().setPosition({at.x, kSmashHeight, at.z});
    fx->transform().setEulerAngles({own.x, headYaw, own.z});
}
