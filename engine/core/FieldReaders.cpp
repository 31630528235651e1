#include "engine/core/FieldReaders.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
const char* jsonTypeName(const Json& j) { return j.type_name(); }

bool fail(LoadContext& ctx, const char* expected, const Json& j) {
    ctx.error(std::string("expected ") + expected + ", found " + jsonTypeName(j));
    return false;
}

bool readFloats(const Json& j, float* out, size_t count, LoadContext& ctx, const char* expected) {
    if (!j.is_array() || j.size() != count) return fail(ctx, expected, j);
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return fail(ctx, expected, j);
        std::string why;
        const std::optional<float> v = toFloat(j[i], why);
        if (!v) {
            ctx.error(std::string("expected ") + expected + " within float range, found " + j[i].dump());
            return false;
        }
        out[i] = *v;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readField(const Json& j, bool& value, LoadContext& ctx) {
    if (!j.is_boolean()) return fail(ctx, "true or false", j);
    value = j.get<bool>();
    return true;
}

std::optional<long long> toInteger(const Json& j, std::string& why) {
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                   std::numeric_limits<long long>::max())) {
        why = "integer " + j.dump() + " is out of range";
        return std::nullopt;
    }
    if (j.is_number_integer()) return j.get<long long>();
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d == std::floor(d) && std::abs(d) < 9.0e15) return static_cast<long long>(d);
    }
    why = std::string("expected an integer, found ") + jsonTypeName(j);
    return std::nullopt;
}

bool readField(const Json& j, long long& value, LoadContext& ctx) {
    std::string why;
    const std::optional<long long> v = toInteger(j, why);
    if (!v) {
        ctx.error(why);
        return false;
    }
    value = *v;
    return true;
}

bool readField(const Json& j, int& value, LoadContext& ctx) {
    long long v = 0;
    if (!readField(j, v, ctx)) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ctx.error("integer " + std::to_string(v) + " does not fit 32 bits");
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool readField(const Json& j, unsigned& value, LoadContext& ctx) {
    long long v = 0;
    if (!readField(j, v, ctx)) return false;
    if (v < 0 || v > std::numeric_limits<unsigned>::max()) {
        ctx.error("integer " + std::to_string(v) + " is not an unsigned 32-bit value");
        return false;
    }
    value = static_cast<unsigned>(v);
    return true;
}

bool readField(const Json& j, double& value, LoadContext& ctx) {
    if (!j.is_number()) return fail(ctx, "a number", j);
    value = j.get<double>();
    return true;
}

std::optional<float> toFloat(const Json& j, std::string& why) {
    if (!j.is_number()) {
        why = std::string("expected a number, found ") + jsonTypeName(j);
        return std::nullopt;
    }
    const double d = j.get<double>();
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) {
        why = "expected a number within float range, found " + j.dump();
        return std::nullopt;
    }
    return static_cast<float>(d);
}

bool readField(const Json& j, float& value, LoadContext& ctx) {
    std::string why;
    const std::optional<float> v = toFloat(j, why);
    if (!v) {
        ctx.error(why);
        return false;
    }
    value = *v;
    return true;
}

bool readField(const Json& j, std::string& value, LoadContext& ctx) {
    if (!j.is_string()) return fail(ctx, "a string", j);
    value = j.get<std::string>();
    return true;
}

bool readField(const Json& j, glm::vec2& value, LoadContext& ctx) {
    return readFloats(j, &value.x, 2, ctx, "[x, y]");
}

bool readField(const Json& j, glm::vec3& value, LoadContext& ctx) {
    return readFloats(j, &value.x, 3, ctx, "[x, y, z]");
}

bool readField(const Json& j, glm::vec4& value, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) ok = false;
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                value = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        return false;
    }
    if (j.is_array() && j.size() == 3) {
        if (!readFloats(j, &value.x, 3, ctx, "[r, g, b] or [r, g, b, a]")) return false;
        value.w = 1.0f;
        return true;
    }
    return readFloats(j, &value.x, 4, ctx, "[r, g, b, a]");
}

