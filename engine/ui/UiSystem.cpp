/*
 * Flattens the canvases' object trees into one list of entries in draw order, which drawing reads
 * forwards and hit testing backwards. Each ray cast and each contribute() rebuilds that list, so a
 * reference into it must not be held across those calls. A press picks one target object, and that
 * object receives the later drag, release and click events wherever the pointer goes. Focus,
 * typing and the debug buttons share the same frame step, whose order decides which field gets the
 * text.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/CachedCast.h"
#include "engine/core/DebugGui.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputField.h"

#include <algorithm>

namespace engine::ui {

namespace {
#ifdef NDEBUG
constexpr bool kDebugGuiByDefault = false;
#else
constexpr bool kDebugGuiByDefault = true;
#endif

// Gives the first active graphic that accepts ray casts, or null. Objects with only a rectangle or
// a switched-off raycastTarget therefore let the pointer through to what lies behind them.
UiGraphic* hittableGraphic(const SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* g = cachedCast<UiGraphic>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled()) return g;
    return nullptr;
}
}  // namespace

UiSystem::UiSystem(World& world)
    : world_(world), input_(world.getOrAddSystem<input::InputSystem>()), debugGuiEnabled_(kDebugGuiByDefault) {
    // The scratch vectors keep their capacity between frames, so small UIs run without allocating
    // here.
    canvases_.reserve(16);
    sortedScratch_.reserve(16);
    entries_.reserve(128);
    hitScratch_.reserve(16);
    handlerScratch_.reserve(8);
    world_.setUiRaycaster(this);
}

UiSystem::~UiSystem() {
    // The input system may already be gone (the world drops its systems together): only the
    // world's seam is touched here.
    if (world_.uiRaycaster() == this) world_.setUiRaycaster(nullptr);
}

UiSystem& UiSystem::of(World& world) { return world.getOrAddSystem<UiSystem>(world); }

glm::vec2 UiSystem::screenSize() const {
    if (screenOverride_) return glm::vec2(*screenOverride_);
    return glm::vec2(input_.state().screenSize());
}

// ---- canvases and layout ---------------------------------------------------------------------

void UiSystem::add(Canvas& canvas) {
    // Adding a canvas twice has no effect, and the list keeps the order of adding, which decides
    // ties in sort order.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it != canvases_.end()) canvases_.erase(it);
}

void UiSystem::layout() {
    // Cleared before the size check, so a zero screen leaves no old entries to be hit or drawn.
    entries_.clear();
    const glm::vec2 screen = screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;

    // Insertion sort by sort order, stable for equal orders (enable order); a handful of
    // canvases, and unlike std::stable_sort it never allocates.
    sortedScratch_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled()) continue;
        auto at = sortedScratch_.end();
        while (at != sortedScratch_.begin() && (*(at - 1))->sortOrder > canvas->sortOrder) --at;
        // The strict comparison keeps ties in order: with sort orders 0, 5, 0 the third canvas
        // moves in front of the 5 and stops behind the first 0.
        sortedScratch_.insert(at, canvas);
    }
    const PixelRect screenRect{glm::vec2(0.0f), screen};
    for (Canvas* canvas : sortedScratch_)
        visit(canvas->sceneObject(), screenRect, glm::vec2(canvas->computeScaleFactor(screen)), true);
}

void UiSystem::visit(SceneObject& object, const PixelRect& parentRect, glm::vec2 unitScale, bool isCanvasRoot) {
    if (!object.activeInHierarchy()) return;
    // Puts whatever sits under a canvas on the UI layer, including objects added since the last
    // layout.
    if (object.layer() != layers::kUI) object.setLayer(layers::kUI);
    PixelRect rect = parentRect;
    glm::vec2 scale = unitScale;
    if (UiRect* r = object.getComponent<UiRect>()) {
        // The canvas itself always covers the screen.
        if (!isCanvasRoot) {
            rect = UiRect::layout(parentRect, unitScale, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition,
                                  r->sizeDelta, r->scale);
            // Scales multiply down the tree: 2 pixels per unit under a scale of 0.5 gives the
            // children 1 pixel per unit.
            scale = unitScale * r->scale;
        }
        r->screenRect_ = rect;
        r->unitScale_ = scale;
    }
    // Parents go in before their children and earlier siblings before later ones, which is back to
    // front.
    entries_.push_back(Entry{&object, rect, scale});
    for (Transform* child : object.transform().children()) {
        SceneObject& c = child->sceneObject();
        // Without this skip a nested canvas would be entered twice, once here and once from
        // layout(), and would be drawn twice.
        if (isEnabledCanvas(c)) continue;  // laid out as a canvas of its own
        visit(c, rect, scale, false);
    }
}

bool UiSystem::isEnabledCanvas(const SceneObject& object) const {
    // The listed canvases are exactly the enabled ones on active objects: a few pointer
    // compares instead of a type search through the components of every UI object, twice a frame.
    for (const Canvas* canvas : canvases_)
        if (&canvas->sceneObject() == &object && !canvas->isDestroyRequested()) return true;
    return false;
}

// ---- hit testing -------------------------------------------------------------------------------

void UiSystem::raycastAt(glm::vec2 point, std::vector<SceneObject*>& hits) {
    hits.clear();
    layout();
    // Walking backwards puts the topmost object first, which pressTargetAt() relies on when it
    // takes front().
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->rect.contains(point) && hittableGraphic(*it->object)) hits.push_back(it->object);
}

void UiSystem::raycastAtPointer(std::vector<SceneObject*>& hits) { raycastAt(input_.state().mousePosition(), hits); }

bool UiSystem::isPointerOverUi() {
    raycastAtPointer(hitScratch_);
    return !hitScratch_.empty();
}

// Climbs from the hit object to the nearest one with a live handler, so a press on a plain label
// inside a button reaches the button. Null when hit is null or no ancestor handles pointers.
SceneObject* UiSystem::handlerObject(SceneObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        SceneObject& object = t->sceneObject();
        for (const auto& c : object.components())
            if (c->isActiveAndEnabled() && cachedCast<PointerHandler>(c.get())) return &object;
    }
    return nullptr;
}

SceneObject* UiSystem::pressTargetAt(glm::vec2 point, bool& overUi, bool& worldHit, glm::vec3& worldPoint) {
    overUi = false;
    worldHit = false;
    worldPoint = glm::vec3(0.0f);
    raycastAt(point, hitScratch_);
    if (!hitScratch_.empty()) {
        overUi = true;
        // Only the frontmost hit counts. If neither it nor its parents have a handler the result
        // is null, and the world behind is not asked, so a plain panel blocks the press.
        return handlerObject(hitScratch_.front());
    }
    if (!worldRaycaster_) return nullptr;
    const WorldPointerHit hit = worldRaycaster_(point);
    if (!hit.object) return nullptr;
    worldHit = true;
    worldPoint = hit.point;
    return handlerObject(hit.object);
}

// ---- dispatch ----------------------------------------------------------------------------------

void UiSystem::dispatch(SceneObject* target, void (PointerHandler::*event)(PointerEvent&), PointerEvent& e) {
    // Callers may pass a null target, as a press on empty space does.
    if (!target) return;
    // Collected first: a handler may add components to its object while it runs. Destruction is
    // deferred to the end of the frame, so the pointers stay valid through the loop.
    handlerScratch_.clear();
    for (const auto& c : target->components())
        if (auto* h = cachedCast<PointerHandler>(c.get()); h && c->isActiveAndEnabled()) handlerScratch_.push_back(h);
    e.target = target;
    for (size_t i = 0; i < handlerScratch_.size(); ++i) (handlerScratch_[i]->*event)(e);
}

void UiSystem::handlePointer() {
    const input::InputState& state = input_.state();
    const glm::vec2 p = state.mousePosition();
    // Reads the members at the time of each call, so dragging_ must be set before the onDragBegin
    // event is built for that event to report a drag.
    auto event = [&] {
        PointerEvent e;
        e.position = p;
        e.pressPosition = pressPosition_;
        e.delta = state.mouseDelta();
        e.worldTarget = pressOnWorld_;
        e.worldPosition = pressWorldPoint_;
        e.dragging = dragging_;
        return e;
    };
    // A button that is simply not held also counts as released, which ends a press whose release
    // event never arrived.
    const bool released = state.mouseButtonReleasedThisFrame() || !state.mouseButtonHeld();
    const bool pressed = state.mouseButtonPressedThisFrame();

    // 1. Motion of the press in progress, also in its release frame (so the last position of a
    //    drag arrives before the release), but not when a new press in this frame moved the pointer.
    if (pressActive_ && !pressOwnedByDebugGui_ && !(released && pressed)) {
        if (SceneObject* target = pressTarget_.get()) {
            // Measured in a straight line from the press point: with the default threshold of 10,
            // an offset of (6, 8) has length 10 and starts the drag.
            if (!dragging_ && glm::length(p - pressPosition_) >= dragThreshold) {
                dragging_ = true;
                PointerEvent begin = event();
                dispatch(target, &PointerHandler::onDragBegin, begin);
                PointerEvent drag = event();
                dispatch(target, &PointerHandler::onDrag, drag);
            } else if (dragging_ && state.mouseDelta() != glm::vec2(0.0f)) {
                PointerEvent drag = event();
                dispatch(target, &PointerHandler::onDrag, drag);
            }
        }
    }

    // 2. Release. A release reported with a new press in one frame ends the older press.
    if (pressActive_ && released) {
        SceneObject* target = pressOwnedByDebugGui_ ? nullptr : pressTarget_.get();
        if (target) {
            PointerEvent up = event();
            dispatch(target, &PointerHandler::onPointerUp, up);
            if (dragging_) {
                PointerEvent end = event();
                dispatch(target, &PointerHandler::onDragEnd, end);
            }
            // Locals take the results of this ray cast, so the press's own world flag and point
            // stay as they were for the click event.
            bool overUi = false, worldHit = false;
            glm::vec3 worldPoint;
            // A release without a release event is a press lost (focus, cancel): no click.
            if (state.mouseButtonReleasedThisFrame() && pressTargetAt(p, overUi, worldHit, worldPoint) == target) {
                PointerEvent click = event();
                dispatch(target, &PointerHandler::onPointerClick, click);
            }
        }
        // Reset only after the events have gone out, since the release, drag end and click events
        // still read this state.
        pressActive_ = false;
        pressOwnedByDebugGui_ = false;
        pressOnWorld_ = false;
        dragging_ = false;
        pressTarget_.reset();
    }

    // 3. A new press.
    if (pressed) {
        pressActive_ = true;
        dragging_ = false;
        pressPosition_ = p;
        // Asked before this frame's debug pass begins, so the answer rests on what the debug GUI
        // kept from an earlier one. An owned press sends no widget events and leaves the text
        // focus alone.
        pressOwnedByDebugGui_ = debugGuiEnabled_ && debugGui_.ownsPress(p);
        if (pressOwnedByDebugGui_) return;
        bool overUi = false;
        SceneObject* target = pressTargetAt(p, overUi, pressOnWorld_, pressWorldPoint_);
        pressTarget_ = Ref<SceneObject>(target);
        // Pressing anything but the focused field ends its edit, empty space included. This
        // happens before onPointerDown, so the old field's onEndEdit comes first.
        if (UiInputField* field = focused_.get(); field && &field->sceneObject() != target) setFocus(nullptr);
        PointerEvent down = event();
        dispatch(target, &PointerHandler::onPointerDown, down);
    }
}

// ---- text focus --------------------------------------------------------------------------------

UiInputField* UiSystem::focusedInputField() const { return focused_.get(); }

// Setting the same field again returns early, so its edit does not end. The hook runs last, when
// focused_ already holds the new field, so a listener sees the finished change and may move the
// focus again.
void UiSystem::setFocus(UiInputField* field) {
    UiInputField* old = focused_.get();
    if (old == field) return;
    focused_ = Ref<UiInputField>(field);
    if (field) input_.startTextInput();
    else input_.stopTextInput();
    if (old) old->onEndEdit.invoke(old->text);
}

void UiSystem::handleTyping() {
    UiInputField* field = focused_.get();
    if (!field) return;
    // A field that is disabled or made non-interactable while focused loses the focus here and
    // gets none of this frame's text.
    if (!field->isActiveAndEnabled() || !field->interactable) {
        setFocus(nullptr);
        return;
    }
    const input::InputState& state = input_.state();
    // Text is handed over before the keys are looked at, so characters typed in the same frame as
    // Return reach the field before its edit ends.
    if (!input_.typedText().empty()) field->appendText(input_.typedText());
    if (state.keyPressedThisFrame(input::Key::Backspace)) field->deleteBackward();
    if (state.keyPressedThisFrame(input::Key::Return) || state.keyPressedThisFrame(input::Key::Escape)) setFocus(nullptr);
}

// ---- debug buttons, drawing, frame -----------------------------------------------------------

void UiSystem::setDebugGuiEnabled(bool enabled) {
    debugGuiEnabled_ = enabled;
    if (!enabled) debugGui_.clear();
}

void UiSystem::contribute(render::RenderList& list) {
    layout();
    // Entries are already back to front, and graphics on the same object draw in component order.
    for (const Entry& entry : entries_)
        for (const auto& c : entry.object->components())
            if (auto* g = cachedCast<UiGraphic>(c.get()); g && g->isActiveAndEnabled())
                g->draw(list, entry.rect, entry.unitScale);
    if (debugGuiEnabled_) debugGui_.emit(list);
}

void UiSystem::contribute(render::RenderList& list, const render::Camera&) { contribute(list); }

void UiSystem::frame(float, float) {
    layout();
    // Typing comes before the pointer, so this frame's text goes to the field that was focused
    // before a press in the same frame moves the focus.
    handleTyping();
    handlePointer();
    if (debugGuiEnabled_) {
        debugGui_.begin(input_.state(), screenSize());
        runDebugGui(world_, debugGui_);
    }
}

}  // namespace engine::ui
