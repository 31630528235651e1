/*
 * Keeps all standing fighters in view. After each frame the component's object eases towards the
 * middle of the fighters, and the virtual camera's follow offset eases towards the distance at
 * which they fit. The offset's direction is taken once in onStart, so from then on only its length
 * changes.
 */
#include "GameFramework/FighterFramer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"

namespace GameFramework {

namespace {
// Width divided by height, as in the view's own aspect.
constexpr float kDefaultAspect = 9.0f / 16.0f;  // a portrait phone, until a view is known
constexpr int kExpectedFighters = 8;
}  // namespace

void FighterFramer::onStart() {
    standing_.reserve(kExpectedFighters);
    points_.reserve(kExpectedFighters);
    if (const engine::camera::VirtualCamera* camera = virtualCamera.get()) {
        // An offset near zero has no usable direction, so direction_ then keeps the value it had.
        if (glm::length(camera->followOffset) > 1e-4f) direction_ = glm::normalize(camera->followOffset);
    }
}

// Returns the smallest distance from `centre` along direction_ that shows every fighter from feet
// to head, within the limits. viewFill must be above 0, since both tangents divide.
float FighterFramer::FittingDistance(const std::vector<glm::vec3>& fighters, glm::vec3 centre) const {
    const engine::camera::VirtualCamera* camera = virtualCamera.get();
    const float verticalFov = glm::radians(camera ? camera->lens.fieldOfView : 50.0f);
    const engine::render::CameraComponent* viewCamera = view.get();
    const float aspect = viewCamera && viewCamera->aspect() > 0.0f ? viewCamera->aspect() : kDefaultAspect;
    const float tanHalfV = std::tan(verticalFov * 0.5f) * viewFill;
    const float tanHalfH = std::tan(verticalFov * 0.5f) * aspect * viewFill;

    // View axes of a camera looking at the centre from `direction_`.
    const glm::vec3 forward = -direction_;
    glm::vec3 right = glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f));
    // Looking straight up or down makes the cross product vanish; the x axis then serves as right.
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = glm::cross(right, forward);

    float distance = minDistance;
    for (const glm::vec3& p : fighters) {
        for (const glm::vec3& point : {p, p + glm::vec3(0.0f, headHeight, 0.0f)}) {
            const glm::vec3 rel = point - centre;
            const float along = glm::dot(rel, forward);
            // A point lies at depth distance + along, and its sideways offset must not exceed
            // tanHalfH times that depth. With an offset of 3, a tangent of 0.3 and along 1, the
            // distance is 3 / 0.3 - 1 = 9.
            distance = std::max(distance, std::abs(glm::dot(rel, right)) / tanHalfH - along);
            distance = std::max(distance, std::abs(glm::dot(rel, up)) / tanHalfV - along);
        }
    }
    // maxDistance wins over fitting, so widely spread fighters can leave the view.
    return std::clamp(distance, minDistance, maxDistance);
}

void FighterFramer::onAfterFrame() {
    EC::FightingRoster::StandingFighters(standing_);
    points_.clear();
    for (const EC::Entity* fighter : standing_) {
        if (fighter) points_.push_back(fighter->transform().position());
    }
    // With nobody standing, the last framing stays.
    if (points_.empty()) return;

    glm::vec3 low = points_.front();
    glm::vec3 high = points_.front();
    for (const glm::vec3& p : points_) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The middle of the bounding box, not the average: fighters at x 0, 0 and 9 give 4.5, so a
    // cluster doesn't pull the view off a lone fighter.
    const glm::vec3 goal = (low + high) * 0.5f;
    const float dt = world().time().deltaTime;
    // Exponential easing: the same path at any frame rate; a zero step (paused) moves nothing.
    const float t = smoothTime > 0.0f ? 1.0f - std::exp(-dt / smoothTime) : 1.0f;
    engine::Transform& self = transform();
    const glm::vec3 centre = self.position() + (goal - self.position()) * t;
    self.setPosition(centre);

    engine::camera::VirtualCamera* camera = virtualCamera.get();
    if (!camera) return;
    const float current = glm::length(camera->followOffset);
    // Fitted around the eased centre, where the object is now, not the goal it is still
    // approaching.
    const float wanted = FittingDistance(points_, centre);
    camera->followOffset = direction_ * (current + (wanted - current) * t);
}

void registerFighterFramerTypes(engine::TypeRegistry& registry) {
    registry.component<FighterFramer>("FighterFramer")
        .fullName("GameFramework.FighterFramer")
        .field("virtualCamera", &FighterFramer::virtualCamera)
        .field("view", &FighterFramer::view)
        .field("minDistance", &FighterFramer::minDistance)
        .field("maxDistance", &FighterFramer::maxDistance)
        .field("viewFill", &FighterFramer::viewFill)
        .field("headHeight", &FighterFramer::headHeight)
        .field("smoothTime", &FighterFramer::smoothTime)
        .validate([](const FighterFramer& f, engine::LoadContext& ctx) {
            const char* problem = nullptr;
            // The negated comparisons also reject NaN, which fails every comparison. The first
            // failing field is the one reported.
            if (!(f.minDistance > 0.0f)) {
                ctx.fieldPath = "minDistance";
                problem = "expected a distance above 0 metres";
            } else if (!(f.maxDistance >= f.minDistance)) {
                ctx.fieldPath = "maxDistance";
                problem = "expected at least minDistance";
            } else if (!(f.viewFill > 0.0f && f.viewFill <= 1.0f)) {
                ctx.fieldPath = "viewFill";
                problem = "expected a share of the view above 0 and at most 1";
            } else if (!(f.smoothTime >= 0.0f)) {
                ctx.fieldPath = "smoothTime";
                problem = "expected seconds, 0 or more";
            }
            if (!problem) return true;
            ctx.error(problem);
            return false;
        });
}

}  // namespace GameFramework
