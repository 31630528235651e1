#pragma once
// Names of types as the log lines show them: the registered data name (or full name), falling
// back to the demangled C++ name without namespaces.

#include <string>
#include <typeindex>

namespace GameFramework {

std::string TypeName(std::type_index type);
std::string TypeFullName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}
template <class T>
std::string TypeFullName() {
    return TypeFullName(std::type_index(typeid(T)));
}

}  // namespace GameFramework
