/*
 * Names the object under test, logs the findings and walks a component's registered fields for the
 * reference checker. The walk calls the check stored with each field, and those checks come back
 * to the two report functions here when a value is unset or empty.
 */
#include "GameFramework/Utility/ObjectExtensions.h"

#include "engine/core/SceneObject.h"

namespace GameFramework::Utility::ObjectExtenstions {

std::string OwnerName(const void*, std::type_index type, const engine::Object* asEngineObject) {
    if (auto* so = dynamic_cast<const engine::SceneObject*>(asEngineObject)) return so->name();
    if (auto* c = dynamic_cast<const engine::Component*>(asEngineObject)) return c->sceneObject().name();
    return TypeFullName(type);
}

void ReportUnset(const std::string& varName, const std::string& ownerName, const std::string& suffix, bool warn) {
    const std::string line = varName + " is not set in " + ownerName + "!" + suffix;
    warn ? engine::log::warning(line) : engine::log::error(line);
}

void ReportEmpty(const std::string& listText, const std::string& suffix, bool warn) {
    const std::string line = listText + " has no elements! " + suffix;
    warn ? engine::log::warning(line) : engine::log::error(line);
}

void EvaluateAllEvaluateReferenceVariables(engine::Component& ob, const std::string& errorSuffix) {
    const engine::TypeInfo* type = engine::TypeRegistry::instance().typeOf(ob);
    const std::string owner = ob.sceneObject().name();
    // Base classes first: their fields come first in declaration order.
    std::vector<const engine::TypeInfo*> chain;
    // Inserting at the front reverses the derived-to-base walk: for C deriving from B deriving
    // from A, the chain ends up as A, B, C. A null type leaves it empty, and nothing is checked.
    for (const engine::TypeInfo* t = type; t; t = t->baseType()) chain.insert(chain.begin(), t);
    for (const engine::TypeInfo* t : chain)
        for (const engine::FieldInfo& field : t->fields)
            if (field.check) field.check(&ob, owner, errorSuffix);
}

}  // namespace GameFramework::Utility::ObjectExtenstions
