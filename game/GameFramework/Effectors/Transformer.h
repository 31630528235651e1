#pragma once
// Morphs the target's mesh towards endMesh, or swaps the target's children for a change object.

#include <glm/vec4.hpp>
#include <memory>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "engine/core/Template.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/MeshData.h"

namespace GameFramework::Effectors {

class Transformer : public BaseEffectorProperty {
public:
    bool morphObjects = false;
    /// The object shown instead of the target's children: a scene object, or a template copied.
    engine::Ref<engine::SceneObject> changeObject;
    std::shared_ptr<const engine::Template> changeObjectTemplate;
    bool instantiateChangeObject = false;
    bool removeOtherChildObjects = false;
    bool setOtherChildObjectsInactive = false;
    /// Morph target: same vertex count as the start mesh (startMesh, or the target's renderer).
    std::shared_ptr<const engine::render::MeshData> endMesh;
    std::shared_ptr<const engine::render::MeshData> startMesh;
    float morphTime = 1.0f;  ///< seconds, > 0
    bool changeMaterial = false;
    engine::render::MaterialInstance endMaterial;
    bool changeColor = false;
    glm::vec4 endColor{1.0f};

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
