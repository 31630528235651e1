#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the bow and the bomb roller (ArrowsHat, Arrow, BombsRollHat, Bomb) for designer
/// data: their fields and the methods their templates bind to hooks.
void RegisterArrowAndBombTypes(engine::TypeRegistry& registry);
