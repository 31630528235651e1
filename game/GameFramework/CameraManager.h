#pragma once
// Decides which of the level's virtual cameras drives the view. The camera brain follows the
// enabled virtual camera with the highest priority; the camera manager makes a camera live by
// giving it a priority above any handed out before, from one counter shared by every camera
// manager of the world (so priorities only grow, and the camera focused last is live).
//
// It is the brain's blend-override provider: a one-shot blend stored by ForceCameraBlend (a cut
// from CutToCamera) is handed to the next camera change and then forgotten.
//
// The level manager finds it by the tag "CameraManager" and installs it as the provider.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/camera/BlendDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::camera {
class CameraBrain;
class VirtualCamera;
}  // namespace engine::camera
namespace engine::render {
class CameraComponent;
}

namespace GameFramework {

class CameraManager : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// Seed of the shared counter; only the first camera manager of the run uses it.
    int32_t startingPriority = 1000;
    engine::Ref<engine::camera::CameraBrain> brainInstance;
    /// Made live at creation.
    engine::Ref<engine::camera::VirtualCamera> startingCamera;
    engine::Ref<engine::render::CameraComponent> cameraRef;

    // ---- Class-wide state ------------------------------------------------------------------
    /// Last priority handed out, shared by all camera managers of the current world.
    static int32_t& priority();
    /// Camera managers created so far, minus one.
    static int32_t& cameraManagerInstancesIndexer();

    // ---- State -----------------------------------------------------------------------------
    engine::Ref<engine::camera::VirtualCamera> currentVirtualCamera;
    /// The one-shot style of the next blend.
    std::optional<engine::camera::BlendDefinition> blendOverride;
    int32_t cameraManagerIdx = -1;

    void onCreate() override;
    void onDestroy() override;

    engine::render::CameraComponent* CameraRef() const;
    int32_t CameraManagerIdx() const { return cameraManagerIdx; }
    void SetCameraManagerIdx(int32_t idx) { cameraManagerIdx = idx; }

    /// The camera last made live, else the brain's active camera (logged when there is none).
    engine::camera::VirtualCamera* CurrentCamera();
    /// Gives `vCam` the next shared priority and makes it current.
    void FocusOnCamera(engine::camera::VirtualCamera* vCam);
    /// Sets a priority directly; the shared counter is not touched.
    void SetCameraPriority(engine::camera::VirtualCamera* vCam, int32_t newPriority);
    /// Stores `blend` for the next change, then focuses `newCamera`.
    void ForceCameraBlend(engine::camera::VirtualCamera* newCamera, const engine::camera::BlendDefinition& blend);
    /// ForceCameraBlend with a cut.
    void CutToCamera(engine::camera::VirtualCamera* newCamera);
    /// Focuses `newCamera`, waits for its blend, `duration` seconds, then focuses the old camera
    /// again. Callbacks: after the first blend, after the wait, after the second blend.
    void SwitchCameraForDuration(engine::camera::VirtualCamera* newCamera, float duration,
                                 std::function<void()> afterFirstBlend = {}, std::function<void()> afterWait = {},
                                 std::function<void()> afterSecondBlend = {});
    /// Becomes the brain's only blend-override provider; clears the stored override.
    void SetBlendOverride();
    /// The provider: the stored override (then cleared), else `defaultBlend`.
    engine::camera::BlendDefinition GetBlendOverride(engine::camera::VirtualCamera* fromCamera,
                                                     engine::camera::VirtualCamera* toCamera,
                                                     const engine::camera::BlendDefinition& defaultBlend,
                                                     engine::camera::CameraBrain* owner);
    /// Focuses the current camera again (a new game's view).
    void GameStart();

    // Adjustments of the current camera (nothing without one).
    void ModifyFollowTransform(engine::Transform* target);
    void ModifyLookAtTransform(engine::Transform* target);
    /// Adds to field of view (degrees), near and far clip (metres) and dutch roll (degrees).
    void ModifyLensSettings(float fieldOfView, float nearClip, float farClip, float dutch);
    /// Adds to the follow offset (metres).
    void ModifyBody(float x, float y, float z);
    /// Adds to the tracked-object offset (metres).
    void ModifyAim(float x, float y, float z);
    /// Tweens the field of view to `newValue` degrees over `time` seconds, cubic ease-in, key
    /// "ChangeLensFocalLength" on this object.
    void TransformFieldOfView(float newValue, float time);

private:
    engine::Routine SwitchRoutine(engine::Ref<engine::camera::VirtualCamera> newCamera, float duration,
                                  std::function<void()> afterFirstBlend, std::function<void()> afterWait,
                                  std::function<void()> afterSecondBlend);
    void InstallProvider(engine::camera::CameraBrain& brain);

};

}  // namespace GameFramework
