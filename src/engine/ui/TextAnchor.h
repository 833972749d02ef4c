/*
 * Names the nine text positions and splits each into a column and a row.
 */
#pragma once
#include <array>
#include <cstdint>

namespace velmora {

// Where text sits in its rectangle.
enum class TEXT_ANCHOR : int32_t {
  // Declared row by row, three to a row, which the arithmetic below relies on: middleRight is 5,
  // so 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
  upperLeft, upperCenter, upperRight,
  middleLeft, middleCenter, middleRight,
  lowerLeft, lowerCenter, lowerRight,
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<TEXT_ANCHOR> {
  // Must keep the enumerators' order.
  static constexpr std::array<const char*, 9> names{"upperLeft",  "upperCenter",  "upperRight",
                                                    "middleLeft", "middleCenter", "middleRight",
                                                    "lowerLeft",  "lowerCenter",  "lowerRight"};
};

// 0 left / 1 centre / 2 right, and 0 top / 1 middle / 2 bottom.
inline int HorizontalPart(TEXT_ANCHOR a) { return static_cast<int>(a) % 3; }
inline int VerticalPart(TEXT_ANCHOR a) { return static_cast<int>(a) / 3; }

}  // namespace velmora
