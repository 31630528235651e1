#pragma once
// State of one data load (a scene or a template): where we are, for error messages, and the
// references to resolve once every object of the file exists.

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

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    // Where the reader is: object path ("/Arena/Spawner"), component type and field path.
    std::string objectPath;
    std::string componentType;
    std::string fieldPath;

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
    void deferReference(std::string path, Assign assign);

    /// Object paths start at the file's roots ("/Root/Child") or at the object whose field
    /// refers ("Child", "../Sibling", ".").
    void setCurrentObject(SceneObject* object) { currentObject_ = object; }
    SceneObject* currentObject() const { return currentObject_; }
    void setRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }
    /// Resolves every deferred reference; reports each one that fails.
    void resolveReferences();

    /// Loads (cached) a template file referenced from this data.
    std::shared_ptr<const Template> loadTemplate(std::string_view path);

private:
    struct Pending {
        std::string path;
        SceneObject* from;
        std::string where;  // the error prefix at the time the reference was read
        Assign assign;
    };
    std::string location() const;
    SceneObject* resolvePath(std::string_view path, SceneObject* from) const;

    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    std::vector<SceneObject*> roots_;
    SceneObject* currentObject_ = nullptr;
};

}  // namespace engine
