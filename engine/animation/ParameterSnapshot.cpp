/*
 * Carries parameter values from one runtime to another whose parameters may differ in number and
 * order. The constructor and applyTo both walk a runtime's parameter list by index, but indices
 * are not stored: the name links the two sides. With one list per type, an int is never written to
 * a float of the same name.
 */
#include "engine/animation/ParameterSnapshot.h"

#include "engine/animation/AnimatorRuntime.h"

namespace engine::anim {

namespace {
// Linear search returning the first match. The pointer refers into the list, and null means
// absent, which keeps a stored false or 0 distinct from no value.
template <class T>
const T* findValue(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (const auto& [n, v] : list) {
        if (n == name) return &v;
    }
    return nullptr;
}
}  // namespace

ParameterSnapshot::ParameterSnapshot(const AnimatorRuntime& source) {
    const auto params = source.parameters();
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i);
        switch (params[i].type) {
            case ParameterType::Bool: bools_.emplace_back(params[i].name, source.getBool(index)); break;
            case ParameterType::Integer: ints_.emplace_back(params[i].name, source.getInteger(index)); break;
            case ParameterType::Float: floats_.emplace_back(params[i].name, source.getFloat(index)); break;
            case ParameterType::Trigger: break;
        }
    }
}

void ParameterSnapshot::applyTo(AnimatorRuntime& target) const {
    const auto params = target.parameters();
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i);
        switch (params[i].type) {
            case ParameterType::Bool:
                // Tests the pointer, not the value, so a recorded false is still written. The
                // index is the target's own.
                if (const bool* v = findValue(bools_, params[i].name)) target.setBool(index, *v);
                break;
            case ParameterType::Integer:
                if (const int* v = findValue(ints_, params[i].name)) target.setInteger(index, *v);
                break;
            case ParameterType::Float:
                if (const float* v = findValue(floats_, params[i].name)) target.setFloat(index, *v);
                break;
            case ParameterType::Trigger: break;
        }
    }
}

}  // namespace engine::anim
