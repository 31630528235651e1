#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
thread_local World* t_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr int kMaxStartRounds = 16;  // onStart may create objects that start in the same pass
}  // namespace

World* World::current() { return t_current; }

World::Scope::Scope(World& world) : previous_(t_current) { t_current = &world; }
World::Scope::~Scope() { t_current = previous_; }

World::World() : routines_(time_) {
    if (!t_current) t_current = this;
    persistent_ = std::make_unique<Scene>("KeptAcrossLoads", "", -1);
    scenes_list_.push_back(std::make_unique<Scene>("Untitled", "", -1));
    activeScene_ = scenes_list_.back().get();
    scenes_ = std::make_unique<SceneManager>(*this);
    for (int list = 0; list < kTickListCount; ++list) tickLists_[list].reserve(1024);
    tickLists_[DebugGuiList].reserve(16);
    pendingStarts_.reserve(256);
    startScratch_.reserve(256);
    destroyQueue_.reserve(256);
    destroyScratch_.reserve(256);
}

World::~World() {
    {
        Scope scope(*this);
        shuttingDown_ = true;
        knownSystems_.clear();
        routines_.stopAll();
        // Tear every object down, so components see their onDisable / onDestroy.
        std::vector<SceneObject*> roots;
        for (auto& scene : scenes_list_) roots.insert(roots.end(), scene->roots_.begin(), scene->roots_.end());
        roots.insert(roots.end(), persistent_->roots_.begin(), persistent_->roots_.end());
        tearDownAndFree(roots);
        scenes_.reset();
        systems_.clear();
        extension_.reset();
    }
    if (t_current == this) t_current = nullptr;
}

// ---- systems -------------------------------------------------------------------------------

size_t World::nextSystemTypeSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool World::knownSystem(size_t slot, const void*& system) const {
    if (slot >= knownSystems_.size()) return false;
    const KnownSystem& entry = knownSystems_[slot];
    if (!entry.known || entry.systemCount != systems_.size()) return false;
    system = entry.system;
    return true;
}

void World::rememberSystem(size_t slot, const void* system) const {
    if (shuttingDown_) return;  // systems are being destroyed: nothing found now stays true
    if (slot >= knownSystems_.size()) knownSystems_.resize(slot + 1);
    knownSystems_[slot] = KnownSystem{system, systems_.size(), true};
}

// ---- frame loop ----------------------------------------------------------------------------

void World::tick(float frameSeconds) {
    Scope scope(*this);
    frameSeconds = std::max(0.0f, frameSeconds);
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = std::min(frameSeconds, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.unscaledTime += frameSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeFrame(frameSeconds);
    scenes_->step();
    runPendingStarts();
    runPhysicsSteps();
    runPendingStarts();
    runTickList(FrameList);
    routines_.resumeFramePass();
    // By index: a hook may add the world's first system of a kind (getOrAddSystem) mid-walk.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame(time_.deltaTime, time_.unscaledDeltaTime);
    runTickList(AfterFrameList);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame(time_.deltaTime);
    processDestroyQueue(false);
    if (tickListsDirty_) compactTickLists();
}

void World::runPhysicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // A small epsilon keeps 0.02 s frames at exactly one step despite float rounding.
    while (physicsAccumulator_ + 1e-7 >= step && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        time_.inPhysicsStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        runTickList(PhysicsList);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(time_.fixedDeltaTime);
        routines_.resumePhysicsPass();
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
        runPendingStarts();
    }
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, step);
}

void World::runTickList(TickList list) {
    std::vector<Component*>& components = tickLists_[list];
    const size_t count = components.size();  // components added during the walk tick next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c) continue;
        switch (list) {
            case FrameList: c->onFrame(); break;
            case PhysicsList: c->onPhysicsStep(); break;
            case AfterFrameList: c->onAfterFrame(); break;
        }
    }
}

void World::runPendingStarts() {
    for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
        startScratch_.clear();
        std::swap(startScratch_, pendingStarts_);
        for (ObjectId id : startScratch_) {
            auto* c = static_cast<Component*>(ObjectTable::instance().get(id));
            if (!c) continue;
            c->startPending_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->onStart();
            if (c->isActiveAndEnabled() && c->enabledHookCalled_) addToTickLists(*c);
        }
    }
}

// ---- tick lists ------------------------------------------------------------------------------

void World::addToTickLists(Component& c) {
    for (int list = 0; list < kTickListCount; ++list) {
        if (!(c.tickMask_ & (1 << list)) || c.tickSlot_[list] >= 0) continue;
        c.tickSlot_[list] = static_cast<int32_t>(tickLists_[list].size());
        tickLists_[list].push_back(&c);
    }
}

