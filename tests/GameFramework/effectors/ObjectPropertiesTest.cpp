// The properties that rearrange objects: ragdoll, merge, multiply, stack and transform.

#include "EffectorFixture.h"

#include <cmath>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "GameFramework/Effectors/Merger.h"
#include "GameFramework/Effectors/Multiplier.h"
#include "GameFramework/Effectors/NavMeshObject.h"
#include "GameFramework/Effectors/RagdollController.h"
#include "GameFramework/Effectors/Ragdoller.h"
#include "GameFramework/Effectors/StackPoint.h"
#include "GameFramework/Effectors/Stacker.h"
#include "GameFramework/Effectors/Transformer.h"

namespace effectors_test {

namespace {
// Parses a new template on each call, so no two effectors share one. The tests recognise its
// instances by the name "Coin".
std::shared_ptr<const Template> Coin() { return Template::fromText(R"({"name": "Coin"})", "coin.json"); }
}  // namespace

// Adds nothing to the shared world; it gives these tests a suite name of their own. Each test runs
// on a new fixture object, and the comparisons of whole log lists count on the log being empty at
// the start.
struct ObjectProperties : EffectorWorld {};

// Checks both directions of the switch through the limb: a kinematic body with its collider off
// while the doll is animated, a simulated body with its collider on while it is a ragdoll.
TEST_F(ObjectProperties, RagdollerSimulatesTheBodiesAndGivesThemBackAfterTheCountdown) {
    SceneObject& target = world.createObject("Doll");
    // The doll stays inactive while it is put together, so the controller first becomes active
    // with the limb's body and collider already in place below it.
    target.setActive(false);
    auto* ragdoll = target.addComponent<RagdollController>();
    SceneObject& limb = world.createObject("Limb", &target.transform());
    auto* body = limb.addComponent<Rigidbody>();
    auto* collider = limb.addComponent<BoxCollider>();
    target.setActive(true);
    world.tick(kFrame);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(collider->enabled());

    // The lambda sets the property up before anything enters the effector. The length of the
    // countdown is left at its default, 1.5 s, which the waits in this file are built around.
    auto [e, p] = With<Ragdoller>(target, [&](Ragdoller& r) { r.hasEffectCountdown = true; });
    Enter(*e, *player);
    EXPECT_TRUE(ragdoll->IsRagdollEnabled());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(collider->enabled());
    // One and a half seconds of countdown plus a little slack, so the check doesn't hang on the
    // exact frame in which the revert happens.
    Run(1.52f);
    EXPECT_FALSE(ragdoll->IsRagdollEnabled());
    EXPECT_TRUE(body->isKinematic);
}

TEST_F(ObjectProperties, MergerSwapsTheActiveChildrenForTheMergedObjectOnlyWhenItsNameIsAllowed) {
    SceneObject& target = world.createObject("Pile");
    SceneObject& a = world.createObject("A", &target.transform());
    SceneObject& b = world.createObject("B", &target.transform());
    // One child is inactive from the start, so a revert that simply switched all children on would
    // be noticed at the end.
    b.setActive(false);
    SceneObject& allowed = world.createObject("Magnet");
    auto [refused, p0] = With<Merger>(target, [&](Merger& m) {
        m.objectsAllowedToBeMerged = {&allowed};
        m.finalMergedObject = Coin();
    });
    // This effector's object isn't called "Magnet", so the merge is refused although the list is
    // filled: the pile keeps its two children and gets no coin.
    Enter(*refused, *player);
    EXPECT_EQ(target.transform().childCount(), 2);

    auto [e, p] = With<Merger>(target, [&](Merger& m) {
        m.objectsAllowedToBeMerged = {&allowed};
        m.finalMergedObject = Coin();
        m.hasEffectCountdown = true;
    });
    // The merger compares the allowed objects' names with its own object's name.
    SceneObject& magnetEffector = e->sceneObject();
    // The rename has to come before the entry, because the name is compared when the effector is
    // used, not when the property is set up.
    magnetEffector.setName("Magnet");
    Enter(*e, *player);
    // A and B stay as hidden children and the coin is appended behind them, which makes three and
    // puts the coin at index 2. The assertion stops the test before a missing child would be
    // dereferenced.
    ASSERT_EQ(target.transform().childCount(), 3);
    EXPECT_EQ(target.transform().child(2)->sceneObject().name(), "Coin");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    Run(1.52f);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf()) << "was not hidden by the merge";
    // The revert takes the coin away again as well as showing what was hidden, so the count is
    // back from 3 to 2.
    EXPECT_EQ(target.transform().childCount(), 2);
}

