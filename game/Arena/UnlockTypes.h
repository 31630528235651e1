#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the item unlock screen (canvas and picture panel), its per-level picture record
/// and the player name field for designer data.
void RegisterUnlockTypes(engine::TypeRegistry& registry);
