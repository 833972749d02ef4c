// Doors and bars, the fall that ends a level, the reset volume, the volume that shows a hint, and the pair that hands the
// level to a scripted sequence and takes it back.
#include "RideFixture.h"

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sequence/SequencePlayer.h"
#include "frontend/MusicController.h"
#include "level/BarsBehaviour.h"
#include "level/DoorBehaviour.h"
#include "level/FallEndLevel.h"
#include "level/HintTrigger.h"
#include "level/SceneReset.h"
#include "level/TimelineActivator.h"
#include "level/TimelineGameResume.h"
#include "save/SavedDataManager.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using KIND = AudioService::JournalEntry::KIND;

// Adds to the ride's player the services that volumes, sounds and animators depend on, installed
// before a test adds its own components. The player has no physics body until a test passes it to
// Body, and nothing rides until a test makes waypoints and a controller.
class TriggerFixture : public RideFixture {
 protected:
  TriggerFixture() {
    PhysicsService::Install(engine);
    audio = AudioService::Install(engine);
    AnimationService::Install(engine);
  }
  // The pointer is static and outlives the fixture, so left set it would still point at this
  // test's manager when the next test starts.
  ~TriggerFixture() override { SavedDataManager::dataManagerInstance = nullptr; }

  // Each call makes a new manager, so a test that changes the setting midway destroys the earlier
  // one first.
  void Settings(bool sfxOn) {
    auto* saved = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();
    saved->sfxOn = sfxOn;
  }
  // A body the physics sees passing through volumes, placed by the test.
  GameObject* Body(GameObject* go, const char* tag, Vector3 at, bool kinematic = true) {
    go->tag = tag;
    go->transform.SetPosition(at);
    // Adds fresh components on every call, so call it once per object. Kinematic bodies stay where
    // SetPosition puts them; pass false to let gravity move one.
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = kinematic;
    go->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    return go;
  }
  GameObject* Body(const char* name, const char* tag, Vector3 at) {
    return Body(engine.CreateGameObject(name), tag, at);
  }
  // A 2 x 3 x 1 trigger volume at `at`, out of the way of shots.
  GameObject* Volume(const char* name, Vector3 at) {
    GameObject* go = engine.CreateGameObject(name);
    go->layer = Layers::IgnoreRaycast;
    go->transform.SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 3, 1};
    // Raising the centre by half the height puts the base at the object's own y. A volume at (0,
    // 0, 5) therefore covers x -1 to 1, y 0 to 3 and z 4.5 to 5.5.
    box->center = {0, 1.5f, 0};
    return go;
  }
  // Doors and bars as level content builds them: the volume, the animator moving a child.
  template <class T>
  T* Opening(const char* controller, const char* child) {
    GameObject* go = Volume("Opening", {0, 0, 5});
    engine.CreateGameObject(child, &go->transform);
    go->AddComponent<Animator>()->controller.asset = AnimatorController::Load(controller);
    // Added last, so the collider, the child and the animator are already there for the behaviour
    // to find.
    return go->AddComponent<T>();
  }
  // A jump along z that keeps x and sets y to 0; the body is never in between. The frame that
  // follows lets physics report the entry or leaving before the caller checks anything.
  void MoveTo(GameObject* go, float z) {
    go->transform.SetPosition({go->transform.position().x, 0, z});
    Frame();
  }
  // Counts from the start of the test, so loops compare against a count taken at the start of the
  // pass.
  size_t Sounds(const char* clip) const { return audio->Count(KIND::oneshot, clip); }

  AudioService* audio = nullptr;
};

