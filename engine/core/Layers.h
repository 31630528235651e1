#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 object layers. 0 is "Default" and 5 is "UI"; the others come from the build
/// list ("Floor", "Fighter", ...). Process-wide: named at start-up (or by the first build list);
/// naming a layer again with the name it has writes nothing, so worlds on other threads may read.
namespace layers {
constexpr int kDefault = 0;
constexpr int kUI = 5;
/// -1 when no layer has that name.
int fromName(std::string_view name);
const std::string& name(int layer);
void setName(int layer, std::string name);
/// Bit mask of the named layers; unknown names are ignored.
unsigned maskOf(std::initializer_list<std::string_view> names);
}  // namespace layers

}  // namespace engine
