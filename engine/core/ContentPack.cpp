/*
 * Writes a folder into one blob and serves such a blob back as a content source. Packing lists the
 * files first, since their count precedes the entries. Opening walks the blob once through a
 * bounds-checked cursor and copies each entry into a sorted map, so the blob need not outlive the
 * pack. Lookups then strip the mount root from the path and search that map; folders exist only as
 * prefixes of the stored names.
 */
#include "engine/core/ContentPack.h"

#include <cstring>
#include <filesystem>

namespace engine {

namespace {
constexpr char kMagic[8] = {'H', 'A', 'T', 'P', 'A', 'C', 'K', '1'};
constexpr std::uint32_t kMaxFiles = 1'000'000;
constexpr std::uint32_t kMaxNameLength = 4096;

// Lowest byte first whatever the host's byte order: 258 is written as 2, 1, 0, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/// Reads forward through the pack; every read checks the bytes left first.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool take(std::size_t n, const std::uint8_t*& at) {
        // pos_ never passes the size, so this subtraction cannot wrap, whereas pos_ + n could for
        // a huge n.
        if (bytes_.size() - pos_ < n) return false;
        at = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool u32(std::uint32_t& v) { return number(4, v); }
    bool u64(std::uint64_t& v) { return number(8, v); }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    template <typename T>
    bool number(std::size_t n, T& v) {
        const std::uint8_t* at = nullptr;
        if (!take(n, at)) return false;
        v = 0;
        // Widened to T before the shift: a byte would otherwise be promoted to int, too narrow for
        // the upper half of a u64.
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<T>(at[i]) << (8 * i);
        return true;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
}  // namespace

std::optional<std::vector<std::uint8_t>> packContentFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> paths;
    // The error_code overloads report a failure through ec instead of throwing, and the loop stops
    // on it.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) paths.push_back(it->path());
    }
    if (ec) {
        error = folder + ": cannot list (" + ec.message() + ")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    putU32(out, static_cast<std::uint32_t>(paths.size()));
    // Reads the disk directly, so packing works the same whichever content source is installed.
    const LooseContentFiles disk;
    for (const fs::path& p : paths) {
        const std::string name = fs::relative(p, folder, ec).generic_string();
        std::string why;
        const std::optional<std::string> bytes = disk.read(p.string(), why);
        // One unreadable file fails the whole pack; the count already written would not match if
        // it were skipped.
        if (ec || !bytes) {
            error = p.string() + ": cannot pack (" + (ec ? ec.message() : why) + ")";
            return std::nullopt;
        }
        putU32(out, static_cast<std::uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        putU64(out, bytes->size());
        out.insert(out.end(), bytes->begin(), bytes->end());
    }
    return out;
}

std::unique_ptr<PackedContentFiles> PackedContentFiles::open(std::span<const std::uint8_t> bytes, std::string root,
                                                             std::string& error) {
    Cursor in(bytes);
    const std::uint8_t* magic = nullptr;
    if (!in.take(sizeof kMagic, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = "not a content pack (no HATPACK1 header)";
        return nullptr;
    }
    std::uint32_t count = 0;
    if (!in.u32(count) || count > kMaxFiles) {
        error = "file count missing or above " + std::to_string(kMaxFiles);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<PackedContentFiles> pack(new PackedContentFiles());
    pack->root_ = std::move(root);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0;
        std::uint64_t size = 0;
        const std::uint8_t* name = nullptr;
        const std::uint8_t* data = nullptr;
        // The order matters: each length is checked before it is used, and size is compared as 64
        // bits before the cast, which could cut it on a 32-bit build.
        if (!in.u32(nameLength) || nameLength == 0 || nameLength > kMaxNameLength || !in.take(nameLength, name) ||
            !in.u64(size) || size > bytes.size() || !in.take(static_cast<std::size_t>(size), data)) {
            error = "entry " + std::to_string(i) + " of " + std::to_string(count) + " is cut or malformed";
            return nullptr;
        }
        std::string key(reinterpret_cast<const char*>(name), nameLength);
        // emplace keeps the first entry and reports false for a repeated name.
        if (!pack->files_.emplace(std::move(key), std::string(reinterpret_cast<const char*>(data), size)).second) {
            error = "entry " + std::to_string(i) + " repeats a file name";
            return nullptr;
        }
    }
    if (!in.atEnd()) {
        error = "bytes after the last entry";
        return nullptr;
    }
    return pack;
}

// With root "content", "content/scenes/" gives "scenes" and "content" gives an empty name.
// "content2/a" is refused because the character after the root must be '/'.
std::optional<std::string> PackedContentFiles::relative(const std::string& path) const {
    if (path == root_) return std::string();
    if (path.size() <= root_.size() || path.compare(0, root_.size(), root_) != 0 || path[root_.size()] != '/')
        return std::nullopt;
    std::string rest = path.substr(root_.size() + 1);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest;
}

std::optional<std::string> PackedContentFiles::read(const std::string& path, std::string& error) const {
    // Counted before the lookup, so failed reads are included.
    ++reads_;
    const std::optional<std::string> name = relative(path);
    const auto it = name ? files_.find(*name) : files_.end();
    if (it == files_.end()) {
        error = "cannot open file";
        return std::nullopt;
    }
    return it->second;
}

bool PackedContentFiles::isFile(const std::string& path) const {
    const std::optional<std::string> name = relative(path);
    return name && files_.count(*name) > 0;
}

// The first name not below "scenes/" either starts with it or no name does. The root's empty
// prefix matches any entry, so an empty pack has no folder at all, not even its root.
bool PackedContentFiles::isFolder(const std::string& path) const {
    const std::optional<std::string> name = relative(path);
    if (!name) return false;
    const std::string prefix = name->empty() ? std::string() : *name + "/";
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::optional<std::vector<std::string>> PackedContentFiles::listFiles(const std::string& folder,
                                                                      std::string& error) const {
    if (!isFolder(folder)) {
        error = "no such folder in the pack";
        return std::nullopt;
    }
    const std::string name = *relative(folder);
    const std::string prefix = name.empty() ? std::string() : name + "/";
    std::vector<std::string> files;
    // Sorting keeps the names that share a prefix side by side, so the walk can stop at the first
    // mismatch.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        // A further '/' means a subfolder: "scenes/a.json" is listed, "scenes/old/b.json" is not.
        // The root is put back so the results can be passed to read().
        if (it->first.find('/', prefix.size()) == std::string::npos) files.push_back(root_ + "/" + it->first);
    }
    return files;
}

}  // namespace engine
