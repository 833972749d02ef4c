// The player's weapon: the magazine and its bars, the rate of fire, the reload lock-out, the
// sounds, and which message (and blood) a shot hands to what it hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/BossHealthController.h"
#include "bosses/CriticalPoint.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "enemies/BulletBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "player/PlayerComponents.h"
#include "player/ShootingController.h"
#include "save/SaveComponents.h"
#include "save/SavedDataManager.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {


// Records the messages a shot hands to its object. It handles them but is no receiver: only
// a receiver's type on the struck object makes the shot hand anything over.
struct ShotRecorder : Component {
  static constexpr const char* kTypeName = "ShotRecorder";
  std::vector<int> damage, stagger;
  void ReceiveDamage(int d) { damage.push_back(d); }
  void StaggerDamage(int d) { stagger.push_back(d); }
  static void Describe(TypeBuilder<ShotRecorder>& t) {
    // SendMessage addresses a handler by its name, so these strings must match the messages the
    // weapon sends; with a different name the recorder would stay empty and the tests would count
    // no hits.
    t.Operation("ReceiveDamage", &ShotRecorder::ReceiveDamage);
    t.Operation("StaggerDamage", &ShotRecorder::StaggerDamage);
  }
};

// `go` with the receivers named (the game's own), then a recorder of what reaches it.
ShotRecorder* Shootable(GameObject* go, std::vector<std::string> receivers = {"EnemyBehaviour"}) {
  // Names other than these four add nothing, and an empty list leaves an object with a recorder
  // alone, which is the case of a handler without a receiver.
  for (const std::string& r : receivers) {
    if (r == "EnemyBehaviour") go->AddComponent<EnemyBehaviour>();
    if (r == "BulletBehaviour") go->AddComponent<BulletBehaviour>();
    if (r == "CriticalPoint") go->AddComponent<CriticalPoint>();
    if (r == "BossHealthController") go->AddComponent<BossHealthController>();
  }
  return go->AddComponent<ShotRecorder>();
}

// The weapon prefab of the game, hung from a main camera at eye height looking along +z,
// with a HUD made in code: ten ammunition bars, the shoot and reload buttons (the reload one
// starts out not interactable, as in the level) and the reload button's animator.
class ShootingTest : public SceneFixture {
 protected:
  explicit ShootingTest(bool sfxOn = true) {
    // The component types are registered before the weapon prefab is loaded, since its JSON can
    // refer to them only by name.
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterSaveComponents();
    RegisterPlayerComponents();
    PhysicsService::Install(engine);
    AnimationService::Install(engine);
    audio = AudioService::Install(engine);
    // The setting is stored before the settings manager and the weapon exist, so neither can come
    // up with another value; a test that wants silence must therefore choose it through the
    // constructor.
    store.SaveBool("SfxOn", sfxOn);
    settings = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();

    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 1.6f, 0};
    cam->AddComponent<Camera>();
    PrefabRef weapon{PrefabAsset::Load("prefabs/weapon.json")};
    gun = Instantiate(weapon, &cam->transform)->GetComponent<ShootingController>();

    GameObject* bars = engine.CreateGameObject("AmmoBars");
    for (int i = 0; i < ShootingController::MAX_BULLETS; ++i)
      engine.CreateGameObject("Bar" + std::to_string(i), &bars->transform);
    shootButton = engine.CreateGameObject("ShootButton")->AddComponent<Button>();
    reloadButton = engine.CreateGameObject("ReloadButton")->AddComponent<Button>();
    reloadButton->interactable = false;
    auto* reloadAnim = reloadButton->gameObject->AddComponent<Animator>();
    reloadAnim->controller = AnimatorControllerRef{AnimatorController::Load("animators/reloadbutton.json")};
    // The prefab knows nothing of this HUD, so its references are set by hand, and before the
    // first frame below: the weapon's list of bars comes from the children of this object.
    gun->bulletBarObject = &bars->transform;
    gun->shootButton = shootButton;
    gun->reloadButton = reloadButton;
    gun->rechargeButtonAnimator = reloadAnim;
    Frame();
  }
  // A tap on the shoot button, then the time to the next tap.
  void TapShoot(float thenWait = 0.3f) {
    // Calls the weapon directly, whatever the button's interactable flag says, so the weapon's own
    // checks are what refuses a shot. The default wait of 0.3 s is longer than the fire interval,
    // so successive taps all count.
    gun->Shoot();
    RunSeconds(thenWait);
  }
  int ActiveBars() const {
    int n = 0;
    for (auto& b : gun->bulletBars) n += b->activeSelf();
    return n;
  }
  bool NoBullets() const { return gun->rechargeButtonAnimator->GetBool("NoBullets"); }
  // A box in the line of fire, `distance` units ahead of the camera.
  GameObject* Target(float distance, const char* name = "Target") {
    GameObject* go = engine.CreateGameObject(name);
    // At the camera's height and straight ahead. The box reaches half a unit each way, so the ray
    // meets it at distance - 0.5.
    go->transform.localPosition = {0, 1.6f, distance};
    go->AddComponent<BoxCollider>();
    return go;
  }

  SavedDataManager* settings = nullptr;
  ShootingController* gun = nullptr;
  Button* shootButton = nullptr;
  Button* reloadButton = nullptr;
};

