#pragma once
#include <utility>
#include <vector>

#include "GameFramework/Utility/ThreadSafeRandom.h"

namespace GameFramework::Utility::ListExtensions {

/// Fisher-Yates from the end: for n = count down to 2, swap element n-1 with one drawn from [0, n).
template <class T>
void Shuffle(std::vector<T>& list) {
    for (size_t n = list.size(); n > 1; --n) {
        const size_t k = static_cast<size_t>(ThreadSafeRandom::ThisThreadsRandom().range(0, static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
}

template <class T>
std::vector<T> ShallowCopy(const std::vector<T>& list) {
    return list;
}

}  // namespace GameFramework::Utility::ListExtensions
