// Level 1 as the program loads it, for the fight: the HUD's buttons work the weapon, the
// health shows on the HUD, and the real enemies hurt and die there.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/HitFlash.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/HealthController.h"
#include "player/ShootingController.h"
#include "save/SavedDataManager.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Plays short fights in the loaded first level, pressing the HUD's own buttons and reading the
// results from HUD objects as well as from the controllers behind them. Each test calls Load
// first, since the player, health and gun pointers are null until then, and then places zombies
// relative to the player. Objects are looked up by scene path, so renaming or moving one in the
// scene breaks these tests.
class LevelOneCombat : public GameSceneFixture {
 protected:
  // A failed ASSERT leaves only this function and not the calling test, which is why tests check
  // the pointers they depend on afterwards.
  void Load() {
    ASSERT_TRUE(LoadScene(1));
    Frame();
    player = engine.FindWithTag("Player");
    health = player->GetComponent<HealthController>();
    gun = engine.FindObjectOfType<ShootingController>();
  }
  void Press(const char* path) { engine.Find(path)->GetComponent<Button>()->Press(); }
  // Counts the children's own active flags, each adding 1, whether or not the parent is shown. For
  // ammo and health, one active child stands for one unit.
  int ActiveChildren(const char* path) {
    int n = 0;
    for (Transform* c : engine.Find(path)->transform.children()) n += c->gameObject->activeSelf();
    return n;
  }
  // The offset is turned with the player, so {0, 0, 6} means six units ahead whichever way the
  // level makes the player face. The extra half turn makes the zombie look back at the player.
  EnemyBehaviour* Zombie(Vector3 offsetFromPlayer) {
    PrefabRef prefab{PrefabAsset::Load("prefabs/zombie.json")};
    Vector3 at = player->transform.position() + player->transform.rotation() * offsetFromPlayer;
    return Instantiate(prefab, at, player->transform.rotation() * Quaternion::Euler(0, 180, 0))
        ->GetComponent<EnemyBehaviour>();
  }

  GameObject* player = nullptr;
  HealthController* health = nullptr;
  ShootingController* gun = nullptr;
};

TEST_F(LevelOneCombat, TheHudButtonsWorkTheWeaponInTheCameraAndKillAZombieAhead) {
  Load();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->transform().IsChildOf(&engine.Find("/Player/Main Camera")->transform));
  EXPECT_EQ(gun->bulletBars.size(), 10u);
  EXPECT_FALSE(engine.Find("/HUD/ReloadButton")->GetComponent<Button>()->interactable);

  EnemyBehaviour* zombie = Zombie({0, 0, 6});
  Frame(10);
  // Five single hits use up the zombie's 5 health on easy and leave 5 of the 10 bullets, so the
  // same loop sets up the kill, the half-empty bar and the enabled reload button.
  for (int shot = 1; shot <= 5; ++shot) {
    Press("/HUD/ShootButton");
    Frame(10);
  }
  EXPECT_EQ(gun->totalBullets, 5);
  EXPECT_EQ(ActiveChildren("/HUD/Ammo/AmmoBars"), 5);
  EXPECT_TRUE(engine.Find("/HUD/ReloadButton")->GetComponent<Button>()->interactable);
  EXPECT_EQ(zombie->state, EnemyBehaviour::ENEMY_STATE::dead) << "five hits kill a zombie on easy";
  EXPECT_EQ(engine.Find("/HUD/Score/ScoreText")->GetComponent<Text>()->text, "10") << "the HUD shows the score";

  Press("/HUD/ReloadButton");
  // No frame runs after the press, so the count and the bars must both be refilled within the
  // press itself.
  EXPECT_EQ(gun->totalBullets, 10);
  EXPECT_EQ(ActiveChildren("/HUD/Ammo/AmmoBars"), 10);
}

