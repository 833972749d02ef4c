// Particle effects simulate in scaled time, headless too.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/ParticleEffect.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Steps particle effects frame by frame and checks how many particles live, where they fly and
// when the effect counts as playing. MakeEffect supplies known settings, which a test may change
// before it calls Play and then Frame; thirty frames make one second of effect time. Counts that
// depend on emission allow a small tolerance, while the step that moves particles is called
// directly and compared bit for bit.
class ParticleTest : public RenderFixture {
 protected:
  ParticleEffect* MakeEffect(bool playOnAwake = false) {
    GameObject* go = engine.CreateGameObject("Effect");
    go->SetActive(false);  // fields first, as content sets them before the object wakes
    auto* p = go->AddComponent<ParticleEffect>();
    p->playOnAwake = playOnAwake;
    p->lifetime = 2;
    p->rate = 30;
    p->burst = 5;
    // With no spread each particle leaves exactly along forward, which lets the flight test name
    // its end point.
    p->spread = 0;
    go->SetActive(true);
    return p;
  }
};

}  // namespace

TEST_F(ParticleTest, PlayBurstsThenEmitsAtItsRate) {
  ParticleEffect* p = MakeEffect();
  Frame(3);
  EXPECT_EQ(p->particleCount(), 0) << "no play on awake";
  EXPECT_FALSE(p->isPlaying);
  p->Play();
  EXPECT_TRUE(p->isPlaying);
  Frame();
  // At 30 a second one frame is worth one particle, but the sum of 1/30 steps can round to just
  // under a whole one, so a birth may slip by a frame.
  EXPECT_NEAR(p->particleCount(), 5 + 1, 1) << "the burst and one frame's worth";
  Frame(29);
  EXPECT_NEAR(p->particleCount(), 5 + 30, 1) << "30 a second";
  // A second burst would give about 41, well outside the 36 allowed below.
  p->Play();
  Frame();
  EXPECT_NEAR(p->particleCount(), 5 + 31, 1) << "a looping effect that plays keeps on without a new burst";
}

TEST_F(ParticleTest, StopEndsEmissionAndTheParticlesRunOut) {
  ParticleEffect* p = MakeEffect();
  p->Play();
  Frame(15);
  int count = p->particleCount();
  p->Stop();
  EXPECT_FALSE(p->isPlaying);
  Frame();
  EXPECT_EQ(p->particleCount(), count) << "no births after Stop; none old enough to die";
  // With the frame above this makes 61 frames, or 2.03 s, so even a particle born in the last
  // frame before Stop passes its lifetime of 2.
  Frame(60);
  EXPECT_EQ(p->particleCount(), 0) << "each lives its lifetime";
}

TEST_F(ParticleTest, AOneShotPlaysForItsDurationAndUntilItsLastParticleDies) {
  ParticleEffect* p = MakeEffect();
  p->loop = false;
  p->duration = 0.5f;
  p->lifetime = 0.25f;
  p->burst = 3;
  p->rate = 20;
  p->Play();
  int most = 0;
  int framesPlaying = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // The peak has to be caught on the way: the burst is gone after a quarter second and the count
    // ends at 0.
    most = std::max(most, p->particleCount());
    if (p->isPlaying) ++framesPlaying;
  }
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying);
  // The flag outlasts the 0.5 s of emission by one lifetime, so about 22 of the 60 frames count as
  // playing.
  EXPECT_NEAR(framesPlaying, (0.5 + 0.25) * 30, 2);
  EXPECT_GE(most, 3 + 4) << "a burst plus a quarter second at 20 a second";

  p->Play();
  Frame();
  EXPECT_GE(p->particleCount(), 3) << "a one-shot plays again";
}

