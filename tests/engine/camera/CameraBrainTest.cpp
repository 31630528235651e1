// Virtual cameras and the brain that drives the rendering camera from them.

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::camera;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so frame sums land on the durations below

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Each test gets its own world with one rendering camera and a brain on the same object. Members
// are initialised in declaration order, so the world must stay first and the eye before its
// components. The world owns the objects; the pointers and references here only observe them.
struct CameraBrainTest : ::testing::Test {
    World world;
    SceneObject& eye = world.createObject("Main Camera");
    render::CameraComponent* lensOut = eye.addComponent<render::CameraComponent>();
    CameraBrain* brain = eye.addComponent<CameraBrain>();

    // The priority is written to the field directly, so among equal priorities the order of
    // creation decides, not a setPriority call. The reference is valid until the object is
    // destroyed.
    VirtualCamera& vcam(const char* name, int priority, glm::vec3 position, float fov = 60.0f) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto* v = o.addComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return *v;
    }
    // Eight frames make one second. The frame that notices a change shows the start of the blend,
    // so reaching half of a one-second blend takes 1 + 4 frames and finishing it takes 1 + 8.
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.tick(kFrame);
    }
    glm::vec3 eyePosition() const { return eye.transform().position(); }
};

}  // namespace

TEST_F(CameraBrainTest, TheHighestPriorityCameraIsLiveAndRaisingAnotherMakesItLive) {
    brain->defaultBlend = {BlendStyle::Cut, 0.0f, {}};
    VirtualCamera& low = vcam("low", 10, {0, 0, 0}, 50.0f);
    VirtualCamera& high = vcam("high", 20, {5, 0, 0}, 30.0f);
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &high);
    expectNear(eyePosition(), {5, 0, 0});
    EXPECT_FLOAT_EQ(lensOut->fieldOfView, 30.0f);

    low.setPriority(21);
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &low);
    expectNear(eyePosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(lensOut->fieldOfView, 50.0f);

    high.priority = 30;  // written directly: noticed at the next frame
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &high);
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyEnabledOrPrioritised) {
    brain->defaultBlend = {BlendStyle::Cut, 0.0f, {}};
    VirtualCamera& a = vcam("a", 10, {0, 0, 0});
    VirtualCamera& b = vcam("b", 10, {1, 0, 0});
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &b) << "enabled last";
    // The number does not change here, yet the call must still count as the latest one. Skipping
    // equal values in setPriority would break this.
    a.setPriority(10);
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &a) << "prioritised last, even at the same number";
    // No frame runs between the two calls, so the brain never sees the camera disabled; enabling
    // alone has to renew its place in the tie.
    b.setEnabled(false);
    b.setEnabled(true);
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &b) << "enabled again last";
}

TEST_F(CameraBrainTest, ACutSwitchesInOneFrameWithoutBlending) {
    brain->defaultBlend = {BlendStyle::Cut, 5.0f, {}};  // the style wins over the duration
    vcam("first", 10, {0, 0, 0});
    // It starts below the first camera because the very first activation is a cut in any case.
    // Only the later change of priority shows that the style is respected.
    VirtualCamera& second = vcam("second", 5, {0, 10, 0});
    frames(1);
    second.setPriority(11);
    frames(1);
    EXPECT_FALSE(brain->isBlending());
    expectNear(eyePosition(), {0, 10, 0});
}

TEST_F(CameraBrainTest, AnEasedBlendIsAtTheEaseMidpointAtHalfTimeAndDoneAtTheEnd) {
    const BlendStyle styles[] = {BlendStyle::EaseInOut, BlendStyle::EaseIn, BlendStyle::EaseOut,
                                 BlendStyle::HardIn, BlendStyle::HardOut, BlendStyle::Linear};
    const float duration = 1.0f;  // 8 frames
    VirtualCamera& from = vcam("from", 10, {0, 0, 0}, 60.0f);
    VirtualCamera& to = vcam("to", 0, {8, 4, 0}, 40.0f);
    // Grows with each style, so every new target outranks the camera that won the round before.
    int nextPriority = 11;
    VirtualCamera* target = &to;
    VirtualCamera* source = &from;
    frames(1);
    for (BlendStyle style : styles) {
        SCOPED_TRACE(static_cast<int>(style));
        const BlendDefinition blend{style, duration, {}};
        brain->defaultBlend = blend;
        // Both ends are read before the change. The waiting camera must therefore have an
        // up-to-date state although it is not live.
        const glm::vec3 a = source->state().position, b = target->state().position;
        const float fovA = source->lens.fieldOfView, fovB = target->lens.fieldOfView;
        target->setPriority(nextPriority++);

        frames(1);  // the change: the blend's start
        EXPECT_TRUE(brain->isBlending());
        expectNear(eyePosition(), a);
        frames(4);  // half the duration
        // The second round, EaseIn, runs back from {8, 4, 0} to the origin with weight 0.375: the
        // eye is at {5, 2.5, 0} and the field of view at 40 + 20 * 0.375 = 47.5.
        const float w = blendWeight(blend, 0.5f);
        EXPECT_TRUE(brain->isBlending());
        EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-5f);
        expectNear(eyePosition(), glm::mix(a, b, w));
        EXPECT_NEAR(lensOut->fieldOfView, glm::mix(fovA, fovB, w), 1e-3f);
        frames(4);  // the whole duration
        EXPECT_FALSE(brain->isBlending());
        expectNear(eyePosition(), b);
        EXPECT_FLOAT_EQ(lensOut->fieldOfView, fovB);
        // The camera just reached becomes the next source, so the styles alternate direction
        // without resetting the scene.
        std::swap(source, target);
    }
}

