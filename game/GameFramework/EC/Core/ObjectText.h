#pragma once
// The text form of scene objects and components in log lines: "Name (SceneObject)" and
// "Name (GameFramework.EC.VFXComponent)" (the object's name and the registered full type name).

#include <string>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace GameFramework::EC {

std::string ObjectText(const engine::SceneObject& object);
std::string ObjectText(const engine::Component& component);

}  // namespace GameFramework::EC
