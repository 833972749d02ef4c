#include "engine/render/Shaders.h"

namespace velmora {

// Surfaces: colour (per vertex in merged scenery), texture, Lambert from the directional
// lights and ambient (per vertex), a little Blinn-Phong highlight (per pixel), emission,
// then linear distance fog. The source is compiled once for each combination of LIT,
// TEXTURED, FOG and LIGHT_COUNT that a frame asks for (see MeshShaderKey), so a pixel runs
// only what its surface needs, with no branches and the light loop unrolled: the software
// renderer pays for every instruction per pixel, and for both sides of a branch.
const char* const Shaders::meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // the material's colour; per vertex in merged scenery

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec3 vToEye;  // linear in the position, so exact between the vertices
out vec4 vColor;  // lit: the colour times ambient and diffuse light
#if TEXTURED
uniform vec4 uUvTransform;  // xy scale, zw offset
out vec2 vUv;
#endif
#if LIT
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient;
uniform vec3 uToLight[4];     // unit, toward each light
uniform vec3 uLightColor[4];  // colour times intensity
out vec3 vNormal;
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vToEye = uCameraPosition - world.xyz;
  vColor = aColor;
#if TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if LIT
  vNormal = uNormalMatrix * aNormal;
  // Ambient and Lambert per vertex: the lights are directional, so on a flat face this is
  // what every pixel would get, and on the rounded primitives the difference does not show.
  // The texture multiplies the whole of it, so it can be applied to the colour here.
  vec3 n = normalize(vNormal);
  vec3 diffuse = uAmbient;
  for (int i = 0; i < LIGHT_COUNT; ++i) diffuse += uLightColor[i] * max(dot(n, uToLight[i]), 0.0);
  vColor.rgb *= diffuse;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::meshFragment = R"(
in vec3 vToEye;
in vec4 vColor;
uniform vec3 uEmission;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if LIT
in vec3 vNormal;
uniform vec3 uToLight[4];
uniform vec3 uHighlightColor[4];  // a light's colour times its highlight's strength
#endif
#if FOG
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogScale;  // 1 / (fog end - fog start)
#endif

out vec4 fragColor;

void main() {
  vec4 base = vColor;
#if TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 rgb = base.rgb + uEmission;
  // One square root serves the highlight's eye direction and the fog's distance.
  float eyeDistance2 = max(dot(vToEye, vToEye), 1e-12);
  float inverseEyeDistance = inversesqrt(eyeDistance2);
#if LIT && LIGHT_COUNT > 0
  vec3 n = normalize(vNormal);
  vec3 toEye = vToEye * inverseEyeDistance;
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 halfway = uToLight[i] + toEye;
    float h = max(dot(n, halfway), 0.0) * inversesqrt(max(dot(halfway, halfway), 1e-12));
    // The 32nd power by squaring: the software renderer's pow() costs many times more.
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    // Only a face turned toward the light shines.
    rgb += uHighlightColor[i] * (dot(n, uToLight[i]) > 0.0 ? h : 0.0);
  }
#endif
#if FOG
  float f = clamp((eyeDistance2 * inverseEyeDistance - uFogStart) * uFogScale, 0.0, 1.0);
  rgb = mix(rgb, uFogColor, f);
#endif
  fragColor = vec4(rgb, base.a);
}
)";

// Camera-facing particle quads, built on the CPU each frame; a soft round spot each.
const char* const Shaders::particleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
  vUv = aUv;
  vColor = aColor;
  vWorldPosition = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::particleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPosition;

uniform sampler2D uSpot;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;

out vec4 fragColor;

void main() {
  float spot = texture(uSpot, vUv).r;
  float alpha = vColor.a * spot;
  if (uFog) {
    // Fogged particles fade out rather than turn fog-coloured: additive ones would glow.
    float distance = length(uCameraPosition - vWorldPosition);
    alpha *= 1.0 - clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace velmora
