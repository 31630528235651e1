#pragma once
// Writes designer text to the engine log (information level), from a hook or from code.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

class Printer : public engine::Component {
public:
    void Print(std::string str) { DebugPrint(str); }
    static void DebugPrint(std::string_view str);
};
