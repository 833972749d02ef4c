#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// A content file that cannot be loaded: which file, where in its JSON, and why.
// The message is one printable line: control characters in names and keys (a NUL, a line
// break) are written as \u00XX, so a log line is never cut or split by what a file holds.
struct ContentError : std::runtime_error {
  ContentError(std::string f, std::string p, std::string r)
      : std::runtime_error(Printable(f + " " + (p.empty() ? "/" : p) + ": " + r)),
        file(std::move(f)),
        jsonPath(std::move(p)),
        reason(std::move(r)) {}
  std::string file, jsonPath, reason;

  // The JSON pointer token of an object key, "/" included: "~" is written "~0" and "/" "~1".
  static std::string PointerToken(std::string_view key) {
    std::string out = "/";
    for (char c : key) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
    return out;
  }

  static std::string Printable(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) {
        out += "\\u00";
        out += hex[u >> 4];
        out += hex[u & 15];
      } else {
        out += c;
      }
    }
    return out;
  }
};

}  // namespace velmora
