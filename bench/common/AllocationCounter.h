#pragma once
// Counts the program's heap allocations, so a benchmark can prove that a steady frame makes none.
//
// Linking bench_alloc_counter replaces every form of the global operator new and delete (plain,
// array, sized, aligned, nothrow) with versions that count each allocation and forward to the C
// allocator. They share one object file with the functions below, so a bench that calls any of
// them gets the replacements too. Libraries with an allocator hook of their own (Bullet, Detour) can route it here
// with countAllocation(), so their allocations land in the same count.
//
//   bench::AllocationCount allocations;          // starts counting here
//   for (auto _ : state) frame();
//   bench::reportFrameAllocations(state, allocations.count());
//
// The count is program-wide and includes other threads (an audio mixer, a logger); benchmarks
// run single-threaded, so a steady frame's count is that frame's own.

namespace benchmark {
class State;
}

namespace bench {

/// Allocations made so far by the whole program (every operator new plus countAllocation()).
long long allocations();

/// Adds one allocation made outside operator new (a library's own allocator hook).
void countAllocation();

/// The allocations made since construction.
class AllocationCount {
public:
    AllocationCount() : start_(allocations()) {}
    long long count() const { return allocations() - start_; }
    /// Starts counting again from now.
    void restart() { start_ = allocations(); }

private:
    long long start_;
};

/// Sets the counter "allocations_per_frame" to `allocations` / `frames` (frames <= 0: the
/// state's iterations) and fails the run with SkipWithError when any allocation was made: a
/// steady frame must not allocate.
void reportFrameAllocations(benchmark::State& state, long long allocations, long long frames = 0);

}  // namespace bench
