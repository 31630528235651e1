/*
 * Turns a clip field of designer data, or a content path given in code, into a shared AudioClip.
 * readField() picks the route by JSON type: a string goes to loadFile(), an object to
 * generateFromDescription(), and null clears the field. Both routes check their input first, then
 * look in one cache whose keys carry a "file:" or "gen:" prefix, and only on a miss read or
 * synthesise the sound. Only successful clips are cached, so a failed one is tried again on the
 * next request.
 */
#include "engine/audio/AudioClipAsset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/ContentSource.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectCompiler.h"
#include "engine/core/TypeRegistry.h"

namespace engine::audio {

namespace {

/// Key: "file:" + resolved path, or "gen:" + the description's canonical JSON text.
std::unordered_map<std::string, AudioClipRef>& cache() {
    // Being thread-local, the map needs no lock, but a clip loaded on one thread is loaded again
    // when another thread asks for it.
    thread_local std::unordered_map<std::string, AudioClipRef> clips;  // per thread, as its worlds
    return clips;
}

// Looks at the last four characters without regard to case, so "Hit.WAV" passes. The length test
// comes first because the subtraction would wrap round for a shorter path. The lambda takes
// unsigned char since std::tolower is undefined for negative values.
bool hasWavExtension(std::string_view path) {
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

/// The cached or freshly loaded clip; on failure nullptr with `error` set to the reason
/// (empty when the WAV reader has already logged it).
AudioClipRef loadFile(std::string_view contentPath, std::string& error) {
    if (contentPath.empty()) {
        error = "expected a sound file path, found an empty string";
        return nullptr;
    }
    // The path is resolved before anything else uses it, because the resolved form is both the
    // cache key and the name handed to the file checks.
    const std::optional<std::string> full = resolveContentPath(contentPath);
    if (!full) {
        error = "sound path \"" + std::string(contentPath) + "\" must be relative and stay inside the content folder";
        return nullptr;
    }
    if (!hasWavExtension(contentPath)) {
        error = "sound \"" + std::string(contentPath) + "\" is not a .wav file";
        return nullptr;
    }
    const std::string key = "file:" + *full;
    // The cache is asked before the disk, so a clip already loaded is still returned after its
    // file has been removed or changed.
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    if (!contentSource().isFile(*full)) {
        error = "no sound file \"" + std::string(contentPath) + "\" in the content folder";
        return nullptr;
    }
    AudioClipRef clip = loadWav(*full);  // logs the reason, naming the file, when it fails
    if (!clip) {
        error.clear();
        return nullptr;
    }
    cache().emplace(key, clip);
    return clip;
}

/// The clip under another name (generated sounds have fixed names). Load time only.
AudioClipRef renamed(AudioClipRef clip, const std::string& name) {
    // Clips are immutable and may be shared, so a new name means a new clip with copied samples.
    // An empty or equal name returns the same clip and costs nothing.
    if (!clip || name.empty() || clip->name() == name) return clip;
    // sample() gives normalised floats whatever the source format, so the copy is always Float32.
    // Samples are interleaved: frame 3, channel 1 of a stereo clip lands at index 3 * 2 + 1 = 7.
    std::vector<float> samples(clip->frameCount() * static_cast<std::size_t>(clip->channels()));
    for (std::size_t f = 0; f < clip->frameCount(); ++f)
        for (int c = 0; c < clip->channels(); ++c)
            samples[f * static_cast<std::size_t>(clip->channels()) + static_cast<std::size_t>(c)] = clip->sample(f, c);
    return AudioClip::fromFloat(name, clip->channels(), clip->sampleRate(), std::move(samples));
}

constexpr const char* kKinds = "hit, whoosh, explosion, jingle, tone";

AudioClipRef generateFromDescription(const Json& j, LoadContext& ctx) {
    const auto kindIt = j.find("generate");
    if (kindIt == j.end() || !kindIt->is_string()) {
        ctx.atField("generate", [&] {
            ctx.error(std::string("expected the kind of sound to generate (one of: ") + kKinds + ")");
            return false;
        });
        return nullptr;
    }
    const std::string kind = kindIt->get<std::string>();
    // Presets are the kinds that take a seed; a jingle accepts only a name, and a tone reads its
    // settings through the type registry.
    const bool preset = kind == "hit" || kind == "whoosh" || kind == "explosion";
    if (!preset && kind != "jingle" && kind != "tone") {
        ctx.atField("generate", [&] {
            ctx.error("unknown generated sound \"" + kind + "\" (one of: " + kKinds + ")");
            return false;
        });
        return nullptr;
    }

    bool ok = true;
    // An empty name makes renamed() keep the one the generator gave. A tone has no such built-in
    // name, so it starts from "tone".
    std::string name = kind == "tone" ? "tone" : "";
    if (auto it = j.find("name"); it != j.end())
        ok = ctx.atField("name", [&] { return engine::readField(*it, name, ctx); }) && ok;

    ToneSettings tone;
    uint32_t seed = 1;
    if (kind == "tone") {
        const TypeInfo* info = TypeRegistry::instance().find(std::type_index(typeid(ToneSettings)));
        if (!info) {
            ctx.error("generated tones need registerAudioTypes() at start-up");
            return nullptr;
        }
        // The read stands to the left of && here and below, so it runs even when an earlier field
        // failed and one load reports every bad field. The list names the two keys already handled
        // above.
        ok = readFields(j, *info, &tone, ctx, {"generate", "name"}) && ok;
    } else {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "generate" || key == "name") continue;
            if (preset && key == "seed") {
                ok = ctx.atField(key, [&] { return engine::readField(it.value(), seed, ctx); }) && ok;
                continue;
            }
            ok = ctx.atField(key, [&] {
                     ctx.error("not a setting of the generated " + kind + (preset ? " (only seed, name)" : " (only name)"));
                     return false;
                 }) && ok;
        }
    }
    if (!ok) return nullptr;

