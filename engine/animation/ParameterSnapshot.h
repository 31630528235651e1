#pragma once
// The values of an animator's bool, int and float parameters, taken so that a controller swap
// (a hat's override going on or off) does not reset the character's animation state.

#include <string>
#include <vector>

namespace engine::anim {

class AnimatorRuntime;

class ParameterSnapshot {
public:
    ParameterSnapshot() = default;
    /// Records every bool, int and float parameter of `source`; triggers are not recorded.
    explicit ParameterSnapshot(const AnimatorRuntime& source);

    /// Sets each parameter of `target` that the snapshot has with the same name and type; the
    /// others keep their values.
    void applyTo(AnimatorRuntime& target) const;

    std::size_t size() const { return bools_.size() + ints_.size() + floats_.size(); }

private:
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::pair<std::string, int>> ints_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine::anim
