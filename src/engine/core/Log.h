#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The engine log: info and warning lines as the game writes them; tests read them back.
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

  const std::vector<Line>& lines() const { return lines_; }
  size_t Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }
  bool echo = false;  // also print each line to stderr

 private:
  std::vector<Line> lines_;
};

}  // namespace velmora
