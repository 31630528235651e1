#pragma once
// The small enumerations shared by the input modes, their records and their consumers.

namespace GameFramework::InputFramework {

/// Which lifecycle event a record reports; fixed by the record's class.
enum class InputLifecycleState { Start = 0, Update = 1, End = 2, None = 3 };

/// How an input mode treats the user interface under the pointer.
enum class UIHandleMode {
    None = 0,               ///< records pass whether or not the pointer is over the UI
    IgnoreIfOverUI = 1,     ///< records pass only while the pointer is not over the UI
    IgnoreIfNotOverUI = 2,  ///< records pass only while the pointer is over the UI
};

enum class SwipeDirection { Left = 0, Right = 1, Up = 2, Down = 3, None = 4 };

/// The class of input mode that made a record. Consumers compare it for equality only.
enum class InputModeType { Tapping = 0, Dragging = 1, Swiping = 2, Other = 3 };

}  // namespace GameFramework::InputFramework
