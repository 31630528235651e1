/*
 * Grows or shrinks an object's local scale through the shared set-and-revert routine.
 * OnModifyProperty checks the settings and wraps the target in a channel that copies the direction
 * and factors, so later edits of the modifier don't reach a use already running. The channel
 * computes each change from the scale it reads at that moment.
 */
#include "GameFramework/Effectors/SizeModifier.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

class ScaleChannel final : public EffectChannel {
public:
    ScaleChannel(engine::SceneObject& target, const SizeModifier& p)
        : target_(target), adder_(p.isAdder), positive_(p.effectorType == EffectorType::PositiveEffect),
          adding_(p.addingFactor), multiplying_(p.multiplyingFactor) {}

    const engine::Object* Owner() const override { return target_.get(); }
    std::string TweenName() const override { return "Size Modifier of " + target_->name(); }
    // A target that is gone reads as zero; w is only padding.
    glm::vec4 Read() const override { return glm::vec4(target_ ? target_->transform().localScale() : glm::vec3(0.0f), 0.0f); }
    glm::vec4 Changed(const glm::vec4& start) const override { return glm::vec4(Change(glm::vec3(start), positive_), 0.0f); }
    void Apply() override { Set(Change(glm::vec3(Read()), positive_)); }
    // Applies the opposite change to the current scale instead of restoring a saved one, so what
    // others changed meanwhile is kept: 1 grows to 1.5 with an adding factor of 0.5, and 1.5 - 0.5
    // is 1 again.
    void Revert() override { Set(Change(glm::vec3(Read()), !positive_)); }
    void Drive(const glm::vec4& value) override { Set(glm::vec3(value)); }

private:
    glm::vec3 Change(const glm::vec3& s, bool grow) const {
        if (adder_) return grow ? s + adding_ : s - adding_;
        return grow ? s * multiplying_ : s / multiplying_;
    }
    void Set(const glm::vec3& s) {
        if (engine::SceneObject* t = target_.get()) t->transform().setLocalScale(s);
    }

    engine::Ref<engine::SceneObject> target_;
    bool adder_, positive_;
    glm::vec3 adding_, multiplying_;
};

}  // namespace

void SizeModifier::OnModifyProperty() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    // Only the multiplying mode ever divides, so an axis of 0 is refused there alone, before the
    // routine starts.
    if (!isAdder && (multiplyingFactor.x == 0.0f || multiplyingFactor.y == 0.0f || multiplyingFactor.z == 0.0f)) {
        engine::log::error("SizeModifier on " + sceneObject().name() +
                           ": multiplyingFactor has an axis of 0, which cannot be divided back; nothing changed");
        return;
    }
    std::vector<std::shared_ptr<EffectChannel>> channels{std::make_shared<ScaleChannel>(*target, *this)};
    GameManager::StartPersistentRoutine(SetAndRevert(LinkOf(*this), EffectTiming::Of(*this), std::move(channels)));
}

}  // namespace GameFramework::Effectors
