#include "engine/platform/PersistentDataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>

#ifdef __ANDROID__
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#endif

namespace engine::platform {

namespace {

constexpr const char* kApplicationFolder = "hatarena";
constexpr const char* kOrganisation = "hatarena";  // SDL's preference path: organisation, then app

// Per thread: worlds running side by side (tests, tools) each point their thread at a folder of
// their own, so their save files never meet.
std::filesystem::path& overridePath() {
    thread_local std::filesystem::path path;
    return path;
}

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path PersistentDataDirectory::defaultPath() {
    if (const char* dir = nonEmptyEnv("HATARENA_DATA_DIR")) return dir;
#ifdef __ANDROID__
    // SDL's preference path: the app's private storage, kept across updates, removed with the app.
    if (char* pref = SDL_GetPrefPath(kOrganisation, kApplicationFolder)) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir;
    }
#endif
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / kApplicationFolder;
    if (const char* home = nonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / kApplicationFolder;
    log::warning("PersistentDataDirectory: neither HOME nor XDG_DATA_HOME is set; using ./hatarena-data");
    return "hatarena-data";
}

std::filesystem::path PersistentDataDirectory::path() {
    const std::filesystem::path dir = overridePath().empty() ? defaultPath() : overridePath();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) log::error("PersistentDataDirectory: cannot create " + dir.string() + ": " + ec.message());
    }
    return dir;
}

std::filesystem::path PersistentDataDirectory::file(std::string_view fileName) { return path() / fileName; }

void PersistentDataDirectory::setOverride(const std::filesystem::path& directory) { overridePath() = directory; }

}  // namespace engine::platform
