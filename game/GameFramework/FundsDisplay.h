#pragma once
// What the player controller needs of the funds screen: a place to write the funds text.
//
// The funds screen's own component implements this; the player controller finds the first
// component of the registered funds screen object (GameCanvas::Funds) that does.

#include <string_view>

namespace GameFramework {

class IFundsDisplay {
public:
    /// Replaces the displayed funds text (an integer in decimal).
    virtual void SetFundsText(std::string_view text) = 0;

protected:
    ~IFundsDisplay() = default;
};

/// What an idle-arcade controller needs of its carry stack.
class ICarryStack {
public:
    /// True while the stack holds no item.
    virtual bool IsStackEmpty() const = 0;

protected:
    ~ICarryStack() = default;
};

}  // namespace GameFramework
