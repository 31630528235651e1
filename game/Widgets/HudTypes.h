#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the arena HUD's widgets (VirtualStickView, HoldButton, ScreenAnchor) for designer data.
void RegisterHudTypes(engine::TypeRegistry& registry);
