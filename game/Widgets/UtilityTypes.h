#pragma once
// Registers the small gameplay utilities for designer data: transformer, timer, randomizer,
// carousel selector, rigid-body follower, motor sound, renderer grid, pointer sweep, button
// content follower, blend weights, camera billboard, press vibration, background gradient,
// text setter, printer, pointer event recorder, flow notes and the sprite rescaler.
// (TransformFollower is registered with the presentation components.)

namespace engine {
class TypeRegistry;
}

void RegisterUtilityTypes(engine::TypeRegistry& registry);
