#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The folder designer data is read from (scenes, templates, clips). Default: "content".
const std::string& contentRoot();
void setContentRoot(std::string directory);
/// Joins a content-relative path onto the root. Refuses (nullopt) absolute paths, any ".."
/// segment and any path that a link inside the content folder carries outside it, so data can
/// never read outside the content folder.
std::optional<std::string> resolveContentPath(std::string_view relative);
/// Whole file as text, through the installed content source; nullopt (with `error` set) when
/// it cannot be read.
std::optional<std::string> readTextFile(const std::string& path, std::string& error);

}  // namespace engine
