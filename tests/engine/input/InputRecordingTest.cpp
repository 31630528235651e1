// Recording at the input system and playing back: the components of a played-back world see
// exactly the frames the recorded world's components saw, whichever source fed them.

#include <gtest/gtest.h>

#include "engine/core/LittleEndianBytes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputFrameCodec.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/input/InputSystem.h"

#include <SDL_events.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::input;

namespace {

/// Keeps every frame's input as the components read it in onFrame.
struct FrameReader : Component {
    // Not owned. RecordedWorld sets it right after creating the component, and onFrame
    // dereferences it unchecked, so it has to be set before the first tick.
    InputSystem* input = nullptr;
    std::vector<InputFrame> seen;
    void onFrame() override {
        InputFrame frame;
        input->state().capture(frame);
        // Frame time and typed text are filled in from the world and the input system, because
        // capture() is asked of the state alone. Without them, two frames that differ in just
        // these would compare equal.
        frame.seconds = world().time().unscaledDeltaTime;
        frame.setTypedText(input->typedText());
        seen.push_back(frame);
    }
};

// A world with one reader wired to its input system, used for recording and playback alike so that
// the two runs differ only in what feeds them. Members are initialised in declaration order: world
// must stay first, because input and reader are obtained from it.
struct RecordedWorld {
    World world;
    InputSystem& input = world.getOrAddSystem<InputSystem>();
    FrameReader* reader = world.createObject("Reader").addComponent<FrameReader>();
    RecordedWorld() { reader->input = &input; }
};

/// Frame times that change: a window's frames are never all alike.
float frameSeconds(int frame) { return frame % 7 == 3 ? 0.1f : (frame % 2 ? 1.0f / 30.0f : 1.0f / 60.0f); }

}  // namespace

