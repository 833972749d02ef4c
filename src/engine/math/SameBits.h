#pragma once
#include <cstdint>
#include <cstring>

namespace velmora {

// Whether two values of plain floats are equal bit for bit (-0 and 0 differ, a NaN equals
// itself): the test for "a result worked out from these is still exactly right". In 8- and
// 4-byte words, so it compiles to a few compares where memcmp of 12 bytes is a library call.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % 4 == 0);
  const char* x = reinterpret_cast<const char*>(&a);
  const char* y = reinterpret_cast<const char*>(&b);
  uint64_t differ = 0;
  size_t at = 0;
  for (; at + 8 <= sizeof(T); at += 8) {
    uint64_t u, v;
    std::memcpy(&u, x + at, 8);
    std::memcpy(&v, y + at, 8);
    differ |= u ^ v;
  }
  if (at < sizeof(T)) {
    uint32_t u, v;
    std::memcpy(&u, x + at, 4);
    std::memcpy(&v, y + at, 4);
    differ |= u ^ v;
  }
  return differ == 0;
}

}  // namespace velmora
