#pragma once
// A background gradient in front of the camera. Before the first frame it puts itself at
// (0, 0, 1) unrotated, moves the main camera to the origin unrotated, hangs itself under the
// camera (so it stays one metre ahead of it) and draws a 0.25 m quad from its origin: green at
// the bottom edge, cyan at the top, with a white material (its own MeshRenderer, added when the
// object has none). The camera clears to its solid clear colour, which is all our renderer
// does, and the quad is simply drawn with the scene (there is no separate background queue).

#include "engine/core/Component.h"

namespace engine::render {
struct MeshData;
}

class GradientBg : public engine::Component {
public:
    void onStart() override;

    /// The quad: corners (0,0,0) (0.25,0,0) (0.25,0.25,0) (0,0.25,0), green below, cyan above,
    /// facing the camera behind it (-Z).
    static engine::render::MeshData BuildQuad();
};
