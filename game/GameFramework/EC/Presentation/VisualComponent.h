#pragma once
// Shows and hides the scene objects that make up an entity's look: by deactivating them, or by
// switching only their renderers off so their scripts and colliders keep running.

#include <vector>

#include "engine/core/Ref.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace GameFramework::EC {

enum class HideMode {
    GameObjects = 0,  ///< deactivate the objects
    Components = 1,   ///< disable their renderers only
};

class VisualComponent : public EntityComponent {
public:
    std::vector<engine::Ref<engine::SceneObject>> visualGOs;

    void SetVisibility(bool visibility, HideMode hideMode);
    void ToggleVisibility(HideMode hideMode);
    void ClearVisualGOs() { visualGOs.clear(); }
    /// Appends (duplicates allowed); a missing object is reported and not added.
    void AddVisualGO(engine::SceneObject* objectToAdd);

protected:
    void OnInit() override {}
    void OnUpdate(float) override {}
};

}  // namespace GameFramework::EC
