#pragma once
#include <cstdint>

namespace velmora {

// The keys the game and its debug helpers read. Letters and digits are consecutive so
// that a backend can map them by offset.
enum class KeyCode : uint16_t {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F11,
  F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count  // number of key codes, not a key
};

}  // namespace velmora
