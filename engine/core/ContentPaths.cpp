#include "engine/core/ContentPaths.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string& root() {
    static std::string r = "content";
    return r;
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
    return root() + "/" + std::string(relative);
}

std::optional<std::string> readTextFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "read failed";
        return std::nullopt;
    }
    return ss.str();
}

}  // namespace engine
