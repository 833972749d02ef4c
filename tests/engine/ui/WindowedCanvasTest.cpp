// A HUD and a menu drawn through the real window; skipped where no display can be opened
// (CI). Under Xvfb it leaves its screenshot at <build>/ui-smoke.png.
#include <gtest/gtest.h>

#include <SDL.h>

#include "UiFixture.h"
#include "engine/content/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace velmora;
using namespace velmora::test;

namespace {

struct Rgb {
  int r, g, b;
};

// Puts immediate-mode text into the screenshot along with the canvas; no pixel check depends on
// it.
struct GuiLabel : Component {
  void OnGUI() override { GUI::Label(Rect(10, 690, 600, 24), "GUI overlay label", GUIStyle{22, Color::white()}); }
};

EngineOptions Windowed() {
  EngineOptions o;
  o.headless = false;
  return o;
}

class WindowedCanvas : public ::testing::Test {
 protected:
  // The skip returns before the event system and the canvas exist, and the test body does not run
  // then. The canvas is named "HUD", which is why the tests look elements up under "/HUD/".
  void SetUp() override {
    RegisterRenderComponents();
    RegisterUiComponents();
    render = RenderService::Install(engine);
    if (!render) GTEST_SKIP() << "no display: " << RenderService::LastError();
    events = EventSystemService::Install(engine);
    canvasObject = engine.CreateGameObject("HUD");
    canvasObject->AddComponent<Canvas>();
  }

  // A null parent means the canvas itself. Both anchors are the same point, so size is the
  // element's whole size and position is the offset of its pivot from that anchor. The heart, with
  // anchor and pivot both (0, 1) and position (40, -40), has its top left corner 40 in from the
  // left and 40 down from the top.
  GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                      Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = engine.CreateGameObject(name, &(parent ? parent : canvasObject)->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
  }
  Image* Picture(GameObject* go, const std::string& sprite, Color color = Color::white()) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    // A missing sprite is reported by name and the layout goes on being built; ASSERT could not be
    // used in a function that returns a value.
    EXPECT_TRUE(img->sprite) << sprite;
    img->color = color;
    return img;
  }
  Text* Label(GameObject* go, const std::string& text, int size, TEXT_ANCHOR anchor, bool bold = true) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = anchor;
    t->bold = bold;
    t->color = Color::white();
    // Labels must not take the pointer: the one on the retry button lies over its centre, just
    // where the test clicks.
    t->raycastTarget = false;
    return t;
  }
  // Does not tick, so it captures what was rendered last; callers tick first. Each test needs its
  // own file name, because cases may run side by side.
  ImageRgba Shot(const std::string& name) {
    std::string path = std::string(VELMORA_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(render->SaveScreenshot(path));
    ImageRgba image;
    std::string error;
    EXPECT_TRUE(LoadPng(path, image, error)) << error;
    return image;
  }
  // Expects y counted up from the bottom, as Inside returns it, and flips it to the image's rows
  // from the top. Points outside are clamped to the edge.
  static Rgb At(const ImageRgba& img, Vector2 p) {
    int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
    int y = std::clamp(img.height - 1 - static_cast<int>(p.y), 0, img.height - 1);
    const uint8_t* px = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {px[0], px[1], px[2]};
  }
  // fx and fy are fractions of the element's screen rectangle from its lower left corner: (0.5,
  // 0.5) is the centre. The tests call it after ticking, with the layout in place.
  static Vector2 Inside(GameObject* go, float fx, float fy) {
    Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
    return {r.x + r.width * fx, r.y + r.height * fy};
  }

  Engine engine{Windowed()};
  RenderService* render = nullptr;
  EventSystemService* events = nullptr;
  GameObject* canvasObject = nullptr;
};

}  // namespace

