// The arena's overview camera keeps every standing fighter on screen: seen through the virtual
// camera's pose and the rendering camera's projection, each fighter (feet and head) lands inside
// the screen, on portrait and landscape screens, as the fighters scatter.

#include <vector>

#include <gtest/gtest.h>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/FighterFramer.h"
#include "ShellTestSupport.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"

using engine::camera::VirtualCamera;
using GameFramework::FighterFramer;
using GameFramework::EC::Entity;
using GameFramework::EC::FightingRoster;
using namespace shelltest;

namespace {

// The framer sits on the group object, which the virtual camera both follows and looks at. It
// reads the fighters from the roster, moves the group to centre them and changes the length of
// followOffset to fit them in.
class FighterFraming : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::SceneObject& view = world->createObject("Main Camera");
        viewCamera = view.addComponent<engine::render::CameraComponent>();
        engine::SceneObject& vcam = world->createObject("Overview");
        camera = vcam.addComponent<VirtualCamera>();
        // Only the direction of this offset lasts. Its length is about 11.4, and the framer
        // replaces that with a distance between 11 and 40.
        camera->followOffset = {0.0f, 9.0f, -7.0f};
        camera->lens.fieldOfView = 50.0f;
        engine::SceneObject& group = world->createObject("FighterGroup");
        // The group stays inactive until the framer has its camera, view and limits, so it does
        // not start without them.
        group.setActive(false);
        framer = group.addComponent<FighterFramer>();
        framer->virtualCamera = camera;
        framer->view = viewCamera;
        framer->minDistance = 11.0f;
        framer->maxDistance = 40.0f;
        // Without smoothing the view reaches its goal at once, so two frames are enough before a
        // check.
        framer->smoothTime = 0.0f;
        group.setActive(true);
        camera->follow = &group;
        camera->lookAt = &group;
        // The roster calls this each time it needs the fighters, so ones added or cleared later
        // count without registering again.
        FightingRoster::Set([this](std::vector<Entity*>& out) {
            for (const auto& f : fighters)
                if (Entity* e = f.get()) out.push_back(e);
        });
    }
    void TearDown() override {
        // The provider captures this fixture, so it has to be replaced before the fixture goes
        // away.
        FightingRoster::Set({});
        ShellTest::TearDown();
    }
    void addFighter(glm::vec3 at) {
        engine::SceneObject& o = world->createObject("Fighter " + std::to_string(fighters.size()));
        o.transform().setPosition(at);
        fighters.emplace_back(o.addComponent<Entity>());
    }
    /// Screen pixels of `point` through the virtual camera's pose, as the brain renders it.
    glm::vec3 onScreen(glm::vec3 point, glm::ivec2 screen) {
        // The picture is rebuilt from the virtual camera's state because this fixture has no brain
        // to pass the pose on to viewCamera.
        const engine::camera::CameraState state = camera->state();
        engine::render::Camera view;
        view.position = state.position;
        view.rotation = state.rotation();
        view.verticalFovDegrees = state.lens.fieldOfView;
        view.setScreenSize(screen);
        return view.worldToScreenPoint(point);
    }
    float offsetLength() const { return glm::length(camera->followOffset); }

    engine::render::CameraComponent* viewCamera = nullptr;
    VirtualCamera* camera = nullptr;
    FighterFramer* framer = nullptr;
    std::vector<engine::Ref<Entity>> fighters;
};

