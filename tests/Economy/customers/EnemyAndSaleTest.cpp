/*
 * Tests two separate things: how a hit dummy reacts to damage, and how a sale pays the player.
 * Damage goes in through the dummy's life component, and the enemy answers with hooks, coins and,
 * if movable, a knockback away from the attacker. The hooks are written to a list in the order
 * they fire, so both their presence and their order can be compared. The sale test calls the
 * helper directly, first without and then with a level to pay into.
 */
#include <glm/geometric.hpp>

#include "CustomersFixture.h"
#include "Economy/Enemy.h"
#include "Economy/IAUtils.h"
#include "Economy/ItemDescription.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using customerstest::CustomersWorld;
using customerstest::kFrame;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

namespace {

class HitDummy : public CustomersWorld {
protected:
    // Everything is wired while the object is inactive, so the enemy starts with its settings and
    // listeners in place. The kinematic body without gravity stays put, which means that any
    // movement seen later comes from a knockback.
    Enemy& Dummy(bool movable) {
        engine::SceneObject& o = world.createObject("Dummy");
        o.setActive(false);
        o.transform().setPosition({0.0f, 1.0f, 0.0f});
        auto* body = o.addComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        o.addComponent<engine::SphereCollider>();
        o.addComponent<LifeComponent>();
        o.addComponent<Entity>();
        auto* enemy = o.addComponent<Enemy>();
        enemy->movable = movable;
        // The template has a name and no components: a spawned coin does nothing and is found by
        // `CountNamed("Coin")`.
        enemy->spawnPrefab = engine::Template::fromText(R"({"name": "Coin"})", "coin.json");
        enemy->spawnTransform = &o;
        enemy->onHit.addListener([this] { hooks.push_back("hit"); });
        enemy->onHPHalved.addListener([this] { hooks.push_back("halved"); });
        enemy->onHPThird.addListener([this] { hooks.push_back("third"); });
        enemy->onKnockbackEnd.addListener([this] { hooks.push_back("knockback end"); });
        o.setActive(true);
        world.tick(kFrame);  // the entity initialises its life before its first frame
        return *enemy;
    }
    Entity& Attacker(const glm::vec3& position) {
        engine::SceneObject& o = world.createObject("Attacker");
        o.transform().setPosition(position);
        return *o.addComponent<Entity>();
    }
    size_t CountNamed(const std::string& name) const {
        size_t n = 0;
        world.forEachObject(false, [&](engine::SceneObject& o) {
            // The comparison adds 1 for an exact match and 0 otherwise.
            n += o.name() == name;
            return true;
        });
        return n;
    }

    std::vector<std::string> hooks;
};

}  // namespace

// The cases share one dummy and build on each other: their damage adds up to 90, which leaves 10
// for the lethal hit at the end. A hit announces at most one threshold, so at 30 left "third"
// comes in place of "halved", not along with it.
TEST_F(HitDummy, HitsBelowHalfAndAThirdOfItsHealthSpawnAndAnnounceEveryTime) {
    Enemy& dummy = Dummy(false);
    LifeComponent& life = *dummy.lifeComponent;
    struct Case {
        float damage;        // of 100 health
        const char* hooks;   // after "hit"
        size_t coins;        // made by this hit
    } cases[] = {
        {40.0f, "", 0},         // 60 left
        {10.0f, "halved", 1},   // 50: exactly half
        {10.0f, "halved", 1},   // 40: again, not once
        {6.0f, "halved", 1},    // 34 is above a third
        {4.0f, "third", 1},     // 30
        {20.0f, "third", 1},    // 10
    };
    // A running total, because coins from earlier hits stay in the world and are counted again
    // after each case.
    size_t coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(life.Health()) + " - " + std::to_string(c.damage));
        hooks.clear();
        life.TakeDamage(c.damage);
        std::vector<std::string> expected{"hit"};
        // An empty string marks a hit that crosses no threshold, where "hit" alone is expected.
        if (*c.hooks) expected.push_back(c.hooks);
        EXPECT_EQ(hooks, expected);
        coins += c.coins;
        EXPECT_EQ(CountNamed("Coin"), coins);
    }
    hooks.clear();
    life.TakeDamage(10.0f);  // lethal: no hit hooks, one coin for the death
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(CountNamed("Coin"), coins + 1);
}

