/*
 * Connects the animation runtime to a scene object. A controller, found by name or given in code,
 * goes to the runtime, which calls back into resolve and read while binding and into apply on each
 * update; the handles it passes are indexes into bindings_. Each step undoes the last IK result,
 * updates the runtime, moves the object by root motion and then runs IK, in that order. Events
 * fired by the runtime are sent by method name to the components of the same object.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IKPassReceiver.h"
#include "engine/animation/RootMotionReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::anim {

namespace {

// "/Arena/Fighter": the object's place in its scene, for log lines.
AnimatedPropertyReceiver* findReceiver(SceneObject& object, ObjectId& id) {
    for (const auto& c : object.components()) {
        if (c->isDestroyRequested()) continue;
        if (auto* r = dynamic_cast<AnimatedPropertyReceiver*>(c.get())) {
            // The id is kept beside the pointer because only the id can later tell whether the
            // component still exists; see boundReceiver.
            id = c->id();
            return r;
        }
    }
    return nullptr;
}

}  // namespace

// The runtime holds `this` both as its target and in the event callback, so an Animator has to
// stay at one address for its whole life.
Animator::Animator() {
    runtime_.rebind(this);
    // One pointer of capture: fits std::function's inline storage, so no allocation.
    runtime_.setEventCallback([this](const FiredAnimationEvent& fired) { deliverEvent(fired); });
}

Animator::~Animator() {
    // Covers an animator destroyed while still listed. The system's destructor nulls system_ in
    // those it still lists, so this does not call into a dead system.
    if (system_ && systemSlot_ >= 0) system_->remove(*this);
}

AnimationSystem& Animator::system() {
    if (!system_) system_ = &world().getOrAddSystem<AnimationSystem>();
    return *system_;
}

void Animator::onCreate() {
    // Called for its side effect: the world gets its animation system even if this animator is
    // never enabled.
    system();
    // A controller already set in code wins over the name from data. If the name is not found,
    // setController logs it and the animator stays inert.
    if (!controllerName_.empty() && !runtime_.controller()) setController(controllerName_);
    if (!humanoidBones_.empty()) ik_.bind(transform(), humanoidBones_, sceneObject().path());
}

void Animator::onEnable() { system().add(*this); }

void Animator::onDisable() {
    // Uses the cached pointer rather than system(), so that disabling never creates a system.
    if (system_) system_->remove(*this);
}

// ---------------------------------------------------------------- controller and binding

bool Animator::setController(std::string_view name) {
    // Looked up before anything changes, so a failed lookup leaves both the name and the running
    // controller as they were.
    std::shared_ptr<const AnimatorController> found = system().library().controller(name);
    if (!found) {
        log::error("Animator on \"" + sceneObject().path() + "\": no animator controller named \"" +
                   std::string(name) + "\"" + (runtime_.controller() ? "; it keeps its controller" : "; it stays inert"));
        return false;
    }
    controllerName_ = std::string(name);  // `name` may view controllerName_ itself: copy first
    runtime_.swapController(std::move(found));
    return true;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // The name has to be read before the move below empties the pointer. A null controller clears
    // the name as well.
    controllerName_ = controller ? controller->name : std::string();
    runtime_.swapController(std::move(controller));
}

void Animator::rebind() {
    ik_.restore();  // the rest pose is read from the bones: not from an IK-bent one
    // Must come before runtime_.rebind, which fills the list again through resolve. Handles given
    // out earlier are void from here on.
    bindings_.clear();
    runtime_.rebind(this);
    if (!humanoidBones_.empty()) ik_.bind(transform(), humanoidBones_, sceneObject().path());
}

void Animator::setHumanoidBones(std::vector<HumanoidBoneBinding> bones) {
    humanoidBones_ = std::move(bones);
    ik_.bind(transform(), humanoidBones_, sceneObject().path());
}

int Animator::resolve(std::string_view path, PropertyKind kind, std::string_view name) {
    Transform* t = path.empty() ? &transform() : transform().find(path);
    if (!t) return -1;
    Binding b;
    b.kind = kind;
    // This object's own position and rotation belong to gameplay (movement, physics): curves
    // never write them, only root motion moves the object. Such curves bind to nothing
    // (silently: every clip with root motion on "" has them) instead of pinning the object
    // to where it stood when bound.
    const bool own = t == &transform() && (kind == PropertyKind::LocalPosition || kind == PropertyKind::LocalRotation);
    // For the object's own position and rotation the id stays unset, yet a valid handle is
    // returned: apply then writes nothing and read returns false.
    if (!own) b.object = t->sceneObject().id();
    if (kind == PropertyKind::MaterialFloat || kind == PropertyKind::BlendShapeWeight) {
        b.receiver = findReceiver(t->sceneObject(), b.receiverId);
        // Leaves before the push, so a failed resolve adds no entry.
        if (!b.receiver) return -1;
        b.name = std::string(name);
    }
    bindings_.push_back(std::move(b));
    // The handle is the new entry's index: with two bindings already stored, the third gets handle
    // 2. Entries must therefore not be removed or reordered one by one.
    return static_cast<int>(bindings_.size()) - 1;
}

SceneObject* Animator::boundObject(const Binding& b) const {
    // Looked up by id on each use, so an object destroyed after binding gives null and its curves
    // are skipped. The cast holds because resolve stores only ids of scene objects here.
    return static_cast<SceneObject*>(ObjectTable::instance().get(b.object));
}

AnimatedPropertyReceiver* Animator::boundReceiver(const Binding& b) const {
    // The id proves the component is still there before the stored pointer is used, which saves a
    // dynamic_cast on each write.
    return ObjectTable::instance().get(b.receiverId) ? b.receiver : nullptr;
}

void Animator::apply(int handle, const AnimatedValue& value) {
    const Binding& b = bindings_[static_cast<size_t>(handle)];
    switch (b.kind) {
        case PropertyKind::LocalPosition:
            if (SceneObject* o = boundObject(b)) o->transform().setLocalPosition(value.vector);
            break;
        case PropertyKind::LocalRotation:
            if (SceneObject* o = boundObject(b)) o->transform().setLocalRotation(value.rotation);
            break;
        case PropertyKind::LocalScale:
            if (SceneObject* o = boundObject(b)) o->transform().setLocalScale(value.vector);
            break;
        case PropertyKind::MaterialFloat:
            if (AnimatedPropertyReceiver* r = boundReceiver(b)) r->setAnimatedFloat(b.name, value.scalar);
            break;
        case PropertyKind::BlendShapeWeight:
            if (AnimatedPropertyReceiver* r = boundReceiver(b)) r->setBlendShapeWeight(b.name, value.scalar);
            break;
    }
}

bool Animator::read(int handle, AnimatedValue& out) {
    const Binding& b = bindings_[static_cast<size_t>(handle)];
    switch (b.kind) {
        case PropertyKind::LocalPosition:
        case PropertyKind::LocalRotation:
        case PropertyKind::LocalScale: {
            SceneObject* o = boundObject(b);
            if (!o) return false;
            // Position and rotation are both filled whatever the kind; the caller uses the member
            // that matches the handle's kind.
            out.vector = b.kind == PropertyKind::LocalScale ? o->transform().localScale() : o->transform().localPosition();
            out.rotation = o->transform().localRotation();
            return true;
        }
        case PropertyKind::MaterialFloat:
            if (AnimatedPropertyReceiver* r = boundReceiver(b)) return r->animatedFloat(b.name, out.scalar);
            return false;
        case PropertyKind::BlendShapeWeight:
            if (AnimatedPropertyReceiver* r = boundReceiver(b)) return r->blendShapeWeight(b.name, out.scalar);
            return false;
    }
    return false;
}

// ---------------------------------------------------------------- update

void Animator::step(float dt) {
    // Without this, bones that the clips do not write would keep last step's IK bend and the next
    // solve would start from it.
    ik_.restore();
    // Speed and root motion are handed over before every update, so a change to either field
    // counts from the next step.
    runtime_.setSpeed(speed_);
    runtime_.setRootMotion(applyRootMotion_);
    runtime_.update(dt);
    if (applyRootMotion_ && runtime_.controller()) moveByRootMotion(dt);
    // Comes last so that IK works on this frame's pose, with the object already moved by root
    // motion.
    if (ikPass_ && ik_.hasBones()) runIKPass();
}

void Animator::runIKPass() {
    ik_.begin();
    // Indexing, as for events: a receiver may add a component to this object.
    SceneObject& object = sceneObject();
    // The size is read again on each pass, so a component added by a receiver is visited in this
    // same pass.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isDestroyRequested() || !c->enabled()) continue;
        if (auto* receiver = dynamic_cast<IKPassReceiver*>(c)) receiver->onAnimatorIK(*this, 0);
    }
    ik_.solve();
}

void Animator::moveByRootMotion(float dt) {
    const RootMotionDelta& d = runtime_.rootMotionDelta();
    if (RootMotionReceiver* receiver = sceneObject().getComponent<RootMotionReceiver>()) {
        // A receiver takes over the movement entirely: it gets the delta even when it is zero, and
        // the transform is not touched here.
        receiver->receiveRootMotion(*this, d, dt);
        return;
    }
    if (d.position == glm::vec3(0.0f) && d.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return;
    Transform& t = transform();
    const glm::quat rotation = t.rotation();
    // The delta is in the object's own space: facing 90 degrees about +Y, a delta of (0, 0, 1)
    // moves it by (1, 0, 0) in the world. The move uses the rotation from before this step's turn,
    // and normalizing keeps rounding errors from building up over many frames.
    t.setPositionAndRotation(t.position() + rotation * d.position, glm::normalize(rotation * d.rotation));
}

void Animator::deliverEvent(const FiredAnimationEvent& fired) {
    const AnimationEvent& e = *fired.event;
    switch (e.argumentKind) {
        case EventArgumentKind::None: eventArgument_ = std::monostate{}; break;
        case EventArgumentKind::Integer: eventArgument_ = e.intArgument; break;
        case EventArgumentKind::Float: eventArgument_ = e.floatArgument; break;
        case EventArgumentKind::String:
            // A string following a string reuses the buffer already held; a new one is made only
            // when the last argument was of another kind.
            if (!std::holds_alternative<std::string>(eventArgument_)) eventArgument_ = std::string();
            std::get<std::string>(eventArgument_).assign(e.stringArgument);
            break;
    }
    // Every component that has the method hears the event, in attachment order. Indexing (not
    // iterators) because a handler may add a component to this object.
    const TypeRegistry& registry = TypeRegistry::instance();
    SceneObject& object = sceneObject();
    bool handled = false;
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Unlike the IK pass, this does not check enabled(), so disabled components hear events
        // too. The list includes this Animator, so an event named "SetTrigger" can reach it as
        // well.
        if (c->isDestroyRequested()) continue;
        if (const MethodInfo* m = registry.findMethod(*c, e.function)) {
            m->call(c, eventArgument_);
            handled = true;
        }
    }
    // The name is recorded only when nothing handled the event, because the right side is not
    // evaluated otherwise.
    if (!handled && system().firstReportOfUnhandledEvent(e.function)) {
        log::info("Animator on \"" + object.path() + "\": no component handles the animation event \"" +
                  e.function + "\" of clip \"" + fired.clip->name + "\"; dropped (reported once)");
    }
}

}  // namespace engine::anim
