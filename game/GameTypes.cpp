/*
 * Fills the type registry in one pass by handing the same registry to a registration function from
 * each module. Control runs straight down the list, with no branch and no result to check. Engine
 * types go in first, the framework, spline, economy and mechanic groups follow interleaved, and
 * the shop and HUD types come last. Mechanic definitions later look themselves up in the registry
 * to find the fields they must check.
 */
#include "GameTypes.h"

#include "Arena/HatStaminaGauge.h"
#include "Arena/HatTypes.h"
#include "Arena/OpponentTypes.h"
#include "Arena/SessionTypes.h"
#include "Arena/UnlockTypes.h"
#include "Economy/CustomerTypes.h"
#include "Economy/EconomyProductionTypes.h"
#include "Economy/EconomyStackTypes.h"
#include "EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/ClickerModule/ClickerInputTypes.h"
#include "GameFramework/ClickerModule/ClickerTypes.h"
#include "GameFramework/EC/Fighting/FightingAndPropTypes.h"
#include "GameFramework/EC/IK/IKTypes.h"
#include "GameFramework/FighterFramer.h"
#include "GameFramework/EC/Life/LifeAndPresentationTypes.h"
#include "GameFramework/EC/Movement/MovementTypes.h"
#include "GameFramework/Effectors/EffectorTypes.h"
#include "GameFramework/FrameworkTypes.h"
#include "GameFramework/UI/ScreenSound.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/InputTranslation/InputTypes.h"
#include "GameFramework/POI/POITypes.h"
#include "GameFramework/PlayerTypes.h"
#include "GameFramework/SaveManager.h"
#include "Mechanics/CustomerQueueTypes.h"
#include "Mechanics/DrinkTypes.h"
#include "Mechanics/MechanicTypes.h"
#include "Mechanics/SequenceTypes.h"
#include "Mechanics/StoryTypes.h"
#include "Splines/SplineInputTypes.h"
#include "Splines/SplineTypes.h"
#include "Widgets/HudTypes.h"
#include "Widgets/ShopTypes.h"
#include "Widgets/UtilityTypes.h"

// The registry is borrowed from the caller and passed on by reference, so all groups add to the
// same instance. A new group needs both its header above and a call in this list; including the
// header alone registers nothing.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    // Runs ahead of the game groups, so engine types are already present when those groups
    // register theirs.
    RegisterEngineTypes(registry);
    GameFramework::RegisterEntityTypes(registry);
    GameFramework::EC::RegisterLifeAndPresentationTypes(registry);
    GameFramework::EC::RegisterMovementTypes(registry);
    GameFramework::EC::RegisterIKTypes(registry);
    Splines::RegisterSplineTypes(registry);
    GameFramework::EC::RegisterFightingAndPropTypes(registry);
    GameFramework::POI::RegisterPOITypes(registry);
    GameFramework::registerSaveManagerTypes(registry);
    GameFramework::RegisterShellTypes(registry);
    GameFramework::registerFighterFramerTypes(registry);
    GameFramework::UI::registerScreenSoundTypes(registry);
    GameFramework::RegisterPlayerTypes(registry);
    // Input types are registered apart from the rest of their modules: the spline input group
    // comes well after the main spline group, while the clicker input group comes before the main
    // clicker group.
    GameFramework::InputFramework::RegisterInputTypes(registry);
    Splines::RegisterSplineInputTypes(registry);
    GameFramework::ClickerModule::RegisterClickerInputTypes(registry);
    RegisterUtilityTypes(registry);
    RegisterEconomyStackTypes(registry);
    RegisterCustomerTypes(registry);
    RegisterEconomyProductionTypes(registry);
    Mechanics::RegisterMechanicTypes(registry);
    Mechanics::RegisterSequenceTypes(registry);
    Mechanics::RegisterCustomerQueueTypes(registry);
    Mechanics::RegisterStoryTypes(registry);
    Mechanics::RegisterDrinkTypes(registry);
    GameFramework::Effectors::RegisterEffectorTypes(registry);
    GameFramework::ClickerModule::RegisterClickerTypes(registry);
    RegisterHatTypes(registry);
    registerHatStaminaGaugeTypes(registry);
    RegisterOpponentTypes(registry);
    RegisterSessionTypes(registry);
    RegisterUnlockTypes(registry);
    RegisterShopTypes(registry);
    RegisterHudTypes(registry);
}
