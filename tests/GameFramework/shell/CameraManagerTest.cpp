/*
 * Drives camera managers against one camera brain and three virtual cameras, and checks which
 * camera goes live and with what blend. The fixture builds the brain and the cameras, while each
 * test adds its own managers through addManager, asks for a camera change and runs frames before
 * it reads the brain's live camera. Priorities come from one static counter shared by the
 * managers, so the order in which managers and requests are made decides the expected numbers.
 */
#include "GameFramework/CameraManager.h"
#include "ShellTestSupport.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::camera::BlendStyle;
using engine::camera::CameraBrain;
using engine::camera::VirtualCamera;
using GameFramework::CameraManager;
using namespace shelltest;

namespace {

class CameraManagerFlow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::SceneObject& cam = world->createObject("Main Camera");
        cam.addComponent<engine::render::CameraComponent>();
        brain = cam.addComponent<CameraBrain>();
        // Later tests rely on this default: it is what returns after a cut, and its one second
        // sets the timing of the timed switch.
        brain->defaultBlend.style = BlendStyle::EaseInOut;
        brain->defaultBlend.duration = 1.0f;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& o = world->createObject("VCam " + std::to_string(i));
            o.transform().setPosition({static_cast<float>(i) * 4.0f, 5.0f, -5.0f});
            cams.push_back(o.addComponent<VirtualCamera>());
        }
    }
    /// A camera manager whose fields are set before its creation hook runs.
    CameraManager& addManager(VirtualCamera* starting, int startingPriority = 1000) {
        engine::SceneObject& o = world->createObject("CameraManager");
        // Adding the component to an inactive object holds the hook back until setActive(true). On
        // an active object it would run with the brain and starting camera still unset.
        o.setActive(false);
        auto* m = o.addComponent<CameraManager>();
        m->brainInstance = brain;
        m->startingCamera = starting;
        m->startingPriority = startingPriority;
        o.setActive(true);
        return *m;
    }

    CameraBrain* brain = nullptr;
    std::vector<VirtualCamera*> cams;
};

TEST_F(CameraManagerFlow, ManagersShareOneGrowingPriorityCounter) {
    CameraManager& first = addManager(cams[0]);
    EXPECT_EQ(first.CameraManagerIdx(), 0);
    // The counter is seeded with 1000 and raised before use, so the starting camera gets 1001 and
    // the next focus 1002.
    EXPECT_EQ(cams[0]->priority, 1001);
    first.FocusOnCamera(cams[1]);
    EXPECT_EQ(cams[1]->priority, 1002);

    LogCapture log;
    CameraManager& second = addManager(cams[2], 5000);  // its seed is ignored
    EXPECT_EQ(second.CameraManagerIdx(), 1);
    // The count goes on from 1002. Had the seed of 5000 been taken, this would be 5001.
    EXPECT_EQ(cams[2]->priority, 1003);
    // The brain already has the first manager's blend provider, so the second is reported, yet its
    // starting camera still gets a priority.
    EXPECT_TRUE(log.contains(LogLevel::Error, "A blend override subscription already exists in the camera brain Main Camera!"));

    second.SetCameraPriority(cams[0], 7);
    EXPECT_EQ(cams[0]->priority, 7);
    EXPECT_EQ(CameraManager::priority(), 1003) << "a direct priority leaves the counter alone";
    frame();
    // The priorities are now 7, 1002 and 1003, and the highest wins.
    EXPECT_EQ(brain->activeVirtualCamera(), cams[2]);
}

TEST_F(CameraManagerFlow, CutAppliesToTheNextChangeOnly) {
    CameraManager& manager = addManager(cams[0]);
    // Making the first camera live beforehand turns the cut into a real change between two
    // cameras.
    frame();
    ASSERT_EQ(brain->activeVirtualCamera(), cams[0]);

    manager.CutToCamera(cams[1]);
    frame();
    EXPECT_EQ(brain->activeVirtualCamera(), cams[1]);
    EXPECT_EQ(brain->activeBlend().style, BlendStyle::Cut);
    EXPECT_FALSE(brain->isBlending());

    manager.FocusOnCamera(cams[2]);
    frame();
    EXPECT_EQ(brain->activeBlend().style, BlendStyle::EaseInOut);
    EXPECT_EQ(brain->activeBlend().duration, 1.0f);
    EXPECT_TRUE(brain->isBlending());
}

TEST_F(CameraManagerFlow, BlendOverrideWithoutAStoredBlendIsTheDefault) {
    CameraManager& manager = addManager(cams[0]);
    // These values differ from the brain's own default, so the result shows that the passed
    // definition came back.
    engine::camera::BlendDefinition def;
    def.style = BlendStyle::HardIn;
    def.duration = 0.7f;
    const auto chosen = manager.GetBlendOverride(cams[0], cams[1], def, brain);
    EXPECT_EQ(chosen.style, BlendStyle::HardIn);
    EXPECT_EQ(chosen.duration, 0.7f);

    LogCapture log;
    manager.ForceCameraBlend(nullptr, def);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot force blend to null camera!"));
    // The null camera is refused before the blend is stored, so no later change can pick it up.
    EXPECT_FALSE(manager.blendOverride.has_value());
}

TEST_F(CameraManagerFlow, CurrentCameraFallsBackToTheBrainsLiveCamera) {
    CameraManager& manager = addManager(cams[0]);
    frame();
    // With the manager's own record cleared, the answer can only come from the brain.
    manager.currentVirtualCamera.reset();
    EXPECT_EQ(manager.CurrentCamera(), cams[0]);

    manager.brainInstance.reset();
    manager.currentVirtualCamera.reset();
    LogCapture log;
    EXPECT_EQ(manager.CurrentCamera(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Active Virtual Camera is invalid in Brain (none)"));
}

TEST_F(CameraManagerFlow, DestroyedManagerLeavesTheBrainWithoutItsProvider) {
    CameraManager& manager = addManager(cams[0]);
    ASSERT_TRUE(brain->hasBlendOverrideProvider());
    world->destroy(&manager.sceneObject());
    frame();
    EXPECT_FALSE(brain->hasBlendOverrideProvider());
}

TEST_F(CameraManagerFlow, SwitchForDurationGoesThereAndBack) {
    CameraManager& manager = addManager(cams[0]);
    frame();
    std::vector<std::string> steps;
    manager.SwitchCameraForDuration(
        cams[1], 0.5f, [&] { steps.push_back("arrived"); }, [&] { steps.push_back("waited"); },
        [&] { steps.push_back("back"); });
    // The blend takes 1.0 s, the hold 0.5 s and the blend back 1.0 s, so the steps fall near 1.0,
    // 1.5 and 2.5 s. The checks are made at 1.1, 1.7 and 2.9 s.
    runFor(1.1f);
    EXPECT_EQ(steps, std::vector<std::string>{"arrived"});
    EXPECT_EQ(brain->activeVirtualCamera(), cams[1]);
    runFor(0.6f);
    EXPECT_EQ(steps, (std::vector<std::string>{"arrived", "waited"}));
    // The first camera counts as live once the return blend begins, before the last callback has
    // run.
    EXPECT_EQ(brain->activeVirtualCamera(), cams[0]);
    runFor(1.2f);
    EXPECT_EQ(steps, (std::vector<std::string>{"arrived", "waited", "back"}));
}

}  // namespace