TEST_F(ParticleTest, ParticlesFlyAlongForwardInScaledTime) {
  ParticleEffect* p = MakeEffect();
  p->gameObject->transform.localPosition = {1, 2, 3};
  p->gameObject->transform.localRotation = Quaternion::Euler(0, 90, 0);  // forward is +x
  p->rate = 0;
  p->burst = 1;
  p->speed = 3;
  p->Play();
  Frame();
  ASSERT_EQ(p->particleCount(), 1);
  // Taken after the birth frame, so the test measures travel and does not depend on where in that
  // frame the particle started.
  Vector3 born = p->particles[0].position;
  Frame(30);
  Vector3 moved = p->particles[0].position - born;
  EXPECT_NEAR(moved.x, 3, 1e-3);
  EXPECT_NEAR(moved.y, 0, 1e-3);
  EXPECT_NEAR(moved.z, 0, 1e-3);

  engine.time.timeScale = 0;
  Frame(10);
  EXPECT_NEAR(p->particles[0].position.x, born.x + 3, 1e-3) << "paused time holds them still";
  EXPECT_NEAR(p->particles[0].age, 1, 1e-3) << "born in the first frame, aged by the next thirty";
}

TEST_F(ParticleTest, AStepAgesFallsAndMovesEachParticleExactlyAndDropsTheDeadInOrder) {
  // Hand-placed particles, some about to die, one with a NaN age: each survivor must be what
  // the plain per-field sums give, bit for bit (the sweep that moves them also drops the dead).
  ParticleEffect* p = MakeEffect();
  p->gravity = 9.81f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  p->particles = {{{1, 2, 3}, {0.5f, -1.25f, 3}, 0.3f, 2},
                  {{-0.0f, 0, 7}, {-0.0f, 0, -0.0f}, 1.99f, 2},  // dies this step
                  {{4e7f, -3, 1e-8f}, {1e-3f, 7e5f, -2}, nan, 1},
                  {{9, 9, 9}, {1, 1, 1}, 0, 0.01f},  // dies this step
                  {{-5, 0.1f, 0.2f}, {2, 0.0f, -0.0f}, 1, 1.5f}};
  const float dt = 1 / 30.0f;
  std::vector<ParticleEffect::Particle> want;
  // Copies each particle, so the originals are still untouched when Simulate runs on them.
  for (ParticleEffect::Particle q : p->particles) {
    q.age += dt;
    q.velocity.y -= p->gravity * dt;
    // Velocity changes before position, so the new speed already moves this step. For the first
    // particle 9.81/30 = 0.327 turns -1.25 into -1.577, and y goes from 2 to about 1.947.
    q.position += q.velocity * dt;
    // Written as a negation because a NaN age compares false and must survive; `age < lifetime`
    // would drop it. Three of the five remain.
    if (!(q.age >= q.lifetime)) want.push_back(q);
  }
  std::mt19937 random(1);
  p->Simulate(dt, random);
  ASSERT_EQ(p->particles.size(), want.size());
  // Comparing bytes tells -0 from 0 and lets a NaN equal itself, neither of which == does.
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(std::memcmp(&p->particles[i], &want[i], sizeof(want[i])), 0) << "particle " << i;
}

TEST_F(ParticleTest, PlayOnAwakeStartsOnActivationAndHidingClears) {
  ParticleEffect* p = MakeEffect(true);
  Frame();
  EXPECT_TRUE(p->isPlaying);
  EXPECT_GT(p->particleCount(), 0);
  // No frame follows: the clearing has to happen within SetActive itself.
  p->gameObject->SetActive(false);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying);
  Frame(3);
  p->gameObject->SetActive(true);
  EXPECT_TRUE(p->isPlaying) << "plays again when it comes back";
}

TEST_F(ParticleTest, PlayAndStopAreNamedOperations) {
  ParticleEffect* p = MakeEffect();
  // The operation is found by its string, so renaming Play or Stop would break such calls without
  // a compile error.
  p->gameObject->SendMessage("Play");
  EXPECT_TRUE(p->isPlaying);
  p->gameObject->SendMessage("Stop");
  EXPECT_FALSE(p->isPlaying);
}
