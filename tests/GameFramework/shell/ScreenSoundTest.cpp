// A screen's sound plays each time the screen shows, not when its scene is built with the screen
// active (the UI manager hides it before anyone sees it), and never with the sound switched off.

#include <gtest/gtest.h>

#include "GameFramework/GameManager.h"
#include "GameFramework/UI/ScreenSound.h"
#include "ShellTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"

using GameFramework::GameManager;
using GameFramework::UI::ScreenSound;
using namespace shelltest;

namespace {

class ScreenSounds : public ShellTest {
protected:
    int busyVoices() { return world->getOrAddSystem<engine::audio::AudioSystem>().engine().stats().busyVoices; }
};

TEST_F(ScreenSounds, PlaysWhenTheScreenShowsAndOnlyThen) {
    frame();
    engine::SceneObject& screen = world->createObject("Pause");
    screen.setActive(false);
    screen.addComponent<engine::audio::AudioSource>();
    screen.addComponent<ScreenSound>()->clip = engine::audio::makeJingle();
    screen.setActive(true);  // built active, as a scene builds it
    frame();
    EXPECT_EQ(busyVoices(), 0) << "the screen was never shown";

    screen.setActive(false);
    frame();
    screen.setActive(true);
    frame();
    EXPECT_EQ(busyVoices(), 1);

    runFor(1.0f);  // the jingle is over
    GameManager::SwitchSound(false);
    screen.setActive(false);
    frame();
    screen.setActive(true);
    frame();
    EXPECT_EQ(busyVoices(), 0) << "sound is off";
}

}  // namespace
