/*
 * Drives particle effects through a whole World: objects get an effect component, the world is
 * ticked, and the outcome is read either from the component's own ParticleSystem or from the quads
 * that the component system contributes to a render list. The Effects fixture gives each test a
 * new world and empties the shared caches first. Its ticks last 0.125 s, which a float holds
 * exactly, so ages and cycle times can be checked closely. The determinism test stands outside the
 * fixture because it builds one world per seed. The last tests build objects from JSON text and
 * check hooks, error messages and the nesting limit.
 */
#include "engine/particles/ParticleSystemComponent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleComponentSystem.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/particles/ParticleSettingsLoader.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// Motionless, long-lived particles: `burst` of them at the start of each cycle, nothing else.
ParticleSystemSettings still(int burst, const char* name = "Test") {
    ParticleSystemSettings s;
    s.name = name;
    s.duration = 1.0f;
    s.looping = false;
    // 100 s outlasts the time simulated by the tests here, so a count equals the number emitted
    // unless something clears the particles.
    s.startLifetime = FloatRange::constant(100.0f);
    s.startSpeed = FloatRange::constant(0.0f);
    s.emissionRate = 0.0f;
    s.shape.type = EmitterShapeType::Point;
    // A count of 0 adds no burst at all, so still(0) emits nothing until a test sets an emission
    // rate.
    if (burst > 0) s.bursts.push_back({0.0f, burst});
    return s;
}

// Compares each axis with a tolerance of 1e-4, because positions that went through a rotation or a
// parent transform carry rounding error.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Effects : ::testing::Test {
    World world;

    // The world is new for each test, but the type registry, content root and caches are shared by
    // the whole process. Registration therefore runs again on the same registry for each test and
    // has to tolerate being repeated.
    void SetUp() override {
        registerParticleTypes(TypeRegistry::instance());
        setContentRoot(std::string(HAT_TEST_DATA_DIR) + "/content");
        clearParticleSettingsCache();
        Template::clearCache();
    }

    // Takes the settings by value, so a test can go on using its own copy. With playOnEnable false
    // the effect stays idle until play() or simulate() is called on it.
    ParticleSystemComponent& effectOn(SceneObject& object, ParticleSystemSettings settings, bool playOnEnable = true) {
        return *object.addComponent<ParticleSystemComponent>(std::move(settings), playOnEnable);
    }

    // Rounds to the nearest whole number of frames, so that a division landing just below an
    // integer does not lose the last one: run(1.0f) ticks 8 times, run(0.5f) 4 times.
    void run(float seconds, float frame = 0.125f) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) world.tick(frame);
    }

    // Every drawn particle's world position, ordered by x.
    std::vector<glm::vec3> drawnPositions() {
        render::RenderList list;
        // Asks the system for its quads directly instead of reading a rendered frame, so the
        // result shows the effects as they stand at the moment of the call.
        world.getOrAddSystem<ParticleComponentSystem>().contribute(list, list.settings.camera);
        std::vector<glm::vec3> out;
        for (const render::ParticleQuad& q : list.particles()) out.push_back(q.position);
        std::sort(out.begin(), out.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
        return out;
    }
};

}  // namespace

TEST_F(Effects, WorldSpaceParticlesStayWhereTheMovingObjectEmittedThem) {
    SceneObject& parent = world.createObject("Parent");
    SceneObject& emitter = world.createObject("Emitter", &parent.transform());
    emitter.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    ParticleSystemSettings s = still(1);
    s.looping = true;  // one particle at the start of every 1 s cycle
    s.simulationSpace = SimulationSpace::World;
    effectOn(emitter, s);

    world.tick(0.125f);
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    // The first particle is born at t = 0 with the parent at the origin, the second at t = 1 s
    // with the parent at x = 10. Nine ticks in all end at 1.125 s, so exactly two cycles have
    // begun.
    run(1.0f);  // into the second cycle

    const std::vector<glm::vec3> drawn = drawnPositions();
    ASSERT_EQ(drawn.size(), 2u);
    expectNear(drawn[0], {0.0f, 1.0f, 0.0f});
    expectNear(drawn[1], {10.0f, 1.0f, 0.0f});
}

