#pragma once
// "/Root/Child/Object": the hierarchy path of a scene object, for log lines that must name it.

#include <string>

namespace engine {
class SceneObject;
}

namespace engine::render {

std::string scenePathOf(const SceneObject& object);

}  // namespace engine::render
