#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Registers life, shield and the presentation components (with their records and enums), and
/// the transform follower, for designer data.
void RegisterLifeAndPresentationTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
