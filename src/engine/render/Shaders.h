#pragma once

namespace velmora {

// GLSL 3.30 sources of every program the renderer uses.
struct Shaders {
  static const char* const meshVertex;
  static const char* const meshFragment;
  static const char* const particleVertex;
  static const char* const particleFragment;
};

}  // namespace velmora
