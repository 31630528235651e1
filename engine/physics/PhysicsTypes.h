#pragma once
namespace engine {

class TypeRegistry;

/// Registers the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider, PhysicsSettings), their field types and the Axis, ForceMode and MeshShape
/// enumerations, for data. Safe to call again.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
