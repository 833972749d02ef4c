// One frame through the real window and GL context; skipped where no display can be
// opened (CI). Run it under Xvfb to see the renderer work: it leaves its screenshot at
// <build>/render-smoke.png.
#include <gtest/gtest.h>
#include <imgui.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatcher.h"

using namespace velmora;

namespace {

// Counts the OnGUI calls it receives, so a test can compare that number with the frames it ticked.
struct GuiCounter : Component {
  int calls = 0;
  void OnGUI() override { ++calls; }
};

// Puts a primitive at the scene root, so its local position and scale are also its world ones. The
// renderer comes back for the caller to adjust (unlit, texture, emission) before the next tick
// draws it.
MeshRenderer* Shape(Engine& e, MeshRenderer::SHAPE shape, Vector3 position, Color color, Vector3 scale = Vector3::one()) {
  GameObject* go = e.CreateGameObject(PrimitiveMesh::Name(shape));
  go->transform.localPosition = position;
  go->transform.localScale = scale;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = shape;
  r->color = color;
  return r;
}

// Channels run 0 to 255 but are held as int, so sums and doublings in the checks cannot wrap.
struct Rgb {
  int r, g, b;
};
// Takes a point as WorldToScreenPoint gives it, y counted up from the bottom, and ignores its z. A
// point outside the picture is clamped, so it reads the nearest edge pixel rather than failing.
Rgb PixelAt(const ImageRgba& img, Vector3 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
  // In a 720-high image, screen y 719 gives 720 - 1 - 719 = row 0, the top one, and y 20 gives row
  // 699.
  int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);  // rows from the top
  // Four bytes a pixel, rows packed one after another: (640, 360) in a 1280x720 image is row 359,
  // so byte (359 * 1280 + 640) * 4 = 1840640. The alpha byte is left out of the result.
  const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

EngineOptions Windowed() {
  EngineOptions options;
  options.headless = false;
  return options;
}

// A real window, or the test is skipped.
class WindowedSmoke : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from SetUp and keeps the test body from running, so a body can use service
  // without a null check.
  void SetUp() override {
    RegisterRenderComponents();
    service = RenderService::Install(engine);
    if (!service) GTEST_SKIP() << "no display: " << RenderService::LastError();
    ASSERT_FALSE(service->headless());
  }

  // Advances the engine by one tick, then takes the picture back through a PNG on disk, so
  // lastDrawCalls afterwards belongs to the frame returned. Whatever a test changes has to be set
  // before the call.
  ImageRgba Frame() {
    engine.Tick(1 / 30.0f);
    ImageRgba image;
    // One file per test: ctest runs the cases side by side, and a shared file is read half-written.
    std::string path = std::string(VELMORA_BINARY_DIR) + "/render-smoke-frame-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                error;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning an image cannot do.
    EXPECT_TRUE(service->SaveScreenshot(path));
    EXPECT_TRUE(LoadPng(path, image, error)) << error;
    return image;
  }

  // gtest builds a new fixture for each test, so no scene objects or overlay painters carry over
  // from one test to the next.
  Engine engine{Windowed()};
  RenderService* service = nullptr;
};

}  // namespace

