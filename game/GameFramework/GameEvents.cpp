/*
 * Passes the game start on to designer hooks, unless the component is already marked for
 * destruction.
 */
#include "GameFramework/GameEvents.h"

namespace GameFramework {

void GameEvents::GameStart() {
    if (isDestroyRequested()) return;
    GameStartEvent.invoke();
}

}  // namespace GameFramework
