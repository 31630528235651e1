/*
 * Makes the physics components readable from data. It supplies the JSON reader for constraint
 * lists and a registration function that binds data names to enumeration values, component members
 * and methods. The reader turns a list of names into per-axis freeze flags, and reports a problem
 * through the load context before returning false. Registration hands the registry pointers to
 * members, so a renamed C++ member needs only its pointer changed here, while a renamed string
 * changes what data must say.
 */
#include "engine/physics/PhysicsTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

/// Constraints are a list of names: "FreezePositionX" .. "FreezeRotationZ", or "FreezePosition",
/// "FreezeRotation", "FreezeAll" for all three axes.
bool readField(const Json& j, RigidbodyConstraints& value, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected a list of constraint names such as [\"FreezeRotationX\", \"FreezePositionY\"]");
        return false;
    }
    // Names are gathered in a local, so an error at any item leaves the caller's value as it was.
    // An empty list succeeds and clears every freeze flag.
    RigidbodyConstraints c;
    for (const Json& item : j) {
        // An item that is not a string becomes an empty name, matches no constraint and ends in
        // the error branch.
        const std::string name = item.is_string() ? item.get<std::string>() : std::string();
        bool* target = nullptr;
        if (name == "FreezePositionX") target = &c.freezePosition.x;
        else if (name == "FreezePositionY") target = &c.freezePosition.y;
        else if (name == "FreezePositionZ") target = &c.freezePosition.z;
        else if (name == "FreezeRotationX") target = &c.freezeRotation.x;
        else if (name == "FreezeRotationY") target = &c.freezeRotation.y;
        else if (name == "FreezeRotationZ") target = &c.freezeRotation.z;
        // Names only ever add flags, so order and duplicates do not matter: ["FreezePosition",
        // "FreezeRotationY"] locks all three position axes and only the Y rotation.
        if (target) {
            *target = true;
        } else if (name == "FreezePosition" || name == "FreezeAll") {
            c.freezePosition = {true, true, true};
            if (name == "FreezeAll") c.freezeRotation = {true, true, true};
        } else if (name == "FreezeRotation") {
            c.freezeRotation = {true, true, true};
        } else {
            ctx.error("unknown constraint " + item.dump() +
                      "; expected FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation or FreezeAll");
            return false;
        }
    }
    value = c;
    return true;
}

// The integers are the enumerators' numeric values, so they must stay in step with the C++
// enumerations.
void registerPhysicsTypes(TypeRegistry& r) {
    r.enumeration<physics::Axis>("Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    r.enumeration<physics::ForceMode>("ForceMode",
                                      {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    r.enumeration<MeshShape>("MeshShape", {{"Custom", 0}, {"Plane", 1}, {"Box", 2}});

    r.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("interpolate", &Rigidbody::interpolate)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("constraints", &Rigidbody::constraints)
        .method("WakeUp", &Rigidbody::wakeUp)
        .method("Sleep", &Rigidbody::sleep);

    // The fields shared by the four collider shapes are bound once, here; each shape below names
    // Collider as its base and adds only its own.
    r.component<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("centre", &Collider::centre)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
    r.component<BoxCollider>("BoxCollider", "Collider").field("size", &BoxCollider::size);
    r.component<SphereCollider>("SphereCollider", "Collider").field("radius", &SphereCollider::radius);
    r.component<CapsuleCollider>("CapsuleCollider", "Collider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    r.component<MeshCollider>("MeshCollider", "Collider")
        .field("shape", &MeshCollider::shape)
        .field("size", &MeshCollider::size)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);

    r.component<PhysicsSettings>("PhysicsSettings")
        .field("gravity", &PhysicsSettings::gravity)
        .field("triggersDetectTriggers", &PhysicsSettings::triggersDetectTriggers)
        .field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
}

}  // namespace engine