TEST_F(TriggerFixture, BarsOpenForAnEnemyAndCloseWhenTheFirstOfTwoLeaves) {
  Settings(true);
  auto* bars = Opening<BarsBehaviour>("animators/jailbars.json", "Bars");
  // Half a unit either side of the middle, both enemies fit in the 2-wide volume at once, and both
  // start short of its near face at z 4.5.
  GameObject* a = Body("EnemyA", "Enemy", {-0.5f, 0, 2});
  GameObject* b = Body("EnemyB", "Enemy", {0.5f, 0, 1});
  Body(player, "Player", {0, 0, 5});  // the player standing in them changes nothing
  Frame();
  EXPECT_FALSE(bars->isOpen);
  // The test assigns no audio source, so this one was set up by the bars themselves.
  EXPECT_EQ(bars->audioSource->gameObject, bars->gameObject);
  EXPECT_FALSE(bars->audioSource->playOnAwake);

  MoveTo(a, 5);
  EXPECT_TRUE(bars->isOpen);
  MoveTo(b, 5);  // both inside
  EXPECT_TRUE(bars->isOpen);
  MoveTo(a, 9);  // the first leaves while the second is still inside
  // The state follows the latest entry or leaving, not a count of bodies inside, so the second
  // enemy's leaving finds the bars already shut.
  EXPECT_FALSE(bars->isOpen);
  EXPECT_FALSE(bars->anim->GetBool("isOpen"));
  MoveTo(b, 9);
  EXPECT_FALSE(bars->isOpen);
  // A sound on each entry and each leaving.
  EXPECT_EQ(Sounds(BarsBehaviour::OPEN_CLIP), 4u);
  EXPECT_EQ(Sounds(DoorBehaviour::OPEN_CLIP), 0u);
}

TEST_F(TriggerFixture, ADoorThatOpensOnceIgnoresLaterEntriesAndStaysOpen) {
  Settings(true);
  for (bool once : {true, false}) {
    SCOPED_TRACE(once ? "once" : "every time");
    auto* door = Opening<DoorBehaviour>("animators/door.json", "Panel");
    door->onlyOpenOnce = once;
    // A throwaway object with the player's tag, so each pass can destroy it and the fixture's
    // player doesn't collect a second body.
    GameObject* rider = Body(engine.CreateGameObject("Rider"), "Player", {0, 0, 0});
    Body("Zombie", "Enemy", {0, 0, 5});  // doors are for the player
    Frame();
    EXPECT_FALSE(door->isOpen);
    size_t before = Sounds(DoorBehaviour::OPEN_CLIP);

    MoveTo(rider, 5);
    EXPECT_TRUE(door->isOpen);
    // Opening once works by switching the volume's collider off at the first entry; with no later
    // events from it, nothing closes the door or plays a sound again.
    EXPECT_EQ(door->GetComponent<Collider>()->enabled(), !once);
    MoveTo(rider, 9);
    EXPECT_EQ(door->isOpen, once);
    MoveTo(rider, 5);
    MoveTo(rider, 9);
    EXPECT_EQ(door->isOpen, once);
    // Two entries and two leavings give 4 sounds for the ordinary door; the once-only door sounds
    // at its first entry alone.
    EXPECT_EQ(Sounds(DoorBehaviour::OPEN_CLIP) - before, once ? 1u : 4u);
    engine.Destroy(door->gameObject);
    engine.Destroy(rider);
    // Lets the destruction take effect, so the next pass doesn't meet this door or rider.
    Frame();
  }
}

TEST_F(TriggerFixture, WithSoundEffectsOffDoorsAndBarsStillAnimate) {
  Settings(false);
  auto* door = Opening<DoorBehaviour>("animators/door.json", "Panel");
  // Shares the door's place at z 5. The tags keep them apart: the player works the door and the
  // enemy the bars.
  auto* bars = Opening<BarsBehaviour>("animators/jailbars.json", "Bars");
  Body(player, "Player", {0, 0, 0});
  GameObject* enemy = Body("Enemy", "Enemy", {0, 0, -3});
  Frame();
  MoveTo(player, 5);
  MoveTo(enemy, 5);
  // Time for both animations to play through, since the checks below read the moved children and
  // not just the flags.
  RunSeconds(1.2f);
  EXPECT_TRUE(door->isOpen);
  EXPECT_TRUE(bars->isOpen);
  EXPECT_GT(YawOf(door->transform().Find("Panel")->localRotation), 90);
  EXPECT_NEAR(bars->transform().Find("Bars")->localPosition.y, 2.6f, 0.01f);
  // The whole journal must be empty, which rules out every kind of entry and not just one-shots.
  EXPECT_EQ(audio->journal.size(), 0u);
}

