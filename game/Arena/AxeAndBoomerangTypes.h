#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the axe and boomerang hats, their projectiles and the loop flight they share for
/// designer data (after RegisterHatTypes' hat base).
void RegisterAxeAndBoomerangTypes(engine::TypeRegistry& registry);
