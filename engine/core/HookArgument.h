#pragma once
#include <string>
#include <variant>

#include "engine/core/ObjectId.h"

namespace engine {

/// The constant argument of a designer-bound call, or of a method called by name.
/// ObjectId stands for a scene object or component reference.
using HookArgument = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

enum class HookArgumentKind { None, Bool, Int, Float, String, Object };

inline HookArgumentKind kindOf(const HookArgument& a) { return static_cast<HookArgumentKind>(a.index()); }
const char* hookArgumentKindName(HookArgumentKind kind);

}  // namespace engine
