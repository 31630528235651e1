#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Registers HumanoidIK, IKTarget and FighterIK for designer data.
void RegisterIKTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