TEST_F(WindowedSmoke, AFrameShowsTheSceneWhereTheCameraSaysAndTheOverlayOnTop) {
  EXPECT_EQ(Screen::width, 1280);
  EXPECT_EQ(Screen::height, 720);

  GameObject* settingsObject = engine.CreateGameObject("Settings");
  auto* settings = settingsObject->AddComponent<RenderSettings>();
  settings->skyColor = {0.55f, 0.7f, 0.9f, 1};
  settings->fog = true;
  // Fog and sky share a colour so that the far cubes fade into the sky instead of standing out
  // against it.
  settings->fogColor = settings->skyColor;
  settings->fogStart = 12;
  settings->fogEnd = 45;
  GameObject* sun = engine.CreateGameObject("Sun");
  sun->transform.localRotation = Quaternion::Euler(50, -30, 0);
  sun->AddComponent<Light>()->intensity = 1.1f;

  GameObject* eye = engine.CreateGameObject("Camera");
  eye->tag = "MainCamera";
  // Three up, eight back and tilted down by 15 degrees, which brings the ground into the lower
  // part of the picture and leaves sky along the top row. The pixel checks below rely on both.
  eye->transform.localPosition = {0, 3, -8};
  eye->transform.localRotation = Quaternion::Euler(15, 0, 0);
  Camera* cam = eye->AddComponent<Camera>();

  Shape(engine, MeshRenderer::SHAPE::plane, {0, 0, 10}, {0.35f, 0.55f, 0.3f, 1}, {4, 1, 4});
  MeshRenderer* red = Shape(engine, MeshRenderer::SHAPE::cube, {0, 0.75f, 0}, {0.9f, 0.15f, 0.1f, 1}, {1.5f, 1.5f, 1.5f});
  Shape(engine, MeshRenderer::SHAPE::cube, {3, 0.5f, 3}, {0.2f, 0.3f, 0.9f, 1});
  Shape(engine, MeshRenderer::SHAPE::cube, {-3.5f, 1, 4}, {0.95f, 0.8f, 0.2f, 1}, {2, 2, 2});
  Shape(engine, MeshRenderer::SHAPE::sphere, {-1.8f, 0.5f, -2}, {0.9f, 0.9f, 0.9f, 1});
  Shape(engine, MeshRenderer::SHAPE::capsule, {1.8f, 1, -1.5f}, {0.6f, 0.3f, 0.8f, 1});
  Shape(engine, MeshRenderer::SHAPE::cylinder, {5, 1, 8}, {0.4f, 0.8f, 0.8f, 1});
  // The cubes stand at z 14, 22, 30, 38 and 46, which is 22 to 54 from the camera's z of -8. With
  // the fog running from 12 to 45, the first is partly fogged and the last lies beyond its end.
  for (int i = 0; i < 5; ++i)  // a row into the fog
    Shape(engine, MeshRenderer::SHAPE::cube, {-1.5f, 1, 14.0f + 8.0f * static_cast<float>(i)}, {0.9f, 0.15f, 0.1f, 1}, {2, 2, 2});
  // Half transparent, and nearer the camera than the cubes, so the frame also has something to
  // blend over what is behind it.
  MeshRenderer* glass = Shape(engine, MeshRenderer::SHAPE::quad, {3.5f, 1.5f, -3}, {0.2f, 0.9f, 0.3f, 0.5f}, {1.5f, 1.5f, 1});
  glass->unlit = true;
  GameObject* sparks = engine.CreateGameObject("Sparks");
  sparks->transform.localPosition = {-1.8f, 1.3f, -2};
  sparks->transform.localRotation = Quaternion::Euler(-90, 0, 0);
  auto* fx = sparks->AddComponent<ParticleEffect>();
  fx->color = {1, 0.6f, 0.2f, 1};
  fx->rate = 40;
  fx->lifetime = 1;
  fx->speed = 1.5f;
  fx->spread = 30;

  // The painters hold this vector by reference, so no tick may run after the test body has ended.
  std::vector<int> painted;
  // Registered before the painter of order 0 on purpose: if painters ran in order of registration,
  // 10 would come first and the check on painted[0] would fail.
  service->AddOverlayPainter(10, [&] { painted.push_back(10); });
  service->AddOverlayPainter(0, [&] {
    painted.push_back(0);
    ImGui::GetForegroundDrawList()->AddText(service->font(), 48, ImVec2(24, 16), IM_COL32(255, 255, 255, 255), "Velmora");
  });
  auto* gui = engine.CreateGameObject("Gui")->AddComponent<GuiCounter>();

  for (int i = 0; i < 20; ++i) engine.Tick(1 / 30.0f);
  // Exactly 20 also means that installing the service rendered nothing by itself.
  EXPECT_EQ(service->framesRendered, 20);
  EXPECT_EQ(gui->calls, 20) << "OnGUI of every started component, each rendered frame";
  // An ASSERT, because the next lines index the vector and would read past its end if the painters
  // had not run.
  ASSERT_GE(painted.size(), 2u);
  EXPECT_EQ(painted[0], 0);
  EXPECT_EQ(painted[1], 10) << "lower order paints first";

  std::string path = std::string(VELMORA_BINARY_DIR) + "/render-smoke.png";
  ASSERT_TRUE(service->SaveScreenshot(path));
  ImageRgba image;
  std::string error;
  ASSERT_TRUE(LoadPng(path, image, error)) << error;
  // The fixed points sampled below assume this size, so a different one ends the test here.
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  Rgb cube = PixelAt(image, cam->WorldToScreenPoint(red->transform().position()));
  // Light changes the brightness, so the ratio is tested and not the value. The cube's own red is
  // 0.9 to 0.15 green, six times as much, which leaves room above the factor of two.
  EXPECT_GT(cube.r, 2 * cube.g) << "the red cube is where the camera maths puts it";
  EXPECT_GT(cube.r, 2 * cube.b);
  // y 719 is the top row. The sky colour times 255 is 140.25, 178.5 and 229.5, hence the 140, 179
  // and 230 expected.
  Rgb sky = PixelAt(image, {640, 719, 0});
  EXPECT_NEAR(sky.r, 140, 3);
  EXPECT_NEAR(sky.g, 179, 3);
  EXPECT_NEAR(sky.b, 230, 3);
  // Near the bottom left corner. Were the plane culled or facing away, the sky would show here
  // with blue 230 over green 179, and both checks would fail.
  Rgb ground = PixelAt(image, {200, 20, 0});
  EXPECT_GT(ground.g, ground.b) << "the ground plane faces up, toward the camera";
  EXPECT_LT(ground.b, 150);
}

