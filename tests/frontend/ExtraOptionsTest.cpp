// The extra options: the menu's page saves each under its own key, and a level applies them on
// its first frame; with none saved (or saved off) level 1 is exactly as it always was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/CameraShaker.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "enemies/EnemyBehaviour.h"
#include "frontend/DamageDirectionMarker.h"
#include "frontend/DangerCaptions.h"
#include "frontend/ExtraOptionsHud.h"
#include "engine/render/Camera.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/VirtualInputController.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Boots the menu scene and then a level, and checks how saved options show up in the HUD, the
// camera shake, the look input, the captions and the damage marker. Boot loads scene 0 before any
// level, Tap drives the menu by touch, and Measure reads level 1 into a Level that the first test
// compares with an expected one. The tests steer the game through the fixture's store, so an
// option's key is saved before the Boot that should pick it up. A test that boots twice destroys
// the root objects, runs a frame and clears SavedDataManager::dataManagerInstance in between, so
// the second run starts without the first one's objects.
class ExtraOptionsTest : public GameSceneFixture {
 protected:
  // Level 0 stops at the menu after its 30 frames; any other index is loaded on top of that start
  // and given 3 frames, enough for options applied on the first frame to be in place.
  void Boot(int level) {
    ASSERT_TRUE(LoadScene(0));
    Frame(30);
    if (level == 0) return;
    engine.LoadScene(level);
    Frame(3);
    ASSERT_EQ(engine.activeSceneIndex, level);
  }
  // Requires the object to be active along with its parents, so a tap on a hidden page fails here
  // with its path instead of silently hitting whatever lies at that point.
  void Tap(const char* path) {
    GameObject* go = engine.Find(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path;
    ScriptedInput::Tap(0, go->GetComponent<RectTransform>()->GetScreenRect().center());
    Frame(2);
  }
  // What each option changes in level 1, read as the player would meet it.
  struct Level {
    Vector2 crosshair, reference;
    std::string flashSprite;
    float shakeMagnitude;  // of a hit's shake
    float lookY;           // the look's vertical input for a drag up
  };
  // Needs level 1 to be running. It is not a pure read: it starts a camera shake and overwrites
  // the touch field's drag.
  Level Measure() {
    Level m;
    m.crosshair = engine.Find("/HUD/Crosshair")->GetComponent<RectTransform>()->sizeDelta;
    m.reference = engine.Find("/HUD")->GetComponent<Canvas>()->referenceResolution;
    m.flashSprite = engine.Find("/HUD/DamageFlash")->GetComponent<Image>()->sprite.asset->resourcePath;
    CameraShaker* shaker = CameraShaker::Instance();
    EXPECT_NE(shaker, nullptr);
    // Asks for a shake of magnitude 2 and reads back what the shaker made of it: 2 normally, 0.6
    // with reduced effects. The -1 for a missing shaker matches no expected value.
    m.shakeMagnitude = shaker ? shaker->ShakeOnce(2, 4, 0.1f, 0.5f)->magnitude : -1;
    auto* relay = engine.FindWithTag("Player")->GetComponent<VirtualInputController>();
    // Feeds a drag of 10 straight into the field and calls Update by hand, with no engine frame
    // between writing the drag and reading LookAxis. The result is 10, or -10 with the look
    // inverted.
    relay->TouchField->TouchDist = {0, 10};
    relay->Update();
    m.lookY = relay->fps->m_MouseLook.LookAxis.y;
    return m;
  }
};

}  // namespace

