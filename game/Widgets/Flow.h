#pragma once
// Designer notes on an object: named variables with a type and named functions that point at
// hooks. Code reads nothing here; it only keeps the data of scenes that carry it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

class Flow : public engine::Component {
public:
    enum class VariableType { Bool = 0, Int = 1, Float = 2 };

    struct Variable {
        VariableType type = VariableType::Bool;
        std::string name;
    };

    struct Function {
        std::string name;
        bool conditional = false;
        engine::EventHook<> function;
    };

    std::vector<Variable> variables;
    std::vector<Function> functions;
};
