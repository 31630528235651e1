#pragma once
// One answer option of a UI sequence: what its button shows, what pressing or dragging it does in
// the world (create an object, switch objects on or off), whether it is a successful answer and
// whether it completes the sequence. Records are shared: the sequence's list and the button built
// for a record hold the same one, so its hooks reach both, and a button never outlives its record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EventHook.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/RenderHandles.h"

namespace engine {
class SceneObject;
}

namespace Mechanics {

class OptionButton;
class OptionDragHandler;

struct OptionData {
    engine::render::TextureHandle optionIcon;  ///< set in code (pictures are not designer data)
    glm::vec3 optionIconScale{1.0f};           ///< local scale of the created button
    bool optionHasText = false;
    std::string optionText;
    bool shouldOptionInstantiatePrefab = false;
    std::shared_ptr<const engine::Template> prefabToInstantiate;
    engine::Ref<engine::SceneObject> instantiationParent;  ///< none: the scene root
    glm::vec3 instantiationLocation{0.0f};                 ///< metres, local to the parent
    glm::vec3 instantiationRotation{0.0f};                 ///< Euler degrees, local
    glm::vec3 instantiationScale{0.0f};                    ///< local
    bool clearParentBeforeParenting = false;
    bool setParentLocation = false;
    glm::vec3 parentLocation{0.0f};  ///< metres, world
    bool shouldOptionActivateObjects = false;
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
    bool shouldOptionDeactivateObjects = false;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
    bool canOptionBeClicked = true;
    bool hideOptionOnClick = false;
    bool canOptionBeDragged = false;
    bool canOptionBecomeSelected = false;
    bool callSequenceCompleteOnPress = true;
    bool isSuccessfulOption = true;
    // Carried for the sequences that price options; no behaviour here.
    bool optionHasCost = false;
    int32_t optionCost = 0;
    bool disableOptionIfNotEnoughFunds = true;
    /// (button, option index, successful, complete the sequence on press)
    engine::EventHook<OptionButton*, int32_t, bool, bool> OptionPressEvent;
    engine::EventHook<OptionButton*, OptionDragHandler*> OptionDragStartEvent;
    /// (handler, pointer over UI)
    engine::EventHook<OptionDragHandler*, bool> OptionDragEvent;
    engine::EventHook<OptionDragHandler*> OptionDragEndEvent;
};

using OptionDataPtr = std::shared_ptr<OptionData>;
using OptionDataList = std::vector<OptionDataPtr>;

/// A record held shared, read from {fields}; null stays an empty entry.
bool readField(const engine::Json& j, OptionDataPtr& value, engine::LoadContext& ctx);

}  // namespace Mechanics
