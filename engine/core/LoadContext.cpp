#include "engine/core/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

std::string LoadContext::location() const {
    std::string where = file_ + ": " + (objectPath.empty() ? "/" : objectPath);
    if (!componentType.empty()) where += ":" + componentType;
    if (!fieldPath.empty()) where += "." + fieldPath;
    return where;
}

void LoadContext::error(std::string_view message) {
    std::string line = location() + ": " + std::string(message);
    log::error(line);
    errors_.push_back(std::move(line));
}

void LoadContext::deferReference(std::string path, Assign assign) {
    pending_.push_back(Pending{std::move(path), currentObject_, location(), std::move(assign)});
}

SceneObject* LoadContext::resolvePath(std::string_view path, SceneObject* from) const {
    Transform* current = nullptr;
    auto nextSegment = [&path]() {
        const size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        return segment;
    };
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        const std::string_view rootName = nextSegment();
        for (SceneObject* root : roots_)
            if (root->name() == rootName) {
                current = &root->transform();
                break;
            }
        if (!current) return nullptr;
    } else {
        if (!from) return nullptr;
        current = &from->transform();
    }
    while (!path.empty() && current) {
        const std::string_view segment = nextSegment();
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            current = current->parent();
            continue;
        }
        current = current->find(segment);
    }
    return current ? &current->sceneObject() : nullptr;
}

void LoadContext::resolveReferences() {
    for (Pending& p : pending_) {
        SceneObject* target = resolvePath(p.path, p.from);
        std::string whyNot;
        if (!target) {
            whyNot = "no object at path \"" + p.path + "\"";
        } else if (p.assign(target, whyNot)) {
            continue;
        } else {
            whyNot = "object \"" + p.path + "\" " + whyNot;
        }
        std::string line = p.where + ": " + whyNot;
        log::error(line);
        errors_.push_back(std::move(line));
    }
    pending_.clear();
}

std::shared_ptr<const Template> LoadContext::loadTemplate(std::string_view path) { return Template::load(path); }

}  // namespace engine