TEST_F(TriggerFixture, AFallEndsTheLevelForThePlayerOnlyOnceItsBodyIsHeld) {
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 50});
  Controller(0);  // the ride stands; the test moves the bodies
  // Covers y -10 to -7, so a player released at y 0 falls about 7 units before touching it.
  GameObject* floor = Volume("FallEnd", {0, -10, 0});
  floor->AddComponent<FallEndLevel>();
  GameObject* zombie = Body("Zombie", "Enemy", {3, -9, 0});
  zombie->GetComponent<Rigidbody>()->isKinematic = false;
  Body(player, "Player", {0, 0, 0}, false);  // released to physics by a waypoint
  Frame();
  ASSERT_TRUE(RunUntil([&] { return zombie->transform.position().y < -9.5f; }, 2));
  EXPECT_EQ(gc->movementState, STATE::move);
  EXPECT_FALSE(zombie->GetComponent<Rigidbody>()->isKinematic);

  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::ended; }, 3));
  auto* body = player->GetComponent<Rigidbody>();
  EXPECT_TRUE(body->isKinematic);
  // Held where it touched the volume: it falls no further.
  float y = PlayerPosition().y;
  // A body still under gravity would drop visibly in this time, so an unchanged height shows that
  // it is held.
  RunSeconds(0.5f);
  EXPECT_NEAR(PlayerPosition().y, y, 1e-4f);
  EXPECT_GT(y, -10.5f);
}

TEST_F(TriggerFixture, AResetVolumeLoadsItsSceneAtOnceWhenThePlayerEntersIt) {
  std::vector<int> built;
  engine.buildScenes = {"scenes/00_menu.json", "scenes/01_a.json", "scenes/02_b.json"};
  // Stands in for the real scene building: it notes the index asked for and reports success, so
  // the current scene stays up for the checks.
  engine.sceneBuilder = [&](Engine&, int index) {
    built.push_back(index);
    return true;
  };
  Volume("OutOfBounds", {0, 0, 5})->AddComponent<SceneReset>()->sceneToChange = 2;
  GameObject* zombie = Body("Zombie", "Enemy", {0, 0, 0});
  // At x 3 the player is clear of the volume, whose side is at x 1, while the enemy goes first.
  Body(player, "Player", {3, 0, 0});
  Frame();
  MoveTo(zombie, 5);
  EXPECT_TRUE(built.empty());
  // Set directly because MoveTo keeps x, which would leave the player beside the volume.
  player->transform.SetPosition({0, 0, 5});
  Frame();
  // Comparing the whole list also proves that the scene was asked for once and within that single
  // frame.
  EXPECT_EQ(built, std::vector<int>{2});
}

TEST_F(TriggerFixture, AHintVolumeShowsItsWordsToThePlayerOnceAndNotToEnemies) {
  GameObject* words = engine.CreateGameObject("Hint");
  words->SetActive(false);
  GameObject* volume = Volume("HintVolume", {0, 0, 5});
  volume->AddComponent<HintTrigger>()->hint = words;
  GameObject* zombie = Body("Zombie", "Enemy", {0, 0, 0});
  Body(player, "Player", {0, 0, -3});
  Frame();
  MoveTo(zombie, 5);
  EXPECT_FALSE(words->activeSelf()) << "an enemy walking through is told nothing";
  MoveTo(player, 5);
  EXPECT_TRUE(words->activeSelf());
  // Hidden by hand so that a second showing could be noticed; the player then leaves and comes
  // back to make a genuine new entry.
  words->SetActive(false);  // read and gone
  MoveTo(player, -3);
  MoveTo(player, 5);
  EXPECT_FALSE(words->activeSelf()) << "said once";
}

