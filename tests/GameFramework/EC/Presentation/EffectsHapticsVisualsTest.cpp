/*
 * Runs the haptics, visual and particle-effect components of an entity in a headless world and
 * checks what they do to scene objects, the error log and a counting haptic device. A test first
 * creates the objects its component will refer to, because spawn configures, activates and ticks
 * the new entity before returning its component. The test then calls the component directly and
 * steps the world only where time has to pass. The log, the haptics player and the rumble count
 * belong to the fixture and start afresh for each test.
 */
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Presentation/HapticsComponent.h"
#include "GameFramework/EC/Presentation/VFXComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"

#include "PresentationFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using presentationtest::PresentationWorld;

namespace {

class Presentation : public PresentationWorld {
protected:
    /// An entity with a component T configured by `configure` before it initialises.
    template <class T, class Configure>
    T* spawn(const std::string& name, Configure configure) {
        SceneObject& o = world.createObject(name);
        // Held inactive until the component is configured and the Entity is present, so that
        // neither comes up with half-built data.
        o.setActive(false);
        T* component = o.addComponent<T>();
        configure(*component);
        o.addComponent<Entity>();
        o.setActive(true);
        frames(1);
        return component;
    }
};

}  // namespace

// ---- haptics

TEST_F(Presentation, HapticsPlayNamedClipsThroughTheGameState) {
    auto* h = spawn<HapticsComponent>("Fighter", [](HapticsComponent& c) {
        c.hapticsData = {HapticsData{"hit", {presentationtest::pulseClip("hit")}},
                         HapticsData{"win", {presentationtest::pulseClip("win")}}};
    });
    EXPECT_EQ(h->updateMode, UpdateMode::None);
    h->Play("win");
    // pulseClip makes a clip with one pulse, so a clip that plays adds one rumble: "win" gives 1,
    // the unknown name adds none, the default clip gives 2 and the random one 3.
    EXPECT_EQ(rumbles, 1);
    EXPECT_EQ(haptics.clipName(), "win");
    h->Play("unknown");
    EXPECT_EQ(rumbles, 1);
    h->PlayGameDefault();
    EXPECT_EQ(haptics.clipName(), "default");
    h->PlayRandom();
    EXPECT_EQ(rumbles, 3);
    h->Stop();
    EXPECT_FALSE(haptics.isPlaying());

    // The switch silences named and default clips alike, leaving the count at 3. The log check at
    // the end also shows that the unknown name above raised no error.
    GameFramework::GameState::SetHapticsOn(false);
    h->Play("hit");
    h->PlayGameDefault();
    EXPECT_EQ(rumbles, 3);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(Presentation, InvalidHapticsEntriesAreReportedByIndex) {
    auto* h = spawn<HapticsComponent>("Fighter", [](HapticsComponent& c) {
        // Entry 0 has no name and entry 2 has no clip, so only entry 1 passes the check.
        c.hapticsData = {HapticsData{"", {presentationtest::pulseClip("x")}}, HapticsData{"ok", {presentationtest::pulseClip("ok")}},
                         HapticsData{"noClip", {}}};
    });
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Haptics data in HapticsComponent is invalid at index 0 of HapticsComponent in Fighter!",
                                        "Haptics data in HapticsComponent is invalid at index 2 of HapticsComponent in Fighter!"}));
    h->Play("noClip");  // mapped all the same; plays nothing
    EXPECT_EQ(rumbles, 0);
    // Reported entries stay in the map too, even the one with an empty name.
    EXPECT_EQ(h->HapticsDataMap().size(), 3u);
}

// ---- visuals

