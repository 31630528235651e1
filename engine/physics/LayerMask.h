#pragma once
// A set of collision layers, for queries and for naming which layers a rule covers.

#include <cstdint>

namespace engine::physics {

/// Layers are numbered 0..31 (their names live in engine/core/Layers.h; a mask built there by
/// name converts as LayerMask{layers::maskOf({"Floor"})}). A mask holds one bit per layer.
inline constexpr int kLayerCount = 32;

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;

    static constexpr LayerMask all() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask none() { return LayerMask{0u}; }
    /// Out-of-range layers give an empty mask.
    static constexpr LayerMask only(int layer) { return none().with(layer); }

    constexpr LayerMask with(int layer) const {
        return isLayer(layer) ? LayerMask{bits | (1u << layer)} : *this;
    }
    constexpr LayerMask without(int layer) const {
        return isLayer(layer) ? LayerMask{bits & ~(1u << layer)} : *this;
    }
    constexpr bool contains(int layer) const {
        return isLayer(layer) && (bits & (1u << layer)) != 0;
    }
    static constexpr bool isLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine::physics