TEST_F(WindowedSmoke, TextureOffsetScrollsTheImage) {
  // Two texels, red then blue, repeating: u 0.25 samples red and 0.75 blue.
  auto dir = std::filesystem::temp_directory_path() / ("velmora-render-tex-" + std::to_string(::getpid()));
  // The name "Test/halves" is looked up as sprites/Test/halves.png under the generated directory.
  // The process id in the path keeps test processes running at the same time apart.
  std::filesystem::create_directories(dir / "sprites" / "Test");
  ImageRgba texture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  std::string error;
  ASSERT_TRUE(WritePng((dir / "sprites" / "Test" / "halves.png").string(), texture, error)) << error;
  // The directory is set through a static call and outlives the fixture's engine, so the old value
  // is kept here and put back at the end. The write above asserts first: if it fails, the setting
  // has not been touched.
  const std::filesystem::path generated = Resources::GeneratedDir();
  Resources::SetGeneratedDir(dir);

  Camera* cam = engine.CreateGameObject("Camera")->AddComponent<Camera>();
  MeshRenderer* quad = Shape(engine, MeshRenderer::SHAPE::quad, {0, 0, 2}, Color::white(), {2, 2, 1});
  quad->texture = "Test/halves";
  quad->unlit = true;
  // The quad is 2 wide, x from -1 to 1, so x -0.5 is a quarter of the way across (u 0.25) and 0.5
  // is three quarters (u 0.75). The camera stays put, so both points hold for all three frames.
  Vector3 left = cam->WorldToScreenPoint({-0.5f, 0, 2}), right = cam->WorldToScreenPoint({0.5f, 0, 2});

  ImageRgba image = Frame();
  EXPECT_GT(PixelAt(image, left).r, 200);
  EXPECT_GT(PixelAt(image, right).b, 200);
  // Left becomes 0.25 + 0.5 = 0.75, blue; right becomes 1.25, which wraps to 0.25, red. Without
  // repeat the right half would stay blue.
  quad->textureOffset = {0.5f, 0};
  image = Frame();
  EXPECT_GT(PixelAt(image, left).b, 200) << "half a turn of offset swaps the halves";
  EXPECT_GT(PixelAt(image, right).r, 200);
  quad->texture = "Test/missing";
  image = Frame();
  // Neither texel has any green, so green at this point can only come from the quad's own white.
  EXPECT_GT(PixelAt(image, left).g, 200) << "a missing sprite draws the plain colour";
  EXPECT_TRUE(engine.log.Contains("MeshRenderer: no sprite \"Test/missing\"; drawing without a texture"));
  // Restore the setting before deleting the directory it points to.
  Resources::SetGeneratedDir(generated);
  std::filesystem::remove_all(dir);
}