// Runs four sums with the default numbers, 5 as factor and 10 as addend. The ring is divided by
// the wanted total, not by the number of new objects, so the old children's share stays open at
// its end: with 10 wanted and 8 added, slots 0 to 7 are filled and 8 and 9 stay empty.
TEST_F(ObjectProperties, MultiplierFillsTheFirstSlotsOfARingSizedToTheWantedCount) {
    struct Case {
        const char* what;
        bool multiply;
        EffectorType type;
        int children;
        int added;
        int slots;  // of the ring: the wanted count
    };
    // The 0 slots of the last row are never divided by, since a row that adds nothing skips the
    // loop over the slots.
    const Case cases[] = {
        {"multiplying 2 by 5", true, EffectorType::PositiveEffect, 2, 8, 10},
        {"adding 10 to 2", false, EffectorType::PositiveEffect, 2, 10, 12},
        {"dividing never removes", true, EffectorType::NegativeEffect, 10, 0, 2},
        {"subtracting never removes", false, EffectorType::NegativeEffect, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SceneObject& target = world.createObject("Crowd");
        // Away from the origin, so a ring laid around the world's centre instead of the target
        // would fail.
        target.transform().setPosition({1, 0, 2});
        for (int i = 0; i < c.children; ++i) world.createObject("Old", &target.transform());
        auto [e, p] = With<Multiplier>(target, [&](Multiplier& m) {
            m.isMultiplier = c.multiply;
            m.effectorType = c.type;
            m.objectToSpawn = Coin();
            m.useNavMesh = false;
        });
        // The wanted count is plain arithmetic and isn't clamped: 2 * 5 = 10, 10 / 5 = 2, 2 + 10 =
        // 12 and 2 - 10 = -8. A result below the present count makes the entry add nothing.
        EXPECT_EQ(p->WantedCount(c.children), c.multiply ? (c.type == EffectorType::PositiveEffect ? 10 : 2)
                                                         : (c.type == EffectorType::PositiveEffect ? 12 : -8))
            << c.what;
        Enter(*e, *player);
        // The slot loop indexes the children behind the old ones, so a wrong count must end the
        // test here.
        ASSERT_EQ(target.transform().childCount(), c.children + c.added) << c.what;
        for (int j = 0; j < c.added; ++j) {
            // Slot j lies 360 * j / slots degrees round the circle of radius 5, starting on the x
            // axis. With 10 slots, slot 1 is at 36 degrees, about (5.05, 0, 4.94) for a target at
            // (1, 0, 2).
            const float angle = glm::radians(360.0f * float(j) / float(c.slots));
            const glm::vec3 expected = glm::vec3(1, 0, 2) + 5.0f * glm::vec3(std::cos(angle), 0, std::sin(angle));
            const glm::vec3 at = target.transform().child(c.children + j)->position();
            EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-4f) << c.what << " slot " << j;
        }
    }
}

// Here useNavMesh keeps its default, and the world has no navigation mesh to search. One child
// times 3 gives 3 wanted, so two slots are tried; both warn, and both coins are spawned all the
// same.
TEST_F(ObjectProperties, MultiplierWithoutANavigationMeshWarnsPerSlotAndKeepsThePoint) {
    SceneObject& target = world.createObject("Crowd");
    world.createObject("Old", &target.transform());
    auto [e, p] = With<Multiplier>(target, [&](Multiplier& m) {
        m.isMultiplier = true;
        m.multiplierNumber = 3;
        m.objectToSpawn = Coin();
        m.hasEffectCountdown = true;
    });
    Enter(*e, *player);
    EXPECT_EQ(target.transform().childCount(), 3);
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"Could not find a suitable position for object 0 in circle 0",
                                                                       "Could not find a suitable position for object 1 in circle 0"}));
    // Emptied so that the next comparison sees just what the end of the countdown logs.
    log.clear();
    Run(1.52f);
    // For this property a countdown ends in a warning instead of a revert, so both coins stay.
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"Multiplier does not have effect cooldown functionality at the moment."}));
    EXPECT_EQ(target.transform().childCount(), 3) << "nothing reverted";
}

