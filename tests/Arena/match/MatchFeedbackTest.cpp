// What a player hears and feels during a shipped match, played through touches: the pickup,
// the swing and the blow are heard on the fighters that make them, and the player's own fall
// vibrates the phone (here the haptics layer's log line: no device in tests).

#include <gtest/gtest.h>

#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using GameFramework::EC::AudioComponent;
using GameFramework::UI::GameCanvas;

namespace {

class MatchFeedback : public matchtest::MatchDriver {
protected:
    static bool heard(SceneObject* who, const char* sound) {
        auto* audio = who ? who->getComponent<AudioComponent>() : nullptr;
        return audio && audio->FindSource(sound) != nullptr;
    }
};

TEST_F(MatchFeedback, ThePickupTheSwingAndTheBlowAreHeard) {
    startGame(0);
    tapOn("TapToStart");
    runFor(0.5f);
    ASSERT_TRUE(shown(GameCanvas::HUD));
    ASSERT_TRUE(walkTo(find("Practice Hat"), 0.2f, 10.0f));
    runFor(1.0f);
    ASSERT_TRUE(playerWearsAHat());
    EXPECT_TRUE(heard(player(), "pickup"));

    SceneObject* dummy = find("Dummy");
    ASSERT_TRUE(walkTo(dummy, 1.2f, 10.0f));
    EXPECT_FALSE(heard(dummy, "hit")) << "silent before it is struck";
    for (int swing = 0; swing < 3 && !heard(dummy, "hit"); ++swing) {
        tapGround();
        runFor(1.0f);
    }
    EXPECT_TRUE(heard(player(), "swing"));
    EXPECT_TRUE(heard(dummy, "hit"));
}

TEST_F(MatchFeedback, ThePlayersFallIsHeardAndFelt) {
    LogCapture log;
    startGame(1);  // level 2: one opponent
    tapOn("TapToStart");
    runFor(0.5f);
    ASSERT_TRUE(shown(GameCanvas::HUD));
    const engine::Ref<SceneObject> me(player());
    const glm::vec3 beyond = me->transform().position() + glm::vec3(20.0f, 0.0f, 0.0f);
    for (int i = 0; i < 40 && me && me->transform().position().y > -1.0f; ++i) steerTowards(beyond, 0.2f);
    runFor(2.5f);
    ASSERT_TRUE(shown(GameCanvas::GameOver)) << "fell off the island";
    EXPECT_TRUE(heard(me.get(), "knockout"));
    EXPECT_TRUE(log.contains(LogLevel::Information, "Haptics: playing hit (no haptic device)"));
}

}  // namespace
