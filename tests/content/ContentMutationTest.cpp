// Every shipped data file, damaged in seeded ways (wrong types, missing members, numbers out of
// range, unknown names, deep nesting, cut text), through the loaders the game itself calls: each
// refusal names the damaged file, nothing crashes, and a scene already loaded stays loaded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "JsonMutator.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/particles/ParticleSettingsLoader.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiSystem.h"

namespace fs = std::filesystem;
using contenttest::Mutation;
using contenttest::MutationKind;
using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr std::uint32_t kSeed = 20261225;


std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool hasSuffix(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One copy of the shipped content per test, so damaged files never touch the real ones.
class ContentMutation : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch_ = fs::temp_directory_path() / ("hat_mutation_" + std::string(test->name()) + "_" +
                                                std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "save");
        fs::copy(HAT_CONTENT_DIR, scratch_ / "content", fs::copy_options::recursive);
        engine::platform::PersistentDataDirectory::setOverride(scratch_ / "save");
        previousRoot_ = engine::contentRoot();
        engine::setContentRoot((scratch_ / "content").string());
        clearCaches();
    }
    void TearDown() override {
        world_.reset();
        clearCaches();
        engine::setContentRoot(previousRoot_);
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(scratch_);
    }
    static void clearCaches() {
        engine::Template::clearCache();
        engine::clearParticleSettingsCache();
        engine::audio::clearAudioClipCache();
    }

    fs::path content() const { return scratch_ / "content"; }

    /// Shipped files under `folder` (content-relative) whose names end in `suffix`, sorted.
    std::vector<std::string> shipped(const std::string& folder, const std::string& suffix) const {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(content() / folder))
            if (e.is_regular_file() && hasSuffix(e.path().string(), suffix))
                files.push_back(fs::relative(e.path(), content()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    /// Runs `load` on each mutation of the content file `file`, with the file replaced by the
    /// damaged text; `load` returns whether the data was accepted. A refusal must name the file
    /// in an error line (as `label`, followed by ": " and, with `pointerLocated`, "/").
    void mutateEach(const std::string& file, const std::string& label, std::size_t limit, bool pointerLocated,
                    const std::function<bool()>& load,
                    const std::function<bool(const nlohmann::ordered_json&, const Mutation&)>& skip = {}) {
        const fs::path path = content() / file;
        const std::string original = readText(path);
        const auto tree = nlohmann::ordered_json::parse(original);
        const std::string prefix = label + (pointerLocated ? ": /" : ": ");
        {
            LogCapture log;
            ASSERT_TRUE(load()) << file << " as shipped: " << ::testing::PrintToString(log.texts(LogLevel::Error));
        }
        for (const Mutation& m : contenttest::mutationsOf(original, kSeed, limit)) {
            if (skip && skip(tree, m)) continue;
            SCOPED_TRACE(file + " " + contenttest::kindName(m.kind) + " at \"" + m.pointer + "\"");
            writeText(path, m.text);
            clearCaches();
            LogCapture log;
            const bool accepted = load();
            // Deep nesting is only bounded by the side loaders' parser; scene data may ignore it.
            const bool mustRefuse = m.notJson || (pointerLocated && m.kind == MutationKind::DeepNesting);
            if (mustRefuse) {
                EXPECT_FALSE(accepted);
            }
            if (!accepted) {
                const auto errors = log.texts(LogLevel::Error);
                const bool named = std::any_of(errors.begin(), errors.end(),
                                               [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
                EXPECT_TRUE(named) << "no error starts with \"" << prefix << "\": "
                                   << ::testing::PrintToString(errors);
            }
            ++tried_;
        }
        writeText(path, original);
        clearCaches();
    }

    std::unique_ptr<engine::World> newWorld() {
        auto world = std::make_unique<engine::World>();
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world->getOrAddSystem<engine::audio::AudioSystem>(audio);
        world->getOrAddSystem<engine::input::InputSystem>().state().setScreenSize({540, 960});
        engine::ui::UiSystem::of(*world);
        return world;
    }

    fs::path scratch_;
    std::string previousRoot_;
    std::unique_ptr<engine::World> world_;
    int tried_ = 0;
};

TEST_F(ContentMutation, DamagedAnimationFilesAreRefusedByNameAndNeverCrash) {
    using engine::anim::AnimationLibrary;
    using LoadOne = bool (AnimationLibrary::*)(const std::string&);
    const std::pair<const char*, LoadOne> kinds[] = {
        {".clip.json", &AnimationLibrary::loadClipFile},
        {".controller.json", &AnimationLibrary::loadControllerFile},
        {".override.json", &AnimationLibrary::loadOverrideFile},
    };
    for (const auto& [suffix, loadOne] : kinds) {
        for (const std::string& file : shipped("animation", suffix)) {
            // The shipped folder as the game loads it, then the damaged file over it, so names
            // the file refers to resolve as they would in the game.
            mutateEach(file, fs::path(file).filename().string(), 40, true, [&] {
                AnimationLibrary library;
                library.loadDirectory(HAT_CONTENT_DIR "/animation");
                return (library.*loadOne)((content() / file).string());
            });
        }
    }
    EXPECT_GT(tried_, 0);
}

TEST_F(ContentMutation, DamagedAutopilotScriptsAreRefusedByNameAndLeaveNoActions) {
    for (const std::string& file : shipped("autopilot", ".json")) {
        engine::input::ScriptedInput script;
        mutateEach(file, fs::path(file).filename().string(), 80, true, [&] {
            const bool ok = script.loadFile((content() / file).string());
            EXPECT_TRUE(ok || script.empty()) << "a refused script keeps none of its actions";
            return ok;
        });
    }
    EXPECT_GT(tried_, 0);
}

// No particle settings or haptic clips ship as files of their own yet; the engine's sample files
// stand in, read through the same entry points.
TEST_F(ContentMutation, DamagedParticleAndHapticFilesAreRefusedByName) {
    fs::copy_file(HAT_TEST_DATA_DIR "/../engine/particles/sparks.json", content() / "sparks.fx.json");
    fs::copy_file(HAT_TEST_DATA_DIR "/../engine/platform/buzz.json", content() / "buzz.haptic.json");
    mutateEach("sparks.fx.json", "sparks.fx.json", 80, true,
               [&] { return engine::loadParticleSystemSettings((content() / "sparks.fx.json").string()).has_value(); });
    mutateEach("buzz.haptic.json", "buzz.haptic.json", 80, true,
               [&] { return engine::platform::loadHapticClip((content() / "buzz.haptic.json").string()).has_value(); });
    EXPECT_GT(tried_, 0);
}

TEST_F(ContentMutation, DamagedTemplatesAreRefusedByNameAndNeverCrash) {
    world_ = newWorld();  // templates are checked by building them in the current world
    ASSERT_TRUE(world_->scenes().loadBuildList());
    for (const std::string& file : shipped("templates", ".json")) {
        mutateEach(file, file, 60, false, [&] { return engine::Template::load(file) != nullptr; });
    }
    EXPECT_GT(tried_, 0);
}

TEST_F(ContentMutation, DamagedScenesAreRefusedByNameAndTheLoadedSceneStays) {
    writeText(content() / "scenes/resident.json", R"({"objects": [{"name": "Resident"}]})");
    for (const std::string& file : shipped("scenes", ".json")) {
        if (file == "scenes/resident.json") continue;
        auto startOver = [&] {
            world_.reset();
            world_ = newWorld();
            ASSERT_TRUE(world_->scenes().loadBuildList());  // the layer names
            world_->scenes().setBuildList({"scenes/resident.json", file});
            ASSERT_TRUE(world_->scenes().loadSceneNow(0));
        };
        startOver();
        mutateEach(file, file, 150, false, [&] {
            const bool loaded = world_->scenes().loadSceneNow(1);
            if (loaded) {
                startOver();
            } else {
                EXPECT_EQ(world_->scenes().activeSceneBuildIndex(), 0);
                EXPECT_NE(world_->findByName("Resident"), nullptr) << "the loaded scene stays";
            }
            return loaded;
        });
    }
    EXPECT_GT(tried_, 0);
}

}  // namespace
