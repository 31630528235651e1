#pragma once
// The HUD's gauge of the worn hat's stamina: a bar that empties as the hat is used and hides
// while no hat is worn (the hat is spent, or none was picked up yet). It reads the wearer's
// PropComponent every frame, so a hat swapped for another shows the new one's stamina at once;
// it keeps no reference to the hat, which dies when spent.
//
// Data: { "type": "HatStaminaGauge", "fill": "Bar/Fill", "bar": "Bar" } on a HUD object; the
// wearer is the object tagged "Player" unless `wearer` names another.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class UiImage;
}

class Hat;

class HatStaminaGauge : public engine::Component {
public:
    engine::Ref<engine::SceneObject> wearer;  ///< empty: the object tagged "Player"
    engine::Ref<engine::ui::UiImage> fill;    ///< its fill amount shows the stamina share
    engine::Ref<engine::SceneObject> bar;     ///< shown only while a hat is worn (not this object)

    void onStart() override;
    void onFrame() override;

    /// The hat the wearer has on now, or null.
    Hat* WornHat() const;
};

/// Registers HatStaminaGauge for designer data.
void registerHatStaminaGaugeTypes(engine::TypeRegistry& registry);