TEST_F(LevelOneCombat, AZombieAtThePlayersSideHurtsAndTheHudShowsIt) {
  Load();
  ASSERT_NE(health, nullptr);
  auto* text = engine.Find("/HUD/Health/HealthText")->GetComponent<Text>();
  EXPECT_EQ(text->text, "500");
  EXPECT_EQ(ActiveChildren("/HUD/Health/HealthBars"), 5);
  EnemyBehaviour* zombie = Zombie({0, 0, 1.4f});
  GameObject* warn = zombie->transform().Find("Model/Warn")->gameObject;
  int warned = 0;  // frames the strike's warning showed before the blow
  // Stops at the first lost health, so only the frames of the first strike's wind-up are counted;
  // 45 frames is the limit if no blow lands. The HUD shows a hundred per health point, so 5 reads
  // 500 and 4 reads 400.
  for (int i = 0; i < 45 && health->totalHealth == 5; ++i) {
    Frame();
    warned += warn->activeInHierarchy();
  }
  EXPECT_GE(warned, 10) << "the wind-up is marked over the zombie's head";
  EXPECT_EQ(health->totalHealth, 4);
  EXPECT_EQ(text->text, "400");
  EXPECT_EQ(ActiveChildren("/HUD/Health/HealthBars"), 4);
  EXPECT_TRUE(engine.Find("/HUD/DamageFlash")->GetComponent<Image>()->enabled());
}

TEST_F(LevelOneCombat, AHitShowsTheMarkerAndFlashesTheZombieAMissShowsNeitherAndEveryShotFlashesAtTheBarrel) {
  Load();
  GameObject* mark = engine.Find("/HUD/HitMarker/Mark");
  GameObject* barrelFlash = engine.Find("/Player/Main Camera/Weapon/Pivot/Muzzle/Flash");
  ASSERT_TRUE(mark && barrelFlash);
  EnemyBehaviour* ahead = Zombie({0, 0, 7});
  // Stands at the same depth but 5 units to the side, as a control: its flash must stay off both
  // when the other zombie is hit and when the shot hits nothing.
  EnemyBehaviour* aside = Zombie({5, 0, 7});
  auto* torso = ahead->gameObject->transform.Find("Model/Body/Torso")->gameObject->GetComponent<MeshRenderer>();
  const Color rest = torso->emission;
  Frame(10);
  EXPECT_FALSE(mark->activeInHierarchy());

  Press("/HUD/ShootButton");
  Frame();
  EXPECT_TRUE(mark->activeInHierarchy()) << "the marker shows round the crosshair";
  EXPECT_TRUE(barrelFlash->activeInHierarchy());
  EXPECT_TRUE(ahead->GetComponent<HitFlash>()->isFlashing);
  EXPECT_GT(torso->emission.r, rest.r + 0.5f) << "the hit zombie glows";
  EXPECT_FALSE(aside->GetComponent<HitFlash>()->isFlashing);
  Frame(10);
  EXPECT_FALSE(mark->activeInHierarchy());
  EXPECT_FALSE(barrelFlash->activeInHierarchy());
  EXPECT_EQ(torso->emission, rest) << "and goes back to its own colour";

  // Clears the line of fire without turning the player, so the second shot differs from the first
  // only in having no target.
  engine.Destroy(ahead->gameObject);
  Frame(10);
  Press("/HUD/ShootButton");
  Frame();
  EXPECT_TRUE(barrelFlash->activeInHierarchy()) << "a miss flashes at the barrel too";
  EXPECT_FALSE(mark->activeInHierarchy()) << "but shows no marker";
  EXPECT_FALSE(aside->GetComponent<HitFlash>()->isFlashing);
}

TEST_F(LevelOneCombat, TheGunAndItsFlashStayInThePictureOnAPhoneHeldUpright) {
  // The screen size is global and would carry over into later tests, so it is put back at the end.
  // The checks in the loop are EXPECTs, which let a failing run reach that restore.
  const int savedW = Screen::width, savedH = Screen::height;
  Load();
  Transform& muzzle = engine.Find("/Player/Main Camera/Weapon/Pivot/Muzzle")->transform;
  struct Shape { int w, h; };
  for (Shape shape : {Shape{1280, 720}, Shape{720, 1280}}) {
    Screen::width = shape.w;
    Screen::height = shape.h;
    Frame();
    Vector3 seen = Camera::main()->WorldToScreenPoint(muzzle.position());
    // The muzzle must lie between 50% and 90% of the width: 640 to 1152 pixels in landscape, 360
    // to 648 upright.
    EXPECT_GT(seen.x, 0.5f * shape.w) << shape.w << "x" << shape.h << ": the gun is on the right";
    EXPECT_LT(seen.x, 0.9f * shape.w) << shape.w << "x" << shape.h << ": and its barrel inside the picture";
    if (shape.w > shape.h) {
      EXPECT_NEAR(engine.Find("/Player/Main Camera/Weapon")->transform.localPosition.x, 0.26f, 1e-4f) << "no change where it fits";
    }
  }
  Screen::width = savedW;
  Screen::height = savedH;
}

}  // namespace
