#include "engine/platform/HapticClip.h"

#include "engine/core/DataDocument.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::platform {

float HapticClip::durationSeconds() const {
    float end = 0.0f;
    for (const HapticPulse& p : pulses) end = std::max(end, p.startSeconds + p.durationSeconds);
    return end;
}

namespace {

using Json = nlohmann::json;

std::string stem(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

class ClipReader {
public:
    explicit ClipReader(std::string_view source) : source_(source) {}

    std::optional<HapticClip> read(std::string_view text) {
        Json root;
        LoadContext ctx{std::string(source_)};
        if (!parseDataDocument(text, root, ctx)) return std::nullopt;
        HapticClip clip;
        clip.name = stem(source_);
        const Json* pulses = &root;
        std::string base;
        if (root.is_object()) {
            for (const auto& [field, value] : root.items())
                if (field != "name" && field != "pulses") return failed("/" + field, "unknown field");
            if (const auto name = root.find("name"); name != root.end()) {
                if (!name->is_string() || name->get<std::string>().empty())
                    return failed("/name", "expected a non-empty string");
                clip.name = name->get<std::string>();
            }
            const auto it = root.find("pulses");
            if (it == root.end()) return failed("/pulses", "missing");
            pulses = &*it;
            base = "/pulses";
        }
        if (!pulses->is_array())
            return failed(base.empty() ? "/" : base, "expected an array of pulses");

        clip.pulses.reserve(pulses->size());
        for (std::size_t i = 0; i < pulses->size(); ++i) {
            const std::string path = base + "/" + std::to_string(i);
            const Json& p = (*pulses)[i];
            if (!p.is_object()) return failed(path, "expected an object");
            for (const auto& [field, value] : p.items())
                if (field != "startSeconds" && field != "durationSeconds" && field != "intensity" &&
                    field != "sharpness")
                    return failed(path + "." + field, "unknown field");
            HapticPulse pulse;
            if (!number(p, path, "startSeconds", true, 0.0, 1e9, false, pulse.startSeconds) ||
                !number(p, path, "durationSeconds", true, 0.0, 1e9, true, pulse.durationSeconds) ||
                !number(p, path, "intensity", true, 0.0, 1.0, false, pulse.intensity) ||
                !number(p, path, "sharpness", false, 0.0, 1.0, false, pulse.sharpness))
                return std::nullopt;
            clip.pulses.push_back(pulse);
        }
        std::stable_sort(clip.pulses.begin(), clip.pulses.end(),
                         [](const HapticPulse& a, const HapticPulse& b) { return a.startSeconds < b.startSeconds; });
        return clip;
    }

private:
    void fail(const std::string& where, const std::string& what) {
        log::error(std::string(source_) + ": " + where + ": " + what);
    }
    std::nullopt_t failed(const std::string& where, const std::string& what) {
        fail(where, what);
        return std::nullopt;
    }

    // Reads a number in [minimum, maximum] (minimum excluded when `aboveMinimum`).
    bool number(const Json& object, const std::string& path, const char* field, bool required, double minimum,
                double maximum, bool aboveMinimum, float& out) {
        const auto it = object.find(field);
        const std::string where = path + "." + field;
        if (it == object.end()) {
            if (required) fail(where, "missing");
            return !required;
        }
        const bool ok = it->is_number() && std::isfinite(it->get<double>()) &&
                        (aboveMinimum ? it->get<double>() > minimum : it->get<double>() >= minimum) &&
                        it->get<double>() <= maximum;
        if (!ok) {
            char what[96];
            if (maximum <= 1.0)
                std::snprintf(what, sizeof what, "expected a number in %g..%g", minimum, maximum);
            else
                std::snprintf(what, sizeof what, "expected a number %s %g", aboveMinimum ? ">" : ">=", minimum);
            fail(where, what);
            return false;
        }
        out = it->get<float>();
        return true;
    }

    std::string_view source_;
};

}  // namespace

std::optional<HapticClip> parseHapticClip(std::string_view json, std::string_view sourceName) {
    return ClipReader(sourceName).read(json);
}

std::optional<HapticClip> loadHapticClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!in) {
        log::error(name + ": cannot open haptic clip " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseHapticClip(text.str(), name);
}

}  // namespace engine::platform
