/*
 * Turns the JSON form of a vibration pattern into a HapticClip with checked, time-ordered pulses.
 * loadHapticClip() fetches the text through the content source and hands it to parseHapticClip(),
 * which runs one ClipReader over it. The reader keeps the current place in a LoadContext for its
 * messages, and the first problem ends the read with nullopt, so a caller never gets half a clip.
 */
#include "engine/platform/HapticClip.h"

#include "engine/core/ContentSource.h"
#include "engine/core/DataDocument.h"
#include "engine/core/DataMembers.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::platform {

// Looks at every pulse because the one that starts last need not end last: a pulse at 0 lasting 1
// s outlives one at 0.2 lasting 0.1 s, and the result is 1.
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
    // A leading dot is not taken as the start of an extension: "clips/hit.json" gives "hit", while
    // ".json" stays whole, so the name does not become empty.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

class ClipReader {
public:
    explicit ClipReader(std::string_view source) : ctx_{std::string(source)} {}

    std::optional<HapticClip> read(std::string_view text) {
        Json root;
        if (!parseDataDocument(text, root, ctx_)) return std::nullopt;
        HapticClip clip;
        clip.name = stem(ctx_.file());
        // Both forms share the loop below. For a bare array `pulses` stays on the root and `base`
        // is empty, so the third pulse is reported at "/2"; for an object it is "/pulses/2".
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
            ctx_.objectPath = base + "/" + std::to_string(i);
            const Json& p = (*pulses)[i];
            if (!p.is_object()) return failed(ctx_.objectPath, "expected an object");
            if (!rejectUnknownMembers(p, {"startSeconds", "durationSeconds", "intensity", "sharpness"}, ctx_))
                return std::nullopt;
            HapticPulse pulse;
            // The || chain stops at the first bad field, so one pulse reports one problem. Only
            // sharpness may be absent.
            if (!number(p, "startSeconds", true, 0.0, 1e9, false, pulse.startSeconds) ||
                !number(p, "durationSeconds", true, 0.0, 1e9, true, pulse.durationSeconds) ||
                !number(p, "intensity", true, 0.0, 1.0, false, pulse.intensity) ||
                !number(p, "sharpness", false, 0.0, 1.0, false, pulse.sharpness))
                return std::nullopt;
            clip.pulses.push_back(pulse);
        }
        // Haptics::startDuePulses() stops at the first pulse that is not due yet, so it relies on
        // this order. The sort is stable: pulses with equal starts keep their file order, and the
        // later one is the last to reach the device.
        std::stable_sort(clip.pulses.begin(), clip.pulses.end(),
                         [](const HapticPulse& a, const HapticPulse& b) { return a.startSeconds < b.startSeconds; });
        return clip;
    }

private:
    // Returns nullopt_t so that read() can report and leave in one statement.
    std::nullopt_t failed(const std::string& where, const std::string& what) {
        ctx_.objectPath = where;
        ctx_.error(what);
        return std::nullopt;
    }

    // Reads a number of the object at ctx_.objectPath in [minimum, maximum] (minimum excluded
    // when `aboveMinimum`); true when it is absent and not `required`.
    bool number(const Json& object, const char* field, bool required, double minimum, double maximum,
                bool aboveMinimum, float& out) {
        // `out` is left untouched here, so the field keeps the default of HapticPulse, 0.5 for
        // sharpness.
        if (!object.contains(field) && !required) return true;
        float value = 0.0f;
        if (!readMember(object, field, value, ctx_, Presence::Required)) return false;
        const bool ok = (aboveMinimum ? value > minimum : value >= minimum) && value <= maximum;
        if (!ok) {
            char what[96];
            if (maximum <= 1.0)
                std::snprintf(what, sizeof what, "expected a number in %g..%g", minimum, maximum);
            else
                std::snprintf(what, sizeof what, "expected a number %s %g", aboveMinimum ? ">" : ">=", minimum);
            reportMember(ctx_, field, what);
            return false;
        }
        out = value;
        return true;
    }

    LoadContext ctx_;
};

}  // namespace

std::optional<HapticClip> parseHapticClip(std::string_view json, std::string_view sourceName) {
    return ClipReader(sourceName).read(json);
}

std::optional<HapticClip> loadHapticClip(const std::string& path) {
    // The bare file name serves both as the source shown in messages and as the origin of the
    // clip's default name.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string why;
    const std::optional<std::string> text = contentSource().read(path, why);
    if (!text) {
        log::error(name + ": cannot open haptic clip " + path);
        return std::nullopt;
    }
    return parseHapticClip(*text, name);
}

}  // namespace engine::platform
