#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameFramework::ClickerModule {

/// The clicker and idle modules' designer-data types: the linear equation record and its mode,
/// the abstract ActionDescription and its concrete descriptions.
void RegisterClickerTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::ClickerModule