TEST_F(ShootingTest, EachShotHidesTheNextBarAndAnEmptyMagazineDisablesShooting) {
  ASSERT_EQ(gun->bulletBars.size(), 10u);
  EXPECT_TRUE(gun->soundEnabled);
  // Shot 1 hides bar 0 and leaves nine; shot 10 hides bar 9, leaves none, disables the shoot
  // button and raises NoBullets.
  for (int shot = 1; shot <= 10; ++shot) {
    TapShoot();
    EXPECT_EQ(gun->totalBullets, 10 - shot);
    EXPECT_EQ(ActiveBars(), 10 - shot);
    EXPECT_FALSE(gun->bulletBars[static_cast<size_t>(shot - 1)]->activeSelf()) << "bars go in child order";
    EXPECT_TRUE(reloadButton->interactable) << "a reload is offered from the first shot";
    EXPECT_EQ(shootButton->interactable, shot < 10);
    EXPECT_EQ(NoBullets(), shot == 10);
  }
  TapShoot();
  EXPECT_EQ(gun->totalBullets, 0);
  EXPECT_EQ(Plays("SFX/shot"), 10u) << "an empty magazine does not fire";
}

TEST_F(ShootingTest, ATapSoonerThanTheFireRateDoesNothing) {
  gun->Shoot();
  RunSeconds(0.1f);
  gun->Shoot();
  EXPECT_EQ(gun->totalBullets, 9) << "the second tap uses no bullet";
  EXPECT_EQ(Plays("SFX/shot"), 1u);
  // The third tap comes 0.3 s after the shot that counted, past the interval that refused the one
  // at 0.1 s.
  RunSeconds(0.2f);
  gun->Shoot();
  EXPECT_EQ(gun->totalBullets, 8);
}

TEST_F(ShootingTest, AMissStillSpendsABulletWithSoundKickAndFlash) {
  TapShoot(0);
  // The animator needs a tick to enter the state the shot asked for; the bullet and the sound are
  // already accounted for when Shoot returns.
  Frame();
  EXPECT_EQ(gun->totalBullets, 9);
  EXPECT_EQ(Plays("SFX/shot"), 1u);
  EXPECT_TRUE(gun->anim->IsInState("shoot"));
  EXPECT_TRUE(gun->muzzle->isPlaying);
  EXPECT_EQ(ActiveBars(), 9);
}

TEST_F(ShootingTest, AReloadRefillsAtOnceButLocksTheWeaponForAMoment) {
  for (int i = 0; i < 10; ++i) TapShoot();
  ASSERT_FALSE(shootButton->interactable);
  gun->Reload();
  EXPECT_EQ(gun->totalBullets, 10);
  EXPECT_EQ(ActiveBars(), 10);
  EXPECT_TRUE(shootButton->interactable);
  EXPECT_FALSE(reloadButton->interactable);
  EXPECT_FALSE(NoBullets());
  EXPECT_EQ(Plays("SFX/reload"), 1u);
  Frame();
  EXPECT_TRUE(gun->anim->IsInState("reload"));

  // With the frame above, this tap comes a little over 1.6 s after the reload and is refused; the
  // next, about 0.2 s later, fires. The lock-out must end between the two, so a change to its
  // length has to stay in that window or move these waits.
  RunSeconds(1.6f);
  gun->Shoot();
  EXPECT_EQ(gun->totalBullets, 10) << "the enabled button does not fire during the lock-out";
  RunSeconds(0.2f);
  gun->Shoot();
  EXPECT_EQ(gun->totalBullets, 9);
}

TEST_F(ShootingTest, AReloadWithAFullMagazineDoesNothing) {
  gun->Reload();
  EXPECT_FALSE(gun->isReloading);
  EXPECT_EQ(Plays("SFX/reload"), 0u);
  EXPECT_FALSE(gun->anim->IsInState("reload"));
  TapShoot();
  gun->Reload();
  EXPECT_TRUE(gun->isReloading) << "one bullet short is enough";
}

// A scripted sequence takes the player (and the weapon) away mid-reload: the deactivation ends
// the lock-out's routine, and the weapon must not come back locked for good.
TEST_F(ShootingTest, AReloadCutShortByTheWeaponsDeactivationDoesNotLockItForGood) {
  TapShoot();
  gun->Reload();
  ASSERT_TRUE(gun->isReloading);
  // The weapon hangs from the camera, so switching the camera off deactivates the weapon without
  // touching its own active flag.
  GameObject* cam = gun->gameObject->transform.parent()->gameObject;
  RunSeconds(0.5f);
  cam->SetActive(false);
  // Longer than the whole lock-out, so a weapon still locked afterwards would be stuck rather than
  // merely waiting.
  RunSeconds(3);
  cam->SetActive(true);
  Frame();
  EXPECT_FALSE(gun->isReloading);
  // The reload had already filled the magazine to 10, so 9 proves this shot was accepted.
  gun->Shoot();
  EXPECT_EQ(gun->totalBullets, 9) << "back from the sequence, the weapon fires";
}