TEST(InputRecording, APlayedBackWorldSeesTheFramesTheRecordedWorldSaw) {
    InputRecording recording;
    std::vector<InputFrame> recordedSeen;
    {
        // The recorded world lives in a block of its own. The recording and the frames its reader
        // saw are taken out before it is destroyed, so playback cannot lean on it.
        RecordedWorld rec;
        rec.input.state().setScreenSize({540, 960});
        // The frames below add up to about 2.17 s (9 of 0.1 s, 25 of 1/30 s, 26 of 1/60 s), so the
        // run goes well past 0.9 s, where the last action starts.
        rec.input.setScript(ScriptedInput()
                                .hold({100, 200}, 0.05, 0.3)
                                .drag({300, 300}, {420, 380}, 0.1, 0.4, 5, 1, 0.2)
                                .tap({50, 60}, 0.7)
                                .keyPress(Key::P, 0.2, 0.1)
                                .swipe({200, 500}, {200, 800}, 0.9, 2));
        RunStart start;
        start.seed = 42;
        start.screenSize = {540, 960};
        rec.input.startRecording(start, 80);
        for (int i = 0; i < 60; ++i) {
            // The text and the turned screen arrive between advance() and tick(), and the reader
            // is expected to see them in that same frame. Typing before advance() would lose the
            // text, since advance() begins a frame with none.
            rec.input.advance(frameSeconds(i));
            if (i == 9) rec.input.typeText("h\xC3\xA9");  // as SDL text events arrive after advance()
            if (i == 20) rec.input.state().setScreenSize({960, 540});  // the window turned
            rec.world.tick(frameSeconds(i));
        }
        recording = rec.input.finishRecording();
        EXPECT_EQ(rec.input.recorder(), nullptr);
        recordedSeen = rec.reader->seen;
    }
    ASSERT_EQ(recording.frameCount, 60u);
    EXPECT_EQ(recording.start.seed, 42u);
    // The ceiling is an average of 40 bytes a frame, 2400 bytes in all.
    EXPECT_LT(recording.frames.size(), 60u * 40u) << "unchanged fields are not repeated";

    std::string error;
    // Playback below uses the decoded copy, not the recording in memory, so a value lost in
    // encoding shows up as a frame that differs.
    const auto decoded = decodeInputRecording(encodeInputRecording(recording), error);
    ASSERT_TRUE(decoded.has_value()) << error;

    RecordedWorld play;
    play.input.startPlayback(*decoded);
    int frames = 0;
    while (play.input.playbackFramesLeft()) {
        // Read before advance(), which moves on to that frame. The comparison is exact on purpose:
        // the stored float has to come back unchanged, and the same value goes to both advance()
        // and tick().
        const float dt = play.input.nextPlaybackSeconds();
        EXPECT_EQ(dt, frameSeconds(frames));
        play.input.advance(dt);
        play.world.tick(dt);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    // A fatal check, because the loop below indexes both vectors by the recorded size.
    ASSERT_EQ(play.reader->seen.size(), recordedSeen.size());
    for (std::size_t i = 0; i < recordedSeen.size(); ++i)
        EXPECT_TRUE(play.reader->seen[i] == recordedSeen[i]) << "frame " << i;
    // Equal traces would also result if both worlds had missed the text or the turn, so these two
    // frames are checked against the values put in at i == 9 and i == 20.
    EXPECT_EQ(play.reader->seen[9].typedText(), std::string_view("h\xC3\xA9"));
    EXPECT_EQ(play.reader->seen[20].screenSize, glm::ivec2(960, 540));
    EXPECT_EQ(play.input.player()->framesPlayed(), 60u);
}

TEST(InputRecording, TheCodecCarriesTheFullestFrameAndWhatAnEmptyOneLeavesBehind) {
    InputFrame full;
    full.seconds = 0.1f;
    full.touchCount = InputState::kMaxTouches;
    // Values that are easily lost: ids run down from 9 to 0, phases cycle through 0 to 4, and the
    // floats include negative zero, denormals and one close to the largest float. For i = 3 that
    // gives finger 6, phase 3, {-0, 3e-40} and {3.4e38, -3.75}.
    for (int i = 0; i < full.touchCount; ++i)
        full.touches[i] = Touch{9 - i, static_cast<TouchPhase>(i % 5), {-0.0f, 1e-40f * i}, {3.4e38f, -i * 1.25f}};
    full.mousePosition = {-5.0f, 7.0f};
    full.mouseDelta = {1.0f, -1.0f};
    full.mouseHeld = full.mousePressed = true;
    // Without an argument set() turns on every bit, so each known key counts as held.
    full.keysHeld.set();
    full.keysPressed.set(static_cast<std::size_t>(Key::F12));
    full.keysReleased.set(static_cast<std::size_t>(Key::Left));
    full.screenSize = {kMaxScreenSide, 1};
    full.focused = false;
    full.inBackground = true;
    full.setTypedText(std::string(InputFrame::kMaxTypedBytes, 'x'));

    // The fields copied from the full frame are the ones that last. Touches, mouse delta, presses,
    // releases and text stay at their defaults, as they belong to a single frame.
    InputFrame empty;  // what follows a full frame when nothing happens: held things stay
    empty.seconds = full.seconds;
    empty.mousePosition = full.mousePosition;
    empty.mouseHeld = true;
    empty.keysHeld = full.keysHeld;
    empty.screenSize = full.screenSize;
    empty.focused = false;
    empty.inBackground = true;

    std::vector<std::uint8_t> bytes;
    // Both frames go through one encoder, since the second is written as its difference from the
    // first. A new encoder would have no earlier frame to compare with.
    InputFrameEncoder encoder;
    encoder.append(full, bytes);
    const std::size_t fullBytes = bytes.size();
    encoder.append(empty, bytes);
    EXPECT_EQ(bytes.size() - fullBytes, 1u) << "a frame that changes nothing is its flag byte";

    InputFrameDecoder decoder(bytes);
    InputFrame a, b;
    ASSERT_TRUE(decoder.next(a)) << decoder.error();
    ASSERT_TRUE(decoder.next(b)) << decoder.error();
    // next() returns false at the end of the bytes as well as on bad data; an empty error() is
    // what tells the two apart.
    EXPECT_FALSE(decoder.next(b));
    EXPECT_TRUE(decoder.error().empty()) << "the plain end is no error";
    EXPECT_TRUE(a == full);
    // Negative zero equals zero in a float comparison, so the equality check above could not
    // notice a lost sign.
    EXPECT_EQ(std::signbit(a.touches[0].position.x), true) << "-0 stays -0";
    EXPECT_TRUE(b == empty);
}

// The byte sequences are put together by hand, because the encoder cannot be asked for invalid
// ones. Each starts with a flag byte naming the fields that follow.
TEST(InputRecording, TheDecoderRefusesFramesNoEncoderWrites) {
    auto f32 = [](float v) {
        std::vector<std::uint8_t> out;
        ByteWriter(out).f32(v);
        return out;
    };
    auto cat = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const auto zero = f32(0.0f);
    // One touch record of 18 bytes: id, phase and four floats, of which only the first varies.
    const auto touch = [&](std::uint8_t id, std::uint8_t phase, float x) {
        return cat({{id, phase}, f32(x), zero, zero, zero});
    };
    // The error is looked up as a part of the decoder's message, so a case may quote just the
    // words that matter to it.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Every ordered comparison with NaN is false, so a range check written as "too small or too
    // large" would let it through. The NaN cases guard against that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"negative time", cat({{0x01}, f32(-0.5f)}), "frame 1: frame time -0.500000 s is outside 0 to 10.000000 s"},
        {"endless time", cat({{0x01}, f32(nan)}), "is outside 0 to"},
        {"an hour-long frame", cat({{0x01}, f32(3600.0f)}), "frame time 3600.000000 s"},
        {"no touches", {0x02, 0}, "frame 1: 0 touches; a frame holds 1 to 10"},
        {"eleven touches", {0x02, 11}, "11 touches"},
        {"unknown phase", cat({{0x02, 1}, touch(0, 9, 1.0f)}), "frame 1: touch phase 9 is not a phase"},
        {"a finger twice", cat({{0x02, 2}, touch(3, 0, 1.0f), touch(3, 1, 2.0f)}), "finger 3 is down twice"},
        {"touch nowhere", cat({{0x02, 1}, touch(0, 0, nan)}), "a touch position is not a finite number"},
        {"pointer nowhere", cat({{0x04}, f32(nan), zero}), "the pointer position is not a finite number"},
        {"button noise", {0x10, 33}, "button byte 33 has bits that mean nothing"},
        {"key past the keys", cat({{0x20, 0, 0, 0, 0, 0, 0, 0, 0x80}, std::vector<std::uint8_t>(16, 0)}),
         "a key past the known keys"},
        {"negative screen", cat({{0x40}, {0xFF, 0xFF, 0xFF, 0xFF}, {1, 0, 0, 0}}), "screen size -1 x 1"},
        {"empty text", {0x80, 0, 0}, "0 bytes of typed text"},
        {"a book of text", {0x80, 0xD0, 0x07}, "2000 bytes of typed text"},
        {"cut touch", {0x02, 1, 0, 0, 0}, "frame 1: cut short"},
        {"cut text", {0x80, 4, 0, 'a'}, "cut short"},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, which is why the messages speak of frame 1 throughout.
        InputFrameDecoder decoder(c.bytes);
        InputFrame frame;
        EXPECT_FALSE(decoder.next(frame)) << c.name;
        EXPECT_NE(decoder.error().find(c.error), std::string::npos) << c.name << ": " << decoder.error();
        EXPECT_FALSE(decoder.next(frame)) << c.name << ": a refused decoder stays refused";
    }
}

