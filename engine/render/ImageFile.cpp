/*
 * Converts between image files and tightly packed RGBA buffers through stb, logging each failure
 * and reporting it by return value.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine::render {

bool writePng(const std::string& path, const Image& image) {
    // Widening to size_t first keeps the product from overflowing int on large images.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log::error("Cannot write PNG " + path + ": image is empty or its pixel buffer has the wrong size");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log::error("Cannot write PNG " + path + ": the file could not be written");
        return false;
    }
    return true;
}

Image readPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The final 4 makes stb expand any source to RGBA; channels receives the file's own count and
    // is not used.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        log::error("Cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return {};
    }
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    // stb allocated this buffer, so it is freed here once the pixels are copied.
    stbi_image_free(data);
    return image;
}

}  // namespace engine::render
