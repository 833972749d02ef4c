/*
 * Simulates an effect's particles: Play and Stop only change emission state, and Simulate acts on
 * it, moving the live particles before Emit adds the births owed by the burst and the rate. New
 * particles therefore stay at the origin with age zero until the next step. Enabling and disabling
 * the component drive Play and Stop.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldTraits.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
  t.Field("color", &ParticleEffect::color)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("endSize", &ParticleEffect::endSize)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("rate", &ParticleEffect::rate)
      .Field("burst", &ParticleEffect::burst)
      .Field("speed", &ParticleEffect::speed)
      .Field("spread", &ParticleEffect::spread)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("additive", &ParticleEffect::additive);
  t.Operation("Play", &ParticleEffect::Play).Operation("Stop", &ParticleEffect::Stop);
  AddEnabledField(t);
}

void ParticleEffect::Awake() { RenderRegistry<ParticleEffect>::Add(this); }
void ParticleEffect::OnDestroy() { RenderRegistry<ParticleEffect>::Remove(this); }

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  // A hidden effect shows nothing when it comes back, as a designer expects.
  Stop();
  Clear();
}

void ParticleEffect::Play() {
  if (loop && emitting_) return;
  isPlaying = true;
  emitting_ = true;
  emitClock_ = 0;
  emitCarry_ = 0;
  // Simulate adds this to the rate's births, so a negative burst left as it is would cancel some
  // of them.
  pendingBurst_ = std::max(burst, 0);
}

void ParticleEffect::Stop() {
  isPlaying = false;
  emitting_ = false;
  pendingBurst_ = 0;
}

void ParticleEffect::Clear() { particles.clear(); }

void ParticleEffect::Simulate(float dt, std::mt19937& random) {
  // One sweep ages and moves each particle and keeps the live ones, in order.
  const float fall = gravity * dt;
  auto kept = particles.begin();
  for (Particle& p : particles) {
    p.age += dt;
    // Velocity changes before position, so this step's fall already counts in this step's move.
    p.velocity.y -= fall;
    p.position += p.velocity * dt;
    // The write position never runs ahead of p, so no unvisited particle is overwritten.
    if (!(p.age >= p.lifetime)) *kept++ = p;  // a NaN age stays
  }
  particles.erase(kept, particles.end());

  if (emitting_) {
    int births = pendingBurst_;
    pendingBurst_ = 0;
    float emitTime = dt;
    // A one-shot emits only for the part of the step inside its duration: with duration 1, clock
    // 0.95 and dt 0.1, that is 0.05 seconds.
    if (!loop) emitTime = std::clamp(duration - emitClock_, 0.0f, dt);
    emitClock_ += dt;
    emitCarry_ += std::max(rate, 0.0f) * emitTime;
    // Whole particles are born and the fraction waits: at rate 10 and dt 0.016 each step adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    int fromRate = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(fromRate);
    Emit(births + fromRate, random);
    if (!loop && emitClock_ >= duration) emitting_ = false;
  }
  // Checked after emission, so a one-shot whose burst was just born still counts as playing.
  if (isPlaying && !emitting_ && particles.empty()) isPlaying = false;
}

void ParticleEffect::Emit(int count, std::mt19937& random) {
  // Births over the cap are lost rather than postponed, since Simulate has already taken them off
  // what is owed.
  count = std::min(count, MAX_PARTICLES - particleCount());
  if (count <= 0 || lifetime <= 0) return;
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();  // forward(), right() and up() would each work it out
  const Vector3 forward = rotation * Vector3::forward(), right = rotation * Vector3::right(),
                up = rotation * Vector3::up();
  std::uniform_real_distribution<float> unit(0, 1);
  const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count; ++i) {
    // Uniform over the cap of the cone: cos(angle) uniform between cos(spread) and 1.
    float cosA = 1 - unit(random) * (1 - cosSpread);
    // Rounding could take the difference just below zero, where the square root would be NaN.
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float around = unit(random) * 2 * Mathf::PI;
    Vector3 dir = forward * cosA + (right * std::cos(around) + up * std::sin(around)) * sinA;
    particles.push_back({origin, dir * speed, 0, lifetime});
  }
}

}  // namespace velmora
