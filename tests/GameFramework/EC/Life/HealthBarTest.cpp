/*
 * Checks how a life component drives its health bar: a slider or fill image that shows the health
 * fraction, an animator flag for low health, and a panel that can appear on hits and vanish at
 * death. Each test builds a panel, hands its parts to the component while spawning, and runs a
 * frame to initialise it. Widget values and the warning are read after a further frame, whereas
 * panel visibility is checked straight after the call that changes it.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"

#include "LifeTestFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using lifetest::Fighter;
using lifetest::LifeWorld;

namespace {

// Smallest controller these tests need: one Bool parameter that the component can set and getBool
// can read, and a layer with a single state.
std::shared_ptr<const anim::AnimatorController> panelController() {
    auto c = std::make_shared<anim::AnimatorController>();
    c->name = "hp_panel";
    c->parameters.push_back({"HealthWarning", anim::ParameterType::Bool});
    anim::AnimatorLayer layer;
    layer.name = "Base";
    anim::AnimatorStateDefinition shown;
    shown.name = "Shown";
    layer.states.push_back(std::move(shown));
    c->layers.push_back(std::move(layer));
    return c;
}

// Adds ready-made bars to the fixture. The Fill child carries both a slider and an image, so a
// test can wire up either one and watch that the other stays untouched.
class HealthBar : public LifeWorld {
protected:
    struct Bar {
        SceneObject* panel = nullptr;
        ui::UiSlider* slider = nullptr;
        ui::UiImage* image = nullptr;
        anim::Animator* animator = nullptr;
    };
    Bar makeBar() {
        Bar b;
        b.panel = &world.createObject("HPPanel");
        b.animator = b.panel->addComponent<anim::Animator>();
        b.animator->setController(panelController());
        SceneObject& fill = world.createObject("Fill", &b.panel->transform());
        b.slider = fill.addComponent<ui::UiSlider>();
        b.image = fill.addComponent<ui::UiImage>();
        return b;
    }
};

}  // namespace

TEST_F(HealthBar, SliderOrFillImageFollowsTheHealthFraction) {
    for (bool useImage : {false, true}) {
        Bar bar = makeBar();
        Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) {
            // The starting health also serves as the maximum: 80 - 20 leaves 60, and 60 / 80 gives
            // the 0.75 expected below.
            l.health = 80.0f;
            l.hasHPBar = true;
            l.hpPanel = bar.panel;
            l.useImageInsteadOfSlider = useImage;
            if (useImage) l.hPFillImg = bar.image; else l.hPBar = bar.slider;
        });
        frames(1);
        dummy.life->TakeDamage(20.0f);
        frames(1);
        const float shown = useImage ? bar.image->fillAmount : bar.slider->value;
        EXPECT_FLOAT_EQ(shown, 0.75f) << "image " << useImage;
        // The widget not in use keeps its initial value, 0 for the slider and 1 for the image.
        EXPECT_FLOAT_EQ(useImage ? bar.slider->value : bar.image->fillAmount, useImage ? 0.0f : 1.0f)
            << "the other widget is left alone";
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HealthBar, LowHealthWarningComesOnBelowTheThresholdAndStaysAfterHealing) {
    Bar bar = makeBar();
    Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) {
        l.hasHPBar = true;
        l.hpPanel = bar.panel;
        l.hPBar = bar.slider;
    });
    frames(1);
    dummy.life->TakeDamage(80.0f);  // exactly at the threshold: no warning
    frames(1);
    EXPECT_FALSE(bar.animator->getBool("HealthWarning"));
    // Health drops from 20 to 19 of 100, which is below the threshold and so raises the warning.
    dummy.life->TakeDamage(1.0f);
    frames(1);
    EXPECT_TRUE(bar.animator->getBool("HealthWarning"));
    dummy.life->FullHeal();
    frames(1);
    EXPECT_FLOAT_EQ(bar.slider->value, 1.0f);
    // The bar follows the heal back to 1, but the flag is not cleared once it has been set.
    EXPECT_TRUE(bar.animator->getBool("HealthWarning"));
}

TEST_F(HealthBar, WarningIsOffWhenNotWantedAndPanelsWithoutTheParameterAreLeftAlone) {
    Bar wanted = makeBar();
    Fighter quiet = spawn("Quiet", false, [&](LifeComponent& l) {
        l.hasHPBar = true;
        l.hpPanel = wanted.panel;
        l.hPBar = wanted.slider;
        l.warnOnLowHealth = false;
    });
    SceneObject& plainPanel = world.createObject("PlainPanel");
    auto* plainAnimator = plainPanel.addComponent<anim::Animator>();
    // panelController returns a pointer to const, so the controller is copied to get one whose
    // parameters can be removed.
    auto other = std::make_shared<anim::AnimatorController>(*panelController());
    other->parameters.clear();
    plainAnimator->setController(other);
    SceneObject& fill = world.createObject("Fill", &plainPanel.transform());
    auto* slider = fill.addComponent<ui::UiSlider>();
    Fighter plain = spawn("Plain", false, [&](LifeComponent& l) {
        l.hasHPBar = true;
        l.hpPanel = &plainPanel;
        l.hPBar = slider;
    });
    frames(1);
    // Both fall to 10 of 100, well below the warning threshold, so only the switch and the missing
    // parameter can keep the warning away.
    quiet.life->TakeDamage(90.0f);
    plain.life->TakeDamage(90.0f);
    frames(3);
    EXPECT_FALSE(wanted.animator->getBool("HealthWarning"));
    EXPECT_FLOAT_EQ(slider->value, 0.1f);
    EXPECT_TRUE(log.lines().empty());  // no warning per tick about a missing parameter
}

TEST_F(HealthBar, PanelShowsOnHitsAndHidesAtDeathWhenAsked) {
    Bar bar = makeBar();
    bar.panel->setActive(false);
    Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) {
        l.hasHPBar = true;
        l.hpPanel = bar.panel;
        l.hPBar = bar.slider;
        l.showBarOnTakeDamage = true;
    });
    frames(1);
    // The panel is shown within TakeDamage itself; no frame is needed before the check.
    dummy.life->TakeDamage(10.0f);
    EXPECT_TRUE(bar.panel->activeSelf());
    // 10 + 90 uses up the full 100, and this death hides the panel even though hits normally show
    // it.
    dummy.life->TakeDamage(90.0f);
    EXPECT_FALSE(bar.panel->activeSelf());
    // An explicit request still works on a dead entity.
    dummy.life->SetHPPanelVisibility(true);
    EXPECT_TRUE(bar.panel->activeSelf());
}

TEST_F(HealthBar, MissingWidgetIsReportedOnceAndDamageOverTimeStillRuns) {
    struct Case {
        bool useImage, withPanel, withSlider, withImage;
        // True when the panel or the widget chosen by useImage is missing; lacking only the other
        // widget is no error.
        bool reported;
    };
    const Case cases[] = {
        {false, true, true, false, false}, {false, true, false, true, true}, {true, true, true, false, true},
        {true, true, false, true, false},  {false, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The log is shared by the whole test, so the previous case's error has to go before this
        // one is counted.
        log.clear();
        Bar bar = makeBar();
        Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) {
            l.hasHPBar = true;
            l.useImageInsteadOfSlider = c.useImage;
            if (c.withPanel) l.hpPanel = bar.panel;
            if (c.withSlider) l.hPBar = bar.slider;
            if (c.withImage) l.hPFillImg = bar.image;
        });
        frames(1);
        dummy.life->TakeOvertimeDamage("poison", 10.0f, 1.0f, nullptr, false, DamageParams::None());
        // Five frames of 0.02 s at 10 per second take 1 health, so a missing widget must not cut
        // the tick short. The bar is also looked at in each of these frames, yet only one error
        // may appear.
        frames(5);
        const std::vector<std::string> expected =
            c.reported ? std::vector<std::string>{"Life Component is set to have an hp bar but either hpBar/hpFillImage or "
                                                  "hpPanel reference is invalid! In Dummy!"}
                       : std::vector<std::string>{};
        EXPECT_EQ(log.texts(LogLevel::Error), expected);
        EXPECT_NEAR(dummy.life->Health(), 99.0f, 1e-4f);
    }
}
