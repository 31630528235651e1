#include "GameFramework/SaveFileStore.h"

#include "GameFramework/SaveFileFormat.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (size > kMaxSaveFileBytes) {
        why = "the file is " + std::to_string(size) + " bytes, more than a save file can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        why = "read failed";
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SaveLoadResult loadSaveFile(const fs::path& path) {
    SaveLoadResult result;
    std::error_code ec;
    if (!fs::exists(path, ec)) return result;
    result.fileExisted = true;

    std::vector<uint8_t> bytes;
    std::string why;
    if (readWholeFile(path, bytes, why)) {
        if (std::optional<SaveData> data = readSaveFile(bytes, why)) {
            result.data = std::move(*data);
            return result;
        }
    }
    result.ok = false;
    result.error = "Could not read the save file " + path.string() + ": " + why;
    engine::log::error(result.error);
    result.damagedCopy = keepDamagedSaveCopy(path);
    return result;
}

namespace {

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(a, ec);
    if (ec || size != fs::file_size(b, ec) || ec || size > kMaxSaveFileBytes) return false;
    std::vector<uint8_t> left, right;
    std::string why;
    return readWholeFile(a, left, why) && readWholeFile(b, right, why) && left == right;
}

}  // namespace

fs::path keepDamagedSaveCopy(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 999; ++n) {
        fs::path copy = path;
        copy += ".damaged-" + std::to_string(n);
        if (fs::exists(copy, ec)) {
            // A launch that meets the same damaged file again keeps the copy it made before.
            if (!sameBytes(path, copy)) continue;
            engine::log::warning("The damaged save file was kept as " + copy.string() + ".");
            return copy;
        }
        if (fs::copy_file(path, copy, ec)) {
            engine::log::warning("The damaged save file was kept as " + copy.string() + ".");
            return copy;
        }
        engine::log::error("Could not keep a copy of the damaged save file " + path.string() + ": " + ec.message());
        return {};
    }
    engine::log::error("Could not keep a copy of the damaged save file " + path.string() + ": 999 copies exist already.");
    return {};
}

bool storeSaveFile(const fs::path& path, const SaveData& data) {
    const std::vector<uint8_t> bytes = writeSaveFile(data);
    fs::path temp = path;
    temp += ".tmp";
    auto failWith = [&](const char* step) {
        engine::log::error("Could not write the save file " + path.string() + ": " + step + ": " + std::strerror(errno));
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failWith("open");
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return failWith("write");
    }
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failWith("close");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failWith("rename");
    }
    // Make the rename itself durable.
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool isSafeSaveFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    return true;
}
