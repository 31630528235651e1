#include "GameTypes.h"

#include "Arena/HatTypes.h"
#include "Economy/EconomyStackTypes.h"
#include "EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/ClickerModule/ClickerTypes.h"
#include "GameFramework/EC/FightingAndPropTypes.h"
#include "GameFramework/EC/LifeAndPresentationTypes.h"
#include "GameFramework/EC/MovementTypes.h"
#include "GameFramework/Effectors/EffectorTypes.h"
#include "GameFramework/FrameworkTypes.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/InputFramework/InputTypes.h"
#include "GameFramework/PlayerTypes.h"
#include "GameFramework/SaveManager.h"
#include "Mechanics/MechanicTypes.h"
#include "Splines/SplineTypes.h"
#include "Widgets/UtilityTypes.h"

void RegisterAllTypes(engine::TypeRegistry& registry) {
    RegisterEngineTypes(registry);
    GameFramework::RegisterEntityTypes(registry);
    GameFramework::EC::RegisterLifeAndPresentationTypes(registry);
    GameFramework::EC::RegisterMovementTypes(registry);
    Splines::RegisterSplineTypes(registry);
    GameFramework::EC::RegisterFightingAndPropTypes(registry);
    GameFramework::registerSaveManagerTypes(registry);
    GameFramework::RegisterShellTypes(registry);
    GameFramework::RegisterPlayerTypes(registry);
    GameFramework::InputFramework::RegisterInputTypes(registry);
    RegisterUtilityTypes(registry);
    RegisterEconomyStackTypes(registry);
    Mechanics::RegisterMechanicTypes(registry);
    GameFramework::Effectors::RegisterEffectorTypes(registry);
    GameFramework::ClickerModule::RegisterClickerTypes(registry);
    RegisterHatTypes(registry);
}
