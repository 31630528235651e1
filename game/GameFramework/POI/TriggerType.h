#pragma once

namespace GameFramework::POI {

/// Which contacts with a point of interest's trigger volume an info reacts to.
enum class TriggerType { Enter = 0, Exit = 1, Stay = 2 };

}  // namespace GameFramework::POI
