#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Lets designers write log lines from hooks bound in data ("Info", "Warning", "Error").
class DebugLogger : public Component {
public:
    void Info(std::string text);
    void Warning(std::string text);
    void Error(std::string text);
};

}  // namespace engine
