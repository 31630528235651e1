/*
 * Holds the GLSL text in vertex and fragment pairs for lit meshes, blob shadows, lines with
 * particles, and the UI. Each vertex stage transforms its position to clip space and passes the
 * other attributes on; the fragment stage turns them into colour and alpha. Names and types of the
 * varyings must agree within a pair, or the program fails to link. The version directive has to
 * open each string, because GLSL ES 3.00 accepts nothing before it.
 */
#pragma once
// GLSL ES 3.00 sources of the built-in pipelines. Attribute locations are fixed by layout
// qualifiers and mirrored in GlRenderer.cpp.

namespace engine::render::shaders {

// Lit meshes, drawn instanced. Per vertex: 0 position, 1 normal, 2 colour. Per instance: 3-6
// model matrix columns, 7-9 normal matrix columns, 10 base colour, 11 emissive (rgb) and rim
// strength (a), 12 gauge (x: on, y: filled fraction, z/w: mesh-space min/max y).
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aBaseColor;
layout(location = 11) in vec4 aEmissiveRim;
layout(location = 12) in vec4 aGauge;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vLocalY;
flat out vec4 vBaseColor;
flat out vec4 vEmissiveRim;
flat out vec4 vGauge;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vLocalY = aPosition.y;
    vBaseColor = aBaseColor;
    vEmissiveRim = aEmissiveRim;
    vGauge = aGauge;
    gl_Position = uViewProj * world;
}
)";

// Interpolation shortens the normal, hence the normalize. Its y picks the ambient: 1 is pure sky,
// -1 pure ground, 0 an even mix. Rim light grows as the surface turns edge-on to the camera. The
// gauge comes last so that it darkens rim and emissive too: with min y -1, max y 1 and fill 0.6, a
// point at y 0.5 has t = 0.75 and keeps 30 percent of its colour. The 1e-4 floor prevents division
// by zero on a flat mesh.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vLocalY;
flat in vec4 vBaseColor;
flat in vec4 vEmissiveRim;
flat in vec4 vGauge;        // x: on, y: filled fraction, z/w: mesh-space min/max y
uniform vec3 uToLight;      // unit vector towards the light
uniform vec3 uLightColor;   // colour * intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    vec4 base = vBaseColor * vColor;
    float lambert = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 c = base.rgb * (ambient + uLightColor * lambert);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * vEmissiveRim.a;
    c += rim * mix(vec3(1.0), base.rgb, 0.5);
    c += vEmissiveRim.rgb;
    if (vGauge.x > 0.5) {
        float t = (vLocalY - vGauge.z) / max(vGauge.w - vGauge.z, 1e-4);
        if (t > vGauge.y) c *= 0.3;
    }
    fragColor = vec4(c, base.a);
}
)";

// Blob shadows. Locations: 0 position, 1 disc coordinate in [-1, 1]^2, 2 strength.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aDisc;
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
out vec2 vDisc;
out float vStrength;
void main() {
    vDisc = aDisc;
    vStrength = aStrength;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Alpha falls smoothly to zero at the unit circle, so the discard leaves no visible edge. Halfway
// out, d2 is 0.25 and the falloff is 0.75 * 0.75 = 0.5625.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vDisc;
in float vStrength;
uniform vec4 uShadowColor;  // rgb, a = darkness at the centre
out vec4 fragColor;
void main() {
    float d2 = dot(vDisc, vDisc);
    if (d2 >= 1.0) discard;
    float falloff = (1.0 - d2) * (1.0 - d2);
    fragColor = vec4(uShadowColor.rgb, uShadowColor.a * vStrength * falloff);
}
)";

// Line ribbons and particles. Locations: 0 position, 1 (u, v, shape), 2 colour.
// Shape 0: line (v across the width in [-1, 1]); 1: soft disc; 2: square.
inline constexpr const char* kUnlitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vShape;
out vec4 vColor;
void main() {
    vShape = aShape;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The shape tests sit halfway between the whole numbers, so small interpolation errors cannot
// change the case. A line keeps full alpha up to 0.6 of its half width and has half of it at 0.8;
// a disc fades from 0.55 of its radius. Shape 2 matches neither branch and keeps hard edges.
inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vShape;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vShape.z < 0.5) {
        c.a *= 1.0 - smoothstep(0.6, 1.0, abs(vShape.y));
    } else if (vShape.z < 1.5) {
        float d = length(vShape.xy);
        c.a *= 1.0 - smoothstep(0.55, 1.0, d);
    }
    if (c.a <= 0.004) discard;
    fragColor = c;
}
)";

// UI quads and text. Locations: 0 pixel position, 1 uv, 2 colour, 3 offset from the quad's
// centre (pixels), 4 half size (pixels), 5 (texture mode, fill mode, fill amount, corner radius).
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In texture mode 1 the red channel is coverage and the vertex colour supplies the tint. The
// radius is capped at the smaller half size so that corners cannot overlap. dist is the signed
// distance to the rounded outline, negative inside, and the clamp spreads the edge over one pixel:
// on the outline alpha is halved. Fill mode 1 keeps the low-x part, 2 the low-y part, and 3 a
// clockwise sector, where a point due right has turn 0.25 and one due left wraps from -0.25 to
// 0.75.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * (vParams.x > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
    float r = min(vParams.w, min(vHalf.x, vHalf.y));
    if (r > 0.0) {
        vec2 q = abs(vLocal) - (vHalf - vec2(r));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    int mode = int(vParams.y + 0.5);
    vec2 f = (vLocal + vHalf) / max(2.0 * vHalf, vec2(1e-4));
    if (mode == 1 && f.x > vParams.z) discard;
    if (mode == 2 && f.y > vParams.z) discard;
    if (mode == 3) {
        float turn = atan(vLocal.x, vLocal.y) / 6.2831853;  // 0 at 12 o'clock, clockwise
        if (turn < 0.0) turn += 1.0;
        if (turn > vParams.z) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace engine::render::shaders
