// Scenes and templates hold at most 100,000 objects and an object at most 256 components: a
// file past either bound is refused, before anything is built, with an error naming it, and the
// scene already loaded stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "CoreTestTypes.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Writes its scenes into a temporary content root instead of using the stored test data, as files
// of 100,001 objects are easier to generate than to keep. The content root and the template cache
// are shared by the whole process, so both are put back in TearDown.
class SceneLimits : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::registerTypes();
        // The process id keeps test processes that run side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("hat-scene-limits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "scenes");
        write("scenes/resident.json", R"({"objects": [{"name": "Resident"}]})");
        // Must be read before setContentRoot replaces it, or TearDown would restore the temporary
        // folder.
        previousRoot_ = contentRoot();
        setContentRoot(root_.string());
        Template::clearCache();
    }
    void TearDown() override {
        // Drops whatever was compiled from the temporary files, so that a later test cannot be
        // handed a template from a folder that is gone.
        Template::clearCache();
        setContentRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a test loads the file. The folder must exist already.
    void write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

    /// A scene of `roots` plain objects, the last with `children` children.
    static std::string sceneOf(int roots, int children = 0) {
        // When `children` is above 0, a further object "Parent" is added after the `roots` plain
        // ones and holds the children. The total is then roots + 1 + children: sceneOf(2, 2) gives
        // O0, O1, Parent and two C, five objects.
        std::string json = R"({"objects": [)";
        for (int i = 0; i < roots; ++i) json += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
        if (children > 0) {
            // Opens with a comma because it follows the plain objects, so a scene with children
            // needs at least one root.
            json += R"(,{"name": "Parent", "children": [)";
            for (int i = 0; i < children; ++i) json += std::string(i ? "," : "") + R"({"name": "C"})";
            json += "]}";
        }
        return json + "]}";
    }

    std::filesystem::path root_;
    std::string previousRoot_;
};

TEST_F(SceneLimits, FilesPastTheObjectOrComponentBoundAreRefusedByNameAndTheLoadedSceneStays) {
    std::string manyComponents = R"({"objects": [{"name": "Crowded", "components": [)";
    // One component past the bound of 256.
    for (int i = 0; i < 257; ++i) manyComponents += std::string(i ? "," : "") + R"({"type": "Probe"})";
    manyComponents += "]}]}";
    write("scenes/many_components.json", manyComponents);
    write("scenes/many_roots.json", sceneOf(100001));
    // Neither list passes the bound alone: the top level has 60,001 objects and the parent 40,000
    // children. The file is refused only if nested objects are counted along with the roots.
    write("scenes/many_children.json", sceneOf(60000, 40000));  // 100,001 entries with the parent
    const struct {
        const char* scene;
        const char* error;
    } cases[] = {
        {"scenes/many_components.json",
         "scenes/many_components.json: /Crowded.components: 257 components, more than an object may have (256)"},
        {"scenes/many_roots.json", "scenes/many_roots.json: /.objects: 100001 objects, more than a scene or template may hold (100000)"},
        {"scenes/many_children.json",
         "scenes/many_children.json: /.objects: 100001 objects, more than a scene or template may hold (100000)"},
    };
    for (const auto& c : cases) {
        // A new world for each case, so the object count below cannot include anything from the
        // case before.
        World world;
        world.scenes().setBuildList({"scenes/resident.json", c.scene});
        ASSERT_TRUE(world.scenes().loadSceneNow(0));
        LogCapture log;
        EXPECT_FALSE(world.scenes().loadSceneNow(1)) << c.scene;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << ::testing::PrintToString(log.texts(LogLevel::Error));
        EXPECT_NE(world.findByName("Resident"), nullptr);
        // Exactly the resident object remains. A loader that built part of the file before
        // refusing it would leave more.
        EXPECT_EQ(world.objectCount(), 1u);
    }
}

TEST_F(SceneLimits, AFileAtTheBoundsLoads) {
    std::string components = R"({"objects": [{"name": "Full", "components": [)";
    // Exactly 256, the largest number allowed. Together with the refused 257 this pins the bound,
    // so an off-by-one in either direction fails one of the two tests.
    for (int i = 0; i < 256; ++i) components += std::string(i ? "," : "") + R"({"type": "Probe"})";
    components += "]}]}";
    write("scenes/full.json", components);
    World world;
    world.scenes().setBuildList({"scenes/full.json"});
    LogCapture log;
    EXPECT_TRUE(world.scenes().loadSceneNow(0));
    ASSERT_NE(world.findByName("Full"), nullptr);
    EXPECT_EQ(world.findByName("Full")->components().size(), 256u);
}

}  // namespace
