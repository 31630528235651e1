/*
 * Describes goods, stacks, placement spots and storages to the type registry, so that designer
 * data can fill their fields and hooks can call the listed methods. Types are registered from the
 * plain descriptions up to the storages. Two fields need to tell "not set" from "set to an empty
 * or false value", and these go through a local helper with its own reader instead of the usual
 * field binding.
 */
#include "Economy/EconomyStackTypes.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "Economy/Item.h"
#include "Economy/ItemDescriptionAssets.h"
#include "Economy/Stack.h"
#include "Economy/StackPlacementLocation.h"
#include "Economy/Stackpile.h"
#include "Economy/Storage.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

namespace {

/// A field whose "unset" matters (JSON null or absent leaves it unset).
template <class C, class V>
void OptionalField(engine::TypeBuilder<C>& builder, const char* name, std::optional<V> C::*member) {
    // Adds the entry straight to the type's field list, because it needs a custom reader that
    // knows about null.
    builder.info().fields.push_back(engine::FieldInfo{
        name,
        [member](void* self, const engine::Json& j, engine::LoadContext& ctx) {
            // The void pointer is read back as a Component first and only then narrowed to C;
            // going directly to C could give a wrong address when a class has several bases. This
            // helper therefore suits components only, not records or data objects.
            C* object = dynamic_cast<C*>(static_cast<engine::Component*>(self));
            if (!object) return false;
            // Null counts as a successful read and clears any earlier value. An empty list or
            // false is different: it leaves the optional holding that value.
            if (j.is_null()) {
                (object->*member).reset();
                return true;
            }
            using engine::readField;
            // Reads into a temporary, so a failed read leaves the member as it was.
            V value{};
            if (!readField(j, value, ctx)) return false;
            object->*member = std::move(value);
            return true;
        },
        {},
        {}});
}

}  // namespace

void RegisterEconomyStackTypes(engine::TypeRegistry& r) {
    r.dataObject<ItemDescription>("ItemDescription")
        .field("itemName", &ItemDescription::itemName)
        .field("itemAbout", &ItemDescription::itemAbout)
        .field("itemIcon", &ItemDescription::itemIcon)
        .field("itemUnitPrice", &ItemDescription::itemUnitPrice)
        .field("itemPurchasePrice", &ItemDescription::itemPurchasePrice)
        .field("itemSellingPrice", &ItemDescription::itemSellingPrice)
        .field("itemPrefab", &ItemDescription::itemPrefab);
    r.record<StackMeshPart>("StackMeshPart")
        .field("shape", &StackMeshPart::shape)
        .field("size", &StackMeshPart::size)
        .field("offset", &StackMeshPart::offset);
    // The second name is the base type, registered above; only the fields this class adds are
    // listed here.
    r.dataObject<StackableItemDescription>("StackableItemDescription", "ItemDescription")
        .field("itemStackMesh", &StackableItemDescription::itemStackMesh)
        .field("itemMaterials", &StackableItemDescription::itemMaterials)
        .field("itemStackSize", &StackableItemDescription::itemStackSize)
        .field("isItemCustomerInteractable", &StackableItemDescription::isItemCustomerInteractable);

    r.record<NumberedItem>("NumberedItem").field("itemDesc", &NumberedItem::itemDesc).field("amount", &NumberedItem::amount);
    r.record<NumberedStackableItem>("NumberedStackableItem")
        .field("itemDesc", &NumberedStackableItem::itemDesc)
        .field("amount", &NumberedStackableItem::amount);
    r.record<StackInitializationData>("StackInitializationData").field("stackItems", &StackInitializationData::stackItems);

    r.component<Item>("Item").field("itemDesc", &Item::itemDesc);

    // The builder is kept in a variable because OptionalField needs it again after the chained
    // calls.
    auto stack = r.component<Stack>("Stack");
    stack.field("stackName", &Stack::stackName)
        .field("stackInitializationData", &Stack::stackInitializationData)
        .field("stackAcceptablesData", &Stack::stackAcceptablesData)
        .field("stackOffset", &Stack::stackOffset)
        .field("stackLimit", &Stack::stackLimit)
        .method("Pop", &Stack::Pop)
        .method("Clear", &Stack::Clear)
        .method("IncrementStackLimit", &Stack::IncrementStackLimit)
        .method("SetStackLimit", &Stack::SetStackLimit);
    OptionalField(stack, "forbidStackLimitChange", &Stack::forbidStackLimitChange);

    // No fields to fill: registering the name is enough for data to refer to the component.
    r.component<Stackpile>("Stackpile");

    auto location = r.component<StackPlacementLocation>("StackPlacementLocation");
    location.field("showMeshOnPlace", &StackPlacementLocation::showMeshOnPlace)
        .field("isFilled", &StackPlacementLocation::isFilled)
        .field("onFill", &StackPlacementLocation::onFill)
        .method("SetIsFilled", &StackPlacementLocation::SetIsFilled);
    OptionalField(location, "accptableStackableItems", &StackPlacementLocation::accptableStackableItems);

    // Take is overloaded, so the cast picks the version without arguments; the bare member name
    // would be ambiguous.
    r.component<Storage>("Storage")
        .field("placementStacks", &Storage::placementStacks)
        .field("onStorageFull", &Storage::onStorageFull)
        .field("isStorageFull", &Storage::isStorageFull)
        .method("Take", static_cast<StackableItemRef (Storage::*)()>(&Storage::Take))
        .method("ClearStorage", &Storage::ClearStorage)
        .methodFn("Put", engine::HookArgumentKind::Object, [](Storage& storage, const engine::HookArgument& a) {
            // A hook carries one argument, so this wrapper takes the item from it and fixes Put's
            // other two at false and 0.
            storage.Put(engine::detail::argumentAs<Item*>(a), false, 0.0f);
        });
}
