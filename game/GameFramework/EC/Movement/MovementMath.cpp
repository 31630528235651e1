/*
 * Vector and quaternion helpers that give a defined result where plain maths would divide by zero
 * or lose its axis, by returning zero, the identity or the target itself.
 */
#include "GameFramework/EC/Movement/MovementMath.h"

#include <algorithm>
#include <cmath>

namespace GameFramework::EC::MovementMath {

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kZeroLength ? v / length : glm::vec3(0.0f);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = NormalizedOrZero(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 upHint = NormalizedOrZero(up);
    // A hint within about 0.8 degrees of `f` leaves the roll undefined, so Z replaces it, and X
    // when `f` runs along Z as well.
    if (upHint == glm::vec3(0.0f) || std::abs(glm::dot(f, upHint)) > 0.9999f) upHint = {0, 0, 1};
    if (std::abs(glm::dot(f, upHint)) > 0.9999f) upHint = {1, 0, 0};
    return glm::normalize(glm::quatLookAtLH(f, upHint));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative `maxDistance`, where the division below would otherwise
    // see 0.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // `q` and `-q` are the same rotation, hence abs; min keeps rounding above 1 from making acos
    // return NaN.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& current, const glm::quat& target, float maxDegrees) {
    const float angle = AngleBetween(current, target);
    if (angle <= 0.0f || angle <= maxDegrees) return target;
    if (maxDegrees <= 0.0f) return current;
    // With 90 degrees to go and 30 allowed, the factor is 1/3.
    return glm::normalize(glm::slerp(current, target, maxDegrees / angle));
}

glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace GameFramework::EC::MovementMath
