/*
 * Describes the UI's enums and components to the type registry, pairing names with member pointers
 * so that fields and methods can be reached by string. Only what is listed here is registered: a
 * new member needs its own line. The names are separate string literals, so renaming a C++ member
 * does not rename its entry, and changing a string changes the name that lookups must use.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventHooks.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiLandscapeRect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiVerticalLayout.h"

namespace engine::ui {

void registerUiTypes(TypeRegistry& registry) {
    // The numbers are written out by hand and have to equal the enumerators' values, because
    // nothing here derives them from the enum.
    registry.enumeration<CanvasScaleMode>("CanvasScaleMode",
                                          {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    registry.enumeration<UiFillMethod>("UiFillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}});
    // These values follow the declaration order of UiTextAlignment, which UiText::draw() also
    // depends on for its row and column arithmetic. Reordering the enum means changing both
    // places.
    registry.enumeration<UiTextAlignment>("UiTextAlignment", {{"TopLeft", 0},
                                                              {"Top", 1},
                                                              {"TopRight", 2},
                                                              {"Left", 3},
                                                              {"Center", 4},
                                                              {"Right", 5},
                                                              {"BottomLeft", 6},
                                                              {"Bottom", 7},
                                                              {"BottomRight", 8}});
    // The same order as the enum's declaration, so a direction inserted in the middle would shift
    // the values after it and call for new numbers here.
    registry.enumeration<UiSliderDirection>(
        "UiSliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

    registry.component<Canvas>("Canvas")
        .field("sortOrder", &Canvas::sortOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("followOrientation", &Canvas::followOrientation)
        .field("scaleFactor", &Canvas::scaleFactor);

    registry.component<UiVerticalLayout>("UiVerticalLayout")
        .field("spacing", &UiVerticalLayout::spacing)
        .field("padding", &UiVerticalLayout::padding);

    // Registers the same six field names as UiRect below, each bound to this class's own members.
    registry.component<UiLandscapeRect>("UiLandscapeRect")
        .field("anchorMin", &UiLandscapeRect::anchorMin)
        .field("anchorMax", &UiLandscapeRect::anchorMax)
        .field("pivot", &UiLandscapeRect::pivot)
        .field("anchoredPosition", &UiLandscapeRect::anchoredPosition)
        .field("sizeDelta", &UiLandscapeRect::sizeDelta)
        .field("scale", &UiLandscapeRect::scale);
    // The screen rectangle and unit scale are left out: they are results that each layout
    // overwrites, not settings.
    registry.component<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("scale", &UiRect::scale);

    // Registered ahead of UiImage and UiText, which both name it as their base.
    registry.component<UiGraphic>("UiGraphic")
        .field("color", &UiGraphic::color)
        .field("raycastTarget", &UiGraphic::raycastTarget)
        .method("SetAlpha", &UiGraphic::setAlpha);

    // Lists color and raycastTarget again next to the base name, so a field added to the UiGraphic
    // entry does not appear in this list by itself.
    registry.component<UiImage>("UiImage", "UiGraphic")
        .field("color", &UiImage::color)
        .field("raycastTarget", &UiImage::raycastTarget)
        .field("uvRect", &UiImage::uvRect)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillAmount", &UiImage::fillAmount)
        .field("cornerRadius", &UiImage::cornerRadius)
        .method("SetFillAmount", &UiImage::setFillAmount);

    // SetText goes through a lambda that converts the hook's argument to a string before calling
    // setText(). The text field is also registered directly, next to the method.
    registry.component<UiText>("UiText", "UiGraphic")
        .field("color", &UiText::color)
        .field("raycastTarget", &UiText::raycastTarget)
        .field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("alignment", &UiText::alignment)
        .field("bold", &UiText::bold)
        .methodFn("SetText", HookArgumentKind::String,
                  [](UiText& t, const HookArgument& a) { t.setText(detail::argumentAs<std::string>(a)); });

    // Both the settings and the onClick hook are registered as fields, while Click and
    // SetInteractable are methods that can be called by name.
    registry.component<UiButton>("UiButton")
        .field("interactable", &UiButton::interactable)
        .field("targetGraphic", &UiButton::targetGraphic)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor)
        .field("onClick", &UiButton::onClick)
        .method("SetInteractable", &UiButton::setInteractable)
        .method("Click", &UiButton::click);

    // Writing the value field by name stores the number as it is, with no clamping, redraw or
    // notification, until onEnable() constrains it. SetValue runs the full path: on a 0..1 slider
    // holding 0, an argument of 3 stores 1 and fires onValueChanged.
    registry.component<UiSlider>("UiSlider")
        .field("minValue", &UiSlider::minValue)
        .field("maxValue", &UiSlider::maxValue)
        .field("wholeNumbers", &UiSlider::wholeNumbers)
        .field("value", &UiSlider::value)
        .field("direction", &UiSlider::direction)
        .field("interactable", &UiSlider::interactable)
        .field("fillRect", &UiSlider::fillRect)
        .field("handleRect", &UiSlider::handleRect)
        .field("onValueChanged", &UiSlider::onValueChanged)
        .method("SetValue", &UiSlider::setValue);

    // SetText needs the same string conversion as in UiText, whereas Activate and Deactivate bind
    // straight to member functions.
    registry.component<UiInputField>("UiInputField")
        .field("text", &UiInputField::text)
        .field("characterLimit", &UiInputField::characterLimit)
        .field("interactable", &UiInputField::interactable)
        .field("textComponent", &UiInputField::textComponent)
        .field("placeholder", &UiInputField::placeholder)
        .field("onValueChanged", &UiInputField::onValueChanged)
        .field("onEndEdit", &UiInputField::onEndEdit)
        .methodFn("SetText", HookArgumentKind::String,
                  [](UiInputField& f, const HookArgument& a) { f.setText(detail::argumentAs<std::string>(a)); })
        .method("Activate", &UiInputField::activate)
        .method("Deactivate", &UiInputField::deactivate);

    // The registered names drop the Hook suffix of the C++ members, so "onDrag" refers to
    // onDragHook; onClick has the same name on both sides.
    registry.component<PointerEventHooks>("PointerEventHooks")
        .field("onPointerDown", &PointerEventHooks::onPointerDownHook)
        .field("onPointerUp", &PointerEventHooks::onPointerUpHook)
        .field("onClick", &PointerEventHooks::onClick)
        .field("onDragBegin", &PointerEventHooks::onDragBeginHook)
        .field("onDrag", &PointerEventHooks::onDragHook)
        .field("onDragEnd", &PointerEventHooks::onDragEndHook);
}

}  // namespace engine::ui
