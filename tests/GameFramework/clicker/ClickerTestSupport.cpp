#include "ClickerTestSupport.h"

#include "GameTypes.h"
#include "engine/core/TypeRegistry.h"

namespace clicker_test {

void RegisterTestTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    RegisterAllTypes(registry);
    registry.component<RecordingButton>("RecordingButton");
}

}  // namespace clicker_test