// --- the hand-over to a scripted sequence and back ---

// Writes down, at the moment it is told, what the hand-over steps have done so far.
struct StepRecorder : Component {
  static constexpr const char* kTypeName = "StepRecorder";
  // Registers the method under its name. The resume is handed just the boss's GameObject, and its
  // call still arrives here.
  static void Describe(TypeBuilder<StepRecorder>& t) { t.Operation("StartAttack", &StepRecorder::StartAttack); }
  std::function<std::string()> look;
  std::vector<std::string> seen;
  bool recordEnable = false, recordDisable = false;
  void OnEnable() override {
    // The flags are off and look is empty while the component is being added, so an enabling at
    // that point leaves no entry.
    if (recordEnable && look) seen.push_back("enabled: " + look());
  }
  void OnDisable() override {
    if (recordDisable && look) seen.push_back("disabled: " + look());
  }
  // Has no check on look, so a test must set it before the call can come; calling an empty
  // std::function throws.
  void StartAttack() { seen.push_back("StartAttack: " + look()); }
};

class HandOverFixture : public TriggerFixture {
 protected:
  HandOverFixture() {
    Waypoint({0, 0, 0});
    Waypoint({0, 0, 40});
    Controller(3);
    GameObject* musicObject = engine.CreateGameObject("Music");
    music = musicObject->AddComponent<AudioSource>();
    music->playOnAwake = false;
    auto* mc = musicObject->AddComponent<MusicController>();
    mc->gameplayMusic = AudioClip::Load("Music/level_theme");
    mc->bossMusic = AudioClip::Load("Music/boss_theme");

    seqCamera = engine.CreateGameObject("SequenceCamera");
    seqCamera->AddComponent<Camera>()->depth = 10;
    resume = engine.CreateGameObject("Resume");
    resume->SetActive(false);
    director = engine.CreateGameObject("Director");
    timeline = director->AddComponent<SequencePlayer>();
    // The camera comes on at once and the hand-back object at the end.
    timeline->sequence.asset = Sequence::Parse(R"({"length": 2, "tracks": [
      {"type": "active", "target": "/SequenceCamera", "keys": [{"time": 0, "value": true}]},
      {"type": "active", "target": "/Resume", "keys": [{"time": 2, "value": true}]}]})",
                                               "sequences/test.json");
    boss = engine.CreateGameObject("Boss");
    Body(player, "Player", {0, 0, 0});
  }
  // The boss's entrance volume at z 6, wired to this fixture's sequence, ride and player.
  GameObject* EntranceVolume() {
    GameObject* volume = Volume("Arrival", {0, 0, 6});
    auto* activator = volume->AddComponent<TimelineActivator>();
    activator->timeline = timeline;
    activator->gameController = gc;
    activator->player = player;
    return volume;
  }
  std::string State() const {
    return std::string("ride ") + EnumNames<STATE>::names[static_cast<int>(gc->movementState)] + ", player " +
           (player->activeSelf() ? "on" : "off") + ", camera " + (seqCamera->activeSelf() ? "on" : "off") +
           ", sequence " + (timeline->isPlaying ? "playing" : "stopped") + ", music " +
           (music->clip && music->clip->name == "Music/boss_theme" ? "boss" : "level");
  }

  AudioSource* music = nullptr;
  GameObject *seqCamera = nullptr, *resume = nullptr, *director = nullptr, *boss = nullptr;
  SequencePlayer* timeline = nullptr;
};

