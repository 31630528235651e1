/*
 * Hands out heap-allocated counters whose concrete type stays local, so callers reach them only
 * through virtual calls.
 */
#include "OpaqueCounter.h"

namespace bench {
namespace {

struct Counter final : OpaqueTicker {
    void tick() override { count += 1; }
    int value() const override { return count; }
    int count = 0;
};

}  // namespace

// The caller owns the result; the base's virtual destructor lets it be deleted through that
// pointer.
std::unique_ptr<OpaqueTicker> makeOpaqueCounter() { return std::make_unique<Counter>(); }

}  // namespace bench