void World::removeFromTickLists(Component& c) {
    for (int list = 0; list < kTickListCount; ++list) {
        if (c.tickSlot_[list] < 0) continue;
        tickLists_[list][static_cast<size_t>(c.tickSlot_[list])] = nullptr;
        c.tickSlot_[list] = -1;
        tickListsDirty_ = true;
    }
}

void World::addToDebugGuiList(Component& c) {
    if (!(c.tickMask_ & TickDebugGui) || c.tickSlot_[DebugGuiList] >= 0) return;
    c.tickSlot_[DebugGuiList] = static_cast<int32_t>(tickLists_[DebugGuiList].size());
    tickLists_[DebugGuiList].push_back(&c);
}

void World::removeFromDebugGuiList(Component& c) {
    if (c.tickSlot_[DebugGuiList] < 0) return;
    tickLists_[DebugGuiList][static_cast<size_t>(c.tickSlot_[DebugGuiList])] = nullptr;
    c.tickSlot_[DebugGuiList] = -1;
    tickListsDirty_ = true;
}

void World::runDebugGui(DebugGui& gui) {
    Scope scope(*this);
    std::vector<Component*>& components = tickLists_[DebugGuiList];
    const size_t count = components.size();  // those enabled during the pass draw from the next one
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components[i]) c->onDebugGui(gui);
}

void World::compactTickLists() {
    for (int list = 0; list <= DebugGuiList; ++list) {
        auto& v = tickLists_[list];
        size_t out = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i]) continue;
            v[i]->tickSlot_[list] = static_cast<int32_t>(out);
            v[out++] = v[i];
        }
        v.resize(out);
    }
    tickListsDirty_ = false;
}

// ---- activation ------------------------------------------------------------------------------

void World::activateComponent(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (extension_) extension_->onComponentCreated(c);
    }
    if (!c.enabled_ || c.enabledHookCalled_ || !c.owner_->activeInHierarchy_ || c.isDestroyRequested()) return;
    c.enabledHookCalled_ = true;
    c.onEnable();
    if (!c.enabledHookCalled_) return;  // disabled itself in onEnable
    addToDebugGuiList(c);
    if (c.started_) {
        addToTickLists(c);
    } else if (!c.startPending_) {
        c.startPending_ = true;
        pendingStarts_.push_back(c.id());
    }
}

void World::deactivateComponent(Component& c) {
    removeFromTickLists(c);
    removeFromDebugGuiList(c);
    if (!c.enabledHookCalled_) return;
    c.enabledHookCalled_ = false;
    c.onDisable();
}

void World::onComponentAttached(Component& c) {
    Scope scope(*this);
    SceneObject& owner = *c.owner_;
    if (owner.scene_ == nullptr) return;  // still being built by the loader: placeTree runs the hooks
    if (owner.activeInHierarchy_) activateComponent(c);
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    ++structureVersion_;
    Scope scope(*this);
    c.enabled_ = enabled;
    if (!c.owner_->scene_ || !c.owner_->activeInHierarchy_) return;
    if (enabled)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void World::setObjectActive(SceneObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    ++structureVersion_;
    Scope scope(*this);
    object.activeSelf_ = active;
    if (!object.scene_) return;
    const Transform* parent = object.transform_.parent();
    refreshActivation(object, parent ? parent->sceneObject().activeInHierarchy_ : true);
}

void World::refreshActivation(SceneObject& object, bool parentActive) {
    const bool nowActive = parentActive && object.activeSelf_;
    const bool changed = nowActive != object.activeInHierarchy_;
    object.activeInHierarchy_ = nowActive;
    if (changed) {
        // Index loops: hooks may attach components or children.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (nowActive)
                activateComponent(c);
            else
                deactivateComponent(c);
        }
    }
    for (size_t i = 0; i < object.transform_.children_.size(); ++i)
        refreshActivation(object.transform_.children_[i]->sceneObject(), nowActive);
}

// ---- creation ----------------------------------------------------------------------------------

SceneObject& World::createUnplacedObject(std::string name, Transform* parent, Scene* scene) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    const uint32_t index = ref.id().index;
    if (store_.size() <= index) store_.resize(std::max<size_t>(index + 1, store_.size() * 2));
    store_[index] = std::move(object);
    ++objectCount_;
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
    } else {
        listAsRoot(ref, scene ? *scene : *activeScene_);
    }
    return ref;
}