TEST_F(Effects, LocalSpaceParticlesMoveWithTheirObject) {
    SceneObject& parent = world.createObject("Parent");
    SceneObject& emitter = world.createObject("Emitter", &parent.transform());
    emitter.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    effectOn(emitter, still(3));

    world.tick(0.125f);
    parent.transform().setPosition({10.0f, 0.0f, -2.0f});
    world.tick(0.125f);

    const std::vector<glm::vec3> drawn = drawnPositions();
    ASSERT_EQ(drawn.size(), 3u);
    // All three were born at the emitter's own origin and have no speed, so each must lie at the
    // parent's (10, 0, -2) plus the local offset (0, 1, 0).
    for (const glm::vec3& p : drawn) expectNear(p, {10.0f, 1.0f, -2.0f});
}

TEST_F(Effects, TheEmitterFacesTheObjectsForward) {
    SceneObject& nozzle = world.createObject("Nozzle");
    // A quarter turn about +Y takes +Z to +X, so the velocity has to come out as (2, 0, 0).
    nozzle.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    ParticleSystemSettings s = still(1);
    // In world space the stored velocity is in world axes, so it can be compared with the object's
    // forward without turning it first.
    s.simulationSpace = SimulationSpace::World;
    s.startSpeed = FloatRange::constant(2.0f);
    s.shape.type = EmitterShapeType::Cone;
    s.shape.angle = 0.0f;
    s.shape.radius = 0.0f;  // straight along the emitter's +Z
    ParticleSystemComponent& fx = effectOn(nozzle, s);

    world.tick(0.125f);
    ASSERT_EQ(fx.particleSystem()->particleCount(), 1);
    expectNear(fx.particleSystem()->particles()[0].velocity, 2.0f * nozzle.transform().forward());
    expectNear(nozzle.transform().forward(), {1.0f, 0.0f, 0.0f});
}

TEST_F(Effects, EffectsStandStillWhileTheGameIsPaused) {
    SceneObject& emitter = world.createObject("Emitter");
    ParticleSystemSettings s = still(0);
    s.looping = true;
    s.emissionRate = 8.0f;  // one particle per 0.125 s frame
    ParticleSystemComponent& fx = effectOn(emitter, s);
    run(0.5f);
    ASSERT_EQ(fx.particleSystem()->particleCount(), 4);
    // The world still ticks at a time scale of 0, but no time passes for the effects, so nothing
    // is born and nothing ages.
    world.time().timeScale = 0.0f;
    run(0.5f);
    EXPECT_EQ(fx.particleSystem()->particleCount(), 4);
    // Births fall at 0.125, 0.25, 0.375 and 0.5 s, so the oldest particle is 0.5 - 0.125 = 0.375 s
    // old. The paused half second must not add to that.
    EXPECT_FLOAT_EQ(fx.particleSystem()->particles()[0].age, 0.375f) << "born at the end of the first frame";
}

TEST_F(Effects, PlayAndStopReachTheSettingsChildrenOnlyWithChildren) {
    SceneObject& emitter = world.createObject("Emitter");
    ParticleSystemSettings s = still(1, "Root");
    // This child is part of the settings, so it lives inside the same component's ParticleSystem.
    // The next test covers the other kind, effects on child objects.
    s.children.push_back(still(1, "Child"));
    ParticleSystemComponent& fx = effectOn(emitter, s, false);
    ParticleSystem& root = *fx.particleSystem();
    ParticleSystem& child = *root.child(0);
    EXPECT_FALSE(fx.isAlive());

    fx.play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // The root is playing already, so this call only has to add the child. The root's count of 1
    // after the tick shows that it still bursts once.
    fx.play(true);
    EXPECT_TRUE(child.isPlaying());
    world.tick(0.125f);
    EXPECT_EQ(root.particleCount(), 1);
    EXPECT_EQ(child.particleCount(), 1);

    fx.stop(false);
    EXPECT_TRUE(root.isStopped());
    EXPECT_TRUE(child.isPlaying());
    // The root was stopped by the call before, yet clearing must still empty it along with the
    // child.
    fx.stop(true, ParticleSystemComponent::StopBehaviour::StopEmittingAndClear);
    EXPECT_TRUE(child.isStopped());
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_EQ(root.particleCount(), 0);
    EXPECT_FALSE(fx.isAlive(true));
}

