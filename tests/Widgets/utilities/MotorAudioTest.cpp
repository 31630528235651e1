/*
 * Checks that a rotor sound follows a bobbing movement: a faster spin gives shorter gaps and a
 * higher pitch, and the end of the movement silences it. The fixture wires a mover, an audio
 * source and the motor on one object. The tests then step the world in frames of 1/32 s and read
 * the outcome from the engine's busy voices and the source's pitch. Steps and intervals are binary
 * fractions, so the frame counts come out exact.
 */
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"
#include "GameFramework/EC/Movement/BobbingMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Widgets/MotorAudio.h"

#include "UtilitiesFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 1.0f / 32.0f;

class MotorAudioTest : public UtilitiesWorld {
protected:
    void SetUp() override {
        UtilitiesWorld::SetUp();
        audio::AudioEngineConfig config;
        config.output = audio::AudioOutput::Silent;  // playback advances with the frame clock
        audioSystem = &world.getOrAddSystem<audio::AudioSystem>(config);
        // Messages from the set-up are dropped so that a test can compare the complete log.
        log.clear();
    }
    /// A whirlwind that starts bobbing on play, with its rotor sound beside it.
    void build(bool startOnPlay = true) {
        // The object stays inactive until the end of this method, so the components are wired and
        // configured before they start.
        SceneObject& o = inactiveObject("Whirlwind");
        movement = o.addComponent<MovementComponent>();
        auto mode = std::make_unique<BobbingMovementMode>();
        // Taken before the unique_ptr is moved from. The archetype entry then owns the mode, and
        // this pointer only observes it.
        bobbing = mode.get();
        MovementModeArchetype entry;
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        if (startOnPlay) movement->startMode = MovementComponent::StartMode::StartOnPlay;
        source = o.addComponent<audio::AudioSource>();
        source->setClip(audio::makeJingle());  // 0.6 s: every rotor sound holds a voice a while
        motor = o.addComponent<MotorAudio>();
        motor->targetMC = movement;
        motor->targetAS = source;
        motor->bobbingMMRotationModifierRange = {1.0f, 3.0f};
        motor->rotorSoundTimeRange = {0.125f, 0.5f};
        motor->pitchRange = {1.0f, 2.0f};
        o.addComponent<Entity>();
        o.setActive(true);
    }
    // Counts voices across the whole engine. The fixture builds a single source, so the number is
    // that of overlapping rotor sounds.
    int sounding() const { return audioSystem->engine().stats().busyVoices; }

    audio::AudioSystem* audioSystem = nullptr;
    MovementComponent* movement = nullptr;
    BobbingMovementMode* bobbing = nullptr;
    audio::AudioSource* source = nullptr;
    MotorAudio* motor = nullptr;
};

}  // namespace

TEST_F(MotorAudioTest, AFasterSpinGivesAShorterIntervalAndAHigherPitchWithinTheRanges) {
    build();
    struct Case {
        float modifier;
        float interval;  // seconds
        float pitch;
    };
    // The modifier's place within 1..3 runs the interval down from 0.5 to 0.125 and the pitch up
    // from 1 to 2. Modifier 2 is halfway: 0.5 - 0.5 * 0.375 = 0.3125 s, and pitch 1.5.
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f},    {2.0f, 0.3125f, 1.5f}, {3.0f, 0.125f, 2.0f},
        {0.0f, 0.5f, 1.0f},    {5.0f, 0.125f, 2.0f},  // clamped outside the modifier range
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(motor->IntervalFor(c.modifier), c.interval) << c.modifier;
        EXPECT_FLOAT_EQ(motor->PitchFor(c.modifier), c.pitch) << c.modifier;
    }
}

TEST_F(MotorAudioTest, PlaysTheRotorOnceEachIntervalWhileTheBobbingMoves) {
    build();
    frame(kStep);  // the mover starts on play
    ASSERT_EQ(motor->TargetMode(), bobbing);
    bobbing->SetRotationSpeedModifier(3.0f);  // every 0.125 s = 4 frames
    // The first interval began with the movement, in the first frame; wait for its sound.
    int waited = 0;
    // The bound of 8 frames ends the loop even if no sound comes; the assertion below then fails
    // instead of the test hanging.
    while (sounding() == 0 && waited < 8) {
        frame(kStep);
        ++waited;
    }
    ASSERT_EQ(sounding(), 1);
    EXPECT_LE(waited, 4);
    EXPECT_FLOAT_EQ(source->pitch(), 2.0f);
    // From one sound to the next: exactly the interval.
    frames(3, kStep);
    EXPECT_EQ(sounding(), 1) << "not before the interval";
    frames(1, kStep);
    EXPECT_EQ(sounding(), 2) << "over the one still sounding";

    // Set right after a sound, so the 16 frames count from that sound. The pitch holds at 2 for 15
    // of them because it changes with the next sound, not with the modifier.
    bobbing->SetRotationSpeedModifier(1.0f);  // every 0.5 s = 16 frames
    frames(15, kStep);
    EXPECT_EQ(source->pitch(), 2.0f);
    frames(1, kStep);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);

    movement->EndMove();
    frames(1, kStep);
    EXPECT_EQ(sounding(), 0) << "stopped with the movement";
}

TEST_F(MotorAudioTest, LearnsTheModeWhenTheMovementStartsLater) {
    build(false);
    frames(4, kStep);
    EXPECT_EQ(motor->TargetMode(), nullptr);
    // No frame runs between the start and the check, so the mode has to be known by the time
    // StartMove returns.
    movement->StartMove();
    EXPECT_EQ(motor->TargetMode(), bobbing);
}

TEST_F(MotorAudioTest, WithoutAMoverItReportsAndStaysQuiet) {
    SceneObject& o = inactiveObject("Lonely");
    o.addComponent<MotorAudio>();
    o.setActive(true);
    frames(2, kStep);
    // Comparing the whole list also shows that two frames yield one error, not one each.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"MotorAudio has no target MovementComponent on Lonely (SceneObject)!"}));
}
