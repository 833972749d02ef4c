/*
 * Tests user interface described in scene JSON, from the text of the file to a working button or a
 * precise error. The fixture points the resource directories at a scratch folder, and Load()
 * writes the given objects there as a scene and passes it to SceneLoader. One test taps a loaded
 * button and looks at what the Recorder received; the other feeds in broken controls and compares
 * the messages. The directories are shared settings, so they are put back after each test.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// A scratch assets/ and generated/ folder for one test.
class ContentTest : public UiFixture {
 protected:
  ContentTest() {
    TypeOf<Recorder>();
    // The process id keeps test programs running side by side out of each other's folders.
    root = fs::temp_directory_path() / ("velmora_ui_content_" + std::to_string(::getpid()));
    fs::create_directories(root / "assets" / "scenes");
    fs::create_directories(root / "generated" / "sprites" / "UI");
    // Must be read before the setters below replace them, or the destructor would restore the
    // scratch paths.
    savedAssets = Resources::AssetsDir();
    savedGenerated = Resources::GeneratedDir();
    Resources::SetAssetsDir(root / "assets");
    Resources::SetGeneratedDir(root / "generated");
    // A 4x2 sprite with a slicing border beside it.
    unsigned char px[4 * 2 * 4] = {};
    // The last argument is the length of a row in bytes: 4 pixels of 4 channels make 16.
    stbi_write_png((root / "generated/sprites/UI/test_bar.png").c_str(), 4, 2, 4, px, 16);
    std::ofstream(root / "generated/sprites/UI/test_bar.json") << R"({"border": [1, 0, 1, 0]})";
  }
  ~ContentTest() override {
    Resources::SetAssetsDir(savedAssets);
    Resources::SetGeneratedDir(savedGenerated);
    fs::remove_all(root);
  }
  // Loads a scene whose objects are `objects` (JSON text); returns the error, empty on success.
  std::string Load(const std::string& objects) {
    // The temporary stream closes at the end of the statement, so the scene is complete on disk
    // before LoadScene reads it. Each call overwrites the scene of the one before.
    std::ofstream(root / "assets/scenes/ui.json") << R"({"name": "ui", "objects": [)" << objects << "]}";
    std::string error;
    SceneLoader::LoadScene(engine, "scenes/ui.json", &error);
    return error;
  }

  fs::path root, savedAssets, savedGenerated;
};

// Both tests put this object first in the scene, which makes the canvas /objects/1 in the expected
// error paths.
const char* kReceiver = R"({"name": "Receiver", "components": [{"type": "Recorder"}]})";

std::string CanvasWith(const std::string& children) {
  return std::string(R"({"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [)") +
         children + "]}";
}

}  // namespace

TEST_F(ContentTest, ABoundButtonFromContentClicks) {
  // The two calls under onClick share one target, so a single tap must run both. The label sets
  // "enabled" to false to show that the flag is read from content.
  std::string error = Load(std::string(kReceiver) + "," + CanvasWith(R"(
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-40, 40], "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "UI/test_bar", "imageType": "sliced", "color": [1, 1, 1, 0.8]},
      {"type": "Button", "onClick": [
        {"target": {"ref": "/Receiver"}, "operation": "Clicked"},
        {"target": {"ref": "/Receiver"}, "operation": "SetLevel", "arg": 2}]}]},
    {"name": "Label", "components": [{"type": "RectTransform"},
      {"type": "Text", "text": "500", "fontSize": 40, "alignment": "middleRight", "bold": true,
       "enabled": false}]})"));
  ASSERT_EQ(error, "");
  GameObject* fire = engine.Find("/HUD/Fire");
  ASSERT_NE(fire, nullptr);
  auto* image = fire->GetComponent<Image>();
  // Fatal, because the next lines reach through the sprite to its asset.
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite.asset->width, 4);
  // The border comes from the JSON file next to the picture, not from the scene.
  EXPECT_EQ(image->sprite.asset->border[0], 1);
  EXPECT_EQ(image->imageType, Image::TYPE::sliced);
  auto* label = engine.Find("/HUD/Label")->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TEXT_ANCHOR::middleRight);
  EXPECT_FALSE(label->enabled());
  EXPECT_EQ(engine.Find("/HUD")->GetComponent<Canvas>()->sortingOrder, 2);

  // The button hangs from the bottom right corner: 40 in from each edge and 200 wide, it spans x
  // 1680 to 1880 and y 40 to 240 on a screen 1920 wide. The tap at (1780, 140) hits its centre.
  ScriptedInput::Tap(0, {1920 - 140, 140});
  Frame(2);
  auto* rec = engine.Find("/Receiver")->GetComponent<Recorder>();
  EXPECT_EQ(rec->clicks, 1);
  EXPECT_EQ(rec->levels, (std::vector<float>{2}));  // an int argument widens for a float operation
}

TEST_F(ContentTest, BindingErrorsNameTheFileThePathAndTheReason) {
  struct Case {
    std::string control;
    std::string path;
    std::string reason;
  };
  // Each path leads from the scene's root to the faulty value: /objects/1 is the canvas,
  // /children/0 the object "C" and /components/0 the control under test. The type cases show that
  // a bool does not pass for an int, nor a float for a bool or an int, even though an int may
  // widen to a float.
  const Case cases[] = {
      {R"({"type": "Button", "onClick": [{"target": {"ref": "/Receiver"}, "operation": "Clikced"}]})",
       "/objects/1/children/0/components/0/onClick/0/operation",
       "no component on \"/Receiver\" has an operation \"Clikced\""},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "/Nobody"}, "operation": "Clicked"}]})",
       "/objects/1/children/0/components/0/onClick/0/target", "no object at \"/Nobody\""},
      {R"({"type": "Toggle", "onValueChanged": [{"target": {"ref": "/Receiver"}, "operation": "Pick"}]})",
       "/objects/1/children/0/components/0/onValueChanged/0/operation",
       "operation \"Pick\" on \"/Receiver\" takes an int, the binding passes a bool"},
      {R"({"type": "Slider", "onValueChanged": [{"target": {"ref": "/Receiver"}, "operation": "SetFlag"}]})",
       "/objects/1/children/0/components/0/onValueChanged/0/operation",
       "operation \"SetFlag\" on \"/Receiver\" takes a bool, the binding passes a float"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "/Receiver"}, "operation": "Pick", "arg": 1.5}]})",
       "/objects/1/children/0/components/0/onClick/0/operation",
       "operation \"Pick\" on \"/Receiver\" takes an int, the binding passes a float"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "/Receiver"}, "operation": "Clicked", "when": 1}]})",
       "/objects/1/children/0/components/0/onClick/0/when", "unknown key \"when\""},
      {R"({"type": "Button", "onClick": {"target": {"ref": "/Receiver"}}})",
       "/objects/1/children/0/components/0/onClick", "expected an array of calls, got an object"},
      {R"({"type": "Image", "sprite": "UI/no_such_sprite"})", "/objects/1/children/0/components/0/sprite",
       "no sprite \"UI/no_such_sprite\""},
      {R"({"type": "Image", "fillMethod": "spiral"})", "/objects/1/children/0/components/0/fillMethod",
       "unknown value \"spiral\""},
  };
  for (const Case& c : cases) {
    std::string error = Load(std::string(kReceiver) + "," + CanvasWith(R"({"name": "C", "components": [)" + c.control + "]}"));
    // Searches within the message, so text before the scene's name is allowed, but name, path and
    // reason must follow each other exactly.
    EXPECT_NE(error.find("scenes/ui.json " + c.path + ": " + c.reason), std::string::npos)
        << "got: " << error << "\nwant: " << c.path << ": " << c.reason;
    EXPECT_EQ(engine.Find("/HUD"), nullptr) << "a broken scene leaves nothing behind";
    engine.Tick(1 / 30.f);  // lets the failed load's objects go
  }
}