TEST(BlendWeight, BuiltInStylesRunFromZeroToOneWithTheirMidpoints) {
    struct Case {
        BlendStyle style;
        float midpoint;
    };
    // The In and Out variants mirror each other, so their midpoints add up to 1: 0.375 with 0.625,
    // and 0.125 with 0.875.
    const Case cases[] = {{BlendStyle::EaseInOut, 0.5f}, {BlendStyle::EaseIn, 0.375f}, {BlendStyle::EaseOut, 0.625f},
                          {BlendStyle::HardIn, 0.125f},  {BlendStyle::HardOut, 0.875f}, {BlendStyle::Linear, 0.5f},
                          {BlendStyle::Cut, 1.0f}};
    for (const Case& c : cases) {
        const BlendDefinition blend{c.style, 1.0f, {}};
        SCOPED_TRACE(static_cast<int>(c.style));
        // A cut is left out at time zero because it has no ramp that starts from 0.
        if (c.style != BlendStyle::Cut) {
            EXPECT_FLOAT_EQ(blendWeight(blend, 0.0f), 0.0f);
        }
        EXPECT_FLOAT_EQ(blendWeight(blend, 0.5f), c.midpoint);
        EXPECT_FLOAT_EQ(blendWeight(blend, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(blendWeight(blend, 2.0f), 1.0f) << "clamped";
    }
    // Values between keys are interpolated linearly: 0.25 lies half way from 0 to 0.8, giving 0.4,
    // and 0.75 half way from 0.8 to 1, giving 0.9.
    const BlendDefinition custom{BlendStyle::Custom, 1.0f, {{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}}};
    EXPECT_FLOAT_EQ(blendWeight(custom, 0.25f), 0.4f);
    EXPECT_FLOAT_EQ(blendWeight(custom, 0.75f), 0.9f);
    EXPECT_FLOAT_EQ(blendWeight({BlendStyle::Custom, 1.0f, {}}, 0.3f), 0.3f) << "no keys: linear";
    // A zero duration makes a cut whatever the style, the counterpart of a Cut style that ignores
    // its duration.
    EXPECT_TRUE((BlendDefinition{BlendStyle::Linear, 0.0f, {}}.isCut()));
}

TEST_F(CameraBrainTest, TheOverrideProviderIsAskedOncePerChangeAndItsBlendIsUsed) {
    brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
    struct Call {
        VirtualCamera* from;
        VirtualCamera* to;
        BlendStyle defaultStyle;
    };
    std::vector<Call> calls;
    bool cutNext = true;  // a one-shot override, as a camera manager's cut sets it
    // The callback holds references to the locals calls and cutNext, while the brain belongs to
    // the fixture and outlives them. Clearing the provider at the end of the test ends that
    // dependency.
    brain->setBlendOverrideProvider([&](VirtualCamera* from, VirtualCamera* to, const BlendDefinition& fallback) {
        calls.push_back({from, to, fallback.style});
        if (!cutNext) return fallback;
        cutNext = false;
        return BlendDefinition{BlendStyle::Cut, 0.0f, {}};
    });
    EXPECT_TRUE(brain->hasBlendOverrideProvider());
    VirtualCamera& a = vcam("a", 10, {0, 0, 0});
    VirtualCamera& b = vcam("b", 0, {8, 0, 0});
    frames(3);
    EXPECT_TRUE(calls.empty()) << "the first camera is cut to without asking";

    b.setPriority(11);
    // Three frames but one call: the provider is consulted at the change, not on each frame that
    // follows.
    frames(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].from, &a);
    EXPECT_EQ(calls[0].to, &b);
    EXPECT_EQ(calls[0].defaultStyle, BlendStyle::Linear);
    EXPECT_FALSE(brain->isBlending()) << "the provider's cut";
    expectNear(eyePosition(), {8, 0, 0});

    a.setPriority(12);
    frames(1);
    ASSERT_EQ(calls.size(), 2u) << "asked again for the second change, once";
    EXPECT_TRUE(brain->isBlending()) << "the default blend this time";
    // With the starting frame before them, these four bring the linear blend from x = 8 to x = 0
    // to its middle, 4.
    frames(4);
    expectNear(eyePosition(), {4, 0, 0});
    EXPECT_EQ(calls.size(), 2u);

    brain->clearBlendOverrideProvider();
    EXPECT_FALSE(brain->hasBlendOverrideProvider());
}

TEST_F(CameraBrainTest, DisablingOrDestroyingTheLiveCameraFallsBackToTheNext) {
    brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
    VirtualCamera& first = vcam("first", 30, {0, 0, 0});
    VirtualCamera& second = vcam("second", 20, {8, 0, 0});
    VirtualCamera& third = vcam("third", 10, {0, 8, 0});
    // Records each activation as an outgoing and incoming pair, in order, for the checks near the
    // end.
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    brain->cameraActivated.add([&](VirtualCamera* from, VirtualCamera* to) { changes.emplace_back(from, to); });
    frames(1);
    first.setEnabled(false);
    frames(5);  // the change, then half of the blend
    EXPECT_EQ(brain->activeVirtualCamera(), &second);
    expectNear(eyePosition(), {4, 0, 0});

    // Destruction is deferred, so the blend runs one more frame, from x = 4 to x = 5, before the
    // camera disappears. That is why the next blend must start beyond 4.
    world.destroy(&second.sceneObject());
    frames(1);  // destroyed at the end of that frame
    frames(1);  // the change: blends from where the view was, as the outgoing camera is gone
    EXPECT_EQ(brain->activeVirtualCamera(), &third);
    EXPECT_TRUE(brain->isBlending());
    const glm::vec3 start = eyePosition();
    frames(8);
    EXPECT_FALSE(brain->isBlending());
    expectNear(eyePosition(), {0, 8, 0});
    EXPECT_GT(start.x, 4.0f) << "the blend started where the view was, not at the new camera";

    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(static_cast<VirtualCamera*>(nullptr), &first));
    // A disabled camera still exists and is reported as the outgoing one, whereas a destroyed one
    // is reported as null. The address of the destroyed camera is only compared, never followed.
    EXPECT_EQ(changes[1], std::make_pair(&first, &second));
    EXPECT_EQ(changes[2], std::make_pair(static_cast<VirtualCamera*>(nullptr), &third));

    // The first camera is still disabled and the second is gone, so this leaves no candidate.
    third.setEnabled(false);
    frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    expectNear(eyePosition(), {0, 8, 0});  // with nothing live the camera stays put
}

