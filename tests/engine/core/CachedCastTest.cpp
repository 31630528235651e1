// The remembered casts behind component and system lookups must answer exactly as dynamic_cast
// does, for every type, however often and in whatever order they are asked.

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CachedCast.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

// Not a Component itself, so getting here from a Component pointer is a cast across to a sibling
// base, which succeeds only if the object's real type has both.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Plain : engine::Component {};
struct Derived : Plain {};
// Listener comes second: its part lies at an offset from the Component part.
struct Listening : engine::Component, Listener {
    double padding[3] = {};
};
struct ListeningDerived : Listening {};

// Each N is a separate type, so one template supplies as many unrelated component types as a test
// needs.
template <int N>
struct Numbered : engine::Component {};

// The comma fold appends from left to right, so with the sequence 0, 1, 2 the element at index i
// is a Numbered<i>.
template <int... N>
std::vector<std::unique_ptr<engine::Component>> manyTypes(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<engine::Component>> out;
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
    return out;
}

// Takes dynamic_cast on the same pointer as the reference, which covers both the null for an
// unrelated type and the shifted address of an offset base. The pointer must not be null, because
// the failure message reads the real type through it.
template <class T>
void expectSameAsDynamicCast(engine::Component* c) {
    EXPECT_EQ(engine::cachedCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
}

TEST(CachedCast, AnswersAsDynamicCastForBasesOffsetsAndUnrelatedTypesTwiceOver) {
    std::vector<std::unique_ptr<engine::Component>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Derived>());
    objects.push_back(std::make_unique<Listening>());
    objects.push_back(std::make_unique<ListeningDerived>());
    for (int round = 0; round < 2; ++round) {  // the second round answers from the table
        for (const auto& object : objects) {
            expectSameAsDynamicCast<Plain>(object.get());
            expectSameAsDynamicCast<Derived>(object.get());
            expectSameAsDynamicCast<Listener>(object.get());
            expectSameAsDynamicCast<Listening>(object.get());
        }
    }
    auto* listening = static_cast<Listening*>(objects[2].get());
    // Writes through the cached result and reads back through the real type. A pointer that was
    // not moved to the Listener part would put the 7 somewhere else in the object.
    engine::cachedCast<Listener>(objects[2].get())->heard = 7;
    EXPECT_EQ(listening->heard, 7) << "the offset part is the object's own";
    EXPECT_EQ(engine::cachedCast<Plain>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST(CachedCast, MoreTypesThanTableSlotsStillAnswerRightInAnyOrder) {
    auto objects = manyTypes(std::make_integer_sequence<int, 150>{});
    // The extra Derived makes 151 objects and is the only one for which the cast to Plain
    // succeeds.
    objects.push_back(std::make_unique<Derived>());
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // 7 and 151 share no factor, so every round visits each object once, but in jumps of 7
            // and from a start that moves with the round. Round 1 begins with 1, 8, 15 and wraps
            // at i = 22, where 155 % 151 gives 4.
            engine::Component* c = objects[(i * 7 + size_t(round)) % objects.size()].get();
            expectSameAsDynamicCast<Plain>(c);
            expectSameAsDynamicCast<Numbered<42>>(c);
        }
    }
}

struct BaseSystem : engine::EngineSystem {};
struct PhysicsLike : BaseSystem {};
struct AudioLike : engine::EngineSystem {};

TEST(WorldSystems, ALookupSeesSystemsAddedAfterItAndFindsDerivedOnesThroughTheirBase) {
    engine::World world;
    // Both lookups miss before any system exists, so an absence remembered here would be wrong
    // once a PhysicsLike is added further down.
    EXPECT_EQ(world.system<PhysicsLike>(), nullptr);
    EXPECT_EQ(world.system<BaseSystem>(), nullptr);
    AudioLike& audio = world.getOrAddSystem<AudioLike>();
    EXPECT_EQ(world.system<PhysicsLike>(), nullptr) << "a remembered absence is asked again after an add";
    // From here on the same two lookups must change their answer from null to this system, by its
    // own type and by its base.
    PhysicsLike& physics = world.getOrAddSystem<PhysicsLike>();
    EXPECT_EQ(world.system<PhysicsLike>(), &physics);
    EXPECT_EQ(world.system<BaseSystem>(), &physics);
    EXPECT_EQ(world.system<AudioLike>(), &audio);
    EXPECT_EQ(&world.getOrAddSystem<PhysicsLike>(), &physics) << "no second system of a type";

    engine::World other;  // another world's answers are its own
    EXPECT_EQ(other.system<PhysicsLike>(), nullptr);
    EXPECT_EQ(world.system<PhysicsLike>(), &physics);
}

TEST(ComponentLookup, FindsTheFirstInAttachmentOrderAcrossObjectsOfTheSameTypes) {
    engine::World world;
    engine::SceneObject& a = world.createObject("A");
    // The Derived goes on before the Plain so that the lookup by base and the exact lookup give
    // different components. In the opposite order both would return the Plain, and the test could
    // not tell them apart.
    Derived* derived = a.addComponent<Derived>();
    Plain* plain = a.addComponent<Plain>();
    engine::SceneObject& b = world.createObject("B");
    Plain* onlyPlain = b.addComponent<Plain>();
    ListeningDerived* listening = b.addComponent<ListeningDerived>();
    EXPECT_EQ(a.getComponent<Plain>(), derived) << "the first that is a Plain";
    EXPECT_EQ(a.getComponentExact<Plain>(), plain);
    EXPECT_EQ(b.getComponent<Plain>(), onlyPlain);
    EXPECT_EQ(b.getComponent<Derived>(), nullptr);
    // Listener is the second base of Listening, so the expected pointer is converted with
    // static_cast to get the shifted address.
    EXPECT_EQ(b.getComponent<Listener>(), static_cast<Listener*>(listening));
    EXPECT_EQ(a.getComponent<Listener>(), nullptr);
    EXPECT_EQ(a.getComponents<Plain>().size(), 2u);
}

}  // namespace
