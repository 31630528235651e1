/*
 * Stuns a target by taking its movement's speed modifier to 0 through the shared set-and-revert
 * routine. The channel remembers the modifier from before the stun and whether it paused the
 * movement itself, and the revert uses both.
 */
#include "GameFramework/Effectors/Stunner.h"

#include <memory>

#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Core/EntityLookup.h"

namespace GameFramework::Effectors {

namespace {

class StunChannel final : public EffectChannel {
public:
    // The modifier is saved now because 0 cannot be inverted; Revert writes this value back and so
    // replaces any change made during the stun.
    explicit StunChannel(EC::MovementComponent& movement) : movement_(movement), start_(movement.GetSpeedModifier()) {}

    const engine::Object* Owner() const override { return movement_.get(); }
    std::string TweenName() const override { return "Stunner of " + movement_->sceneObject().name(); }
    glm::vec4 Read() const override { return glm::vec4(movement_ ? movement_->GetSpeedModifier() : 0.0f); }
    // The start value doesn't matter: a full stun ends at 0 from anywhere.
    glm::vec4 Changed(const glm::vec4&) const override { return glm::vec4(0.0f); }
    void Apply() override {
        if (EC::MovementComponent* m = movement_.get()) {
            m->SetSpeedModifier(0.0f);
            m->PauseMove();
            paused_ = true;
        }
    }
    void Revert() override {
        if (EC::MovementComponent* m = movement_.get()) {
            Resume(*m);
            m->SetSpeedModifier(start_);
        }
    }
    void Drive(const glm::vec4& value) override {
        // Tweening only moves the modifier and never pauses, so after a tweened stun there is no
        // pause to lift.
        if (EC::MovementComponent* m = movement_.get()) m->SetSpeedModifier(value.x);
    }
    // A stun set at once paused the movement; a tweened revert must resume it too, or the
    // target would stay frozen at full speed modifier.
    void FinishTweenedRevert() override {
        if (EC::MovementComponent* m = movement_.get()) Resume(*m);
    }

private:
    void Resume(EC::MovementComponent& m) {
        // Resumes only a pause made by this channel, and only once, so a revert doesn't answer for
        // a pause it never set.
        if (!paused_) return;
        paused_ = false;
        m.ResumeMove();
    }

    engine::Ref<EC::MovementComponent> movement_;
    float start_;
    bool paused_ = false;
};

}  // namespace

void Stunner::OnModifyProperty() {
    auto* movement = Utility::GetEntityComponent<EC::MovementComponent>(targetObject.get());
    if (!movement) return;
    std::vector<std::shared_ptr<EffectChannel>> channels{std::make_shared<StunChannel>(*movement)};
    GameManager::StartPersistentRoutine(SetAndRevert(LinkOf(*this), EffectTiming::Of(*this), std::move(channels)));
}

}  // namespace GameFramework::Effectors
