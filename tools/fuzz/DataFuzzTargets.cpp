// libFuzzer targets for every data format the game reads, one executable per format (chosen at
// build time by HAT_FUZZ_FORMAT). The property is the same for all: any input ends in a result or
// a refusal with error lines, never a crash, a hang or a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/animation/AnimationLoader.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/LittleEndianBytes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/particles/ParticleSettingsLoader.h"
#include "engine/platform/HapticClip.h"
#include "GameTypes.h"

namespace {

class NullSink final : public engine::LogSink {
public:
    void write(engine::LogLevel, std::string_view) override {}
};

void setUpOnce() {
    static NullSink sink;
    static const bool done = [] {
        engine::log::setSink(&sink);
        RegisterAllTypes(engine::TypeRegistry::instance());
        return true;
    }();
    (void)done;
}

std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

void fuzzOne(std::string_view input, std::span<const uint8_t> bytes) {
    using namespace engine;
#if HAT_FUZZ_FORMAT == 1  // template (and scene entries, which compile the same way)
    engine::World world;
    if (auto tmpl = Template::fromText(input, "fuzz.json")) world.instantiate(*tmpl, nullptr);
    world.tick(0.02f);
#elif HAT_FUZZ_FORMAT == 2
    (void)anim::parseAnimationClip(input, "fuzz.clip.json");
#elif HAT_FUZZ_FORMAT == 3
    const auto clip = anim::parseAnimationClip(R"({"name": "idle", "length": 1, "curves": []})", "idle.clip.json");
    (void)anim::parseAnimatorController(input, "fuzz.controller.json",
                                        [&](std::string_view) { return clip; });
#elif HAT_FUZZ_FORMAT == 9
    static const auto idle = anim::parseAnimationClip(R"({"name": "idle", "length": 1, "curves": []})", "idle.clip.json");
    static const auto base = anim::parseAnimatorController(
        R"({"name": "fighter", "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})", "fighter.controller.json",
        [](std::string_view) { return idle; });
    (void)anim::parseAnimatorOverrideController(
        input, "fuzz.override.json", [](std::string_view) { return base; }, [](std::string_view) { return idle; });
#elif HAT_FUZZ_FORMAT == 4
    (void)parseParticleSystemSettings(input, "fuzz.json");
#elif HAT_FUZZ_FORMAT == 5
    (void)platform::parseHapticClip(input, "fuzz.json");
#elif HAT_FUZZ_FORMAT == 6
    input::ScriptedInput script;
    if (script.loadJson(input, "fuzz.json")) {
        input::InputState state;
        state.setScreenSize({540.0f, 960.0f});
        for (int i = 0; i < 8 && !script.finished(); ++i) {
            state.beginFrame();
            script.update(state, 0.25);
        }
    }
#elif HAT_FUZZ_FORMAT == 7
    (void)audio::parseWav(bytes, "fuzz.wav", "fuzz");
#elif HAT_FUZZ_FORMAT == 8  // a whole scene, through the scene manager's load from its file
    static const std::filesystem::path root = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("hat-fuzz-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "resident.json") << R"({"objects": [{"name": "Resident"}]})";
        setContentRoot(dir.string());
        return dir;
    }();
    std::ofstream(root / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc) << input;
    engine::World world;
    world.scenes().setBuildList({"scenes/resident.json", "scenes/fuzz.json"});
    world.scenes().loadSceneNow(0);
    if (world.scenes().loadSceneNow(1)) world.tick(0.02f);
    else if (!world.findByName("Resident")) std::abort();  // a refused scene keeps the loaded one
#elif HAT_FUZZ_FORMAT == 10  // a replay file; an accepted one is played into a world's input
    // As given, and with its size and checksum made right: mutations then reach the checks of
    // the fields and frames behind the checksum, which they would otherwise never pass.
    std::vector<uint8_t> resummed(bytes.begin(), bytes.end());
    if (resummed.size() >= input::kInputRecordingHeaderBytes) {
        const auto body = std::span<const uint8_t>(resummed).subspan(input::kInputRecordingHeaderBytes);
        ByteWriter header(resummed);
        header.patchU32(12, static_cast<uint32_t>(body.size()));
        header.patchU64(16, Fnv1a64::of(body));
    }
    for (const std::span<const uint8_t> file : {bytes, std::span<const uint8_t>(resummed)}) {
        std::string error;
        auto recording = input::decodeInputRecording(file, error);
        if (!recording) {
            if (error.empty()) std::abort();  // a refusal always says why
            continue;
        }
        engine::World world;
        auto& system = world.getOrAddSystem<input::InputSystem>();
        system.startPlayback(std::move(*recording));
        for (int i = 0; i < 64 && system.playbackFramesLeft(); ++i) {
            const float dt = system.nextPlaybackSeconds();
            system.advance(dt);
            world.tick(dt);
        }
    }
#else
#error "HAT_FUZZ_FORMAT selects the format of this target"
#endif
    (void)input;
    (void)bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    fuzzOne(text(data, size), std::span<const uint8_t>(data, size));
    return 0;
}
