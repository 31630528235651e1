#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/Core/TypeNames.h"

namespace GameFramework::Utility {

namespace Utils {

/// Linear mapping of `input` from [inputStart, inputEnd] onto [outputStart, outputEnd], clamped to
/// the output range; a descending output range maps mirrored. Equal input bounds give outputStart.
float MapToRange(float input, float inputStart, float inputEnd, float outputStart, float outputEnd);

/// Currency text: 999 -> "999", 1450 -> "1k", 1680 -> "2k", with the suffixes k, M, B, T, aa..bz.
std::string NicifyNumber(double number);

/// True when a user-interface object lies under the pointer (the first touch, or the mouse).
bool IsPointerOverUI();

/// The component T of the active scene object tagged `tag`; logs "<T's full name> not found in
/// Level!" when there is none and `throwError` is set.
template <class T>
T* FindInLevel(const std::string& tag, bool throwError) {
    engine::World* world = engine::World::current();
    engine::SceneObject* object = world ? world->findWithTag(tag) : nullptr;
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found && throwError) engine::log::error(TypeFullName<T>() + " not found in Level!");
    return found;
}

}  // namespace Utils
}  // namespace GameFramework::Utility