TEST_F(HandOverFixture, TheActivatorStopsTheRideHidesThePlayerPlaysTheSequenceOnceAndSwitchesTheMusic) {
  GameObject* volume = EntranceVolume();
  // The sequence's camera switching on is the moment of the third step.
  auto* rec = seqCamera->AddComponent<StepRecorder>();
  rec->look = [&] { return State() + ", volume " + (volume->GetComponent<Collider>()->enabled() ? "on" : "off"); };
  rec->recordEnable = true;
  seqCamera->SetActive(false);

  ASSERT_TRUE(RunUntil([&] { return !player->activeSelf(); }, 5));
  EXPECT_NEAR(PlayerPosition().z, 6 - 0.5f - 0.4f, 0.2f);  // stopped as its body touched the volume
  EXPECT_EQ(rec->seen, std::vector<std::string>{
                           "enabled: ride shoot, player off, camera on, sequence playing, music level, volume on"});
  EXPECT_TRUE(music->clip && music->clip->name == "Music/boss_theme");
  EXPECT_FALSE(volume->GetComponent<Collider>()->enabled());

  // Once only: another body through the volume starts nothing again.
  RunSeconds(0.5f);
  float played = timeline->time;
  Body("Zombie", "Enemy", {0, 0, 6});
  Frame();
  EXPECT_GT(timeline->time, played);
  EXPECT_EQ(gc->movementState, STATE::shoot);
}

TEST_F(HandOverFixture, AnEnemyThroughTheVolumeStartsNothingUntilThePlayerComes) {
  // Level 5's gate zombie walked south through the boss's entrance volume while the player
  // still fought at the stop before: the sequence played there and its hand-over let the
  // ride leave that stop with its enemies alive.
  GameObject* volume = EntranceVolume();
  seqCamera->SetActive(false);
  Body("Zombie", "Enemy", {0, 0, 6});
  RunSeconds(0.3f);
  EXPECT_EQ(State(), "ride move, player on, camera off, sequence stopped, music level");
  EXPECT_TRUE(volume->GetComponent<Collider>()->enabled());

  ASSERT_TRUE(RunUntil([&] { return !player->activeSelf(); }, 5));
  EXPECT_NEAR(PlayerPosition().z, 6 - 0.5f - 0.4f, 0.2f);
  EXPECT_TRUE(timeline->isPlaying);
}

// A loss and the entrance in one frame (a blow landing as the player's body touches the
// volume), then a second loss while the sequence plays: the sequence waits for the revive, and
// the hand-back does not ride on behind the lose panel.
TEST_F(HandOverFixture, ALossAtTheEntranceHoldsTheSequenceAndTheHandBackUntilTheRevive) {
  EntranceVolume();
  seqCamera->SetActive(false);
  auto* back = resume->AddComponent<TimelineGameResume>();
  back->timeline = timeline;
  back->cameraToDisable = seqCamera;
  back->gameController = gc;
  back->player = player;
  back->movementStateToResume = STATE::move;

  gc->LoseGame();
  player->transform.SetPosition({0, 0, 6});
  RunSeconds(0.5f);
  EXPECT_EQ(State(), "ride ended, player on, camera off, sequence stopped, music level");
  gc->Revive();
  Frame();
  EXPECT_EQ(State(), "ride shoot, player off, camera on, sequence playing, music boss") << "the revive brings it";

  gc->LoseGame();
  ASSERT_TRUE(RunUntil([&] { return resume->activeSelf(); }, 3));
  Frame();
  EXPECT_EQ(gc->movementState, STATE::ended) << "the hand-back waits behind the lose panel";
  gc->Revive();
  EXPECT_EQ(gc->movementState, STATE::move) << "and the revive rides on as the sequence meant";
}

