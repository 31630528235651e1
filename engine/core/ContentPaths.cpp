#include "engine/core/ContentPaths.h"

#include "engine/core/ContentSource.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace {
std::string& root() {
    static std::string r = "content";
    return r;
}
/// The lexical check cannot see links: a link inside the content folder may point anywhere.
/// What the path really names (links resolved) must still lie inside the real content folder.
/// A path that does not exist yet resolves as far as it exists, so it is judged by its parent.
bool staysInsideRoot(const std::string& joined) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(fs::path(root()), ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(fs::path(joined), ec);
    if (ec) return false;
    auto r = realRoot.begin(), p = real.begin();
    for (; r != realRoot.end(); ++r, ++p) {
        if (r->empty()) continue;  // the trailing "" of a root given with a final separator
        if (p == real.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

const std::string& contentRoot() { return root(); }
void setContentRoot(std::string directory) { root() = std::move(directory); }

std::optional<std::string> resolveContentPath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return std::nullopt;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t end = relative.find_first_of("/\\", start);
        const std::string_view segment = relative.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment == "..") return std::nullopt;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::string joined = root() + "/" + std::string(relative);
    if (!staysInsideRoot(joined)) return std::nullopt;
    return joined;
}

std::optional<std::string> readTextFile(const std::string& path, std::string& error) {
    return contentSource().read(path, error);
}

}  // namespace engine
