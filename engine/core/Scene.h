#pragma once
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded scene: its root objects in sibling order. Objects kept across loads live in the
/// world's own persistent scene (build index -1).
class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex)
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }

private:
    friend class World;
    std::string name_;
    std::string path_;
    int buildIndex_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
