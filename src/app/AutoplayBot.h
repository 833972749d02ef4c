#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "app/PlayerPace.h"
#include "engine/math/Vector3.h"
#include "level/GameController.h"

namespace velmora {

class Button;
class EndgameGUIController;
class EnemyBehaviour;
class Engine;
class FirstPersonController;
class FixedTouchField;
class GameObject;
class MenuController;
class ShootingController;

// The --autoplay player. It sees what a player sees (the view, the HUD, the panels, the
// advert) and acts only through the fingers a player has: ScriptedInput touches that go
// through Input and the UI event system like a real screen's. One finger drags the look
// area to turn toward the nearest enemy or incoming projectile; another taps the shoot
// button when the centre of the view is on one, taps reload when the magazine runs dry
// (or runs low with nothing close), and presses the end panels' buttons: the next level
// after a win; after a first loss continue, watch the advert to its end and close it;
// retry after a loss with no revive left. In the menu it presses play, then the card of the
// furthest level it may play; after a win without a next level it goes back to the menu.
//
// In a campaign (--campaign) it goes from the menu as a player would through the whole game:
// the options panel's arrows to the difficulty asked for, then the levels panel's card of
// level 1, and on through every level there is, each one's next-level button after its win;
// after the last level it is back at the menu, where it looks at the levels panel and the
// achievements once more. A level lost again after its retry ends the campaign.
//
// The bot also decides when a level is over for a --level run: won as soon as the win panel
// shows; lost once the lose panel offers only retry, no advert is on screen and that has held
// for a moment (the frames between an advert's close and its revive show the same panel).
//
// It plays at one of two skills. The expert sees every enemy wherever it is, turns onto it in
// a few frames and shoots the moment the view is on it. The player (--bot-skill player) plays
// at a first-time person's pace (PlayerPace): it notices only what is in view or heard close
// by, and only after a reaction time; its turns take the time of a thumb's aimed movement,
// land off the mark and settle by corrections, so some shots miss; its taps come a little
// late; it looks around at a stop where nobody is in sight; its reloads wait for the thumb.
class AutoplayBot {
 public:
  enum class LEVEL_END { none, won, lost };

  // stopAtLevelEnd: a --level run, which ends at the level's outcome instead of pressing on
  // to the next level or a retry.
  enum class SKILL { expert, player };
  AutoplayBot(Engine& engine, bool stopAtLevelEnd, SKILL skill = SKILL::expert);
  static const char* SkillName(SKILL skill) { return skill == SKILL::player ? "player" : "expert"; }

  // Once before each frame: looks at the state the last frame left and queues this frame's
  // touches.
  void BeforeFrame();
  // The outcome seen so far (none while the level runs or a revive is still to come).
  LEVEL_END levelEnd() const { return levelEnd_; }

  // Plays the whole campaign from the menu on `difficulty` (0 easy, 1 medium, 2 hard).
  void PlayCampaign(int difficulty);
  enum class CAMPAIGN { none, playing, won, lost };
  CAMPAIGN campaign() const { return campaign_; }

  // --- what it did, for --stats and tests ---
  int shotsTapped = 0;
  int reloadsTapped = 0;
  int advertsWatched = 0;
  int retriesTapped = 0;
  int reCentersTapped = 0;
  int cardsOpenAtEnd = -1;  // a campaign: the level cards that open, seen in the menu after the last level
  const SKILL skill;

 private:
  // The parts of the level the bot looks at, found again after every scene change.
  struct Level {
    Ref<GameController> game;
    Ref<EndgameGUIController> panels;
    Ref<ShootingController> gun;
    Ref<FirstPersonController> look;
    Ref<FixedTouchField> field;
  };
  // What the bot is turning toward.
  struct Target {
    Ref<GameObject> object;
    Vector3 point;      // where to put the centre of the view
    bool projectile = false;
    bool urgent = false;  // it needs a shot now (moving in, or able to strike)
  };

  void FindLevel();
  bool HandleAdvert();
  bool HandleLoading();
  bool HandleMenu();
  // The campaign's own way through the menu; false leaves the screen to HandleMenu.
  bool CampaignMenu(MenuController& menu, GameObject* panel);
  // The difficulty the options panel shows, by its picture; -1 when it is none of them.
  int ShownDifficulty(const MenuController& menu) const;
  bool HandleEndPanels();
  void Fight();

  bool ChooseTarget(Target& out);
  // The yaw and pitch (degrees) that would put the target in the centre of the view.
  bool AimError(const Target& t, float& yawDegrees, float& pitchDegrees) const;
  void Drag(Vector2 pixels);
  Vector2 DragPixels(Vector2 degrees) const;
  void ReleaseDrag();
  bool StartStroke(Vector2 direction);
  GameObject* InCrosshair() const;
  bool WorthAShot(const EnemyBehaviour& e) const;
  bool InPlainSight(const GameObject& enemy, Vector3 eye, Vector3 point) const;
  // Game time of the bot's last shot at this enemy; minus infinity for none.
  double LastHit(GameObject* enemy) const;
  void Reload(bool fighting, bool anyoneAwake);