TEST_F(HitDummy, AMovableDummyIsKnockedAwayFromItsAttackerAndSettlesKinematic) {
    Enemy& dummy = Dummy(true);
    Entity& attacker = Attacker({-3.0f, 1.0f, 0.0f});
    dummy.lifeComponent->TakeDamage(10.0f, &attacker, GameFramework::EC::DamageParams::None());
    // Checked before any frame has run: the hit itself must release the body, since a kinematic
    // body would not respond to the push.
    EXPECT_FALSE(dummy.rb->isKinematic);
    // `RunFor` rounds to whole frames: 0.1 · 16 + 0.5 = 2.1, so 2 frames or 0.125 s pass. The next
    // call adds 2 more, and the knockback must be over by 0.25 s.
    RunFor(0.1f);
    const glm::vec3 moved = dummy.transform().position() - glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_GT(moved.x, 0.1f) << "pushed away from the attacker";
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    RunFor(0.125f);
    EXPECT_TRUE(dummy.rb->isKinematic);
    EXPECT_EQ(hooks, (std::vector<std::string>{"hit", "knockback end"}));
}

TEST_F(HitDummy, AHitWithoutACauserLeavesAMovableDummyWhereItIs) {
    Enemy& dummy = Dummy(true);
    for (int i = 0; i < 2; ++i) dummy.lifeComponent->TakeDamage(5.0f);
    RunFor(0.5f);
    EXPECT_EQ(dummy.transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(dummy.rb->isKinematic);
    EXPECT_EQ(hooks, (std::vector<std::string>{"hit", "hit"})) << "the hit still counts; no knockback follows";
    // Two hits give two identical warnings: it is logged for each hit, not just once.
    EXPECT_EQ(Warnings(), std::vector<std::string>(2, "Enemy Dummy was hit without a damage causer: no knockback. In Enemy."));
    EXPECT_TRUE(Errors().empty());

    // An attacker standing on the dummy gives no direction either.
    Entity& onTop = Attacker({0.0f, 1.0f, 0.0f});
    // Both stand at the same point, so the vector between them has zero length and cannot be
    // normalised into a push direction.
    dummy.lifeComponent->TakeDamage(5.0f, &onTop, GameFramework::EC::DamageParams::None());
    RunFor(0.5f);
    EXPECT_EQ(dummy.transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

using SaleHelper = CustomersWorld;

TEST_F(SaleHelper, SellingAnItemPaysItsSellingPriceToTheLevelsPlayer) {
    ItemDescription apple;
    apple.itemName = "Apple";
    apple.itemSellingPrice = 15;
    // This has to come before `LevelPlayer()`, which sets up the level manager whose absence is
    // tested here.
    EXPECT_FALSE(IAUtils::SellItem(&apple)) << "no level manager";

    GameFramework::PlayerController& controller = LevelPlayer();
    EXPECT_TRUE(IAUtils::SellItem(&apple));
    // The player starts with 100 funds, and the apple adds its price of 15.
    EXPECT_EQ(controller.Funds(), 115);
    apple.itemSellingPrice = 0;
    EXPECT_FALSE(IAUtils::SellItem(&apple)) << "a free item pays nothing";
    EXPECT_FALSE(IAUtils::SellItem(nullptr));
    EXPECT_EQ(controller.Funds(), 115);
    // Only two of the three refusals log an error: the free item is turned down silently.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot sell Apple as there is no level manager! In IAUtils.",
                                                  "Cannot sell an invalid item! In IAUtils."}));
}
