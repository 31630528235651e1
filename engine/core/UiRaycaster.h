#pragma once
#include <vector>

namespace engine {

class SceneObject;

/// What the UI layer answers about the pointer: every UI object under it, front to back.
/// The UI facility registers one with World::setUiRaycaster; without one nothing is hit.
class UiRaycaster {
public:
    virtual ~UiRaycaster() = default;
    virtual void raycastAtPointer(std::vector<SceneObject*>& hits) = 0;
};

}  // namespace engine