TEST_F(Effects, WithChildrenReachesTheEffectsOfActiveEnabledDescendants) {
    SceneObject& top = world.createObject("Top");
    SceneObject& mid = world.createObject("Mid", &top.transform());
    SceneObject& low = world.createObject("Low", &mid.transform());
    SceneObject& hidden = world.createObject("Hidden", &top.transform());
    SceneObject& off = world.createObject("Off", &top.transform());
    // still(0) emits nothing, so in this test isAlive() depends on whether an effect is playing
    // and not on leftover particles.
    ParticleSystemComponent& topFx = effectOn(top, still(0), false);
    ParticleSystemComponent& besideFx = effectOn(top, still(0), false);  // same object: a sibling, not a child
    ParticleSystemComponent& midFx = effectOn(mid, still(0), false);
    ParticleSystemComponent& lowFx = effectOn(low, still(0), false);
    ParticleSystemComponent& hiddenFx = effectOn(hidden, still(0), false);
    ParticleSystemComponent& offFx = effectOn(off, still(0), false);
    // One effect is ruled out through its object, the other through the component itself. Both
    // must be off before play() walks the hierarchy.
    hidden.setActive(false);
    offFx.setEnabled(false);

    LogCapture log;
    topFx.play(true);
    EXPECT_TRUE(topFx.isPlaying());
    EXPECT_TRUE(midFx.isPlaying());
    EXPECT_TRUE(lowFx.isPlaying());
    EXPECT_FALSE(besideFx.isPlaying());
    EXPECT_FALSE(hiddenFx.isPlaying());
    EXPECT_FALSE(offFx.isPlaying());
    EXPECT_TRUE(log.lines().empty()) << "skipping inactive and disabled effects is silent";

    // With Top and Mid stopped singly, only Low still plays. The tree has to count as alive
    // through a grandchild although the effect between them has stopped.
    topFx.stop(false);
    midFx.stop(false);
    EXPECT_FALSE(topFx.isAlive(false));
    EXPECT_TRUE(topFx.isAlive(true)) << "Low still plays";
    topFx.stop(true);
    EXPECT_FALSE(lowFx.isPlaying());
    EXPECT_FALSE(topFx.isAlive(true));

    topFx.play(false);
    EXPECT_FALSE(midFx.isPlaying());
    // simulate() reaches descendants as well and leaves them paused at the simulated time. It
    // starts from Mid here, so the walk works from any level, not only from the top.
    midFx.simulate(0.5f, true);
    EXPECT_TRUE(lowFx.particleSystem()->isPaused());
    EXPECT_FLOAT_EQ(lowFx.particleSystem()->time(), 0.5f);
}

TEST_F(Effects, ADisabledEffectIsClearedRefusesControlAndReplaysWhenEnabledAgain) {
    SceneObject& emitter = world.createObject("Emitter");
    ParticleSystemComponent& fx = effectOn(emitter, still(2));
    // This reference is used until the end of the test: the system stays in the world when its
    // last effect leaves, with a component count of 0.
    auto& particles = *world.system<ParticleComponentSystem>();
    world.tick(0.125f);
    ASSERT_EQ(fx.particleSystem()->particleCount(), 2);
    EXPECT_EQ(particles.componentCount(), 1u);

    // Disabling takes effect at once, without a tick: the particles go and the component leaves
    // the system's count.
    fx.setEnabled(false);
    EXPECT_EQ(fx.particleSystem()->particleCount(), 0);
    EXPECT_FALSE(fx.isAlive());
    EXPECT_EQ(particles.componentCount(), 0u);
    LogCapture log;
    // A direct play() on a disabled effect is refused with a warning that names the object's path,
    // whereas the walk over children skips such effects silently.
    fx.play();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"ParticleSystemComponent on /Emitter: Play while disabled or inactive; ignored"});

    fx.setEnabled(true);
    // No play() is needed here: playOnEnable is true for this effect, so enabling it starts the
    // cycle afresh and the burst of 2 comes again.
    world.tick(0.125f);
    EXPECT_EQ(fx.particleSystem()->particleCount(), 2);

    world.destroyImmediate(&emitter);
    EXPECT_EQ(particles.componentCount(), 0u);
}

