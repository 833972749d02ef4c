#include "app/Game.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "app/AutoplayBot.h"
#include "bosses/BossesComponents.h"
#include "enemies/EnemiesComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/sequence/SequenceComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/anim/AnimationService.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxComponents.h"
#include "engine/input/InputService.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshService.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/UiComponents.h"
#include "frontend/FrontendComponents.h"
#include "engine/fx/FxService.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsService.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"
#include "level/GameController.h"
#include "level/LevelComponents.h"
#include "level/ScoreController.h"
#include "player/HealthController.h"
#include "player/PlayerComponents.h"
#include "save/SaveComponents.h"
#include "save/SaveKeys.h"
#include "services/ServiceIds.h"
#include "services/ServicesComponents.h"

namespace velmora {

void RegisterAllComponents() {
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterNavComponents();
  RegisterFrontendComponents();
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterSequenceComponents();
  RegisterFxComponents();
  RegisterSaveComponents();
  RegisterServicesComponents();
  RegisterPlayerComponents();
  RegisterLevelComponents();
  RegisterEnemiesComponents();
  RegisterBossesComponents();
}

// Every service but the window and the store, then the content: shared by the program and
// the tests that run whole scenes.
void InstallGameServices(Engine& e, const CommandLine& options) {
  // Input after the window (it reads the window's events), the event system after input;
  // agents move before animators advance.
  InputService::Install(e);
  EventSystemService::Install(e);
  AudioService::Install(e);
  PhysicsService::Install(e);
  NavMeshService::Install(e);
  AnimationService::Install(e);
  FxService::Install(e);

  // The app's accounts at the ad network and the games service, read before anything asks
  // for an identifier; then the services themselves, failing like a dead network if offline.
  ServiceSettings::App() = ServiceSettings::LoadFromAssets(e.log);
  ServiceIds::Apply(ServiceSettings::App(), e.log);
  PlatformOptions platform{options.offline, options.saveDir.value_or(Store::DefaultSaveDir()), e.options.headless};
  LocalAdNetwork::Install(e, platform);
  LocalGamesService::Install(e, platform);

  RegisterAllComponents();
  SceneLoader::Install(e);
}

// The GL driver the window loaded is unloaded again at exit, before LeakSanitizer looks: it
// then cannot name the driver's allocations (which the driver still holds) and reports them
// as leaks of ours. Under the sanitizers every library loaded by now stays loaded instead.
namespace {
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif
void KeepLibrariesLoadedUnderTheLeakChecker() {
#ifdef VELMORA_ADDRESS_SANITIZER
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}
}  // namespace

Game::Game(CommandLine options) : options_(std::move(options)) {}
Game::~Game() = default;

bool Game::SetUpEngine() {
  EngineOptions eo;
  eo.headless = options_.headless;
  eo.seed = options_.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  eo.echoLog = true;
  engine_ = std::make_unique<Engine>(eo);
  Engine& e = *engine_;

  Store& store = StoreService::Install(e, options_.saveDir.value_or(""))->store;
  e.ProvideAs<Store>(&store);
  // A campaign's difficulty is chosen in the options panel, by the bot.
  if (options_.difficulty && !options_.campaign) store.SaveInt(SaveKeys::Difficulty, *options_.difficulty);

  // The window first: where none opens, the run turns into the headless demo before any
  // service that cares (audio, input) is chosen.
  if (!options_.headless) {
    RenderOptions ro;
    // VELMORA_WINDOW_SIZE=2400x1080 opens the window at a phone's shape (screenshots under Xvfb,
    // where no window manager resizes anything).
    if (const char* size = std::getenv("VELMORA_WINDOW_SIZE"); size && *size) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        ro.width = w;
        ro.height = h;
      }
    }
    if (!RenderService::Install(e, ro)) {
      FallBackToDemo(RenderService::LastError().empty() ? "no display could be opened" : RenderService::LastError());
      e.options.headless = true;
    } else {
      KeepLibrariesLoadedUnderTheLeakChecker();
    }
  }
  if (options_.headless) RenderService::Install(e);
  InstallGameServices(e, options_);
  if (e.buildScenes.empty() || e.buildScenes[0].empty()) {
    std::fprintf(stderr, "velmora: no menu scene (assets/scenes/00_*.json) was found\n");
    return false;
  }
  return true;
}

