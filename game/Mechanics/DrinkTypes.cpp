/*
 * Builds the registry entries through which designer data can name the drink-making types, set
 * their fields and bind hooks to their methods. RegisterDrinkTypes is the way in: it runs
 * RegisterSteps, then RegisterMeasures, then adds the remaining types itself. Each field entry
 * ties a string to a member pointer, so renaming a C++ member leaves the name used in data as it
 * is. Hook methods that need a typed value go through small lambdas, and three types carry a check
 * that rejects bad numbers with an error on the LoadContext.
 */
#include "Mechanics/DrinkTypes.h"

#include <string>

#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "Mechanics/CameraAudioManager.h"
#include "Mechanics/Character.h"
#include "Mechanics/ClothDataAsset.h"
#include "Mechanics/PourInObject.h"
#include "Mechanics/PutGarnish.h"
#include "Mechanics/PutIce.h"
#include "Mechanics/ShakeCounter.h"
#include "Mechanics/ShakeObject.h"
#include "Mechanics/TiltPour.h"
#include "Mechanics/VesselTrigger.h"

namespace Mechanics {

namespace {

using engine::HookArgument;
using engine::HookArgumentKind;

// Unpacks a hook's argument as the type the method takes. The HookArgumentKind given beside each
// lambda has to agree with the type read here: Bool with this helper, Object with ArgObject.
bool ArgBool(const HookArgument& a) { return engine::detail::argumentAs<bool>(a); }
engine::SceneObject* ArgObject(const HookArgument& a) { return engine::detail::argumentAs<engine::SceneObject*>(a); }

// The four steps name BaseSequence as their base. PourInObject's methods are bound by pointer; the
// other steps use lambdas that turn the HookArgument into the method's own parameters.
void RegisterSteps(engine::TypeRegistry& r) {
    r.component<PourInObject>("PourInObject", "BaseSequence")
        .fullName("Mechanics.PourInObject")
        .field("pouringObject", &PourInObject::pouringObject)
        .field("pouringPoint", &PourInObject::pouringPoint)
        .method("StartPouring", &PourInObject::StartPouring)
        .method("PausePouring", &PourInObject::PausePouring)
        .method("OnPouringComplete", &PourInObject::OnPouringComplete);

    // OnPutIce takes a flag before the object, which a hook with a single argument cannot supply,
    // so the lambda fixes it to false. OnDropIce needs just the object.
    r.component<PutIce>("PutIce", "BaseSequence")
        .fullName("Mechanics.PutIce")
        .field("container", &PutIce::container)
        .field("numberOfIceRequired", &PutIce::numberOfIceRequired)
        .field("iceList", &PutIce::iceList)
        .methodFn("OnPutIce", HookArgumentKind::Object,
                  [](PutIce& p, const HookArgument& a) { p.OnPutIce(false, ArgObject(a)); })
        .methodFn("OnDropIce", HookArgumentKind::Object,
                  [](PutIce& p, const HookArgument& a) { p.OnDropIce(ArgObject(a)); })
        .validate([](const PutIce& p, engine::LoadContext& ctx) {
            // A count of 1 passes; 0 or -2 is reported with the value found and fails the check.
            if (p.numberOfIceRequired >= 1) return true;
            ctx.error("numberOfIceRequired: expected at least 1, found " + std::to_string(p.numberOfIceRequired));
            return false;
        });

    r.component<PutGarnish>("PutGarnish", "BaseSequence")
        .fullName("Mechanics.PutGarnish")
        .field("garnish", &PutGarnish::garnish)
        .methodFn("OnPutGarnish", HookArgumentKind::Bool,
                  [](PutGarnish& p, const HookArgument& a) { p.OnPutGarnish(ArgBool(a)); });

    r.component<ShakeObject>("ShakeObject", "BaseSequence")
        .fullName("Mechanics.ShakeObject")
        .field("objectToShake", &ShakeObject::objectToShake)
        .methodFn("OnShakingComplete", HookArgumentKind::Bool,
                  [](ShakeObject& s, const HookArgument& a) { s.OnShakingComplete(ArgBool(a)); });
}

// Testing for greater than zero, rather than rejecting values at or below it, also turns away NaN,
// for which the comparison is false. For 0 the message ends in "found 0.000000", since
// std::to_string prints six decimals.
bool CheckPositive(float value, const char* field, engine::LoadContext& ctx) {
    if (value > 0.0f) return true;
    ctx.error(std::string(field) + ": expected a positive number, found " + std::to_string(value));
    return false;
}

void RegisterMeasures(engine::TypeRegistry& r) {
    r.component<TiltPour>("TiltPour")
        .fullName("Mechanics.TiltPour")
        .field("pour", &TiltPour::pour)
        .field("liquid", &TiltPour::liquid)
        .field("pourAngle", &TiltPour::pourAngle)
        .field("secondsToFill", &TiltPour::secondsToFill)
        .field("fullLevel", &TiltPour::fullLevel)
        .validate([](const TiltPour& t, engine::LoadContext& ctx) {
            // The && stops at the first failure: with both values at 0, only secondsToFill is
            // reported, and fullLevel is reported once the first has been corrected.
            return CheckPositive(t.secondsToFill, "secondsToFill", ctx) && CheckPositive(t.fullLevel, "fullLevel", ctx);
        });

    r.component<ShakeCounter>("ShakeCounter")
        .fullName("Mechanics.ShakeCounter")
        .field("shake", &ShakeCounter::shake)
        .field("strokesRequired", &ShakeCounter::strokesRequired)
        .field("minStroke", &ShakeCounter::minStroke)
        .field("onStroke", &ShakeCounter::onStroke)
        .validate([](const ShakeCounter& s, engine::LoadContext& ctx) {
            return CheckPositive(s.minStroke, "minStroke", ctx);
        });
}

}  // namespace

void RegisterDrinkTypes(engine::TypeRegistry& r) {
    RegisterSteps(r);
    RegisterMeasures(r);

    r.component<VesselTrigger>("VesselTrigger")
        .fullName("Mechanics.VesselTrigger")
        .field("pi", &VesselTrigger::pi)
        .field("pg", &VesselTrigger::pg)
        .field("onTriggerEnt", &VesselTrigger::onTriggerEnt);

    r.component<CameraAudioManager>("CameraAudioManager", "EntityComponent")
        .fullName("Mechanics.CameraAudioManager")
        .method("OnPouringStart", &CameraAudioManager::OnPouringStart)
        .method("OnPouringStop", &CameraAudioManager::OnPouringStop)
        .method("OnStopShaking", &CameraAudioManager::OnStopShaking);

    // Registered by name alone: this entry offers data no fields to set and no methods to bind.
    r.component<Character>("Character").fullName("Mechanics.Character");

    r.record<ClothDataAsset>("ClothDataAsset")
        .field("hasShirt", &ClothDataAsset::hasShirt)
        .field("shirtIndex", &ClothDataAsset::shirtIndex)
        .field("hasPants", &ClothDataAsset::hasPants)
        .field("pantIndex", &ClothDataAsset::pantIndex)
        .field("hasAccessory", &ClothDataAsset::hasAccessory)
        .field("accessoryIndex", &ClothDataAsset::accessoryIndex)
        .field("hasShoes", &ClothDataAsset::hasShoes)
        .field("shoesIndex", &ClothDataAsset::shoesIndex)
        .field("cost", &ClothDataAsset::cost);
}

}  // namespace Mechanics