TEST_F(ObjectProperties, MultiplierKeepingTheTargetAsTheCopyFillsTheRingWithIndependentClonesOfIt) {
    // A fighter whose movement refers to its own feet and whose damage hook hides its own badge.
    auto tmpl = Template::fromText(R"({"name": "Crowd", "position": [1, 0, 2], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3},
        {"type": "LifeComponent", "health": 100,
         "onTakeDamage": [{"target": "Badge", "method": "SetActive", "argument": false}]},
        {"type": "MovementComponent", "floorDetectorOrigin": "Feet",
         "movementModeArchetypes": [{"type": "DirectionalMovementMode", "movementSpeed": 2}]},
        {"type": "Entity"}],
        "children": [{"name": "Feet", "position": [0, -0.3, 0]}, {"name": "Badge"}]})",
                                   "crowd.json");
    // A template that can't be read comes back empty; the logged errors are printed to show why,
    // and the test stops before dereferencing it.
    ASSERT_TRUE(tmpl) << ::testing::PrintToString(log.texts(LogLevel::Error));
    SceneObject& target = *world.instantiate(*tmpl);
    world.tick(kFrame);
    auto [e, p] = With<Multiplier>(target, [&](Multiplier& m) {
        // No objectToSpawn is set in this mode, as the target itself serves as the pattern.
        m.keepSpawnedAndTargetObjectSame = true;
        m.additiveNumber = 3;  // 2 children: 5 wanted, 3 copies on a ring of 5 slots
        m.useNavMesh = false;
    });
    Enter(*e, *player);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    ASSERT_EQ(target.transform().childCount(), 5);
    world.tick(kFrame);

    auto* originalBody = target.getComponent<Rigidbody>();
    std::vector<SceneObject*> clones;
    for (int j = 0; j < 3; ++j) {
        // Feet and Badge are the target's children 0 and 1, so the clones follow from index 2, at
        // 0, 72 and 144 degrees.
        SceneObject& clone = target.transform().child(2 + j)->sceneObject();
        clones.push_back(&clone);
        const float angle = glm::radians(360.0f * float(j) / 5.0f);
        EXPECT_NEAR(glm::distance(clone.transform().position(), glm::vec3(1, 0, 2) + 5.0f * glm::vec3(std::cos(angle), 0, std::sin(angle))),
                    0.0f, 1e-4f) << "slot " << j;
        EXPECT_EQ(clone.name(), "Crowd");
        // The clones are attached to the very object being copied. If a later copy were taken from
        // the target with earlier clones on it, the second would have 3 children and the third 4.
        ASSERT_EQ(clone.transform().childCount(), 2) << "the target as it was: its feet and badge, no earlier clone";
        // Compares addresses, because the name "Feet" fits the original's child as well and would
        // hide a reference that still points there.
        EXPECT_EQ(Movement(clone).floorDetectorOrigin.get(), &clone.transform().find("Feet")->sceneObject())
            << "a reference inside the clone points into the clone";
        ASSERT_NE(clone.getComponent<Rigidbody>(), nullptr);
        EXPECT_FALSE(clone.getComponent<Rigidbody>()->bodyId() == originalBody->bodyId()) << "a body of its own";
        EXPECT_FLOAT_EQ(Movement(clone).GetSpeed(), 2.0f);
    }

    // Damaging or moving one clone touches neither the original nor the other clones.
    Life(*clones[0]).TakeDamage(30.0f);
    EXPECT_FLOAT_EQ(Life(*clones[0]).Health(), 70.0f);
    // The hook in the template names "Badge", so damage to a clone must hide the badge below that
    // clone and leave the original's and the other clones' visible.
    EXPECT_FALSE(clones[0]->transform().find("Badge")->sceneObject().activeSelf()) << "its own badge";
    EXPECT_FLOAT_EQ(Life(target).Health(), 100.0f);
    EXPECT_TRUE(target.transform().find("Badge")->sceneObject().activeSelf());
    EXPECT_TRUE(clones[1]->transform().find("Badge")->sceneObject().activeSelf());
    // The other direction: damage to the original must not reach a clone made from it.
    Life(target).TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(Life(*clones[1]).Health(), 100.0f);
    const glm::vec3 before = target.transform().position();
    // The clone is moved through its body, and the following frame carries that position to its
    // transform. The template switches gravity off, so nothing falls in that frame and the
    // positions can be compared exactly.
    clones[2]->getComponent<Rigidbody>()->setPosition({20, 0, 0});
    world.tick(kFrame);
    EXPECT_EQ(target.transform().position(), before);
    EXPECT_EQ(clones[2]->transform().position(), glm::vec3(20, 0, 0));
}

