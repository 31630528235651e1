#pragma once
// The game's class-wide state of one world: the game manager's instance and counters, the game
// switches, the save manager's instance, the level counters, the camera managers' shared
// priority counter, the activated checkpoint, the "any entity died" and "any action complete"
// notifications, the fighting roster's provider and the world's IInputEvent receivers.
//
// The classes keep their static operations (GameManager::Instance(), SaveManager::Set, ...);
// those act on the context of the calling thread's current world (engine::World::current()),
// which the world owns as its extension and drops after its last object. So two worlds, one
// after another or side by side on two threads, never share any of it, and a new world starts
// from application-start values. Outside any world the operations act on a context of the
// calling thread's own (tools, plain unit tests), which is never reset.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "GameFramework/Core/InputReceivers.h"

namespace engine {
class SceneObject;
}
namespace engine::camera {
class CameraBrain;
}
namespace engine::platform {
class Haptics;
struct HapticClip;
}  // namespace engine::platform

namespace GameFramework {

class CameraManager;
class Checkpoint;
class GameManager;
class SaveManager;
namespace EC {
class Entity;
}

class GameContext final : public engine::WorldExtension {
public:
    /// The current world's context, created on first use; the thread's own outside any world.
    static GameContext& Current();
    /// The context of `world`, created on first use.
    static GameContext& Of(engine::World& world);

    void onComponentCreated(engine::Component& component) override;
    void onComponentDestroyed(engine::Component& component) override;

    struct GameManagerState {
        engine::Ref<GameManager> instance;  ///< the surviving manager
        int32_t currentID = 0;              ///< last id handed out by GetUniqueID
        bool gameEnded = false;
    };
    struct Switches {
        bool soundOn = true;
        bool hapticsOn = true;
        bool paused = false;
        engine::platform::Haptics* haptics = nullptr;  ///< not owned; outlives its use
        std::shared_ptr<const engine::platform::HapticClip> defaultHapticClip;
    };
    struct LevelCounters {
        int32_t sessionCount = 1;  ///< +1 for every level load
        int32_t levelsPlayed = 0;
    };
    /// Which camera manager installed the provider of each brain. A brain holds one provider; a
    /// manager that goes away removes the provider only while it is still its own.
    struct CameraProviderOwner {
        engine::Ref<engine::camera::CameraBrain> brain;
        engine::Ref<CameraManager> manager;
    };
    struct CameraCounters {
        int32_t priority = 0;                       ///< last priority handed out
        int32_t cameraManagerInstancesIndexer = -1; ///< camera managers created so far, minus one
        std::vector<CameraProviderOwner> providerOwners;
    };

    /// The class-wide state of a module above the framework (the arena's session instance, a
    /// widget's counter): one `State` per world, value-initialised on first use. `State` derives
    /// from ModuleState.
    struct ModuleState {
        virtual ~ModuleState() = default;
    };
    template <class State>
    State& Module() {
        static_assert(std::is_base_of_v<ModuleState, State>);
        std::unique_ptr<ModuleState>& slot = moduleStates_[std::type_index(typeid(State))];
        if (!slot) slot = std::make_unique<State>();
        return static_cast<State&>(*slot);
    }

    GameManagerState game;
    Switches switches;
    LevelCounters level;
    CameraCounters camera;
    engine::Ref<SaveManager> saveManager;
    engine::Ref<Checkpoint> activatedCheckpoint;
    /// dead, deathCauser
    engine::Delegate<EC::Entity*, engine::SceneObject*> onAnyEntityDieDelegate;
    /// Success of every completed clicker action.
    engine::EventHook<bool> onAnyActionComplete;
    /// Appends the standing fighters of the match, in registration order.
    std::function<void(std::vector<EC::Entity*>&)> fightingRoster;
    /// Every IInputEvent component of the world, in creation order.
    InputFramework::InputReceivers inputReceivers;

private:
    std::unordered_map<std::type_index, std::unique_ptr<ModuleState>> moduleStates_;
};

}  // namespace GameFramework
