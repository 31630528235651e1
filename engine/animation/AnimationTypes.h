#pragma once
// Registers the animation facility's components for designer data:
//
//   {"type": "Animator", "controller": "fighter", "applyRootMotion": false, "speed": 1,
//    "unscaledTime": false, "enabled": true}
//
// and the Animator's methods callable from hooks and broadcasts: SetTrigger, ResetTrigger,
// SetBoolTrue, SetBoolFalse (each with a parameter name), Play (a state name, first layer
// that has it, from the start), CrossFade (a state name, over 0.25 s), SetController (a
// controller name), SetSpeed (a factor), Rebind.

namespace engine {

class TypeRegistry;

void registerAnimationTypes(TypeRegistry& registry);

}  // namespace engine