TEST_F(WindowedCanvas, TheHudAndAMenuPanelDrawWhereTheLayoutSaysAndAClickGoesThrough) {
  // A little world behind the UI.
  GameObject* eye = engine.CreateGameObject("Camera");
  eye->tag = "MainCamera";
  eye->transform.localPosition = {0, 2, -6};
  eye->transform.localRotation = Quaternion::Euler(10, 0, 0);
  eye->AddComponent<Camera>();
  GameObject* ground = engine.CreateGameObject("Ground");
  ground->transform.localScale = {6, 1, 6};
  auto* g = ground->AddComponent<MeshRenderer>();
  g->mesh = MeshRenderer::SHAPE::plane;
  g->color = {0.35f, 0.5f, 0.3f, 1};

  // Health: a heart, five bars (the last one lost) and the number.
  GameObject* heart = Element("Heart", nullptr, {0, 1}, {40, -40}, {110, 110}, {0, 1});
  Picture(heart, "UI/health_heart");
  GameObject* bars = Element("HealthBars", nullptr, {0, 1}, {170, -62}, {420, 64}, {0, 1});
  // Slots are 76 wide and 82 apart, leaving gaps of 6; the last ends at 4 * 82 + 76 = 404, inside
  // the 420 of the row. Each bar is a child that covers its slot, so switching off the fifth
  // uncovers the empty slot.
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Element("Slot" + std::to_string(i), bars, {0, 0.5f}, {i * 82.0f, 0}, {76, 38}, {0, 0.5f});
    Picture(slot, "UI/bar_slot");
    GameObject* bar = Element("Bar", slot, {0.5f, 0.5f}, {0, 0}, {76, 38});
    Picture(bar, "UI/health_bar");
    bar->SetActive(i < 4);
  }
  Label(Element("HealthText", nullptr, {0, 1}, {590, -58}, {200, 70}, {0, 1}), "400", 56, TEXT_ANCHOR::middleLeft);

  // Ammunition: ten bullets, three spent.
  for (int i = 0; i < 10; ++i) {
    GameObject* b = Element("Ammo" + std::to_string(i), nullptr, {0, 0}, {40 + i * 44.0f, 40}, {36, 90}, {0, 0});
    Picture(b, i < 7 ? "UI/ammo_bar" : "UI/ammo_bar_slot");
  }

  // Progress along the ride.
  GameObject* frame = Element("Progress", nullptr, {0.5f, 1}, {60, -50}, {520, 52}, {0.5f, 1});
  auto* frameImg = Picture(frame, "UI/progress_frame");
  frameImg->imageType = Image::TYPE::sliced;
  GameObject* fill = Element("Fill", frame, {0, 0}, {0, 0}, {0, 0});
  auto* fillRt = fill->GetComponent<RectTransform>();
  // Element set both anchors to one point. Spreading them over the parent's corners, with a size
  // of zero, makes the fill cover the whole frame, so fillAmount is a share of the frame's width.
  fillRt->anchorMin = {0, 0};
  fillRt->anchorMax = {1, 1};
  auto* fillImg = Picture(fill, "UI/progress_fill");
  fillImg->imageType = Image::TYPE::filled;
  fillImg->fillMethod = Image::FILL_METHOD::horizontal;
  fillImg->fillAmount = 0.65f;

  // Crosshair, shoot and reload buttons, the reload one with a radial cool-down over it.
  Picture(Element("Crosshair", nullptr, {0.5f, 0.5f}, {0, 0}, {96, 96}), "UI/crosshair");
  GameObject* shoot = Element("Shoot", nullptr, {1, 0}, {-60, 60}, {280, 280}, {1, 0});
  Picture(shoot, "UI/shoot_button");
  GameObject* reload = Element("Reload", nullptr, {1, 0}, {-370, 60}, {170, 170}, {1, 0});
  Picture(reload, "UI/reload_button");
  // A child of the reload button, so it is placed from that button's centre and darkens part of it
  // with black at 0.55 alpha.
  auto* cool = Picture(Element("Cooldown", reload, {0.5f, 0.5f}, {0, -3}, {150, 150}), "UI/button_round", {0, 0, 0, 0.55f});
  cool->imageType = Image::TYPE::filled;
  cool->fillMethod = Image::FILL_METHOD::radial360;
  cool->fillOrigin = 2;
  cool->fillAmount = 0.3f;
  GameObject* pause = Element("Pause", nullptr, {1, 1}, {-40, -40}, {110, 110}, {1, 1});
  Picture(pause, "UI/button_round");
  Picture(Element("Icon", pause, {0.5f, 0.5f}, {0, 2}, {64, 64}), "UI/icon_pause");

  // A menu panel: title, a retry button, a music toggle, a slider with its percentage.
  GameObject* panel = Element("Panel", nullptr, {0, 0.5f}, {60, 40}, {560, 520}, {0, 0.5f});
  auto* panelImg = Picture(panel, "UI/panel");
  panelImg->imageType = Image::TYPE::sliced;
  Label(Element("Title", panel, {0.5f, 1}, {0, -30}, {500, 80}, {0.5f, 1}), "PAUSE", 64, TEXT_ANCHOR::middleCenter);
  GameObject* retry = Element("Retry", panel, {0.5f, 1}, {0, -150}, {360, 100}, {0.5f, 1});
  auto* retryImg = Picture(retry, "UI/button");
  retryImg->imageType = Image::TYPE::sliced;
  auto* retryBtn = retry->AddComponent<Button>();
  retryBtn->targetGraphic = retryImg;
  GameObject* receiverObject = engine.CreateGameObject("Receiver");
  auto* receiver = receiverObject->AddComponent<Recorder>();
  // The call is bound by object and method name, so renaming the receiver's method would not fail
  // to compile; it would show as a missing click below.
  retryBtn->onClick.AddCall(receiverObject, "Clicked");
  Label(Element("Label", retry, {0.5f, 0.5f}, {0, 4}, {340, 90}), "Retry level", 44, TEXT_ANCHOR::middleCenter);
  GameObject* music = Element("Music", panel, {0, 0}, {40, 150}, {100, 100}, {0, 0});
  Picture(music, "UI/button_round");
  Picture(Element("Note", music, {0.5f, 0.5f}, {0, 2}, {60, 60}), "UI/icon_music_on");
  auto* toggle = music->AddComponent<Toggle>();
  toggle->graphic = Picture(Element("Off", music, {0.5f, 0.5f}, {0, 0}, {80, 80}), "UI/icon_off_slash");
  toggle->isOn = true;  // the slash shows only while on here, to see the graphic work
  GameObject* track = Element("Sensibility", panel, {0, 0}, {170, 185}, {300, 30}, {0, 0.5f});
  auto* trackImg = Picture(track, "UI/slider_track");
  trackImg->imageType = Image::TYPE::sliced;
  auto* slider = track->AddComponent<Slider>();
  GameObject* sliderFill = Element("Fill", track, {0, 0}, {0, 0}, {0, 0});
  auto* sf = Picture(sliderFill, "UI/slider_fill");
  sf->imageType = Image::TYPE::sliced;
  GameObject* handle = Element("Handle", track, {0, 0.5f}, {0, 0}, {56, 56});
  Picture(handle, "UI/slider_handle");
  // The slider is handed the rectangles of its fill and handle. The fill's anchors span the
  // track's full height but have no width of their own.
  slider->fillRect = sliderFill->GetComponent<RectTransform>();
  sliderFill->GetComponent<RectTransform>()->anchorMin = {0, 0};
  sliderFill->GetComponent<RectTransform>()->anchorMax = {0, 1};
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->value = 0.6f;
  // Fixed text, not tied to the slider: a change to the value above needs the same change here.
  Label(Element("Percent", panel, {1, 0}, {-30, 168}, {120, 50}, {1, 0}), "60%", 36, TEXT_ANCHOR::middleRight);
  Label(Element("Note", panel, {0, 0}, {40, 40}, {480, 90}, {0, 0}),
        "Look sensitivity and music are saved at once.", 30, TEXT_ANCHOR::lowerLeft, false);
  // A plain rectangle of colour, and a spinner turned a little.
  Element("Swatch", nullptr, {0.5f, 0}, {0, 40}, {120, 60}, {0.5f, 0})->AddComponent<Image>()->color = {0.1f, 0.6f, 0.9f, 1};
  GameObject* spinner = Element("Spinner", nullptr, {0.5f, 0}, {200, 70}, {90, 90}, {0.5f, 0.5f});
  Picture(spinner, "UI/spinner");
  spinner->transform.localRotation = Quaternion::Euler(0, 0, 40);
  engine.CreateGameObject("Overlay")->AddComponent<GuiLabel>();

  for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.0f);
  ImageRgba image = Shot("ui-smoke.png");
  // The points sampled below are in screen pixels, so they fit the image only if its width matches
  // the screen's.
  ASSERT_EQ(image.width, Screen::width);

  Rgb swatch = At(image, Inside(engine.Find("/HUD/Swatch"), 0.5f, 0.5f));
  EXPECT_NEAR(swatch.r, 26, 3);
  EXPECT_NEAR(swatch.g, 153, 3);
  EXPECT_NEAR(swatch.b, 230, 3);
  Rgb shootBody = At(image, Inside(shoot, 0.3f, 0.3f));
  EXPECT_GT(shootBody.r, 150);
  EXPECT_LT(shootBody.g, 110);
  // The fill ends at 0.65 of the width: 0.3 lies well inside it and 0.9 well beyond, so neither
  // sample sits near the boundary.
  Rgb filled = At(image, Inside(frame, 0.3f, 0.5f)), empty = At(image, Inside(frame, 0.9f, 0.5f));
  EXPECT_GT(filled.r, 200) << "amber fill up to 65%";
  EXPECT_GT(filled.g, 120);
  EXPECT_LT(empty.r, 60) << "the dark track beyond it";
  // The same point in the slot whose bar is off and in one whose bar is on; the difference in red
  // is the bar itself.
  Rgb lostBar = At(image, Inside(engine.Find("/HUD/HealthBars/Slot4"), 0.5f, 0.5f));
  Rgb keptBar = At(image, Inside(engine.Find("/HUD/HealthBars/Slot0"), 0.5f, 0.5f));
  EXPECT_GT(keptBar.r, 180);
  EXPECT_LT(lostBar.r, 120);

  // A real click: SDL mouse events at the retry button (window points, y down).
  Vector2 at = Inside(retry, 0.5f, 0.5f);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<int>(at.x);
  move.motion.y = Screen::height - static_cast<int>(at.y);
  // SDL_PushEvent copies the event into the queue, so a local variable is enough, and the finger
  // event further down can be changed and pushed again. The order matters: the pointer moves onto
  // the button before it is pressed.
  SDL_PushEvent(&move);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = move.motion.x;
  down.button.y = move.motion.y;
  SDL_PushEvent(&down);
  // Copied from the press to keep the same button and position. Press and release are queued
  // together, with no tick between them, and must still count as one click.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&up);
  for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.0f);
  EXPECT_EQ(receiver->clicks, 1);

  // And a finger tap (SDL's normalised window coordinates, y down).
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 42;
  finger.tfinger.x = at.x / static_cast<float>(Screen::width);
  // Normalised coordinates run from 0 to 1: 460 up in a height of 720 is 1 - 0.639 = 0.361 from
  // the top.
  finger.tfinger.y = 1 - at.y / static_cast<float>(Screen::height);
  SDL_PushEvent(&finger);
  // Only the type changes, so the release carries the same touch and finger ids as the press and
  // is paired with it.
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.0f);
  // Exactly one more than after the mouse click: a tap must neither be lost nor counted twice.
  EXPECT_EQ(receiver->clicks, 2);
}

