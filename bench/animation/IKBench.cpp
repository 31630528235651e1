// Cost of the animator's inverse-kinematics pass per fighter. The reference is the same rig,
// the same shipped fighter controller and the same receiver component with the pass switched
// off, so the difference between the two runs is the pass alone: saving and restoring the
// bones, the receiver setting four limb goals with hints, and the four two-bone solves.
// The goals move every frame (hands circle in front of the chest, feet follow a rolling floor),
// so no solve repeats the previous frame's answer. A steady frame must not allocate.

#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "bench/common/AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/common/HumanoidRigText.h"

namespace {

using engine::anim::Animator;
using engine::anim::AvatarIKGoal;
using engine::anim::AvatarIKHint;
using engine::anim::HumanoidBone;

/// Sets goals like the fighter's own IK does: hands to a point, feet to a floor height.
class GoalSetter : public engine::Component, public engine::anim::IKPassReceiver {
public:
    float phase = 0.0f;  // radians, advanced by the bench each frame
    long long passes = 0;
    void onAnimatorIK(Animator& animator, int) override {
        ++passes;
        const glm::vec3 root = transform().position();
        const glm::vec3 chest = root + glm::vec3(0, 1.2f, 0.35f);
        const glm::vec3 circle{0.1f * std::cos(phase), 0.1f * std::sin(phase), 0};
        animator.setIKPosition(AvatarIKGoal::RightHand, chest + glm::vec3(0.1f, 0, 0) + circle);
        animator.setIKPosition(AvatarIKGoal::LeftHand, chest - glm::vec3(0.1f, 0, 0) - circle);
        for (AvatarIKGoal hand : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) animator.setIKPositionWeight(hand, 1.0f);
        for (AvatarIKHint elbow : {AvatarIKHint::LeftElbow, AvatarIKHint::RightElbow}) {
            animator.setIKHintPosition(elbow, root + glm::vec3(0, 1.0f, -1.0f));
            animator.setIKHintPositionWeight(elbow, 1.0f);
        }
        const float floor = 0.05f * std::sin(phase * 0.5f);  // metres
        for (auto [goal, bone, knee] : {std::tuple{AvatarIKGoal::LeftFoot, HumanoidBone::LeftFoot, AvatarIKHint::LeftKnee},
                                        std::tuple{AvatarIKGoal::RightFoot, HumanoidBone::RightFoot, AvatarIKHint::RightKnee}}) {
            const engine::Transform* foot = animator.boneTransform(bone);
            if (!foot) continue;
            animator.setIKPosition(goal, foot->position() + glm::vec3(0, floor, 0));
            animator.setIKPositionWeight(goal, 1.0f);
            animator.setIKHintPosition(knee, root + glm::vec3(0, 0.5f, 1.0f));
            animator.setIKHintPositionWeight(knee, 1.0f);
        }
    }
};

std::string FighterText(bool ikPass) {
    return std::string(R"({"name": "Fighter", "components": [{"type": "Animator", "controller": "fighter", "ikPass": )") +
           (ikPass ? "true" : "false") + R"(, "humanoidBones": )" + rigtext::kHumanoidBones +
           R"(}, {"type": "GoalSetter"}], "children": )" + rigtext::kRigChildren + "}";
}

void RunFighters(benchmark::State& state, bool ikPass) {
    const int count = static_cast<int>(state.range(0));
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    engine::registerAnimationTypes(registry);
    registry.component<GoalSetter>("GoalSetter");
    engine::setContentRoot(HAT_CONTENT_DIR);
    engine::log::setMinimumLevel(engine::LogLevel::Warning);

    engine::World world;
    auto tmpl = engine::Template::fromText(FighterText(ikPass), "bench_ik_fighter.json");
    if (!tmpl) {
        state.SkipWithError("the fighter template did not load");
        return;
    }
    std::vector<GoalSetter*> setters;
    std::vector<engine::SceneObject*> fighters;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* f = world.instantiate(*tmpl, {static_cast<float>(i) * 2.0f, 0, 0}, glm::quat(1, 0, 0, 0));
        fighters.push_back(f);
        setters.push_back(f->getComponent<GoalSetter>());
        f->getComponent<Animator>()->setBool(i % 2 == 0 ? "Moving" : "Fighting", true);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    auto oneFrame = [&] {
        for (GoalSetter* s : setters) s->phase += 0.05f;
        world.tick(kFrame);
    };
    for (int i = 0; i < 120; ++i) oneFrame();

    const bench::AllocationCount allocations;
    for (auto _ : state) oneFrame();
    const long long steadyAllocations = allocations.count();

    // The pass must have run (and pulled a hand to its goal) exactly when it is on.
    long long passes = 0;
    for (const GoalSetter* s : setters) passes += s->passes;
    const engine::Transform* hand = fighters[0]->transform().find("Body/ArmR/ForearmR/HandR");
    const glm::vec3 chest = fighters[0]->transform().position() + glm::vec3(0.1f, 1.2f, 0.35f);
    const bool pulled = glm::distance(hand->position(), chest) < 0.15f;
    if (ikPass && (passes == 0 || !pulled)) state.SkipWithError("the IK pass did not reach its goals");
    if (!ikPass && passes != 0) state.SkipWithError("the reference ran the IK pass");
    state.counters["fighters"] = static_cast<double>(count);
    bench::reportFrameAllocations(state, steadyAllocations);
    engine::log::setMinimumLevel(engine::LogLevel::Information);
}

/// Reference: the animation pass alone on the IK rig.
void BM_FighterAnimationOnly(benchmark::State& state) { RunFighters(state, false); }
/// The same frames with the IK pass after the animation pass.
void BM_FighterAnimationWithIK(benchmark::State& state) { RunFighters(state, true); }

BENCHMARK(BM_FighterAnimationOnly)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FighterAnimationWithIK)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