TEST_F(FighterFraming, EveryFighterStaysOnScreenInBothOrientations) {
    const std::vector<glm::vec3> spots = {{0, 0, 0}, {-5, 0, 4}, {6, 0, -3}, {2, 0, 7}};
    const glm::ivec2 screens[] = {{540, 960}, {960, 540}};
    for (const glm::ivec2 screen : screens) {
        viewCamera->setScreenSize(screen);
        // Clearing the list takes the last pass's fighters out of the roster, though their objects
        // stay in the world.
        fighters.clear();
        for (const glm::vec3& at : spots) addFighter(at);
        frames(2);
        for (const auto& f : fighters) {
            const glm::vec3 feet = f->transform().position();
            for (const glm::vec3 p : {feet, feet + glm::vec3(0.0f, framer->headHeight, 0.0f)}) {
                const glm::vec3 s = onScreen(p, screen);
                const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
                // The z value is the depth in front of the camera. A point behind it could still
                // project inside the screen bounds, so x and y alone would not do.
                EXPECT_GT(s.z, 0.0f) << where;
                EXPECT_GE(s.x, 0.0f) << where;
                EXPECT_LE(s.x, static_cast<float>(screen.x)) << where;
                EXPECT_GE(s.y, 0.0f) << where;
                EXPECT_LE(s.y, static_cast<float>(screen.y)) << where;
            }
        }
    }
}

TEST_F(FighterFraming, TheCameraDrawsBackAsFightersScatterAndInAgainAsTheyMeet) {
    viewCamera->setScreenSize({540, 960});
    addFighter({-0.5f, 0, 0});
    addFighter({0.5f, 0, 0});
    frames(2);
    EXPECT_FLOAT_EQ(offsetLength(), framer->minDistance) << "two fighters side by side need no more";
    const glm::vec3 direction = glm::normalize(glm::vec3(0.0f, 9.0f, -7.0f));
    // The dot product of two unit vectors is 1 when they point the same way, so only the length
    // may have changed.
    EXPECT_NEAR(glm::dot(glm::normalize(camera->followOffset), direction), 1.0f, 1e-5f) << "the angle is kept";

    fighters[1]->transform().setPosition({9.0f, 0, 0});
    frames(2);
    const float apart = offsetLength();
    EXPECT_GT(apart, framer->minDistance);
    // The midpoint of -0.5 and 9 is 4.25.
    EXPECT_NEAR(camera->follow->transform().position().x, 4.25f, 1e-3f) << "the view centres between them";

    viewCamera->setScreenSize({960, 540});
    frames(2);
    // The vertical field of view is fixed at 50 degrees, so the horizontal half-width per unit of
    // distance is tan(25°) times the aspect: about 0.26 at 540x960 and 0.83 at 960x540.
    EXPECT_LT(offsetLength(), apart) << "a landscape view fits a side-by-side spread closer";

    framer->maxDistance = 14.0f;
    fighters[1]->transform().setPosition({30.0f, 0, 0});
    frames(2);
    // At distance 14 this view is about 23 units wide, less than the 30.5 between the fighters, so
    // the limit decides and not the fit.
    EXPECT_FLOAT_EQ(offsetLength(), 14.0f) << "never further than the limit";
}

TEST_F(FighterFraming, EasesTowardsItsGoalAndHoldsStillWhilePaused) {
    viewCamera->setScreenSize({540, 960});
    framer->smoothTime = 0.35f;
    // With a single fighter the goal is its own position, so the group has to travel from x = 0 to
    // 8.
    addFighter({8.0f, 0, 0});
    frame();
    const float firstX = camera->follow->transform().position().x;
    EXPECT_GT(firstX, 0.0f);
    EXPECT_LT(firstX, 8.0f) << "one frame closes part of the way";
    // Three seconds is more than eight times the smoothing time, which leaves next to nothing of
    // the distance.
    runFor(3.0f);
    EXPECT_NEAR(camera->follow->transform().position().x, 8.0f, 0.01f);

    fighters[0]->transform().setPosition({-8.0f, 0, 0});
    // The goal has jumped to x = -8, but with a time scale of 0 no game time passes, so the group
    // must not move.
    world->time().timeScale = 0.0f;
    frames(10);
    EXPECT_NEAR(camera->follow->transform().position().x, 8.0f, 0.01f) << "a paused game keeps its view";
}

}  // namespace
