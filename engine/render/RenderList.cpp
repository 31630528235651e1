/*
 * Fills the frame's flat buffers: points and characters are appended to shared storage, and each
 * strip or text run keeps only its start and length there.
 */
#include "engine/render/RenderList.h"

namespace engine::render {

// `settings` keeps its values; the caller sets it anew.
void RenderList::clear() {
    meshes_.clear();
    lines_.clear();
    linePoints_.clear();
    particles_.clear();
    shadows_.clear();
    uiQuads_.clear();
    texts_.clear();
    textChars_.clear();
    uiOrder_.clear();
}

void RenderList::addLineStrip(std::span<const glm::vec3> points, float width, const glm::vec4& color) {
    if (points.size() < 2) return;
    LineStrip strip;
    // Taken before the append: with 5 points stored, a strip of 3 gets firstPoint 5.
    strip.firstPoint = static_cast<uint32_t>(linePoints_.size());
    strip.pointCount = static_cast<uint32_t>(points.size());
    strip.width = width;
    strip.color = color;
    linePoints_.insert(linePoints_.end(), points.begin(), points.end());
    lines_.push_back(strip);
}

void RenderList::addUiQuad(const UiQuad& quad) {
    // The size before the push is the index the quad is about to get.
    uiOrder_.push_back({UiCommand::Quad, static_cast<uint32_t>(uiQuads_.size())});
    uiQuads_.push_back(quad);
}

void RenderList::addText(std::string_view text, TextRun run) {
    run.firstChar = static_cast<uint32_t>(textChars_.size());
    run.length = static_cast<uint32_t>(text.size());
    textChars_.append(text);
    uiOrder_.push_back({UiCommand::Text, static_cast<uint32_t>(texts_.size())});
    texts_.push_back(run);
}

}  // namespace engine::render
