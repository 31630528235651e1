#pragma once
// State of one data load (a scene or a template): where we are, for error messages, and the
// references to resolve once every object of the file exists.
//
// A load runs twice over different things: compiling reads the data into a prototype (no scene
// objects exist; references are checked against the prototype's tree), and building makes
// objects from a prototype (references are resolved against the objects built).

#include <forward_list>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectId.h"

namespace engine {

using Json = nlohmann::json;
class Object;
class SceneObject;
class Template;
struct ObjectPrototype;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    const std::string& file() const { return file_; }

    // Where the reader is: object path ("/Arena/Spawner"), component type and field path.
    std::string objectPath;
    std::string componentType;
    std::string fieldPath;

    struct Location {
        std::string objectPath, componentType, fieldPath;
    };
    Location here() const { return {objectPath, componentType, fieldPath}; }
    void moveTo(const Location& where);
    /// "file: /Object/Path:Component.field", the prefix of an error at the current place.
    std::string location() const;

    /// Runs `read` with the field path extended by `key` ("material" -> "material.floats"),
    /// restoring it afterwards; returns what `read` returns.
    template <class F>
    bool atField(const std::string& key, F&& read) {
        const std::string outer = fieldPath;
        fieldPath = outer.empty() ? key : outer + "." + key;
        const bool ok = read();
        fieldPath = outer;
        return ok;
    }

    /// Records "file: /Object/Path:Component.field: message" and logs it as an error.
    void error(std::string_view message);
    bool hasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    /// A reference written as an object path, resolved after the whole file is built.
    /// `assign` receives the object found (a SceneObject) or nullptr for JSON null; it returns
    /// false with a reason when the object does not fit (for example lacks the component).
    using Assign = std::function<bool(SceneObject* target, std::string& whyNot)>;
    /// Whether `target`, the prototype at a reference's path, fits; false with a reason.
    using Accepts = std::function<bool(const ObjectPrototype& target, std::string& whyNot)>;
    /// `accepts`, when given, is the same test against a prototype (see dropReferencesSince).
    void deferReference(std::string path, Assign assign, Accepts accepts = {});
    /// The same with the error prefix given (a list entry read after its list).
    void deferReferenceAt(std::string path, std::string where, Assign assign, Accepts accepts = {});
    /// The same for compiled data: `path` and `where` (an error prefix) belong to a prototype,
    /// which outlives the build.
    void deferCompiledReference(const std::string& path, const std::string& where, Assign assign);
    /// References deferred so far; a mark for dropReferencesSince.
    size_t pendingReferences() const { return pending_.size(); }
    /// Forgets the references deferred since `mark`: what they would assign was discarded.
    /// While compiling, their paths (and `accepts`) are still checked against the prototype.
    void dropReferencesSince(size_t mark);

    /// Object paths start at the file's roots ("/Root/Child") or at the object whose field
    /// refers ("Child", "../Sibling", ".").
    void setCurrentObject(SceneObject* object) { currentObject_ = object; }
    SceneObject* currentObject() const { return currentObject_; }
    void setRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }
    void setRoot(SceneObject* root) { roots_.assign(1, root); }
    /// Resolves every deferred reference; reports each one that fails.
    void resolveReferences();

    // ---- compiling ----
    struct ReferenceCheck {
        std::string path;
        const ObjectPrototype* from;
        std::string where;
        Accepts accepts;  // empty: any object will do
    };
    /// The prototype being compiled; references read now start from it.
    void setCurrentPrototype(const ObjectPrototype* node) { currentPrototype_ = node; }
    const ObjectPrototype* currentPrototype() const { return currentPrototype_; }
    /// A reference in data being compiled, checked once the file's prototype is complete;
    /// `where` is the error prefix (default: the current location).
    void checkReference(std::string path, Accepts accepts, std::string where = {});
    /// Checks every recorded reference against the file's root prototypes; reports each failure.
    void checkReferences(const std::vector<const ObjectPrototype*>& roots);

    /// Forgets everything of the last load (errors included), keeping the file and the memory.
    void reset();

    /// Loads (cached) a template file referenced from this data.
    std::shared_ptr<const Template> loadTemplate(std::string_view path);

private:
    struct Pending {
        const std::string* path;
        SceneObject* from;
        const std::string* where;  // the error prefix at the time the reference was read
        Assign assign;
        Accepts accepts;
    };
    SceneObject* resolvePath(std::string_view path, SceneObject* from) const;
    void reportUnresolved(const std::string& where, const std::string& path, bool found, const std::string& whyNot);

    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    std::forward_list<std::string> ownStrings_;  // paths and prefixes of references read from JSON (stable)
    std::vector<SceneObject*> roots_;
    SceneObject* currentObject_ = nullptr;
    const ObjectPrototype* currentPrototype_ = nullptr;
    std::vector<ReferenceCheck> checks_;
};

/// Takes the first segment of an object path ("a" of "a/b/c", leaving "b/c").
std::string_view takePathSegment(std::string_view& path);

}  // namespace engine
