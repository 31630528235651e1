/*
 * Runs the cycle shared by effects that expose their values as channels: record the starting
 * values, apply or tween the change, wait for it to settle and, with a countdown, take it back.
 * Channels do the reading and writing, and the link carries events and the completion state to the
 * property. The routine itself waits on a shared flag, set directly or by a tween's completion
 * callback. The starting values must be read before any change, since setter targets and reverter
 * tweens are both derived from them.
 */
#include "GameFramework/Effectors/SetAndRevertRoutine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

using Channels = std::vector<std::shared_ptr<EffectChannel>>;

// False for an empty list, so a tweened use without channels stops waiting at once and ends
// without the end event.
bool AnyAlive(const Channels& channels) {
    for (const auto& c : channels)
        if (c->Owner()) return true;
    return false;
}

// Null when there is no current world; otherwise the tween system is added on first use.
engine::TweenSystem* Tweens() {
    engine::World* world = engine::World::current();
    return world ? &world->getOrAddSystem<engine::TweenSystem>() : nullptr;
}

/// A fresh key text: no two tweens of any property ever share one.
std::string KeyOf(const EffectChannel& channel) {
    return channel.TweenName() + "; ID: " + std::to_string(GameManager::GetUniqueID());
}

void StartTween(engine::TweenSystem& tweens, const std::shared_ptr<EffectChannel>& channel, const glm::vec4& to,
                float duration, engine::Ease ease, std::function<void()> onComplete) {
    const engine::Object* owner = channel->Owner();
    // No tween starts for a destroyed owner, so its onComplete is not called either; the wait in
    // SetAndRevert allows for that through AnyAlive.
    if (!owner) return;
    engine::TweenSettings settings;
    settings.duration = duration;
    settings.ease = ease;
    // Drives the channel to the exact target before reporting completion, so the result does not
    // rest on the last interpolated step. Capturing the shared pointer keeps the channel alive as
    // long as the callback.
    settings.onComplete = [channel, to, onComplete = std::move(onComplete)] {
        channel->Drive(to);
        onComplete();
    };
    const std::string key = KeyOf(*channel);
    tweens.tweenColour({engine::TweenSystem::ownerOf(*owner), key}, channel->Read(), to, std::move(settings),
                       [channel](const glm::vec4& v) { channel->Drive(v); });
}

const char* const kNoTween = "Tween is not configured for this type. Please change your settings";

bool AllTweenable(const Channels& channels) {
    for (const auto& c : channels)
        if (!c->CanTween()) return false;
    return true;
}

void StartSetterTweens(engine::TweenSystem& tweens, const Channels& channels, const std::vector<glm::vec4>& starts,
                       const EffectTiming& timing, const EffectorLink& link, const std::shared_ptr<bool>& changeComplete) {
    // The tweens share one duration and one flag, so the first to complete releases the waiting
    // routine.
    for (size_t i = 0; i < channels.size(); ++i)
        StartTween(tweens, channels[i], channels[i]->Changed(starts[i]), timing.durationOfSetterTween, timing.scalingOfSetterTween,
                   [changeComplete, link] {
                       *changeComplete = true;
                       link.SetChangeComplete(true);
                   });
}

void StartReverterTweens(engine::TweenSystem& tweens, const Channels& channels, const std::vector<glm::vec4>& starts,
                         const EffectTiming& timing, const EffectorLink& link) {
    // The end event is invoked per channel, as each reverter tween completes.
    for (size_t i = 0; i < channels.size(); ++i) {
        std::shared_ptr<EffectChannel> channel = channels[i];
        StartTween(tweens, channel, starts[i], timing.durationOfReverterTween, timing.scalingOfReverterTween, [channel, link] {
            channel->FinishTweenedRevert();
            link.Invoke(&BaseEffectorProperty::onEffectorCooldownEnd);
        });
    }
}

}  // namespace

EffectTiming EffectTiming::Of(const BaseEffectorProperty& p) {
    // Filled by position, so the order must match the fields of EffectTiming. The copy keeps a
    // running use on the settings it started with.
    return EffectTiming{p.hasEffectCountdown,    p.effectCountdown,    p.tweenWhileSetting,
                        p.durationOfSetterTween, p.scalingOfSetterTween, p.tweenWhileReverting,
                        p.durationOfReverterTween, p.scalingOfReverterTween};
}

EffectorLink LinkOf(BaseEffectorProperty& property) { return EffectorLink{engine::Ref<BaseEffectorProperty>(property)}; }

engine::Routine SetAndRevert(EffectorLink link, EffectTiming timing, Channels channels) {
    link.Invoke(&BaseEffectorProperty::onEffectorModificationStart);
    // This use's own completion flag: an overlapping second use of the property must not see
    // (or clear) this one's.
    auto changeComplete = std::make_shared<bool>(false);
    std::vector<glm::vec4> starts;
    starts.reserve(channels.size());
    for (const auto& c : channels) starts.push_back(c->Read());

    if (timing.tweenWhileSetting) {
        engine::TweenSystem* tweens = Tweens();
        // Leaving here, or for want of a tween system, happens after the start event but before
        // any value has changed; no further event follows.
        if (!AllTweenable(channels)) {
            engine::log::warning(kNoTween);
            co_return;
        }
        if (!tweens) co_return;
        StartSetterTweens(*tweens, channels, starts, timing, link, changeComplete);
    } else {
        for (const auto& c : channels) c->Apply();
        *changeComplete = true;
        link.SetChangeComplete(true);
    }

    // A tween whose object is destroyed never completes: stop waiting then.
    // Plain pointers into this frame, which outlives the wait: a lambda temporary holding a
    // shared_ptr inside a co_await expression was destroyed twice by g++ 12.
    const bool* complete = changeComplete.get();
    const Channels* watched = &channels;
    auto settled = [complete, watched] { return *complete || !AnyAlive(*watched); };
    co_await engine::wait::until(settled);
    // A flag still false means the wait ended because no owner is left, so there is no end to
    // report.
    if (!*changeComplete) co_return;
    link.Invoke(&BaseEffectorProperty::onEffectorModificationEnd);

    if (!timing.hasEffectCountdown) {
        // Leaves the property's completion state set until the next frame before clearing it.
        co_await engine::wait::nextFrame();
        link.SetChangeComplete(false);
        co_return;
    }

    co_await engine::wait::seconds(timing.effectCountdown);
    // The countdown can outlast the owners; with none left there is nothing to revert and no
    // cooldown event.
    if (!AnyAlive(channels)) co_return;
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownStart);
    link.SetChangeComplete(false);
    if (timing.tweenWhileReverting) {
        engine::TweenSystem* tweens = Tweens();
        // Checked again because a change applied directly has not been through the setter's check.
        if (!AllTweenable(channels)) {
            engine::log::warning(kNoTween);
            co_return;
        }
        if (!tweens) co_return;
        // These tweens aim for the recorded starts, while Revert leaves it to the channel what to
        // undo. If healing took 80 to 90 and later damage left 60, the tween heads for 80, but the
        // health channel's Revert deals 10 damage. The callbacks own copies of channel and link,
        // so they work after this routine has ended.
        StartReverterTweens(*tweens, channels, starts, timing, link);
    } else {
        for (const auto& c : channels) c->Revert();
        link.Invoke(&BaseEffectorProperty::onEffectorCooldownEnd);
    }
}

}  // namespace GameFramework::Effectors
