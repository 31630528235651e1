#pragma once
// Data bindings of the UI components (Canvas, UiRect, UiImage, UiText, UiButton, UiSlider,
// UiInputField, PointerEventHooks) and their enumerations, by name.

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

/// Registers every UI component and enumeration. Call once at start-up (again is harmless).
void registerUiTypes(TypeRegistry& registry);

}  // namespace engine::ui
