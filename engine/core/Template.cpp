/*
 * Turns JSON descriptions of object trees into prototypes and stamps copies of them into a world.
 * Loading goes from cache lookup through path resolution and file reading to compile, which fills
 * prototype_. Instantiating goes through buildCopy, which builds the tree and resolves its
 * references, and ends with the pose being set and the tree placed. A template must be compiled
 * before it can be copied.
 */
#include "engine/core/Template.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/ObjectCompiler.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& cache() {
    // Per thread: a world and the templates it instantiates stay on one thread, so worlds on
    // other threads never race on the map or see a template before it is validated.
    thread_local std::map<std::string, std::shared_ptr<const Template>, std::less<>> c;
    return c;
}
}  // namespace

Template::Template(std::string path) : path_(std::move(path)) {}
Template::~Template() = default;

bool Template::compile(std::string_view text) {
    // Parsing runs with exceptions turned off, so malformed text comes back as a discarded value.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        log::error(path_ + ": not valid JSON");
        return false;
    }
    LoadContext ctx(path_);
    prototype_ = compileTemplateRoot(json, ctx);
    return prototype_ != nullptr;
}

std::shared_ptr<const Template> Template::fromText(std::string_view text, std::string sourceName) {
    auto tmpl = std::make_shared<Template>(std::move(sourceName));
    if (!tmpl->compile(text)) return nullptr;
    return tmpl;
}

std::shared_ptr<const Template> Template::load(std::string_view contentPath) {
    // A hit may be a template that is still compiling, whose prototype_ is null; instantiate
    // checks for that.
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
    auto tmpl = std::make_shared<Template>(std::string(contentPath));
    // Cached while it compiles, so a template that (wrongly) contains itself finds itself
    // uncompiled instead of recursing through load.
    cache()[std::string(contentPath)] = tmpl;
    if (!tmpl->compile(*text)) {
        // A failed template must leave the cache, or later loads would return it uncompiled
        // instead of reading the file again.
        cache().erase(std::string(contentPath));
        return nullptr;
    }
    return tmpl;
}

void Template::clearCache() { cache().clear(); }

SceneObject& Template::buildCopy(World& world, Transform* parent, Scene* scene, bool& ok) const {
    // Moving the spare context out leaves the member null, so a nested copy of the same template
    // makes its own rather than resetting this one. This changes state in a const method.
    std::unique_ptr<LoadContext> ctx = std::move(spareContext_);
    if (ctx)
        ctx->reset();
    else
        ctx = std::make_unique<LoadContext>(path_);
    SceneObject* root = buildObject(world, *prototype_, parent, scene, *ctx);
    // References are resolved once the whole tree exists, so they may point to objects built later
    // than their holder.
    ctx->setRoot(root);
    ctx->resolveReferences();
    ok = !ctx->hasErrors();
    spareContext_ = std::move(ctx);
    return *root;
}

SceneObject* Template::instantiate(World& world, Transform* parent, const glm::vec3* position, const glm::quat* rotation) const {
    if (!prototype_) {
        log::error("Could not instantiate " + path_ + ": it is still being compiled.");
        return nullptr;
    }
    bool ok = true;
    SceneObject& root = buildCopy(world, parent, nullptr, ok);
    if (!ok) {
        // The broken copy is removed before placeTree, so it is never placed.
        world.destroyImmediate(&root);
        log::error("Could not instantiate " + path_ + ": its data is broken.");
        return nullptr;
    }
    // The pose is set before placing, so the tree is already in position when the world places it.
    // A null pointer keeps the template's own value.
    if (position) root.transform().setPosition(*position);
    if (rotation) root.transform().setRotation(*rotation);
    world.placeTree(root);
    return &root;
}

}  // namespace engine
