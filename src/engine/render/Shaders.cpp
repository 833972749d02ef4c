#include "engine/render/Shaders.h"

namespace velmora {

// Lit, textured surfaces: Lambert from up to four directional lights and ambient (per
// vertex), a little Blinn-Phong highlight (per pixel), emission, then linear distance fog.
// Written for the software renderer too: every instruction per pixel counts there.
// Both stages declare the light uniforms they read: a GLSL stage sees only its own source, and
// the program links uniforms of the same name to one value.
const char* const Shaders::meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // the material's colour; per vertex in merged scenery

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];  // the way the light travels
uniform vec3 uLightColor[4];      // colour times intensity

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vDiffuse;
out vec4 vColor;

void main() {
  vColor = aColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  // Ambient and Lambert per vertex: the lights are directional, so on a flat face this is
  // what every pixel would get, and on the rounded primitives the difference does not show.
  vDiffuse = vec3(1.0);
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vDiffuse = uAmbient;
    for (int i = 0; i < uLightCount; ++i) vDiffuse += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
  }
  gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::meshFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vDiffuse;
in vec4 vColor;

uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uHasTexture;
uniform sampler2D uTexture;

uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];  // the way the light travels
uniform vec3 uLightColor[4];      // colour times intensity
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;

out vec4 fragColor;

void main() {
  vec4 base = vColor;
  if (uHasTexture) base *= texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (!uUnlit) {
    // The highlight needs the eye per pixel; the diffuse part comes from the vertices.
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight = -uLightDirection[i];
      if (dot(n, toLight) > 0.0) {
        // The 32nd power by squaring: the software renderer's pow() costs many times more.
        float h = max(dot(n, normalize(toLight + toEye)), 0.0);
        h *= h;
        h *= h;
        h *= h;
        h *= h;
        h *= h;
        specular += uLightColor[i] * (h * 0.2);
      }
    }
    rgb = base.rgb * vDiffuse + specular;
  }
  rgb += uEmission;
  if (uFog) {
    float distance = length(uCameraPosition - vWorldPosition);
    float f = clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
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
