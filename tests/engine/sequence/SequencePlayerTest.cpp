/*
 * Plays keyframed sequences on a small scene built in code and checks, tick by tick, what the
 * tracks do to its objects. The text is parsed into the player's asset, Play applies the keys at
 * time 0, and each engine tick then moves the playback time on by the scaled frame time. A second
 * group gives broken text to Sequence::Parse and checks the file, JSON path and reason in the
 * error. A third writes scenes and sequences to a temporary assets directory and lets SceneLoader
 * check the tracks' targets; the assets directory is a setting of the whole process, so that group
 * puts it back after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/sequence/SequenceComponents.h"
#include "engine/sequence/SequencePlayer.h"

using namespace velmora;

namespace {

// Binary fractions of a second, so that key times are met exactly.
constexpr float kDt = 0.25f;

// Idle until "roar"; "angry" is a flag nothing reads.
const char* kBeastController = R"({
  "parameters": [{"name": "roar", "type": "trigger"}, {"name": "angry", "type": "bool"}],
  "states": [{"name": "idle"}, {"name": "roaring"}],
  "transitions": [{"from": "idle", "to": "roaring", "conditions": [{"parameter": "roar", "mode": "If"}]}]
})";

// Two seconds: the camera slides and turns over the first, the beast roars at 0.5 with a
// shot's sound, the director's Flash child is off from the start and comes on at 1.5.
const char* kSequence = R"({
  "length": 2,
  "tracks": [
    {"type": "position", "target": "/Cam", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]},
    {"type": "rotation", "target": "/Cam", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
    {"type": "active", "target": "Flash", "keys": [{"time": 0, "value": false}, {"time": 1.5, "value": true}]},
    {"type": "animator", "target": "/Beast", "keys": [{"time": 0.5, "trigger": "roar"}, {"time": 0.5, "flag": "angry", "value": true}]},
    {"type": "sound", "target": "/Speaker", "keys": [{"time": 0.5, "clip": "SFX/shot"}]}
  ]
})";

// Heading in degrees about the y axis, from where the rotation sends the forward vector: 0 along
// +z, 90 along +x, within -180 to 180. It says nothing useful for a rotation that looks straight
// up or down.
float YawOf(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Stops the sequence the moment its object is switched on, as the object that hands the
// game back does at a sequence's end.
struct StopOnEnable : Component {
  Ref<SequencePlayer> player;
  void OnEnable() override {
    // The test fills in player only after AddComponent has returned, so an enable that comes
    // before then finds it empty.
    if (player) player->Stop();
  }
};

// The scene that kSequence names: Cam, Beast and Speaker at the root, reached by a leading slash,
// and Flash under Director, reached by a path relative to the player's own object.
class SequenceFixture : public ::testing::Test {
 protected:
  SequenceFixture() {
    audio = AudioService::Install(engine);
    AnimationService::Install(engine);
    cam = engine.CreateGameObject("Cam");
    beast = engine.CreateGameObject("Beast");
    // The controller comes from text and goes straight into the asset, so these tests need no
    // animator file. The path given is just its name.
    beast->AddComponent<Animator>()->controller.asset = AnimatorController::Parse(kBeastController, "animators/beast.json");
    speaker = engine.CreateGameObject("Speaker");
    // Keeps the source silent by itself, so that a shot in the journal comes from a sound key.
    speaker->AddComponent<AudioSource>()->playOnAwake = false;
    director = engine.CreateGameObject("Director");
    flash = engine.CreateGameObject("Flash", &director->transform);
    player = director->AddComponent<SequencePlayer>();
  }
  // Has to come before Play. The file name given here is the one that turns up in the log
  // messages.
  void Use(const char* text) { player->sequence.asset = Sequence::Parse(text, "sequences/test.json"); }
  // Each frame is a quarter of a second before the time scale is applied.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }
  // The journal keeps adding up, so a count that stays the same later on shows that no sound key
  // acted again.
  size_t Shots() const { return audio->Count(AudioService::JournalEntry::KIND::oneshot, "SFX/shot"); }

  Engine engine;
  AudioService* audio = nullptr;
  GameObject *cam, *beast, *speaker, *director, *flash;
  SequencePlayer* player = nullptr;
};

TEST_F(SequenceFixture, PlaysItsTracksInScaledGameTimeAndHoldsTheEnd) {
  Use(kSequence);
  player->Play();
  // The keys at 0 act inside Play: the flash is off before any frame draws.
  EXPECT_TRUE(player->isPlaying);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_NEAR(cam->transform.localPosition.x, 0, 1e-5f);

  // A quarter of the way between the keys at 0 and 1: 10 * 0.25 = 2.5 along x and 90 * 0.25 = 22.5
  // degrees.
  Frames();
  EXPECT_FLOAT_EQ(player->time, 0.25f);
  EXPECT_NEAR(cam->transform.localPosition.x, 2.5f, 1e-4f);
  EXPECT_NEAR(YawOf(cam->transform.localRotation), 22.5f, 0.01f);
  EXPECT_FALSE(beast->GetComponent<Animator>()->GetBool("angry"));

  // Paused, nothing moves; at half speed, half the time passes.
  engine.time.timeScale = 0;
  Frames(3);
  EXPECT_FLOAT_EQ(player->time, 0.25f);
  engine.time.timeScale = 0.5f;
  // Two frames of 0.25 * 0.5 make another quarter second and land exactly on the keys at 0.5.
  Frames(2);
  EXPECT_FLOAT_EQ(player->time, 0.5f);
  engine.time.timeScale = 1;
  EXPECT_TRUE(beast->GetComponent<Animator>()->GetBool("angry"));
  EXPECT_EQ(Shots(), 1u);
  // The trigger was set by the key in the last frame; one more tick lets the animator take the
  // transition.
  Frames();
  EXPECT_TRUE(beast->GetComponent<Animator>()->IsInState("roaring"));

  Frames(2);  // 1.25: the camera's last keys hold
  EXPECT_NEAR(cam->transform.localPosition.x, 10, 1e-4f);
  EXPECT_NEAR(YawOf(cam->transform.localRotation), 90, 0.01f);
  EXPECT_FALSE(flash->activeSelf());
  Frames();  // 1.5
  EXPECT_TRUE(flash->activeSelf());
  // At the end the time stays at the length, 2, unlike after Stop, which sets it back to 0.
  Frames(2);  // 2.0: the end
  EXPECT_FALSE(player->isPlaying);
  EXPECT_FLOAT_EQ(player->time, 2);

  // Over: the camera is the game's again and no key acts twice.
  cam->transform.localPosition = {-3, 0, 0};
  // One more second in which a player still at work would pull the camera back to its last key at
  // x 10.
  Frames(4);
  EXPECT_NEAR(cam->transform.localPosition.x, -3, 1e-5f);
  EXPECT_EQ(Shots(), 1u);
}

TEST_F(SequenceFixture, AKeyThatStopsTheSequenceCutsOffTheKeysAfterIt) {
  // Flash comes on at 0.5 and its component stops the player; the sound listed after it at
  // the same moment, and the slide that would follow, never happen.
  Use(R"({"length": 2, "tracks": [
    {"type": "active", "target": "Flash", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
    {"type": "sound", "target": "/Speaker", "keys": [{"time": 0.5, "clip": "SFX/shot"}]},
    {"type": "position", "target": "/Cam", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [8, 0, 0]}]}]})");
  // Added while Flash is still on. The key at 0 switches Flash off inside Play, so the key at 0.5
  // really is a change and calls OnEnable.
  flash->AddComponent<StopOnEnable>()->player = player;
  player->Play();
  Frames(2);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_FALSE(player->isPlaying);
  EXPECT_EQ(player->time, 0);
  EXPECT_EQ(Shots(), 0u);
  // How far the slide got before the stop does not matter; it only must not go on. Nothing writes
  // the position any more, so exact equality can be asked for.
  float x = cam->transform.localPosition.x;
  Frames(4);
  EXPECT_EQ(cam->transform.localPosition.x, x);

  // Played again it starts over from its first keys.
  player->Play();
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(cam->transform.localPosition.x, 0);
}

TEST_F(SequenceFixture, ATargetMissingFromASceneBuiltInCodeIsLoggedAndSkipped) {
  Use(R"({"length": 1, "tracks": [
    {"type": "active", "target": "/Nobody", "keys": [{"time": 0, "value": false}]},
    {"type": "active", "target": "Flash", "keys": [{"time": 0.5, "value": false}]}]})");
  player->Play();
  Frames(2);
  EXPECT_FALSE(flash->activeSelf());
  // Exactly once, although the sequence ran for two frames, and the track after the broken one
  // still did its work.
  EXPECT_EQ(engine.log.Count("sequences/test.json /tracks/0/target: no object at \"/Nobody\""), 1u);
}

// --- errors in a sequence file ---

struct BadSequence {
  const char* text;
  const char* jsonPath;
  const char* reason;  // a part of the reason
};

// googletest finds this by argument lookup, so it has to be in the same namespace as BadSequence.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadSequence& c, std::ostream* os) { *os << c.jsonPath << " " << c.reason; }

class BadSequenceTest : public ::testing::TestWithParam<BadSequence> {};

// The path must match exactly, the reason only in part, so messages can be reworded around the
// words tested. FAIL is reached only when Parse throws nothing.
TEST_P(BadSequenceTest, NamesFilePathAndReason) {
  const BadSequence& c = GetParam();
  try {
    Sequence::Parse(c.text, "sequences/bad.json");
    FAIL() << "loaded: " << c.text;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "sequences/bad.json");
    EXPECT_EQ(e.jsonPath, c.jsonPath) << e.what();
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.what();
  }
}

// Wraps one track in a sequence of 2 seconds, so the errors inside it start at /tracks/0. The
// parts are joined as adjacent literals, so body has to be a string literal itself.
#define TRACK(body) R"({"length": 2, "tracks": [)" body "]}"
// An empty path means the document as a whole: text that does not parse, or a key missing at the
// top. The other cases point at the exact value, such as the key at time 3 in a sequence 2 long.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSequenceTest,
    ::testing::Values(
        BadSequence{R"({"length": 2, "tracks": [)", "", "bad JSON"},
        BadSequence{R"({"tracks": []})", "", "missing \"length\""},
        BadSequence{R"({"length": 0, "tracks": []})", "/length", "above 0"},
        BadSequence{R"({"length": 1, "tracks": [], "loop": true})", "/loop", "unknown key \"loop\""},
        BadSequence{TRACK(R"({"type": "scale", "target": "/A", "keys": [{"time": 0}]})"), "/tracks/0/type",
                    "unknown track type \"scale\""},
        BadSequence{TRACK(R"({"type": "active", "target": "/A", "keys": []})"), "/tracks/0/keys", "at least one key"},
        BadSequence{TRACK(R"({"type": "active", "target": ".", "keys": [{"time": 0, "value": false}]})"),
                    "/tracks/0/target", "cannot switch off the object that plays it"},
        BadSequence{TRACK(R"({"type": "position", "target": "/A", "keys": [{"time": 3, "value": [0, 0, 0]}]})"),
                    "/tracks/0/keys/0/time", "within the sequence"},
        BadSequence{TRACK(R"({"type": "position", "target": "/A", "keys": [{"time": 1, "value": [0, 0, 0]},
                    {"time": 1, "value": [1, 0, 0]}]})"), "/tracks/0/keys/1/time", "key times must increase"},
        BadSequence{TRACK(R"({"type": "rotation", "target": "/A", "keys": [{"time": 0, "value": [0, 90]}]})"),
                    "/tracks/0/keys/0/value", "array of 3 numbers"},
        BadSequence{TRACK(R"({"type": "active", "target": "/A", "keys": [{"time": 0, "value": 1}]})"),
                    "/tracks/0/keys/0/value", "expected a bool"},
        BadSequence{TRACK(R"({"type": "animator", "target": "/A", "keys": [{"time": 0, "trigger": "go", "flag": "x"}]})"),
                    "/tracks/0/keys/0", "either a \"trigger\" or a \"flag\""},
        BadSequence{TRACK(R"({"type": "sound", "target": "/A", "keys": [{"time": 0, "clip": "SFX/no_such_clip"}]})"),
                    "/tracks/0/keys/0/clip", "SFX/no_such_clip"}));

// --- a scene that plays a sequence: targets are checked as the scene loads ---

class SequenceContentTest : public ::testing::Test {
 protected:
  // The scene file names its components by type, so they are registered first. The current assets
  // directory is saved before it is replaced, and anything left in a directory of the same name is
  // cleared away.
  void SetUp() override {
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterSequenceComponents();
    saved = Resources::AssetsDir();
    root = std::filesystem::temp_directory_path() / ("velmora-sequence-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    Resources::SetAssetsDir(root);
    Write("animators/beast.json", kBeastController);
  }
  // Runs after a failed ASSERT in the body too, so the directory is restored whatever the test
  // did.
  void TearDown() override {
    Resources::SetAssetsDir(saved);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& relative, const std::string& text) {
    // Makes folders such as sequences/ as they are needed. The unnamed stream on the next line is
    // closed at the end of its statement, so the file is complete before anything reads it.
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  // A scene with a director playing `sequence`, a beast with the test's controller and a
  // speaker without an audio source.
  std::string Check(const std::string& sequenceFile, const std::string& sequence) {
    Write(sequenceFile, sequence);
    Write("scenes/01_test.json", R"({"objects": [
      {"name": "Beast", "components": [{"type": "Animator", "controller": "animators/beast.json"}]},
      {"name": "Speaker"},
      {"name": "Director", "components": [{"type": "SequencePlayer", "sequence": ")" + sequenceFile + R"("}],
       "children": [{"name": "Cam"}]}]})");
    // An empty string means the scene has no errors.
    return SceneLoader::CheckFile("scenes/01_test.json");
  }
  std::filesystem::path root, saved;
};

TEST_F(SequenceContentTest, EveryTargetMustBeInTheSceneAndFitItsTrack) {
  EXPECT_EQ(Check("sequences/good.json", R"({"length": 1, "tracks": [
    {"type": "position", "target": "Cam", "keys": [{"time": 0, "value": [0, 1, 0]}]},
    {"type": "animator", "target": "/Beast", "keys": [{"time": 0.5, "trigger": "roar"}]}]})"), "");

  // Each track is well formed by itself and goes wrong only against this scene. "angry" exists but
  // is a bool and not a trigger; Speaker has no source; "/Director" names the player's own object,
  // which takes the scene to find out, while "." is refused by Parse already.
  struct Case {
    const char* file;
    const char* track;
    const char* error;
  } cases[] = {
      {"sequences/missing.json", R"({"type": "active", "target": "/Nobody", "keys": [{"time": 0, "value": true}]})",
       "sequences/missing.json /tracks/0/target: no object at \"/Nobody\""},
      {"sequences/param.json", R"({"type": "animator", "target": "/Beast", "keys": [{"time": 0, "trigger": "angry"}]})",
       "sequences/param.json /tracks/0/keys/0: animators/beast.json has no trigger \"angry\""},
      {"sequences/source.json", R"({"type": "sound", "target": "/Speaker", "keys": [{"time": 0, "clip": "SFX/shot"}]})",
       "has no AudioSource"},
      {"sequences/self.json", R"({"type": "active", "target": "/Director", "keys": [{"time": 0, "value": false}]})",
       "holds the object that plays the sequence"},
  };
  for (const Case& c : cases) {
    std::string error = Check(c.file, std::string(R"({"length": 1, "tracks": [)") + c.track + "]}");
    // The message has to name both places: where the scene refers to the sequence, which is the
    // first component of Director, the object at index 2, and where inside the sequence the fault
    // lies.
    EXPECT_NE(error.find("scenes/01_test.json /objects/2/components/0/sequence"), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A sequence that does not parse is reported through the scene check as well.
  EXPECT_NE(Check("sequences/none.json", "{}").find("missing \"length\""), std::string::npos);
}

}  // namespace