// Without a window the game still shows itself working: the bot plays level 1 headless.
void Game::FallBackToDemo(const std::string& why) {
  std::fprintf(stderr, "velmora: %s; playing the autoplay demo of level 1 headless instead\n", why.c_str());
  demo_ = true;
  options_.headless = true;
  options_.autoplay = true;
  options_.stats = true;
  if (!options_.level && !options_.campaign) options_.level = 1;
  if (!options_.frames && !options_.seconds) options_.seconds = 180;
}

int Game::Run() {
  if (!SetUpEngine()) return 1;
  Engine& e = *engine_;
  if (!e.LoadSceneImmediately(0)) return 1;
  if (options_.level && !e.HasScene(*options_.level)) {
    if (!demo_) {
      std::fprintf(stderr, "velmora: there is no level %d yet\n", *options_.level);
      return 2;
    }
    std::fprintf(stderr, "velmora: level %d is not built yet; the demo shows the menu\n", *options_.level);
    options_.level.reset();
  }
  // The menu's managers wake in this first frame; the level replaces the menu at its end.
  if (options_.level) e.LoadScene(*options_.level);
  Loop();
  return Report();
}

void Game::Loop() {
  Engine& e = *engine_;
  const float dt = options_.dt.value_or(1.0f / 30.0f);
  using Clock = std::chrono::steady_clock;
  if (options_.autoplay) {
    const auto skill = options_.botSkill == CommandLine::BOT_SKILL::player ? AutoplayBot::SKILL::player
                                                                          : AutoplayBot::SKILL::expert;
    bot_ = std::make_unique<AutoplayBot>(e, options_.level.has_value(), skill);
  }
  if (bot_ && options_.campaign) bot_->PlayCampaign(options_.difficulty.value_or(1));
  constexpr double kSettleSeconds = 2;  // unscaled
  double settleUntil = -1;
  for (;;) {
    if (bot_) {
      // The bot acts on what the last frame showed; a --level run ends when it sees the outcome.
      bot_->BeforeFrame();
      const bool campaignOver = bot_->campaign() == AutoplayBot::CAMPAIGN::won || bot_->campaign() == AutoplayBot::CAMPAIGN::lost;
      if ((options_.level && bot_->levelEnd() != AutoplayBot::LEVEL_END::none) || campaignOver) {
        // The games service records a win's achievement a moment after the report: the run
        // ends once it has (or after a couple of seconds, for a service that never answers).
        if (settleUntil < 0) settleUntil = e.time.unscaledTime + kSettleSeconds;
        auto* games = e.GetService<LocalGamesService>();
        if (!games || games->pendingAnswers() == 0 || e.time.unscaledTime >= settleUntil) {
          const bool won = options_.campaign ? bot_->campaign() == AutoplayBot::CAMPAIGN::won
                                             : bot_->levelEnd() == AutoplayBot::LEVEL_END::won;
          outcome_ = won ? OUTCOME::won : OUTCOME::lost;
          break;
        }
      }
    }
    if (options_.frames && e.time.frameCount >= *options_.frames) {
      outcome_ = OUTCOME::outOfTime;
      break;
    }
    if (options_.seconds && e.time.time >= *options_.seconds - 1e-9) {
      outcome_ = OUTCOME::outOfTime;
      break;
    }
    if (e.quitRequested) {
      outcome_ = OUTCOME::quit;
      break;
    }
    auto start = Clock::now();
    float frameDt = dt;
    if (!e.options.headless) {
      // Windowed frames run on the measured time of the last one, capped so a stall (a
      // dragged window, a breakpoint) does not throw the ride forward.
      frameDt = lastFrame_ ? std::min(0.1f, std::chrono::duration<float>(start - *lastFrame_).count()) : dt;
      lastFrame_ = start;
    }
    e.Tick(frameDt);
    // The asked-for level replaces the menu at the end of the first frame; a level that
    // could not be built leaves the run with nothing to play.
    if (options_.level && e.time.frameCount == 1 && e.activeSceneIndex != *options_.level) {
      std::fprintf(stderr, "velmora: level %d could not be loaded (the error above says why)\n", *options_.level);
      failed_ = true;
      break;
    }
    if (options_.stats) NoteStops();
    // The frame's work: the frame cap's sleep is waiting, not work.
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (auto* render = e.GetService<RenderService>(); render && !e.options.headless) {
      ms -= render->lastSleepMilliseconds;
      renderStats_.Add(render->lastRenderMilliseconds);
      drawCallStats_.Add(render->lastDrawCalls);
      triangleStats_.Add(render->lastTriangles);
    }
    stats_.Add(ms);
    if (bot_ && options_.campaign && options_.stats) campaign_.Observe(e, *bot_, ms);
  }
  if (options_.screenshot) {
    auto* render = e.GetService<RenderService>();
    // A screenshot asked for and not written is a failed run, not a quiet one.
    if (e.options.headless || !render) {
      std::fprintf(stderr, "velmora: no frame is drawn headless, so no screenshot was written\n");
      failed_ = true;
    } else if (!render->SaveScreenshot(*options_.screenshot)) {
      std::fprintf(stderr, "velmora: could not write the screenshot %s\n", options_.screenshot->c_str());
      failed_ = true;
    }
  }
}