TEST_F(WindowedSmoke, EventsReachListenersAndTheWindowSizeIsTheScreenSize) {
  std::vector<Uint32> heard;
  // The listener is called from inside Tick, where the queue is read; SDL_PushEvent only queues
  // the event.
  service->AddEventListener([&](const SDL_Event& ev) { heard.push_back(ev.type); });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Tick(1 / 30.0f);
  // The quit sets a flag and does not stop the engine: the ticks further down still run and
  // render.
  EXPECT_TRUE(engine.quitRequested);
  EXPECT_NE(std::find(heard.begin(), heard.end(), Uint32(SDL_USEREVENT)), heard.end());
  EXPECT_EQ(std::find(heard.begin(), heard.end(), Uint32(SDL_QUIT)), heard.end()) << "the quit is the engine's";

  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 600);
  // The window system may apply the new size some time after the call, so this keeps ticking until
  // it shows, with at most 20 waits of 10 ms. Screen::width starts at 1280, so the loop body runs
  // at least once.
  for (int i = 0; i < 20 && Screen::width != 800; ++i) {
    SDL_Delay(10);
    engine.Tick(1 / 30.0f);
  }
  EXPECT_EQ(Screen::width, 800);
  EXPECT_EQ(Screen::height, 600);
  ImageRgba image = Frame();
  EXPECT_EQ(image.width, 800) << "the frame follows the window";
  EXPECT_EQ(image.height, 600);
}

TEST_F(WindowedSmoke, HigherCamerasDrawOverLowerOnes) {
  GameObject* playerEye = engine.CreateGameObject("Player camera");
  Camera* player = playerEye->AddComponent<Camera>();
  // Blue for the lower camera, green for the higher one and red for the cube: each sampled pixel
  // names its source by a single channel.
  player->clearFlags = Camera::CLEAR_FLAGS::solidColor;
  player->clearColor = {0, 0, 1, 1};
  GameObject* sequenceEye = engine.CreateGameObject("Sequence camera");
  sequenceEye->transform.localRotation = Quaternion::Euler(0, 180, 0);  // looks the other way
  Camera* sequence = sequenceEye->AddComponent<Camera>();
  sequence->depth = 1;
  sequence->clearFlags = Camera::CLEAR_FLAGS::solidColor;
  sequence->clearColor = {0, 1, 0, 1};
  MeshRenderer* ahead = Shape(engine, MeshRenderer::SHAPE::cube, {0, 0, 5}, Color::red());
  ahead->unlit = true;
  struct Listener : Component {
    void OnBecameInvisible() override {}
  };
  ahead->gameObject->AddComponent<Listener>();  // so the visibility pass judges it
  // The middle of the 1280x720 window, where the cube straight ahead of the player camera appears,
  // and a corner that the cube does not reach.
  const Vector3 centre{640, 360, 0}, corner{5, 5, 0};

  ImageRgba image = Frame();
  EXPECT_GT(PixelAt(image, corner).g, 200) << "the higher camera covers the screen";
  EXPECT_GT(PixelAt(image, centre).g, 200) << "and the cube only the lower one sees is not shown";
  EXPECT_TRUE(ahead->isVisible) << "though it still counts as visible";

  // Now the higher camera leaves the colours below it alone. It faces away from the cube and adds
  // nothing, so the lower camera's blue and red come through.
  sequence->clearFlags = Camera::CLEAR_FLAGS::depthOnly;
  image = Frame();
  EXPECT_GT(PixelAt(image, corner).b, 200) << "a depth-only camera draws over the one below";
  EXPECT_GT(PixelAt(image, centre).r, 200);

  // With one camera left, and its depth changed between frames, the picture must still be that
  // camera's own.
  sequence->gameObject->SetActive(false);
  player->depth = 2;
  image = Frame();
  EXPECT_GT(PixelAt(image, centre).r, 200);
  EXPECT_GT(PixelAt(image, corner).b, 200);
}

