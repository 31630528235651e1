/*
 * Chooses a random generator for the calling thread in a fixed order: the current world's, then
 * the engine's global one on the main thread, then one created on demand and owned by the thread.
 */
#include "GameFramework/Utility/ThreadSafeRandom.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/World.h"

namespace GameFramework::Utility::ThreadSafeRandom {

namespace {
// Captured during static initialization, so it identifies the thread that initializes this code;
// the comparison below relies on that being the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();
}

engine::Random& ThisThreadsRandom() {
    // A thread that runs a world draws from that world's seeded generator, whichever thread it is.
    if (engine::World* world = engine::World::current()) return world->random();
    if (std::this_thread::get_id() == g_mainThread) return engine::random();
    thread_local std::unique_ptr<engine::Random> generator;
    if (!generator) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        const uint64_t threadId = std::hash<std::thread::id>{}(std::this_thread::get_id());
        generator = std::make_unique<engine::Random>(static_cast<uint64_t>(ms) * 31u + threadId);
    }
    return *generator;
}

}  // namespace GameFramework::Utility::ThreadSafeRandom
