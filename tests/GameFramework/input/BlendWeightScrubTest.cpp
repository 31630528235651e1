// The blend-weight mode driven by scripted drags through the input manager: a face mesh with
// three blend shapes, one of which a vertical drag pushes within its weight range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/BlendWeightInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "ScrubTestSupport.h"

using namespace GameFramework::EC;
using engine::LogLevel;
using inputtest::DragAgainst;
using inputtest::kAlongX;
using inputtest::kAlongY;

namespace {

/// A mesh with blend shapes as the animator sees it, in index order.
class FaceMesh : public engine::Component, public engine::anim::AnimatedPropertyReceiver {
public:
    // Both lists share one index, which is also the shape index that the mode is given: 1 is
    // "Smile", whose weight is weights[1].
    std::vector<std::string> names{"Blink", "Smile", "Frown"};
    std::vector<float> weights{0.0f, 0.0f, 0.0f};

    // This mesh takes part through its blend shapes alone, so it reports other animated properties
    // as not handled.
    bool setAnimatedFloat(std::string_view, float) override { return false; }
    // Finds the shape by name. The comma expression stores the weight and yields true; an unknown
    // name changes nothing and yields false.
    bool setBlendShapeWeight(std::string_view name, float weight) override {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return (weights[i] = weight), true;
        return false;
    }
    // For an unknown name the result is false and out keeps the caller's value, so the return
    // value has to be checked first.
    bool blendShapeWeight(std::string_view name, float& out) const override {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return (out = weights[i]), true;
        return false;
    }
    int blendShapeCount() const override { return static_cast<int>(names.size()); }
    // The index is tested before it is cast to size_t, so -1 gives an empty view and not a huge
    // subscript. A view of a real name points into names and is valid only while that string is
    // unchanged.
    std::string_view blendShapeName(int index) const override {
        return index >= 0 && index < blendShapeCount() ? std::string_view(names[static_cast<size_t>(index)]) : std::string_view();
    }
};

// Builds the whole scene in its constructor. If the level cannot be built, mode and mesh stay
// null, which is why the tests assert on mode before they use the fixture.
struct BlendScrub {
    inputtest::TranslationWorld t{inputtest::kScrubModes};
    engine::LogCapture log;
    FaceMesh* mesh = nullptr;
    BlendWeightInputTranslationMode* mode = nullptr;
    int uppers = 0, lowers = 0;

