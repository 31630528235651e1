#pragma once
// PNG in and out through stb_image / stb_image_write (Debian's libstb holds the code).

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4, row 0 = top row
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Logs and returns false on failure (bad size, unwritable path).
bool writePng(const std::string& path, const Image& image);
/// Logs and returns an empty image when the file is missing or not an image.
Image readPng(const std::string& path);

}  // namespace engine::render
