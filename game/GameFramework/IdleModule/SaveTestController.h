#pragma once
// An idle controller that keeps its funds in the save file under "funds" (a 32-bit integer).
//
// When the game starts it takes a checkpoint, shows its actions' buttons, reads "funds" (storing
// the current funds when the key is missing) and writes the file. From then on every change of
// the funds is stored and written at once, so funds survive a restart whichever way they changed.
// Changes before the game starts stay in memory: the saved funds replace them at the start.
//
// Its actions come from `idleActionDescArchetypes` (each description names its own button) when
// nothing supplied a list; an absent list counts as empty, without messages. No InitActions on
// creation. The funds counter on the funds screen runs as for every player controller.

#include <vector>

#include "GameFramework/ClickerModule/ActionDescArchetype.h"
#include "GameFramework/IdleModule/IdleController.h"

namespace GameFramework::IdleModule {

class SaveTestController : public IdleController {
public:
    static constexpr const char* kFundsKey = "funds";

    std::vector<ClickerModule::ActionDescArchetype> idleActionDescArchetypes;

    void GameStart() override;
    void SaveCheckpoint() override;

    void onCreate() override;
    void onFrame() override;

protected:
    void OnFundsChanged() override;

private:
    void LoadFunds();

    bool fundsLoaded_ = false;  ///< "funds" was read at game start; changes are saved from then on
};

}  // namespace GameFramework::IdleModule
