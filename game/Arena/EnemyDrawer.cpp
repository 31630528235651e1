/*
 * Keeps one HUD marker per fighter pointing from the screen edge towards those out of view.
 * onStart makes the markers and records where their pinned children sit; onFrame then pairs
 * markers with the session's players by index and hands each pair to FollowFighter. That projects
 * both positions to pixels, lets the static PlaceMarker decide point and angle, and writes the
 * result into the marker's transform, its UI rectangle and its children. Without a session or a
 * marker template onStart makes nothing, and the empty list turns onFrame into a no-op.
 */
#include "Arena/EnemyDrawer.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Arena/SessionManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/UI/GameCanvas.h"
#include "GameFramework/UI/UIManager.h"

using GameFramework::EC::Entity;

namespace {

// Pixel coordinates run from 0 to size - 1, so on a 1920 wide screen x = 1919 is still on screen
// and x = 1920 is not.
bool OnScreen(glm::vec2 p, glm::vec2 screen) {
    return p.x >= 0.0f && p.x <= screen.x - 1.0f && p.y >= 0.0f && p.y <= screen.y - 1.0f;
}

/// The infinite line through `a` and `b` cut with the line where coordinate `axis` equals
/// `value`; none when they are parallel or the cut lies off the screen.
std::optional<glm::vec2> Cut(glm::vec2 a, glm::vec2 b, int axis, float value, glm::vec2 screen) {
    const float span = b[axis] - a[axis];
    // A zero span means the line runs parallel to the cut, and the division below would give
    // infinity or NaN.
    if (span == 0.0f) return std::nullopt;
    const float t = (value - a[axis]) / span;
    glm::vec2 p = a + (b - a) * t;
    // Interpolation can miss the requested coordinate by a rounding error; writing it back puts
    // the point exactly on the border.
    p[axis] = value;
    if (!OnScreen(p, screen)) return std::nullopt;
    return p;
}

GameFramework::LevelManager* Level() { return GameFramework::GameManager::Level(); }

/// Canvas units per pixel under `parent` (its laid-out rectangle, or the canvas above it).
glm::vec2 PixelsPerUnit(engine::SceneObject* parent, glm::vec2 screen) {
    if (!parent) return glm::vec2(1.0f);
    // The caller divides by this scale, so a rectangle with zero scale is raised to a tiny
    // positive value.
    if (auto* rect = parent->getComponent<engine::ui::UiRect>()) return glm::max(rect->unitScale(), glm::vec2(1e-6f));
    if (auto* canvas = parent->getComponentInParent<engine::ui::Canvas>()) return glm::vec2(canvas->computeScaleFactor(screen));
    return glm::vec2(1.0f);
}

}  // namespace

std::optional<EnemyDrawer::MarkerPlacement> EnemyDrawer::PlaceMarker(glm::vec2 target, glm::vec2 player,
                                                                     glm::vec2 screenSize) {
    if (OnScreen(target, screenSize)) return std::nullopt;
    // On a 1920 x 1080 screen the side is x = 50 for a target left of 959 and x = 1869 otherwise;
    // the edge is likewise y = 50 or y = 1029.
    const float side = target.x < screenSize.x * 0.5f - 1.0f ? kBorderInset : screenSize.x - kBorderInset - 1.0f;
    const float edge = target.y < screenSize.y * 0.5f - 1.0f ? kBorderInset : screenSize.y - kBorderInset - 1.0f;
    // With the player at (960, 540) and a target at (2500, 540), t = 909 / 1540 and the cut is
    // (1869, 540) at 0 degrees. A target at (960, 2000) makes the side cut parallel, so the edge
    // cut gives (960, 1029) at 90 degrees.
    std::optional<glm::vec2> point = Cut(player, target, 0, side, screenSize);
    if (!point) point = Cut(player, target, 1, edge, screenSize);
    if (!point) return std::nullopt;
    const glm::vec2 dir = target - player;
    const float angle = dir == glm::vec2(0.0f) ? 0.0f : glm::degrees(std::atan2(dir.y, dir.x));
    return MarkerPlacement{*point, angle};
}