TEST(InputRecording, PlaybackIsTheOnlyInputAndATickAtAnotherTimeIsReported) {
    InputRecording recording;
    {
        RecordedWorld rec;
        rec.input.setScript(ScriptedInput().hold({10, 10}, 0.0, 1.0));
        rec.input.startRecording({});
        for (int i = 0; i < 3; ++i) {
            rec.input.advance(1.0f / 60.0f);
            rec.world.tick(1.0f / 60.0f);
        }
        recording = rec.input.finishRecording();
    }
    RecordedWorld play;
    play.input.startPlayback(std::move(recording));
    // Playback has to reach its first frame before the click arrives; the pointer is then at the
    // recorded (10, 10), and a click that got through would move it to (400, 400).
    play.input.advance(1.0f / 60.0f);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 400;
    down.button.y = 400;
    EXPECT_TRUE(play.input.handleEvent(down)) << "taken, and dropped";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(play.input.handleEvent(quit)) << "not input: still the application's";
    EXPECT_EQ(play.input.state().mousePosition(), glm::vec2(10, 10));

    LogCapture log;
    play.world.tick(1.0f / 60.0f);
    play.input.advance(1.0f / 60.0f);
    // Frames 2 and 3 are both ticked with 0.05 s instead of 1/60 s, yet one warning is expected,
    // for frame 2: the mismatch is reported once, not per frame.
    play.world.tick(0.05f);
    play.input.advance(1.0f / 60.0f);
    play.world.tick(0.05f);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"InputSystem: frame 2 ticked 0.050000 s where the recording has 0.016667 s; "
                                       "the replay will not match the recorded run"});
    EXPECT_FALSE(play.input.playbackFramesLeft());

    LogCapture none;
    // Playback is not recording, so finishing here yields an empty recording and a warning.
    EXPECT_EQ(play.input.finishRecording().frameCount, 0u);
    EXPECT_EQ(none.texts(LogLevel::Warning),
              std::vector<std::string>{"InputSystem: finishRecording without a recording; nothing was recorded"});
}
