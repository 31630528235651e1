#include "engine/platform/WholeFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {

namespace {

void reportErrno(const char* what, const std::filesystem::path& path, int error) {
    log::error(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

std::atomic<testing::WriteStepProbe> g_writeStepProbe{nullptr};
thread_local int t_writeStep = 0;  // steps of the write this thread is doing

void probeWriteStep() {
    if (const auto probe = g_writeStepProbe.load(std::memory_order_relaxed)) probe(t_writeStep++);
}

// Written in pieces so a crash test can stop the process between any two of them.
constexpr std::size_t kWriteChunkBytes = 16 * 1024;

bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        probeWriteStep();
        const ssize_t n = ::write(fd, data, std::min(size, kWriteChunkBytes));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/// Creates `<target>.tmp-XXXXXX` with O_CREAT | O_EXCL (which never follows a link) and mode
/// 0600; the descriptor, or -1 with errno set. `temporary` receives the name either way.
int createUniqueTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::string pattern = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    temporary = pattern;
    return fd;
}

}  // namespace

void testing::setWriteStepProbe(WriteStepProbe probe) { g_writeStepProbe.store(probe); }

bool fileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> readAllBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reportErrno("Cannot open", path, errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            reportErrno("Cannot read", path, error);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

BoundedRead readFileAtMost(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    BoundedRead result;
    auto fail = [&result](ReadFailure failure, int error) {
        result.failure = failure;
        result.error = error;
        result.bytes.clear();
        return std::move(result);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(ReadFailure::Unreadable, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::NotAFile, 0);
    }
    result.size = static_cast<std::uintmax_t>(info.st_size);
    if (result.size > maxBytes) {
        ::close(fd);
        return fail(ReadFailure::TooLarge, 0);
    }
    // One byte more than the size: reading it means the file grew past what fstat said.
    result.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(result.size, maxBytes)) + 1);
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail(ReadFailure::Unreadable, error);
        }
        got += static_cast<std::size_t>(n);
        // A regular file that gave exactly its size has ended: no second read to learn it.
        if (n == 0 || got == result.bytes.size() || got == result.size) break;
    }
    ::close(fd);
    if (got > maxBytes) {
        result.size = got;
        return fail(ReadFailure::TooLarge, 0);
    }
    result.bytes.resize(got);
    return result;
}

AtomicWriteResult writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                      const AtomicWriteOptions& options) {
    std::error_code ec;
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (options.createParentDirectory && !std::filesystem::is_directory(parent, ec))
        std::filesystem::create_directories(parent, ec);

    AtomicWriteResult result;
    auto fail = [&result](AtomicWriteStep step, int error) {
        result.failedStep = step;
        result.error = error;
        return result;
    };
    // A fresh name, created exclusively: the temporary can never be a file or a link that was
    // already there (a planted link would otherwise redirect the write), and two writers of the
    // same file, in one process or two, never share a temporary.
    t_writeStep = 0;
    const int fd = createUniqueTemporary(path, result.temporary);
    if (fd < 0) return fail(AtomicWriteStep::Open, errno);
    const char* temporary = result.temporary.c_str();
    bool written = ::fchmod(fd, static_cast<mode_t>(options.permissions)) == 0 && writeFully(fd, bytes.data(), bytes.size());
    if (written) {
        probeWriteStep();
        written = ::fsync(fd) == 0;
    }
    if (!written) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary);
        return fail(AtomicWriteStep::Write, error);
    }
    probeWriteStep();
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary);
        return fail(AtomicWriteStep::Close, error);
    }
    probeWriteStep();
    if (::rename(temporary, path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary);
        return fail(AtomicWriteStep::Rename, error);
    }
    probeWriteStep();
    // Sync the directory so the rename itself survives a power cut; failing that is harmless.
    if (const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return result;
}

bool writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const AtomicWriteResult result = writeFileAtomically(path, bytes);
    switch (result.failedStep) {
        case AtomicWriteStep::None: return true;
        case AtomicWriteStep::Open: reportErrno("Cannot create", result.temporary, result.error); break;
        case AtomicWriteStep::Write:
        case AtomicWriteStep::Close: reportErrno("Cannot write", result.temporary, result.error); break;
        case AtomicWriteStep::Rename: reportErrno("Cannot replace", path, result.error); break;
    }
    return false;
}

}  // namespace engine::platform
