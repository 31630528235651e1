#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& registry) {
    using anim::Animator;
    using Kind = HookArgumentKind;
    auto name = [](const HookArgument& a) { return detail::argumentAs<std::string_view>(a); };
    registry.component<Animator>("Animator")
        .field("controller", &Animator::controllerName_)
        .field("applyRootMotion", &Animator::applyRootMotion_)
        .field("speed", &Animator::speed_)
        .field("unscaledTime", &Animator::unscaledTime_)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger)
        .methodFn("SetBoolTrue", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setBool(name(arg), true); })
        .methodFn("SetBoolFalse", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setBool(name(arg), false); })
        .methodFn("Play", Kind::String, [name](Animator& a, const HookArgument& arg) { a.play(name(arg), -1, 0.0f); })
        .methodFn("CrossFade", Kind::String,
                  [name](Animator& a, const HookArgument& arg) { a.crossFade(name(arg), 0.25f, 0, 0.0f); })
        .methodFn("SetController", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setController(name(arg)); })
        .method("SetSpeed", &Animator::setSpeed)
        .method("Rebind", &Animator::rebind);
}

}  // namespace engine
