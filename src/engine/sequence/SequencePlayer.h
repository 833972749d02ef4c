#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/sequence/Sequence.h"

namespace velmora {

// Plays one authored sequence in scaled game time: each frame its position and rotation
// tracks place their objects, and the activation, animator and sound keys that play has
// passed take effect, in time order. A sequence's own camera is an object of the scene with
// a Camera of a higher depth, switched on by an activation key: while it is on it draws over
// the player's view. Playing stops at the sequence's end, leaving everything as the last keys
// set it.
class SequencePlayer : public Component {
 public:
  static constexpr const char* kTypeName = "SequencePlayer";
  static void Describe(TypeBuilder<SequencePlayer>& t);

  SequenceRef sequence;     // content: "sequences/mutant_arrival.json"
  bool playOnAwake = false; // plays as soon as it is enabled
  bool playSounds = true;   // sound keys play; the game clears it when its sound effects are off
  // The game reads these and never writes them.
  float time = 0;           // seconds played, scaled game time
  bool isPlaying = false;

  void OnEnable() override;
  void Update() override;

  // From the start: the keys at time 0 take effect at once, inside this call. Playing again
  // while playing starts over.
  void Play();
  // Ends playing where it is (objects keep what the sequence gave them); time goes back to 0.
  // Safe to call from inside a key's effect (an object the sequence switches on may stop it).
  void Stop();

 private:
  // Plays from `from` (exclusive, except at the start) to `to` (inclusive).
  void Advance(float from, float to, bool fromStart);
  void Place(float at);
  GameObject* Target(size_t track);

  uint64_t generation_ = 0;  // counts Play and Stop calls, so a key's effect can tell it has been cut off
};

}  // namespace velmora
