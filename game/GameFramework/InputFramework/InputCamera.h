#pragma once
// The camera that input is made relative to: the main CameraComponent's object, or, in scenes
// without a rendering camera (headless levels), the object tagged "CameraTransform" (the
// camera rig). Null when neither exists; callers then use the world axes.

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace GameFramework::InputFramework {

inline constexpr const char* kCameraTransformTag = "CameraTransform";

engine::Transform* InputCameraTransform(engine::World* world);
/// The camera's yaw (Euler y), degrees; 0 without a camera.
float InputCameraYawDegrees(engine::World* world);

}  // namespace GameFramework::InputFramework
