#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/timeline/PlayableDirector.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "Mechanics/CinematicsManager.h"
#include "Mechanics/LevelPlanningManager.h"
#include "Mechanics/OptionButton.h"
#include "Mechanics/PourInObject.h"
#include "Mechanics/PutGarnish.h"
#include "Mechanics/PutIce.h"
#include "Mechanics/ShakeObject.h"
#include "Mechanics/TiltPour.h"
#include "StoryDemoDriver.h"

using namespace storydemotest;
using GameFramework::UI::GameCanvas;

namespace {

constexpr int kHousePink = 0;
constexpr int kSurprise = 1;

class StoryDemo : public StoryDemoDriver {
protected:
    template <class T>
    T* at(const char* path) {
        engine::SceneObject* o = findPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// Records the steps' names as they resolve.
    void watch(Mechanics::BaseSequence* step, const char* name) {
        ASSERT_NE(step, nullptr) << name;
        step->sequenceEndEvent.addListener([this, name] { resolved.push_back(name); });
    }
    float x(const char* path) { return findPath(path)->transform().position().x; }
    int plays(const char* cutscene) {
        auto* d = at<engine::PlayableDirector>((std::string("/Story/Cutscenes/") + cutscene).c_str());
        return d ? d->PlayCount() : -1;
    }
    /// The options on screen, by their index.
    std::vector<Mechanics::OptionButton*> options() {
        std::vector<Mechanics::OptionButton*> shown;
        for (Mechanics::OptionButton* b : world().findObjectsOfType<Mechanics::OptionButton>())
            if (b->sceneObject().activeInHierarchy()) shown.push_back(b);
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->OptionIdx() < b->OptionIdx(); });
        return shown;
    }
    /// Starts the demo, watches the intro and answers the guest's question with `choice`.
    void answerTheGuest(int choice) {
        startDemo();
        EXPECT_TRUE(shown(GameCanvas::Menu));
        EXPECT_FALSE(findPath("/LevelPlanner")->activeSelf()) << "the planner waits for the intro";
        tapScreen();
        EXPECT_EQ(plays("Intro"), 1);
        EXPECT_TRUE(at<Mechanics::CinematicsManager>("/Story/Cinematics")->IsMechanicOngoing());
        runFor(0.5f);
        EXPECT_TRUE(findPath("/UI/HUD/Say/Greeting")->activeInHierarchy());
        EXPECT_TRUE(options().empty()) << "the question comes after the intro";
        runFor(3.0f);
        const auto asked = options();
        ASSERT_EQ(asked.size(), 2u);
        tapOn(asked[static_cast<size_t>(choice)]->sceneObject());
        EXPECT_TRUE(options().empty());
    }

    std::vector<std::string> resolved;
};

}  // namespace

TEST_F(StoryDemo, TheSceneIsInTheBuildListAfterTheArenas) { EXPECT_GT(matchtest::buildIndexOf(kSceneName), 4); }

TEST_F(StoryDemo, TheGuestsAnswerDecidesTheDrinksColour) {
    struct Case {
        int choice;
        int specialPlays;
        bool blue;
    };
    for (const Case& c : {Case{kHousePink, 0, false}, Case{kSurprise, 1, true}}) {
        SCOPED_TRACE(c.choice);
        answerTheGuest(c.choice);
        runFor(3.0f);  // the answer's cutscenes, then the dialog's wait
        EXPECT_EQ(plays("Special"), c.specialPlays);
        EXPECT_EQ(plays("Outro"), 1) << "both answers end with the same line";
        EXPECT_EQ(findPath("/Glass/Liquid/Blue")->activeSelf(), c.blue);
        EXPECT_EQ(findPath("/Glass/Liquid/Mesh")->activeSelf(), !c.blue);
        EXPECT_EQ(findPath("/ServedDrink/Blue")->activeSelf(), c.blue);
        EXPECT_TRUE(at<Mechanics::PourInObject>("/Drink/Pour")->IsStepRunning()) << "the planner went on to the pour";
        EXPECT_FALSE(at<Mechanics::CinematicsManager>("/Story/Cinematics")->IsMechanicOngoing());
        TearDown();
        SetUp();
    }
}

