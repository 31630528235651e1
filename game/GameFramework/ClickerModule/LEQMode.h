#pragma once

namespace GameFramework::ClickerModule {

/// Which of the four quantities of y = m·x + c a LinearEquation derives from the other three when
/// it is constructed. The name lists the given quantities in argument order.
enum class LEQMode {
    MXC = 0,  ///< given m, x, c; derives y
    YXC = 1,  ///< given y, x, c; derives m
    YMC = 2,  ///< given y, m, c; derives x
    YMX = 3,  ///< given y, m, x; derives c
};

}  // namespace GameFramework::ClickerModule
