/*
 * Turns a health change into one effect channel that the shared set-and-revert routine reads,
 * applies or tweens, and later takes back. OnModifyProperty finds the target's life component and
 * hands the routine that channel, which from then on carries its own copy of the amount and
 * direction. Tween steps and the direct revert both go through Move, which turns a signed
 * difference into a damage or heal call.
 */
#include "GameFramework/Effectors/HealthModifier.h"

#include <memory>

#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Core/EntityLookup.h"

namespace GameFramework::Effectors {

namespace {

class HealthChannel final : public EffectChannel {
public:
    HealthChannel(EC::LifeComponent& life, float amount, bool positive) : life_(life), amount_(amount), positive_(positive) {}

    const engine::Object* Owner() const override { return life_.get(); }
    // Dereferences life_ unchecked, so the component must still exist; StartTween tests Owner()
    // before it builds a name.
    std::string TweenName() const override { return "Health Modification of " + life_->sceneObject().name(); }
    glm::vec4 Read() const override { return glm::vec4(life_ ? life_->Health() : 0.0f); }
    // Health fills all four components and is read back from x. From 80 with an amount of 10, a
    // positive effect aims for 90 and a negative one for 70.
    glm::vec4 Changed(const glm::vec4& start) const override { return glm::vec4(start.x + (positive_ ? amount_ : -amount_)); }
    void Apply() override {
        EC::LifeComponent* life = life_.get();
        if (!life) return;
        const float before = life->Health();
        if (positive_) life->Heal(amount_);
        else life->TakeDamage(amount_);
        // Measured from the component, not taken from amount_: if healing 10 from 95 stops at 100,
        // this stores 5 and Revert calls Move(-5).
        applied_ = life->Health() - before;
    }
    void Revert() override {
        // Undo what the change actually did (a clamped heal, a blocked hit), never more.
        Move(-applied_);
    }
    void Drive(const glm::vec4& value) override {
        // The value is an absolute health level, so the current health is subtracted first: 86
        // while health is 80 heals 6.
        if (EC::LifeComponent* life = life_.get()) Move(value.x - life->Health());
    }

private:
    /// Lowers health by damage, raises it by healing; a dead target is never revived by this.
    void Move(float delta) {
        EC::LifeComponent* life = life_.get();
        if (!life) return;
        if (delta < 0.0f) life->TakeDamage(-delta);
        else if (delta > 0.0f && life->IsAlive()) life->Heal(delta);
    }

    engine::Ref<EC::LifeComponent> life_;
    float amount_;
    bool positive_;
    float applied_ = 0.0f;
};

}  // namespace

void HealthModifier::OnModifyProperty() {
    auto* life = Utility::GetEntityComponent<EC::LifeComponent>(targetObject.get());
    if (!life) return;
    std::vector<std::shared_ptr<EffectChannel>> channels{
        std::make_shared<HealthChannel>(*life, modificationAmount, effectorType == EffectorType::PositiveEffect)};
    GameManager::StartPersistentRoutine(SetAndRevert(LinkOf(*this), EffectTiming::Of(*this), std::move(channels)));
}

}  // namespace GameFramework::Effectors
