#pragma once
// Reads clips, controllers and override controllers from JSON (the files under
// content/animation/). Every problem is logged as one error line
// "<source>: <object path>.<field>: <what is wrong>", and a file with any error loads nothing
// (null result). The formats are described in content/animation/README.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine::anim {

/// Finds an already loaded clip or controller by name; returns null when there is none.
using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view name)>;
using ControllerResolver = std::function<std::shared_ptr<const AnimatorController>(std::string_view name)>;

/// `sourceName` starts every error line (a file name, or a label for text built in code).
std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view jsonText, std::string_view sourceName);
std::shared_ptr<const AnimationClip> loadAnimationClip(const std::string& path);

/// States name their clips; `clips` resolves those names.
std::shared_ptr<const AnimatorController> parseAnimatorController(std::string_view jsonText,
                                                                  std::string_view sourceName,
                                                                  const ClipResolver& clips);
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& path, const ClipResolver& clips);

/// An override names its base controller and maps original clip names to replacement clip
/// names (or null for "no clip"); the result is ready to give to an animator.
std::shared_ptr<const AnimatorController> parseAnimatorOverrideController(std::string_view jsonText,
                                                                          std::string_view sourceName,
                                                                          const ControllerResolver& controllers,
                                                                          const ClipResolver& clips);
std::shared_ptr<const AnimatorController> loadAnimatorOverrideController(const std::string& path,
                                                                         const ControllerResolver& controllers,
                                                                         const ClipResolver& clips);

}  // namespace engine::anim