namespace {
void assignScene(SceneObject& object, Scene* scene, void (*setter)(SceneObject&, Scene*)) {
    setter(object, scene);
    for (Transform* child : object.transform().children()) assignScene(child->sceneObject(), scene, setter);
}
}  // namespace

void World::placeTree(SceneObject& root) {
    ++structureVersion_;
    Scope scope(*this);
    // The scene of a subtree is its root's: the parent's scene, or the scene it was listed in.
    Transform* parent = root.transform_.parent();
    Scene* scene = parent ? parent->sceneObject().scene_ : root.listedIn_;
    assert(scene);
    assignScene(root, scene, [](SceneObject& o, Scene* s) { o.scene_ = s; });
    root.activeInHierarchy_ = false;
    refreshActivation(root, parent ? parent->sceneObject().activeInHierarchy_ : true);
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    Scope scope(*this);
    SceneObject& object = createUnplacedObject(std::move(name), parent, nullptr);
    placeTree(object);
    return object;
}

SceneObject* World::instantiate(const Template& tmpl, Transform* parent) {
    Scope scope(*this);
    return tmpl.instantiate(*this, parent, nullptr, nullptr);
}

SceneObject* World::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    Scope scope(*this);
    return tmpl.instantiate(*this, parent, &position, &rotation);
}

// ---- hierarchy ---------------------------------------------------------------------------------

void World::listAsRoot(SceneObject& object, Scene& scene) {
    scene.roots_.push_back(&object);
    object.listedIn_ = &scene;
}

void World::unlistRoot(SceneObject& object) {
    if (!object.listedIn_) return;
    auto& roots = object.listedIn_->roots_;
    // From the back: the roots a frame destroys or a load moves are mostly the newest.
    if (auto it = std::find(roots.rbegin(), roots.rend(), &object); it != roots.rend()) roots.erase(std::next(it).base());
    object.listedIn_ = nullptr;
}

std::vector<SceneObject*>& World::rootsOf(SceneObject& object) {
    assert(object.scene_);
    return object.scene_->roots_;
}

void World::reparent(SceneObject& object, Transform* newParent, bool keepWorldPose) {
    ++structureVersion_;
    Scope scope(*this);
    Transform& t = object.transform_;
    const glm::vec3 worldPos = t.position();
    const glm::quat worldRot = t.rotation();
    const glm::vec3 worldScale = t.lossyScale();

    if (t.parent_) {
        t.detachFromParent();
    } else if (object.scene_) {
        unlistRoot(object);
    }
    Scene* scene = newParent ? newParent->sceneObject().scene_ : (object.scene_ ? object.scene_ : activeScene_);
    if (newParent) {
        t.parent_ = newParent;
        newParent->children_.push_back(&t);
    } else {
        listAsRoot(object, *scene);
    }
    t.markWorldStale();
    if (object.scene_ != scene) assignScene(object, scene, [](SceneObject& o, Scene* s) { o.scene_ = s; });

    if (keepWorldPose) {
        t.setPosition(worldPos);
        t.setRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        t.localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                  parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        t.markWorldStale();
    }
    refreshActivation(object, newParent ? newParent->sceneObject().activeInHierarchy_ : true);
}

int World::rootSiblingIndex(const SceneObject& object) const {
    if (!object.scene_) return 0;
    const auto& roots = object.scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void World::setRootSiblingIndex(SceneObject& object, int index) {
    ++structureVersion_;
    auto& roots = rootsOf(object);
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &object);
}

void World::keepAcrossLoads(SceneObject& object) {
    if (object.transform_.parent()) {
        log::warning("Only root objects can be kept across scene loads; " + object.name() + " has a parent.");
        return;
    }
    if (object.scene_ == persistent_.get()) return;
    unlistRoot(object);
    listAsRoot(object, *persistent_);
    // An object still being built gets its scene when it is placed.
    if (object.scene_) assignScene(object, persistent_.get(), [](SceneObject& o, Scene* s) { o.scene_ = s; });
}

// ---- destruction -------------------------------------------------------------------------------

void World::destroy(Object* object, float delaySeconds) {
    if (!object) return;
    const double at = time_.time + std::max(0.0f, delaySeconds);
    if (delaySeconds <= 0.0f) object->destroyRequested_ = true;
    destroyQueue_.push_back({object->id(), at});
}

