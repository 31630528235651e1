#pragma once
// Particle system settings from JSON. A file holds one system object; "children" nest further
// system objects. Every field is optional (the defaults of ParticleSystemSettings apply):
//
//   { "name": "Sparks", "duration": 1.5, "looping": false, "prewarm": false, "startDelay": 0,
//     "startLifetime": 0.8  or  [0.5, 1.0],  "startSpeed": ..., "startSize": ...,   (ranges)
//     "startColour": [1, 0.8, 0.2, 1], "gravityModifier": 1, "maxParticles": 200,
//     "emissionRate": 40, "bursts": [{"time": 0, "count": 30}],
//     "shape": {"type": "cone", "angle": 25, "radius": 0.2}     (angle in degrees)
//            | {"type": "sphere", "radius": 1} | {"type": "box", "size": [1, 1, 1]} | {"type": "point"},
//     "simulationSpace": "local" | "world",
//     "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
//     "colourOverLifetime": [{"time": 0, "colour": [1, 1, 1, 1]}, {"time": 1, "colour": [1, 1, 1, 0]}],
//     "position": [0, 1, 0], "rotation": [0, 90, 0],   (a child's pose on its parent; degrees)
//     "children": [ { ... }, ... ] }
//
// Errors are logged as "<file>: <object path>.<field>: <what was expected>", where the object
// path is "/<root name>/<child name>..." (a child without a name is "children[i]"), and the
// result is empty. Unknown fields are logged as warnings and ignored.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LoadContext.h"
#include "engine/particles/ParticleSystemSettings.h"

namespace engine {

/// `fileName` is used in log lines, and its stem names a root without "name".
std::optional<ParticleSystemSettings> parseParticleSystemSettings(std::string_view jsonText,
                                                                  std::string_view fileName);
std::optional<ParticleSystemSettings> loadParticleSystemSettings(const std::string& path);

/// A component field of settings in scene or template data, written either inline as a system
/// object (the format above) or as a content path to a file of that format:
///   "settings": {"duration": 1, "bursts": [{"time": 0, "count": 20}]}
///   "settings": "effects/hit.json"
/// Inline errors name the data file, object, component and the field inside the settings
/// ("arena.json: /Hit:ParticleSystemComponent.settings.children[0].duration: expected seconds > 0");
/// a file's errors add the effect file and its system path after that. An inline root without a
/// "name" is named by the object path. Files are parsed once per thread and cached by path.
bool readField(const Json& j, ParticleSystemSettings& value, LoadContext& ctx);
/// Forgets the effect files cached on the calling thread (tests, content reloads).
void clearParticleSettingsCache();

}  // namespace engine
