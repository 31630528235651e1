#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the fighters' controllers of the arena for designer data: the opponent's brain
/// (HatAIComponent), the player's hat controller, the player state machine, the off-screen
/// markers (EnemyDrawer) and the practice dummy.
void RegisterOpponentTypes(engine::TypeRegistry& registry);
