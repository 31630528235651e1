#pragma once
// The story demo scene as a player meets it: the game runs as the executable runs it
// (GameSession, headless at a fixed frame time and seed) from the demo scene, found by its name
// in the build list, and a scripted finger taps and drags across the screen. Nothing here calls
// into a component to make the level move; the test only watches.

#include "GameSession.h"
#include "tests/Arena/match/MatchDriver.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace storydemotest {

using matchtest::kFrame;
inline constexpr const char* kSceneName = "story_demo";

class StoryDemoDriver : public matchtest::MatchDriver {
protected:
    /// The demo scene, from its menu.
    void startDemo();

    /// The object at `path` ("/Root/Child/..."), inactive objects included: several objects
    /// share names ("Glass", "Lime"), and some wait switched off for their step.
    engine::SceneObject* findPath(const char* path);

    using MatchDriver::tapOn;
    /// Taps the middle of the screen and plays the tap out.
    void tapScreen();
    /// Taps the centre of a UI object and plays the tap out.
    void tapOn(engine::SceneObject& uiObject);
    /// A one-finger drag across the screen's middle from `fromX` to `toX` (fractions of its
    /// width) over `seconds`, the finger held `hold` seconds at the end, then lifted and played out.
    void dragAcross(float fromX, float toX, float seconds = 0.4f, float hold = 0.1f);

private:
    void playScript();
};

}  // namespace storydemotest
