#pragma once
#include "engine/core/Component.h"

/// Marks an object the telekinesis hat may grab. Grabbing destroys this component, so an object
/// without it is no longer offered as a free throwable; the scene tag "Throwable" goes with it.
/// Enabled throwables are listed in EnabledComponents<Throwable>, for the opponents' search.
class Throwable : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};