TEST_F(Effects, PlayingEffectsAppearAsCameraFacingQuads) {
    SceneObject& emitter = world.createObject("Emitter");
    emitter.transform().setPosition({3.0f, 0.0f, 1.0f});
    emitter.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    ParticleSystemSettings s = still(4);
    s.startSize = FloatRange::constant(0.5f);
    s.startColour = {1.0f, 0.5f, 0.25f, 1.0f};
    // The box gives the particles differing local positions, so a quad paired with the wrong
    // particle, or drawn without the emitter's transform, would not match below.
    s.shape.type = EmitterShapeType::Box;
    s.shape.boxSize = glm::vec3(2.0f);  // local positions spread over a box
    ParticleSystemSettings child = still(1, "Flash");
    child.localPosition = {0.0f, 0.0f, 2.0f};  // 2 m ahead of the emitter
    s.children.push_back(child);
    ParticleSystemComponent& fx = effectOn(emitter, s);
    world.tick(0.125f);

    render::RenderList list;
    world.system<ParticleComponentSystem>()->contribute(list, list.settings.camera);
    ASSERT_EQ(list.particles().size(), 5u);
    const ParticleSystem& root = *fx.particleSystem();
    // The root's quads come first, in the order of its particles, and the settings child's single
    // quad follows at index 4.
    for (int i = 0; i < 4; ++i) {
        const render::ParticleQuad& q = list.particles()[static_cast<std::size_t>(i)];
        const Particle& p = root.particles()[static_cast<std::size_t>(i)];
        expectNear(q.position, emitter.transform().transformPoint(p.position));
        EXPECT_FLOAT_EQ(q.size, 0.5f);
        EXPECT_EQ(q.color, glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
        EXPECT_TRUE(q.cameraFacing);
    }
    // The child's offset (0, 0, 2) becomes (2, 0, 0) under the emitter's quarter turn, and the
    // emitter stands at (3, 0, 1).
    expectNear(list.particles()[4].position, {5.0f, 0.0f, 1.0f});  // forward is +X

    fx.stop(true, ParticleSystemComponent::StopBehaviour::StopEmittingAndClear);
    // The list is emptied first so that the check sees only what the second contribute() call
    // adds.
    list.clear();
    world.system<ParticleComponentSystem>()->contribute(list, list.settings.camera);
    EXPECT_TRUE(list.particles().empty());
}

TEST_F(Effects, TheRenderSystemDrawsTheParticlesOfTheSameFrame) {
    SceneObject& a = world.createObject("A");
    SceneObject& b = world.createObject("B");
    effectOn(a, still(3));
    effectOn(b, still(2));
    world.tick(0.125f);
    auto* rendering = world.system<render::RenderSystem>();
    ASSERT_TRUE(rendering) << "effects add a headless RenderSystem when the world has none";
    // The bursts of 3 and 2 are born during this very tick, so finding all 5 means that the list
    // was built after the effects were updated.
    EXPECT_EQ(rendering->lastFrameList().particles().size(), 5u);
    // Two effects make one contributor: the component system joins the frame once, not once per
    // effect.
    EXPECT_EQ(rendering->contributorCount(), 1u);

    world.destroyImmediate(&a);
    world.tick(0.125f);
    EXPECT_EQ(rendering->lastFrameList().particles().size(), 2u);
    // No tick follows this call, so the contributor has to leave as soon as the last effect is
    // destroyed.
    world.destroyImmediate(&b);
    EXPECT_EQ(rendering->contributorCount(), 0u) << "the last effect takes the system out of the frame";
}

TEST(EffectDeterminism, TheSameWorldSeedReplaysTheSameParticles) {
    const auto runWithSeed = [](std::uint64_t seed) {
        World world;
        // The seed is set before the effect exists, so whatever the effect draws from the world's
        // generator comes after it.
        world.random().setSeed(seed);
        SceneObject& emitter = world.createObject("Emitter");
        ParticleSystemSettings s;
        s.startSpeed = FloatRange::between(1.0f, 4.0f);
        s.startSize = FloatRange::between(0.1f, 0.3f);
        s.emissionRate = 40.0f;
        s.shape.type = EmitterShapeType::Sphere;
        emitter.addComponent<ParticleSystemComponent>(s);
        for (int i = 0; i < 20; ++i) world.tick(1.0f / 30.0f);
        render::RenderList list;
        world.system<ParticleComponentSystem>()->contribute(list, list.settings.camera);
        std::vector<float> values;
        for (const render::ParticleQuad& q : list.particles()) {
            values.insert(values.end(), {q.position.x, q.position.y, q.position.z, q.size});
        }
        return values;
    };
    const std::vector<float> first = runWithSeed(7);
    // 20 frames of 1/30 s at 40 per second make about 26 particles of four floats each. Asking for
    // more than 40 floats keeps the comparisons below from passing on nearly empty lists.
    ASSERT_GT(first.size(), 40u);
    EXPECT_EQ(runWithSeed(7), first);
    EXPECT_NE(runWithSeed(8), first);
}

TEST_F(Effects, SettingsComeInlineOrFromAFileAndHooksControlThem) {
    // The two forms of "settings" stand side by side: Hit holds them inline as an object, while
    // its child Spark names a file under the content root.
    auto tmpl = Template::fromText(R"({"name": "Hit", "components": [{"type": "ParticleSystemComponent",
        "playOnEnable": false,
        "settings": {"name": "Burst", "duration": 1, "looping": false, "startLifetime": 2, "startSpeed": 0,
                     "emissionRate": 0, "bursts": [{"time": 0, "count": 4}], "shape": {"type": "point"}}}],
        "children": [{"name": "Spark", "components": [{"type": "ParticleSystemComponent", "playOnEnable": false,
                                                       "settings": "effects/hit.json"}]}]})",
                                   "fx.json");
    ASSERT_TRUE(tmpl);
    SceneObject* hit = world.instantiate(*tmpl);
    ASSERT_TRUE(hit);
    ParticleSystemComponent& fx = *hit->getComponent<ParticleSystemComponent>();
    ParticleSystemComponent& spark = *hit->transform().find("Spark")->sceneObject().getComponent<ParticleSystemComponent>();
    EXPECT_EQ(fx.settings().name, "Burst");
    EXPECT_EQ(spark.settings().name, "Hit");
    ASSERT_EQ(spark.particleSystem()->childCount(), 1u);
    EXPECT_FALSE(fx.isAlive());

    const TypeRegistry& registry = TypeRegistry::instance();
    // The hook gets no argument and is invoked on Hit alone, yet Spark plays too, so it covers
    // child objects.
    ASSERT_TRUE(registry.invoke(fx, "Play"));
    world.tick(0.125f);
    EXPECT_EQ(fx.particleSystem()->particleCount(), 4);
    // The 12 here and the 1 below come from effects/hit.json in the test data, so changing that
    // file means changing these numbers.
    EXPECT_EQ(spark.particleSystem()->particleCount(), 12);
    EXPECT_EQ(spark.particleSystem()->child(0)->particleCount(), 1);

    ASSERT_TRUE(registry.invoke(fx, "Stop"));
    EXPECT_FALSE(spark.isPlaying());
    EXPECT_TRUE(fx.isAlive()) << "stopped effects keep their particles";
    ASSERT_TRUE(registry.invoke(fx, "Clear"));
    EXPECT_FALSE(fx.isAlive());

    // Both effects were stopped and cleared, so simulate has to start over: the burst at time 0
    // comes again and its particles are 0.5 s old.
    ASSERT_TRUE(registry.invoke(fx, "Simulate", HookArgument{0.5f}));
    EXPECT_TRUE(spark.particleSystem()->isPaused());
    ASSERT_EQ(spark.particleSystem()->particleCount(), 12);
    EXPECT_FLOAT_EQ(spark.particleSystem()->particles()[0].age, 0.5f);
}

