// Enemy sounds: the setting that silences them, the delayed waking cry, overlapping one-shots.
#include "EnemyFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Checks enemy sounds through the audio journal, which keeps the clip, kind and time of what was
// played, so nothing has to be heard. This helper picks out the times of one clip's one-shots, in
// journal order, for the test that compares a group's cries.
std::vector<double> OneShotTimes(const AudioService& audio, const std::string& clip) {
  std::vector<double> out;
  for (auto& e : audio.journal)
    if (e.kind == JOURNAL::oneshot && e.clip == clip) out.push_back(e.time);
  return out;
}

TEST_F(EnemyFixture, TheWakingCryComesAfterAShortRandomDelay) {
  std::vector<EnemyBehaviour*> group;
  for (int i = 0; i < 6; ++i) group.push_back(Spawn("zombie", {-5.0f + 2 * i, 0, 10}));
  Frame();
  const double woke = Now();
  for (auto* z : group) z->StartChasing();
  RunSeconds(1.5f);
  std::vector<double> cries = OneShotTimes(*audio, "SFX/zombie_growl");
  ASSERT_EQ(cries.size(), group.size());
  for (double t : cries) {
    EXPECT_GE(t - woke, 0.5);
    EXPECT_LE(t - woke, 1.2 + kDt);
  }
  // The journal runs in time order, so the first and last cry are equal only if all six came at
  // once.
  EXPECT_NE(cries.front(), cries.back()) << "a group does not cry out in one voice";
}

TEST_F(EnemyFixture, WithSoundEffectsOffNoEnemySoundPlays) {
  settings->sfxOn = false;
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  // Forces a shot within the two seconds of chasing; alreadyShooted later confirms it was fired,
  // so the silence covers shooting as well as damage and death.
  robot->minTimeToShoot = robot->maxTimeToShoot = 0.5f;
  Frame();
  robot->StartChasing();
  RunSeconds(2);
  Shoot(robot);
  RunSeconds(0.5f);
  Kill(robot);
  RunSeconds(1.5f);
  EXPECT_TRUE(robot->alreadyShooted);
  EXPECT_EQ(audio->Count(JOURNAL::oneshot), 0u);
  EXPECT_EQ(audio->Count(JOURNAL::play), 0u);
}

// Here no frame runs between the spawn and StartChasing, unlike in the delay test above. Two
// seconds outlast the longest delay, so a late cry would be caught.
TEST_F(EnemyFixture, AnEnemyWokenInTheFrameItIsMadeMakesNoWakingCry) {
  Frame();
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 9});
  zombie->StartChasing();  // as a capsule does with the enemy it releases
  RunSeconds(2);
  EXPECT_EQ(zombie->state, STATE::chasing);
  EXPECT_EQ(Played("SFX/zombie_growl"), 0u);
}

// A player may shoot one of the next stop's enemies on the way in; when the ride arrives and
// wakes the group, the body makes no waking cry and stays dead.
TEST_F(EnemyFixture, AnEnemyShotDeadBeforeItsGroupWakesMakesNoWakingCry) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 9});
  Frame();
  Kill(zombie);
  RunSeconds(0.5f);
  zombie->StartChasing();
  RunSeconds(1.5f);
  EXPECT_EQ(Played("SFX/zombie_growl"), 0u);
  EXPECT_EQ(zombie->state, STATE::dead);
}

TEST_F(EnemyFixture, TwoSoundsInQuickSuccessionBothPlay) {
  EnemyBehaviour* mutant = Spawn("mutant", {0, 0, 9});
  Frame();
  mutant->enemySoundEffectController->PlaySound(EnemySoundEffectController::SOUND_CLIP::attack);
  mutant->enemySoundEffectController->PlaySound(EnemySoundEffectController::SOUND_CLIP::damage);
  Frame();
  EXPECT_EQ(Played("SFX/mutant_attack"), 1u);
  EXPECT_EQ(Played("SFX/mutant_damage"), 1u);
  EXPECT_EQ(audio->activeVoices(), 2u) << "a one-shot does not cut the other";
}

}  // namespace
