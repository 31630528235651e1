/*
 * Raises or lowers a movement component's speed through the shared set-and-revert routine.
 * OnModifyProperty looks up the component on the target, does nothing without one, and hands the
 * routine a channel holding copies of the factors. The channel makes its changes through
 * ModifySpeed, as a signed amount or as a factor, and undoes them with the inverse.
 */
#include "GameFramework/Effectors/SpeedModifier.h"

#include <memory>

#include "engine/core/Log.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Core/EntityLookup.h"

namespace GameFramework::Effectors {

namespace {

class SpeedChannel final : public EffectChannel {
public:
    SpeedChannel(EC::MovementComponent& movement, const SpeedModifier& p)
        : movement_(movement), adder_(p.isAdder), positive_(p.effectorType == EffectorType::PositiveEffect),
          adding_(p.addingFactor), multiplying_(p.multiplyingFactor) {}

    const engine::Object* Owner() const override { return movement_.get(); }
    std::string TweenName() const override { return "Speed Modifier of " + movement_->sceneObject().name(); }
    // The speed fills all four components, but only x is used when a value comes back.
    glm::vec4 Read() const override { return glm::vec4(movement_ ? movement_->GetSpeed() : 0.0f); }
    glm::vec4 Changed(const glm::vec4& start) const override {
        if (adder_) return glm::vec4(start.x + (positive_ ? adding_ : -adding_));
        return glm::vec4(positive_ ? start.x * multiplying_ : start.x / multiplying_);
    }
    void Apply() override { Modify(positive_); }
    void Revert() override { Modify(!positive_); }
    void Drive(const glm::vec4& value) override {
        // The tween supplies an absolute speed while ModifySpeed takes a change, so the difference
        // is passed: at speed 300, a value of 350 passes +50.
        if (EC::MovementComponent* m = movement_.get()) m->ModifySpeed(value.x - m->GetSpeed(), true);
    }

private:
    // Lowering in multiplying mode passes the reciprocal, so a factor of 1.5 is undone by about
    // 0.667. That is why OnModifyProperty refuses a factor of 0.
    void Modify(bool up) {
        EC::MovementComponent* m = movement_.get();
        if (!m) return;
        if (adder_) m->ModifySpeed(up ? adding_ : -adding_, true);
        else m->ModifySpeed(up ? multiplying_ : 1.0f / multiplying_, false);
    }

    engine::Ref<EC::MovementComponent> movement_;
    bool adder_, positive_;
    float adding_, multiplying_;
};

}  // namespace

void SpeedModifier::OnModifyProperty() {
    auto* movement = Utility::GetEntityComponent<EC::MovementComponent>(targetObject.get());
    if (!movement) return;
    if (!isAdder && multiplyingFactor == 0.0f) {
        engine::log::error("SpeedModifier on " + sceneObject().name() +
                           ": multiplyingFactor is 0, which cannot be divided back; nothing changed");
        return;
    }
    std::vector<std::shared_ptr<EffectChannel>> channels{std::make_shared<SpeedChannel>(*movement, *this)};
    GameManager::StartPersistentRoutine(SetAndRevert(LinkOf(*this), EffectTiming::Of(*this), std::move(channels)));
}

}  // namespace GameFramework::Effectors