TEST_F(CameraBrainTest, AChangeDuringABlendStartsFromTheBlendedPose) {
    brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
    vcam("a", 10, {0, 0, 0});
    VirtualCamera& b = vcam("b", 0, {8, 0, 0});
    VirtualCamera& c = vcam("c", 0, {0, 8, 0});
    frames(1);
    b.setPriority(11);
    frames(5);
    expectNear(eyePosition(), {4, 0, 0});
    c.setPriority(12);
    frames(1);
    expectNear(eyePosition(), {4, 0, 0});  // no jump at the change
    // Half way from the frozen pose {4, 0, 0} to {0, 8, 0} is {2, 4, 0}. If the start had jumped
    // to b, or the old blend had kept running underneath, the result would be {4, 4, 0}.
    frames(4);
    expectNear(eyePosition(), {2, 4, 0});
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsPlaceAndAimTheCamera) {
    brain->defaultBlend = {BlendStyle::Cut, 0.0f, {}};
    SceneObject& player = world.createObject("player");
    player.transform().setPosition({2, 0, 3});
    // A position far from the target, so the checks pass only if following replaces it.
    VirtualCamera& v = vcam("follow", 10, {100, 100, 100});
    v.follow = &player;
    v.lookAt = &player;
    // The player is not rotated, so the offset simply adds: {2, 0, 3} + {0, 6, -8} = {2, 6, -5}.
    // The aim point is {2, 6, 3}, straight ahead along +z.
    v.followOffset = {0, 6, -8};
    v.trackedObjectOffset = {0, 6, 0};  // aim level with the camera: the view is horizontal
    v.lens.dutch = 90.0f;
    frames(1);
    expectNear(eyePosition(), {2, 6, -5});
    expectNear(eye.transform().forward(), {0, 0, 1});
    expectNear(eye.transform().up(), {-1, 0, 0});  // a quarter dutch roll turns up to the left

    player.transform().setPosition({-2, 0, 3});
    frames(1);
    expectNear(eyePosition(), {-2, 6, -5});  // follows the target each frame
}

