/*
 * Stores each line in the bounded list and, with echo on, prints it to stderr as well.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace velmora {

void Log::Write(Level level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
  if (echo) {
    const char* prefix = level == Level::Warning ? "warning: " : level == Level::Error ? "error: " : "";
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}

size_t Log::Count(std::string_view text) const {
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace velmora
