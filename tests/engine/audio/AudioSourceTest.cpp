/*
 * Drives AudioSource components through an Engine and checks what reaches the AudioService. Starts
 * and stops leave entries in the service's journal, while activeVoices counts what still sounds.
 * Clip time moves with engine ticks, not the wall clock, so tests choose tick sizes that land on a
 * clip's end. The volume test plugs in RecordingBackend to see the final levels sent to a device,
 * and the install test changes an environment variable to steer which backend is chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "AudioTestSupport.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;
using KIND = AudioService::JournalEntry::KIND;

namespace {

// A backend that remembers what it was asked, so tests see what a device would hear.
struct RecordingBackend : AudioBackend {
  // A stopped voice stays in the map with its flag set, so a test can still read it after its
  // release; volume holds the last value sent.
  struct Voice {
    std::string clip;
    float volume;
    bool loop;
    bool stopped = false;
  };
  std::map<Handle, Voice> voices;
  // Handles count up from 1 in play order, which is how the volume test finds its two voices.
  Handle next = 1;
  const char* name() const override { return "recording"; }
  Handle Play(const AudioClip& clip, float volume, bool loop) override {
    voices[next] = {clip.name, volume, loop};
    return next++;
  }
  void SetVolume(Handle h, float volume) override { voices.at(h).volume = volume; }
  void Stop(Handle h) override { voices.at(h).stopped = true; }
};

class AudioSourceTest : public test::ScratchContent {
 protected:
  // The scratch folders must be in place before the clips are loaded by path. A failed ASSERT here
  // keeps the test body from running with null clips.
  void SetUp() override {
    ScratchContent::SetUp();
    RegisterAudioComponents();
    audio = AudioService::Install(engine);
    half = AudioClip::Load("SFX/half");
    loopClip = AudioClip::Load("Music/loop");
    tick = AudioClip::Load("SFX/tick");
    ASSERT_TRUE(half && loopClip && tick);
  }
  // A source whose fields are set before it wakes, as content sets them.
  AudioSource* MakeSource(const AudioClip* clip, bool playOnAwake = false, bool loop = false) {
    GameObject* go = engine.CreateGameObject("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = playOnAwake;
    s->loop = loop;
    // Activation is what triggers playOnAwake, so that play is journaled before this returns.
    go->SetActive(true);
    return s;
  }
  // The 1e-6 margin keeps rounding from adding a tick. With the default step, exact in binary,
  // Run(0.375f) makes 3 ticks and Run(5) makes 40.
  void Run(float seconds, float dt = 0.125f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) engine.Tick(dt);
  }

  Engine engine;
  AudioService* audio = nullptr;
  const AudioClip *half = nullptr, *loopClip = nullptr, *tick = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
  engine.Tick(0.125f);
  AudioSource* quiet = MakeSource(half, false);
  AudioSource* speaker = MakeSource(half, true);
  ASSERT_EQ(audio->journal.size(), 1u) << "only the play-on-awake source starts";
  const auto& e = audio->journal[0];
  EXPECT_EQ(e.kind, KIND::play);
  EXPECT_EQ(e.clip, "SFX/half");
  EXPECT_EQ(e.source, "Speaker");
  EXPECT_FLOAT_EQ(e.volume, 1.0f);
  EXPECT_DOUBLE_EQ(e.time, 0.125);
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());

  // Deactivated and activated again: it falls silent, then plays once more.
  speaker->gameObject->SetActive(false);
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(audio->Count(KIND::stop, "SFX/half"), 1u);
  speaker->gameObject->SetActive(true);
  EXPECT_EQ(audio->Count(KIND::play, "SFX/half"), 2u);
}

TEST_F(AudioSourceTest, ASceneSourcePlaysOnAwakeAtLoadWithItsContentFields) {
  // Music leaves out playOnAwake and must still start at load, so the test relies on the field
  // defaulting to true; Door turns it off.
  WriteAsset("scenes/00_speakers.json", R"({ "name": "speakers", "objects": [
      { "name": "Music", "components": [ { "type": "AudioSource", "clip": "Music/loop", "loop": true, "volume": 0.8 } ] },
      { "name": "Door", "components": [
          { "type": "AudioSource", "clip": "SFX/half", "playOnAwake": false, "mute": true, "volume": 0.3 } ] } ] })");
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(engine, "scenes/00_speakers.json", &error)) << error;
  ASSERT_EQ(audio->journal.size(), 1u);
  EXPECT_EQ(audio->journal[0].source, "Music");
  EXPECT_EQ(audio->journal[0].clip, "Music/loop");
  EXPECT_FLOAT_EQ(audio->journal[0].volume, 0.8f);

  auto* door = engine.Find("Door")->GetComponent<AudioSource>();
  EXPECT_EQ(door->clip, half);
  EXPECT_FLOAT_EQ(door->volume, 0.3f);
  EXPECT_TRUE(door->mute);
  EXPECT_FALSE(door->isPlaying());
  // SendMessage reaches Play by its name. A muted source still counts as playing, and its entry
  // carries the muted flag.
  door->gameObject->SendMessage("Play");
  EXPECT_TRUE(door->isPlaying());
  EXPECT_TRUE(audio->journal.back().muted);
}

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInRealTimeEvenWhilePaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    engine.time.timeScale = timeScale;
    AudioSource* s = MakeSource(half);
    s->Play();
    // Three ticks reach 0.375 s, short of the clip's 0.5 s; the fourth lands on 0.5 and ends it. A
    // timeScale of 0 must give the same result.
    Run(0.375f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 1u);
    Run(0.125f);
    EXPECT_FALSE(s->isPlaying()) << "0.5 s of real time have passed";
    EXPECT_EQ(audio->activeVoices(), 0u) << "the finished voice is dropped";
    engine.Destroy(s->gameObject);
    engine.Tick(0.125f);
  }
  EXPECT_EQ(audio->Count(KIND::stop), 0u) << "a clip that ran out was not stopped";
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
  AudioSource* music = MakeSource(loopClip, true, true);
  Run(5);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(audio->Count(KIND::play), 1u) << "one play, however many times it wraps";
  EXPECT_EQ(audio->activeVoices(), 1u);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0u);
  ASSERT_EQ(audio->Count(KIND::stop, "Music/loop"), 1u);
  EXPECT_DOUBLE_EQ(audio->journal.back().unscaledTime, 5.0);

  // Stopping what is silent already journals nothing.
  music->Stop();
  AudioSource* sfx = MakeSource(tick);
  sfx->Play();
  // Two ticks outlast the 0.1 s clip, so Stop finds nothing to end and the count stays at the one
  // from music.
  Run(0.25f);
  sfx->Stop();
  EXPECT_EQ(audio->Count(KIND::stop), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndOnlyStopEndsThem) {
  AudioSource* s = MakeSource(loopClip, false, true);
  s->volume = 0.5f;
  s->PlayOneShot(half, 0.8f);
  s->PlayOneShot(half);
  EXPECT_EQ(audio->Count(KIND::oneshot, "SFX/half"), 2u);
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(audio->journal[0].volume, 0.4f);
  EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
  EXPECT_EQ(audio->activeVoices(), 2u);

  s->Play();
  s->Play();  // a restart replaces Play's voice and leaves the one-shots alone
  // Each Play is journaled, but the voice it replaces adds no stop entry: the stop count is still
  // 1 after the final Stop below. Two one-shots and one clip voice make 3.
  EXPECT_EQ(audio->Count(KIND::play), 2u);
  EXPECT_EQ(audio->activeVoices(), 3u);
  Run(0.125f);
  EXPECT_EQ(audio->activeVoices(), 3u);

  s->Stop();
  EXPECT_EQ(audio->activeVoices(), 0u);
  ASSERT_EQ(audio->Count(KIND::stop), 1u);
  EXPECT_EQ(audio->journal.back().clip, "Music/loop") << "the stop names Play's clip";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesIt) {
  struct Case {
    const char* how;
    void (*silence)(Engine&, AudioSource&);
  };
  const Case cases[] = {
      {"component disabled", [](Engine&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](Engine&, AudioSource& s) { s.gameObject->SetActive(false); }},
      {"object destroyed", [](Engine& e, AudioSource& s) { e.Destroy(s.gameObject); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    audio->journal.clear();
    AudioSource* s = MakeSource(loopClip, true, true);
    s->PlayOneShot(half);
    c.silence(engine, *s);
    engine.Tick(0.125f);
    EXPECT_EQ(audio->activeVoices(), 0u);
    // Two voices fall silent, the loop and the one-shot, yet one stop is journaled for the source.
    EXPECT_EQ(audio->Count(KIND::stop), 1u);
  }
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrFromADisabledSource) {
  AudioSource* empty = MakeSource(nullptr, true);
  empty->Play();
  empty->PlayOneShot(nullptr);
  AudioSource* off = MakeSource(half);
  off->SetEnabled(false);
  off->Play();
  off->PlayOneShot(half);
  EXPECT_TRUE(audio->journal.empty());
  EXPECT_FALSE(off->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0u);
}

TEST_F(AudioSourceTest, WithoutAnAudioServiceASourceStillKeepsTime) {
  Engine bare;
  GameObject* go = bare.CreateGameObject("Speaker");
  auto* s = go->AddComponent<AudioSource>();
  s->clip = half;
  s->Play();
  // Two ticks of 0.25 s add up to the clip's 0.5 s. This engine has no service to report the end,
  // so the source must count the time itself.
  bare.Tick(0.25f);
  EXPECT_TRUE(s->isPlaying());
  bare.Tick(0.25f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesAndTheListenerReachWhatIsHeard) {
  Engine e;
  auto owned = std::make_unique<RecordingBackend>();
  // The move hands the backend over to the service, so the raw pointer is taken first; use it only
  // while e lives.
  RecordingBackend* device = owned.get();
  AudioService* service = e.AddService<AudioService>(std::move(owned));
  GameObject* go = e.CreateGameObject("Music");
  auto* s = go->AddComponent<AudioSource>();
  s->clip = loopClip;
  s->loop = true;
  s->volume = 0.8f;
  s->Play();
  s->PlayOneShot(half, 0.5f);
  ASSERT_EQ(device->voices.size(), 2u);
  RecordingBackend::Voice& music = device->voices.at(1);
  RecordingBackend::Voice& shot = device->voices.at(2);
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(shot.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.8f);
  EXPECT_FLOAT_EQ(shot.volume, 0.4f);

  s->volume = 0.25f;  // a fade step
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(music.volume, 0.25f);
  // A one-shot keeps its own scale and follows the source's volume: 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(shot.volume, 0.125f);
  s->volume = 1.5f;  // a fade's last step may overshoot; what is heard stays in range
  service->listenerVolume = 0.5f;
  e.Tick(0.1f);
  // The source's volume is held to 1 before the listener's is applied: 1 * 0.5 = 0.5, where
  // limiting only the product would give 0.75.
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  service->listenerMute = true;
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(music.volume, 0.0f);
  service->listenerMute = false;
  s->mute = true;
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(music.volume, 0.0f);
  EXPECT_FALSE(shot.stopped);
  // The fifth tick of 0.1 s brings the one-shot to its 0.5 s. Muting does not end it sooner, since
  // a muted voice goes on running.
  e.Tick(0.1f);
  EXPECT_TRUE(shot.stopped) << "the one-shot ran out after 0.5 s and was released";
  EXPECT_FALSE(music.stopped);
  s->Stop();
  EXPECT_TRUE(music.stopped);
}

TEST_F(AudioSourceTest, InstallPicksTheBackendAndFallsBackToSilence) {
  EXPECT_STREQ(audio->backendName(), "silent") << "headless";
  EXPECT_EQ(AudioService::Install(engine), audio) << "installed once";

  // setenv may invalidate what getenv returned, so the text is copied at once; later, saved is
  // tested only for null, to choose between restoring and unsetting.
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  std::string savedValue = saved ? saved : "";
  {
    // No such device: one warning, and the game goes on silently.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Install keeps the service an engine already has, so each driver setting needs an Engine of
    // its own.
    Engine windowed(EngineOptions{.headless = false});
    AudioService* s = AudioService::Install(windowed);
    EXPECT_STREQ(s->backendName(), "silent");
    ASSERT_EQ(windowed.log.lines().size(), 1u);
    EXPECT_EQ(windowed.log.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(windowed.log.lines()[0].text.find("No audio device could be opened"), std::string::npos);
  }
  {
    // SDL's dummy device mixes without a sound card: the real mixer path, end to end.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine windowed(EngineOptions{.headless = false});
    AudioService* s = AudioService::Install(windowed);
    EXPECT_STREQ(s->backendName(), "SDL_mixer");
    EXPECT_TRUE(windowed.log.lines().empty());
    GameObject* go = windowed.CreateGameObject("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = loopClip;
    src->loop = true;
    src->Play();
    src->PlayOneShot(half);
    src->volume = 0.3f;
    windowed.Tick(0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(s->activeVoices(), 2u);
    EXPECT_TRUE(windowed.log.lines().empty()) << "the device played both clips";
    src->Stop();
    EXPECT_EQ(s->activeVoices(), 0u);
  }
  if (saved) setenv("SDL_AUDIODRIVER", savedValue.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioSourceTest, ABadClipInContentStopsTheLoadWithFilePathAndReason) {
  struct Case {
    // Raw JSON text pasted in after the "clip" key, quotes included, so a case can give a number
    // as well as a string.
    const char* clip;
    const char* reason;
  };
  const Case cases[] = {
      {R"("SFX/nope")", "no audio clip \"SFX/nope\""},
      {"3", "expected an audio clip path such as \"SFX/shot\", got an integer"},
      {R"("")", "empty audio clip path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    WriteAsset("scenes/00_bad.json", std::string(R"({ "objects": [ { "name": "Speaker", "components": [
        { "type": "AudioSource", "clip": )") + c.clip + " } ] } ] }");
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(engine, "scenes/00_bad.json", &error));
    EXPECT_NE(error.find("scenes/00_bad.json /objects/0/components/0/clip: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  engine.Tick(0.125f);
  // The cases all name their object "Speaker", so one lookup covers the three failed loads.
  EXPECT_EQ(engine.Find("Speaker"), nullptr) << "nothing of a broken scene stays";
  EXPECT_TRUE(audio->journal.empty());
}
