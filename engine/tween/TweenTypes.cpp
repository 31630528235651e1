#include "engine/tween/TweenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void registerTweenTypes(TypeRegistry& registry) {
    // Built from the easing table itself, so a new curve is named in data as soon as it exists.
    TypeInfo ease;
    ease.name = "Ease";
    ease.type = std::type_index(typeid(Ease));
    ease.kind = TypeKind::Enum;
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) ease.enumValues.emplace_back(easeName(static_cast<Ease>(i)), i);
    registry.add(std::move(ease));

    registry.enumeration<TweenLoop>("TweenLoop", {{"Restart", static_cast<int>(TweenLoop::Restart)},
                                                  {"PingPong", static_cast<int>(TweenLoop::PingPong)}});
    registry.enumeration<TweenTime>("TweenTime", {{"Scaled", static_cast<int>(TweenTime::Scaled)},
                                                  {"Unscaled", static_cast<int>(TweenTime::Unscaled)}});
}

}  // namespace engine
