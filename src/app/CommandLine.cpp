/*
 * Turns the program's argument strings into a filled-in CommandLine, or into a one-line error and
 * no result at all. Two tables drive the work: one maps plain switches to the bools they set, the
 * other maps options with a value to a checking setter and the words that describe a good value. A
 * single pass over the arguments fills the struct, and combinations are judged only after that
 * pass, so the order of options does not matter. Nothing is acted on here, not even a request for
 * help.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace velmora {

namespace {
template <class N>
bool ParseNumber(const std::string& text, N& out) {
  // The whole text must be a number: both branches compare where parsing stopped with this end, so
  // "12x" fails, and so does "3.5" for an integer.
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<N>) {
    // from_chars for floats is in libstdc++ 11+, but strtod is clearer about "1e-2"
    char* stop = nullptr;
    double v = std::strtod(text.c_str(), &stop);
    // Empty text needs its own test, because strtod then stops at the start, which is also the
    // end. The finite test turns away "inf", "nan" and overflow such as "1e999".
    if (text.empty() || stop != end || !std::isfinite(v)) return false;
    out = static_cast<N>(v);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // A value too large for N comes back as an error code, and a minus sign is refused for
    // unsigned types. On failure out may already hold the leading digits, so callers use it only
    // after true.
    return !text.empty() && ec == std::errc() && ptr == end;
  }
}
}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  // botSkill has a default, so the struct alone cannot tell an explicit "--bot-skill expert" from
  // no option.
  bool botSkillGiven = false;
  using Setter = std::function<bool(const std::string&)>;  // false: bad value
  // These pointers, and the references the setters below capture, point into the local c, so
  // neither table may outlive this call.
  const std::map<std::string, bool*> switches = {
      {"--headless", &c.headless}, {"--autoplay", &c.autoplay}, {"--campaign", &c.campaign}, {"--offline", &c.offline},
      {"--stats", &c.stats},       {"--check-content", &c.checkContent}, {"--print-save", &c.printSave},
      {"--help", &c.help},         {"-h", &c.help},          {"--version", &c.version}};
  // The text beside each setter completes both error messages, after "needs" and after "expects",
  // so it must read well in either.
  const std::map<std::string, std::pair<const char*, Setter>> valued = {
      {"--level", {"a level number 1 to 5", [&](const std::string& v) {
         int n = 0;
         if (!ParseNumber(v, n) || n < 1 || n > 5) return false;
         c.level = n;
         return true;
       }}},
      {"--difficulty", {"easy, medium or hard", [&](const std::string& v) {
         static const std::map<std::string, int> names = {{"easy", 0}, {"medium", 1}, {"hard", 2}};
         auto it = names.find(v);
         if (it == names.end()) return false;
         c.difficulty = it->second;
         return true;
       }}},
      {"--save-dir", {"a directory", [&](const std::string& v) {
         if (v.empty()) return false;
         c.saveDir = v;
         return true;
       }}},
      {"--seed", {"a whole number", [&](const std::string& v) {
         uint64_t n = 0;
         if (!ParseNumber(v, n)) return false;
         c.seed = n;
         return true;
       }}},
      {"--frames", {"a positive whole number", [&](const std::string& v) {
         int64_t n = 0;
         if (!ParseNumber(v, n) || n <= 0) return false;
         c.frames = n;
         return true;
       }}},
      {"--seconds", {"a positive number of seconds", [&](const std::string& v) {
         double s = 0;
         if (!ParseNumber(v, s) || s <= 0) return false;
         c.seconds = s;
         return true;
       }}},
      {"--dt", {"a frame time in seconds between 0.001 and 0.1", [&](const std::string& v) {
         float s = 0;
         if (!ParseNumber(v, s) || s < 0.001f || s > 0.1f) return false;
         c.dt = s;
         return true;
       }}},
      {"--screenshot", {"a file name", [&](const std::string& v) {
         if (v.empty()) return false;
         c.screenshot = v;
         return true;
       }}},
      {"--bot-skill", {"expert or player", [&](const std::string& v) {
         static const std::map<std::string, BOT_SKILL> names = {{"expert", BOT_SKILL::expert}, {"player", BOT_SKILL::player}};
         auto it = names.find(v);
         if (it == names.end()) return false;
         c.botSkill = it->second;
         botSkillGiven = true;
         return true;
       }}},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i], value;
    bool inlineValue = false;
    // Only the first equals sign splits, so "--save-dir=a=b" gives the value "a=b".
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    // A switch given a value, such as "--stats=1", falls through to the valued table, is not found
    // there and is reported as unknown.
    if (auto s = switches.find(flag); s != switches.end() && !inlineValue) {
      *s->second = true;
      continue;
    }
    auto v = valued.find(flag);
    if (v == valued.end()) {
      error = "unknown option '" + args[i] + "' (try --help)";
      return std::nullopt;
    }
    // The flag, not an empty value, decides this: "--level=" must fail in its setter rather than
    // swallow the next argument.
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + flag + " needs " + v->second.first;
        return std::nullopt;
      }
      // The next argument is taken even when it starts with a dash, so "--seconds -5" reaches the
      // range check. Advancing i keeps it from being read as an option.
      value = args[++i];
    }
    if (!v->second.second(value)) {
      error = "option " + flag + " expects " + v->second.first + ", got '" + value + "'";
      return std::nullopt;
    }
  }
  // These test whether an option was given, not its value.
  if (c.frames && c.seconds) {
    error = "options --frames and --seconds cannot be used together";
    return std::nullopt;
  }
  if (c.campaign && !c.autoplay) {
    error = "option --campaign is played by the bot: give --autoplay too";
    return std::nullopt;
  }
  if (botSkillGiven && !c.autoplay) {
    error = "option --bot-skill sets how the bot plays: give --autoplay too";
    return std::nullopt;
  }
  if (c.campaign && c.level) {
    error = "options --campaign and --level cannot be used together";
    return std::nullopt;
  }
  return c;
}

// The exit codes listed here are the ones Game::Report returns, so the two must change together.
std::string CommandLine::Usage() {
  return R"(usage: velmora [options]
  (no options)               the game in a window, from the menu
  --level N                  boot the menu's managers, then load level N (1-5) at once
  --headless                 no window, no audio device, fixed frame time, as fast as possible
  --autoplay                 the bot plays: aims, shoots, reloads, presses the end-panel buttons
  --campaign                 with --autoplay: from the menu, the difficulty chosen in the options,
                             then every level in order, back to the menu after the last one
  --bot-skill expert|player  with --autoplay: how the bot plays (default expert); player plays
                             at a first-time person's pace: reaction times, slower turns that
                             land off the mark, late taps, a look around at the stops
  --difficulty easy|medium|hard   saved before the first scene starts
  --save-dir DIR             where the saved settings live (default: $XDG_DATA_HOME/velmora)
  --seed N                   random seed; runs with the same seed repeat exactly
  --frames N | --seconds S   stop after N frames or S seconds of game time
  --dt S                     headless frame time in seconds (default 1/30)
  --offline                  adverts and the games service fail as with no network
  --screenshot FILE          write a PNG of the last frame
  --stats                    print frame-time percentiles and the outcome at exit
  --check-content            validate every scene and prefab, then exit
  --print-save               print the saved data as KEY<TAB>TYPE<TAB>VALUE, then exit
  --help, --version
With --autoplay --level N or --autoplay --campaign the exit code is 0 won, 3 lost, 4 out of
frames or seconds.
)";
}

}  // namespace velmora