TEST_F(HandOverFixture, TheSequencesSoundsFollowTheSoundEffectsSetting) {
  for (bool sfxOn : {true, false}) {
    SCOPED_TRACE(sfxOn ? "on" : "off");
    Settings(sfxOn);
    GameObject* speaker = engine.CreateGameObject("Speaker");
    speaker->AddComponent<AudioSource>()->playOnAwake = false;
    timeline->sequence = {};
    timeline->sequence.asset = Sequence::Parse(R"({"length": 1, "tracks": [
      {"type": "sound", "target": "/Speaker", "keys": [{"time": 0.1, "clip": "SFX/mutant_roar"}]}]})",
                                               "sequences/roar.json");
    GameObject* volume = Volume("Arrival", {0, 0, 1});
    auto* activator = volume->AddComponent<TimelineActivator>();
    // The activator's other fields are left unset; the sound has to follow the setting with
    // nothing but a timeline given.
    activator->timeline = timeline;
    player->transform.SetPosition({0, 0, 1});
    // The first pass has already added one roar, so the second can expect 0 only as a difference.
    size_t before = Sounds("SFX/mutant_roar");
    RunSeconds(0.5f);
    EXPECT_EQ(Sounds("SFX/mutant_roar") - before, sfxOn ? 1u : 0u);
    engine.Destroy(volume);
    engine.Destroy(speaker);
    // Removes the manager this pass made, so the next pass's Settings call provides the only one.
    engine.Destroy(SavedDataManager::dataManagerInstance->gameObject);
    player->SetActive(true);
    Frame();
  }
}

TEST_F(HandOverFixture, TheResumeRunsItsFiveStepsInOrderOnEveryEnabling) {
  auto* back = resume->AddComponent<TimelineGameResume>();
  back->timeline = timeline;
  back->cameraToDisable = seqCamera;
  back->gameController = gc;
  back->player = player;
  back->boss = boss;
  // Differs from the shoot state set below, so the snapshots can tell whether the ride has been
  // given back.
  back->movementStateToResume = STATE::loop;
  auto look = [&] { return State(); };
  auto* cameraRec = seqCamera->AddComponent<StepRecorder>();
  cameraRec->look = look;
  cameraRec->recordDisable = true;
  auto* playerRec = player->AddComponent<StepRecorder>();
  playerRec->look = look;
  playerRec->recordEnable = true;
  auto* bossRec = boss->AddComponent<StepRecorder>();
  bossRec->look = look;

  Frame();
  // Sets up by hand what the activator leaves behind, a halted ride and a hidden player, so this
  // test doesn't depend on it. The music is not touched and reads "level" throughout.
  gc->movementState = STATE::shoot;
  player->SetActive(false);
  timeline->Play();
  ASSERT_TRUE(RunUntil([&] { return resume->activeSelf(); }, 3));
  // Each line shows its own step and those before it: the ride state is already back when the
  // camera goes off, then the player appears, then the sequence stops, and the attack comes last.
  const std::vector<std::string> steps{
      "disabled: ride loop, player off, camera off, sequence playing, music level",
      "enabled: ride loop, player on, camera off, sequence playing, music level",
      "StartAttack: ride loop, player on, camera off, sequence stopped, music level"};
  // Joined by recorder, not by time. The order is proved by the text itself: the camera's entry
  // still has the player off, while the player's entry already has the camera off.
  std::vector<std::string> seen = cameraRec->seen;
  seen.insert(seen.end(), playerRec->seen.begin(), playerRec->seen.end());
  seen.insert(seen.end(), bossRec->seen.begin(), bossRec->seen.end());
  EXPECT_EQ(seen, steps);

  // Switched on again (a sequence played a second time), it runs again.
  resume->SetActive(false);
  gc->movementState = STATE::shoot;
  player->SetActive(false);
  seqCamera->SetActive(true);
  timeline->Play();
  // One frame is far short of the key at 2 s, so the enabling that follows is the test's own and
  // not the sequence's.
  Frame();
  resume->SetActive(true);
  // No frame runs in between, so the steps must finish inside SetActive; the count is one attack
  // for each of the two enablings.
  EXPECT_EQ(bossRec->seen.size(), 2u);
  EXPECT_EQ(State(), "ride loop, player on, camera off, sequence stopped, music level");
}

}  // namespace
