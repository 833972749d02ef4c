#include "engine/render/Shaders.h"

namespace velmora {

// Lit, textured surfaces: Lambert from up to four directional lights, ambient, a little
// Blinn-Phong highlight, emission, then linear distance fog.
const char* const Shaders::meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::meshFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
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
  vec4 base = uColor;
  if (uHasTexture) base *= texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight = -uLightDirection[i];
      float lambert = max(dot(n, toLight), 0.0);
      diffuse += uLightColor[i] * lambert;
      if (lambert > 0.0) {
        vec3 halfway = normalize(toLight + toEye);
        specular += uLightColor[i] * pow(max(dot(n, halfway), 0.0), 32.0) * 0.2;
      }
    }
    rgb = base.rgb * diffuse + specular;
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
