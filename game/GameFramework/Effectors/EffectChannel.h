#pragma once
// One value that a set-and-revert effect changes on its target (a health, a scale, a speed, a
// colour), packed in a vec4 so one routine drives them all (a float in x, a 3-vector in xyz).
// Each use of a property makes fresh channels: what a channel remembers (the start value, the
// amount actually applied) belongs to that use only.

#include <string>

#include <glm/vec4.hpp>

namespace engine {
class Object;
}

namespace GameFramework::Effectors {

class EffectChannel {
public:
    virtual ~EffectChannel() = default;

    /// The object the value lives on; its tweens end with it. Null once it is gone.
    virtual const engine::Object* Owner() const = 0;
    /// The tween key's text before "; ID: " (prefix and target name).
    virtual std::string TweenName() const = 0;
    virtual glm::vec4 Read() const = 0;
    /// The changed value, from the value read at the start.
    virtual glm::vec4 Changed(const glm::vec4& start) const = 0;
    /// The change at once, and its inverse at once.
    virtual void Apply() = 0;
    virtual void Revert() = 0;
    /// A tween's value (every update and at the end).
    virtual void Drive(const glm::vec4& value) = 0;
    /// Runs after a tweened revert has reached the start value.
    virtual void FinishTweenedRevert() {}
    /// False for values that cannot be tweened (materials).
    virtual bool CanTween() const { return true; }
};

}  // namespace GameFramework::Effectors
