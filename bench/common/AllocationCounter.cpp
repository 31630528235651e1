#include "bench/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

// The standard contract of the throwing forms: retry through the new-handler until it gives up.
void* allocateOrNull(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            g_allocations.fetch_add(1, std::memory_order_relaxed);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

void* allocateAlignedOrNull(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment (a power of two).
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) & ~(align - 1);
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded)) {
            g_allocations.fetch_add(1, std::memory_order_relaxed);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

void* allocate(std::size_t size) {
    if (void* p = allocateOrNull(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAlignedOrNull(size, alignment)) return p;
    throw std::bad_alloc();
}

// The nothrow forms must not let a throwing new-handler escape.
void* allocateNoThrow(std::size_t size) noexcept {
    try {
        return allocateOrNull(size);
    } catch (...) {
        return nullptr;
    }
}

void* allocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
    try {
        return allocateAlignedOrNull(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace bench {

long long allocations() { return g_allocations.load(std::memory_order_relaxed); }

void countAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

void reportFrameAllocations(benchmark::State& state, long long allocations, long long frames) {
    if (frames <= 0) frames = static_cast<long long>(state.iterations());
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    if (allocations != 0) state.SkipWithError("a steady frame allocated on the heap");
}

}  // namespace bench

// Every replacement below pairs malloc/aligned_alloc with free. g++ does not know that a replaced
// operator delete frees what the replaced operator new returned, and flags the pair as mismatched
// wherever it sees both at once (after inlining one into the other, or at link time with LTO): a
// false alarm, silenced for this file only. The benches themselves no longer need it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAlignedNoThrow(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
