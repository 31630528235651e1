#pragma once
// The reference for the world's tick: a virtual call per item through a base class whose only
// implementation lives in another translation unit. Without link-time optimisation the compiler
// cannot see the target, so every call stays an indirect call, as the world's calls do.

#include <memory>

namespace bench {

struct OpaqueTicker {
    virtual ~OpaqueTicker() = default;
    virtual void tick() = 0;
    virtual int value() const = 0;
};

/// A ticker whose tick() adds one to its value (the same work as the world bench's component).
std::unique_ptr<OpaqueTicker> makeOpaqueCounter();

}  // namespace bench
