#pragma once
// Data names of the tween enumerations, so components that carry an easing read it by name:
// "ease": "InOutCubic" (Ease), "loopMode": "PingPong" (TweenLoop), "time": "Unscaled" (TweenTime).

namespace engine {

class TypeRegistry;

/// Registers Ease (every enumerator, by easeName), TweenLoop and TweenTime.
void registerTweenTypes(TypeRegistry& registry);

}  // namespace engine