// Three boxes share one point that holds two. What happens at a full point depends on the
// stacker's past: one that has used a point before goes back to it, one that hasn't reports an
// error.
TEST_F(ObjectProperties, AStackerPilesOntoTheFirstOpenPointAndOntoItsLastOneWhenAllAreFull) {
    SceneObject& shelf = world.createObject("Shelf");
    auto* point = shelf.addComponent<StackPoint>();
    point->stackSize = 2;
    point->stackOffset = {0, 0.5f, 0};
    std::vector<Stacker*> stackers;
    for (int i = 0; i < 3; ++i) {
        // A stacker moves the object its effector sits on, not the target, so the target is a mere
        // placeholder and the boxes are the effector objects.
        auto [e, p] = With<Stacker>(world.createObject("Unused"), [&](Stacker& s) {
            s.stackPoints = {point};
            s.scaleAfterStacking = glm::vec3(0.5f);
        });
        e->sceneObject().setName("Box" + std::to_string(i));
        stackers.push_back(p);
    }
    auto box = [&](int i) -> SceneObject& { return stackers[size_t(i)]->EffectorReference()->sceneObject(); };
    Enter(*stackers[0]->EffectorReference(), *player);
    EXPECT_EQ(box(0).transform().parent(), &shelf.transform());
    // The first box already sits one offset up, at 0.5, not at the shelf's own origin.
    EXPECT_FLOAT_EQ(box(0).transform().localPosition().y, 0.5f) << "empty pile: the offset along the direction";
    EXPECT_FLOAT_EQ(box(0).transform().localScale().x, 0.5f);
    Enter(*stackers[1]->EffectorReference(), *player);
    EXPECT_TRUE(point->StackIsComplete());

    Enter(*stackers[2]->EffectorReference(), *player);
    EXPECT_EQ(box(2).transform().parent(), nullptr) << "never chose a point, so it has none to fall back on";
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Stacker needs to be used in conjunction with StackPoints."}));

    // Box 0 remembers index 0 from its first use, so it is piled there again although the point is
    // full, which takes the count from 2 to 3.
    Enter(*stackers[0]->EffectorReference(), *player);
    EXPECT_EQ(stackers[0]->currentStack, 0);
    EXPECT_EQ(point->StackPileCount(), 3) << "beyond its size";
}

// An empty list and a list holding nothing but null are told apart by their messages. The null is
// added between two entries of the same stacker, so the list is read anew at each use.
TEST_F(ObjectProperties, StackerWithoutPointsSaysSo) {
    auto [e, p] = With<Stacker>(world.createObject("Unused"), [](Stacker&) {});
    Enter(*e, *player);
    p->stackPoints.push_back(nullptr);
    Enter(*e, *player);
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"No stack points have been defined",
                                                                     "Stacker needs to be used in conjunction with StackPoints."}));
}

TEST_F(ObjectProperties, TransformerShowsTheChangeObjectInsteadOfTheChildrenUntilTheCountdownEnds) {
    SceneObject& target = world.createObject("Statue");
    SceneObject& old = world.createObject("Old", &target.transform());
    SceneObject& change = world.createObject("Gold", &target.transform());
    // Starts hidden, so both halves of the swap show: Old goes off as Gold comes on, and the
    // countdown turns both round.
    change.setActive(false);
    auto [e, p] = With<Transformer>(target, [&](Transformer& t) {
        t.changeObject = &change;
        t.setOtherChildObjectsInactive = true;
        t.hasEffectCountdown = true;
    });
    Enter(*e, *player);
    EXPECT_FALSE(old.activeSelf());
    EXPECT_TRUE(change.activeSelf());
    Run(1.52f);
    EXPECT_TRUE(old.activeSelf());
    EXPECT_FALSE(change.activeSelf());

    // The second transformer works on the same target but makes its object from a template and
    // removes the other children instead of hiding them, so Old and the inactive Gold both go.
    auto [copying, p2] = With<Transformer>(target, [&](Transformer& t) {
        t.instantiateChangeObject = true;
        t.changeObjectTemplate = Coin();
        t.removeOtherChildObjects = true;
    });
    Enter(*copying, *player);
    // A frame passes before the count, so removals that wait for a frame to end are done by then.
    world.tick(kFrame);
    ASSERT_EQ(target.transform().childCount(), 1);
    EXPECT_EQ(target.transform().child(0)->sceneObject().name(), "Coin");
}

