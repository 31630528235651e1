// The HUD's stamina gauge, built from its shipped template under a canvas, follows the hat the
// player wears: full on a fresh hat, shorter as stamina goes, hidden with no hat on, and at once
// on a newly worn hat's stamina.

#include <gtest/gtest.h>

#include "Arena/HammerHat.h"
#include "Arena/HatStaminaGauge.h"
#include "HatFixture.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

using namespace hatstest;

namespace {

class StaminaGauge : public HatWorld {
protected:
    void SetUp() override {
        HatWorld::SetUp();
        player = Spawn("Player", 1);
        player.object->setTag("Player");
        SceneObject& ui = world.createObject("UI");
        ui.addComponent<engine::ui::Canvas>();
        auto prototype = engine::Template::load("templates/ui/stamina_gauge.json");
        ASSERT_TRUE(prototype);
        SceneObject* root = prototype->instantiate(world, &ui.transform(), nullptr, nullptr);
        ASSERT_NE(root, nullptr);
        gauge = root->getComponent<HatStaminaGauge>();
        ASSERT_NE(gauge, nullptr);
        ASSERT_TRUE(gauge->fill && gauge->bar);
    }
    bool barShown() const { return gauge->bar->activeSelf(); }
    float filled() const { return gauge->fill->fillAmount; }

    Fighter player;
    HatStaminaGauge* gauge = nullptr;
};

TEST_F(StaminaGauge, FollowsTheWornHatAndHidesWithoutOne) {
    Frames(1);
    EXPECT_FALSE(barShown()) << "no hat picked up yet";

    auto* first = MakeHat<HammerHat>("First");
    player.props->EquipProp(first, true);
    Frames(1);
    EXPECT_TRUE(barShown());
    EXPECT_FLOAT_EQ(filled(), 1.0f);

    first->hatStamina = 0.4f * first->HatMaxStamina();
    Frames(1);
    EXPECT_FLOAT_EQ(filled(), 0.4f);

    auto* second = MakeHat<HammerHat>("Second", [](HammerHat& h) { h.hatStamina = 50.0f; });
    second->hatStamina = 10.0f;  // a hat already part used (its maximum is its template's 50)
    player.props->EquipProp(second, true);
    Frames(1);
    EXPECT_FLOAT_EQ(filled(), 0.2f) << "the new hat's share, not the old one's";

    player.props->UnequipProp();
    Frames(1);
    EXPECT_FALSE(barShown());
}

TEST_F(StaminaGauge, TellsWhatItLacks) {
    SceneObject& lonely = world.createObject("Lonely Gauge");
    lonely.addComponent<HatStaminaGauge>();
    player.object->setTag("Untagged");
    HatStaminaGauge* other = lonely.getComponent<HatStaminaGauge>();
    other->wearer = {};
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "HatStaminaGauge on Lonely Gauge has no fill image to show the stamina in."));
    EXPECT_EQ(other->WornHat(), nullptr);
}

}  // namespace
