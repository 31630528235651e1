#include "Economy/ItemDescriptionAssets.h"

#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Log.h"

namespace {

/// Descriptions by content path. A description's loose-item template may name the description
/// again (the template's fields then hold it), a loop of shared owners that would never be
/// freed: letting the descriptions go cuts it, so call clear() only when no world uses them.
struct DescriptionCache {
    std::unordered_map<std::string, ItemDescriptionRef> byPath;

    ~DescriptionCache() { clear(); }
    void clear() {
        for (auto& [path, description] : byPath)
            if (description) description->SetItemPrefab(nullptr);
        byPath.clear();
    }
};

DescriptionCache& Descriptions() {
    // Per thread, as the worlds that read the descriptions: no lock, and no description shared
    // between worlds on different threads.
    thread_local DescriptionCache cache;
    return cache;
}

std::unordered_map<std::string, ItemDescriptionRef>& Cache() { return Descriptions().byPath; }

/// Draws material i on sub-mesh i; unequal counts leave the surplus undrawn, which is worth a
/// warning at load rather than a silent gap in the pile.
void CheckMaterials(const ItemDescription& desc, const std::string& where) {
    const auto* stackable = dynamic_cast<const StackableItemDescription*>(&desc);
    if (!stackable || stackable->itemMaterials.size() == stackable->itemStackMesh.size()) return;
    engine::log::warning(where + ": item " + desc.itemName + " has " + std::to_string(stackable->itemStackMesh.size()) +
                         " sub-meshes and " + std::to_string(stackable->itemMaterials.size()) +
                         " materials; only matching pairs are drawn.");
}

ItemDescriptionRef ReadDescription(const engine::Json& j, std::type_index base, engine::LoadContext& ctx) {
    if (j.is_string()) {
        ItemDescriptionRef loaded = LoadItemDescription(j.get<std::string>());
        if (!loaded) {
            ctx.error("cannot load item description \"" + j.get<std::string>() + "\"");
            return nullptr;
        }
        return loaded;
    }
    std::unique_ptr<engine::DataObject> object = engine::readDataObject(j, base, ctx);
    auto* desc = dynamic_cast<ItemDescription*>(object.get());
    if (!desc) return nullptr;
    object.release();
    ItemDescriptionRef ref(desc);
    CheckMaterials(*ref, ctx.file());
    return ref;
}

}  // namespace

ItemDescriptionRef LoadItemDescription(std::string_view contentPath) {
    const std::string key(contentPath);
    auto found = Cache().find(key);
    if (found != Cache().end()) return found->second;
    const std::optional<std::string> path = engine::resolveContentPath(contentPath);
    if (!path) {
        engine::log::error("Item description path \"" + key + "\" is not inside the content folder.");
        return nullptr;
    }
    std::string why;
    const std::optional<std::string> text = engine::readTextFile(*path, why);
    if (!text) {
        engine::log::error("Cannot read item description " + key + ": " + why);
        return nullptr;
    }
    const engine::Json json = engine::Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        engine::log::error("Item description " + key + " is not valid JSON.");
        return nullptr;
    }
    engine::LoadContext ctx(key);
    std::unique_ptr<engine::DataObject> object = engine::readDataObject(json, typeid(ItemDescription), ctx);
    auto* desc = dynamic_cast<ItemDescription*>(object.get());
    if (!desc || ctx.hasErrors()) return nullptr;  // the context has logged what is wrong
    object.release();
    ItemDescriptionRef ref(desc);
    CheckMaterials(*ref, key);
    // A description's loose-item template names the description again, so the file may have
    // been loaded (and cached) once more while this copy was being read: keep the first one
    // cached, so every field naming the path holds one asset.
    return Cache().emplace(key, ref).first->second;
}

void ClearItemDescriptionCache() { Descriptions().clear(); }

bool readField(const engine::Json& j, ItemDescriptionRef& value, engine::LoadContext& ctx) {
    value.reset();
    if (j.is_null()) return true;
    value = ReadDescription(j, typeid(ItemDescription), ctx);
    return value != nullptr;
}

bool readField(const engine::Json& j, StackableItemRef& value, engine::LoadContext& ctx) {
    value.reset();
    if (j.is_null()) return true;
    ItemDescriptionRef desc = ReadDescription(j, typeid(StackableItemDescription), ctx);
    if (!desc) return false;
    value = std::dynamic_pointer_cast<StackableItemDescription>(desc);
    if (!value) {
        ctx.error("item description \"" + desc->itemName + "\" is not a StackableItemDescription");
        return false;
    }
    return true;
}