TEST_F(ObjectProperties, TransformerMorphsTheMeshAndColourOverTheMorphTimeAndBack) {
    auto& rendering = world.getOrAddSystem<render::RenderSystem>(glm::ivec2(64, 64));
    // The triangles differ in nothing but their height, so the y size of the mesh bounds tells how
    // far the morph has come.
    auto triangle = [](float height) {
        auto mesh = std::make_shared<render::MeshData>();
        mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, height, 0}};
        mesh->normals.assign(3, glm::vec3(0, 0, 1));
        mesh->indices = {0, 1, 2};
        return mesh;
    };
    SceneObject& target = world.createObject("Blob");
    auto* renderer = target.addComponent<render::MeshRenderer>();
    // No start colour is given to the transformer, so this white is where the fade begins and what
    // the revert must return to.
    renderer->setColor({1, 1, 1, 1});
    auto [e, p] = With<Transformer>(target, [&](Transformer& t) {
        t.morphObjects = true;
        t.startMesh = triangle(1.0f);
        t.endMesh = triangle(3.0f);
        t.morphTime = 1.0f;
        t.changeColor = true;
        t.endColor = {0, 0, 0, 1};
        t.hasEffectCountdown = true;
    });
    auto height = [&] { return rendering.renderer().meshBounds(renderer->customMesh()).size().y; };
    Enter(*e, *player);
    Run(0.5f);
    // Half of the way from 1 to 3 is 2. The tolerance leaves room for a frame more or less: 0.02 s
    // moves the height by 0.04.
    EXPECT_NEAR(height(), 2.0f, 0.05f) << "halfway";
    EXPECT_NEAR(renderer->material.baseColor.r, 0.5f, 0.05f);
    // Brings the total to 1.04 s, past the morph time of 1 s, from where the end values must be
    // met exactly.
    Run(0.54f);
    EXPECT_FLOAT_EQ(height(), 3.0f);
    EXPECT_EQ(renderer->material.baseColor, glm::vec4(0, 0, 0, 1));
    // The countdown, then a morph back that takes as long as the one forward, with a few frames of
    // slack.
    Run(1.5f + 1.06f);
    EXPECT_FLOAT_EQ(height(), 1.0f);
    EXPECT_EQ(renderer->material.baseColor, glm::vec4(1, 1, 1, 1));

    auto [uneven, p2] = With<Transformer>(target, [&](Transformer& t) {
        t.morphObjects = true;
        t.startMesh = triangle(1.0f);
        auto end = triangle(2.0f);
        // A fourth vertex, with its normal so that both arrays stay equally long. Three vertices
        // can't be paired with four, so the morph is refused on entry with an error.
        end->positions.push_back({1, 1, 0});
        end->normals.push_back({0, 0, 1});
        t.endMesh = end;
    });
    Enter(*uneven, *player);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Transformer on Effector: startMesh and endMesh differ in vertex count; nothing morphed"}));
}

// The walker stands at the origin with the wall's face 0.3 ahead on z. That is nearer than its
// default distance of 0.5, so the first frame sets it back to 0.3 - 0.5 = -0.2.
TEST_F(ObjectProperties, AWalkerOffTheNavigationMeshKeepsItsAdjustmentDistanceFromWhatIsAhead) {
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0, 0.4f});
    wall.addComponent<BoxCollider>()->size = {4, 4, 0.2f};  // front face at z = 0.3
    SceneObject& walker = world.createObject("Walker");
    // Inactive until useNavMesh is off, so the component never becomes active with the navigation
    // mesh still switched on.
    walker.setActive(false);
    auto* object = walker.addComponent<NavMeshObject>();
    object->useNavMesh = false;
    walker.setActive(true);
    world.tick(kFrame);
    EXPECT_NEAR(walker.transform().position().z, 0.3f - 0.5f, 1e-3f);
    // The face is now a full 0.5 away, so a second frame must not push the walker further back.
    world.tick(kFrame);
    EXPECT_NEAR(walker.transform().position().z, -0.2f, 1e-3f) << "out of reach now: it stays";
}

}  // namespace effectors_test
