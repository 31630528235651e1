#pragma once
// Archetype entries: a designer picks, per list entry, a concrete subclass of an abstract
// behaviour and sets its fields. In data an entry is {"type": "<subclass>", ...fields}; the
// registry refuses a type that does not derive from the entry's base.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldReaders.h"
#include "engine/core/TypeRegistry.h"

namespace GameFramework {

/// One entry holding its instance. The owner's working list points at these instances: they are
/// the designer's objects themselves, never copies, so no two owners share a mode.
template <class Base>
struct Archetype {
    std::unique_ptr<Base> instance;
    Base* Instance() const { return instance.get(); }
};

/// A type-only entry: names a subclass of Base and holds no instance (read by designer tools).
template <class Base>
struct TypeOnlyEntry {
    std::string typeName;
};

/// The owner's modes from its entries, in list order, and the selected one: the instance at
/// `selectedIndex` when the index is below the entry count, else none. The selected mode's
/// validation runs once (`validate`).
template <class Base, class Validate>
Base* BuildArchetypeModes(const std::vector<Archetype<Base>>& entries, int selectedIndex, std::vector<Base*>& modes,
                          Validate&& validate) {
    modes.clear();
    modes.reserve(entries.size());
    for (const auto& entry : entries) modes.push_back(entry.instance.get());
    Base* selected = nullptr;
    if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < entries.size()) selected = entries[static_cast<size_t>(selectedIndex)].instance.get();
    if (selected) validate(*selected);
    return selected;
}

template <class Base>
bool readField(const engine::Json& j, Archetype<Base>& entry, engine::LoadContext& ctx) {
    using engine::readField;
    return readField(j, entry.instance, ctx);
}

/// A cloned owner gets its own instance, a copy of the entry's with its registered fields.
template <class Base>
void cloneValue(const Archetype<Base>& original, Archetype<Base>& copy, const engine::CloneMap& map) {
    using engine::cloneValue;
    cloneValue(original.instance, copy.instance, map);
}

bool readTypeOnlyEntry(const engine::Json& j, std::type_index base, std::string& typeName, engine::LoadContext& ctx);

template <class Base>
bool readField(const engine::Json& j, TypeOnlyEntry<Base>& entry, engine::LoadContext& ctx) {
    return readTypeOnlyEntry(j, std::type_index(typeid(Base)), entry.typeName, ctx);
}

}  // namespace GameFramework
