// Render components as scenes describe them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// Each test process writes scenes into its own temporary directory, named by process id, so runs
// side by side do not overwrite each other. The base fixture does its work in its constructor, so
// overriding SetUp here loses none of it.
class RenderContentTest : public RenderFixture {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velmora-render-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // Has to come before a load, because Load writes under dir but hands the loader a path
    // relative to the assets directory.
    Resources::SetAssetsDir(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  bool Load(const std::string& name, const std::string& json, std::string& error) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the loader reads it.
    std::ofstream(dir / "scenes" / name) << json;
    return SceneLoader::LoadScene(engine, "scenes/" + name, &error);
  }
  fs::path dir;
};

}  // namespace

TEST_F(RenderContentTest, ASceneSetsEveryRenderField) {
  std::string error;
  // ASSERT, because the lookups below dereference what Find and GetComponent return, and nothing
  // would be there after a failed load.
  ASSERT_TRUE(Load("01_look.json", R"({ "name": "Look", "objects": [
    { "name": "Settings", "components": [ { "type": "RenderSettings", "fog": true, "fogStart": 5, "fogEnd": 40,
        "fogColor": [0.2, 0.3, 0.4], "ambientColor": [0.1, 0.1, 0.1], "skyColor": [0, 0, 1] } ] },
    { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.5 } ] },
    { "name": "Eye", "tag": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.3,
        "farClipPlane": 90, "depth": 2, "clearFlags": "solidColor", "clearColor": [0, 0, 0] } ] },
    { "name": "Crate", "position": [0, 0, 10], "components": [ { "type": "MeshRenderer", "mesh": "capsule",
        "color": [1, 0, 0, 0.5], "texture": "Env/bricks", "textureOffset": [0.25, 0.5], "textureScale": [2, 3],
        "emission": [0.1, 0, 0], "unlit": true, "enabled": false } ] },
    { "name": "Sparks", "components": [ { "type": "ParticleEffect", "color": [1, 1, 0], "startSize": 0.5, "endSize": 0,
        "lifetime": 0.4, "rate": 0, "burst": 12, "speed": 4, "spread": 180, "gravity": 9.8, "duration": 0.2,
        "loop": false, "playOnAwake": false, "additive": false } ] } ] })",
                   error))
      << error;
  auto* cam = engine.Find("Eye")->GetComponent<Camera>();
  // The tag comes from the scene too, so this shows it reached the object as well as the camera.
  EXPECT_EQ(Camera::main(), cam);
  // FLOAT_EQ allows a few units in the last place, which matters for values such as 0.3 that have
  // no exact binary form.
  EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 90);
  EXPECT_FLOAT_EQ(cam->depth, 2);
  EXPECT_EQ(cam->clearFlags, Camera::CLEAR_FLAGS::solidColor);

  auto* r = engine.Find("Crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh, MeshRenderer::SHAPE::capsule);
  // Compared with ==, and these channel values (1, 0 and 0.5) are exact in binary. Keep that in
  // mind before changing the numbers.
  EXPECT_EQ(r->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(r->texture, "Env/bricks");
  EXPECT_EQ(r->textureOffset, Vector2(0.25f, 0.5f));
  EXPECT_EQ(r->textureScale, Vector2(2, 3));
  EXPECT_TRUE(r->unlit);
  // A component disabled by its scene is still attached, so GetComponent finds it and its other
  // fields are set.
  EXPECT_FALSE(r->enabled());

  auto* s = engine.Find("Settings")->GetComponent<RenderSettings>();
  EXPECT_TRUE(s->fog);
  EXPECT_FLOAT_EQ(s->fogEnd, 40);
  EXPECT_FLOAT_EQ(engine.Find("Sun")->GetComponent<Light>()->intensity, 1.5f);

  auto* p = engine.Find("Sparks")->GetComponent<ParticleEffect>();
  EXPECT_EQ(p->burst, 12);
  EXPECT_FALSE(p->loop);
  EXPECT_FALSE(p->additive);
  EXPECT_FLOAT_EQ(p->gravity, 9.8f);
}

TEST_F(RenderContentTest, BadRenderFieldsStopTheLoadWithPathAndReason) {
  struct Case {
    const char* component;
    const char* reason;
  };
  // The first two name an enum value that does not exist. The last two show that types are not
  // converted: 1 does not pass for true, and 2.5 is not rounded to fit an integer field.
  const Case cases[] = {
      {R"({ "type": "MeshRenderer", "mesh": "teapot" })", "unknown value \"teapot\""},
      {R"({ "type": "Camera", "clearFlags": "sky" })", "unknown value \"sky\""},
      {R"({ "type": "MeshRenderer", "enabled": 1 })", "expected a bool"},
      {R"({ "type": "ParticleEffect", "burst": 2.5 })", "expected an integer"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string error;
    // The files are named 01_bad.json to 04_bad.json, so finding the name in the error proves that
    // it speaks of this case's file and not of an earlier one.
    std::string name = "0" + std::to_string(++n) + "_bad.json";
    EXPECT_FALSE(Load(name, std::string(R"({ "name": "Bad", "objects": [ { "name": "A", "components": [ )") +
                                c.component + " ] } ] }",
                      error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
    // Every case puts its one component in the one object, so the path is the same up to the field
    // name, which follows the last slash.
    EXPECT_NE(error.find("/objects/0/components/0/"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}
