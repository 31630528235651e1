/*
 * Turns JSON into ParticleSystemSettings trees, from a file, from text or from an object inline in
 * a component's data. All of these end in Reader, which walks a system and its children, checks
 * each value and passes problems to a Report callback, so each entry point decides how a message
 * is worded and where it goes. Absent fields keep the defaults of the settings struct. The first
 * error makes the whole result void, and callers must ask ok() before using it. Files named by
 * component data are also cached per thread once they have parsed.
 */
#include "engine/particles/ParticleSettingsLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/ContentSource.h"
#include "engine/core/DataDocument.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// The keys a system object may hold without a warning. A field newly read in Reader::system must
// be added here too, or data using it is reported as unknown although it takes effect.
constexpr const char* kKnownFields[] = {
    "name", "duration", "looping", "prewarm", "startDelay", "startLifetime", "startSpeed", "startSize",
    "startColour", "gravityModifier", "maxParticles", "emissionRate", "bursts", "shape", "simulationSpace",
    "sizeOverLifetime", "colourOverLifetime", "position", "rotation", "children",
};

// Receives the reader's first error or a warning: `location` is "<object path>.<field>".
using Report = std::function<void(bool isError, const std::string& location, std::string_view what)>;

// How a reader names the systems of a tree in its messages.
enum class PathStyle {
    Names,       // "/Sparks/Embers": a file of its own, named by the systems' names
    JsonFields,  // "settings.children[0]": settings inline in a component's data
};

// Reads one system object and its children; the first error is reported and ends the parse
// (the result is discarded).
class Reader {
public:
    Reader(PathStyle style, Report report) : style_(style), report_(std::move(report)) {}
    bool ok() const { return ok_; }

    // Reports only the first failure; later calls return at once. That lets system() run several
    // readers in a row without testing each result, since a follow-up failure cannot add a second
    // message.
    void fail(const std::string& path, const std::string& field, std::string_view what) {
        if (!ok_) return;
        ok_ = false;
        report_(true, path + "." + field, what);
    }

    // Writes `out` only on success, so a default already in it survives a bad value.
    bool number(const json& j, const std::string& path, const std::string& field, float& out) {
        std::string why;
        const std::optional<float> v = toFloat(j, why);
        if (!v) {
            fail(path, field, why);
            return false;
        }
        out = *v;
        return true;
    }

    // A number checked against [lo, hi] (loOpen: (lo, hi]); `rule` is the message on failure.
    // `prefix` names the enclosing object in messages ("shape.").
    void bounded(const json& obj, const std::string& path, const char* field, float& out, float lo, float hi,
                 bool loOpen, const char* rule, const std::string& prefix = {}) {
        const auto it = obj.find(field);
        if (it == obj.end()) return;
        float v = 0.0f;
        if (!number(*it, path, prefix + field, v)) return;
        // The lower bound is tested in negated form so that a NaN, for which every comparison is
        // false, is refused too. With loOpen and lo = 0, as for duration, 0 fails and 0.5 passes;
        // without it, 0 passes.
        if ((loOpen ? !(v > lo) : !(v >= lo)) || v > hi) {
            fail(path, prefix + field, rule);
            return;
        }
        out = v;
    }

    void boolean(const json& obj, const std::string& path, const char* field, bool& out) {
        const auto it = obj.find(field);
        if (it == obj.end()) return;
        // Numbers such as 0 and 1 are not taken as booleans.
        if (!it->is_boolean()) {
            fail(path, field, "expected true or false");
            return;
        }
        out = it->get<bool>();
    }

