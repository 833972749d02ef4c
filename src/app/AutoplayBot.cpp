#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "bosses/CapsuleBehaviour.h"
#include "bosses/CriticalPoint.h"
#include "bosses/FinalBossController.h"
#include "bosses/HordeLockPoint.h"
#include "enemies/BulletBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/render/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/sequence/SequencePlayer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/RectTransform.h"
#include "frontend/LevelLoader.h"
#include "frontend/MenuController.h"
#include "level/BarsBehaviour.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "level/ReCenterController.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/ShootingController.h"
#include "player/VirtualInputController.h"

namespace velmora {

namespace {

// Compared by raw pointer: to clang 14, Ref's own == and its conversion to a pointer are
// equally good matches for std::find.
bool Holds(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

// Two fingers, as a player holds a phone: the left thumb drags the look area, the right one
// taps. The drag finger always goes down first: the look area reads its finger by its place
// in the list of touches, so it must be the first one on the screen.
constexpr int kDragFinger = 0;
constexpr int kTapFinger = 1;

constexpr float kAimGain = 0.6f;               // share of the remaining turn made per frame
constexpr float kFingerSpeed = 3.5f;           // fastest drag, screen heights per second
constexpr float kScreenMargin = 0.04f;         // fingers keep this share of the height off the edges
constexpr float kProjectileRange = 15;         // world units: a projectile closer than this comes first
constexpr float kKeepTargetMargin = 1.5f;      // world units a new enemy must be nearer by to take over
constexpr float kNotUrgentPenalty = 6;         // world units added to one that a recent hit holds back
constexpr float kDegreesPerMetre = 20;         // a turn this wide counts as a metre farther away
constexpr double kWindUpSeconds = 0.8;         // a hit enemy at arm's length can swing again after this
constexpr float kIdleStopSeconds = 2;          // a stop with nobody awake this long: shoot whoever is there
constexpr double kPanelPause = 0.5;            // unscaled seconds between two presses on panels
constexpr int kLowMagazine = 5;                // bullets: topped up before a fight at this or fewer
constexpr double kRetryOnlySettle = 1.0;       // unscaled seconds the retry-only lose panel must hold
constexpr double kMenuSettle = 0.6;            // unscaled seconds a menu screen shows before a press

Vector2 ScreenCentreOf(const RectTransform& rt) {
  Rect r = rt.GetScreenRect();
  return r.center();
}

bool Alive(const EnemyBehaviour& e) {
  return e.health >= 1 && e.state != EnemyBehaviour::ENEMY_STATE::dead && e.gameObject->activeInHierarchy();
}

// The boss of a fight that has begun and is not over, or null.
BossController* FightingBoss(Engine& e) {
  BossController* boss = e.FindObjectOfType<BossController>();
  if (!boss || boss->state == BossController::BOSS_STATE::none || boss->state == BossController::BOSS_STATE::dead)
    return nullptr;
  return boss;
}

// The final boss once its entrance has handed the fight over (its re-center control shows)
// and until it dies, or null.
FinalBossController* FightingFinalBoss(Engine& e) {
  using STATE = FinalBossController::BOSS_STATE;
  FinalBossController* boss = e.FindObjectOfType<FinalBossController>();
  if (!boss || boss->state == STATE::none || boss->state == STATE::dead) return nullptr;
  const bool begun = boss->reCenterCanvas ? boss->reCenterCanvas->activeSelf() : boss->state != STATE::idle;
  return begun ? boss : nullptr;
}

// Where a shot must go to hit the body: the middle of its collider.
Vector3 AimPointOf(const GameObject& go) {
  if (auto* c = go.GetComponent<Collider>()) return go.transform.TransformPoint(c->center);
  return go.transform.position() + Vector3::up();
}

// Half the width a shot can strike, world units: the collider's, scaled.
float HalfWidthOf(const GameObject& go) {
  auto* c = go.GetComponent<Collider>();
  if (!c) return 0.3f;
  ColliderShape shape = c->shape();
  Vector3 scale = go.transform.lossyScale();
  float across = std::max(std::abs(scale.x), std::abs(scale.z));
  if (shape.kind == ColliderShape::KIND::box) return 0.5f * std::min(shape.size.x, shape.size.z) * across;
  return shape.radius * across;
}

// The first shown button bound to `operation` (under `within`, when given; with `arg`, when
// given), pressable unless `evenLocked`.
Button* ButtonFor(Engine& e, const char* operation, GameObject* within = nullptr, std::optional<int> arg = {},
                  bool evenLocked = false) {
  for (Button* b : e.FindObjectsOfType<Button>()) {
    if (!evenLocked && !b->IsInteractable()) continue;
    if (within && !b->gameObject->transform.IsChildOf(&within->transform)) continue;
    for (const auto& call : b->onClick.calls) {
      const int* value = std::get_if<int>(&call.arg);
      if (call.operation == operation && (!arg || (value && *value == *arg))) return b;
    }
  }
  return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, bool stopAtLevelEnd, SKILL skill_)
    : skill(skill_), engine_(engine), stopAtLevelEnd_(stopAtLevelEnd) {
  if (const char* dir = std::getenv("VELMORA_AUTOPLAY_SHOTS"); dir && *dir) shotsDir_ = dir;
  // The player's draws come from a source of its own: the game's stream stays as it is.
  if (skill == SKILL::player) pace_.emplace(engine.options.seed ^ 0x9e3779b97f4a7c15ull);
}

void AutoplayBot::PlayCampaign(int difficulty) {
  campaign_ = CAMPAIGN::playing;
  campaignDifficulty_ = std::clamp(difficulty, 0, 2);
}

void AutoplayBot::BeforeFrame() {
  if (pendingShotFrame_ == engine_.time.frameCount) Snapshot(pendingShot_.c_str());
  if (campaign_ == CAMPAIGN::won || campaign_ == CAMPAIGN::lost) return;  // the run is over: hands off
  FindLevel();
  if (HandleAdvert()) return;
  if (HandleLoading()) return;
  if (HandleMenu()) return;
  if (HandleEndPanels()) return;
  BossSnapshots();
  SetPieceSnapshots();
  LaboratorySnapshots();
  Fight();
}

void AutoplayBot::FindLevel() {
  if (sceneLoadsSeen_ == engine_.sceneLoads && level_.game) return;
  if (sceneLoadsSeen_ != engine_.sceneLoads) {
    // A new scene: its fingers, memories and outcome start afresh. The old look area went
    // with its scene, so the drag finger is lifted.
    sceneLoadsSeen_ = engine_.sceneLoads;
    ReleaseDrag();
    levelEnd_ = LEVEL_END::none;
    reviveWatched_ = false;
    retryPending_ = false;
    endPanelSince_ = -1;
    noticed_.clear();
    lastHits_.clear();
    current_ = {};
    shootStateSince_ = -1;
    viewHeldUntil_ = -1;
    lastDestPoint_ = -1;
    seen_.clear();
    shootTapAt_ = reloadAt_ = reCenterAt_ = -1;
    lookHeadingSet_ = false;
    if (pace_) pace_->Rest();
  }
  level_ = {};
  GameController* game = engine_.FindObjectOfType<GameController>();
  if (!game) return;
  level_.game = game;
  level_.panels = game->GetComponent<EndgameGUIController>();
  level_.gun = engine_.FindObjectOfType<ShootingController>();
  if (GameObject* player = engine_.FindWithTag("Player")) {
    level_.look = player->GetComponent<FirstPersonController>();
    if (auto* relay = player->GetComponent<VirtualInputController>()) level_.field = relay->TouchField;
  }
}

// A full-screen advert covers everything: wait for it to finish and close it, as a player
// who wants the reward does (the plain video's early skip is left alone too).
bool AutoplayBot::HandleAdvert() {
  auto* network = engine_.GetService<LocalAdNetwork>();
  if (!network || !network->ShowingFullScreen()) return false;
  ReleaseDrag();
  endPanelSince_ = -1;
  if (network->advert()->elapsed > 1) Snapshot("advert");
  if (network->CanClose()) {
    Snapshot("advert_finished");
    OverlayRect close = network->CurrentLayout().close;
    // The overlay measures from the top-left corner; touches from the bottom-left.
    TapScreen({close.x + close.width / 2, static_cast<float>(Screen::height) - (close.y + close.height / 2)});
  }
  return true;
}

bool AutoplayBot::HandleLoading() {
  LevelLoader* loader = LevelLoader::instance;
  if (!loader || !loader->loadingSprite || !loader->loadingSprite->activeInHierarchy()) return false;
  ReleaseDrag();
  return true;
}

// Without a level of its own (a run from the menu), the bot goes in as a player does: the
// main panel's play button, then the card of the furthest level it may play. With
// VELMORA_AUTOPLAY_SHOTS set it first shows every screen of the menu once (each panel and the
// games service's two screens) and writes a picture of each.
bool AutoplayBot::HandleMenu() {
  if (level_.game) return false;
  ReleaseDrag();
  if (stopAtLevelEnd_) return true;  // a --level run loads its level itself
  MenuController* menu = engine_.FindObjectOfType<MenuController>();
  if (!menu) return true;
  const double now = engine_.time.unscaledTime;

  // Which screen is up, and since when: a press waits until it has settled (the main panel
  // swells in as the menu opens).
  auto* service = engine_.GetService<LocalGamesService>();
  const char* screen = nullptr;
  GameObject* panel = nullptr;
  if (service && service->ShowingScreen()) {
    screen = service->screen() == LocalGamesService::SCREEN::leaderboard ? "leaderboard" : "achievements";
  } else {
    const std::pair<const Ref<GameObject>*, const char*> panels[] = {{&menu->mainPanel, "menu_main"},
                                                                     {&menu->levelsPanel, "menu_levels"},
                                                                     {&menu->optionsPanel, "menu_options"},
                                                                     {&menu->aboutPanel, "menu_about"}};
    for (const auto& [ref, name] : panels)
      if (Shown(*ref)) {
        screen = name;
        panel = ref->get();
      }
  }
  if (!screen) return true;
  if (screen != menuScreen_) {
    menuScreen_ = screen;
    menuScreenSince_ = now;
  }
  if (now - menuScreenSince_ < kMenuSettle || !TapFingerFree()) return true;
  Snapshot(screen);

  if (!panel) {  // a games service screen: its close button, top-left origin like the advert's
    if (campaign_ == CAMPAIGN::playing && campaignEndStep_ == 2) {
      Snapshot("campaign_end_achievements");
      campaignEndStep_ = 3;
    }
    OverlayRect close = service->CloseButtonRect();
    TapScreen({close.x + close.width / 2, static_cast<float>(Screen::height) - (close.y + close.height / 2)});
    return true;
  }
  if (campaign_ == CAMPAIGN::playing && CampaignMenu(*menu, panel)) return true;
  if (panel == menu->levelsPanel.get()) {
    // The furthest level there is a card for, that is unlocked and built.
    Button* furthest = nullptr;
    int furthestLevel = 0;
    for (Button* b : engine_.FindObjectsOfType<Button>()) {
      if (!b->IsInteractable() || !b->gameObject->transform.IsChildOf(&panel->transform)) continue;
      for (const auto& call : b->onClick.calls)
        if (const int* level = std::get_if<int>(&call.arg); call.operation == "GoToLevel" && level && *level > furthestLevel) {
          furthestLevel = *level;
          furthest = b;
        }
    }
    if (Tap(furthest)) SnapshotOfClick("loading");
    return true;
  }
  if (panel != menu->mainPanel.get()) {
    Tap(ButtonFor(engine_, "OpenMainPanel", panel));
    return true;
  }
  static constexpr const char* kTour[] = {"OpenOptionsPanel", "OpenAboutPanel", "ShowLeaderboard", "ShowAchievements"};
  if (!shotsDir_.empty() && menuTourStep_ < std::size(kTour)) {
    if (Tap(ButtonFor(engine_, kTour[menuTourStep_], panel))) ++menuTourStep_;
    return true;
  }
  Tap(ButtonFor(engine_, "OpenLevelsPanel", panel));
  return true;
}

// Difficulty first, in the options panel; then the card of the level the campaign is at; once
// every level is won, a last look at the levels panel and the achievements.
bool AutoplayBot::CampaignMenu(MenuController& menu, GameObject* panel) {
  const bool onMain = panel == menu.mainPanel.get();
  if (!difficultyChosen_) {
    if (panel == menu.optionsPanel.get()) {
      const int shown = ShownDifficulty(menu);
      if (shown == campaignDifficulty_) {
        Snapshot("campaign_difficulty");
        if (Tap(ButtonFor(engine_, "OpenMainPanel", panel))) difficultyChosen_ = true;
        return true;
      }
      // The shorter way round the three; the picture is looked at again once it has settled.
      const int side = (campaignDifficulty_ - shown + 3) % 3 == 1 || shown < 0 ? 1 : 0;
      if (Tap(ButtonFor(engine_, "ChangeDifficutly", panel, side))) menuScreenSince_ = engine_.time.unscaledTime;
      return true;
    }
    Tap(ButtonFor(engine_, onMain ? "OpenOptionsPanel" : "OpenMainPanel", panel));
    return true;
  }
  if (engine_.HasScene(campaignLevel_)) {
    if (panel != menu.levelsPanel.get()) return false;  // the way to the levels panel, as ever
    if (Button* card = ButtonFor(engine_, "GoToLevel", panel, campaignLevel_)) {
      if (Tap(card)) SnapshotOfClick("loading");
    } else if (!lockedCardReported_) {
      // Won up to here, yet the card does not open: the menu and the save disagree.
      lockedCardReported_ = true;
      engine_.log.Error(ButtonFor(engine_, "GoToLevel", panel, campaignLevel_, true)
                            ? "Campaign: level " + std::to_string(campaignLevel_) + "'s card is locked"
                            : "Campaign: the levels panel has no card for level " + std::to_string(campaignLevel_));
    }
    return true;
  }
  // Every level is won and the menu is back.
  if (campaignEndStep_ == 0) {
    if (panel == menu.levelsPanel.get()) {
      Snapshot("campaign_end_levels");
      cardsOpenAtEnd = 0;
      for (Button* b : engine_.FindObjectsOfType<Button>())
        if (b->gameObject->transform.IsChildOf(&panel->transform) && b->IsInteractable())
          cardsOpenAtEnd += std::any_of(b->onClick.calls.begin(), b->onClick.calls.end(),
                                        [](const auto& call) { return call.operation == "GoToLevel"; });
      if (Tap(ButtonFor(engine_, "OpenMainPanel", panel))) campaignEndStep_ = 1;
    } else {
      Tap(ButtonFor(engine_, onMain ? "OpenLevelsPanel" : "OpenMainPanel", panel));
    }
    return true;
  }
  if (!onMain) {
    Tap(ButtonFor(engine_, "OpenMainPanel", panel));
  } else if (campaignEndStep_ == 1) {
    if (Tap(ButtonFor(engine_, "ShowAchievements", panel))) campaignEndStep_ = 2;
  } else if (campaignEndStep_ == 3) {
    campaign_ = CAMPAIGN::won;
  }
  return true;
}

int AutoplayBot::ShownDifficulty(const MenuController& menu) const {
  if (!menu.difficultyImage) return -1;
  for (const auto* pictures : {&menu.difficultyImagesEnglish, &menu.difficultyImagesSpanish})
    for (size_t i = 0; i < pictures->size(); ++i)
      if ((*pictures)[i] == menu.difficultyImage->sprite) return static_cast<int>(i);
  return -1;
}

bool AutoplayBot::HandleEndPanels() {
  GameController* game = level_.game;
  EndgameGUIController* panels = level_.panels;
  if (!game || !panels) return false;
  const bool won = Shown(panels->winPanel);
  const bool lost = Shown(panels->losePanel);
  const bool offer = Shown(panels->reviveGUI);
  if (!won && !lost && !offer) {
    endPanelSince_ = -1;
    return false;
  }
  ReleaseDrag();
  const double now = engine_.time.unscaledTime;
  const bool pressAllowed = lastPanelTap_ < 0 || now - lastPanelTap_ >= kPanelPause;
  auto press = [&](Button* b) {
    if (pressAllowed && Tap(b)) {
      lastPanelTap_ = now;
      return true;
    }
    return false;
  };

  if (won) {
    if (campaign_ == CAMPAIGN::playing) {
      Snapshot(("win_panel_level" + std::to_string(engine_.activeSceneIndex)).c_str());
      campaignLevel_ = engine_.activeSceneIndex + 1;
      campaignRetries_ = 0;
    } else {
      Snapshot("win_panel");
    }
    levelEnd_ = LEVEL_END::won;
    // On as a player goes: the next level where there is one, else back to the menu.
    const char* onward = engine_.HasScene(engine_.activeSceneIndex + 1) ? "NextLevel" : "GoToMenu";
    if (!stopAtLevelEnd_ && press(ButtonFor(engine_, onward, panels->winPanel))) SnapshotOfClick("loading");
    return true;
  }
  if (offer) {
    Snapshot("revive_offer");
    if (!reviveWatched_) {
      if (press(ButtonFor(engine_, "ShowRewardedAd", panels->reviveGUI))) {
        reviveWatched_ = true;
        ++advertsWatched;
      }
    } else {
      press(ButtonFor(engine_, "DisableReviveGUI", panels->reviveGUI));
    }
    return true;
  }
  // Lost.
  Snapshot("lose_panel");
  if (Shown(panels->buttonContinue) && !reviveWatched_) {
    endPanelSince_ = -1;
    if (panels->buttonContinue) press(panels->buttonContinue->GetComponent<Button>());
    return true;
  }
  // Only retry is left, or the advert has just closed and its revive is on the way: the run is
  // lost once the panel has stayed.
  if (endPanelSince_ < 0) endPanelSince_ = now;
  if (now - endPanelSince_ < kRetryOnlySettle) return true;
  levelEnd_ = LEVEL_END::lost;
  // A campaign gives each level one retry; lost again, the campaign is lost. The panel stays
  // up for a few frames after the retry press, until the level loads again.
  if (retryPending_) return true;
  if (campaign_ == CAMPAIGN::playing && campaignRetries_ >= 1) {
    campaign_ = CAMPAIGN::lost;
    return true;
  }
  if (!stopAtLevelEnd_) {
    Button* retry = panels->buttonRetry ? panels->buttonRetry->GetComponent<Button>() : nullptr;
    if (press(retry ? retry : ButtonFor(engine_, "RetryLevel", panels->losePanel))) {
      ++retriesTapped;
      ++campaignRetries_;
      retryPending_ = true;
    }
  }
  return true;
}

void AutoplayBot::Fight() {
  GameController* game = level_.game;
  FirstPersonController* look = level_.look;
  if (!game || !look || !look->m_Camera) return;
  levelEnd_ = LEVEL_END::none;
  endPanelSince_ = -1;
  // A scripted sequence has the view (the player object is away) or the run has ended.
  if (game->movementState == GameController::MOVEMENT_STATE::ended || !look->gameObject->activeInHierarchy()) {
    ReleaseDrag();
    return;
  }
  if (game->movementState == GameController::MOVEMENT_STATE::shoot) {
    if (shootStateSince_ < 0) shootStateSince_ = engine_.time.time;
  } else {
    shootStateSince_ = -1;
  }
  // On reaching a waypoint, and on setting off from a stop, the ride turns the view itself for
  // a moment; a drag then only piles up a tilt that lands all at once when the turn ends.
  if (game->destPoint != lastDestPoint_ || game->movementState != lastMovementState_) {
    viewHeldUntil_ = engine_.time.time + game->rotationDuration;
    lastDestPoint_ = game->destPoint;
    lastMovementState_ = game->movementState;
  }
  const bool viewHeld = engine_.time.time < viewHeldUntil_;

  // A boss that has left the view is brought back by its re-center button: one tap turns the
  // view onto it, and the finger rests while the turn runs.
  // The final boss is turned to only while it charges: otherwise the enemies of its capsules
  // are the targets, and a turn back to the boss would lose them.
  FinalBossController* finalBoss = FightingFinalBoss(engine_);
  const bool reCenterWanted = !finalBoss || finalBoss->state == FinalBossController::BOSS_STATE::moving;
  Button* reCenter = ButtonFor(engine_, "RotateTowardsBoss");
  if (!reCenter) reCenterAt_ = -1;
  // The player taps it once it has seen the button show.
  auto seenToShow = [&] {
    if (reCenterAt_ < 0) reCenterAt_ = engine_.time.time + pace_->Reaction();
    return engine_.time.time >= reCenterAt_;
  };
  if (reCenter && reCenterWanted && !viewHeld && (!pace_ || seenToShow()) && Tap(reCenter)) {
    ++reCentersTapped;
    reCenterAt_ = -1;
    ReCenterController* control = engine_.FindObjectOfType<ReCenterController>();
    viewHeldUntil_ = engine_.time.time + (control ? control->rotationDuration : 0.3f) + 2 * engine_.time.deltaTime;
    ReleaseDrag();
    return;
  }

  Target target;
  const Vector3 eye = look->m_Camera->gameObject->transform.position();
  if (pace_) LookAndListen(eye);
  if (pace_ && game->movementState != GameController::MOVEMENT_STATE::shoot) lookHeadingSet_ = false;
  const bool hasTarget = ChooseTarget(target);
  float yaw = 0, pitch = 0;
  // While the ride turns the view itself the look area does nothing; the finger rests.
  if (hasTarget && look->canRotate && !viewHeld && AimError(target, yaw, pitch)) {
    if (pace_) {
      PlayerTurn(target, yaw, pitch);
    } else {
      Drag(DragPixels(Vector2(yaw, pitch)));
    }
  } else if (pace_ && !hasTarget && look->canRotate && !viewHeld && LookAround(eye)) {
    // The view turns about the stop, looking for someone.
  } else {
    ReleaseDrag();
    if (pace_) pace_->Rest();
  }

  // Whatever living enemy or projectile the view's centre is on gets the shot, the one being
  // turned toward or another on the way, and one standing ahead before its stop is reached.
  ShootingController* gun = level_.gun;
  if (pace_) {
    if (gun) PlayerShoot(*gun);
  } else if (gun && gun->totalBullets > 0 && !gun->isReloading && engine_.time.time >= nextShotTap_) {
    if (GameObject* victim = InCrosshair(); victim && Tap(gun->shootButton)) {
      ++shotsTapped;
      if (shotsTapped == 8) Snapshot("fight");
      // A tap sooner than the weapon's rate would be wasted.
      nextShotTap_ = engine_.time.time + gun->fireRate + engine_.time.deltaTime;
      auto it = std::find_if(lastHits_.begin(), lastHits_.end(), [&](const Hit& h) { return h.enemy.get() == victim; });
      if (it == lastHits_.end()) lastHits_.push_back({victim, engine_.time.time});
      else it->time = engine_.time.time;
    }
  }
  // A boss attacking with nothing out yet cannot be hurt: time to top the magazine up.
  bool fighting = hasTarget;
  if (BossController* boss = FightingBoss(engine_); boss && current_.get() == boss->gameObject)
    if (auto* body = boss->GetComponent<Collider>(); body && !body->enabled()) fighting = false;
  Reload(fighting, target.projectile || !noticed_.empty());
}

bool AutoplayBot::ChooseTarget(Target& out) {
  FirstPersonController* look = level_.look;
  Vector3 eye = look->m_Camera->gameObject->transform.position();

  // An incoming projectile first: one shot stops it.
  BulletBehaviour* nearestShot = nullptr;
  float shotDistance = kProjectileRange;
  for (BulletBehaviour* b : engine_.FindObjectsOfType<BulletBehaviour>()) {
    if (b->bulletHealth <= 0 || !Knows(b->gameObject)) continue;
    float d = Vector3::Distance(eye, b->gameObject->transform.position());
    if (d < shotDistance) {
      shotDistance = d;
      nearestShot = b;
    }
  }
  if (nearestShot) {
    current_ = nearestShot->gameObject;
    out = {current_, AimPointOf(*nearestShot->gameObject), true, true};
    return true;
  }

  // A boss: its weak points while an attack shows them, the one nearest the view's centre
  // first (the next hit comes soonest); its body otherwise, which is where the points come out.
  if (BossController* boss = FightingBoss(engine_)) {
    GameObject* best = ExposedPointNearestView(eye);
    current_ = best ? best : boss->gameObject;
    out = {current_, best ? best->transform.position() : AimPointOf(*boss->gameObject), false, best != nullptr};
    return true;
  }
  // The final boss: the target it charges with while it is out; otherwise the enemies of its
  // capsules come first, and its body takes the shots when nobody else is about.
  FinalBossController* finalBoss = FightingFinalBoss(engine_);
  if (finalBoss)
    if (GameObject* point = ExposedPointNearestView(eye)) {
      current_ = point;
      out = {current_, point->transform.position(), false, true};
      return true;
    }

  // Then the enemies that have come for the player; one once seen awake stays a target (a
  // robot stands idle after its shot but still has to die for the stop to end).
  std::vector<EnemyBehaviour*> enemies = engine_.FindObjectsOfType<EnemyBehaviour>();
  std::erase_if(noticed_, [](const Ref<GameObject>& r) {
    auto* e = r ? r->GetComponent<EnemyBehaviour>() : nullptr;
    return !e || !Alive(*e);
  });
  std::erase_if(lastHits_, [](const Hit& h) { return !h.enemy; });
  auto isNoticed = [&](EnemyBehaviour* e) { return Holds(noticed_, e->gameObject); };
  for (EnemyBehaviour* e : enemies) {
    if (e->state == EnemyBehaviour::ENEMY_STATE::idle || !Alive(*e)) continue;
    if (!isNoticed(e)) noticed_.emplace_back(e->gameObject);
  }
  const double now = engine_.time.time;
  const Vector3 view = look->m_Camera->gameObject->transform.forward();
  // Who needs a shot now: one that walks (a hit holds it still for a while), or one at arm's
  // length that has had time to wind up a blow since it was last hit (a hit breaks the blow).
  auto urgent = [&](EnemyBehaviour* e) {
    if (e->state == EnemyBehaviour::ENEMY_STATE::attacking) return now - LastHit(e->gameObject) > kWindUpSeconds;
    return !e->isStaggered;
  };
  // While the ride turns the view by itself, what is already near the centre is worth more
  // than what a turn would reach.
  const bool settling = now < viewHeldUntil_;
  const float degreesPerMetre = settling ? kDegreesPerMetre / 4 : kDegreesPerMetre;
  const float range = level_.gun ? level_.gun->weaponRange : 50;

  EnemyBehaviour* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  float currentScore = std::numeric_limits<float>::infinity();
  for (int pass = 0; pass < 2 && !best; ++pass) {
    // Pass 0: the enemies that are after the player. Pass 1, when none is: those standing in
    // plain sight within range (a group ahead, or one at a stop that has not stirred).
    for (EnemyBehaviour* e : enemies) {
      if (!Alive(*e) || !WorthAShot(*e) || !Knows(e->gameObject)) continue;
      if (pass == 0 && !isNoticed(e)) continue;
      Vector3 point = AimPointOf(*e->gameObject);
      float d = Vector3::Distance(eye, point);
      if (pass == 1 && (d > range || !InPlainSight(*e->gameObject, eye, point))) continue;
      // Nearest first, those that need a shot now before those that can wait, and those the
      // view is already near before those a turn away.
      float score = d + (urgent(e) ? 0 : kNotUrgentPenalty) + Vector3::Angle(view, point - eye) / degreesPerMetre;
      if (current_.get() == e->gameObject) currentScore = score;
      if (score < bestScore) {
        bestScore = score;
        best = e;
      }
    }
  }
  if (!best && finalBoss) {
    current_ = finalBoss->gameObject;
    out = {current_, AimPointOf(*finalBoss->gameObject), false, false};
    return true;
  }
  if (!best) {
    current_ = {};
    return false;
  }
  // Keep turning toward the one already chosen unless another clearly needs it more.
  GameObject* chosen = best->gameObject;
  if (current_ && current_.get() != chosen && currentScore < bestScore + kKeepTargetMargin) chosen = current_.get();
  // A person stays on the one in the sights until it drops (each change of target costs them
  // a look, a turn and a fresh decision to shoot), unless another is striking while it is not.
  if (pace_ && current_ && current_.get() != chosen && currentScore < std::numeric_limits<float>::infinity()) {
    auto striking = [](const GameObject* go) {
      auto* e = go->GetComponent<EnemyBehaviour>();
      return e && e->state == EnemyBehaviour::ENEMY_STATE::attacking;
    };
    if (!striking(chosen) || striking(current_.get())) chosen = current_.get();
  }
  current_ = chosen;
  out = {current_, AimPointOf(*chosen), false};
  out.urgent = urgent(chosen->GetComponent<EnemyBehaviour>());
  return true;
}

// The shown weak point in plain sight nearest the view's centre (the next hit comes soonest).
GameObject* AutoplayBot::ExposedPointNearestView(Vector3 eye) const {
  const Vector3 view = level_.look->m_Camera->gameObject->transform.forward();
  GameObject* best = nullptr;
  float bestAngle = std::numeric_limits<float>::infinity();
  for (CriticalPoint* p : engine_.FindObjectsOfType<CriticalPoint>()) {
    Vector3 at = p->gameObject->transform.position();
    if (!Knows(p->gameObject) || !InPlainSight(*p->gameObject, eye, at)) continue;
    float angle = Vector3::Angle(view, at - eye);
    if (angle < bestAngle) {
      bestAngle = angle;
      best = p->gameObject;
    }
  }
  return best;
}

// A sleeping enemy's last hit waits until it wakes: a group killed before the ride reaches
// its stop would leave nobody to end that stop. Only where the ride stands and nobody has
// stirred for a while does the bot finish off the sleepers.
bool AutoplayBot::WorthAShot(const EnemyBehaviour& e) const {
  if (e.state != EnemyBehaviour::ENEMY_STATE::idle || e.health > 1) return true;
  if (Holds(noticed_, e.gameObject)) return true;
  return shootStateSince_ >= 0 && engine_.time.time - shootStateSince_ > kIdleStopSeconds;
}

bool AutoplayBot::InPlainSight(const GameObject& enemy, Vector3 eye, Vector3 point) const {
  Vector3 towards = point - eye;
  float d = towards.magnitude();
  if (d < 1e-3f) return true;
  RaycastHit hit;
  return Physics::Raycast(Ray(eye, towards * (1 / d)), d + 1, hit) && hit.gameObject == &enemy;
}

double AutoplayBot::LastHit(GameObject* enemy) const {
  for (const Hit& h : lastHits_)
    if (h.enemy.get() == enemy) return h.time;
  return -std::numeric_limits<double>::infinity();
}

bool AutoplayBot::AimError(const Target& t, float& yawDegrees, float& pitchDegrees) const {
  FirstPersonController* look = level_.look;
  Transform& body = look->gameObject->transform;
  Transform& camera = look->m_Camera->gameObject->transform;
  // The body turns about its own vertical axis and the camera tilts about its own horizontal
  // one, so the error is measured in the body's frame.
  Vector3 local = Quaternion::Inverse(body.rotation()) * (t.point - camera.position());
  float flat = std::sqrt(local.x * local.x + local.z * local.z);
  if (flat < 1e-3f && std::abs(local.y) < 1e-3f) return false;
  yawDegrees = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float wantPitch = -std::atan2(local.y, flat) * Mathf::Rad2Deg;  // positive looks down
  const MouseLook& m = look->m_MouseLook;
  if (m.clampVerticalRotation) wantPitch = Mathf::Clamp(wantPitch, m.MinimumX, m.MaximumX);
  Vector3 viewForward = camera.localRotation * Vector3::forward();
  float pitchNow = -std::asin(Mathf::Clamp(viewForward.y, -1, 1)) * Mathf::Rad2Deg;
  pitchDegrees = wantPitch - pitchNow;
  return true;
}

// Moves the drag finger part of the way toward the turn still needed, at a finger's speed.
void AutoplayBot::Drag(Vector2 pixels) {
  float dt = engine_.time.unscaledDeltaTime > 0 ? engine_.time.unscaledDeltaTime : 1.0f / 30;
  float maxStep = kFingerSpeed * static_cast<float>(Screen::height) * std::min(dt, 0.1f);
  Vector2 step = pixels * kAimGain;
  float length = step.magnitude();
  if (length > maxStep) step = step * (maxStep / length);
  MoveFinger(step);
}

// The drag that turns the view by `degrees` (yaw, pitch) at the look's sensitivity; a drag
// up looks up, so the pitch's sign flips.
Vector2 AutoplayBot::DragPixels(Vector2 degrees) const {
  const MouseLook& m = level_.look->m_MouseLook;
  return Vector2(std::abs(m.XSensitivity) > 1e-4f ? degrees.x / m.XSensitivity : 0,
                 std::abs(m.YSensitivity) > 1e-4f ? -degrees.y / m.YSensitivity : 0);
}

// Moves the drag finger by `step` pixels, putting it down first when it is up.
void AutoplayBot::MoveFinger(Vector2 step) {
  if (step.magnitude() < 0.05f) return;  // on target: the finger rests where it is
  if (!dragging_) {
    StartStroke(step);
    return;  // the finger lands this frame and moves from the next
  }
  const float margin = kScreenMargin * static_cast<float>(Screen::height);
  Vector2 next(Mathf::Clamp(fingerAt_.x + step.x, margin, static_cast<float>(Screen::width) - margin),
               Mathf::Clamp(fingerAt_.y + step.y, margin, static_cast<float>(Screen::height) - margin));
  if ((next - fingerAt_).magnitude() < 0.5f * step.magnitude()) {
    ReleaseDrag();  // at the edge of the screen: lift the finger and put it down again
    return;
  }
  ScriptedInput::Move(kDragFinger, next);
  fingerAt_ = next;
}

// Puts the drag finger down on the look area where the stroke has the most room ahead.
bool AutoplayBot::StartStroke(Vector2 direction) {
  if (engine_.time.frameCount < dragFreeFrom_) return false;
  // The drag finger must be first on the screen; a finger that has just lifted is gone before
  // a new one lands.
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return false;
  FixedTouchField* field = level_.field;
  auto* events = engine_.GetService<EventSystemService>();
  if (!field || !events) return false;
  float len = direction.magnitude();
  if (len < 1e-6f) return false;
  Vector2 dir = direction * (1 / len);
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float margin = kScreenMargin * h;
  auto room = [&](Vector2 p) {
    float r = std::numeric_limits<float>::infinity();
    if (dir.x > 1e-6f) r = std::min(r, (w - margin - p.x) / dir.x);
    if (dir.x < -1e-6f) r = std::min(r, (p.x - margin) / -dir.x);
    if (dir.y > 1e-6f) r = std::min(r, (h - margin - p.y) / dir.y);
    if (dir.y < -1e-6f) r = std::min(r, (p.y - margin) / -dir.y);
    return r;
  };
  Vector2 best;
  float bestRoom = -1;
  constexpr int kColumns = 9, kRows = 5;
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      Vector2 p(margin + (w - 2 * margin) * i / (kColumns - 1), margin + (h - 2 * margin) * j / (kRows - 1));
      // Only where a press lands on the look area itself, not on a button over it.
      if (EventSystemService::HandlerFor(events->Raycast(p)) != field->gameObject) continue;
      float r = room(p);
      if (r > bestRoom) {
        bestRoom = r;
        best = p;
      }
    }
  }
  if (bestRoom < 0) return false;
  ScriptedInput::Touch(kDragFinger, best);
  dragging_ = true;
  fingerAt_ = best;
  return true;
}

void AutoplayBot::ReleaseDrag() {
  if (!dragging_) return;
  ScriptedInput::Release(kDragFinger);
  dragging_ = false;
  dragFreeFrom_ = engine_.time.frameCount + 1;
}

// What the weapon's ray would strike now, when a shot would hurt it; null otherwise.
GameObject* AutoplayBot::InCrosshair() const {
  Transform& camera = level_.look->m_Camera->gameObject->transform;
  RaycastHit hit;
  float range = level_.gun ? level_.gun->weaponRange : 50;
  if (!Physics::Raycast(Ray(camera.position(), camera.forward()), range, hit) || !hit.gameObject) return nullptr;
  if (auto* e = hit.gameObject->GetComponent<EnemyBehaviour>())
    return Alive(*e) && WorthAShot(*e) ? hit.gameObject : nullptr;
  if (auto* b = hit.gameObject->GetComponent<BulletBehaviour>()) return b->bulletHealth > 0 ? hit.gameObject : nullptr;
  if (hit.gameObject->GetComponent<CriticalPoint>()) return hit.gameObject;
  if (auto* pool = hit.gameObject->GetComponent<BossHealthController>()) {
    if (pool->bossController) return FightingBoss(engine_) == pool->bossController.get() ? hit.gameObject : nullptr;
    FinalBossController* finalBoss = FightingFinalBoss(engine_);
    return finalBoss && pool->finalBossController.get() == finalBoss ? hit.gameObject : nullptr;
  }
  return nullptr;
}

// An empty magazine is refilled at once; a low one while only sleepers are in sight (the ride
// is still on its way to them); any that is not full once nobody is about. A reload in the
// middle of a fight costs the lock-out's worth of shots that would have held the enemies
// back, so there a low magazine is shot dry instead.
void AutoplayBot::Reload(bool fighting, bool anyoneAwake) {
  ShootingController* gun = level_.gun;
  if (!gun || gun->isReloading || engine_.time.time < nextReloadTap_) return;
  if (gun->totalBullets >= ShootingController::MAX_BULLETS) return;
  bool want = gun->totalBullets <= 0 || !fighting || (gun->totalBullets <= kLowMagazine && !anyoneAwake);
  if (pace_) {
    // A person reloads an empty gun, or tops it up with nobody about, once the thumb gets there.
    want = gun->totalBullets <= 0 || (!fighting && !anyoneAwake);
    if (!want) reloadAt_ = -1;
    if (want && reloadAt_ < 0) reloadAt_ = engine_.time.time + pace_->ReloadDelay();
    if (engine_.time.time < reloadAt_) return;
  }
  if (want && Tap(gun->reloadButton)) {
    ++reloadsTapped;
    reloadAt_ = -1;
    nextReloadTap_ = engine_.time.time + kPanelPause;
  }
}

bool AutoplayBot::Tap(Button* button) {
  if (!button || !button->IsInteractable()) return false;
  auto* rt = button->GetComponent<RectTransform>();
  auto* events = engine_.GetService<EventSystemService>();
  if (!rt || !events) return false;
  Vector2 p = ScreenCentreOf(*rt);
  // A button under something else (a panel's dim, the loading overlay) is not pressed.
  if (EventSystemService::HandlerFor(events->Raycast(p)) != button->gameObject) return false;
  return TapScreen(p);
}

bool AutoplayBot::TapScreen(Vector2 point) {
  if (!TapFingerFree()) return false;
  ScriptedInput::Tap(kTapFinger, point);
  // Down in the next frame, up in the one after; gone from the touch list after that.
  tapFreeFrom_ = engine_.time.frameCount + 2;
  return true;
}

// The moments of a boss fight a player must be able to read: the entrance, the boss idle, an
// attack with its weak points out, a stagger, the death and the open bridge.
void AutoplayBot::BossSnapshots() {
  if (shotsDir_.empty()) return;
  for (SequencePlayer* s : engine_.FindObjectsOfType<SequencePlayer>())
    if (s->isPlaying && s->time > 4) Snapshot("boss_entrance");
  BossController* boss = engine_.FindObjectOfType<BossController>();
  if (!boss) return;
  using STATE = BossController::BOSS_STATE;
  Animator* anim = boss->anim.get();
  const float into = anim ? anim->normalizedTime() : 1;
  if (boss->state == STATE::idle && boss->attackCounter > 1.5f) Snapshot("boss_idle");
  if (boss->state == STATE::attacking && !engine_.FindObjectsOfType<CriticalPoint>().empty()) Snapshot("boss_weak_points");
  if (boss->state == STATE::staggered && anim && anim->IsInState("stagger") && into > 0.15f) Snapshot("boss_stagger");
  if (boss->state == STATE::dead && anim && anim->IsInState("death") && into > 0.8f) Snapshot("boss_death");
  // The open bridge once the ride is a few metres onto it, looking across.
  if (Animator* bridge = boss->bridgeOrDoorAnimator.get(); bridge && bridge->IsInState("lowered") && level_.look) {
    Transform& hinge = bridge->transform();
    if (Vector3::Dot(hinge.forward(), level_.look->transform().position() - hinge.position()) > 4) Snapshot("bridge_open");
  }
}

// The set pieces of the levels before the bosses: a robot's projectile on its way in, cell
// bars open for an enemy, a scripted sequence half played, the re-center button in a fight.
void AutoplayBot::SetPieceSnapshots() {
  if (shotsDir_.empty() || !level_.look || !level_.look->m_Camera) return;
  Camera* view = level_.look->m_Camera.get();
  for (BulletBehaviour* b : engine_.FindObjectsOfType<BulletBehaviour>()) {
    Vector3 v = view->WorldToViewportPoint(b->gameObject->transform.position());
    if (b->bulletHealth > 0 && v.z > 4 && v.z < 8 && v.x > 0.2f && v.x < 0.8f && v.y > 0.2f && v.y < 0.8f)
      Snapshot("projectile_in_flight");
  }
  for (BarsBehaviour* bars : engine_.FindObjectsOfType<BarsBehaviour>()) {
    Vector3 v = view->WorldToViewportPoint(bars->gameObject->transform.position());
    if (bars->isOpen && bars->anim && bars->anim->normalizedTime() > 0.6f && v.z > 3 && v.x > 0.1f && v.x < 0.9f)
      Snapshot("cell_bars_open");
  }
  for (SequencePlayer* s : engine_.FindObjectsOfType<SequencePlayer>())
    if (s->isPlaying && s->time > 2.6f) Snapshot("sequence");
  if (auto* control = engine_.FindObjectOfType<ReCenterController>();
      control && control->buttonReCenter && control->buttonReCenter->activeInHierarchy())
    Snapshot("recenter_button");
}

// The laboratory's moments: the horde in the elevator, the final boss charging with a target
// out, a capsule just landed and one whose enemy breaks out.
void AutoplayBot::LaboratorySnapshots() {
  if (shotsDir_.empty()) return;
  if (HordeLockPoint* horde = engine_.FindObjectOfType<HordeLockPoint>();
      horde && horde->state == HordeLockPoint::HORDE_STATE::spawning && horde->currentEnemies >= 3)
    Snapshot("horde");
  FinalBossController* boss = FightingFinalBoss(engine_);
  if (boss && boss->state == FinalBossController::BOSS_STATE::moving && !engine_.FindObjectsOfType<CriticalPoint>().empty())
    Snapshot("final_boss_charge");
  for (CapsuleBehaviour* c : engine_.FindObjectsOfType<CapsuleBehaviour>()) {
    if (c->alreadySpawned && !capsuleLandedAt_) capsuleLandedAt_ = engine_.time.time;
    if (capsuleLandedAt_ && engine_.time.time - *capsuleLandedAt_ > 0.15) Snapshot("capsule_landing");
    if (c->doorRb && !c->doorRb->isKinematic) {
      if (!capsuleOpenedAt_) capsuleOpenedAt_ = engine_.time.time;
      if (engine_.time.time - *capsuleOpenedAt_ > 0.4) Snapshot("capsule_break_out");
    }
  }
}

// What a player notices: an enemy, projectile or weak point in the view with nothing in the
// way, or an enemy awake (or a projectile) close enough to be heard. It is known to the player a
// reaction time later, and stays known (the player remembers where it was).
void AutoplayBot::LookAndListen(Vector3 eye) {
  const double now = engine_.time.time;
  std::erase_if(seen_, [](const Seen& s) { return !s.object; });
  auto see = [&](GameObject* go) {
    for (const Seen& s : seen_)
      if (s.object.get() == go) return;
    seen_.push_back({go, now + pace_->Reaction()});
  };
  const float hearing = pace_->figures.hearingRange;
  for (EnemyBehaviour* e : engine_.FindObjectsOfType<EnemyBehaviour>()) {
    if (!Alive(*e)) continue;
    Vector3 at = AimPointOf(*e->gameObject);
    const bool heard = e->state != EnemyBehaviour::ENEMY_STATE::idle && Vector3::Distance(eye, at) < hearing;
    if (heard || (InView(at) && InPlainSight(*e->gameObject, eye, at))) see(e->gameObject);
  }
  for (BulletBehaviour* b : engine_.FindObjectsOfType<BulletBehaviour>()) {
    Vector3 at = b->gameObject->transform.position();
    if (b->bulletHealth > 0 && (InView(at) || Vector3::Distance(eye, at) < hearing)) see(b->gameObject);
  }
  for (CriticalPoint* p : engine_.FindObjectsOfType<CriticalPoint>()) {
    Vector3 at = p->gameObject->transform.position();
    if (InView(at) && InPlainSight(*p->gameObject, eye, at)) see(p->gameObject);
  }
}

bool AutoplayBot::InView(Vector3 point) const {
  Vector3 v = level_.look->m_Camera->WorldToViewportPoint(point);
  return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool AutoplayBot::Knows(const GameObject* go) const {
  if (!pace_) return true;
  for (const Seen& s : seen_)
    if (s.object.get() == go) return engine_.time.time >= s.knownFrom;
  return false;
}

void AutoplayBot::PlayerTurn(const Target& t, float yaw, float pitch) {
  FirstPersonController* look = level_.look;
  const float d = std::max(0.1f, Vector3::Distance(look->m_Camera->gameObject->transform.position(), t.point));
  const float width = t.object ? 2 * std::atan(HalfWidthOf(*t.object) / d) * Mathf::Rad2Deg : 5;
  Vector2 turn = pace_->Turn(engine_.time.time, engine_.time.deltaTime, Vector2(yaw, pitch), width, t.object.get());
  MoveFinger(DragPixels(turn));
}

bool AutoplayBot::LookAround(Vector3 eye) {
  if (level_.game->movementState != GameController::MOVEMENT_STATE::shoot) return false;
  const double now = engine_.time.time;
  Vector3 facing = level_.look->gameObject->transform.forward();
  if (!lookHeadingSet_) {
    lookHeading_ = std::atan2(facing.x, facing.z) * Mathf::Rad2Deg;
    lookStep_ = 0;
    lookRestFrom_ = -1;
    lookHeadingSet_ = true;
  }
  // To one side, the other, and back to where the ride pointed.
  static constexpr float kSides[] = {1, -1, 0};
  const float* side = &kSides[lookStep_ % 3];
  const float heading = (lookHeading_ + *side * pace_->figures.lookAroundDegrees) * Mathf::Deg2Rad;
  Target spot;
  spot.point = eye + Vector3(std::sin(heading), 0, std::cos(heading)) * 10;
  float yaw = 0, pitch = 0;
  if (!AimError(spot, yaw, pitch)) return false;
  constexpr float kLookedAt = 5;  // degrees
  if (std::abs(yaw) < kLookedAt && std::abs(pitch) < kLookedAt) {
    if (lookRestFrom_ < 0) lookRestFrom_ = now;
    if (now - lookRestFrom_ >= pace_->figures.lookFixation) {
      ++lookStep_;
      lookRestFrom_ = -1;
    }
  }
  constexpr float kSpotWidth = 20;  // degrees: a look needs no precision
  Vector2 turn = pace_->Turn(now, engine_.time.deltaTime, Vector2(yaw, pitch), kSpotWidth, side);
  MoveFinger(DragPixels(turn));
  return true;
}

// The player taps shoot a moment after seeing the crosshair on a target, then in the rhythm of
// a thumb while it stays there, and stops a moment after it has left: the late taps miss.
void AutoplayBot::PlayerShoot(ShootingController& gun) {
  const double now = engine_.time.time;
  const bool ready = gun.totalBullets > 0 && !gun.isReloading;
  GameObject* victim = ready ? InCrosshair() : nullptr;
  if (victim && (victim->GetComponent<BossHealthController>() || Knows(victim))) lastOnTarget_ = now;
  if (!ready || now - lastOnTarget_ > pace_->figures.stopTappingAfter) {
    shootTapAt_ = -1;
    return;
  }
  if (shootTapAt_ < 0) {
    const bool tapping = now - lastShootTap_ < 2 * pace_->figures.tapMean;
    shootTapAt_ = tapping ? lastShootTap_ + pace_->TapInterval() : now + pace_->TriggerDelay();
  }
  if (now < shootTapAt_ || !Tap(gun.shootButton)) return;
  ++shotsTapped;
  if (shotsTapped == 8) Snapshot("fight");
  lastShootTap_ = now;
  shootTapAt_ = -1;
  if (victim) {
    auto it = std::find_if(lastHits_.begin(), lastHits_.end(), [&](const Hit& h) { return h.enemy.get() == victim; });
    if (it == lastHits_.end()) lastHits_.push_back({victim, now});
    else it->time = now;
  }
}

bool AutoplayBot::TapFingerFree() const { return engine_.time.frameCount >= tapFreeFrom_; }

bool AutoplayBot::Shown(const Ref<GameObject>& panel) const { return panel && panel->activeInHierarchy(); }

// A tap clicks two frames after it is queued, and a scene change's overlay may show in that
// frame alone.
void AutoplayBot::SnapshotOfClick(const char* name) {
  pendingShot_ = name;
  pendingShotFrame_ = engine_.time.frameCount + 1;
}

void AutoplayBot::Snapshot(const char* name) {
  if (shotsDir_.empty()) return;
  if (std::find(shotsTaken_.begin(), shotsTaken_.end(), name) != shotsTaken_.end()) return;
  auto* render = engine_.GetService<RenderService>();
  if (!render || render->headless()) return;
  shotsTaken_.emplace_back(name);
  render->RequestScreenshot(shotsDir_ + "/" + name + ".png");
}

}  // namespace velmora
