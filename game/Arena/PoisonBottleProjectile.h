#pragma once
// The poison bottle in flight. Striking a fighter (an Entity with a LifeComponent other than the
// thrower) deals kDirectHitDamage through the plain TakeDamage: no causer and no hat kind, so the
// struck fighter is not pushed back; the bottle stays and flies or falls on. Landing on an arena
// floor (an object without an Entity named "Arena", "castle-medieval" or "Stage") breaks it, once:
// a PoisonPuddle owned by the thrower appears at the bottle and the bottle is destroyed. Triggers
// are ignored; anything else leaves the bottle lying there.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialInstance.h"

namespace engine {
class SceneObject;
class Template;
struct Collision;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class PoisonBottleProjectile : public engine::Component {
public:
    static constexpr float kDirectHitDamage = 10.0f;

    // ---- designer data
    std::shared_ptr<const engine::Template> poisonPuddlePrefab;
    /// Colour of an opponent's bottle.
    engine::render::MaterialInstance enemyBottleMat;
    engine::EventHook<> onBottleHit;    ///< the bottle struck a fighter
    engine::EventHook<> onBottleBreak;  ///< the bottle broke on the floor

    bool createdPuddle = false;

    // ---- properties
    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    /// An opponent's bottle (the thrower carries a HatAIComponent) takes enemyBottleMat.
    void SetThrower(GameFramework::EC::Entity* value);

    /// Whether `name` is one of the arena floors a bottle breaks on.
    static bool IsArenaFloor(std::string_view name);
    /// Gives `bottle`'s first child's MaterialChanger `mat` (the glass of a bottle, on the hat or
    /// in flight); a bottle without one is logged and left alone.
    static void Recolour(engine::SceneObject& bottle, const engine::render::MaterialInstance& mat);

    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void Break();

    engine::Ref<GameFramework::EC::Entity> thrower;
};
