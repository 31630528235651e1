#pragma once
// The purchase buttons' price curves. Get(eqIdx, i) is the price of the i-th purchase (i counts
// from 1), rounded to a multiple of 5 by Nicify:
//   1: 10 · i                                  10, 20, 30, ...
//   2: 1500 · i (the line y = 1500·x + 0)       1500, 3000, 4500, ...
//   3: 106.6667 · e^(0.9162907 · i) − 166.6667 (about 106.67 · 2.5^i − 166.67: 100, 500, 1500, 4000)
// Any other index prices every purchase at 0, unrounded (a free button).

namespace GameFramework::ClickerModule {

class Eq {
public:
    /// Price of purchase `i` (>= 1) on curve `eqIdx`, in funds.
    static float Get(int eqIdx, int i);
    /// Below 5: 5. Otherwise (n + 2) minus the remainder of (n + 2) / 5: the nearest multiple of 5,
    /// rounding up from a remainder of 3.
    static float Nicify(double n);
};

}  // namespace GameFramework::ClickerModule
