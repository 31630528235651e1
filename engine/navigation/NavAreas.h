#pragma once
// Named navigation areas. An area is a small integer stored on every navmesh polygon; queries
// and agents select the areas they may use with a bit mask (bit `area` set = allowed).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Bit `a` set = polygons of area `a` are allowed.
using NavAreaMask = std::uint32_t;

/// Every area allowed.
inline constexpr NavAreaMask kNavAllAreas = 0xFFFFFFFFu;

/// Number of area indices a navmesh can hold, [0, kNavMaxAreas). Detour keeps 16 bits of
/// flags per polygon and we store the mask bit of the polygon's area there, so a mask can
/// only select among 16 areas; mask bits 16 and up are ignored.
inline constexpr int kNavMaxAreas = 16;

/// The mask bit of one area; 0 for an index outside [0, kNavMaxAreas).
constexpr NavAreaMask navAreaMask(int area) {
    return (area >= 0 && area < kNavMaxAreas) ? (NavAreaMask{1} << area) : NavAreaMask{0};
}

/// Name -> index table. "Walkable" (0), "Not Walkable" (1) and "Jump" (2) are built in and
/// cannot be renamed; indices 3..15 are free for game-defined areas.
class NavAreas {
public:
    static constexpr int kWalkable = 0;
    /// Geometry tagged with this area never becomes navmesh, whatever its walkable flag.
    static constexpr int kNotWalkable = 1;
    static constexpr int kJump = 2;
    static constexpr int kFirstCustom = 3;

    NavAreas();

    /// Names area `index` (kFirstCustom..kNavMaxAreas-1). Logs an error and returns false
    /// for a built-in or out-of-range index, an empty name, or a name already used elsewhere.
    bool define(std::string_view name, int index);

    /// Index of a named area, -1 (with a warning) if no area has that name.
    int index(std::string_view name) const;
    /// Mask bit of a named area, 0 (with a warning: such a mask matches nothing) if unknown.
    NavAreaMask mask(std::string_view name) const;
    /// Name of an area, "" for an unnamed or out-of-range index.
    std::string_view name(int index) const;

private:
    std::array<std::string, kNavMaxAreas> names_;
};

}  // namespace engine
