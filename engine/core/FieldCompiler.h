#pragma once
// compileValue(json, exemplar, access, context): turns one designer-data value of a field into
// a FieldApply that writes it into every copy built from a prototype, without reading the data
// again. The value is read once by the field's reader into `exemplar` (the field of a freshly
// created owner, so a reader that fills in part of a value starts from the owner's defaults)
// and copied from there. References are compiled to their paths, checked against the
// prototype and resolved in each copy; hook calls are compiled once and bound per copy.
//
// A value that holds references inside it (a list of references, a record or data object
// with a reference or hook) or that cannot be copied (an owned data object) is read again for
// every copy, from data the prototype keeps: that is still checked once, when compiled.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/EventHook.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/ObjectPrototype.h"

namespace engine {

/// The path of a compiled reference and the error prefix of where it was written.
struct ReferenceSite {
    std::string path;
    std::string where;
};
/// Checks and records a reference that is not null (reported: nullptr).
std::shared_ptr<const ReferenceSite> compileReferenceSite(const Json& j, LoadContext::Accepts accepts, LoadContext& ctx);
using FieldRead = std::function<bool(void* self, const Json& value, LoadContext& ctx)>;
/// Reads `j` into every copy through `read`, from a private copy of the data, at the location
/// of the compile (for messages).
FieldApply readAgainForEachCopy(FieldRead read, const Json& j, LoadContext& ctx);

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsEventHook : std::false_type {};
template <class... A>
struct IsEventHook<EventHook<A...>> : std::true_type {};

// std::vector and std::optional claim to be copyable whatever they hold.
template <class T>
struct IsCopyable : std::bool_constant<std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>> {};
template <class T>
struct IsCopyable<std::vector<T>> : IsCopyable<T> {};
template <class T>
struct IsCopyable<std::optional<T>> : IsCopyable<T> {};
}  // namespace detail

template <class F, class Access>
FieldApply compileValue(const Json& j, F& exemplar, Access access, LoadContext& ctx) {
    if constexpr (detail::IsRef<F>::value) {
        using T = typename detail::IsRef<F>::Target;
        if (isJsonNull(j))
            return [access](void* self, LoadContext&) {
                if (F* ref = access(self)) ref->reset();
            };
        std::shared_ptr<const ReferenceSite> site = compileReferenceSite(j, refAccepts<T>(), ctx);
        if (!site) return {};
        return [access, site](void* self, LoadContext& ctx) {
            F* ref = access(self);
            if (!ref) return;
            ctx.deferCompiledReference(site->path, site->where,
                                       [ref](SceneObject* o, std::string& whyNot) { return assignRef(*ref, o, whyNot); });
        };
    } else if constexpr (detail::IsEventHook<F>::value) {
        std::shared_ptr<const CompiledHookCalls> calls = compileHookCalls(j, ctx);
        if (!calls) return {};
        checkHookTargets(*calls, ctx);
        return [access, calls](void* self, LoadContext& ctx) {
            if (F* hook = access(self)) bindHookCalls(*calls, hook->calls(), ctx, true);
        };
    } else {
        const size_t mark = ctx.pendingReferences();
        const bool ok = readField(j, exemplar, ctx);
        const bool holdsReferences = ctx.pendingReferences() != mark;
        ctx.dropReferencesSince(mark);  // they would point into the exemplar
        if (!ok) return {};
        if constexpr (detail::IsCopyable<F>::value) {
            if (!holdsReferences)
                return [access, value = exemplar](void* self, LoadContext&) {
                    if (F* field = access(self)) *field = value;
                };
        }
        return readAgainForEachCopy(
            [access](void* self, const Json& data, LoadContext& ctx) {
                F* field = access(self);
                return field && readField(data, *field, ctx);
            },
            j, ctx);
    }
}

}  // namespace engine
