/*
 * Fills two name-to-asset maps from JSON files and hands out shared pointers to their contents. A
 * file goes through a loader function and, if it parses, into the map under the name inside the
 * asset, not its file name. The loaders get lambdas that look names up in the same maps, so
 * whatever a file refers to must be registered before it is loaded.
 */
#include "engine/animation/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/animation/AnimationLoader.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace {
// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix, and substr would then throw.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

int AnimationLibrary::loadDirectory(const std::string& folder) {
    std::string why;
    const std::optional<std::vector<std::string>> listed = contentSource().listFiles(folder, why);
    if (!listed) {
        log::error(folder + ": cannot list the animation folder (" + why + ")");
        // An unlistable folder counts as one failure, so 0 still means that nothing went wrong.
        return 1;
    }
    const std::vector<std::string>& files = *listed;
    int failures = 0;
    for (const std::string& f : files) {
        if (endsWith(f, ".clip.json") && !loadClipFile(f)) ++failures;
    }
    for (const std::string& f : files) {
        if (endsWith(f, ".controller.json") && !loadControllerFile(f)) ++failures;
    }
    for (const std::string& f : files) {
        if (endsWith(f, ".override.json") && !loadOverrideFile(f)) ++failures;
    }
    return failures;
}

bool AnimationLibrary::loadClipFile(const std::string& path) {
    auto c = loadAnimationClip(path);
    if (!c) return false;
    addClip(std::move(c));
    return true;
}

bool AnimationLibrary::loadControllerFile(const std::string& path) {
    // The lambda borrows this library just for the duration of the call.
    auto c = loadAnimatorController(path, [this](std::string_view n) { return clip(n); });
    if (!c) return false;
    addController(std::move(c));
    return true;
}

bool AnimationLibrary::loadOverrideFile(const std::string& path) {
    auto c = loadAnimatorOverrideController(
        path, [this](std::string_view n) { return controller(n); }, [this](std::string_view n) { return clip(n); });
    if (!c) return false;
    addController(std::move(c));
    return true;
}

void AnimationLibrary::addClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    // Replacing swaps the map's pointer; whoever holds the old clip keeps it alive and unchanged.
    auto [it, added] = clips_.insert_or_assign(c->name, c);
    if (!added) log::warning("AnimationLibrary: clip \"" + it->first + "\" loaded twice; the later one replaces it");
}

void AnimationLibrary::addController(std::shared_ptr<const AnimatorController> c) {
    if (!c) return;
    auto [it, added] = controllers_.insert_or_assign(c->name, c);
    if (!added) log::warning("AnimationLibrary: controller \"" + it->first + "\" loaded twice; the later one replaces it");
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

}  // namespace engine::anim