void EnemyDrawer::onStart() {
    const SessionManager* session = SessionManager::Instance();
    if (!session || !enemyMarkerPrefab) return;  // no match in this scene
    const size_t count = session->Players().size();
    engine::SceneObject* hud = nullptr;
    if (GameFramework::LevelManager* level = Level())
        if (GameFramework::UI::UIManager* ui = level->uiManager.get())
            hud = ui->CanvasObject(GameFramework::UI::GameCanvas::HUD);
    markerList.reserve(count);
    // The count is taken once, and without a HUD object the markers are created with no parent.
    for (size_t i = 0; i < count; ++i)
        if (engine::SceneObject* marker = world().instantiate(*enemyMarkerPrefab, hud ? &hud->transform() : nullptr))
            markerList.emplace_back(marker);
    if (markerList.empty()) return;
    // The markers share one template, so the first one's children stand for those of all. The
    // anchors must be read before any marker is turned, because each later turn starts from these
    // values.
    for (engine::Transform* child : markerList.front()->transform().children()) {
        const auto* rect = child->sceneObject().getComponent<engine::ui::UiRect>();
        const bool pinned = rect && rect->anchorMin == rect->anchorMax;
        // An entry is pushed for unpinned children too, so that index i here stays the index of
        // child i; NaN marks the ones to leave alone.
        pinnedChildAnchors.push_back(pinned ? rect->anchorMin : glm::vec2(std::nanf("")));
    }
}

void EnemyDrawer::TurnPinnedChildren(engine::SceneObject& marker, float angleDegrees) const {
    const float radians = glm::radians(angleDegrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const auto& children = marker.transform().children();
    // Both sizes bound the loop, since a marker's child list may no longer match the one recorded
    // at the start.
    for (size_t i = 0; i < children.size() && i < pinnedChildAnchors.size(); ++i) {
        const glm::vec2 anchor = pinnedChildAnchors[i];
        auto* rect = children[i]->sceneObject().getComponent<engine::ui::UiRect>();
        if (!rect || std::isnan(anchor.x)) continue;
        const glm::vec2 d = anchor - glm::vec2(0.5f);
        // The turn goes round the centre (0.5, 0.5) from the recorded anchor, so repeated frames
        // don't accumulate. An arrow tip at (1, 0.5) has d = (0.5, 0); at 90 degrees that becomes
        // (0, 0.5) and the anchor (0.5, 1).
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f) + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
}

void EnemyDrawer::onFrame() {
    const SessionManager* session = SessionManager::Instance();
    if (markerList.empty() || !session) return;
    const auto& fighters = session->Players();
    GameFramework::LevelManager* level = Level();
    GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    for (size_t i = 0; i < markerList.size(); ++i) {
        engine::SceneObject* marker = markerList[i].get();
        if (!marker) continue;
        // The player list can be shorter than the marker list, so the index is checked before it
        // is used.
        const Entity* fighter = i < fighters.size() ? fighters[i].get() : nullptr;
        if (!fighter || !player) {
            marker->setActive(false);
            continue;
        }
        FollowFighter(*marker, *fighter, player->transform().position());
    }
}

void EnemyDrawer::FollowFighter(engine::SceneObject& marker, const Entity& fighter, const glm::vec3& playerPosition) {
    engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world());
    if (!camera) {
        marker.setActive(false);
        return;
    }
    const glm::vec2 screen(camera->screenSize());
    const glm::vec2 target(camera->worldToScreenPoint(fighter.transform().position()));
    const glm::vec2 player(camera->worldToScreenPoint(playerPosition));
    const std::optional<MarkerPlacement> placement = PlaceMarker(target, player, screen);
    // Activation is set on both outcomes, so a marker hidden earlier comes back as soon as a
    // placement exists again.
    marker.setActive(placement.has_value());
    if (!placement) return;
    marker.transform().setPosition(glm::vec3(placement->point, 0.0f));
    marker.transform().setRotation(glm::angleAxis(glm::radians(placement->angleDegrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (auto* rect = marker.getComponent<engine::ui::UiRect>()) {
        engine::Transform* parent = marker.transform().parent();
        // Anchoring to the parent's bottom-left corner gives anchoredPosition the same origin as
        // the pixel point. The division turns pixels into canvas units: at 2 pixels per unit
        // (1869, 540) becomes (934.5, 270).
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->anchoredPosition = placement->point / PixelsPerUnit(parent ? &parent->sceneObject() : nullptr, screen);
    }
    TurnPinnedChildren(marker, placement->angleDegrees);
}
