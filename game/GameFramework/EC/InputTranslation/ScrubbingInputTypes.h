#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Registers the animation and blend-weight scrubbing modes (base "InputTranslationMode") for
/// designer data.
void RegisterScrubbingInputTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
