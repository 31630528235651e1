/*
 * Describes the Animator component to the type registry: the members that data fills, the methods
 * that hooks call by name, and a check on loaded data. Fields go straight into the members, so a
 * controller name stays plain text until Animator::onCreate looks it up. The check only warns and
 * never rejects an animator.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& registry) {
    using anim::Animator;
    using Kind = HookArgumentKind;
    // These numbers are literals and do not follow the enum: a bone added to or moved within
    // HumanoidBone needs its pair changed here too.
    registry.enumeration<anim::HumanoidBone>(
        "HumanoidBone", {{"Hips", 0}, {"Head", 1}, {"LeftUpperArm", 2}, {"LeftLowerArm", 3}, {"LeftHand", 4},
                         {"RightUpperArm", 5}, {"RightLowerArm", 6}, {"RightHand", 7}, {"LeftUpperLeg", 8},
                         {"LeftLowerLeg", 9}, {"LeftFoot", 10}, {"RightUpperLeg", 11}, {"RightLowerLeg", 12},
                         {"RightFoot", 13}});
    registry.record<anim::HumanoidBoneBinding>("HumanoidBoneBinding")
        .field("bone", &anim::HumanoidBoneBinding::bone)
        .field("path", &anim::HumanoidBoneBinding::path);
    // The result is a view, so it must not outlive the argument it came from; setController copies
    // the name before keeping it.
    auto name = [](const HookArgument& a) { return detail::argumentAs<std::string_view>(a); };
    // The methodFn entries fit calls that take more than one argument to a hook's single string by
    // fixing the rest, as SetBoolTrue fixes the value. SetController needs one because
    // setController is overloaded.
    registry.component<Animator>("Animator")
        .field("controller", &Animator::controllerName_)
        .field("applyRootMotion", &Animator::applyRootMotion_)
        .field("speed", &Animator::speed_)
        .field("unscaledTime", &Animator::unscaledTime_)
        .field("humanoidBones", &Animator::humanoidBones_)
        .field("ikPass", &Animator::ikPass_)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger)
        .methodFn("SetBoolTrue", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setBool(name(arg), true); })
        .methodFn("SetBoolFalse", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setBool(name(arg), false); })
        .methodFn("Play", Kind::String, [name](Animator& a, const HookArgument& arg) { a.play(name(arg), -1, 0.0f); })
        .methodFn("CrossFade", Kind::String,
                  [name](Animator& a, const HookArgument& arg) { a.crossFade(name(arg), 0.25f, 0, 0.0f); })
        .methodFn("SetController", Kind::String, [name](Animator& a, const HookArgument& arg) { a.setController(name(arg)); })
        .method("SetSpeed", &Animator::setSpeed)
        .method("Rebind", &Animator::rebind)
        .validate([](const Animator& animator, LoadContext& ctx) {
            // A controller whose file is missing or was refused is named with the file and the
            // object that asks for it. The data still loads: such an animator stays inert until
            // it is given a controller, as when the name is set in code.
            World* world = World::current();
            const std::string& name = animator.controllerName();
            // Without a current world there is no library to ask, and an empty name asks for no
            // controller, so both pass without a warning.
            if (!world || name.empty()) return true;
            // This may be the library's first use, which loads the whole animation folder.
            if (world->getOrAddSystem<anim::AnimationSystem>().library().controller(name)) return true;
            ctx.fieldPath = "controller";
            log::warning(ctx.location() + ": no animator controller named \"" + name +
                         "\" (no controller or override file in the animation folder defines it)");
            return true;
        });
}

}  // namespace engine
