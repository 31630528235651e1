/*
 * Forwards a component's physics settings and commands to the body that a PhysicsSystem simulates
 * for it. The calls that act on the body go through liveBody(), which flushes the system first and
 * yields a null id when there is none to act on. Settings are stored in the public fields as well,
 * so they outlast the body, while motion commands such as forces and velocities are lost without
 * one. onEnable() and onDisable() set and clear the system pointer that decides between the two.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// body_ is read after the flush because flushing can build a pending body and so change the id.
// While disabled, system_ is null and the default id returned is the null one.
physics::BodyId Rigidbody::liveBody() const {
    if (!system_) return {};
    system_->flush();
    return body_;
}

physics::BodyId Rigidbody::bodyId() const { return liveBody(); }

// The field is written before liveBody() because its flush may build the body from the fields.
// With no body, the stored value waits for the next build.
void Rigidbody::setMass(float kilograms) {
    mass = kilograms;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setMass(id, kilograms);
}

// The body takes both drags in one call, so the unchanged angularDrag is passed along with the new
// value.
void Rigidbody::setDrag(float perSecond) {
    drag = perSecond;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setDrag(id, drag, angularDrag);
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag = perSecond;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setDrag(id, drag, angularDrag);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity = use;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setUseGravity(id, use);
}

// Compares with the field, so repeating the current value neither flushes nor touches the body.
void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setKinematic(id, kinematic);
}

void Rigidbody::setConstraints(const RigidbodyConstraints& c) {
    constraints = c;
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setFreeze(id, c.freezePosition, c.freezeRotation);
}

glm::vec3 Rigidbody::velocity() const {
    auto id = liveBody();
    return id.isNull() ? glm::vec3(0.0f) : system_->bodies().linearVelocity(id);
}

// Nothing is stored here: without a body the velocity is discarded and velocity() keeps returning
// zero.
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setLinearVelocity(id, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto id = liveBody();
    return id.isNull() ? glm::vec3(0.0f) : system_->bodies().angularVelocity(id);
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().setAngularVelocity(id, w);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().addForce(id, force, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().addForceAtPosition(id, force, worldPoint, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().addTorque(id, torque, mode);
}

// Without a body this falls back to the transform, so callers get a usable pose before
// registration and after onDisable().
glm::vec3 Rigidbody::position() const {
    auto id = liveBody();
    return id.isNull() ? transform().position() : system_->bodies().pose(id).position;
}

glm::quat Rigidbody::rotation() const {
    auto id = liveBody();
    return id.isNull() ? transform().rotation() : system_->bodies().pose(id).rotation;
}

// A teleport takes a whole pose, so the current rotation is passed back in to keep it. Only
// registration is checked here, not whether a body exists.
void Rigidbody::setPosition(const glm::vec3& p) {
    if (system_)
        system_->teleport(*this, p, rotation());
    else
        transform().setPosition(p);
}

void Rigidbody::setRotation(const glm::quat& r) {
    if (system_)
        system_->teleport(*this, position(), r);
    else
        transform().setRotation(r);
}

void Rigidbody::movePosition(const glm::vec3& p) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().movePosition(id, p);
}

void Rigidbody::moveRotation(const glm::quat& r) {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().moveRotation(id, r);
}

bool Rigidbody::isSleeping() const {
    auto id = liveBody();
    return !id.isNull() && system_->bodies().isSleeping(id);
}

void Rigidbody::sleep() {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().sleep(id);
}

void Rigidbody::wakeUp() {
    if (auto id = liveBody(); !id.isNull()) system_->bodies().wakeUp(id);
}

void Rigidbody::onEnable() {
    system_ = &world().getOrAddSystem<PhysicsSystem>();
    system_->addRigidbody(*this);
}

// The pointer is cleared last, since removal needs it. From then on liveBody() returns null and
// the setters change only the fields.
void Rigidbody::onDisable() {
    if (system_) system_->removeRigidbody(*this);
    system_ = nullptr;
}

}  // namespace engine
