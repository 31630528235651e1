#pragma once
#include "engine/core/Random.h"

namespace GameFramework::Utility::ThreadSafeRandom {

/// The calling thread's generator. On the main thread this is the world's seeded generator, so
/// shuffles replay with the run's seed; any other thread gets its own generator, seeded on first
/// use from the clock in milliseconds * 31 + the thread's id.
engine::Random& ThisThreadsRandom();

}  // namespace GameFramework::Utility::ThreadSafeRandom