TEST(CameraTypes, VirtualCamerasAndTheBrainLoadFromData) {
    // The component types must be registered before the text is parsed, as the template looks them
    // up by name.
    registerCameraTypes(TypeRegistry::instance());
    World world;
    // The two targets use different path forms, one relative to the camera's own object and one
    // absolute from the root, and both must resolve to the same player.
    auto tmpl = Template::fromText(R"({"name": "Rig", "children": [
        {"name": "Player", "position": [1, 0, 0]},
        {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 42, "follow": "../Player",
            "lookAt": "/Rig/Player", "followOffset": [0, 5, -5], "trackedObjectOffset": [0, 1, 0],
            "lens": {"fieldOfView": 35, "nearClip": 0.5, "farClip": 90, "dutch": 5}}]},
        {"name": "Eye", "components": [{"type": "CameraBrain", "ignoreTimeScale": true,
            "defaultBlend": {"style": "Custom", "duration": 0.75, "curve": [[0, 0], [1, 1]]}}]}]})",
                                   "rig.json");
    ASSERT_TRUE(tmpl);
    SceneObject* rig = world.instantiate(*tmpl);
    ASSERT_TRUE(rig);
    auto* v = rig->transform().find("Cam")->sceneObject().getComponent<VirtualCamera>();
    auto* brain = rig->transform().find("Eye")->sceneObject().getComponent<CameraBrain>();
    ASSERT_TRUE(v && brain);
    SceneObject* player = &rig->transform().find("Player")->sceneObject();
    EXPECT_EQ(v->priority, 42);
    EXPECT_EQ(v->follow.get(), player);
    EXPECT_EQ(v->lookAt.get(), player);
    EXPECT_FLOAT_EQ(v->lens.farClip, 90.0f);
    EXPECT_FLOAT_EQ(v->lens.dutch, 5.0f);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Custom);
    EXPECT_FLOAT_EQ(brain->defaultBlend.duration, 0.75f);
    EXPECT_EQ(brain->defaultBlend.curve.size(), 2u);
    EXPECT_TRUE(brain->ignoreTimeScale);

    LogCapture log;
    // One tick is enough despite the 0.75 s blend, because the first camera is cut to. The eye
    // lands on the player's {1, 0, 0} plus the follow offset, even without a CameraComponent to
    // receive the lens.
    world.tick(0.1f);
    EXPECT_EQ(brain->activeVirtualCamera(), v);
    expectNear(brain->sceneObject().transform().position(), {1, 5, -5});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "CameraBrain on /Rig/Eye: no CameraComponent on its object; only the pose is written"));
}

TEST(CameraTypes, BrokenDataNamesTheField) {
    // The registry is shared by the whole process, so registering the same types again after
    // another test has to be tolerated.
    registerCameraTypes(TypeRegistry::instance());
    World world;
    struct Case {
        const char* component;
        const char* error;
    };
    // Each message leads from the file through the object path and component to the exact field.
    // The last case shows that an unresolvable object path already fails at load, before anything
    // is instantiated.
    const Case cases[] = {
        {R"({"type": "CameraBrain", "defaultBlend": {"style": "Smooth"}})",
         "bad.json: /A:CameraBrain.defaultBlend.style: \"Smooth\" is not a BlendStyle (one of: Cut, EaseInOut, EaseIn, "
         "EaseOut, HardIn, HardOut, Linear, Custom)"},
        {R"({"type": "CameraBrain", "defaultBlend": {"time": 1}})",
         "bad.json: /A:CameraBrain.defaultBlend.time: unknown field of BlendDefinition"},
        {R"({"type": "VirtualCamera", "lens": {"fov": 40}})", "bad.json: /A:VirtualCamera.lens.fov: unknown field of Lens"},
        {R"({"type": "VirtualCamera", "follow": "/Nowhere"})", "bad.json: /A:VirtualCamera.follow: no object at path \"/Nowhere\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Wraps the component in a minimal object named A, which is where /A in the expected
        // messages comes from.
        const std::string text = std::string(R"({"name": "A", "components": [)") + c.component + "]}";
        EXPECT_EQ(Template::fromText(text, "bad.json"), nullptr) << c.component;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error))
            << c.component << "\nfirst error: " << (log.lines().empty() ? "" : log.lines().front().text);
    }
}
