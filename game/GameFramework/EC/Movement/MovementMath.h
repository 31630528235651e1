#pragma once
// Small vector and rotation helpers shared by the movement modes. Angles in degrees at this
// boundary, lengths in metres. Forward is +Z and up is +Y (a left-handed, Y-up world).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace GameFramework::EC::MovementMath {

/// Directions at most this long count as zero (metres).
inline constexpr float kZeroLength = 0.00001f;

/// `v` scaled to length 1, or zero when its length is at most kZeroLength.
glm::vec3 NormalizedOrZero(const glm::vec3& v);
/// The rotation that turns +Z onto `forward` with +Y as near to `up` as possible; the identity
/// for a zero `forward`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
/// `current` moved towards `target` by at most `maxDistance` metres, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
/// `current` turned towards `target` by at most `maxDegrees`, never past it.
glm::quat RotateTowards(const glm::quat& current, const glm::quat& target, float maxDegrees);
/// Euler degrees applied in Z, X, Y order, as the transform reads them.
glm::quat FromEulerDegrees(const glm::vec3& degrees);
/// The angle between two rotations, degrees in [0, 180].
float AngleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace GameFramework::EC::MovementMath