TEST_F(WindowedSmoke, PastTheFogEndSurfacesAreFogColouredAndSkippedOnlyOverAFogColouredSky) {
  auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
  settings->fog = true;
  // Times 255 this is 127.5, 51 and 153, the values expected of the hidden cube below.
  settings->fogColor = {0.5f, 0.2f, 0.6f, 1};
  settings->fogStart = 2;
  settings->fogEnd = 10;
  Camera* cam = engine.CreateGameObject("Camera")->AddComponent<Camera>();
  // Straddles the fog's end: drawn, whatever the sky.
  MeshRenderer* edge = Shape(engine, MeshRenderer::SHAPE::cube, {-3, 0, 9.2f}, Color::white(), {2, 2, 2});
  edge->unlit = true;
  // Wholly past it, and glowing: fog-coloured all the same.
  MeshRenderer* far = Shape(engine, MeshRenderer::SHAPE::cube, {2, 0, 30}, {1, 1, 0, 1}, {6, 6, 6});
  far->emission = Color::white();

  // The far cube may be left out when the sky behind it already has the fog's colour: one call,
  // for the straddling cube. Over a green sky, leaving it out would show a green hole, so it costs
  // a second call. The pixel at its centre must be the same either way.
  struct Case {
    Color sky;
    int drawCalls;
  } cases[] = {{settings->fogColor, 1}, {{0.1f, 0.8f, 0.2f, 1}, 2}};
  for (const Case& c : cases) {
    settings->skyColor = c.sky;
    ImageRgba image = Frame();
    EXPECT_EQ(service->lastDrawCalls, c.drawCalls) << "sky green " << c.sky.g;
    Rgb hidden = PixelAt(image, cam->WorldToScreenPoint(far->transform().position()));
    EXPECT_NEAR(hidden.r, 128, 2) << "sky green " << c.sky.g;
    EXPECT_NEAR(hidden.g, 51, 2);
    EXPECT_NEAR(hidden.b, 153, 2);
    // One unit toward the camera from the centre is the middle of the near face, at z 8.2. Linear
    // fog from 2 to 10 leaves (10 - 8.2) / 8 = 0.225 of the white there, a green of about 97;
    // measured along the slanted ray, about 8.7 long, it is about 83. Fog alone would be 51.
    Rgb straddling = PixelAt(image, cam->WorldToScreenPoint(edge->transform().position() + Vector3{0, 0, -1}));
    EXPECT_GT(straddling.g, 70) << "the near face of the straddling cube shows through the fog";
  }
}

TEST_F(WindowedSmoke, SceneryStandingStillIsDrawnInFewCallsAndLooksTheSame) {
  // Every shape in one cell of the world's batching grid, in front of the camera.
  GameObject* eye = engine.CreateGameObject("Camera");
  // The shapes stand at x 1, 3, 5, 7 and y 1, 2.5, 4, so this puts the camera level with the
  // middle of the grid.
  eye->transform.localPosition = {4, 2.5f, 0};
  Camera* cam = eye->AddComponent<Camera>();
  engine.CreateGameObject("Sun")->AddComponent<Light>();
  std::vector<MeshRenderer*> shapes;
  for (int i = 0; i < 12; ++i) {
    const float x = 1.0f + static_cast<float>(i % 4) * 2, y = 1.0f + static_cast<float>(i / 4) * 1.5f;
    // Spheres at 0, 3, 6 and 9, cubes elsewhere, and a different colour for each, so merging has
    // to keep both mesh and colour per shape.
    shapes.push_back(Shape(engine, i % 3 ? MeshRenderer::SHAPE::cube : MeshRenderer::SHAPE::sphere, {x, y, 8},
                           Color(0.2f + 0.06f * static_cast<float>(i), 0.9f - 0.05f * static_cast<float>(i), 0.4f)));
  }
  // Mirrored: its triangles turn over and must still face the camera.
  shapes[5]->transform().localScale = {-1, 1, 1};
  shapes[5]->transform().localRotation = Quaternion::Euler(0, 30, 0);

  const ImageRgba alone = Frame();
  // Copied at once, since the next frame overwrites lastDrawCalls.
  const int callsAlone = service->lastDrawCalls;
  ImageRgba merged;
  // The <= makes this STEADY_FRAMES + 1 further frames, enough to pass the batcher's threshold;
  // only the last picture is kept.
  for (int i = 0; i <= StaticBatcher::STEADY_FRAMES; ++i) merged = Frame();
  EXPECT_EQ(callsAlone, 12);
  EXPECT_EQ(service->lastDrawCalls, 1) << "twelve shapes standing still in one cell of the world";
  ASSERT_EQ(merged.pixels.size(), alone.pixels.size());
  int worst = 0;
  // Bytes are promoted to int before the subtraction, so a darker merged pixel gives a negative
  // difference for abs and not a wrapped one. A single channel more than 2 off anywhere in the
  // frame fails the test.
  for (size_t i = 0; i < alone.pixels.size(); ++i) worst = std::max(worst, std::abs(alone.pixels[i] - merged.pixels[i]));
  EXPECT_LE(worst, 2) << "merged scenery looks as it did drawn piece by piece";

  // One moves: it is drawn where it went, in its own call, and nothing remains where it was.
  const Vector3 from = shapes[1]->transform().position(), to = from + Vector3{0, 3, 0};
  const Rgb before = PixelAt(merged, cam->WorldToScreenPoint(from));
  shapes[1]->transform().localPosition = to;
  const ImageRgba moved = Frame();
  EXPECT_NE(PixelAt(moved, cam->WorldToScreenPoint(from)).g, before.g);
  // Half a unit toward the camera is the middle of the cube's front face, the same face the
  // earlier sample hit, so the light on it compares fairly.
  const Rgb there = PixelAt(moved, cam->WorldToScreenPoint(to + Vector3{0, 0, -0.5f}));
  EXPECT_NEAR(there.g, before.g, 40) << "the moved cube's own colour at its new place";
  EXPECT_EQ(service->lastDrawCalls, 2) << "the moved one apart, the others still merged";
}

