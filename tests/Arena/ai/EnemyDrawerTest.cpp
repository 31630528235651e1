// The screen-edge markers: where a marker goes for a fighter off screen (a table over the
// screen's sides, corners and hidden cases), and which fighters get one.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Arena/EnemyDrawer.h"
#include "Arena/SessionManager.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/UiRect.h"
#include "OpponentWorld.h"

using namespace aitest;

// Checks marker placement first as a bare calculation and then through a running drawer. The table
// feeds screen points to PlaceMarker and compares the point and angle it returns. The world test
// puts fighters, a session, a camera and a drawer together and reads the marker objects back after
// ticking. Markers are matched to fighters by their index in the session's player list, so the
// order of that list decides which marker the later checks look at.
TEST(EnemyDrawerPlacement, AMarkerSitsWhereThePlayersLineToTheFighterCrossesTheInsetBorder) {
    const glm::vec2 screen(1000.0f, 800.0f);
    const glm::vec2 centre(500.0f, 400.0f);
    struct Case {
        const char* name;
        glm::vec2 target;
        glm::vec2 player;
        // Empty when no marker is to be shown; the angle of such a case is not compared.
        std::optional<glm::vec2> point;
        float angle;  // degrees
    };
    // About -26.57 degrees. The line falls 500 pixels over 1000, so at x = 949 it has dropped 449
    // / 2 and stands at y = 175.5.
    const float diagonal = glm::degrees(std::atan2(-500.0f, 1000.0f));
    // The border lies 50 pixels inside the first and last pixels, which gives 50 to 949 across and
    // 50 to 749 up. The cut that lands on screen is the one expected: towards (1500, 1400) the
    // line meets x = 949 at y = 849, past the top, so the marker belongs at y = 749, where x is
    // 849.
    const std::vector<Case> cases = {
        {"on screen", centre, centre, std::nullopt, 0.0f},
        {"on the last pixel", {999.0f, 799.0f}, centre, std::nullopt, 0.0f},
        {"right", {1200.0f, 400.0f}, centre, glm::vec2(949.0f, 400.0f), 0.0f},
        {"just past the right edge", {1000.0f, 400.0f}, centre, glm::vec2(949.0f, 400.0f), 0.0f},
        {"left", {-300.0f, 400.0f}, centre, glm::vec2(50.0f, 400.0f), 180.0f},
        {"straight above: no side cut", {500.0f, 1200.0f}, centre, glm::vec2(500.0f, 749.0f), 90.0f},
        {"straight below", {500.0f, -500.0f}, centre, glm::vec2(500.0f, 50.0f), -90.0f},
        {"side cut off screen: the top one", {1500.0f, 1400.0f}, centre, glm::vec2(849.0f, 749.0f), 45.0f},
        {"side cut past the corner but on screen", {1500.0f, -100.0f}, centre, glm::vec2(949.0f, 175.5f), diagonal},
        {"neither cut on screen", {2000.0f, 50.0f}, {-100.0f, -100.0f}, std::nullopt, 0.0f},
    };
    for (const Case& c : cases) {
        const auto placed = EnemyDrawer::PlaceMarker(c.target, c.player, screen);
        // Ends the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(placed.has_value(), c.point.has_value()) << c.name;
        if (!placed) continue;
        EXPECT_NEAR(placed->point.x, c.point->x, 1e-3f) << c.name;
        EXPECT_NEAR(placed->point.y, c.point->y, 1e-3f) << c.name;
        EXPECT_NEAR(placed->angleDegrees, c.angle, 1e-3f) << c.name;
    }
}

TEST_F(OpponentWorld, MarkersAreMadeOnlyForTheFightersRegisteredWhenTheArenaStarts) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter near = SpawnOpponent("Near", {0.0f, 0.0f, 2.0f});
    Fighter farAway = SpawnOpponent("FarAway", {0.0f, 0.0f, 9.0f});
    SceneObject& sessionObject = world.createObject("Session");
    sessionObject.setActive(false);  // the registry only; no match flow
    auto* session = sessionObject.addComponent<SessionManager>();
    SessionManager::instance() = session;
    // Index 0 is the player and index 1 the near fighter, whose marker is read below as
    // markerList[1].
    session->players = {player.entity, near.entity};
    // A camera behind the player looking along +z with a narrow lens: 9 m ahead is on screen,
    // anything well to the side is not.
    SceneObject& cameraObject = world.createObject("Camera");
    cameraObject.transform().setPosition({0.0f, 1.0f, -6.0f});
    auto* camera = cameraObject.addComponent<render::CameraComponent>();
    camera->fieldOfView = 30.0f;
    camera->setScreenSize({1000, 800});

    SceneObject& drawerObject = world.createObject("EnemyDrawer");
    // Inactive until the prefab is assigned, so the drawer comes up with it in place.
    drawerObject.setActive(false);
    auto* drawer = drawerObject.addComponent<EnemyDrawer>();
    drawer->enemyMarkerPrefab = Template::fromText(R"({"name": "Marker",
        "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0]}],
        "children": [{"name": "Tip", "components": [{"type": "UiRect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5]}]},
                     {"name": "Glow", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}]}]})",
                                                   "marker.json");
    drawerObject.setActive(true);
    Frames(1);
    ASSERT_EQ(drawer->markerList.size(), 2u);
    session->players.push_back(farAway.entity);
    Frames(2);
    EXPECT_EQ(drawer->markerList.size(), 2u) << "a fighter added later gets no marker";

    // On screen: hidden. Off to the side: shown on the border, pointing at it.
    EXPECT_FALSE(drawer->markerList[1]->activeSelf());
    // 30 m to the side at a depth of 8 m from the camera is far outside the narrow lens.
    near.object->transform().setPosition({30.0f, 0.0f, 2.0f});
    Frames(1);
    SceneObject* marker = drawer->markerList[1].get();
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform().position().x, 1000.0f - 51.0f, 1e-2f);
    EXPECT_NEAR(marker->getComponent<ui::UiRect>()->anchoredPosition.x, 1000.0f - 51.0f, 1e-2f) << "one unit a pixel";
    // Looks the child up on each call, so every check reads its present anchors. The prefab has
    // the tip at (1, 0.5), and half a turn about the middle takes it to (0, 0.5).
    auto tip = [&] { return marker->transform().find("Tip")->sceneObject().getComponent<ui::UiRect>(); };
    EXPECT_GT(tip()->anchorMin.x, 0.9f) << "the tip points right, at the fighter";
    near.object->transform().setPosition({-30.0f, 0.0f, 2.0f});
    Frames(1);
    EXPECT_NEAR(marker->transform().position().x, 50.0f, 1e-2f);
    EXPECT_LT(tip()->anchorMin.x, 0.1f) << "turned round to the left";
    EXPECT_EQ(tip()->anchorMin, tip()->anchorMax);
    const auto* glow = marker->transform().find("Glow")->sceneObject().getComponent<ui::UiRect>();
    EXPECT_EQ(glow->anchorMax, glm::vec2(1.0f)) << "a stretched child stays as it is";

    // Fewer fighters than markers: the marker past the end is switched off.
    session->players = {player.entity};
    Frames(1);
    // The player still holds index 0; index 1 no longer has a fighter.
    EXPECT_FALSE(drawer->markerList[1]->activeSelf());
    SessionManager::instance().reset();
}