void Game::NoteStops() {
  auto* gc = engine_->FindObjectOfType<GameController>();
  if (!gc) {
    lastMovementState_ = -1;
    return;
  }
  const int state = static_cast<int>(gc->movementState);
  const int shoot = static_cast<int>(GameController::MOVEMENT_STATE::shoot);
  if (state == shoot && lastMovementState_ != shoot) stops_.push_back({engine_->time.time});
  // Only riding on clears a stop; a loss (or a win) at the stop ends the run there.
  const bool ridesOn = state == static_cast<int>(GameController::MOVEMENT_STATE::move) ||
                       state == static_cast<int>(GameController::MOVEMENT_STATE::loop);
  if (ridesOn && lastMovementState_ == shoot && !stops_.empty()) stops_.back().cleared = engine_->time.time;
  lastMovementState_ = state;
}

int Game::Report() {
  if (options_.stats) {
    const char* outcome = outcome_ == OUTCOME::won ? "won" : outcome_ == OUTCOME::lost ? "lost"
                        : outcome_ == OUTCOME::outOfTime ? "out of time" : "quit";
    fmt::print("outcome\t{}\nframes\t{}\ngame seconds\t{:.2f}\nframe ms p50\t{:.3f}\nframe ms p90\t{:.3f}\n"
               "frame ms p99\t{:.3f}\nframe ms max\t{:.3f}\n",
               outcome, engine_->time.frameCount, engine_->time.time, stats_.Percentile(50), stats_.Percentile(90),
               stats_.Percentile(99), stats_.Percentile(100));
    if (auto* score = engine_->FindObjectOfType<ScoreController>())
      fmt::print("score\t{}\nenemies defeated\t{}\n", score->actualScore, score->enemiesDefeated);
    if (auto* health = engine_->FindObjectOfType<HealthController>()) fmt::print("health left\t{}\n", std::max(0, health->totalHealth));
    // A stop the ride was still held at has no clearing time; a lost run's last stop, for one.
    for (size_t i = 0; i < stops_.size(); ++i)
      fmt::print("stop {}\t{:.2f}\t{:.2f}\n", i + 1, stops_[i].arrived,
                 stops_[i].cleared < 0 ? -1.0 : stops_[i].cleared - stops_[i].arrived);
    if (bot_)
      fmt::print("bot skill\t{}\nshots tapped\t{}\nreloads tapped\t{}\nre-centres tapped\t{}\nadverts watched\t{}\n",
                 AutoplayBot::SkillName(bot_->skill), bot_->shotsTapped, bot_->reloadsTapped, bot_->reCentersTapped,
                 bot_->advertsWatched);
    if (options_.campaign && bot_) {
      fmt::print("{}", campaign_.Table(outcome));
      fmt::print("level cards open at the end\t{}\n", bot_->cardsOpenAtEnd);
    }
    if (renderStats_.count())
      fmt::print("render ms p50\t{:.3f}\nrender ms p99\t{:.3f}\ndraw calls p50\t{:.0f}\ndraw calls max\t{:.0f}\n"
                 "triangles p50\t{:.0f}\ntriangles max\t{:.0f}\n",
                 renderStats_.Percentile(50), renderStats_.Percentile(99), drawCallStats_.Percentile(50),
                 drawCallStats_.Percentile(100), triangleStats_.Percentile(50), triangleStats_.Percentile(100));
  }
  if (failed_) return 1;
  if (options_.autoplay && (options_.level || options_.campaign)) {
    if (outcome_ == OUTCOME::won) return 0;
    if (outcome_ == OUTCOME::lost) return 3;
    return 4;
  }
  return 0;
}

}  // namespace velmora
