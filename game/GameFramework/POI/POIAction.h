#pragma once

namespace GameFramework::POI {

/// What a point-of-interest info does to a matching target.
enum class POIAction {
    CallEvent = 0,                   ///< invoke eventToCall
    PlayAnimation = 1,               ///< drive the target entity's AnimationComponent
    PauseGame = 2,
    ResumeGame = 3,
    EndGame = 4,                     ///< with wasLevelComplete
    SwitchInputTranslationMode = 5,  ///< on targetInputTranslationComponent
    EndMove = 6,                     ///< the target entity's MovementComponent
};

}  // namespace GameFramework::POI
