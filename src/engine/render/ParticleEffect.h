#pragma once
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace velmora {

// Soft camera-facing particles (muzzle flashes, trails, sparks). Particles are born at the
// object's position, fly out in a cone around its forward axis and live in the world, so
// a moving emitter leaves a trail. Simulated in scaled time, headless too.
class ParticleEffect : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleEffect";
  static constexpr int MAX_PARTICLES = 1000;  // per effect; births beyond it are dropped

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
  };

  Color color = Color::white();  // at birth; fades to transparent over the lifetime
  float startSize = 0.3f;        // world units across, at birth
  float endSize = 0.1f;          // world units across, at death
  float lifetime = 1;            // seconds each particle lives
  float rate = 10;               // particles per second while emitting
  int burst = 0;                 // particles born at once on each Play
  float speed = 2;               // world units per second at birth
  float spread = 25;             // degrees: half angle of the cone around forward; 180 all ways
  float gravity = 0;             // world units per second squared, pulling down
  float duration = 1;            // seconds of emission per Play when not looping
  bool loop = true;              // emit until stopped
  bool playOnAwake = true;       // play whenever the object becomes active
  bool additive = true;          // light adds up (fire, sparks); false blends (smoke)

  // Playing: emitting, or a one-shot whose particles are still alive. Stop ends it at once;
  // the particles already out fade away on their own.
  bool isPlaying = false;
  std::vector<Particle> particles;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts emitting with a burst. A looping effect that is emitting keeps on as it is; a
  // one-shot starts over, so each shot flashes.
  void Play();
  // Stops emitting; live particles run out their lifetime.
  void Stop();
  // Removes every live particle.
  void Clear();
  int particleCount() const { return static_cast<int>(particles.size()); }
  bool isEmitting() const { return emitting_; }

  // One step of `dt` scaled seconds; the render service runs it every frame.
  void Simulate(float dt, std::mt19937& random);

  static void Describe(TypeBuilder<ParticleEffect>& t);

 private:
  void Emit(int count, std::mt19937& random);

  bool emitting_ = false;
  int pendingBurst_ = 0;     // born at the next step, where the random source is at hand
  float emitClock_ = 0;      // seconds since Play
  float emitCarry_ = 0;      // fraction of a particle owed by the rate
};

}  // namespace velmora
