#pragma once
// The identity of a content folder: one hash over every regular file in it (its path relative
// to the folder, its size and its bytes), in path order, so that two folders with the same
// files give the same value on any machine and any change to any file gives another. A replay
// compares it to refuse a run of other data.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine::platform {

/// Files larger than this are not content; a folder holding one has no identity.
inline constexpr std::uintmax_t kMaxContentFileBytes = 256u * 1024u * 1024u;

/// Nullopt, with one error line naming the folder or the file, when the folder cannot be read.
std::optional<std::uint64_t> contentIdentity(const std::filesystem::path& folder);

}  // namespace engine::platform
