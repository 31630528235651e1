#pragma once
// The world: every scene object and component, the clocks, the frame loop, scenes, routines,
// and the facilities (systems) that tick with it.
//
// Several worlds may exist in one process, one after another or side by side on different
// threads; a world and its objects belong to the thread that creates it. World::current() is the
// thread's current world: the first world created on a thread becomes current there (until it
// is destroyed), and a world makes itself current in every call that runs hooks (tick, creation,
// instantiation, attaching, enabling, activation, reparenting, scene loads, teardown), so the
// hooks always see their own world. Code outside those calls (tests,
// tools) selects a world with World::Scope.
//
// The world holds one opaque extension (extension()/setExtension()) that a higher layer fills
// with its per-world state; the engine only owns it and drops it after the last object is gone.
//
// A frame (tick), after the systems' beforeFrame():
//   1. scene loading steps         5. onFrame of every component
//   2. pending onStart hooks       6. frame routines, systems' frame()
//   3. physics steps: onPhysicsStep, systems' physicsStep(), physics routines (repeated as the
//      accumulated scaled time allows)
//   4. pending onStart hooks       7. onAfterFrame, systems' afterFrame()
//                                  8. deferred destruction (the end of the frame)
// The tree may be changed from any hook: destruction is deferred to step 8, new components
// start before their first tick, and the tick lists are never invalidated while walked.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/UiRaycaster.h"

namespace engine {

class SceneManager;
class Template;

class Component;
class DebugGui;

/// Per-world state of a layer above the engine, owned by the world (see World::extension()).
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
    /// Right after a component's onCreate, once per component.
    virtual void onComponentCreated(Component& /*component*/) {}
    /// Right after a created component's onDestroy (the component is still alive).
    virtual void onComponentDestroyed(Component& /*component*/) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The calling thread's current world, or nullptr.
    static World* current();

    /// Makes `world` the thread's current world for its lifetime, then restores the previous one.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous_;
    };

    /// The per-world state of the layer above, or nullptr before it set one. It outlives every
    /// object of the world: destruction hooks may still use it. It hears of components created
    /// and destroyed from the moment it is set (not of those created before).
    WorldExtension* extension() const { return extension_.get(); }
    void setExtension(std::unique_ptr<WorldExtension> extension) { extension_ = std::move(extension); }
    /// True while the world tears itself down: hooks run for the last time, and facilities
    /// may skip notifications nobody will act on (such as contact exits).
    bool isShuttingDown() const { return shuttingDown_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }

    /// Runs one frame of `frameSeconds` real time.
    void tick(float frameSeconds);

    // Objects.
    /// A new active object at the root of the active scene (or under `parent`).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Instantiates a template; its internal references point to the copy's own objects.
    /// Returns nullptr (after logging why) when the template's data is broken.
    SceneObject* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    SceneObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
    /// Destroys a scene object (with its subtree) or a component at the end of this frame, or
    /// after `delaySeconds` of scaled time.
    void destroy(Object* object, float delaySeconds = 0.0f);
    /// Tears down at once; only for places outside a tick (tests, shutdown, scene unloads).
    void destroyImmediate(Object* object);
    /// Moves a root object (and its subtree) into the persistent scene that survives loads.
    void keepAcrossLoads(SceneObject& object);

    // Lookups over every loaded scene, in scene then sibling order.
    SceneObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findByName(std::string_view name) const;  // active objects only
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(includeInactive, [&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(includeInactive, [&](SceneObject& o) {
            o.getComponents(out);
            return true;
        });
        return out;
    }
    /// Visits objects depth-first; the visitor returns false to stop.
    void forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;
    /// Calls the method named `method` on every component (of active objects unless
    /// `includeInactive`) whose registered type has it. Returns how many were called.
    int broadcast(std::string_view method, bool includeInactive = false);

    // Systems (physics, animation, ...). The world owns them.
    // The first system that is a T; asked many times a frame, so the answer is kept per type
    // until the next system is added (systems are never removed before the world goes).
    template <class T>
    T* system() const {
        const size_t slot = systemTypeSlot<T>();
        const void* known = nullptr;
        if (knownSystem(slot, known)) return static_cast<T*>(const_cast<void*>(known));
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        rememberSystem(slot, found);
        return found;
    }
    template <class T, class... Args>
    T& getOrAddSystem(Args&&... args) {
        if (T* existing = system<T>()) return *existing;
        systems_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*systems_.back());
    }

    /// The UI layer's pointer ray cast (nullptr when no UI facility runs).
    UiRaycaster* uiRaycaster() const { return uiRaycaster_; }
    void setUiRaycaster(UiRaycaster* raycaster) { uiRaycaster_ = raycaster; }

    // Scenes (SceneManager drives them).
    Scene* activeScene() const { return activeScene_; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_list_; }
    Scene& addScene(std::string name, std::string path, int buildIndex);
    void setActiveScene(Scene* scene) { activeScene_ = scene; }
    /// Destroys every object of `scene` at once and forgets the scene.
    void unloadScene(Scene& scene);

    // Used by the data loader: objects built without lifecycle hooks, then activated as a tree.
    SceneObject& createUnplacedObject(std::string name, Transform* parent, Scene* scene);
    void placeTree(SceneObject& root);

    // Internal plumbing for SceneObject / Component / Transform.
    void onComponentAttached(Component& component);
    void setComponentEnabled(Component& component, bool enabled);
    void setObjectActive(SceneObject& object, bool active);
    void reparent(SceneObject& object, Transform* parent, bool keepWorldPose);
    int rootSiblingIndex(const SceneObject& object) const;
    void setRootSiblingIndex(SceneObject& object, int index);
    size_t objectCount() const { return objectCount_; }
    /// Grows whenever the tree changes shape or activation: an object placed, destroyed,
    /// reparented or (de)activated, a component enabled or disabled. Equal values mean the same
    /// tree; answers cached against it (what lies under a resting pointer) stay good.
    uint64_t structureVersion() const { return structureVersion_; }
    size_t tickListSize() const { return tickLists_[0].size(); }
    /// onDebugGui of every active, enabled component that overrides it, in the order they became
    /// enabled. Components enabled during the pass are visited from the next one on.
    void runDebugGui(DebugGui& gui);

