/*
 * Drives small designer-facing components through their public methods, through events or by
 * running frames, and reads the result from the object they act on or from the captured log. The
 * fixture supplies the world, the log and the frame stepping. Components that need their settings
 * when they wake are put on an inactive object, filled in and only then activated. The last test
 * builds components from JSON instead, which also exercises the registered type, property and
 * method names.
 */
#include <map>
#include <memory>
#include <string>

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/core/Template.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "GameFramework/Core/GameState.h"
#include "Widgets/BlendWeightSetter.h"
#include "Widgets/Flow.h"
#include "Widgets/GradientBg.h"
#include "Widgets/PlayHapticsOnPress.h"
#include "Widgets/Printer.h"
#include "Widgets/RendererGrid.h"
#include "Widgets/TextSetter.h"
#include "Widgets/Timer.h"
#include "Widgets/TorusSelector.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

/// A mesh with blend shapes, as the animator would see it.
class FakeBlendMesh : public Component, public anim::AnimatedPropertyReceiver {
public:
    // The names this mesh knows. "Wink" is left out on purpose, so that a setter can list a shape
    // the mesh lacks.
    std::map<std::string, float> weights{{"Blink", 0.0f}, {"Smile", 0.0f}, {"Frown", 0.0f}};
    bool setAnimatedFloat(std::string_view, float) override { return false; }
    bool setBlendShapeWeight(std::string_view name, float weight) override {
        // Looked up with find() because operator[] would add an unknown name and make the refusal
        // impossible to test.
        auto it = weights.find(std::string(name));
        if (it == weights.end()) return false;
        it->second = weight;
        return true;
    }
};

// Counts rumbles in an integer owned by the test. The device itself is owned by the Haptics
// object, so the integer has to be declared before that object in order to outlive the device.
class CountingHapticDevice : public platform::HapticDevice {
public:
    explicit CountingHapticDevice(int* rumbles) : rumbles_(rumbles) {}
    std::string name() const override { return "counter"; }
    void rumble(float, float, float) override { ++*rumbles_; }
    void stop() override {}

private:
    int* rumbles_;
};

}  // namespace

TEST_F(UtilitiesWorld, BlendWeightSetterSetsOneShapeFullAndResetsThemAllThroughTheMesh) {
    SceneObject& face = world.createObject("Face");
    auto* mesh = face.addComponent<FakeBlendMesh>();
    auto* setter = face.addComponent<BlendWeightSetter>();
    // Four names for a mesh with three shapes: index 3 is in range here but fails on the mesh,
    // while index 7 is out of range already. The two cases are reported differently.
    setter->blendShapeNames = {"Blink", "Smile", "Frown", "Wink"};
    setter->SetBlendWeight(1);
    // Full weight is 100, not 1.
    EXPECT_EQ(mesh->weights["Smile"], 100.0f);
    setter->SetBlendWeight(2);
    EXPECT_EQ(mesh->weights["Frown"], 100.0f);
    EXPECT_EQ(mesh->weights["Smile"], 100.0f) << "setting one leaves the others";
    // "Wink" is in the list too, yet resetting reports nothing about it: the complete error list
    // below holds just the two messages from SetBlendWeight.
    setter->ResetBlendWeights();
    for (const auto& [name, weight] : mesh->weights) EXPECT_EQ(weight, 0.0f) << name;

    setter->SetBlendWeight(7);
    setter->SetBlendWeight(3);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "BlendWeightSetter on Face (SceneObject): blend shape index 7 is out of range (4 shapes)!",
                  "BlendWeightSetter on Face (SceneObject): the mesh has no blend shape \"Wink\"!",
              }));

    log.clear();
    // This object has no mesh component at all, which is a third error, separate from a bad index
    // and an unknown name.
    auto* lonely = world.createObject("Rock").addComponent<BlendWeightSetter>();
    lonely->blendShapeNames = {"Blink"};
    lonely->SetBlendWeight(0);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"BlendWeightSetter found no blend-shape mesh on Rock (SceneObject)!"}));
}

TEST_F(UtilitiesWorld, TextSetterAndPrinterPassDesignerTextOn) {
    SceneObject& o = world.createObject("Label");
    auto* text = o.addComponent<ui::UiText>();
    auto* setter = o.addComponent<TextSetter>();
    // The UiText on the same object is not picked up automatically. Until the reference is
    // assigned, the text goes nowhere.
    setter->SetText("ignored without a widget");
    EXPECT_EQ(text->text, "");
    setter->text = text;
    setter->SetText("Level 3");
    EXPECT_EQ(text->text, "Level 3");

    o.addComponent<Printer>()->Print("hello");
    // Static, so it can be called without a Printer on any object. It logs at the same level as
    // Print.
    Printer::DebugPrint("world");
    EXPECT_EQ(log.texts(LogLevel::Information), (std::vector<std::string>{"hello", "world"}));
}

