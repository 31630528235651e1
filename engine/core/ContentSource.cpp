/*
 * Holds the one installed content source and implements the default one, which reads loose files
 * from disk. Callers fetch the current source through contentSource().
 */
#include "engine/core/ContentSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
std::shared_ptr<const ContentSource>& installed() {
    static std::shared_ptr<const ContentSource> source = std::make_shared<LooseContentFiles>();
    return source;
}
}  // namespace

std::optional<std::string> LooseContentFiles::read(const std::string& path, std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the input stream alone: an empty file sets the fail bit on ss, yet rightly returns an
    // empty string.
    if (in.bad()) {
        error = "read failed";
        return std::nullopt;
    }
    return ss.str();
}

bool LooseContentFiles::isFile(const std::string& path) const {
    std::error_code ec;
    // With ec given, a missing path answers false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

bool LooseContentFiles::isFolder(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::optional<std::vector<std::string>> LooseContentFiles::listFiles(const std::string& folder,
                                                                     std::string& error) const {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) files.push_back(folder + "/" + entry.path().filename().string());
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes it repeatable and matches the packed listing.
    std::sort(files.begin(), files.end());
    return files;
}

const ContentSource& contentSource() { return *installed(); }

void setContentSource(std::shared_ptr<const ContentSource> source) {
    // Null puts the disk reader back, so contentSource() always has an object to return.
    installed() = source ? std::move(source) : std::make_shared<LooseContentFiles>();
}

}  // namespace engine
