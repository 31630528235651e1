// The drag view hands the view to its camera and switches the drag input on, whichever of the
// drag rig's entity and the mechanic's start comes first.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/EC/Core/Entity.h"
#include "Mechanics/DragViewManager.h"
#include "tests/GameFramework/input/TranslationTestSupport.h"

namespace storytest {
namespace {

using Mechanics::DragViewManager;

// The mode is off at the start, so when a test finds it on, the drag view must have switched it
// on.
constexpr const char* kDragRig = R"({"name": "DragRig", "components": [
    {"type": "Entity"},
    {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [
        {"type": "EventInputTranslationMode", "isActiveAtStart": false, "inputConnection": {"connectedInputModeIdx": 1},
         "connectedInputEvents": ["StartInput"]}]}]})";

// A plain struct rather than a test fixture, so that a test can build a fresh world for each case
// of a loop. It holds a level camera that has the view at first and a drag camera waiting to take
// it.
struct DragViewWorld : inputtest::TranslationWorld {
    engine::camera::VirtualCamera* levelCam = nullptr;
    engine::camera::VirtualCamera* dragCam = nullptr;
    GameFramework::CameraManager* cameras = nullptr;

    DragViewWorld() {
        engine::SceneObject& camObject = w.world.createObject("LevelCam");
        levelCam = camObject.addComponent<engine::camera::VirtualCamera>();
        engine::SceneObject& managerObject = w.world.createObject("Cameras");
        managerObject.setTag("CameraManager");
        // The object is switched off while the component is added and its starting camera
        // assigned, and goes on afterwards. Activated earlier, the manager would come up without a
        // starting camera.
        managerObject.setActive(false);
        cameras = managerObject.addComponent<GameFramework::CameraManager>();
        cameras->startingCamera = levelCam;
        managerObject.setActive(true);
        engine::SceneObject& dragObject = w.world.createObject("DragCam");
        // A place away from the origin, so that a camera moved by its reparenting can be told from
        // one that kept its position.
        dragObject.transform().setPosition({2.0f, 5.0f, -3.0f});
        dragCam = dragObject.addComponent<engine::camera::VirtualCamera>();
    }
    // Builds the drag view with the same off-then-on order, so its rig is assigned before the
    // object is active. It neither sets the mechanic up nor starts it; that is left to the test.
    DragViewManager* manager(engine::SceneObject* rig) {
        engine::SceneObject& o = w.world.createObject("DragView");
        o.setActive(false);
        auto* m = o.addComponent<DragViewManager>();
        m->dragViewCameraParent = rig;
        o.setActive(true);
        return m;
    }
    std::shared_ptr<Mechanics::DragViewDefinition> definition() {
        auto d = std::make_shared<Mechanics::DragViewDefinition>();
        d->dragViewCamera = dragCam;
        return d;
    }
    // Reads mode 0, the only one in the rig. A rig without modes makes `at` throw instead of
    // reading out of range.
    static bool dragInputOn(engine::SceneObject* rig) { return translation(rig)->InputTranslationModes().at(0)->isActive; }
};

// The rig's entity initialises before its first frame; the drag view may start before that (in
// the same creation pass) or long after. Mode 0 used to go on only from the entity's
// initialisation notice, so a drag view started after it never took input.
TEST(DragView, TheDragInputGoesOnInBothInitialisationOrders) {
    struct Case {
        const char* what;
        bool startBeforeEntityInitialises;
    } cases[] = {{"mechanic started first", true}, {"entity initialised first", false}};
    for (const Case& c : cases) {
        // A new world for each case, so no camera priority or initialised entity carries over from
        // the one before.
        DragViewWorld dv;
        engine::SceneObject* rig = dv.w.build(kDragRig);
        ASSERT_NE(rig, nullptr) << c.what;
        DragViewManager* m = dv.manager(rig);
        // This frame initialises the rig's entity before the mechanic starts; the other case runs
        // its frame only after the start.
        if (!c.startBeforeEntityInitialises) dv.w.frame();
        m->SetupMechanic(dv.definition());
        m->StartMechanic(nullptr);
        if (c.startBeforeEntityInitialises) {
            // Guards the case itself: if the entity were already initialised here, both cases
            // would test the same order and the first would prove nothing.
            ASSERT_FALSE(dv.translation(rig)->getComponent<GameFramework::EC::Entity>()->IsEntityInitialized()) << c.what;
            dv.w.frame();
        }
        EXPECT_TRUE(dv.dragInputOn(rig)) << c.what;
        EXPECT_EQ(dv.cameras->CurrentCamera(), dv.dragCam) << c.what;
        EXPECT_EQ(m->OriginalVCam(), dv.levelCam) << c.what;

        // Ending the mechanic has to undo both effects at once, since no frame runs before the
        // checks: the input goes off and the view returns to the camera that had it before.
        m->EndMechanic(std::make_shared<Mechanics::DragViewResult>());
        EXPECT_FALSE(dv.dragInputOn(rig)) << c.what;
        EXPECT_EQ(dv.cameras->CurrentCamera(), dv.levelCam) << c.what;
        EXPECT_GT(dv.levelCam->priority, dv.dragCam->priority) << c.what;
    }
}

// The rig stands at x = 10 and the camera at x = 2. Keeping the world position means the camera
// stays at 2 under its new parent; keeping the local one instead would put it at 12.
TEST(DragView, SetupPutsTheCameraUnderTheRigKeepingItsPlace) {
    DragViewWorld dv;
    engine::SceneObject* rig = dv.w.build(kDragRig);
    rig->transform().setPosition({10.0f, 0.0f, 0.0f});
    DragViewManager* m = dv.manager(rig);
    m->SetupMechanic(dv.definition());
    EXPECT_EQ(dv.dragCam->transform().parent(), &rig->transform());
    const glm::vec3 p = dv.dragCam->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -3.0f, 1e-5f);
}

TEST(DragView, AnInitialisationNoticeWhileNotRunningLeavesTheInputOff) {
    DragViewWorld dv;
    engine::SceneObject* rig = dv.w.build(kDragRig);
    // The drag view exists but is never set up or started, so when the entity initialises in the
    // next frame the notice must not turn the input on.
    dv.manager(rig);
    dv.w.frame();
    EXPECT_FALSE(dv.dragInputOn(rig));
}

}  // namespace
}  // namespace storytest