TEST_F(Presentation, VisualsHideByObjectOrByRendererOnly) {
    SceneObject& body = world.createObject("Body");
    auto* renderer = body.addComponent<render::MeshRenderer>();
    auto* v = spawn<VisualComponent>("Fighter", [&](VisualComponent& c) { c.AddVisualGO(&body); });

    // In this mode only the renderer is switched. Each hide is undone by a toggle in the same
    // mode, so the next mode starts from a visible body.
    v->SetVisibility(false, HideMode::Components);
    EXPECT_TRUE(body.activeSelf());
    EXPECT_FALSE(renderer->enabled());
    v->ToggleVisibility(HideMode::Components);
    EXPECT_TRUE(renderer->enabled());
    v->SetVisibility(false, HideMode::GameObjects);
    EXPECT_FALSE(body.activeSelf());
    v->ToggleVisibility(HideMode::GameObjects);
    EXPECT_TRUE(body.activeSelf());

    v->AddVisualGO(nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Cannot add invalid visualGO. In entity Fighter"}));
    // Duplicates are accepted: body was listed once in spawn, the null was refused, and this
    // second add makes 2.
    v->AddVisualGO(&body);
    EXPECT_EQ(v->visualGOs.size(), 2u);
    v->ClearVisualGOs();
    EXPECT_TRUE(v->visualGOs.empty());
}

// ---- visual effects

TEST_F(Presentation, EffectsAreKeyedByNameAndDeactivatedAtInitialisation) {
    SceneObject& sparks = world.createObject("Sparks");
    sparks.addComponent<ParticleSystemComponent>();
    SceneObject& plain = world.createObject("Plain");
    auto* vfx = spawn<VFXComponent>("Fighter", [&](VFXComponent& c) {
        // Only the first entry has an object with a particle system. The second object lacks one
        // and the third entry has no object, so neither gets a key.
        c.vFXDataOfThisEntity = {VFXData{&sparks, ""}, VFXData{&plain, ""}, VFXData{}};
    });
    EXPECT_EQ(vfx->VFXDataDictionary().size(), 1u);
    // An empty key is filled in from the object's name and written back to the entry.
    EXPECT_EQ(vfx->vFXDataOfThisEntity[0].vFXKey, "Sparks");
    EXPECT_FALSE(sparks.activeSelf());
    EXPECT_TRUE(plain.activeSelf());
}

TEST_F(Presentation, PlayingAPausedEffectResumesItUnlessAResetIsAsked) {
    SceneObject& sparks = world.createObject("Sparks");
    auto* ps = sparks.addComponent<ParticleSystemComponent>();
    auto* vfx = spawn<VFXComponent>("Fighter", [&](VFXComponent& c) { c.vFXDataOfThisEntity = {VFXData{&sparks, ""}}; });

    vfx->PlayVFX("Sparks", true, false);
    EXPECT_TRUE(sparks.activeSelf());
    frames(25);  // 0.5 s
    const float before = ps->particleSystem()->time();
    EXPECT_NEAR(before, 0.5f, 0.03f);
    vfx->PauseVFX("Sparks", false);
    // If the pause failed, these frames would move the time on by 5 * 0.02 = 0.1 s.
    frames(5);
    vfx->PlayVFX("Sparks", true, false);
    // No frame runs between the call and this check, so a resumed effect must stand at exactly the
    // paused time.
    EXPECT_FLOAT_EQ(ps->particleSystem()->time(), before);
    EXPECT_TRUE(ps->isPlaying());

    vfx->PauseVFX("Sparks", false);
    // Only the last argument differs from the resume above; it sends the time back to 0.
    vfx->PlayVFX("Sparks", true, true);
    EXPECT_FLOAT_EQ(ps->particleSystem()->time(), 0.0f);
    EXPECT_TRUE(ps->isPlaying());

    vfx->StopVFX("Sparks", true);
    EXPECT_FALSE(sparks.activeSelf());
}

TEST_F(Presentation, OnlyChildrenPlayWhenAskedSoAndAReferencePlaysAloneAmongItsSiblings) {
    SceneObject& burst = world.createObject("Burst");
    auto* own = burst.addComponent<ParticleSystemComponent>();
    SceneObject& a = world.createObject("A", &burst.transform());
    auto* psA = a.addComponent<ParticleSystemComponent>();
    SceneObject& b = world.createObject("B", &burst.transform());
    auto* psB = b.addComponent<ParticleSystemComponent>();
    auto* vfx = spawn<VFXComponent>("Fighter", [&](VFXComponent& c) { c.vFXDataOfThisEntity = {VFXData{&burst, ""}}; });

    vfx->PlayOnlyChildrenVFX("Burst", false);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_TRUE(psA->isPlaying());
    EXPECT_TRUE(psB->isPlaying());

    // The effect is named here by a child object instead of a key. The sibling that was playing is
    // deactivated as a result.
    vfx->PlayVFXWithReference(&b, false);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_TRUE(psB->isPlaying());

    // Stopping this way deactivates the child but leaves the keyed parent object active.
    vfx->StopOnlyChildrenVFX("Burst", true);
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(burst.activeSelf());
}

TEST_F(Presentation, EffectsArePlacedAttachedAndDetached) {
    SceneObject& sparks = world.createObject("Sparks");
    sparks.addComponent<ParticleSystemComponent>();
    SceneObject& hand = world.createObject("Hand");
    hand.transform().setPosition({1.0f, 2.0f, 3.0f});
    auto* vfx = spawn<VFXComponent>("Fighter", [&](VFXComponent& c) { c.vFXDataOfThisEntity = {VFXData{&sparks, ""}}; });

    vfx->SetTransform("Sparks", &hand.transform(), true, false);
    EXPECT_EQ(sparks.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    vfx->SetTransform("Sparks", nullptr, true, true);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot keep transformSetter as null: Fighter (GameFramework.EC.VFXComponent)"}));

    vfx->AttachObject("Sparks", &hand.transform(), {0.0f, 1.0f, 0.0f}, {0.0f, 90.0f, 0.0f});
    EXPECT_EQ(sparks.transform().parent(), &hand.transform());
    EXPECT_EQ(sparks.transform().localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(sparks.transform().localEulerAngles().y, 90.0f, 1e-3f);
    // Detaching keeps the world position: the hand's y of 2 plus the local offset of 1 gives 3.
    vfx->DetachObject("Sparks");
    EXPECT_EQ(sparks.transform().parent(), nullptr);
    EXPECT_NEAR(sparks.transform().position().y, 3.0f, 1e-5f);

    // A null parent does not leave the effect at the root; it goes under a shared fallback object,
    // recognised here by its name.
    vfx->AttachObject("Sparks", nullptr, glm::vec3(0.0f), glm::vec3(0.0f));
    ASSERT_NE(sparks.transform().parent(), nullptr);
    EXPECT_EQ(sparks.transform().parent()->sceneObject().name(), "VFX Default Parent");
}

TEST_F(Presentation, NewMainSettingsRestartTheEffect) {
    SceneObject& sparks = world.createObject("Sparks");
    auto* ps = sparks.addComponent<ParticleSystemComponent>();
    auto* vfx = spawn<VFXComponent>("Fighter", [&](VFXComponent& c) { c.vFXDataOfThisEntity = {VFXData{&sparks, ""}}; });
    vfx->PlayVFX("Sparks", true, false);
    frames(10);
    vfx->PlayVFXWithNewInformation("Sparks", 2.0f, false, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    // The effect had run for 10 * 0.02 = 0.2 s. With no frame since the call, a count of 0 shows
    // that the old particles were cleared.
    EXPECT_EQ(ps->particleSystem()->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->particleSystem()->settings().duration, 2.0f);
    EXPECT_FALSE(ps->particleSystem()->settings().looping);
}