TEST_F(ExtraOptionsTest, EachOptionChangesItsPartOfTheLevelAndOffOrUnsetChangesNothing) {
  // The baseline that the unset case and the three saved-off cases must all match.
  const Level plain{{84, 84}, {1920, 1080}, "UI/damage_overlay", 2, 10};
  struct Case {
    const char* key;  // nullptr: nothing saved
    bool on;
    Level expected;
  };
  // Each saved-on case differs from the baseline only in its own option's fields. The large
  // interface takes the crosshair from 84 to 126 (times 1.5) and the reference resolution from
  // 1920x1080 to 1600x900 (divided by 1.2).
  const Case cases[] = {
      {nullptr, false, plain},
      {"InvertLook", false, plain},
      {"ReducedShakeAndFlashes", false, plain},
      {"LargeInterface", false, plain},
      {"InvertLook", true, {{84, 84}, {1920, 1080}, "UI/damage_overlay", 2, -10}},
      {"ReducedShakeAndFlashes", true, {{84, 84}, {1920, 1080}, "UI/damage_border", 2 * 0.3f, 10}},
      {"LargeInterface", true, {{126, 126}, {1600, 900}, "UI/damage_overlay", 2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "nothing saved") + (c.on ? " on" : " off"));
    // The store lives through the whole loop, so without this a key saved by an earlier case would
    // still be on in a later one.
    for (const char* key : {"InvertLook", "ReducedShakeAndFlashes", "LargeInterface"}) store.Delete(key);
    if (c.key) store.SaveBool(c.key, c.on);
    Boot(1);
    Level m = Measure();
    EXPECT_NEAR(m.crosshair.x, c.expected.crosshair.x, 0.01f);
    EXPECT_NEAR(m.crosshair.y, c.expected.crosshair.y, 0.01f);
    EXPECT_NEAR(m.reference.x, c.expected.reference.x, 0.05f);
    EXPECT_NEAR(m.reference.y, c.expected.reference.y, 0.05f);
    EXPECT_EQ(m.flashSprite, c.expected.flashSprite);
    EXPECT_FLOAT_EQ(m.shakeMagnitude, c.expected.shakeMagnitude);
    EXPECT_FLOAT_EQ(m.lookY, c.expected.lookY);
    if (!c.key) {
      for (const char* key : {"InvertLook", "ReducedShakeAndFlashes", "LargeInterface"})
        EXPECT_FALSE(store.Exists(key)) << key << ": playing writes no key of these options";
    }
    // Walks a copy of the root list, so destroying objects cannot disturb the iteration.
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
    Frame(1);
    SavedDataManager::dataManagerInstance = nullptr;
  }
}

TEST_F(ExtraOptionsTest, ThePageIsReachedFromTheOptionsPanelAndSavesEachToggleUnderItsOwnKey) {
  // Saved before the menu boots, so the page has one option to show as on while the others are
  // unset.
  store.SaveBool("ReducedShakeAndFlashes", true);
  Boot(0);
  Tap("/MenuCanvas/MainPanel/OptionsButton");
  Tap("/MenuCanvas/OptionsPanel/MoreOptionsButton");
  ASSERT_TRUE(engine.Find("/MenuCanvas/ExtraOptionsPanel")->activeSelf());
  EXPECT_FALSE(engine.Find("/MenuCanvas/OptionsPanel")->activeSelf());
  auto toggle = [&](const char* name) {
    return engine.Find(std::string("/MenuCanvas/ExtraOptionsPanel/") + name)->GetComponent<Toggle>();
  };
  EXPECT_FALSE(toggle("InvertLookToggle")->isOn);
  EXPECT_TRUE(toggle("ReducedEffectsToggle")->isOn) << "the page shows what is saved";
  EXPECT_FALSE(store.Exists("InvertLook")) << "showing the page saves nothing";

  Tap("/MenuCanvas/ExtraOptionsPanel/InvertLookToggle");
  EXPECT_TRUE(store.LoadBool("InvertLook"));
  Tap("/MenuCanvas/ExtraOptionsPanel/ReducedEffectsToggle");
  // Passes true as the fallback, so a key that was merely missing would read as true and fail;
  // only a stored false passes.
  EXPECT_FALSE(store.LoadBool("ReducedShakeAndFlashes", true));
  Tap("/MenuCanvas/ExtraOptionsPanel/LargeInterfaceToggle");
  EXPECT_TRUE(store.LoadBool("LargeInterface"));
  Tap("/MenuCanvas/ExtraOptionsPanel/CaptionsToggle");
  EXPECT_TRUE(store.LoadBool("DangerCaptions"));
  Tap("/MenuCanvas/ExtraOptionsPanel/DamageMarkerToggle");
  EXPECT_TRUE(store.LoadBool("DamageDirectionMarker"));
  // The Off image is the reverse of the toggle: hidden for the look, just switched on, and drawn
  // for the reduced effects, just switched off.
  EXPECT_FALSE(engine.Find("/MenuCanvas/ExtraOptionsPanel/InvertLookToggle/Off")->GetComponent<Image>()->enabled());
  EXPECT_TRUE(engine.Find("/MenuCanvas/ExtraOptionsPanel/ReducedEffectsToggle/Off")->GetComponent<Image>()->enabled());
  for (const char* key : {"MusicOn", "SfxOn", "Sensibility", "Difficulty", "Language"})
    EXPECT_TRUE(store.Exists(key)) << key;

  // Spanish, and back: the page's labels speak the chosen language.
  Tap("/MenuCanvas/ExtraOptionsPanel/BackButton");
  ASSERT_TRUE(engine.Find("/MenuCanvas/OptionsPanel")->activeSelf());
  Tap("/MenuCanvas/OptionsPanel/SpanishButton");
  Tap("/MenuCanvas/OptionsPanel/MoreOptionsButton");
  Frame(2);
  EXPECT_EQ(engine.Find("/MenuCanvas/ExtraOptionsPanel/InvertLookLabel")->GetComponent<Text>()->text,
            "INVERTIR LA VISTA VERTICAL");
}

