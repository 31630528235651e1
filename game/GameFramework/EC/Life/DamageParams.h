#pragma once
// The free list of objects that travels with a hit, a heal or damage over time to their
// subscribers. The arena's hats put their HatType first; operations without parameters pass an
// empty list. Values are held by value (std::any), so an enum, a number or a Ref<T> all fit.

#include <any>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace GameFramework::EC {

class DamageParams {
public:
    DamageParams() = default;
    DamageParams(std::initializer_list<std::any> values) : values_(values) {}

    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }
    void push_back(std::any value) { values_.push_back(std::move(value)); }
    /// Room for `count` parameters, so that copying a list of that size in here allocates nothing.
    void reserve(std::size_t count) { values_.reserve(count); }
    const std::any& operator[](std::size_t index) const { return values_[index]; }
    const std::vector<std::any>& values() const { return values_; }

    /// The parameter at `index` when it holds a T, else nullptr (also for an index past the end).
    template <class T>
    const T* get(std::size_t index) const {
        return index < values_.size() ? std::any_cast<T>(&values_[index]) : nullptr;
    }

    /// The shared empty list, for the operations that take no parameters.
    static const DamageParams& None() {
        static const DamageParams none;
        return none;
    }

private:
    std::vector<std::any> values_;
};

}  // namespace GameFramework::EC
