/*
 * Checks that the drink steps work when they are described by data and when they act on sound. The
 * first tests parse JSON into records or whole object trees, then call the resulting components by
 * method name, as wired events do. The later ones build a camera by hand and follow how pouring
 * and shaking reach its audio manager. World, log capture and the step helpers come from the
 * shared fixture.
 */
#include <nlohmann/json.hpp>

#include "DrinkFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/LoadContext.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "Mechanics/CameraAudioManager.h"
#include "Mechanics/Character.h"
#include "Mechanics/ClothDataAsset.h"

using namespace drinktest;

namespace {
class DrinkData : public DrinkWorld {};
}  // namespace

// The record names three fields, so every other expectation here checks a default: a shirt is worn
// unless the data says otherwise, and an index of -1 stays wherever no slot was given.
TEST_F(DrinkData, AClothRecordReadsItsSlotsAndKeepsItsDefaults) {
    Mechanics::ClothDataAsset outfit;
    engine::LoadContext ctx("outfit.json");
    ASSERT_TRUE(engine::readRecord(engine::Json::parse(R"({"hasPants": true, "pantIndex": 2, "cost": 250})"),
                                   typeid(Mechanics::ClothDataAsset), &outfit, ctx));
    EXPECT_TRUE(outfit.hasShirt);
    EXPECT_EQ(outfit.shirtIndex, -1);
    EXPECT_TRUE(outfit.hasPants);
    EXPECT_EQ(outfit.pantIndex, 2);
    EXPECT_FALSE(outfit.hasAccessory);
    EXPECT_EQ(outfit.accessoryIndex, -1);
    EXPECT_FALSE(outfit.hasShoes);
    EXPECT_EQ(outfit.shoesIndex, -1);
    EXPECT_EQ(outfit.cost, 250);
}

TEST_F(DrinkData, TheStepsAreWiredFromDesignerData) {
    // Ice refers to /Bar/Glass before Glass is listed, and Glass refers back to Ice, so the
    // references cannot depend on the order of the children. The stream starts inactive, which
    // lets the checks below see who switches it on.
    engine::SceneObject* bar = build(R"({"name": "Bar", "children": [
        {"name": "Customer", "components": [{"type": "Character"}]},
        {"name": "Stream", "active": false},
        {"name": "Cube", "tag": "Ice Cube"},
        {"name": "Pour", "components": [{"type": "PourInObject", "pouringPoint": "/Bar/Stream",
            "sequenceEndEvent": [{"target": "/Bar/Stream", "component": "SceneObject", "method": "SetActive", "argument": true}]}]},
        {"name": "Ice", "components": [{"type": "PutIce", "container": "/Bar/Glass", "numberOfIceRequired": 1,
            "iceList": ["/Bar/Cube"]}]},
        {"name": "Glass", "components": [{"type": "VesselTrigger", "pi": "/Bar/Ice",
            "onTriggerEnt": [{"target": "/Bar/Pour", "component": "PourInObject", "method": "OnPouringComplete", "argument": true}]}]}
    ]})");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(errors().empty());
    auto* pour = bar->transform().find("Pour")->sceneObject().getComponent<Mechanics::PourInObject>();
    auto* ice = bar->transform().find("Ice")->sceneObject().getComponent<Mechanics::PutIce>();
    auto* vessel = bar->transform().find("Glass")->sceneObject().getComponent<Mechanics::VesselTrigger>();
    EXPECT_NE(bar->transform().find("Customer")->sceneObject().getComponent<Mechanics::Character>(), nullptr);
    // The lines below dereference all three, so the test stops here if one is absent.
    ASSERT_TRUE(pour && ice && vessel);
    EXPECT_EQ(vessel->pi.get(), ice);
    ASSERT_EQ(ice->iceList.size(), 1u);

    pour->InitializeSequence(Mechanics::SequenceState{});
    // Invoking by name goes through the type registry, so this fails if a method the data may name
    // is not registered.
    ASSERT_TRUE(engine::TypeRegistry::instance().invoke(*pour, "StartPouring"));
    EXPECT_TRUE(pour->pouringPoint->activeSelf());
    ASSERT_TRUE(engine::TypeRegistry::instance().invoke(*pour, "PausePouring"));
    EXPECT_FALSE(pour->pouringPoint->activeSelf());
    // Pausing has just switched the stream off, so finding it active afterwards can only come from
    // the SetActive(true) wired to sequenceEndEvent.
    EXPECT_TRUE(engine::TypeRegistry::instance().invoke(*pour, "OnPouringComplete", true));
    EXPECT_TRUE(pour->pouringPoint->activeSelf()) << "the pour's end hook ran";
    start(*ice);
    // The cube is passed as an object id here, not as a pointer with a success flag, and one cube
    // is enough because the data asks for one.
    EXPECT_TRUE(engine::TypeRegistry::instance().invoke(*ice, "OnPutIce", ice->iceList[0]->id()));
    EXPECT_TRUE(ice->IsSequenceComplete());
}