TEST_F(StoryDemo, AGuestIsServedByTouchAndTheSecondGuestAndTheTipFollow) {
    answerTheGuest(kSurprise);
    auto* pour = at<Mechanics::PourInObject>("/Drink/Pour");
    auto* ice = at<Mechanics::PutIce>("/Drink/Ice");
    auto* garnish = at<Mechanics::PutGarnish>("/Drink/Garnish");
    auto* shake = at<Mechanics::ShakeObject>("/Drink/Shake");
    auto* soda = at<Mechanics::PutGarnish>("/Soda/Garnish");
    watch(pour, "pour");
    watch(ice, "ice");
    watch(garnish, "garnish");
    watch(shake, "shake");
    watch(soda, "soda");
    ASSERT_FALSE(HasFatalFailure());
    runFor(3.0f);
    ASSERT_TRUE(pour->IsStepRunning());

    // Tip the bottle past the pouring angle; it stays tipped and pours until the glass is full.
    dragAcross(0.3f, 0.8f);
    EXPECT_TRUE(pour->StartedPouring());
    EXPECT_TRUE(findPath("/Stream")->activeSelf());
    runFor(2.0f);
    EXPECT_EQ(resolved, std::vector<std::string>{"pour"});
    EXPECT_EQ(at<Mechanics::TiltPour>("/Drink/Pour")->FillLevel(), 1.0f);
    EXPECT_FALSE(findPath("/Stream")->activeSelf());
    EXPECT_FALSE(findPath("/Bottle")->activeSelf());

    // Each cube slides along the shelf to its end over the glass and drops in once the finger
    // lets go; the next one is handed out only then. (A drag that goes on after a cube has
    // dropped moves the next one: it is handed out at once.)
    const float limeAtStart = x("/Lime");
    engine::Transform* glass = &findPath("/Glass")->transform();
    struct Slide {
        engine::SceneObject* cube;
        float width;  // of the screen, to bring the cube over the glass
    };
    for (const Slide& s : {Slide{findPath("/Ice 1"), 0.19f}, Slide{findPath("/Ice 2"), 0.32f}, Slide{findPath("/Ice 3"), 0.45f}}) {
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

    // Six strokes of the shaker across the bar, with the shaking loop playing meanwhile.
    EXPECT_TRUE(findPath("/Shaker")->activeSelf());
    auto* cameraAudio = at<GameFramework::EC::AudioComponent>("/Main Camera");
    ASSERT_NE(cameraAudio->FindSource("Water Shaking Looped"), nullptr);
    EXPECT_TRUE(cameraAudio->FindSource("Water Shaking Looped")->isPlaying());
    const float legs[] = {0.5f, 0.85f, 0.15f, 0.85f, 0.15f, 0.85f, 0.15f};
    for (int i = 0; i + 1 < 7; ++i) dragAcross(legs[i], legs[i + 1], 0.25f, 0.05f);
    frames(2);
    EXPECT_EQ(resolved, (std::vector<std::string>{"pour", "ice", "garnish", "shake"}));
    EXPECT_FALSE(cameraAudio->FindSource("Water Shaking Looped")->isPlaying())
        << "the shaking loop stops with the shake";
    EXPECT_TRUE(findPath("/ServedDrink")->activeSelf());
    EXPECT_TRUE(findPath("/ServedDrink/Blue")->activeSelf()) << "the surprise drink is the blue one";

    // The planner moves on to the second guest: the camera glides to the soda.
    EXPECT_TRUE(findPath("/Customer 2")->activeSelf());
    runFor(1.6f);
    EXPECT_EQ(Mechanics::LevelPlanningManager::CurrentSequence(), soda);
    runFor(1.2f);
    EXPECT_TRUE(soda->IsStepRunning());
    EXPECT_NEAR(x("/Cameras/Bar"), 2.2f, 1e-3f);
    dragAcross(0.7f, 0.35f, 0.4f, 0.1f);
    runFor(0.8f);
    EXPECT_EQ(resolved, (std::vector<std::string>{"pour", "ice", "garnish", "shake", "soda"}));
    EXPECT_FALSE(shown(GameCanvas::LevelComplete)) << "the queue's end waits for the tip";

    // The tip: the coin slid into the jar and left there a second ends the level as won.
    EXPECT_TRUE(findPath("/Coin")->activeSelf());
    dragAcross(0.85f, 0.15f, 0.6f, 0.1f);
    runFor(0.5f);
    EXPECT_FALSE(shown(GameCanvas::LevelComplete));
    runFor(1.0f);
    EXPECT_TRUE(shown(GameCanvas::LevelComplete));
    for (auto* s : std::vector<Mechanics::BaseSequence*>{pour, ice, garnish, shake, soda})
        EXPECT_TRUE(s->PostConditions().outcomeWasPositive) << s->sceneObject().name();
    EXPECT_EQ(plays("Intro"), 1) << "the cinematic played once";
}

TEST_F(StoryDemo, DuringThePourADragMovesOnlyTheBottle) {
    answerTheGuest(kHousePink);
    runFor(3.0f);
    const float cube = x("/Ice 1"), lime = x("/Lime");
    dragAcross(0.2f, 0.75f);
    runFor(0.5f);
    EXPECT_LT(findPath("/Bottle")->transform().up().y, 0.5f) << "tipped well past 60 degrees";
    EXPECT_NEAR(x("/Ice 1"), cube, 1e-3f);
    EXPECT_NEAR(x("/Lime"), lime, 1e-3f);
}
