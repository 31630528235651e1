#pragma once
// A test description: performing empties the meter and pays the level's player 10 funds;
// succeeds when the funds were added. Fails for a missing action, and with an error line when
// there is no level manager or the level has no player controller.

#include "GameFramework/ClickerModule/ActionDescription.h"

namespace GameFramework::ClickerModule {

class TestActionDescription : public ActionDescription {
public:
    static constexpr int kFundsPerPerform = 10;

    TestActionDescription();
};

}  // namespace GameFramework::ClickerModule
