/*
 * Tests how the audio component turns its list of sounds into playing sources held under a
 * separate manager object. The fixture sets up a silent audio system, makes three clips and spawns
 * an entity whose first frame creates the manager and starts the perpetual sound. Tests then play,
 * pause, stop or change sounds by name or clip and count the sources, running frames to let clips
 * finish. Others cover the manager's placement and lifetime, and what is logged.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "GameFramework/EC/Presentation/TransformFollower.h"

#include "PresentationFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using presentationtest::PresentationWorld;

namespace {

class Audio : public PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        audio::AudioEngineConfig config;
        config.output = audio::AudioOutput::Silent;  // playback advances with the frame clock
        world.getOrAddSystem<audio::AudioSystem>(config);
        hit = audio::makeHitSound();      // 0.12 s
        whoosh = audio::makeWhooshSound();  // 0.35 s
        loop = audio::makeJingle();
        // Several tests compare the complete log, so it has to be empty before the component does
        // anything.
        log.clear();  // the engine names its output
    }
    struct Fighter {
        SceneObject* object = nullptr;
        AudioComponent* audio = nullptr;
    };
    Fighter spawn(bool parented = false) {
        Fighter f;
        f.object = &world.createObject("Fighter");
        f.object->setActive(false);
        f.audio = f.object->addComponent<AudioComponent>();
        f.audio->parentAudioManagerToEntityGO = parented;
        // The order matters to the range test, which picks by index: 0 is the hit, 1 the whoosh
        // and 2 the perpetual loop.
        f.audio->audioDataOfThisEntity = {
            AudioData{hit, AudioType::Conditional, "", false, 1.0f},
            AudioData{whoosh, AudioType::Conditional, "", false, 0.5f},
            AudioData{loop, AudioType::Perpetual, "", true, 0.8f},
        };
        f.object->addComponent<Entity>();
        f.object->setActive(true);
        // The manager and the perpetual source exist only after this frame, so every test starts
        // with one source already counted.
        frames(1);
        return f;
    }

    std::shared_ptr<audio::AudioClip> hit, whoosh, loop;
};

}  // namespace

TEST_F(Audio, InitialisationKeysTheSoundsAndStartsThePerpetualOne) {
    Fighter f = spawn();
    SceneObject* manager = f.audio->AudioManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->name(), "Fighter Audio Manager");
    // Only the two conditional sounds are entered; the perpetual one is started directly and found
    // through its source.
    EXPECT_EQ(f.audio->AudioDataDictionary().size(), 2u);
    EXPECT_EQ(f.audio->audioDataOfThisEntity[0].audioFileKey, hit->name());
    audio::AudioSource* perpetual = f.audio->FindSource(loop->name());
    ASSERT_NE(perpetual, nullptr);
    EXPECT_EQ(perpetual->sceneObject().name(), "New Audio " + loop->name());
    EXPECT_TRUE(perpetual->isPlaying());
    EXPECT_TRUE(perpetual->loop());
    EXPECT_FLOAT_EQ(perpetual->volume(), 0.8f);
}

TEST_F(Audio, RepeatedHitsReuseFinishedSourcesSoTheirNumberStaysBounded) {
    Fighter f = spawn();
    const int baseline = f.audio->SourceCount();  // the perpetual one
    for (int i = 0; i < 200; ++i) {
        f.audio->PlayAudio(hit->name(), false, 1.0f);
        frames(10);  // 0.2 s: the 0.12 s clip has ended
    }
    // 200 plays add just one source, since each play finds the previous one finished and takes it
    // over.
    EXPECT_EQ(f.audio->SourceCount(), baseline + 1);

    // Three at once need three sources, and a fourth round later reuses them.
    for (int round = 0; round < 20; ++round) {
        // No frame runs between these plays, so none has finished when the next begins and each
        // needs its own source.
        for (int i = 0; i < 3; ++i) f.audio->PlayAudio(hit->name(), false, 1.0f);
        frames(10);
    }
    // The 60 plays of these rounds end with three sources: the one left from the first loop plus
    // two more.
    EXPECT_EQ(f.audio->SourceCount(), baseline + 3);
    frames(2);
    // Asking the engine as well shows that no sources linger there beyond those the component
    // counts.
    EXPECT_EQ(world.system<audio::AudioSystem>()->engine().stats().sources, baseline + 3);
}

TEST_F(Audio, APausedOrStillPlayingSourceIsNotTakenOver) {
    Fighter f = spawn();
    const int baseline = f.audio->SourceCount();
    f.audio->PlayAudio(whoosh->name(), false, 1.0f);
    f.audio->PauseAudio(whoosh->name());
    // 30 frames are 0.6 s against a clip of 0.35 s, so only the pause can keep this source from
    // being reused.
    frames(30);  // long past the clip's end, but paused
    f.audio->PlayAudio(whoosh->name(), false, 1.0f);
    // One paused source and one new one, on top of the perpetual source.
    EXPECT_EQ(f.audio->SourceCount(), baseline + 2);
    f.audio->ResumeAudio(whoosh->name());
    EXPECT_TRUE(f.audio->FindSource(whoosh->name())->isPlaying());
}

TEST_F(Audio, StopRemovesTheFirstSourceOfThatNameAndStopAllRemovesEvery) {
    Fighter f = spawn();
    f.audio->PlayAudio(whoosh->name(), false, 1.0f);
    f.audio->PlayAudio(whoosh, true, 0.3f);  // by clip: a second, looping source
    // With two sources of the same name, lookup gives the one started first, at volume 1.0 rather
    // than 0.3. The volume and pitch changes below reach that same source.
    EXPECT_FLOAT_EQ(f.audio->FindSource(whoosh->name())->volume(), 1.0f);
    f.audio->ModifyVolume(whoosh->name(), 0.25f);
    f.audio->ModifyPitch(whoosh, 1.5f);
    EXPECT_FLOAT_EQ(f.audio->FindSource(whoosh->name())->volume(), 0.25f);
    EXPECT_FLOAT_EQ(f.audio->FindSource(whoosh->name())->pitch(), 1.5f);
    f.audio->StopAudio(whoosh->name());
    // The first source is gone, so the same lookup now gives the second, recognisable by its
    // volume of 0.3.
    EXPECT_FLOAT_EQ(f.audio->FindSource(whoosh->name())->volume(), 0.3f);
    f.audio->StopAllAudio();
    // Zero rather than the baseline: the perpetual source is removed too.
    EXPECT_EQ(f.audio->SourceCount(), 0);
    // The component's count drops at once, but the source objects are looked for under the manager
    // only after a frame has let the world remove them.
    frames(1);
    EXPECT_EQ(f.audio->AudioManager()->transform().childCount(), 0);
}

TEST_F(Audio, UnknownNamesDoNothing) {
    Fighter f = spawn();
    const int baseline = f.audio->SourceCount();
    f.audio->PlayAudio("missing", false, 1.0f);
    f.audio->PlayAudio(loop->name(), false, 1.0f);  // perpetual sounds are not in the dictionary
    f.audio->StopAudio("missing");
    f.audio->PauseAudio("missing");
    f.audio->PlayAudioAtPoint("missing");
    EXPECT_EQ(f.audio->SourceCount(), baseline);
    // Unknown names are ignored silently, without even a warning.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Audio, WithSoundOffPlaysMakeSilentSourcesAndPausingRemovesEverySource) {
    Fighter f = spawn();
    // Sound is switched off after the spawn, so the perpetual source already exists and is among
    // those removed below.
    GameFramework::GameState::SetSoundOn(false);
    f.audio->PlayAudio(hit->name(), false, 1.0f);
    audio::AudioSource* silent = f.audio->FindSource(hit->name());
    // The source is still created, so lookup by name works; it just does not play.
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->isPlaying());
    f.audio->PauseAudio(hit->name());
    // Pausing one name while sound is off clears everything: both the hit's source and the
    // perpetual one.
    EXPECT_EQ(f.audio->SourceCount(), 0);
}

TEST_F(Audio, RandomSoundsComeOnlyFromConditionalEntriesInTheRange) {
    Fighter f = spawn();
    // Both bounds are inclusive indices. Index 2 lies in the range but is perpetual, leaving index
    // 1; ten draws make a wrong pick likely to show.
    for (int i = 0; i < 10; ++i) f.audio->PlayRandomAudioInRange(false, 1.0f, 1, 2);  // only the whoosh qualifies
    EXPECT_EQ(f.audio->FindSource(hit->name()), nullptr);
    EXPECT_NE(f.audio->FindSource(whoosh->name()), nullptr);
    f.audio->PlayRandomAudioInRange(false, 1.0f, 2, 2);  // the perpetual entry only
    // The single warning belongs to the call with range 2 to 2; the ten earlier calls logged none.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"PlayRandomAudioInRange found no conditional sound between 2 and 2 in AudioComponent of Fighter!"}));
}

TEST_F(Audio, AFreeManagerFollowsTheEntityAndGoesWithIt) {
    Fighter f = spawn(false);
    SceneObject* manager = f.audio->AudioManager();
    ASSERT_NE(manager->getComponent<TransformFollower>(), nullptr);
    // Without a parent the manager does not inherit the entity's position, so the follower has to
    // copy it, which takes a frame.
    EXPECT_EQ(manager->transform().parent(), nullptr);
    f.object->transform().setPosition({3.0f, 0.0f, -2.0f});
    frames(1);
    EXPECT_EQ(manager->transform().position(), glm::vec3(3.0f, 0.0f, -2.0f));
    // The reference turns false once its object is destroyed, whereas the raw pointer could not be
    // tested after that.
    Ref<SceneObject> managerRef(manager);
    world.destroy(f.object);
    frames(2);
    EXPECT_FALSE(managerRef);
}

TEST_F(Audio, AParentedManagerSitsOnTheEntity) {
    Fighter f = spawn(true);
    SceneObject* manager = f.audio->AudioManager();
    // As a child at local position zero the manager moves with the entity through the hierarchy,
    // so no follower is added.
    EXPECT_EQ(manager->transform().parent(), &f.object->transform());
    EXPECT_EQ(manager->getComponent<TransformFollower>(), nullptr);
    EXPECT_EQ(manager->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(Audio, AnEntryWithoutAClipIsReportedAndSkipped) {
    SceneObject& o = world.createObject("Broken");
    o.setActive(false);
    auto* a = o.addComponent<AudioComponent>();
    // The entry without a clip comes first, to show that it does not stop the valid one after it
    // from being entered.
    a->audioDataOfThisEntity = {AudioData{}, AudioData{hit, AudioType::Conditional, "", false, 1.0f}};
    o.addComponent<Entity>();
    o.setActive(true);
    frames(1);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"AudioData at index 0 of AudioComponent in Broken has no audio file!"}));
    EXPECT_EQ(a->AudioDataDictionary().size(), 1u);
}