// A count below 1 rejects the whole object: build returns null and exactly one error is logged.
// The text is matched in part, so whatever surrounds the message may change.
TEST_F(DrinkData, AnIceStepThatNeedsNoIceIsRefused) {
    EXPECT_EQ(build(R"({"name": "Ice", "components": [{"type": "PutIce", "numberOfIceRequired": 0}]})"), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("numberOfIceRequired: expected at least 1, found 0"), std::string::npos) << errors()[0];
}

TEST_F(DrinkData, PouringShowsTheStreamAndIsCountedByTheCameraAudio) {
    auto& camera = world.createObject("Main Camera");
    camera.addComponent<GameFramework::EC::Entity>();
    auto* cameraAudio = camera.addComponent<Mechanics::CameraAudioManager>();
    engine::SceneObject& stream = world.createObject("Stream");
    stream.setActive(false);
    auto& pour = step<Mechanics::PourInObject>("Pour");
    pour.pouringPoint = &stream;
    // The counts below are read from this manager, so the step must have found it before they mean
    // anything.
    ASSERT_EQ(pour.CameraFollower(), cameraAudio);
    start(pour);

    pour.PausePouring();  // not pouring: nothing to pause
    EXPECT_FALSE(stream.activeSelf());
    pour.StartPouring();
    pour.StartPouring();  // once until paused
    EXPECT_TRUE(stream.activeSelf());
    // Two starts in a row count once; only the pause further down allows the second count.
    EXPECT_EQ(cameraAudio->NumberOfTimesPouringAudioPlayed(), 1);
    pour.PausePouring();
    EXPECT_FALSE(stream.activeSelf());
    EXPECT_FALSE(pour.StartedPouring());
    pour.StartPouring();
    EXPECT_EQ(cameraAudio->NumberOfTimesPouringAudioPlayed(), 2);
    pour.OnPouringComplete(true);
    // The repeat must leave the completion count at 1.
    pour.OnPouringComplete(true);
    EXPECT_EQ(pour.NumberOfTimesSequenceCompleteCalled(), 1) << "calls after the resolution are not the step's";
}

TEST_F(DrinkData, StoppingTheShakePausesTheShakingLoop) {
    engine::audio::AudioEngineConfig config;
    // Silent output keeps the test from sounding, while sources still report whether they are
    // playing.
    config.output = engine::audio::AudioOutput::Silent;
    world.getOrAddSystem<engine::audio::AudioSystem>(config);
    // The clip is named by the constant but played below by its literal text, so the two must stay
    // equal for the source to be found.
    auto loop =
        engine::audio::generateClip(Mechanics::CameraAudioManager::kShakingAudio, engine::audio::ToneSettings{});
    engine::SceneObject& camera = world.createObject("Main Camera");
    // The camera is inactive while its components and audio data are put together, so it comes
    // alive only once the clip is listed.
    camera.setActive(false);
    camera.addComponent<GameFramework::EC::Entity>();
    auto* audio = camera.addComponent<GameFramework::EC::AudioComponent>();
    audio->audioDataOfThisEntity = {
        GameFramework::EC::AudioData{loop, GameFramework::EC::AudioType::Conditional, "", true, 1.0f}};
    auto* cameraAudio = camera.addComponent<Mechanics::CameraAudioManager>();
    camera.setActive(true);
    // The entity initialises its components before its first frame, so the audio component is
    // looked up only after one has run.
    frame();
    ASSERT_EQ(cameraAudio->GetAudioComponent(), audio);

    audio->PlayAudio(std::string("Water Shaking Looped"), true, 1.0f);
    ASSERT_NE(audio->FindSource("Water Shaking Looped"), nullptr);
    EXPECT_TRUE(audio->FindSource("Water Shaking Looped")->isPlaying());
    cameraAudio->OnStopShaking();
    EXPECT_FALSE(audio->FindSource("Water Shaking Looped")->isPlaying());

    // An entity without an AudioComponent must get a warning naming it, and the call must return
    // normally.
    engine::SceneObject& bare = world.createObject("Bare");
    bare.addComponent<GameFramework::EC::Entity>();
    bare.addComponent<Mechanics::CameraAudioManager>()->OnStopShaking();
    EXPECT_EQ(warnings(),
              Strings{"Cannot pause \"Water Shaking Looped\": no AudioComponent on Bare. In CameraAudioManager."});
}
