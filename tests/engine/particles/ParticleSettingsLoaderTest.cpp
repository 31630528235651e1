/*
 * Checks the JSON reader for particle systems through its two entry points: one opens a file from
 * the test data directory, the other parses a string under a file name that heads its messages.
 * Both return an optional, so a failure is an empty result plus an error in the log, which a
 * LogCapture collects. The table of bad inputs compares whole messages, so rewording one in the
 * loader means changing it here too.
 */
#include "engine/particles/ParticleSettingsLoader.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::EmitterShapeType;
using engine::FloatRange;
using engine::LogLevel;

TEST(ParticleSettingsLoader, ReadsEveryFieldOfAFile) {
    engine::LogCapture capture;
    const auto loaded = engine::loadParticleSystemSettings(HAT_TEST_DATA_DIR "/sparks.json");
    ASSERT_TRUE(loaded.has_value());
    // Unknown fields log a warning, so an empty log also shows that the loader recognised all the
    // fields in the file.
    EXPECT_TRUE(capture.lines().empty());
    const engine::ParticleSystemSettings& s = *loaded;

    EXPECT_EQ(s.name, "Sparks");
    EXPECT_FLOAT_EQ(s.duration, 1.5f);
    EXPECT_FALSE(s.looping);
    EXPECT_FLOAT_EQ(s.startDelay, 0.25f);
    EXPECT_EQ(s.startLifetime, FloatRange::between(0.5f, 1.0f));
    EXPECT_EQ(s.startSpeed, FloatRange::constant(3.0f));
    EXPECT_EQ(s.startColour, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));  // alpha defaults to opaque
    EXPECT_EQ(s.maxParticles, 200);
    EXPECT_FLOAT_EQ(s.emissionRate, 40.0f);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(s.bursts[1].time, 1.0f);
    EXPECT_EQ(s.bursts[1].count, 10);
    EXPECT_EQ(s.shape.type, EmitterShapeType::Cone);
    EXPECT_NEAR(s.shape.angle, glm::radians(30.0f), 1e-6f);  // degrees in the file
    EXPECT_EQ(s.simulationSpace, engine::SimulationSpace::World);
    EXPECT_NEAR(s.sizeOverLifetime.evaluate(0.25f), 0.75f, 1e-6f);
    EXPECT_NEAR(s.colourOverLifetime.evaluate(0.5f).a, 0.5f, 1e-6f);

    ASSERT_EQ(s.children.size(), 2u);
    const auto& smoke = s.children[0];
    EXPECT_EQ(smoke.name, "Smoke");
    EXPECT_EQ(smoke.shape.type, EmitterShapeType::Sphere);
    EXPECT_EQ(smoke.localPosition, glm::vec3(0, 1, 0));
    // Checks the direction of the turn as well as its size: +90 degrees about Y carries +x to -z,
    // while -90 would give z = +1.
    const glm::vec3 turnedX = smoke.localRotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(turnedX.z, -1.0f, 1e-5f);  // 90 degrees about Y
    // A child without a name is called by its place in the array; the same form appears in error
    // paths, as in /Fire/Smoke/children[0].
    EXPECT_EQ(s.children[1].name, "children[1]");
    EXPECT_EQ(s.children[1].shape.boxSize, glm::vec3(1, 2, 3));
}

