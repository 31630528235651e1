#pragma once

namespace GameFramework::EC {

/// A local axis of an entity.
enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace GameFramework::EC