  // Taps a button as a finger would, at the middle of its rectangle; false while the tap
  // finger is still busy with the last tap or the button is not there to press.
  bool Tap(Button* button);
  bool TapScreen(Vector2 point);
  bool TapFingerFree() const;
  bool Shown(const Ref<GameObject>& panel) const;
  // Writes a PNG of the next rendered frame the first time a screen is seen, when the
  // VELMORA_AUTOPLAY_SHOTS directory is set (windowed runs; a debug aid).
  void Snapshot(const char* name);
  void BossSnapshots();
  void SetPieceSnapshots();
  GameObject* ExposedPointNearestView(Vector3 eye) const;
  // --- the player's pace ---
  // Marks what the player can see or hear now as noticed, known after a reaction time.
  void LookAndListen(Vector3 eye);
  bool InView(Vector3 point) const;
  // Whether the player knows of `go` yet (always, for the expert).
  bool Knows(const GameObject* go) const;
  // The view's turn this frame toward `t`, by the player's hand.
  void PlayerTurn(const Target& t, float yaw, float pitch);
  // A stop with nobody in sight: the view turns to each side and back.
  bool LookAround(Vector3 eye);
  void PlayerShoot(ShootingController& gun);
  void MoveFinger(Vector2 step);
  void LaboratorySnapshots();
  void SnapshotOfClick(const char* name);

  Engine& engine_;
  bool stopAtLevelEnd_;
  LEVEL_END levelEnd_ = LEVEL_END::none;

  Level level_;
  int sceneLoadsSeen_ = -1;
  bool reviveWatched_ = false;        // this level's one advert has been asked for
  double endPanelSince_ = -1;         // unscaled time the retry-only lose panel first showed
  double lastPanelTap_ = -1;          // unscaled time of the last end-panel press
  const char* menuScreen_ = nullptr;  // the menu screen last seen, and since when (unscaled)
  double menuScreenSince_ = -1;
  size_t menuTourStep_ = 0;           // screens of the menu shown so far (VELMORA_AUTOPLAY_SHOTS)
  // The campaign: what is asked for and how far it has come.
  CAMPAIGN campaign_ = CAMPAIGN::none;
  int campaignDifficulty_ = 1;
  bool difficultyChosen_ = false;
  int campaignLevel_ = 1;             // the level to play next
  int campaignRetries_ = 0;           // retries of the level being played
  bool retryPending_ = false;         // retry pressed, its scene not yet loaded
  size_t campaignEndStep_ = 0;        // screens looked at in the menu after the last level
  bool lockedCardReported_ = false;
  std::vector<Ref<GameObject>> noticed_;  // enemies seen awake in this level
  Ref<GameObject> current_;           // the target being turned toward
  struct Hit {
    Ref<GameObject> enemy;
    double time;                      // game seconds
  };
  std::vector<Hit> lastHits_;         // the last shot at each enemy
  double shootStateSince_ = -1;       // game time the ride last came to a stop
  double viewHeldUntil_ = -1;         // game time the ride's own turn of the view ends
  int32_t lastDestPoint_ = -1;
  GameController::MOVEMENT_STATE lastMovementState_ = GameController::MOVEMENT_STATE::ended;

  // The drag finger.
  bool dragging_ = false;
  Vector2 fingerAt_;
  int64_t dragFreeFrom_ = 0;          // frame from which a new stroke may begin
  // The tap finger.
  int64_t tapFreeFrom_ = 0;           // frame from which the next tap may go down
  double nextShotTap_ = 0;            // game time before which another shoot tap would be wasted
  double nextReloadTap_ = 0;

  // --bot-skill player: the person's delays and errors, and what the player has seen.
  std::optional<PlayerPace> pace_;
  struct Seen {
    Ref<GameObject> object;
    double knownFrom;                 // game seconds: seen, plus the reaction
  };
  std::vector<Seen> seen_;
  double shootTapAt_ = -1;            // game time the coming shoot tap lands; -1 none coming
  double lastOnTarget_ = -1e9;        // game time the crosshair was last seen on a target
  double lastShootTap_ = -1e9;
  double reloadAt_ = -1;              // game time the coming reload tap lands; -1 none coming
  double reCenterAt_ = -1;            // the same, for the re-center button
  bool lookHeadingSet_ = false;       // the facing at the stop the look around turns about
  float lookHeading_ = 0;             // degrees
  int lookStep_ = 0;
  double lookRestFrom_ = -1;

  std::string shotsDir_;
  std::vector<std::string> shotsTaken_;
  std::optional<double> capsuleLandedAt_, capsuleOpenedAt_;  // game seconds, the first of a run
  std::string pendingShot_;
  int64_t pendingShotFrame_ = -1;
};

}  // namespace velmora
