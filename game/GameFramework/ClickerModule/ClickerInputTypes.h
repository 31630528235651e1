#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::ClickerModule {

/// Registers the action speed input translation mode (base "InputTranslationMode") for designer
/// data. Needs the input types registered.
void RegisterClickerInputTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::ClickerModule