void World::destroyImmediate(Object* object) {
    Scope scope(*this);
    if (!object) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        teardown(*so);
        freeObject(*so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        teardownComponent(*c);
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    // Tick lists are compacted at the end of the frame, never under a walk.
}

void World::teardownComponent(Component& c) {
    c.destroyRequested_ = true;
    routines_.stopAllOwnedBy(c.id());
    deactivateComponent(c);
    if (c.created_) {
        c.onDestroy();
        if (extension_) extension_->onComponentDestroyed(c);
    }
    removeFromTickLists(c);  // in case onDestroy re-enabled it
    removeFromDebugGuiList(c);
}

void World::teardown(SceneObject& object) {
    ++structureVersion_;
    object.destroyRequested_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) teardownComponent(*object.components_[i]);
    for (size_t i = 0; i < object.transform_.children_.size(); ++i) teardown(object.transform_.children_[i]->sceneObject());
    object.activeInHierarchy_ = false;
}

void World::freeObject(SceneObject& object) {
    // Children first: their destructors must not see a freed parent.
    while (!object.transform_.children_.empty()) freeObject(object.transform_.children_.back()->sceneObject());
    if (object.transform_.parent_) {
        object.transform_.detachFromParent();
    } else {
        unlistRoot(object);
    }
    object.components_.clear();  // components die before their object
    const uint32_t index = object.id().index;
    --objectCount_;
    store_[index].reset();
}

void World::processDestroyQueue(bool everything) {
    // Destruction hooks may destroy more; keep going until the queue holds only future work.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        destroyScratch_.clear();
        std::swap(destroyScratch_, destroyQueue_);
        bool didAny = false;
        for (const PendingDestroy& p : destroyScratch_) {
            Object* object = ObjectTable::instance().get(p.id);
            if (!object) continue;
            if (!everything && p.at > time_.time + 1e-6) {  // frame times accumulate with rounding
                destroyQueue_.push_back(p);
                continue;
            }
            didAny = true;
            destroyImmediate(object);
        }
        if (!didAny) break;
    }
}

void World::tearDownAndFree(const std::vector<SceneObject*>& roots) {
    // By id: a destruction hook may free another of these objects first.
    std::vector<ObjectId> ids;
    ids.reserve(roots.size());
    for (SceneObject* root : roots) ids.push_back(root->id());
    auto live = [](ObjectId id) { return static_cast<SceneObject*>(ObjectTable::instance().get(id)); };
    for (ObjectId id : ids)
        if (SceneObject* root = live(id)) teardown(*root);
    // Freed last first, so each leaves its root list from the back: unloading stays linear in
    // the number of objects.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (SceneObject* root = live(*it)) freeObject(*root);
}

void World::unloadScene(Scene& scene) {
    ++structureVersion_;
    Scope scope(*this);
    tearDownAndFree(scene.roots_);
    if (tickListsDirty_) compactTickLists();
    if (activeScene_ == &scene) activeScene_ = nullptr;
    std::erase_if(scenes_list_, [&](const auto& s) { return s.get() == &scene; });
    if (!activeScene_) {
        if (scenes_list_.empty()) scenes_list_.push_back(std::make_unique<Scene>("Untitled", "", -1));
        activeScene_ = scenes_list_.front().get();
    }
}

Scene& World::addScene(std::string name, std::string path, int buildIndex) {
    scenes_list_.push_back(std::make_unique<Scene>(std::move(name), std::move(path), buildIndex));
    return *scenes_list_.back();
}

// ---- lookups -----------------------------------------------------------------------------------

namespace {
bool visitTree(SceneObject& o, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    if (o.isDestroyRequested()) return true;
    if (!includeInactive && !o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    // By index, without a copy: lookups run in frame code and must not allocate. A visitor that
    // reparents may make the walk skip or repeat a child, never touch a freed one.
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (!visitTree(children[i]->sceneObject(), includeInactive, visit)) return false;
    return true;
}
}  // namespace

void World::forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    auto visitScene = [&](const Scene& scene) {
        const auto& roots = scene.roots_;
        for (size_t i = 0; i < roots.size(); ++i)
            if (!visitTree(*roots[i], includeInactive, visit)) return false;
        return true;
    };
    for (const auto& scene : scenes_list_)
        if (!visitScene(*scene)) return;
    visitScene(*persistent_);
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& o) {
        if (o.compareTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(false, [&](SceneObject& o) {
        if (o.compareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

SceneObject* World::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

int World::broadcast(std::string_view method, bool includeInactive) {
    std::vector<Ref<Component>> targets;
    const TypeRegistry& registry = TypeRegistry::instance();
    forEachObject(includeInactive, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (!c->isDestroyRequested() && registry.findMethod(*c, method)) targets.emplace_back(c.get());
        return true;
    });
    int called = 0;
    for (const Ref<Component>& target : targets)
        if (Component* c = target.get(); c && registry.invoke(*c, method)) ++called;
    return called;
}

}  // namespace engine