class SilentShootingTest : public ShootingTest {
 protected:
  // The choice goes through the base constructor because the weapon is created there; saving it in
  // this body would come after the weapon's first frame.
  SilentShootingTest() : ShootingTest(false) {}
};

TEST_F(SilentShootingTest, WithSoundEffectsOffTheWeaponIsSilentButOtherwiseTheSame) {
  EXPECT_FALSE(gun->soundEnabled);
  auto* enemy = Shootable(Target(5));
  TapShoot(0);
  Frame();
  EXPECT_TRUE(gun->anim->IsInState("shoot"));
  EXPECT_TRUE(gun->muzzle->isPlaying);
  gun->Reload();
  RunSeconds(2);
  // Counts plays of any clip, so it covers the shot and the reload together.
  EXPECT_EQ(audio->Count(JOURNAL::play), 0u);
  EXPECT_EQ(enemy->damage.size(), 1u);
  EXPECT_EQ(gun->totalBullets, 10);
}

struct HitCase {
  const char* name;
  std::vector<std::string> receivers;  // on the struck object
  size_t damage, stagger;              // "ReceiveDamage" and "StaggerDamage" its object got
  bool splatter;
};

class HitTest : public ShootingTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TheFirstReceiverTypeFoundChoosesTheMessageAndTheBlood) {
  const HitCase& c = GetParam();
  // A prefab built in memory with nothing but a name, so the splatter can be found by that name
  // and no content file is needed.
  auto splat = std::make_shared<PrefabAsset>();
  splat->path = "test/splat.json";
  splat->root = {{"name", "Splat"}};
  gun->bloodSplatter = PrefabRef{splat};
  gun->gunDamage = 3;
  ShotRecorder* got = Shootable(Target(6), c.receivers);
  TapShoot(0);
  EXPECT_EQ(got->damage.size(), c.damage);
  EXPECT_EQ(got->stagger.size(), c.stagger);
  for (int d : got->damage) EXPECT_EQ(d, 3) << "the weapon's damage";
  for (int d : got->stagger) EXPECT_EQ(d, 3);
  GameObject* blood = engine.Find("Splat");
  ASSERT_EQ(blood != nullptr, c.splatter);
  // The target's centre is at 6 and its near face half a unit closer, hence 5.5. In the cases
  // without blood there is nothing to inspect.
  if (blood) {
    EXPECT_NEAR(blood->transform.position().z, 5.5f, 1e-3f) << "on the struck face";
    EXPECT_EQ(blood->transform.rotation(), Quaternion::identity());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, HitTest,
    ::testing::Values(HitCase{"enemy", {"EnemyBehaviour"}, 1, 0, false},
                      HitCase{"projectile", {"BulletBehaviour"}, 1, 0, false},
                      HitCase{"weakPoint", {"CriticalPoint"}, 0, 1, true},
                      HitCase{"boss", {"BossHealthController"}, 1, 0, true},
                      HitCase{"enemyThatIsAlsoABoss", {"BossHealthController", "EnemyBehaviour"}, 1, 0, false},
                      HitCase{"weakPointOfABoss", {"BossHealthController", "CriticalPoint"}, 0, 1, true},
                      HitCase{"handlerButNoReceiver", {}, 0, 0, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShootingTest, AShotAtAPartOfABodyReachesTheBody) {
  GameObject* body = engine.CreateGameObject("Body");
  body->transform.localPosition = {0, 1.6f, 6};
  auto* rb = body->AddComponent<Rigidbody>();
  // Kinematic, so gravity does not pull the body out of the line of fire.
  rb->isKinematic = true;
  auto* enemy = Shootable(body);
  // The collider is on the child while the receiver, the recorder and the rigidbody are on the
  // parent, so the shot has to go from the struck collider to the body that owns it.
  engine.CreateGameObject("Arm", &body->transform)->AddComponent<BoxCollider>();
  TapShoot(0);
  EXPECT_EQ(enemy->damage.size(), 1u);
}

TEST_F(ShootingTest, TheRayEndsAtTheWeaponsRangeAndAtTheFirstCollider) {
  // The near face is at 50.1, just past the default range of 50; a centre at 50.4 would already be
  // hit.
  auto* far = Shootable(Target(50.6f, "Far"));
  TapShoot();
  EXPECT_TRUE(far->damage.empty()) << "beyond 50 units";
  gun->weaponRange = 60;
  // Its near face at 19.5 comes before the far target, which the longer range of 60 now reaches.
  // The wall has no receiver, and still the ray goes no further.
  auto* wall = Target(20, "Wall");
  TapShoot();
  EXPECT_TRUE(far->damage.empty()) << "the wall stops the ray";
  engine.Destroy(wall);
  // A frame passes so that the destroyed wall's collider is out of the ray's way before the last
  // shot.
  Frame();
  TapShoot();
  EXPECT_EQ(far->damage.size(), 1u);
}

}  // namespace
