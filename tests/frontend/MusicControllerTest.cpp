// The scene's music: it starts on the first frame unless the saved setting is off or the
// scene waits for a caller, the boss music cuts in at once, and a beaten boss's music fades
// out over a second, then the scene's music fades back in.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/Store.h"
#include "frontend/MusicController.h"
#include "save/SavedDataManager.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using KIND = AudioService::JournalEntry::KIND;

namespace {
// Used both to load the clips and to search the journal, so what is played and what is counted
// cannot drift apart.
constexpr const char* kSceneMusic = "Music/level_theme";
constexpr const char* kBossMusic = "Music/boss_theme";

// Whoever runs StopBossMusic: the routine lives on the caller (a boss controller).
struct BossStandIn : Component {};

class MusicTest : public SceneFixture {
 protected:
  // Installed in the constructor, so the service is there before a test body creates its first
  // audio source.
  MusicTest() { audio = AudioService::Install(engine); }

  // The scene's music object as content makes it: a looping source that waits to be told.
  void Build(bool musicOn, bool ignoreMusicOnStart = false) {
    // Saved before the manager is created, so the manager finds the value in the store whenever it
    // reads it.
    store.SaveBool("MusicOn", musicOn);
    settings = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();
    GameObject* go = engine.CreateGameObject("Music");
    // Waking is held back while the fields are filled in, so that the source and the controller
    // wake with their clips, volume and flags in place; AwakeTree then wakes the finished object.
    engine.SuspendAwake();
    source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = 0.8f;
    music = go->AddComponent<MusicController>();
    music->gameplayMusic = AudioClip::Load(kSceneMusic);
    music->bossMusic = AudioClip::Load(kBossMusic);
    music->ignoreMusicOnStart = ignoreMusicOnStart;
    engine.ResumeAwake();
    engine.AwakeTree(go);
    ASSERT_TRUE(music->gameplayMusic && music->bossMusic);
    // This is the first frame, in which the scene's music starts if it may. Tests therefore begin
    // with that decision already made.
    engine.Tick(kDt);
  }
  // A stopped source can still hold its clip, so the clip counts only while the source is playing.
  const AudioClip* Playing() const { return source->isPlaying() ? source->clip : nullptr; }

  SavedDataManager* settings = nullptr;
  AudioSource* source = nullptr;
  MusicController* music = nullptr;
};
}  // namespace

TEST_F(MusicTest, TheFirstFrameStartsTheScenesMusicOnlyWhenAllowed) {
  struct Case {
    bool musicOn, ignoreMusicOnStart, plays;
  };
  // Music is expected in just one of the four cases: the setting on and the ignore flag off.
  for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "musicOn " << c.musicOn << ", ignoreMusicOnStart " << c.ignoreMusicOnStart);
    audio->journal.clear();
    Build(c.musicOn, c.ignoreMusicOnStart);
    EXPECT_EQ(audio->Count(KIND::play, kSceneMusic), c.plays ? 1u : 0u);
    EXPECT_EQ(Playing(), c.plays ? music->gameplayMusic : nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.8f) << "no fade: the source's own volume";
    // Both objects go, and a tick follows, so that the next Build does not meet the previous
    // pass's music or settings.
    engine.Destroy(music->gameObject);
    engine.Destroy(settings->gameObject);
    engine.Tick(kDt);
  }
}

TEST_F(MusicTest, BossMusicCutsInAtOnceUnlessMusicIsOff) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    audio->journal.clear();
    Build(musicOn, /*ignoreMusicOnStart=*/true);  // a level silent until its boss sequence
    EXPECT_EQ(Plays(), 0u);
    // No tick separates this call from the checks, so the clip has to change inside the call
    // itself, at the source's unchanged volume.
    music->StartBossMusic();
    EXPECT_EQ(Playing(), musicOn ? music->bossMusic : nullptr);
    EXPECT_EQ(audio->Count(KIND::play, kBossMusic), musicOn ? 1u : 0u);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    engine.Destroy(music->gameObject);
    engine.Destroy(settings->gameObject);
    engine.Tick(kDt);
  }
}

