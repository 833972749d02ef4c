/*
 * Runs a sequence along two paths: Place samples the continuous tracks at one moment, while
 * Advance fires the keys of the other tracks that fall within a span of time. Update calls Advance
 * and then Place, Play the reverse, and both reach their objects through Target. A key's effect
 * may call Play or Stop, so generation_ is compared once effects have run, and work left over from
 * the earlier run is dropped.
 */
#include "engine/sequence/SequencePlayer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

using TYPE = SequenceTrack::TYPE;

void SequencePlayer::Describe(TypeBuilder<SequencePlayer>& t) {
  t.Field("sequence", &SequencePlayer::sequence);
  t.Field("playOnAwake", &SequencePlayer::playOnAwake);
  t.Field("playSounds", &SequencePlayer::playSounds);
  t.Operation("Play", &SequencePlayer::Play);
  t.Operation("Stop", &SequencePlayer::Stop);
}

void SequencePlayer::OnEnable() {
  if (playOnAwake) Play();
}

void SequencePlayer::Update() {
  if (!isPlaying || !sequence) return;
  float from = time;
  // The last step is cut to the length: at time 4.9 with a delta of 0.2 and a length of 5, the
  // span ends at exactly 5, so keys at 5 still fire.
  float to = std::min(time + gameObject->engine().time.deltaTime, sequence.asset->length);
  // Stored before any effect runs, so a Play or Stop inside one has the last word on time.
  time = to;
  uint64_t generation = generation_;
  Advance(from, to, false);
  if (generation != generation_) return;  // a key's effect stopped or restarted it
  Place(to);
  if (to >= sequence.asset->length) isPlaying = false;
}

void SequencePlayer::Play() {
  if (!sequence) return;
  ++generation_;
  isPlaying = true;
  time = 0;
  Place(0);
  Advance(0, 0, true);
}

void SequencePlayer::Stop() {
  ++generation_;
  isPlaying = false;
  time = 0;
}

void SequencePlayer::Place(float at) {
  const Sequence& s = *sequence.asset;
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const SequenceTrack& t = s.tracks[i];
    if (!t.continuous()) continue;
    GameObject* go = Target(i);
    if (!go) continue;
    if (t.type == TYPE::position) go->transform.localPosition = t.SamplePosition(at);
    else go->transform.localRotation = t.SampleRotation(at);
  }
}

void SequencePlayer::Advance(float from, float to, bool fromStart) {
  const Sequence& s = *sequence.asset;
  struct Due {
    float time;
    size_t track, key;
  };
  // Collected first and fired later, because keys of different tracks have to interleave by time.
  std::vector<Due> due;
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const SequenceTrack& t = s.tracks[i];
    if (t.continuous()) continue;
    for (size_t k = 0; k < t.keys.size(); ++k) {
      float at = t.keys[k].time;
      // The exclusive lower bound keeps a key from firing twice: over the spans 0 to 0.5 and 0.5
      // to 1, a key at 0.5 fires in the first. Play's span of 0 to 0 needs fromStart to match
      // anything.
      if ((at > from || (fromStart && at >= from)) && at <= to) due.push_back({at, i, k});
    }
  }
  // In time order; at the same moment, in the order the file lists them.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
  const uint64_t generation = generation_;
  for (const Due& d : due) {
    if (generation != generation_) return;
    GameObject* go = Target(d.track);
    if (!go) continue;
    const SequenceKey& k = s.tracks[d.track].keys[d.key];
    switch (s.tracks[d.track].type) {
      case TYPE::active: go->SetActive(k.active); break;
      case TYPE::animator:
        if (auto* anim = go->GetComponent<Animator>()) {
          if (k.isTrigger) anim->SetTrigger(k.parameter);
          else anim->SetBool(k.parameter, k.flag);
        }
        break;
      case TYPE::sound:
        if (auto* source = go->GetComponent<AudioSource>(); source && playSounds) source->PlayOneShot(k.clip, k.volume);
        break;
      case TYPE::position:
      case TYPE::rotation: break;
    }
  }
}

// Targets come from the loader; a player set up in code finds them on first use, by the same
// paths, and logs the ones it cannot find.
GameObject* SequencePlayer::Target(size_t track) {
  const Sequence& s = *sequence.asset;
  // Differing sizes mean the targets are not resolved yet. One pass fills every slot, so a missing
  // object is logged once and then stays null.
  if (sequence.targets.size() != s.tracks.size()) {
    sequence.targets.assign(s.tracks.size(), {});
    for (size_t i = 0; i < s.tracks.size(); ++i) {
      const std::string& p = s.tracks[i].target;
      GameObject* go = nullptr;
      // "." is the player's own object, a leading "/" searches through the engine, and other paths
      // start at the player's transform, "./door" being looked up as "door".
      if (p == ".") go = gameObject;
      else if (p[0] == '/') go = gameObject->engine().Find(p);
      else if (Transform* t = transform().Find(p.rfind("./", 0) == 0 ? p.substr(2) : p)) go = t->gameObject;
      if (!go) gameObject->engine().log.Error(s.path + " " + s.tracks[i].jsonPath + "/target: no object at \"" + p + "\"");
      sequence.targets[i] = go;
    }
  }
  return sequence.targets[track].get();
}

}  // namespace velmora
