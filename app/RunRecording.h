#pragma once
// A run's replay file (--record): what the run starts from, taken before its first scene loads,
// and at its end the final state's checksum and the file.

#include <optional>

#include "FinalState.h"
#include "RunOptions.h"
#include "engine/input/InputRecording.h"

namespace engine {
class World;
}

/// What the run about to start needs to be run again: the seed, the first scene, the content's
/// identity, the game's screen and the save file as it is now. Nullopt (with one error line)
/// when the content cannot be identified or the save file cannot be kept.
std::optional<engine::input::RunStart> captureRunStart(const RunOptions& options, glm::ivec2 screenSize);

/// Stops the world's recording, prints the final state and writes the replay file to
/// `options.record`. False when the file could not be written (logged).
bool finishRunRecording(engine::World& world, const RunOptions& options);