TEST_F(UtilitiesWorld, PlayHapticsOnPressVibratesOnEachClickUntilItIsRemoved) {
    int rumbles = 0;
    platform::Haptics haptics;
    haptics.setDevice(std::make_unique<CountingHapticDevice>(&rumbles));
    // Only a pointer to a local is handed over, so it must be taken back before this function
    // ends.
    GameFramework::GameState::SetHaptics(&haptics);
    // Built inactive so that the default clip is in place before the manager wakes.
    SceneObject& managerObject = inactiveObject("GameManager");
    auto* manager = managerObject.addComponent<GameFramework::GameManager>();
    auto clip = std::make_shared<platform::HapticClip>();
    clip->name = "tap";
    // A single pulse, so one playback is one rumble and the two clicks below give exactly 2.
    clip->pulses.push_back({0.0f, 0.05f, 1.0f, 0.5f});
    manager->defaultHapticClip.clip = clip;
    managerObject.setActive(true);

    SceneObject& o = inactiveObject("Button");
    auto* button = o.addComponent<ui::UiButton>();
    auto* press = o.addComponent<PlayHapticsOnPress>();
    o.setActive(true);
    button->onClick.invoke();
    button->onClick.invoke();
    EXPECT_EQ(rumbles, 2);

    world.destroy(press);
    // Destruction is carried out by the frame, so the click that must stay silent comes after it.
    frame(0.02f);
    button->onClick.invoke();
    EXPECT_EQ(rumbles, 2);
    // Shows that the component took its listener off the button. Silence alone would not rule out
    // a listener left behind that does nothing.
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    GameFramework::GameState::SetHaptics(nullptr);  // the player dies before the fixture's world
}

TEST_F(UtilitiesWorld, GradientBgHangsAQuadOneMetreBeforeTheCameraAtTheOrigin) {
    SceneObject& cam = world.createObject("Camera");
    cam.addComponent<render::CameraComponent>();
    // The camera is given a position and a turn so that the checks below can tell a reset from a
    // pose that was never changed.
    cam.transform().setPosition({4.0f, 5.0f, 6.0f});
    cam.transform().setEulerAngles({10.0f, 20.0f, 0.0f});
    SceneObject& bg = world.createObject("Background");
    bg.addComponent<GradientBg>();
    frame(0.02f);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(cam.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bg.transform().parent(), &cam.transform());
    // Measured from the camera, along its local +Z, so the quad stays in front of the camera when
    // it moves.
    EXPECT_EQ(bg.transform().localPosition(), glm::vec3(0.0f, 0.0f, 1.0f));
    auto* renderer = bg.getComponent<render::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->customMesh().isNull());

    const render::MeshData quad = GradientBg::BuildQuad();
    // validate() returns text, empty when there is nothing to report; EXPECT_STREQ compares the
    // characters and not the pointers.
    EXPECT_STREQ(quad.validate(), "");
    EXPECT_EQ(quad.colors[0], glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(quad.colors[3], glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    // Each triangle's front (cross(b - a, c - a)) faces the camera behind the quad.
    for (size_t t = 0; t < quad.indices.size(); t += 3) {
        // Three indices make one triangle, and their order decides which side is the front.
        const glm::vec3 a = quad.positions[quad.indices[t]], b = quad.positions[quad.indices[t + 1]],
                        c = quad.positions[quad.indices[t + 2]];
        // A front facing the camera points towards -Z. For a = (0,0,0), b = (0,1,0), c = (1,0,0)
        // the cross product's z is 0*0 - 1*1 = -1, which passes; swapping b and c gives +1, a quad
        // turned away from the camera.
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(UtilitiesWorld, UtilitiesAreBuiltFromDesignerData) {
    auto tmpl = Template::fromText(R"({"name": "Props", "components": [
        {"type": "Timer", "time": 0.5, "unscaledTime": true, "invokeAtGameStart": true},
        {"type": "TorusSelector", "targetAngle": 72},
        {"type": "RendererGrid", "cellSize": [2, 2, 1], "cellSwizzle": "XZY", "gridXCount": 3, "gridYCount": 4,
         "generatedInEditMode": true},
        {"type": "Flow", "variables": [{"type": "Int", "name": "coins"}],
         "functions": [{"name": "Win", "conditional": true, "function": []}]},
        {"type": "SpriteRescaler"}
    ]})",
                                     "props.json");
    ASSERT_TRUE(tmpl);
    SceneObject* o = world.instantiate(*tmpl);
    ASSERT_NE(o, nullptr);
    // An unknown type or property would be logged as an error, so an empty log means that the
    // names used above were accepted.
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    auto* timer = o->getComponent<Timer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->time, 0.5f);
    EXPECT_TRUE(timer->unscaledTime);
    EXPECT_TRUE(timer->invokeAtGameStart);
    EXPECT_EQ(o->getComponent<TorusSelector>()->targetAngle, 72.0f);
    auto* grid = o->getComponent<RendererGrid>();
    // The JSON holds the text "XZY"; loading turns it into the enum value.
    EXPECT_EQ(grid->cellSwizzle, GridCellSwizzle::XZY);
    EXPECT_EQ(grid->gridYCount, 4);
    auto* flow = o->getComponent<Flow>();
    ASSERT_EQ(flow->variables.size(), 1u);
    EXPECT_EQ(flow->variables[0].type, Flow::VariableType::Int);
    EXPECT_EQ(flow->functions[0].name, "Win");

    // Methods are reachable by name, as hooks and the game start call them.
    int fired = 0;
    timer->onTimerElapsed.addListener([&] { ++fired; });
    // The timer is set to 0.5 seconds but fires within this call, with no frame run, because
    // invokeAtGameStart is on.
    EXPECT_TRUE(TypeRegistry::instance().invoke(*timer, "GameStart"));
    EXPECT_EQ(fired, 1);

    auto hexagon = Template::fromText(R"({"name": "Hex", "components": [
        {"type": "RendererGrid", "cellLayout": "Hexagon"}]})",
                                      "hex.json");
    // Allows for a template that comes back null as well as one that is returned; in both cases an
    // error must have been logged by the next line.
    if (hexagon) world.instantiate(*hexagon);
    // Must stop the test when the log is empty, since the next line reads its first entry.
    ASSERT_FALSE(log.texts(LogLevel::Error).empty()) << "an unknown layout is refused at load";
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("cellLayout"), std::string::npos) << log.texts(LogLevel::Error)[0];
}