TEST_F(Effects, BrokenSettingsNameTheDataFileObjectAndField) {
    struct Case {
        const char* settings;
        // The part of the message after the shared prefix. It begins with a dot when a field
        // inside the settings is at fault and with a colon when the value as a whole is.
        const char* error;
    };
    // Messages read as file, object path, component and field, so the first case gives "fx.json:
    // /Hit:ParticleSystemComponent.settings.duration: expected seconds > 0". For a broken side
    // file, the place that refers to it comes first and the field within it second.
    const std::string prefix = "fx.json: /Hit:ParticleSystemComponent.settings";
    const Case cases[] = {
        {R"({"duration": 0})", ".duration: expected seconds > 0"},
        {R"({"children": [{"name": "Embers", "startSize": -1}]})", ".children[0].startSize: expected values >= 0"},
        {R"({"shape": {"type": "star"}})", R"(.shape.type: expected "point", "sphere", "cone" or "box", got "star")"},
        {"3", R"(: expected a particle system object or a content path such as "effects/hit.json")"},
        {R"("effects/missing.json")", R"(: cannot read particle settings "effects/missing.json")"},
        {R"("effects/broken.json")", ": effects/broken.json: /broken.duration: expected seconds > 0"},
        {R"("../sparks.json")",
         R"(: particle settings path "../sparks.json" must be relative to the content folder, without "..")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        LogCapture log;
        // The settings are pasted in as raw JSON, which is why the path cases carry their own
        // quotes.
        const std::string text = std::string(R"({"name": "Hit", "components": [{"type": "ParticleSystemComponent", "settings": )") +
                                 c.settings + "}]}";
        EXPECT_FALSE(Template::fromText(text, "fx.json"));
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], prefix + c.error);
    }
}

