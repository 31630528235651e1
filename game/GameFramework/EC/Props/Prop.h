#pragma once
// An object an entity can equip, use and drop (in the arena every hat is one). The prop lives on
// its own scene object; a PropComponent on the wearer equips it at an attachment point and
// forwards use and unuse. Sub-props (PropData::subProps) are created at equip time, attached
// to other parts of the wearer, and destroyed when the prop is unequipped or destroyed.
//
// States: free -> equipped (attached, sub-props created) <-> in use -> free (detached, sub-props
// destroyed) or destroyed. Use and unuse events alternate strictly. Subclasses (the hats)
// override the four Get* operations and call these base versions.

#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Props/PropData.h"

namespace engine {
class SceneObject;
struct Collision;
}  // namespace engine

namespace GameFramework::EC {

class PropComponent;

class Prop : public engine::Component {
public:
    // ---- designer data
    PropData propData;
    /// Replacing a prop that was in use, this one starts in use (without onPropUse).
    bool followUseStateOfPreviousProp = false;
    /// Equipped; the argument tells whether the previous prop was in use.
    engine::EventHook<bool> onPropEquipped;
    engine::EventHook<> onPropUnequipped;
    engine::EventHook<> onPropUse;
    engine::EventHook<> onPropUnuse;
    /// Using the prop ends its use at once.
    bool immediateUnuse = false;

    // ---- operations
    /// Attaches the prop at `attachmentTo` for `propComponent` and creates its sub-props. Without
    /// an attachment point: error, nothing changes.
    virtual void GetEquipped(engine::SceneObject* attachmentTo, PropComponent* propComponent,
                             bool previousPropWasBeingUsed);
    /// Detaches the prop (world pose kept) and destroys its sub-props.
    virtual void GetUnequipped();
    virtual void GetUsed(bool invokeEvents);
    virtual void GetUnused();
    virtual engine::audio::AudioClipRef GetPropUseSound() const { return propData.propUseClip; }
    virtual engine::audio::AudioClipRef GetPropDamageSound() const { return propData.propDamageClip; }

    /// Makes `objectToAttach` (this prop's object when null) a child of `attachTo` at the
    /// offsets of `data`.
    void AttachProp(engine::SceneObject* attachTo, const BasePropData& data, engine::SceneObject* objectToAttach = nullptr);
    void ActivateSubProps();
    void DeactivateSubProps();
    /// An index outside SubPropList() logs an error naming the wearer.
    void ActivateSubProp(int subPropIdx);
    void DeactivateSubProp(int subPropIdx);
    void DestroySubPropGOs();

    bool IsEquipped() const { return isEquipped; }
    bool IsBeingUsed() const { return isBeingUsed; }
    PropComponent* HandlerComponent() const { return handlerComponent.get(); }
    /// The sub-props in the order of propData.subProps; an entry whose path or template was
    /// missing at equip time reads null, so indices keep matching the data.
    const std::vector<engine::Ref<engine::SceneObject>>& SubPropList() const { return subPropList; }

    void onDestroy() override;
    /// Creates the impact effect where the prop hits an entity.
    void onCollisionEnter(const engine::Collision& collision) override;

protected:
    bool isEquipped = false;
    bool isBeingUsed = false;
    engine::Ref<PropComponent> handlerComponent;
    std::vector<engine::Ref<engine::SceneObject>> subPropList;

private:
    void SetSubPropActive(int subPropIdx, bool active, const char* verb);
    std::string HandlerName() const;
};

}  // namespace GameFramework::EC
