#include "Arena/BoomerangHat.h"

#include "Arena/HatWeapon.h"
#include "Arena/LoopFlight.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"

using GameFramework::EC::AnimationComponent;
using GameFramework::EC::Entity;

void BoomerangHat::SetHoldAttack(bool hold) {
    Entity* wearer = thisEntity.get();
    if (auto* anim = wearer ? wearer->GetEntityComponent<AnimationComponent>() : nullptr)
        anim->TransitionVariableBool("HoldAttack", hold);
}

void BoomerangHat::GetUnused() {
    if (boomerangUnderway || !isEquipped) return;
    SetHoldAttack(true);  // the throwing arm stays up until the catch
    attackRequestAccepted = false;
    Hat::GetUnused();
    // A refused throw (cool-down) has no catch to lower the arm: the controller would hold it up,
    // and every later throw would wait in the hold for a catch that never comes.
    if (!attackRequestAccepted) SetHoldAttack(false);
}

void BoomerangHat::SpawnBoomerang() {
    LoopFlight* boomerang = LaunchFlight(boomerangPrefab.get());
    if (!boomerang) return;
    boomerangGO = &boomerang->sceneObject();
    boomerangUnderway = true;
}

void BoomerangHat::OnFlightComplete(LoopFlight&) { OnBoomerangComplete(); }

void BoomerangHat::OnBoomerangComplete() {
    HatWeapon::Show(*this);
    boomerangUnderway = false;
    boomerangGO.reset();  // the boomerang removes itself
    SetHoldAttack(false);
    PayForThrow();
}
