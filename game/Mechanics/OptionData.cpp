/*
 * Reads an option record from JSON into a fresh object that replaces the caller's only on success,
 * so a failed read keeps the old record.
 */
#include "Mechanics/OptionData.h"

#include <nlohmann/json.hpp>

namespace Mechanics {

bool readField(const engine::Json& j, OptionDataPtr& value, engine::LoadContext& ctx) {
    if (j.is_null()) {
        value.reset();
        return true;
    }
    auto record = std::make_shared<OptionData>();
    if (!engine::readRecord(j, std::type_index(typeid(OptionData)), record.get(), ctx)) return false;
    value = std::move(record);
    return true;
}

}  // namespace Mechanics
