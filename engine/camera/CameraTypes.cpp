/*
 * Tells the type registry which members of the camera types data may set, and under which names.
 * The enumeration and the two records are registered ahead of the components whose fields use
 * them. The names are strings separate from the C++ identifiers, so changing one changes what data
 * files must say.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace engine::camera {

void registerCameraTypes(TypeRegistry& registry) {
    // Styles are listed by hand, so a new BlendStyle enumerator has no name in data until it is
    // added here.
    registry.enumeration<BlendStyle>("BlendStyle", {{"Cut", static_cast<int>(BlendStyle::Cut)},
                                                    {"EaseInOut", static_cast<int>(BlendStyle::EaseInOut)},
                                                    {"EaseIn", static_cast<int>(BlendStyle::EaseIn)},
                                                    {"EaseOut", static_cast<int>(BlendStyle::EaseOut)},
                                                    {"HardIn", static_cast<int>(BlendStyle::HardIn)},
                                                    {"HardOut", static_cast<int>(BlendStyle::HardOut)},
                                                    {"Linear", static_cast<int>(BlendStyle::Linear)},
                                                    {"Custom", static_cast<int>(BlendStyle::Custom)}});
    registry.record<BlendDefinition>("BlendDefinition")
        .field("style", &BlendDefinition::style)
        .field("duration", &BlendDefinition::duration)
        .field("curve", &BlendDefinition::curve);
    registry.record<Lens>("Lens")
        .field("fieldOfView", &Lens::fieldOfView)
        .field("nearClip", &Lens::nearClip)
        .field("farClip", &Lens::farClip)
        .field("dutch", &Lens::dutch);
    // The priority field is bound straight to the member, while SetPriority goes through
    // setPriority(), which also stamps the camera in its system.
    registry.component<VirtualCamera>("VirtualCamera")
        .field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
        .field("lens", &VirtualCamera::lens)
        .method("SetPriority", &VirtualCamera::setPriority);
    registry.component<CameraBrain>("CameraBrain")
        .field("defaultBlend", &CameraBrain::defaultBlend)
        .field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine::camera
