#pragma once
#include "engine/core/Random.h"

namespace GameFramework::Utility::ThreadSafeRandom {

/// The calling thread's generator. On a thread with a current world (engine::World::current())
/// this is that world's seeded generator, so shuffles replay with the run's seed on whichever
/// thread the world runs; the main thread outside any world gets engine::random(); any other
/// thread gets its own generator, seeded on first use from the clock in milliseconds * 31 + the
/// thread's id.
engine::Random& ThisThreadsRandom();

}  // namespace GameFramework::Utility::ThreadSafeRandom
