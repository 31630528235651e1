#pragma once
// The UI facility of a world: lays out the canvases for the current screen, hit-tests the
// pointer, dispatches pointer events to widgets and 3D objects, feeds typed text to the focused
// text field, runs the debug-button pass, and produces the UI's draw items.
//
//   auto& ui = ui::UiSystem::of(world);     // also adds the InputSystem it reads
//   world.getOrAddSystem<render::RenderSystem>().addContributor(ui);   // drawn every frame
//   // or, with a list of one's own, after every frame hook:
//   ui.contribute(renderList);
//
// Frame (the world's systems' frame step, after every component's onFrame):
//   1. layout of every enabled canvas for screenSize()
//   2. the focused text field takes this frame's typed text and editing keys
//   3. pointer events (see PointerEvents.h), front to back: canvases by sort order (higher on
//      top), then tree order within a canvas (later siblings and children on top of earlier
//      ones); only raycast targets of active, enabled graphics are hit
//   4. the debug-button pass (engine::runDebugGui) when debugGuiEnabled()
// Widget hooks thus run after onFrame of the same frame. A component reading "pointer over UI"
// in onFrame gets a fresh answer: every ray cast lays the canvases out again (UI trees are small;
// the layout keeps no pointer across frames, so destroyed objects can never be reached).
//
// The screen size is the input state's (set by the input source from the window) unless
// setScreenSize() overrides it; with a zero screen nothing is laid out, hit or drawn.
//
// The system registers itself as the world's UI ray caster (World::setUiRaycaster) and leaves
// that seam when destroyed. As a render contributor it is added by the application; the two
// systems live and die with their world, and the render system never calls a contributor once
// the world has stopped ticking, so no removal is needed at teardown.

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/UiRaycaster.h"
#include "engine/render/RenderContributor.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDebugGui.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace engine::input {
class InputSystem;
}

namespace engine::render {
class RenderList;
}

namespace engine::ui {

class Canvas;
class UiInputField;

class UiSystem final : public EngineSystem, public UiRaycaster, public render::RenderContributor {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The world's UI system, added on first use.
    static UiSystem& of(World& world);

    // ---- Screen and layout ---------------------------------------------------------------
    /// Pixels; the override when set, else the input state's screen size.
    glm::vec2 screenSize() const;
    void setScreenSize(glm::ivec2 pixels) { screenOverride_ = pixels; }
    void clearScreenSize() { screenOverride_.reset(); }
    /// Lays out every enabled canvas now (frame() and the ray casts call it).
    void layout();

    // ---- Hit testing ---------------------------------------------------------------------
    /// Every UI object with a raycast target under `point` (pixels), front to back.
    void raycastAt(glm::vec2 point, std::vector<SceneObject*>& hits);
    void raycastAtPointer(std::vector<SceneObject*>& hits) override;
    bool isPointerOverUi();

    /// The 3D seam: consulted for presses that hit no UI widget. Empty: nothing behind the UI
    /// receives pointer events.
    void setWorldPointerRaycaster(WorldPointerRaycaster raycaster) { worldRaycaster_ = std::move(raycaster); }
    /// Pixels the pointer must move from the press point, while held, to start a drag.
    float dragThreshold = 10.0f;

    // ---- Text focus ----------------------------------------------------------------------
    UiInputField* focusedInputField() const;
    /// Moves the focus (null: none); the field losing it ends its edit. Starts or stops the
    /// input system's text input.
    void setFocus(UiInputField* field);

    // ---- Debug buttons -------------------------------------------------------------------
    /// On by default in builds with assertions, off otherwise.
    bool debugGuiEnabled() const { return debugGuiEnabled_; }
    void setDebugGuiEnabled(bool enabled);
    UiDebugGui& debugGui() { return debugGui_; }

    // ---- Drawing -------------------------------------------------------------------------
    /// Appends the UI's quads and texts to `list` (canvases back to front, then the debug
    /// buttons). Lays out first, so changes made after the frame step are drawn.
    void contribute(render::RenderList& list);
    /// The render system's seam: the same items (the camera plays no part in screen space).
    void contribute(render::RenderList& list, const render::Camera& camera) override;

    // ---- Canvas registration (by Canvas itself while enabled) -----------------------------
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    size_t canvasCount() const { return canvases_.size(); }

    void frame(float dt, float unscaledDt) override;

private:
    /// One object of a laid-out canvas, in draw order. Valid only until the world runs again.
    struct Entry {
        SceneObject* object;
        PixelRect rect;
        glm::vec2 unitScale;
    };

    void visit(SceneObject& object, const PixelRect& parentRect, glm::vec2 unitScale, bool isCanvasRoot);
    bool isEnabledCanvas(const SceneObject& object) const;
    /// The first object, from `hit` up through its parents, with an active, enabled handler.
    static SceneObject* handlerObject(SceneObject* hit);
    void dispatch(SceneObject* target, void (PointerHandler::*event)(PointerEvent&), PointerEvent& e);
    void handlePointer();
    void handleTyping();
    /// The press target for a press at `point`: UI first, then the world ray cast.
    SceneObject* pressTargetAt(glm::vec2 point, bool& overUi, bool& world, glm::vec3& worldPoint);

    World& world_;
    input::InputSystem& input_;
    std::optional<glm::ivec2> screenOverride_;
    // Raw pointers are safe: a canvas is listed exactly while it is enabled on an active object
    // and leaves in onDisable, which the world runs before destroying it.
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sortedScratch_;
    std::vector<Entry> entries_;
    std::vector<SceneObject*> hitScratch_;
    std::vector<PointerHandler*> handlerScratch_;
    WorldPointerRaycaster worldRaycaster_;

    // The press in progress.
    Ref<SceneObject> pressTarget_;
    bool pressActive_ = false;
    bool pressOwnedByDebugGui_ = false;
    bool pressOnWorld_ = false;
    bool dragging_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec3 pressWorldPoint_{0.0f};

    Ref<UiInputField> focused_;
    bool debugGuiEnabled_;
    UiDebugGui debugGui_;
};

}  // namespace engine::ui
