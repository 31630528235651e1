#include "engine/core/Template.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& cache() {
    // Per thread: a world and the templates it instantiates stay on one thread, so worlds on
    // other threads never race on the map or see a template before it is validated.
    thread_local std::map<std::string, std::shared_ptr<const Template>, std::less<>> c;
    return c;
}

// Builds the tree unplaced and resolves its references; nullptr (tree discarded) on any error.
SceneObject* buildTree(World& world, const Template& tmpl, Transform* parent) {
    LoadContext ctx(tmpl.path());
    SceneObject* root = buildObject(world, tmpl.data(), parent, nullptr, ctx);
    if (root) {
        ctx.setRoots({root});
        ctx.resolveReferences();
    }
    if (ctx.hasErrors()) {
        if (root) world.destroyImmediate(root);
        return nullptr;
    }
    return root;
}

// A broken template is refused when it is loaded, not on its first use in a match.
bool validate(const Template& tmpl) {
    World* world = World::current();
    if (!world) return true;
    SceneObject* probe = buildTree(*world, tmpl, nullptr);
    if (!probe) return false;
    world->destroyImmediate(probe);
    return true;
}
}  // namespace

Template::Template(std::string path, std::unique_ptr<Json> data) : path_(std::move(path)), data_(std::move(data)) {}
Template::~Template() = default;

std::shared_ptr<const Template> Template::fromText(std::string_view text, std::string sourceName) {
    auto json = std::make_unique<Json>(Json::parse(text, nullptr, false));
    if (json->is_discarded()) {
        log::error(sourceName + ": not valid JSON");
        return nullptr;
    }
    auto tmpl = std::make_shared<Template>(std::move(sourceName), std::move(json));
    if (!validate(*tmpl)) return nullptr;
    return tmpl;
}

std::shared_ptr<const Template> Template::load(std::string_view contentPath) {
    if (auto it = cache().find(contentPath); it != cache().end()) return it->second;
    const std::optional<std::string> full = resolveContentPath(contentPath);
    if (!full) {
        log::error(std::string(contentPath) + ": template paths must stay inside the content folder");
        return nullptr;
    }
    std::string error;
    const std::optional<std::string> text = readTextFile(*full, error);
    if (!text) {
        log::error(std::string(contentPath) + ": " + error);
        return nullptr;
    }
    auto json = std::make_unique<Json>(Json::parse(*text, nullptr, false));
    if (json->is_discarded()) {
        log::error(std::string(contentPath) + ": not valid JSON");
        return nullptr;
    }
    auto tmpl = std::make_shared<Template>(std::string(contentPath), std::move(json));
    // Cache before validating, so a template that (wrongly) contains itself meets the depth
    // limit instead of recursing through load.
    cache()[std::string(contentPath)] = tmpl;
    if (!validate(*tmpl)) {
        cache().erase(std::string(contentPath));
        return nullptr;
    }
    return tmpl;
}

void Template::clearCache() { cache().clear(); }

SceneObject* Template::instantiate(World& world, Transform* parent, const glm::vec3* position, const glm::quat* rotation) const {
    SceneObject* root = buildTree(world, *this, parent);
    if (!root) {
        log::error("Could not instantiate " + path_ + ": its data is broken.");
        return nullptr;
    }
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    world.placeTree(*root);
    return root;
}

}  // namespace engine
