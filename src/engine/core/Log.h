#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BoundedList.h"

namespace velmora {

// The engine log: info and warning lines as the game writes them; tests read them back.
// It keeps the latest CAPACITY lines, so a long session does not grow it (echoed lines all
// reach stderr).
class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Line {
    Level level;
    std::string text;
  };

  void Info(std::string_view text) { Write(Level::Info, text); }
  void Warning(std::string_view text) { Write(Level::Warning, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }
  void Write(Level level, std::string_view text);

  static constexpr size_t CAPACITY = 1000;
  const BoundedList<Line>& lines() const { return lines_; }
  size_t Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }
  bool echo = false;  // also print each line to stderr

 private:
  BoundedList<Line> lines_{CAPACITY};
};

}  // namespace velmora