    // The whole description is the key, name included, so the same sound under two names makes two
    // clips. Leaving out the seed and writing "seed": 1 also give two entries, although both
    // generate from seed 1.
    const std::string key = "gen:" + j.dump();
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    AudioClipRef clip;
    if (kind == "hit") clip = makeHitSound(seed);
    else if (kind == "whoosh") clip = makeWhooshSound(seed);
    else if (kind == "explosion") clip = makeExplosionSound(seed);
    else if (kind == "jingle") clip = makeJingle();
    else clip = generateClip(name, tone);  // logs the setting out of range when it fails
    clip = renamed(std::move(clip), name);
    if (!clip) {
        ctx.error("the " + kind + " could not be generated (see the line before)");
        return nullptr;
    }
    cache().emplace(key, clip);
    return clip;
}

}  // namespace

// The target clip is changed only on success or by an explicit null; after an error it keeps the
// value it had.
bool readField(const Json& j, AudioClipRef& clip, LoadContext& ctx) {
    if (j.is_null()) {
        clip.reset();
        return true;
    }
    if (j.is_string()) {
        std::string error;
        AudioClipRef loaded = loadFile(j.get_ref<const std::string&>(), error);
        if (!loaded) {
            // An empty reason means the WAV reader has already logged the details, so this message
            // only points back to that line.
            ctx.error(error.empty() ? "sound file \"" + j.get<std::string>() + "\" is damaged (see the line before)" : error);
            return false;
        }
        clip = std::move(loaded);
        return true;
    }
    if (j.is_object()) {
        AudioClipRef generated = generateFromDescription(j, ctx);
        if (!generated) return false;
        clip = std::move(generated);
        return true;
    }
    ctx.error(std::string("expected a sound file path or {\"generate\": ...}, found ") + j.type_name());
    return false;
}

AudioClipRef loadAudioClip(std::string_view contentPath) {
    std::string error;
    AudioClipRef clip = loadFile(contentPath, error);
    // Logs only a reason that loadFile() left behind; when it is empty the WAV reader has written
    // its own line and a second would add nothing.
    if (!clip && !error.empty()) log::error(std::string(contentPath) + ": " + error);
    return clip;
}

void clearAudioClipCache() { cache().clear(); }

}  // namespace engine::audio