// Each warning sound's caption names it and its side as seen from the view, in the stored
// language; with the option unset, an enemy waking in level 1 shows nothing.
TEST_F(ExtraOptionsTest, CaptionsNameEachWarningAndItsSideOnlyWithTheOptionOn) {
  Boot(1);
  GameObject* caption = engine.Find("/HUD/Caption");
  ASSERT_NE(caption, nullptr);
  // The result is deliberately unchecked: running to the limit is the passing path, and a caption
  // that appears ends the wait early and fails the next check.
  RunUntil([&] { return engine.FindWithTag("Enemy") && caption->activeSelf(); }, 15);
  EXPECT_FALSE(caption->activeSelf()) << "off by default";
  for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
  Frame(1);
  SavedDataManager::dataManagerInstance = nullptr;

  store.SaveBool("DangerCaptions", true);
  Boot(1);
  // Looked up again because the earlier pointer belonged to the destroyed level.
  caption = engine.Find("/HUD/Caption");
  auto* label = engine.Find("/HUD/Caption/Text")->GetComponent<Text>();
  // The first stop's zombies wake and cry out.
  ASSERT_TRUE(RunUntil([&] { return caption->activeSelf(); }, 30)) << "a waking enemy raises its caption";
  EXPECT_NE(label->text.find("ENEMY AWAKE"), std::string::npos) << label->text;
  // The rest of the group cries out within the spread of the cries' delays (under a second),
  // so no real cry lands among the raised ones below.
  RunSeconds(1);

  using W = DangerCaptions::WARNING;
  Transform& eye = Camera::main()->transform();
  struct Case {
    W warning;
    Vector3 offset;  // from the view, in its own axes: x right, z ahead
    const char* english;
    const char* spanish;
  };
  // In each case one axis clearly outweighs the other, and that axis and its sign give the side: x
  // -10 against z 2 is left, z -12 against x -2 is behind.
  const Case cases[] = {
      {W::enemy_awake, {-10, 0, 2}, "<< ENEMY AWAKE - LEFT", "<< ENEMIGO DESPIERTO - IZQUIERDA"},
      {W::robot_firing, {10, 0, 1}, "ROBOT FIRING - RIGHT >>", "ROBOT DISPARANDO - DERECHA >>"},
      {W::capsule_landing, {1, 0, 12}, "CAPSULE LANDING - AHEAD", "CÁPSULA ATERRIZANDO - DELANTE"},
      {W::robot_firing, {-2, 0, -12}, "ROBOT FIRING - BEHIND", "ROBOT DISPARANDO - DETRÁS"},
  };
  for (int language : {0, 1}) {
    // Changed while the level runs, with no new Boot, so the caption has to follow the stored
    // language when it is raised.
    store.SaveInt("Language", language);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.english);
      // Drops the view's pitch and normalizes, so offsets are measured along the ground. The right
      // vector is forward turned a quarter: forward (0, 0, 1) gives right (1, 0, 0).
      Vector3 flatForward = Vector3(eye.forward().x, 0, eye.forward().z).normalized();
      Vector3 flatRight = Vector3(flatForward.z, 0, -flatForward.x);
      // The extra 3 units of height must not affect the side that is named.
      Vector3 from = eye.position() + flatRight * c.offset.x + flatForward * c.offset.z + Vector3(0, 3, 0);
      // No frame runs between raises, so each one must replace the previous text at once.
      DangerCaptions::Raise(engine, c.warning, from);
      EXPECT_TRUE(caption->activeSelf());
      EXPECT_EQ(label->text, language == 0 ? c.english : c.spanish);
    }
  }
  RunSeconds(DangerCaptions::kShowSeconds + 0.2f);
  EXPECT_FALSE(caption->activeSelf()) << "a caption goes after a few seconds";
}