private:
    enum TickList { FrameList = 0, PhysicsList = 1, AfterFrameList = 2, DebugGuiList = 3 };
    static constexpr int kTickListCount = 3;  // the lists ticked each frame; DebugGuiList follows them

    void runPendingStarts();
    void runPhysicsSteps();
    void runTickList(TickList list);
    void processDestroyQueue(bool everything);
    void teardown(SceneObject& object);
    void teardownComponent(Component& component);
    void freeObject(SceneObject& object);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void refreshActivation(SceneObject& object, bool parentActive);
    void addToTickLists(Component& component);
    void removeFromTickLists(Component& component);
    void compactTickLists();
    void addToDebugGuiList(Component& component);
    void removeFromDebugGuiList(Component& component);
    std::vector<SceneObject*>& rootsOf(SceneObject& object);
    /// Adds `object` to the end of `scene`'s roots and remembers where it is listed.
    void listAsRoot(SceneObject& object, Scene& scene);
    /// Takes `object` out of the root list that holds it, if any.
    void unlistRoot(SceneObject& object);
    /// Every object of these trees sees its destruction hooks, then all are freed.
    void tearDownAndFree(const std::vector<SceneObject*>& roots);

    /// A small number per system type asked for, handed out on first use.
    static size_t nextSystemTypeSlot();
    template <class T>
    static size_t systemTypeSlot() {
        static const size_t slot = nextSystemTypeSlot();
        return slot;
    }
    /// Whether the answer for a type slot is remembered, and then what it is (nullptr: none).
    bool knownSystem(size_t slot, const void*& system) const;
    void rememberSystem(size_t slot, const void* system) const;
    struct KnownSystem {
        const void* system = nullptr;  // the T*, already adjusted to T
        size_t systemCount = 0;        // systems_.size() when it was found; stale after an add
        bool known = false;
    };
    mutable std::vector<KnownSystem> knownSystems_;

    Time time_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<WorldExtension> extension_;

    std::vector<std::unique_ptr<SceneObject>> store_;  // owner of every object, by ObjectId index
    size_t objectCount_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_list_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;

    std::vector<Component*> tickLists_[4];
    bool tickListsDirty_ = false;
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> startScratch_;
    struct PendingDestroy {
        ObjectId id;
        double at;  // scaled time
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyScratch_;
    double physicsAccumulator_ = 0.0;
    UiRaycaster* uiRaycaster_ = nullptr;
    uint64_t structureVersion_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace engine
