/*
 * Stands in for a scene so that tests can see what an animator writes. The animator resolves a
 * property to a handle, then applies and reads values through it, while the test looks at the same
 * slots by path, kind and name. A handle is an index into the slot list; slots are only ever
 * appended, so handles stay valid for the target's lifetime.
 */
#pragma once
// A test target: a flat list of properties that records what the animator writes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationTarget.h"

namespace engine::anim::test {

class RecordingTarget : public AnimationTarget {
public:
    struct Slot {
        std::string path;
        PropertyKind kind;
        std::string name;
        AnimatedValue value;
        int writes = 0;
    };

    /// Objects that exist below the root; "" (the root) always exists.
    explicit RecordingTarget(std::vector<std::string> paths = {}) : paths_(std::move(paths)) { paths_.push_back(""); }

    // Only the path can fail, with -1; any kind or name on a known path gets a slot.
    int resolve(std::string_view path, PropertyKind kind, std::string_view name) override {
        bool known = false;
        for (const auto& p : paths_) known = known || p == path;
        if (!known) return -1;
        return slotFor(path, kind, name);
    }
    // Expects a handle from a successful resolve; the index is not checked.
    void apply(int handle, const AnimatedValue& value) override {
        slots_[static_cast<std::size_t>(handle)].value = value;
        ++slots_[static_cast<std::size_t>(handle)].writes;
    }
    bool read(int handle, AnimatedValue& out) override {
        out = slots_[static_cast<std::size_t>(handle)].value;
        return true;
    }

    /// The property's current value (created with the default rest value when new).
    AnimatedValue& value(std::string_view path, PropertyKind kind, std::string_view name = "") {
        // The reference holds only until another slot is added, as the vector may then move its
        // contents.
        return slots_[static_cast<std::size_t>(slotFor(path, kind, name))].value;
    }
    int writes(std::string_view path, PropertyKind kind, std::string_view name = "") {
        return slots_[static_cast<std::size_t>(slotFor(path, kind, name))].writes;
    }

private:
    int slotFor(std::string_view path, PropertyKind kind, std::string_view name) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].path == path && slots_[i].kind == kind && slots_[i].name == name) return static_cast<int>(i);
        }
        Slot s{std::string(path), kind, std::string(name), {}, 0};
        // A scale rests at 1, not at the value's ordinary default.
        if (kind == PropertyKind::LocalScale) s.value.vector = glm::vec3(1.0f);
        slots_.push_back(std::move(s));
        return static_cast<int>(slots_.size()) - 1;
    }

    std::vector<std::string> paths_;
    std::vector<Slot> slots_;
};

}  // namespace engine::anim::test