TEST(ParticleSettingsLoader, ErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The path starts with the system's name, or with the file name less its extension when it has
    // none, and adds one part per child. Ranges are half open where shown: a burst at time 1 in a
    // system lasting 1 second is refused. A fractional count such as 2.5 is an error and is not
    // rounded.
    const Case cases[] = {
        {R"({"duration": "long"})", "fx.json: /fx.duration: expected a number, found string"},
        {R"({"duration": 0})", "fx.json: /fx.duration: expected seconds > 0"},
        {R"({"name": "Fire", "startLifetime": [2, 1]})", "fx.json: /Fire.startLifetime: expected [min, max] with min <= max"},
        {R"({"startLifetime": 0})", "fx.json: /fx.startLifetime: expected values > 0"},
        {R"({"maxParticles": 2.5})", "fx.json: /fx.maxParticles: expected an integer in 0..100000"},
        {R"({"looping": 1})", "fx.json: /fx.looping: expected true or false"},
        {R"({"startColour": [1, 2, 0]})", "fx.json: /fx.startColour: expected channels in 0..1"},
        {R"({"duration": 1, "bursts": [{"time": 1, "count": 3}]})",
         "fx.json: /fx.bursts[0].time: expected seconds in [0, duration)"},
        {R"({"bursts": [{"time": 0, "count": -1}]})", "fx.json: /fx.bursts[0].count: expected an integer in 0..100000"},
        {R"({"shape": {"type": "torus"}})",
         "fx.json: /fx.shape.type: expected \"point\", \"sphere\", \"cone\" or \"box\", got \"torus\""},
        {R"({"shape": {"type": "cone", "angle": 90}})", "fx.json: /fx.shape.angle: expected degrees in [0, 90)"},
        {R"({"simulationSpace": "screen"})", "fx.json: /fx.simulationSpace: expected \"local\" or \"world\""},
        {R"({"sizeOverLifetime": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]})",
         "fx.json: /fx.sizeOverLifetime[1].time: expected a normalised age in 0..1, not below the previous key's"},
        {R"({"name": "Fire", "children": [{"name": "Smoke", "children": [{"emissionRate": -1}]}]})",
         "fx.json: /Fire/Smoke/children[0].emissionRate: expected particles per second >= 0"},
        {R"([1, 2])", "fx.json: /: expected a particle system object at the top level"},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        EXPECT_FALSE(engine::parseParticleSystemSettings(c.json, "fx.json").has_value()) << c.json;
        // Comparing the whole list also requires exactly one error per input.
        EXPECT_EQ(capture.texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.json;
    }
}

TEST(ParticleSettingsLoader, UnknownFieldsAreWarnedAboutAndIgnored) {
    engine::LogCapture capture;
    // The misspelt key comes first with a different value, so reading 6 shows that it neither
    // stops the parse nor leaks into the real field.
    const auto s = engine::parseParticleSystemSettings(R"({"emisionRate": 5, "emissionRate": 6})", "fx.json");
    ASSERT_TRUE(s.has_value());
    EXPECT_FLOAT_EQ(s->emissionRate, 6.0f);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "fx.json: /fx.emisionRate: unknown field, ignored"));
}

TEST(ParticleSettingsLoader, MissingOrDamagedFilesGiveNothing) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::loadParticleSystemSettings(HAT_TEST_DATA_DIR "/missing.json").has_value());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Cannot open particle system file: " HAT_TEST_DATA_DIR "/missing.json"));
    EXPECT_FALSE(engine::parseParticleSystemSettings(R"({"duration": 1,)", "cut.json").has_value());
    // One capture spans both calls, so the parse error is the second entry; the assertion guards
    // the index used next.
    ASSERT_EQ(capture.texts(LogLevel::Error).size(), 2u);
    // Only the start of the message is fixed, which leaves the detail after it free to change.
    EXPECT_EQ(capture.texts(LogLevel::Error)[1].rfind("cut.json: /: not valid JSON", 0), 0u);
}

namespace {
// A system whose single child chain is `levels` deep, each child named "c".
std::string childChain(int levels) {
    // Opens the nested objects first, then closes them from the inside out, the root last. One
    // level gives {"name": "fx", "children": [{"name": "c"}]}, and 0 gives the root alone.
    std::string text = R"({"name": "fx")";
    for (int i = 0; i < levels; ++i) text += R"(, "children": [{"name": "c")";
    for (int i = 0; i < levels; ++i) text += "}]";
    return text + "}";
}
}  // namespace

TEST(ParticleSettingsLoader, ChildrenNestAtMostTheLimitInFilesAndInlineData) {
    constexpr int kLimit = engine::ParticleSystemSettings::kMaxChildDepth;
    {
        engine::LogCapture capture;
        const auto s = engine::parseParticleSystemSettings(childChain(kLimit), "fx.json");
        ASSERT_TRUE(s.has_value());
        const engine::ParticleSystemSettings* deepest = &*s;
        // at() throws if the chain is shorter than expected, so a lost level fails the test and is
        // not read out of bounds.
        for (int i = 0; i < kLimit; ++i) deepest = &deepest->children.at(0);
        EXPECT_TRUE(deepest->children.empty());
        EXPECT_TRUE(capture.lines().empty());
    }
    // Names the deepest system still allowed, the root plus kLimit children; its "children" field
    // is the one that goes too far.
    std::string deepestPath = "/fx";
    for (int i = 0; i < kLimit; ++i) deepestPath += "/c";
    // Both depths must give the same single error, so the loader has to report the first level
    // past the limit and not the bottom of the chain.
    for (int levels : {kLimit + 1, 60}) {
        SCOPED_TRACE(levels);
        engine::LogCapture capture;
        EXPECT_FALSE(engine::parseParticleSystemSettings(childChain(levels), "fx.json").has_value());
        // The path follows kLimit but the number 16 is spelled out, so a change of the limit has
        // to be made in this text as well.
        EXPECT_EQ(capture.texts(LogLevel::Error),
                  std::vector<std::string>{"fx.json: " + deepestPath + ".children: particle systems nest deeper than 16 levels"});
    }
}
