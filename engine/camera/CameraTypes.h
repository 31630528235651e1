#pragma once
// Data bindings of the virtual-camera facility: VirtualCamera, CameraBrain, the Lens and
// BlendDefinition records and the BlendStyle names.

namespace engine {
class TypeRegistry;
}

namespace engine::camera {

/// Registers the camera components and records. Call once at start-up (again is harmless).
void registerCameraTypes(TypeRegistry& registry);

}  // namespace engine::camera
