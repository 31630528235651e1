#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "Mechanics/PourInObject.h"
#include "Mechanics/PutGarnish.h"
#include "Mechanics/PutIce.h"
#include "Mechanics/ShakeObject.h"
#include "Mechanics/TiltPour.h"
#include "StoryDemoDriver.h"

using namespace storydemotest;
using GameFramework::UI::GameCanvas;

namespace {

class StoryDemo : public StoryDemoDriver {
protected:
    template <class Step>
    Step* stepAt(const char* path) {
        engine::SceneObject* o = find(path);
        return o ? o->getComponent<Step>() : nullptr;
    }
    /// Records the steps' names as they resolve.
    void watch(Mechanics::DrinkStep* step, const char* name) {
        ASSERT_NE(step, nullptr) << name;
        step->sequenceEndEvent.addListener([this, name] { resolved.push_back(name); });
    }
    float x(const char* path) { return find(path)->transform().position().x; }

    std::vector<std::string> resolved;
};

}  // namespace

TEST_F(StoryDemo, TheSceneIsInTheBuildListAfterTheArenas) { EXPECT_GT(BuildIndexOf(kScenePath), 4); }

TEST_F(StoryDemo, ADrinkIsMadeByTouchPouringIcingGarnishingAndShakingInOrder) {
    startDemo();
    auto* pour = stepAt<Mechanics::PourInObject>("/Drink/Pour");
    auto* ice = stepAt<Mechanics::PutIce>("/Drink/Ice");
    auto* garnish = stepAt<Mechanics::PutGarnish>("/Drink/Garnish");
    auto* shake = stepAt<Mechanics::ShakeObject>("/Drink/Shake");
    watch(pour, "pour");
    watch(ice, "ice");
    watch(garnish, "garnish");
    watch(shake, "shake");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(shown(GameCanvas::Menu));

    tapScreen();
    runFor(0.3f);  // the menu hands over to the HUD
    EXPECT_TRUE(shown(GameCanvas::HUD));
    EXPECT_TRUE(pour->IsStepRunning()) << "the game's start starts the pour";

    // Tip the bottle past the pouring angle; it stays tipped and pours until the glass is full.
    dragAcross(0.3f, 0.8f);
    EXPECT_TRUE(pour->StartedPouring());
    EXPECT_TRUE(find("/Stream")->activeSelf());
    runFor(2.0f);
    EXPECT_EQ(resolved, std::vector<std::string>{"pour"});
    EXPECT_EQ(find("/Drink/Pour")->getComponent<Mechanics::TiltPour>()->FillLevel(), 1.0f);
    EXPECT_FALSE(find("/Stream")->activeSelf());
    EXPECT_FALSE(find("/Bottle")->activeSelf());

    // Each cube slides along the shelf to its end over the glass and drops in once the finger
    // lets go; the next one is handed out only then. (A drag that goes on after a cube has
    // dropped moves the next one: it is handed out at once.)
    const float limeAtStart = x("/Lime");
    engine::Transform* glass = &find("/Glass")->transform();
    struct Slide {
        engine::SceneObject* cube;
        float width;  // of the screen, to bring the cube over the glass
    };
    for (const Slide& s : {Slide{find("/Ice 1"), 0.19f}, Slide{find("/Ice 2"), 0.32f}, Slide{find("/Ice 3"), 0.45f}}) {
        SCOPED_TRACE(s.cube->name());
        EXPECT_EQ(ice->GetCurrentIce(), s.cube);
        dragAcross(0.2f, 0.2f + s.width, 0.4f, 0.0f);
        runFor(0.8f);
        EXPECT_EQ(s.cube->transform().parent(), glass) << "the cube is in the glass";
    }
    EXPECT_EQ(resolved, (std::vector<std::string>{"pour", "ice"}));
    EXPECT_NEAR(x("/Lime"), limeAtStart, 1e-3f) << "the lime waited for its turn";

    dragAcross(0.8f, 0.3f, 0.5f, 0.2f);
    runFor(0.8f);
    EXPECT_EQ(resolved, (std::vector<std::string>{"pour", "ice", "garnish"}));

    // Six strokes of the shaker across the bar.
    EXPECT_TRUE(find("/Shaker")->activeSelf());
    auto* cameraAudio = find("/Main Camera")->getComponent<GameFramework::EC::AudioComponent>();
    ASSERT_NE(cameraAudio->FindSource("Water Shaking Looped"), nullptr);
    EXPECT_TRUE(cameraAudio->FindSource("Water Shaking Looped")->isPlaying());
    const float legs[] = {0.5f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f, 0.15f};
    for (int i = 0; i + 1 < 7; ++i) dragAcross(legs[i], legs[i + 1], 0.25f, 0.05f);
    runFor(0.5f);
    EXPECT_EQ(resolved, (std::vector<std::string>{"pour", "ice", "garnish", "shake"}));
    for (Mechanics::DrinkStep* s : std::vector<Mechanics::DrinkStep*>{pour, ice, garnish, shake})
        EXPECT_TRUE(s->PostConditions().outcomeWasPositive) << s->sceneObject().name();
    EXPECT_FALSE(cameraAudio->FindSource("Water Shaking Looped")->isPlaying()) << "the shaking loop stops with the shake";
    EXPECT_TRUE(find("/ServedDrink")->activeSelf());
    runFor(1.2f);  // the last entry's wait
    EXPECT_TRUE(shown(GameCanvas::LevelComplete));
}

TEST_F(StoryDemo, DuringThePourADragMovesOnlyTheBottle) {
    startDemo();
    tapScreen();
    runFor(0.3f);
    const float cube = x("/Ice 1"), lime = x("/Lime");
    dragAcross(0.2f, 0.75f);
    runFor(0.5f);
    EXPECT_LT(find("/Bottle")->transform().up().y, 0.5f) << "tipped well past 60 degrees";
    EXPECT_NEAR(x("/Ice 1"), cube, 1e-3f);
    EXPECT_NEAR(x("/Lime"), lime, 1e-3f);
}
