#pragma once
#include <stdexcept>
#include <string>

namespace velmora {

// A content file that cannot be loaded: which file, where in its JSON, and why.
struct ContentError : std::runtime_error {
  ContentError(std::string f, std::string p, std::string r)
      : std::runtime_error(f + " " + (p.empty() ? "/" : p) + ": " + r),
        file(std::move(f)),
        jsonPath(std::move(p)),
        reason(std::move(r)) {}
  std::string file, jsonPath, reason;
};

}  // namespace velmora
