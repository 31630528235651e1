/*
 * Keeps the descriptions of registered types and looks them up by name or by C++ type. Member
 * lookups start at a component's own type and climb the chain of bases, so invoke can call a
 * method by name even when a base type declares it. Bases are linked by name on first use, which
 * lets types be registered in any order.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
    if (info.fullName.empty()) info.fullName = info.name;
    // Registering again (a second start-up in tests) replaces the entry in place, so pointers
    // held elsewhere stay valid.
    if (auto it = byName_.find(info.name); it != byName_.end()) {
        // The old type key is removed while the entry still holds it, since the new description
        // may carry a different one.
        byType_.erase(it->second->type);
        *it->second = std::move(info);
        byType_[it->second->type] = it->second;
        return *it->second;
    }
    // Each entry has its own allocation, so the pointers in both maps survive growth of the
    // vector.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* added = types_.back().get();
    byName_[added->name] = added;
    byType_[added->type] = added;
    return *added;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

const MethodInfo* TypeRegistry::findMethod(const Component& component, std::string_view method) const {
    const TypeInfo* info = typeOf(component);
    return info ? info->findMethod(method) : nullptr;
}

bool TypeRegistry::invoke(Component& component, std::string_view method, const HookArgument& argument) const {
    const MethodInfo* m = findMethod(component, method);
    // False covers both an unregistered component type and a method missing from its whole chain.
    if (!m) return false;
    m->call(&component, argument);
    return true;
}

const TypeInfo* TypeInfo::baseType() const {
    // A base that is not found is not remembered as missing, so the lookup is repeated on the next
    // call and succeeds once that type is registered.
    if (!base && !baseName.empty()) base = TypeRegistry::instance().find(baseName);
    return base;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    // The most derived type is searched first, so its field hides one of the same name in a base.
    for (const TypeInfo* t = this; t; t = t->baseType())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->baseType())
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    // A type counts as deriving from itself. Entries are compared by address, so `other` must be
    // the registry's own entry, not a copy.
    for (const TypeInfo* t = this; t; t = t->baseType())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