// A zombie's strike turns the marker toward the zombie; sources on each side turn it that way;
// with the option unset a strike shows nothing.
TEST_F(ExtraOptionsTest, TheDamageMarkerPointsWhereTheHitCameFromOnlyWithTheOptionOn) {
  // Off has to come first: the pass with the option on saves the key and nothing deletes it
  // afterwards.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    if (on) store.SaveBool("DamageDirectionMarker", true);
    Boot(1);
    GameObject* marker = engine.Find("/HUD/DamageMarker");
    ASSERT_NE(marker, nullptr);
    Transform& eye = Camera::main()->transform();
    Vector3 flatForward = Vector3(eye.forward().x, 0, eye.forward().z).normalized();
    Vector3 flatRight = Vector3(flatForward.z, 0, -flatForward.x);
    // A zombie at the player's right strikes.
    GameObject* zombie = engine.FindWithTag("Enemy");
    ASSERT_NE(zombie, nullptr);
    zombie->transform.SetPosition(eye.position() + flatRight * 2);
    // Calls the strike directly instead of waiting for the zombie to attack, and the marker is
    // checked before another frame runs.
    zombie->GetComponent<EnemyBehaviour>()->DealDamage();
    EXPECT_EQ(marker->activeSelf(), on);
    if (on) {
      // remainder folds the angle into -180 to 180, so a stored 270 reads as -90. Positive turns
      // go to the left, which makes a hit from the right -90.
      EXPECT_NEAR(std::remainder(marker->transform.localEulerAngles().z, 360.0f), -90, 2);
      struct Case {
        Vector3 offset;  // x right, z ahead
        float turn;
      };
      for (Case c : {Case{{-5, 0, 0}, 90}, Case{{0, 0, 5}, 0}, Case{{3, 0, 3}, -45}, Case{{0, 0, -5}, 180}}) {
        DamageDirectionMarker::Report(engine, eye.position() + flatRight * c.offset.x + flatForward * c.offset.z);
        // Subtracts before folding, so the comparison also holds at the wrap: for a source behind,
        // an angle of -179 less 180 is -359, which folds to 1 and stays within the tolerance of 2.
        float turned = std::remainder(marker->transform.localEulerAngles().z - c.turn, 360.0f);
        EXPECT_NEAR(turned, 0, 2) << c.turn;
      }
      RunSeconds(DamageDirectionMarker::kShowSeconds + 0.2f);
      EXPECT_FALSE(marker->activeSelf()) << "the marker fades and goes";
    }
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
    Frame(1);
    SavedDataManager::dataManagerInstance = nullptr;
  }
}
