/*
 * Turns one accepted contact into a set of channels, one for each renderer found, and hands them
 * to a persistent routine that sets and later reverts them. Each channel copies the colour or
 * material it needs from the ColorChanger, so it keeps working after the property is destroyed. A
 * renderer that disappears meanwhile turns its channel into a no-op.
 */
#include "GameFramework/Effectors/ColorChanger.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

/// One renderer's colour, or its whole material (which is never tweened).
class RendererChannel final : public EffectChannel {
public:
    RendererChannel(engine::render::MeshRenderer& renderer, const engine::SceneObject& target, const ColorChanger& p)
        : renderer_(renderer), name_("Color Changer " + renderer.sceneObject().name() + " renderer in " + target.name()),
          material_(p.shouldChangeMaterial), colour_(p.switchingColor), switching_(p.switchingMaterial.material),
          previous_(renderer.material) {}

    const engine::Object* Owner() const override { return renderer_.get(); }
    std::string TweenName() const override { return name_; }
    glm::vec4 Read() const override { return renderer_ ? renderer_->material.baseColor : glm::vec4(0.0f); }
    glm::vec4 Changed(const glm::vec4&) const override { return colour_; }
    // The snapshot is taken right before the change, replacing the one from construction, so
    // Revert restores what the renderer showed at that moment.
    void Apply() override {
        engine::render::MeshRenderer* r = renderer_.get();
        if (!r) return;
        previous_ = r->material;
        if (material_) r->swapMaterial(switching_);
        else r->setColor(colour_);
    }
    // In colour mode only the base colour goes back; other material settings changed in the
    // meantime are kept.
    void Revert() override {
        engine::render::MeshRenderer* r = renderer_.get();
        if (!r) return;
        if (material_) r->swapMaterial(previous_);
        else r->setColor(previous_.baseColor);
    }
    void Drive(const glm::vec4& value) override {
        if (engine::render::MeshRenderer* r = renderer_.get()) r->setColor(value);
    }
    bool CanTween() const override { return !material_; }

private:
    engine::Ref<engine::render::MeshRenderer> renderer_;
    std::string name_;
    bool material_;
    glm::vec4 colour_;
    engine::render::MaterialInstance switching_;
    engine::render::MaterialInstance previous_;  ///< what Apply replaced (the colour when not changing materials)
};

}  // namespace

void ColorChanger::OnModifyProperty() {
    // Checked before the target is looked at, so an unset material starts no routine at all.
    if (shouldChangeMaterial && !switchingMaterial.isSet) {
        engine::log::error("No switching material found");
        return;
    }
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    std::vector<engine::render::MeshRenderer*> renderers;
    target->getComponentsInChildren(renderers, true);
    // The effector's own object may sit under the target, so its renderer is added only if it
    // isn't listed yet. With two channels on a red renderer turning blue, the second would
    // remember blue, and reverting it last would leave the renderer blue.
    if (auto* r = sceneObject().getComponent<engine::render::MeshRenderer>())
        if (std::find(renderers.begin(), renderers.end(), r) == renderers.end()) renderers.push_back(r);
    std::vector<std::shared_ptr<EffectChannel>> channels;
    channels.reserve(renderers.size());
    for (engine::render::MeshRenderer* r : renderers) channels.push_back(std::make_shared<RendererChannel>(*r, *target, *this));
    GameManager::StartPersistentRoutine(SetAndRevert(LinkOf(*this), EffectTiming::Of(*this), std::move(channels)));
}

}  // namespace GameFramework::Effectors