TEST_F(WindowedCanvas, ALabelsShadowShowsItOnAGroundOfItsOwnColourAndOnlyWhereAsked) {
  // White words on white: only a shadow makes them readable (an enemy's points over a pale wall).
  Element("Ground", nullptr, {0.5f, 0.5f}, {0, 0}, {1200, 600})->AddComponent<Image>()->color = Color::white();
  Text* plain = Label(Element("Plain", nullptr, {0.5f, 0.5f}, {-300, 0}, {400, 120}), "+10", 90, TEXT_ANCHOR::middleCenter);
  Text* shaded = Label(Element("Shaded", nullptr, {0.5f, 0.5f}, {300, 0}, {400, 120}), "+10", 90, TEXT_ANCHOR::middleCenter);
  // Black at 0.8 over white leaves 255 * 0.2 = 51 in each channel, a sum of 153, well under the
  // 300 that counts as dark below.
  shaded->shadowColor = {0, 0, 0, 0.8f};
  for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.0f);
  ImageRgba image = Shot("ui-shadow.png");
  // Returns the share of dark points on a grid laid over the label's rectangle. Steps of 0.02 from
  // 0.05 give about 48 a side, some 2300 samples; all is counted in the inner loop's step, once
  // for each of them.
  auto darkShare = [&](Text* t) {
    int dark = 0, all = 0;
    for (float fx = 0.05f; fx < 1; fx += 0.02f)
      for (float fy = 0.05f; fy < 1; fy += 0.02f, ++all) {
        Rgb c = At(image, Inside(t->gameObject, fx, fy));
        if (c.r + c.g + c.b < 300) ++dark;
      }
    return static_cast<float>(dark) / static_cast<float>(all);
  };
  // Comparing a float for equality works here: with no dark sample the result is 0 divided by the
  // count, which is exactly 0.
  EXPECT_EQ(darkShare(plain), 0);
  // The lower bound shows that a shadow is there at all; the upper one would catch a filled
  // rectangle behind the words.
  EXPECT_GT(darkShare(shaded), 0.02f);
  EXPECT_LT(darkShare(shaded), 0.3f) << "an edge under the glyphs, not a box";
}