TEST_F(Effects, UnknownInlineFieldsAreWarnedAboutWhereTheyStand) {
    LogCapture log;
    auto tmpl = Template::fromText(R"({"name": "Hit", "components": [{"type": "ParticleSystemComponent",
        "settings": {"emisionRate": 3}}]})",
                                   "fx.json");
    // An unknown field costs a warning but not the template, unlike the bad values in the test
    // above.
    EXPECT_TRUE(tmpl);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "fx.json: /Hit:ParticleSystemComponent.settings.emisionRate: unknown field, ignored"));
}

TEST_F(Effects, InlineSettingsNestedTensOfThousandsDeepAreRefusedAtTheLimit) {
    // Scene data is not bounded by the side files' parser, so only the reader's limit stands
    // between such data and the end of the stack.
    std::string settings = R"({"name": "fx")";
    constexpr int kLevels = 20000;
    for (int i = 0; i < kLevels; ++i) settings += R"(, "children": [{"name": "c")";
    // Each level opened one array and one object, so each needs "}]" to close. The single "}"
    // after the loop closes the outermost settings.
    for (int i = 0; i < kLevels; ++i) settings += "}]";
    settings += "}";
    LogCapture log;
    const std::string text =
        R"({"name": "Hit", "components": [{"type": "ParticleSystemComponent", "settings": )" + settings + "}]}";
    EXPECT_FALSE(Template::fromText(text, "fx.json"));
    std::string field = "settings";
    // The reported path has one ".children[0]" per permitted level, and the refused field is the
    // next ".children". The path follows the constant, but the 16 in the message is written out,
    // so a new limit needs a change there too.
    for (int i = 0; i < ParticleSystemSettings::kMaxChildDepth; ++i) field += ".children[0]";
    EXPECT_EQ(log.texts(LogLevel::Error).at(0),
              "fx.json: /Hit:ParticleSystemComponent." + field + ".children: particle systems nest deeper than 16 levels");
}
