/*
 * Carries registered fields from an original to its copy, handing each field's copy function the
 * clone map so that references can be redirected. Hook calls whose target is in the map move to
 * the copied object, while the others keep their target.
 */
#include "engine/core/FieldCloner.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void cloneRegisteredFields(const TypeInfo& type, void* self, const void* original, const CloneMap& map) {
    // Walks from the given type up through its bases; a field without a copy function keeps what
    // the copy already holds.
    for (const TypeInfo* t = &type; t; t = t->baseType())
        for (const FieldInfo& field : t->fields)
            if (field.copy) field.copy(self, original, map);
}

void remapHookCall(HookCall& call, const CloneMap& map) {
    if (auto* target = dynamic_cast<SceneObject*>(map.find(call.target.get()))) {
        call.target = Ref<SceneObject>(target);
        if (auto* component = dynamic_cast<Component*>(map.find(call.component.get())))
            call.component = Ref<Component>(component);
        else if (call.componentType)
            bindHookCall(call, *target);
    }
    // Done even when the target lies outside the map, as the argument may still name a copied
    // object.
    if (const ObjectId* id = std::get_if<ObjectId>(&call.argument))
        if (Object* mapped = map.find(ObjectTable::instance().get(*id))) call.argument = mapped->id();
    for (HookCall& source : call.argumentSource) remapHookCall(source, map);
}

std::unique_ptr<DataObject> cloneDataObject(const DataObject& original, const CloneMap& map) {
    // typeid on the reference gives the dynamic type, so the copy is of the derived class.
    const TypeInfo* type = TypeRegistry::instance().find(std::type_index(typeid(original)));
    if (!type || !type->createDataObject) {
        log::error(std::string("Cannot clone a data object of the unregistered type ") + typeid(original).name() +
                   "; the copy holds none");
        return nullptr;
    }
    std::unique_ptr<DataObject> copy = type->createDataObject();
    cloneRegisteredFields(*type, copy.get(), &original, map);
    return copy;
}

void cloneRecordFields(std::type_index type, void* copy, const void* original, const CloneMap& map) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (info && info->kind == TypeKind::Record) cloneRegisteredFields(*info, copy, original, map);
}

}  // namespace engine