    bool integer(const json& j, const std::string& path, const std::string& field, int lo, int hi, int& out) {
        std::string why;
        // The type test comes first so that numbers written as fractions, even 5.0, are refused
        // rather than rounded. The bounds are compared as long long, before the cast to int, so a
        // huge value cannot wrap into the allowed range.
        const std::optional<long long> v = j.is_number_integer() ? toInteger(j, why) : std::nullopt;
        if (!v || *v < lo || *v > hi) {
            fail(path, field, "expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(*v);
        return true;
    }

    // A constant number or [min, max] with min <= max; each checked by `positive` (> 0) or >= 0.
    void range(const json& obj, const std::string& path, const char* field, FloatRange& out, bool positive,
               bool anySign = false) {
        const auto it = obj.find(field);
        if (it == obj.end()) return;
        FloatRange r;
        // A single number becomes a range of zero width: 2 is stored as min 2, max 2, while [1, 3]
        // keeps both ends.
        if (it->is_number()) {
            if (!number(*it, path, field, r.min)) return;
            r.max = r.min;
        } else if (it->is_array() && it->size() == 2) {
            if (!number((*it)[0], path, field, r.min) || !number((*it)[1], path, field, r.max)) return;
        } else {
            fail(path, field, "expected a number or [min, max]");
            return;
        }
        if (r.max < r.min) {
            fail(path, field, "expected [min, max] with min <= max");
            return;
        }
        // Checking min is enough, because max has already been shown to be no smaller. `anySign`
        // skips the test altogether and overrides `positive`; startSpeed uses it, so negative
        // speeds are allowed.
        if (!anySign && (positive ? !(r.min > 0.0f) : !(r.min >= 0.0f))) {
            fail(path, field, positive ? "expected values > 0" : "expected values >= 0");
            return;
        }
        out = r;
    }

    // Components are written straight into `out` as they are read, so a failure at the second one
    // leaves the first changed. This is acceptable because the failure also voids the whole
    // result.
    bool vec3(const json& j, const std::string& path, const std::string& field, glm::vec3& out) {
        if (!j.is_array() || j.size() != 3) {
            fail(path, field, "expected [x, y, z]");
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (!number(j[static_cast<std::size_t>(i)], path, field, out[i])) return false;
        }
        return true;
    }

    bool colour(const json& j, const std::string& path, const std::string& field, glm::vec4& out) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
            fail(path, field, "expected [r, g, b] or [r, g, b, a]");
            return false;
        }
        // Starts at 1 in every channel, so a three-channel colour comes out opaque: [1, 0.5, 0]
        // gives alpha 1.
        glm::vec4 c{1.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!number(j[i], path, field, c[static_cast<int>(i)])) return false;
            if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f) {
                fail(path, field, "expected channels in 0..1");
                return false;
            }
        }
        out = c;
        return true;
    }

    void shape(const json& obj, const std::string& path, EmitterShape& out) {
        const auto it = obj.find("shape");
        if (it == obj.end()) return;
        if (!it->is_object()) {
            fail(path, "shape", "expected an object");
            return;
        }
        const json& s = *it;
        const auto type = s.find("type");
        if (type == s.end() || !type->is_string()) {
            fail(path, "shape.type", "expected \"point\", \"sphere\", \"cone\" or \"box\"");
            return;
        }
        const std::string t = type->get<std::string>();
        // Built afresh and assigned only at the end, so fields the data omits take EmitterShape's
        // defaults. Radius, angle and size are read and checked for every type, whether or not the
        // chosen one has a use for them.
        EmitterShape shape;
        if (t == "point") {
            shape.type = EmitterShapeType::Point;
        } else if (t == "sphere") {
            shape.type = EmitterShapeType::Sphere;
        } else if (t == "cone") {
            shape.type = EmitterShapeType::Cone;
        } else if (t == "box") {
            shape.type = EmitterShapeType::Box;
        } else {
            fail(path, "shape.type", "expected \"point\", \"sphere\", \"cone\" or \"box\", got \"" + t + "\"");
            return;
        }
        bounded(s, path, "radius", shape.radius, 0.0f, 1e6f, false, "expected metres >= 0", "shape.");
        // Data gives degrees while the struct holds radians. The default is converted to degrees
        // first so that an absent "angle" passes through bounded() untouched and converts back.
        // The upper limit of 89.999 stands for the open end at 90, because bounded() includes its
        // upper bound.
        float degrees = glm::degrees(shape.angle);
        bounded(s, path, "angle", degrees, 0.0f, 89.999f, false, "expected degrees in [0, 90)", "shape.");
        // bounded() returns nothing, so ok_ is the only sign that radius or angle failed.
        if (!ok_) return;
        shape.angle = glm::radians(degrees);
        if (const auto size = s.find("size"); size != s.end()) {
            if (!vec3(*size, path, "shape.size", shape.boxSize)) return;
            if (shape.boxSize.x < 0.0f || shape.boxSize.y < 0.0f || shape.boxSize.z < 0.0f) {
                fail(path, "shape.size", "expected extents >= 0");
                return;
            }
        }
        out = shape;
    }

    void bursts(const json& obj, const std::string& path, float duration, std::vector<ParticleBurst>& out) {
        const auto it = obj.find("bursts");
        if (it == obj.end()) return;
        if (!it->is_array()) {
            fail(path, "bursts", "expected an array of {\"time\", \"count\"}");
            return;
        }
        // A given list replaces what was there instead of adding to it, and an empty array means
        // no bursts.
        out.clear();
        for (std::size_t i = 0; i < it->size() && ok_; ++i) {
            const json& b = (*it)[i];
            const std::string field = "bursts[" + std::to_string(i) + "]";
            if (!b.is_object() || !b.contains("time") || !b.contains("count")) {
                fail(path, field, "expected {\"time\": seconds, \"count\": particles}");
                return;
            }
            ParticleBurst burst;
            if (!number(b["time"], path, field + ".time", burst.time)) return;
            // The end is excluded: with a duration of 2, a burst at 1.9 is accepted and one at 2
            // is refused.
            if (burst.time < 0.0f || burst.time >= duration) {
                fail(path, field + ".time", "expected seconds in [0, duration)");
                return;
            }
            if (!integer(b["count"], path, field + ".count", 0, ParticleSystemSettings::kMaxParticlesLimit,
                         burst.count)) {
                return;
            }
            out.push_back(burst);
        }
    }

    // Keys of a lifetime curve or gradient: objects {"time", valueField}, ascending in time.
    template <class Curve, class ReadValue>
    void keys(const json& obj, const std::string& path, const char* field, const char* valueField, Curve& out,
              ReadValue readValue) {
        const auto it = obj.find(field);
        if (it == obj.end()) return;
        const std::string expected =
            std::string("expected an array of {\"time\", \"") + valueField + "\"} (at most " +
            std::to_string(Curve::kMaxKeys) + ")";
        if (!it->is_array() || it->size() > static_cast<std::size_t>(Curve::kMaxKeys)) {
            fail(path, field, expected);
            return;
        }
        // Filled separately and assigned after the last key, so `out` never holds half a curve. An
        // empty array therefore yields a default-constructed curve.
        Curve curve;
        float previous = 0.0f;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            const std::string keyField = std::string(field) + "[" + std::to_string(i) + "]";
            if (!k.is_object() || !k.contains("time") || !k.contains(valueField)) {
                fail(path, keyField, expected);
                return;
            }
            float time = 0.0f;
            if (!number(k["time"], path, keyField + ".time", time)) return;
            // Times must not fall, but equal times are allowed: 0, 0.5, 0.5, 1 passes and 0, 0.5,
            // 0.4 fails. The index test keeps the first key from being compared with a predecessor
            // it does not have.
            if (time < 0.0f || time > 1.0f || (i > 0 && time < previous)) {
                fail(path, keyField + ".time", "expected a normalised age in 0..1, not below the previous key's");
                return;
            }
            previous = time;
            // The callback converts the value and adds the key, which lets the same loop serve
            // both the float curve and the colour gradient.
            if (!readValue(k[valueField], keyField + "." + valueField, time, curve)) return;
        }
        out = curve;
    }

    // Unknown keys are only warnings and leave ok_ set, so a misspelt field does not stop an
    // effect from loading; the field it was meant for keeps its default.
    void unknownFields(const json& obj, const std::string& path) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* f : kKnownFields) known = known || it.key() == f;
            if (!known) report_(false, path + "." + it.key(), "unknown field, ignored");
        }
    }

    // Reads one system into `out` and calls itself for each child. `path` is the place shown in
    // messages and has no effect on the values read.
    void system(const json& obj, const std::string& path, ParticleSystemSettings& out) {
        ParticleSystemSettings& s = out;
        unknownFields(obj, path);
        bounded(obj, path, "duration", s.duration, 0.0f, 1e6f, true, "expected seconds > 0");
        boolean(obj, path, "looping", s.looping);
        boolean(obj, path, "prewarm", s.prewarm);
        bounded(obj, path, "startDelay", s.startDelay, 0.0f, 1e6f, false, "expected seconds >= 0");
        range(obj, path, "startLifetime", s.startLifetime, true);
        range(obj, path, "startSpeed", s.startSpeed, false, true);
        range(obj, path, "startSize", s.startSize, false);
        if (const auto it = obj.find("startColour"); it != obj.end()) colour(*it, path, "startColour", s.startColour);
        bounded(obj, path, "gravityModifier", s.gravityModifier, -1e6f, 1e6f, false, "expected a number");
        if (const auto it = obj.find("maxParticles"); it != obj.end()) {
            integer(*it, path, "maxParticles", 0, ParticleSystemSettings::kMaxParticlesLimit, s.maxParticles);
        }
        bounded(obj, path, "emissionRate", s.emissionRate, 0.0f, 1e6f, false, "expected particles per second >= 0");
        // Bursts are checked against s.duration, so reading goes on only if everything above was
        // valid. Duration must stay ahead of bursts in this order.
        if (!ok_) return;
        bursts(obj, path, s.duration, s.bursts);
        shape(obj, path, s.shape);
        if (const auto it = obj.find("simulationSpace"); it != obj.end()) {
            // Comparing the JSON value itself with the text needs no type check: a number or
            // object is simply unequal and ends in the error branch.
            if (*it == "local") {
                s.simulationSpace = SimulationSpace::Local;
            } else if (*it == "world") {
                s.simulationSpace = SimulationSpace::World;
            } else {
                fail(path, "simulationSpace", "expected \"local\" or \"world\"");
            }
        }
        keys(obj, path, "sizeOverLifetime", "value", s.sizeOverLifetime,
             [&](const json& v, const std::string& field, float time, LifetimeCurve& c) {
                 float value = 0.0f;
                 if (!number(v, path, field, value)) return false;
                 return c.add(time, value);
             });
        keys(obj, path, "colourOverLifetime", "colour", s.colourOverLifetime,
             [&](const json& v, const std::string& field, float time, LifetimeGradient& g) {
                 glm::vec4 c{1.0f};
                 if (!colour(v, path, field, c)) return false;
                 return g.add(time, c);
             });
        if (const auto it = obj.find("position"); it != obj.end()) vec3(*it, path, "position", s.localPosition);
        if (const auto it = obj.find("rotation"); it != obj.end()) {
            glm::vec3 degrees{0.0f};
            // The three angles are given in degrees and taken as Euler angles about x, y and z,
            // which glm's quaternion constructor expects in radians.
            if (vec3(*it, path, "rotation", degrees)) s.localRotation = glm::quat(glm::radians(degrees));
        }
        if (!ok_) return;
        if (const auto it = obj.find("children"); it != obj.end()) {
            if (!it->is_array()) {
                fail(path, "children", "expected an array of particle system objects");
                return;
            }
            // depth_ is 0 for the root, so a system exactly kMaxChildDepth levels down may still
            // exist but may not have children itself. An empty array is accepted at any depth. The
            // limit also bounds the recursion of system().
            if (!it->empty() && depth_ >= ParticleSystemSettings::kMaxChildDepth) {
                fail(path, "children", "particle systems nest deeper than " +
                                           std::to_string(ParticleSystemSettings::kMaxChildDepth) + " levels");
                return;
            }
            // Raised once for the whole list, since siblings share a level. The early returns in
            // the loop skip the matching decrement, which does no harm because they follow a
            // failure and the parse is over.
            ++depth_;
            for (std::size_t i = 0; i < it->size() && ok_; ++i) {
                const json& c = (*it)[i];
                const std::string field = "children[" + std::to_string(i) + "]";
                if (!c.is_object()) {
                    fail(path, field, "expected a particle system object");
                    return;
                }
                ParticleSystemSettings child;
                // The position in the list serves as the name until the data gives one, and an
                // unnamed child keeps it.
                child.name = field;
                if (!name(c, path, field, child.name)) return;
                // The name has to be read before this call because the Names style puts it in the
                // path. A child "Embers" of "/Sparks" is reported as "/Sparks/Embers", or as
                // "settings.children[0]" when the settings are inline.
                system(c, style_ == PathStyle::Names ? path + "/" + child.name : path + "." + field, child);
                s.children.push_back(std::move(child));
            }
            --depth_;
        }
    }

    // Returns true when there is no name, leaving the caller's default in `out`; false means an
    // error was reported. `field` is empty for a root system, so the message says "name" rather
    // than "children[0].name".
    bool name(const json& obj, const std::string& path, const std::string& field, std::string& out) {
        const auto it = obj.find("name");
        if (it == obj.end()) return true;
        if (!it->is_string() || it->get<std::string>().empty()) {
            fail(path, field.empty() ? std::string("name") : field + ".name", "expected a non-empty string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

private:
    PathStyle style_;
    Report report_;
    bool ok_ = true;
    int depth_ = 0;  // children levels above the system being read
};

// Shared by the file-based entry points: syntax errors and a wrong top-level type go to `report`
// directly, everything else through the Reader. An empty result means an error has been reported.
std::optional<ParticleSystemSettings> parseWith(std::string_view jsonText, std::string_view fileName,
                                                const Report& report) {
    json root;
    if (const std::optional<DataDocumentError> failure = parseDataDocument(jsonText, root)) {
        const std::string object = failure->objectPath.empty() ? "/" : failure->objectPath;
        const std::string where = failure->field.empty() ? object : object + "." + failure->field;
        report(true, where, failure->message);
        return std::nullopt;
    }
    if (!root.is_object()) {
        report(true, "/", "expected a particle system object at the top level");
        return std::nullopt;
    }
    Reader reader(PathStyle::Names, report);
    ParticleSystemSettings settings;
    // The default name is the file name without folder and extension, so "effects/hit.json" gives
    // "hit". It must be set before name() runs, which replaces it only if the data has its own.
    settings.name = std::filesystem::path(std::string(fileName)).stem().string();
    if (!reader.name(root, "/", "", settings.name)) return std::nullopt;
    reader.system(root, "/" + settings.name, settings);
    if (!reader.ok()) return std::nullopt;
    return settings;
}

// "<file>: <object path>:<component>.<field>", the prefix LoadContext::error puts on its lines.
std::string whereIn(const LoadContext& ctx) {
    // Empty parts are left out along with their separators, and an empty object path is shown as
    // "/".
    std::string where = ctx.file() + ": " + (ctx.objectPath.empty() ? "/" : ctx.objectPath);
    if (!ctx.componentType.empty()) where += ":" + ctx.componentType;
    if (!ctx.fieldPath.empty()) where += "." + ctx.fieldPath;
    return where;
}

// Parsed effect files by resolved path; only files that parsed are kept.
std::unordered_map<std::string, ParticleSystemSettings>& settingsCache() {
    // Being thread-local, it needs no lock, but each thread parses a file for itself and sees only
    // its own entries.
    thread_local std::unordered_map<std::string, ParticleSystemSettings> cache;  // per thread, as its worlds
    return cache;
}

// Resolves the path, then answers from the cache or parses the file and remembers it. `value` is
// written only on success.
bool readSettingsFile(const std::string& contentPath, ParticleSystemSettings& value, LoadContext& ctx) {
    const std::optional<std::string> path = resolveContentPath(contentPath);
    if (!path) {
        ctx.error("particle settings path \"" + contentPath +
                  "\" must be relative to the content folder, without \"..\"");
        return false;
    }
    auto& cache = settingsCache();
    // A hit copies the stored settings, so changing one component's settings does not affect the
    // others. The file is not read again, so edits on disk go unseen until the cache is cleared,
    // and its warnings are not repeated.
    if (const auto it = cache.find(*path); it != cache.end()) {
        value = it->second;
        return true;
    }
    std::string why;
    const std::optional<std::string> text = readTextFile(*path, why);
    if (!text) {
        ctx.error("cannot read particle settings \"" + contentPath + "\"");
        return false;
    }
    // The file's own problems are told on the field that names it, so one line points at both.
    const std::string where = whereIn(ctx);
    std::optional<ParticleSystemSettings> parsed =
        parseWith(*text, contentPath, [&](bool isError, const std::string& location, std::string_view what) {
            // Gives, for example, "effects/hit.json: /hit.duration: expected seconds > 0".
            // ctx.error adds the component's own location, while the warning branch has to prepend
            // `where` itself.
            const std::string inFile = contentPath + (location.empty() ? "" : ": " + location) + ": " + std::string(what);
            if (isError) {
                ctx.error(inFile);
            } else {
                log::warning(where + ": " + inFile);
            }
        });
    if (!parsed) return false;
    // The copy must come before the next line, which moves the settings into the cache and leaves
    // `parsed` emptied.
    value = *parsed;
    cache.emplace(*path, std::move(*parsed));
    return true;
}

}  // namespace

// A string names a content file and goes through the cache; an object is read in place and is not
// cached. On any error `value` keeps its earlier content.
bool readField(const Json& j, ParticleSystemSettings& value, LoadContext& ctx) {
    if (j.is_string()) return readSettingsFile(j.get<std::string>(), value, ctx);
    if (!j.is_object()) {
        ctx.error("expected a particle system object or a content path such as \"effects/hit.json\"");
        return false;
    }
    // The reader keeps paths by reference while the report rewrites the context's field path.
    const std::string field = ctx.fieldPath;
    Reader reader(PathStyle::JsonFields, [&](bool isError, const std::string& location, std::string_view what) {
        const std::string outer = ctx.fieldPath;
        // The context's field path is swapped for the reader's location only while the message is
        // made, then restored so that later fields are reported under their own path.
        ctx.fieldPath = location;
        if (isError) {
            ctx.error(what);
        } else {
            log::warning(whereIn(ctx) + ": " + std::string(what));
        }
        ctx.fieldPath = outer;
    });
    ParticleSystemSettings settings;
    // Inline settings have no file to be named after, so they take the owning object's path, or
    // the field path if that is empty.
    settings.name = ctx.objectPath.empty() ? field : ctx.objectPath;
    if (!reader.name(j, field, "", settings.name)) return false;
    reader.system(j, field, settings);
    if (!reader.ok()) return false;
    value = std::move(settings);
    return true;
}

// Clears the calling thread's cache only. Settings already handed out are copies and stay valid.
void clearParticleSettingsCache() { settingsCache().clear(); }

// Parses text without touching the cache and writes problems to the log, each line led by
// `fileName`, which also supplies the default system name.
std::optional<ParticleSystemSettings> parseParticleSystemSettings(std::string_view jsonText,
                                                                  std::string_view fileName) {
    const std::string file(fileName);
    return parseWith(jsonText, fileName, [&file](bool isError, const std::string& location, std::string_view what) {
        const std::string line = file + (location.empty() ? "" : ": " + location) + ": " + std::string(what);
        if (isError) {
            log::error(line);
        } else {
            log::warning(line);
        }
    });
}

// Reads through the content source on every call, with no cache. Only the last part of the path is
// passed on, so log lines about the content show the file name without its folder.
std::optional<ParticleSystemSettings> loadParticleSystemSettings(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = contentSource().read(path, why);
    if (!text) {
        log::error("Cannot open particle system file: " + path);
        return std::nullopt;
    }
    return parseParticleSystemSettings(*text, std::filesystem::path(path).filename().string());
}

}  // namespace engine
