// The game in a real window (the offscreen video driver: GL without a display), driven only by
// SDL mouse events pushed onto SDL's queue, as a desktop mouse or xdotool sends them: the menu
// starts, a mouse drag walks the fighter, and the HIT button swings its hat at the dummy.

#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "tests/common/SdlMouse.h"

using engine::SceneObject;
using GameFramework::UI::GameCanvas;

namespace {

class WindowMatch : public matchtest::MatchDriver {
protected:
    void SetUp() override {
        MatchDriver::SetUp();
        window = sdltest::openOffscreenWindow();
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    void TearDown() override {
        MatchDriver::TearDown();
        window.reset();
        SDL_Quit();
    }

    /// Window pixel (origin top-left) of a screen point (origin bottom-left).
    SDL_Point windowPoint(glm::vec2 screen) {
        const int height = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize().y;
        return {static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y)};
    }
    static void push(Uint32 type, SDL_Point at) {
        if (type == SDL_MOUSEMOTION)
            sdltest::pushMouseMotion(at);
        else
            sdltest::pushMouseButton(type, at);
    }
    void click(glm::vec2 screen) {
        const SDL_Point p = windowPoint(screen);
        push(SDL_MOUSEMOTION, p);
        push(SDL_MOUSEBUTTONDOWN, p);
        frames(3);
        push(SDL_MOUSEBUTTONUP, p);
        frames(3);
    }
    /// Presses at `from`, moves 80 px towards `target` on screen over 4 frames, holds `seconds`.
    void mouseDragTowards(const glm::vec3& target, float seconds) {
        SceneObject* camera = world().findWithTag("MainCamera");
        glm::vec3 to = target - player()->transform().position();
        to.y = 0.0f;
        glm::vec3 right = camera->transform().right();
        glm::vec3 up = camera->transform().forward();
        right.y = up.y = 0.0f;
        const glm::vec2 dir = glm::normalize(glm::vec2(glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(up))));
        const glm::vec2 from{150.0f, 260.0f};
        push(SDL_MOUSEMOTION, windowPoint(from));
        push(SDL_MOUSEBUTTONDOWN, windowPoint(from));
        frame();
        for (int i = 1; i <= 4; ++i) {
            push(SDL_MOUSEMOTION, windowPoint(from + dir * (20.0f * static_cast<float>(i))));
            frame();
        }
        runFor(seconds);
        push(SDL_MOUSEBUTTONUP, windowPoint(from + dir * 80.0f));
        frames(2);
    }
    /// Mouse strokes towards the object until within `within` metres of it or it is gone (a
    /// picked-up pickup); false after `timeout` seconds.
    bool mouseWalkTo(SceneObject* target, float within, float timeout) {
        const engine::Ref<SceneObject> goal(target);
        for (float t = 0.0f; t < timeout; t += 0.2f) {
            SceneObject* g = goal.get();
            if (!g || distanceTo(*g) <= within) return true;
            mouseDragTowards(g->transform().position(),
                             std::min(0.2f, std::max(matchtest::kFrame, (distanceTo(*g) - within) / 2.5f)));
        }
        return false;
    }

    std::unique_ptr<engine::render::Window> window;
};

TEST_F(WindowMatch, TheMouseStartsTheMenuWalksTheFighterAndTheHitButtonStrikesTheDummy) {
    startGame(0, window.get());
    ASSERT_EQ(activeScene(), 1);
    ASSERT_TRUE(shown(GameCanvas::Menu));
    click(screenPointOf("TapToStart"));
    runFor(0.5f);
    ASSERT_TRUE(shown(GameCanvas::HUD));

    SceneObject* me = player();
    const glm::vec3 start = me->transform().position();
    SceneObject* practiceHat = find("Practice Hat");
    ASSERT_NE(practiceHat, nullptr);
    ASSERT_TRUE(mouseWalkTo(practiceHat, 0.2f, 10.0f));
    EXPECT_GT(matchtest::flatDistance(me->transform().position(), start), 1.0f) << "the mouse drag walked";
    runFor(1.0f);
    ASSERT_TRUE(playerWearsAHat()) << "stood on the practice hat";

    const engine::Ref<SceneObject> dummy(find("Dummy"));
    ASSERT_TRUE(dummy);
    ASSERT_TRUE(mouseWalkTo(dummy.get(), 1.2f, 10.0f));
    runFor(1.0f);
    const float full = dummy->getComponent<GameFramework::EC::LifeComponent>()->Health();
    click(screenPointOf("AttackButton"));
    runFor(1.0f);
    EXPECT_LT(dummy->getComponent<GameFramework::EC::LifeComponent>()->Health(), full) << "the HIT button struck";
}

}  // namespace
