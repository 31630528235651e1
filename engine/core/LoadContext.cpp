/*
 * Keeps the current place in the data for error texts and holds back references whose targets may
 * not exist yet. Building queues them in pending_ until resolveReferences looks them up among the
 * scene objects; compiling queues them in checks_ until checkReferences looks them up among the
 * prototypes. Each pass empties its queue and reports failures to the log and to errors_. The
 * roots must be set before resolveReferences runs, or paths with a leading slash find nothing.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPrototype.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

std::string LoadContext::location() const {
    std::string where = file_ + ": " + (objectPath.empty() ? "/" : objectPath);
    if (!componentType.empty()) where += ":" + componentType;
    if (!fieldPath.empty()) where += "." + fieldPath;
    return where;
}

void LoadContext::moveTo(const Location& where) {
    objectPath = where.objectPath;
    componentType = where.componentType;
    fieldPath = where.fieldPath;
}

void LoadContext::error(std::string_view message) {
    std::string line = location() + ": " + std::string(message);
    log::error(line);
    errors_.push_back(std::move(line));
}

void LoadContext::deferReference(std::string path, Assign assign, Accepts accepts) {
    // The location is taken now, because the reader will have moved on by the time the reference
    // is resolved.
    deferReferenceAt(std::move(path), location(), std::move(assign), std::move(accepts));
}

void LoadContext::deferReferenceAt(std::string path, std::string where, Assign assign, Accepts accepts) {
    // A forward_list never moves its nodes, so these addresses hold while further references are
    // added. A vector of strings would leave earlier entries dangling when it grew.
    const std::string& ownPath = ownStrings_.emplace_front(std::move(path));
    const std::string& ownWhere = ownStrings_.emplace_front(std::move(where));
    pending_.push_back(Pending{&ownPath, currentObject_, &ownWhere, std::move(assign), std::move(accepts)});
}

void LoadContext::deferCompiledReference(const std::string& path, const std::string& where, Assign assign) {
    // Only the addresses are kept, which spares copying both strings; a temporary passed here
    // would dangle.
    pending_.push_back(Pending{&path, currentObject_, &where, std::move(assign), {}});
}

void LoadContext::dropReferencesSince(size_t mark) {
    // With a mark of 3 and five references pending, entries 3 and 4 are dropped; a mark at the end
    // means nothing was added since.
    if (mark >= pending_.size()) return;
    if (currentPrototype_)
        for (size_t i = mark; i < pending_.size(); ++i)
            checks_.push_back(
                ReferenceCheck{*pending_[i].path, currentPrototype_, *pending_[i].where, std::move(pending_[i].accepts)});
    // Strings these entries had in ownStrings_ stay there until resolveReferences or reset clears
    // the list.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
}

// Without a slash the whole rest is the segment and the path becomes empty, which ends the loop in
// resolvePath.
std::string_view takePathSegment(std::string_view& path) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return segment;
}

// When the object was found, `whyNot` finishes the sentence that starts with its path, so the
// callbacks must word it as a continuation.
void LoadContext::reportUnresolved(const std::string& where, const std::string& path, bool found, const std::string& whyNot) {
    std::string line = where + ": " + (found ? "object \"" + path + "\" " + whyNot : "no object at path \"" + path + "\"");
    log::error(line);
    errors_.push_back(std::move(line));
}

// Picks the start by the leading slash, then walks the transforms one segment at a time. From an
// object Spawner under Arena, "../Door" steps up to Arena and looks for Door there. An empty
// relative path gives `from` itself.
SceneObject* LoadContext::resolvePath(std::string_view path, SceneObject* from) const {
    Transform* current = nullptr;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        const std::string_view rootName = takePathSegment(path);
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
        const std::string_view segment = takePathSegment(path);
        // Doubled or trailing slashes give empty segments, which stay at the same place just as
        // "." does.
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // A null parent ends the loop, so a path that climbs too far finds nothing.
            current = current->parent();
            continue;
        }
        current = current->find(segment);
    }
    return current ? &current->sceneObject() : nullptr;
}

void LoadContext::resolveReferences() {
    for (Pending& p : pending_) {
        SceneObject* target = resolvePath(*p.path, p.from);
        std::string whyNot;
        // `assign` runs only when a target was found; its refusal and a missing object share the
        // report below, told apart by `target`.
        if (target && p.assign(target, whyNot)) continue;
        reportUnresolved(*p.where, *p.path, target != nullptr, whyNot);
    }
    pending_.clear();
    ownStrings_.clear();
}

void LoadContext::checkReference(std::string path, Accepts accepts, std::string where) {
    if (where.empty()) where = location();
    checks_.push_back(ReferenceCheck{std::move(path), currentPrototype_, std::move(where), std::move(accepts)});
}

void LoadContext::checkReferences(const std::vector<const ObjectPrototype*>& roots) {
    for (const ReferenceCheck& check : checks_) {
        const ObjectPrototype* target = resolvePrototypePath(check.path, check.from, roots);
        std::string whyNot;
        // An empty `accepts` is tested first because calling an empty std::function throws.
        if (target && (!check.accepts || check.accepts(*target, whyNot))) continue;
        reportUnresolved(check.where, check.path, target != nullptr, whyNot);
    }
    checks_.clear();
}

void LoadContext::reset() {
    objectPath.clear();
    componentType.clear();
    fieldPath.clear();
    errors_.clear();
    pending_.clear();
    ownStrings_.clear();
    roots_.clear();
    currentObject_ = nullptr;
    currentPrototype_ = nullptr;
    checks_.clear();
}

std::shared_ptr<const Template> LoadContext::loadTemplate(std::string_view path) { return Template::load(path); }

}  // namespace engine
