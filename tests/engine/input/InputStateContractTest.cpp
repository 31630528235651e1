// Contracts the input state guards with asserts: a stop in builds with assertions, a neutral
// answer without.

#include <gtest/gtest.h>

#include "engine/input/InputState.h"

TEST(InputStateContract, ReadingATouchPastTheCountIsACallerBug) {
    GTEST_FLAG_SET(death_test_style, HAT_DEATH_TEST_STYLE);
    engine::input::InputState input;
    input.beginFrame();
    ASSERT_TRUE(input.pressTouch(0, {10.0f, 20.0f}));
    EXPECT_DEBUG_DEATH((void)input.touch(1), "touch index out of range");
    EXPECT_DEBUG_DEATH((void)input.touch(-1), "touch index out of range");
#ifdef NDEBUG
    // Without assertions an index out of range reads as an empty touch.
    EXPECT_EQ(input.touch(-1).fingerId, engine::input::Touch{}.fingerId);
#endif
}