    // The path in meshObject is resolved from the scrubber, hence the leading "../". The fields go
    // in last, so they can repeat a key such as "connectedInputEvents" and replace the default.
    explicit BlendScrub(const std::string& fields, const char* meshObject = "../Face") {
        // The scene text names the type "FaceMesh", so the type has to be registered before the
        // level is built.
        engine::TypeRegistry::instance().component<FaceMesh>("FaceMesh");
        engine::SceneObject* level = t.w.build(R"({"name": "Level", "children": [
            {"name": "Face", "components": [{"type": "FaceMesh"}]},
            {"name": "Scrubber", "components": [{"type": "Entity"}, {"type": "InputTranslationComponent",
              "inputTranslationModeArchetypes": [{"type": "BlendWeightInputTranslationMode",
                "inputConnection": {"connectedInputModeIdx": 2}, "connectedInputEvents": ["UpdateInput"],
                "sm": ")" + std::string(meshObject) + R"(", "weightRange": {"lowerBound": 0, "upperBound": 100})" +
                                                     fields + "}]}]}]}");
        if (!level) return;
        t.w.frame();
        mesh = level->transform().find("Face")->sceneObject().getComponent<FaceMesh>();
        auto* component = level->transform().find("Scrubber")->sceneObject().getComponent<InputTranslationComponent>();
        mode = static_cast<BlendWeightInputTranslationMode*>(component->InputTranslationModes().at(0));
        mode->onReachWeightUpper.addListener([this] { ++uppers; });
        mode->onReachWeightLower.addListener([this] { ++lowers; });
    }
};

// As with the animation scrub, a step that would leave the range is dropped whole. From 1, two
// steps of -3 would reach -2 and are refused with one report; then 50 pixels add 0.5, giving 1.5.
TEST(BlendWeightScrub, TheDragPushesOneShapeWithinItsRangeAndReportsEachBoundOnce) {
    struct Case {
        const char* what;
        int idx;
        float start;
        std::vector<float> steps;  // pixels; each step 0.01 × 100 = 1 weight unit per 100 pixels
        glm::vec2 along;
        const char* axis;
        float expected;
        int uppers, lowers;
    };
    // Sums for the plain cases: 300 + 500 pixels are 8 units, so 20 becomes 28; -1000 - 500 are
    // -15 units, so 20 becomes 5. A step from 97 to exactly 100 is taken and raises no event.
    const Case cases[] = {
        {"a downward drag raises the weight", 1, 20.0f, {300, 500}, kAlongY, "Vertical", 28.0f, 0, 0},
        {"an upward drag lowers it", 1, 20.0f, {-1000, -500}, kAlongY, "Vertical", 5.0f, 0, 0},
        {"at 100, +3 is refused and reported once", 1, 100.0f, {300, 300}, kAlongY, "Vertical", 100.0f, 1, 0},
        {"a step onto the bound is taken", 0, 97.0f, {300}, kAlongY, "Vertical", 100.0f, 0, 0},
        {"below 0 is refused and reported once", 2, 1.0f, {-300, -300, 50}, kAlongY, "Vertical", 1.5f, 0, 1},
        {"a horizontal drag drives a horizontal axis", 1, 50.0f, {200}, kAlongX, "Horizontal", 52.0f, 0, 0},
        {"a horizontal drag leaves a vertical axis", 1, 50.0f, {200}, kAlongX, "Vertical", 50.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlendScrub f(R"(, "blendWeightIdx": )" + std::to_string(c.idx) + R"(, "targetInputAxis": ")" + c.axis + "\"");
        ASSERT_NE(f.mode, nullptr);
        // The start weight is written to the mesh and not to the mode. The expected results hold
        // only if the mode reads the current weight from the mesh before it adds a step.
        f.mesh->weights[static_cast<size_t>(c.idx)] = c.start;
        // FrameDelta units are 0.01 per pixel; a weight unit is one FrameDelta unit.
        f.t.w.play(DragAgainst(c.steps, c.along));
        EXPECT_NEAR(f.mesh->weights[static_cast<size_t>(c.idx)], c.expected, 1e-3f);
        // The other two shapes must stay at exactly 0, which would expose a step applied to the
        // wrong index or name.
        for (int other = 0; other < 3; ++other)
            if (other != c.idx) EXPECT_EQ(f.mesh->weights[static_cast<size_t>(other)], 0.0f) << "shape " << other;
        EXPECT_EQ(f.uppers, c.uppers);
        EXPECT_EQ(f.lowers, c.lowers);
    }
}

// The mesh is missing in two ways: destroyed after the mode was set up, or a path to an object
// that carries no mesh. The index is bad when it is left out, and when it is 3, one past the last
// shape.
TEST(BlendWeightScrub, AMissingMeshAnIndexOutsideItsShapesAndOtherRecordsAreReported) {
    struct Case {
        const char* fields;
        const char* meshObject;  // null: the face, destroyed before the drag
        const char* error;
    };
    const Case cases[] = {
        {R"(, "blendWeightIdx": 0)", nullptr, "Invalid SkinnedMesh given in BlendWeightInputTranslationMode!"},
        {R"(, "blendWeightIdx": 0)", "../Scrubber", "Invalid SkinnedMesh given in BlendWeightInputTranslationMode!"},
        {"", "../Face", "Invalid Blend Weight index given in BlendWeightInputTranslationMode!"},
        {R"(, "blendWeightIdx": 3)", "../Face", "Invalid Blend Weight index given in BlendWeightInputTranslationMode!"},
        {R"(, "blendWeightIdx": 0, "connectedInputEvents": ["EndInput"])", "../Face",
         "Only Dragging Update Data compatible with BlendWeightInputTranslationMode!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + (c.meshObject ? c.meshObject : "(destroyed)"));
        BlendScrub f(c.fields, c.meshObject ? c.meshObject : "../Face");
        ASSERT_NE(f.mode, nullptr);
        // Destroys the face after the mode has been set up with it, then runs a frame before the
        // drag begins. The fixture's pointer would dangle from here on, so it is cleared, and the
        // weight check at the end skips this case.
        if (!c.meshObject) {
            f.t.w.world.destroy(&f.mesh->sceneObject());
            f.t.w.frame();
            f.mesh = nullptr;
        }
        // Removes messages from building the level and from destroying the face, so that what
        // remains was logged by the drag.
        f.log.clear();
        f.t.w.play(DragAgainst({300}, kAlongY));
        const std::vector<std::string> errors = f.log.texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        for (const std::string& e : errors) EXPECT_EQ(e, c.error);
        // The weights began at 0, so exact equality shows that no shape was written, not even the
        // one the case names.
        if (f.mesh) EXPECT_EQ(f.mesh->weights, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    }
}

}  // namespace
