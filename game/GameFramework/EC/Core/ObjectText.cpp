/*
 * Builds the log text for an object or component; typeid on the component reference yields its
 * most derived type, so the concrete class is named.
 */
#include "GameFramework/EC/Core/ObjectText.h"

#include <typeindex>

#include "engine/core/Component.h"
#include "GameFramework/Core/TypeNames.h"

namespace GameFramework::EC {

std::string ObjectText(const engine::SceneObject& object) { return object.name() + " (SceneObject)"; }

std::string ObjectText(const engine::Component& component) {
    return component.sceneObject().name() + " (" + TypeFullName(std::type_index(typeid(component))) + ")";
}

}  // namespace GameFramework::EC