bool readField(const Json& j, glm::quat& value, LoadContext& ctx) {
    glm::vec3 degrees;
    if (!readFloats(j, &degrees.x, 3, ctx, "Euler degrees [x, y, z]")) return false;
    const glm::vec3 r = glm::radians(degrees);
    value = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
            glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return true;
}

bool readField(const Json& j, std::shared_ptr<const Template>& value, LoadContext& ctx) {
    if (j.is_null()) {
        value.reset();
        return true;
    }
    if (!j.is_string()) return fail(ctx, "a template path", j);
    value = ctx.loadTemplate(j.get<std::string>());
    if (!value) {
        ctx.error("template \"" + j.get<std::string>() + "\" could not be loaded");
        return false;
    }
    return true;
}

bool readEnum(const Json& j, std::type_index type, int& value, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (info)
            for (const auto& [name, number] : info->enumValues)
                if (number == v) {
                    value = number;
                    return true;
                }
        if (!info) {
            value = static_cast<int>(v);
            return true;
        }
        ctx.error("value " + std::to_string(v) + " is not a " + info->name);
        return false;
    }
    if (j.is_string() && info) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, number] : info->enumValues)
            if (name == s) {
                value = number;
                return true;
            }
        std::string options;
        for (const auto& [name, number] : info->enumValues) options += (options.empty() ? "" : ", ") + name;
        ctx.error("\"" + s + "\" is not a " + info->name + " (one of: " + options + ")");
        return false;
    }
    return fail(ctx, info ? ("a " + info->name + " name or number").c_str() : "an integer", j);
}

bool readRecord(const Json& j, std::type_index type, void* record, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || info->kind != TypeKind::Record) {
        ctx.error(std::string("the record type ") + type.name() + " is not registered");
        return false;
    }
    if (!j.is_object()) return fail(ctx, ("a " + info->name + " object").c_str(), j);
    return readFields(j, *info, record, ctx, {});
}

std::unique_ptr<DataObject> readDataObject(const Json& j, std::type_index base, LoadContext& ctx) {
    const TypeRegistry& registry = TypeRegistry::instance();
    const TypeInfo* baseInfo = registry.find(base);
    const std::string baseName = baseInfo ? baseInfo->name : "data object";
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.error("expected {\"type\": \"<a " + baseName + " type>\", ...fields}");
        return nullptr;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = registry.find(typeName);
    if (!info || info->kind != TypeKind::DataObject) {
        ctx.error("unknown type \"" + typeName + "\"");
        return nullptr;
    }
    if (baseInfo && !info->derivesFrom(*baseInfo)) {
        ctx.error("\"" + typeName + "\" is not a " + baseName);
        return nullptr;
    }
    if (!info->createDataObject) {
        ctx.error("\"" + typeName + "\" is abstract");
        return nullptr;
    }
    std::unique_ptr<DataObject> object = info->createDataObject();
    const std::string outer = ctx.fieldPath;
    const bool ok = readFields(j, *info, object.get(), ctx, {"type"});
    ctx.fieldPath = outer;
    if (!ok) return nullptr;
    return object;
}

bool isJsonArray(const Json& j) { return j.is_array(); }
size_t jsonArraySize(const Json& j) { return j.is_array() ? j.size() : 0; }
const Json& jsonArrayAt(const Json& j, size_t index) { return j[index]; }

bool expectArray(const Json& j, LoadContext& ctx) {
    if (j.is_array()) return true;
    return fail(ctx, "a list", j);
}

void readReference(const Json& j, LoadContext& ctx, std::function<bool(SceneObject*, std::string&)> accept) {
    if (j.is_null()) {
        std::string unused;
        accept(nullptr, unused);
        return;
    }
    if (!j.is_string()) {
        fail(ctx, "an object path", j);
        return;
    }
    ctx.deferReference(j.get<std::string>(), std::move(accept));
}

const char* registeredTypeName(std::type_index type) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    return info ? info->name.c_str() : type.name();
}

}  // namespace engine