TEST_F(MusicTest, ABeatenBossFadesOutOverASecondThenTheScenesMusicRisesBackToFullVolume) {
  Build(true);
  music->StartBossMusic();
  BossStandIn* boss = engine.CreateGameObject("Boss")->AddComponent<BossStandIn>();
  double begun = engine.time.time;
  boss->StartRoutine(music->StopBossMusic());

  // Falling linearly from 0.8 to 0 in one second, then stopped.
  double stoppedAt = -1, restartedAt = -1, fullAt = -1;
  float lastVolume = source->volume;
  // The sequence ends after about 2.3 s (1 s falling, 0.5 s silent, 0.8 s rising), so the rest of
  // the 4 s shows that the volume then stays put.
  while (engine.time.time - begun < 4) {
    engine.Tick(kDt);
    double t = engine.time.time - begun;
    if (stoppedAt < 0) {
      if (source->isPlaying()) {
        // Half a second in, 0.8 * (1 - 0.5) gives 0.4. The tolerance is one frame's fall plus a
        // little for rounding.
        EXPECT_NEAR(source->volume, 0.8f * (1 - t), 0.8f * kDt + 1e-4f) << "at " << t << " s";
        EXPECT_EQ(source->clip, music->bossMusic);
      } else {
        stoppedAt = t;
      }
    } else if (restartedAt < 0) {
      if (source->isPlaying()) restartedAt = t;
    } else {
      EXPECT_EQ(source->clip, music->gameplayMusic);
      EXPECT_GE(source->volume, lastVolume) << "only rises";
      if (fullAt < 0 && source->volume >= 0.8f) fullAt = t;
    }
    lastVolume = source->volume;
  }
  EXPECT_NEAR(stoppedAt, 1.0, 2 * kDt);
  EXPECT_NEAR(restartedAt, 1.5, 2 * kDt);
  // The rise runs at 1 per second and so needs 0.8 s to reach 0.8, while the fall spreads the same
  // 0.8 over a full second.
  EXPECT_NEAR(fullAt - restartedAt, 0.8, 2 * kDt);
  EXPECT_GE(source->volume, 0.8f);
  // At 1 per second a frame adds kDt, so the last step can overshoot 0.8 by at most that much.
  EXPECT_LT(source->volume, 0.8f + kDt + 1e-4f) << "the last step is not clamped, and nothing after it";
  EXPECT_EQ(audio->Count(KIND::play, kSceneMusic), 2u) << "the first frame's, and the fade-in's";
}

TEST_F(MusicTest, WithMusicOffABossFightAndItsEndStaySilent) {
  Build(false);
  music->StartBossMusic();
  BossStandIn* boss = engine.CreateGameObject("Boss")->AddComponent<BossStandIn>();
  boss->StartRoutine(music->StopBossMusic());
  // Three seconds outlast the whole 2.3 s sequence, so a restart at 1.5 s would have been caught.
  RunSeconds(3);
  EXPECT_EQ(Plays(), 0u);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LE(source->volume, 0.0f) << "the silent source was still faded down";
}

TEST_F(MusicTest, TheMenuToggleStopsTheMusicAndTurnedOnRestartsItFromTheBeginningAtOnce) {
  Build(true);
  RunSeconds(1);
  // The setting is saved first because StartGameplayMusic decides by it: the same call stops the
  // music when it is off and starts it when it is on.
  settings->SaveMusicValue(false);
  music->StartGameplayMusic(false);
  EXPECT_EQ(Playing(), nullptr);
  EXPECT_EQ(audio->Count(KIND::stop, kSceneMusic), 1u);

  settings->SaveMusicValue(true);
  music->StartGameplayMusic(false);
  EXPECT_EQ(Playing(), music->gameplayMusic);
  ASSERT_EQ(audio->Count(KIND::play, kSceneMusic), 2u);
  EXPECT_FLOAT_EQ(audio->journal.back().volume, 0.8f) << "at the current volume, no fade";
}

TEST_F(MusicTest, ABossThatOutlivesTheMusicEndsItsRoutineQuietly) {
  Build(true);
  music->StartBossMusic();
  BossStandIn* boss = engine.CreateGameObject("Boss")->AddComponent<BossStandIn>();
  boss->StartRoutine(music->StopBossMusic());
  RunSeconds(0.5f);
  // Destroyed halfway through the one-second fade. The routine belongs to the boss, so it runs on
  // and has to notice by itself that the music is gone.
  engine.Destroy(music->gameObject);
  RunSeconds(2);  // past the 1.5 s wait, on the boss
  // The single play is the one from Build's first frame.
  EXPECT_EQ(audio->Count(KIND::play, kSceneMusic), 1u) << "nothing restarted";
}