TEST_F(WindowedSmoke, EachKindOfSurfaceIsShadedByItsLightsAndFog) {
  // The mesh shader is built for each count of lights, with and without fog, texture and
  // lighting: a white quad facing the camera, each light at 60 degrees to it (half its
  // strength, and too far off the eye for a highlight that shows).
  auto dir = std::filesystem::temp_directory_path() / ("velmora-render-kinds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sprites" / "Test");
  std::string error;
  ASSERT_TRUE(WritePng((dir / "sprites" / "Test" / "white.png").string(), ImageRgba{1, 1, {255, 255, 255, 255}}, error))
      << error;
  const std::filesystem::path generated = Resources::GeneratedDir();
  Resources::SetGeneratedDir(dir);

  auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
  settings->ambientColor = {0.1f, 0.1f, 0.1f, 1};
  // Green sky and blue fog: a quad that was not drawn shows up as green far above red, and fog
  // adds to the blue channel only.
  settings->skyColor = {0, 1, 0, 1};
  settings->fogColor = {0, 0, 1, 1};
  settings->fogStart = 0;
  settings->fogEnd = 6;  // the quad, 3 m away, half in the fog
  std::vector<GameObject*> lights;
  // One light more than MAX_LIGHTS, so that the last round of the loop checks that the extra one
  // adds nothing.
  for (int i = 0; i < Light::MAX_LIGHTS + 1; ++i) {
    GameObject* go = engine.CreateGameObject("Light");
    // The lights alternate between the two sides. The cosine of 60 degrees is 0.5, so each adds
    // 0.2 * 0.5 = 0.1.
    go->transform.localRotation = Quaternion::Euler(0, i % 2 ? 60.0f : -60.0f, 0);
    go->AddComponent<Light>()->intensity = 0.2f;
    lights.push_back(go);
  }
  Camera* cam = engine.CreateGameObject("Camera")->AddComponent<Camera>();
  MeshRenderer* quad = Shape(engine, MeshRenderer::SHAPE::quad, {0, 0, 3}, Color::white(), {2, 2, 1});
  const Vector3 centre = cam->WorldToScreenPoint({0, 0, 3});

  for (int count = 0; count <= Light::MAX_LIGHTS + 1; ++count)
    for (bool fog : {false, true})
      for (bool textured : {false, true})
        for (bool unlit : {false, true}) {
          for (int i = 0; i < static_cast<int>(lights.size()); ++i) lights[static_cast<size_t>(i)]->SetActive(i < count);
          settings->fog = fog;
          // The texture is plain white, so textured and untextured quads share the same expected
          // numbers.
          quad->texture = textured ? "Test/white" : "";
          quad->unlit = unlit;
          // Two lights give 0.1 + 0.2 = 0.3, or 76.5 of 255. Half fogged, red and green are 0.15
          // (38) and blue is 0.15 + 0.5 = 0.65 (166). Above nine lights this sum would pass 1,
          // more than a pixel can hold, so a larger MAX_LIGHTS needs a lower intensity.
          const float lit = unlit ? 1 : 0.1f + 0.1f * static_cast<float>(std::min(count, Light::MAX_LIGHTS));
          const float r = fog ? lit * 0.5f : lit, b = fog ? lit * 0.5f + 0.5f : lit;
          const Rgb got = PixelAt(Frame(), centre);
          const std::string where = "lights " + std::to_string(count) + (fog ? " fog" : "") +
                                    (textured ? " textured" : "") + (unlit ? " unlit" : "");
          EXPECT_NEAR(got.r, r * 255, 2) << where;
          EXPECT_NEAR(got.g, r * 255, 2) << where;
          EXPECT_NEAR(got.b, b * 255, 2) << where;
        }
  EXPECT_FALSE(engine.log.Contains("cannot build a mesh shader"));
  Resources::SetGeneratedDir(generated);
  std::filesystem::remove_all(dir);
}
