/*
 * Tests music playback by index, in sequence and at random, and the survival of one music manager
 * across scene loads. Apart from the scene-change test, a test builds its manager from JSON text
 * with very short generated tones, starts playback and steps frames while it watches the name of
 * the current clip. Log captures cover the refused requests.
 */
#include <memory>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "ShellTestSupport.h"
#include "GameFramework/UI/MusicManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using namespace shelltest;

namespace {

class MusicFlow : public ShellTest {
protected:
    /// A music manager with its source, from data; clips are 0.1 s tones named a, b, c (null: a
    /// missing clip).
    MusicManager& makeManager(const std::string& musicList, bool playOnStart = false) {
        // The list is pasted into the JSON as it is, so musicList must already be a JSON array,
        // such as the one tones returns.
        const std::string text = R"({ "name": "Music", "components": [ { "type": "AudioSource", "mixerGroup": "Music" },
            { "type": "MusicManager", "playOnStart": )" +
                                 std::string(playOnStart ? "true" : "false") + R"(, "musicList": )" + musicList + "}]}";
        auto tmpl = engine::Template::fromText(text, "music.json");
        EXPECT_NE(tmpl, nullptr);
        engine::SceneObject* o = world->instantiate(*tmpl);
        frame();  // its start hook finds the source
        return *o->getComponent<MusicManager>();
    }
    // Builds the JSON array for makeManager; a null name becomes a JSON null. For {"a", nullptr}
    // the result is one tone object, a comma and null, in brackets. The size test is true once
    // something follows the opening bracket, which keeps a comma from coming first.
    static std::string tones(std::initializer_list<const char*> names) {
        std::string list = "[";
        for (const char* n : names) {
            if (list.size() > 1) list += ",";
            list += n ? std::string(R"({"generate": "tone", "duration": 0.1, "name": ")") + n + "\"}" : "null";
        }
        return list + "]";
    }
    // Gives "-" when there is no current clip, so a silent gap would appear as an entry of its own
    // in the lists of heard clips.
    static std::string nameOf(const MusicManager& m) { return m.CurrentClip() ? m.CurrentClip()->name() : "-"; }
};

TEST_F(MusicFlow, SecondScenesManagerGoesAndTheFirstKeepsItsClip) {
    ASSERT_TRUE(loadScene(0));
    frame();
    auto* first = world->findObjectOfType<MusicManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nameOf(*first), "zero");
    EXPECT_TRUE(first->source->isPlaying());

    GameManager::Level()->Load(1, false);
    frames(3);
    ASSERT_EQ(activeScene(), 1);
    const auto managers = world->findObjectsOfType<MusicManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    // The same pointer as before the load: the manager of scene 0 outlived its scene, and its clip
    // is still "zero" rather than one chosen by scene 1.
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(nameOf(*first), "zero");
    EXPECT_EQ(GameManager::Level()->Music(), first) << "the new level manager finds the survivor by its tag";
}

TEST_F(MusicFlow, IndicesOutsideTheListAreRefused) {
    MusicManager& m = makeManager(tones({"a", "b", "c"}));
    struct Case {
        int index;
        const char* line;
    } cases[] = {{3, "Music list doesn't contain index 3."}, {-1, "Music list doesn't contain index -1."}};
    for (const Case& c : cases) {
        LogCapture log;
        m.Play(c.index);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.line});
        // A refused index must not leave a clip selected; nothing has played before, so the
        // current clip stays null.
        EXPECT_EQ(m.CurrentClip(), nullptr);
    }
    LogCapture log;
    // An empty reference goes to the overload that takes a clip, which has its own message.
    m.Play(engine::audio::AudioClipRef{});
    EXPECT_TRUE(log.contains(LogLevel::Error, "Invalid music given to play."));
}

TEST_F(MusicFlow, SequenceLoopsEachClipAfterThePreviousHasFinished) {
    MusicManager& m = makeManager(tones({"a", "b", "c"}));
    m.PlaySequential(true);
    std::vector<std::string> heard;
    // Looks before stepping, so "a" must be current as soon as PlaySequential returns. A name is
    // added when it changes. A 0.1 s tone lasts about 6 frames, so five clips need roughly 30; the
    // limit of 120 frames ends the loop if the sequence hangs.
    for (int i = 0; i < 120 && heard.size() < 5; ++i) {
        if (heard.empty() || heard.back() != nameOf(m)) heard.push_back(nameOf(m));
        frame();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

TEST_F(MusicFlow, SequenceWithoutLoopEndsAfterTheLastClip) {
    MusicManager& m = makeManager(tones({"a", "b", "c"}));
    // Both ends of the range count: 1 to 2 plays "b" and then "c". One second is well over the 0.2
    // s the two tones need, and the last clip remains the current one after the sequence has
    // ended.
    m.PlaySequentialInRange(1, 2, false);
    EXPECT_EQ(nameOf(m), "b");
    runFor(1.0f);
    EXPECT_EQ(nameOf(m), "c");
    EXPECT_FALSE(m.IsSequenceRunning());
}

TEST_F(MusicFlow, BadRangesPlayNothing) {
    MusicManager& m = makeManager(tones({"a", "b", "c"}));
    struct Case {
        int first, last;
        // With three clips the valid indices are 0 to 2. A reversed range such as 2..1 is dropped
        // silently, while -1 or 3 as an end logs one line.
        bool logged;
    } cases[] = {{2, 1, false}, {-1, 1, true}, {1, 3, true}};
    for (const Case& c : cases) {
        LogCapture log;
        m.PlaySequentialInRange(c.first, c.last, true);
        EXPECT_FALSE(m.IsSequenceRunning()) << c.first << ".." << c.last;
        EXPECT_EQ(m.CurrentClip(), nullptr);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

TEST_F(MusicFlow, LoopOverMissingClipsStopsInsteadOfSpinning) {
    MusicManager& m = makeManager(tones({nullptr, nullptr}));
    LogCapture log;
    m.PlaySequential(true);
    // One skipped clip per frame at most, then the sequence gives up.
    EXPECT_EQ(log.count(LogLevel::Error, "Music list has no clip at index 0; skipping it."), 1);
    frames(10);
    EXPECT_FALSE(m.IsSequenceRunning());
    EXPECT_EQ(log.count(LogLevel::Error, "Music sequence 0 to 1 has nothing to play; it stops."), 1);
    // Three lines at most: one skip for each of the two entries, and the message that the sequence
    // stops. More would mean it went round again.
    EXPECT_LE(log.lines().size(), 3u);
}

TEST_F(MusicFlow, MissingClipsInALoopAreSkipped) {
    MusicManager& m = makeManager(tones({"a", nullptr, "c"}));
    m.PlaySequential(true);
    std::vector<std::string> heard;
    for (int i = 0; i < 120 && heard.size() < 3; ++i) {
        if (heard.empty() || heard.back() != nameOf(m)) heard.push_back(nameOf(m));
        frame();
    }
    // The missing middle clip leaves no trace: a frame without a current clip would have put "-"
    // between "a" and "c".
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "a"}));
}

TEST_F(MusicFlow, RandomPlaysAClipOfTheListAndAnEmptyListIsLogged) {
    MusicManager& m = makeManager(tones({"a", "b"}));
    m.PlayRandom();
    // The pick is random, so either name is right.
    EXPECT_TRUE(nameOf(m) == "a" || nameOf(m) == "b");
    m.musicList.clear();
    LogCapture log;
    m.PlayRandom();
    EXPECT_TRUE(log.contains(LogLevel::Error, "No music to play!"));
}

}  // namespace
