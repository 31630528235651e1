#pragma once
// The loaded animation assets by name: clips, controllers and override controllers. Controllers
// resolve their clips, and overrides their base, through the library, so clips load first.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine::anim {

class AnimationLibrary {
public:
    /// Loads every "*.clip.json", then "*.controller.json", then "*.override.json" of a folder
    /// (not recursive, in name order). Returns how many files failed; each failure is logged.
    int loadDirectory(const std::string& folder);

    /// Each returns false (after logging why) when the file is broken; nothing is added then.
    /// A name that is already taken is replaced, with a warning.
    bool loadClipFile(const std::string& path);
    bool loadControllerFile(const std::string& path);
    bool loadOverrideFile(const std::string& path);

    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addController(std::shared_ptr<const AnimatorController> controller);

    /// Null when there is none of that name. Override controllers are found here too.
    std::shared_ptr<const AnimationClip> clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> controller(std::string_view name) const;

    std::size_t clipCount() const { return clips_.size(); }
    std::size_t controllerCount() const { return controllers_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine::anim
