// Scene and prefab files: what loads, and how a bad file is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
enum class MOOD : int32_t { calm, angry };
}  // namespace
template <>
struct velmora::EnumNames<MOOD> {
  static constexpr std::array<const char*, 2> names{"calm", "angry"};
};
namespace {

struct Crate : Component {
  static constexpr const char* kTypeName = "TestCrate";
  int hits = 0;
  float weight = 1;
  bool locked = false;
  std::string label;
  MOOD mood = MOOD::calm;
  Vector3 offset;
  Ref<GameObject> partner;
  PrefabRef spawn;
  int awakeSawHits = -1;
  bool partnerAtAwake = false;
  void Awake() override {
    awakeSawHits = hits;
    partnerAtAwake = static_cast<bool>(partner);
  }
  void Open() {}
  static void Describe(TypeBuilder<Crate>& t) {
    t.Field("hits", &Crate::hits);
    t.Field("weight", &Crate::weight);
    t.Field("locked", &Crate::locked);
    t.Field("label", &Crate::label);
    t.Field("mood", &Crate::mood);
    t.Field("offset", &Crate::offset);
    t.Field("partner", &Crate::partner);
    t.Field("spawn", &Crate::spawn);
    t.Operation("Open", &Crate::Open);
  }
};

// A scratch assets/ folder per test, with uniquely named files (prefabs are cached by path).
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeOf<Crate>();
    dir = fs::temp_directory_path() / ("velmora-content-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    Resources::SetAssetsDir(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
    return rel;
  }
  fs::path dir;
  Engine engine;
};

int counter = 0;
std::string Unique(const std::string& stem) { return stem + std::to_string(++counter) + ".json"; }
}  // namespace

TEST_F(ContentTest, SceneWithPrefabOverridesAndReferencesLoads) {
  std::string prefab = Write("prefabs/" + Unique("crate"), R"({
    "name": "Crate", "tag": "Enemy",
    "components": [ { "type": "TestCrate", "hits": 2, "label": "base" } ],
    "children": [ { "name": "Lid", "position": [0, 1, 0] }, { "name": "Hidden", "active": false } ] })");
  std::string scene = Write("scenes/" + Unique("s"), R"({ "name": "Test", "objects": [
    { "name": "Target" },
    { "name": "Path", "children": [
      { "prefab": ")" + prefab + R"(", "name": "Box", "position": [1, 2, 3],
        "components": [ { "type": "TestCrate", "hits": 5, "mood": "angry", "partner": { "ref": "/Target" },
                          "spawn": ")" + prefab + R"(" } ],
        "overrides": [ { "path": "Lid", "position": [0, 3, 0], "active": false },
                       { "path": "Hidden", "active": true } ] } ] } ] })");
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(engine, "scenes/" + fs::path(scene).filename().string(), &error)) << error;
  GameObject* box = engine.Find("/Path/Box");
  ASSERT_NE(box, nullptr);
  auto* crate = box->GetComponent<Crate>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(box->tag, "Enemy");
  EXPECT_EQ(crate->hits, 5);
  EXPECT_EQ(crate->label, "base") << "fields not overridden keep the prefab's value";
  EXPECT_EQ(crate->mood, MOOD::angry);
  EXPECT_EQ(crate->partner.get(), engine.Find("Target"));
  EXPECT_EQ(crate->awakeSawHits, 5) << "Awake runs after every field is read";
  EXPECT_TRUE(crate->partnerAtAwake) << "and after references are resolved";
  EXPECT_FLOAT_EQ(box->transform.position().y, 2);
  ASSERT_EQ(box->transform.childCount(), 2);
  EXPECT_FALSE(box->transform.GetChild(0)->gameObject->activeSelf()) << "an override can hide a child";
  EXPECT_TRUE(box->transform.GetChild(1)->gameObject->activeSelf()) << "and show one";
  EXPECT_FLOAT_EQ(box->transform.GetChild(0)->localPosition.y, 3) << "override of a prefab child";

  GameObject* copy = Instantiate(crate->spawn, Vector3(0, 0, 9), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Crate>()->hits, 2);
}

TEST_F(ContentTest, ContentErrorsNameFileJsonPathAndReason) {
  struct Case {
    const char* what;
    std::string json;
    std::string path;    // JSON path expected in the message
    std::string reason;  // part of the reason
  };
  const Case cases[] = {
      {"bad JSON", R"({ "objects": [ { "name": "A", } ] })", "", "JSON"},
      {"unknown type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "/objects/0/components/0/type", "unknown component type"},
      {"unknown field", R"({ "objects": [ { "components": [ { "type": "TestCrate", "hitz": 1 } ] } ] })",
       "/objects/0/components/0/hitz", "no field \"hitz\""},
      {"wrong value type", R"({ "objects": [ { "components": [ { "type": "TestCrate", "hits": "many" } ] } ] })",
       "/objects/0/components/0/hits", "integer"},
      {"bad enum name", R"({ "objects": [ { "components": [ { "type": "TestCrate", "mood": "sad" } ] } ] })",
       "/objects/0/components/0/mood", "sad"},
      {"dangling reference",
       R"({ "objects": [ { "components": [ { "type": "TestCrate", "partner": { "ref": "/Ghost" } } ] } ] })",
       "/objects/0/components/0/partner", "/Ghost"},
      {"unknown override key", R"({ "objects": [ { "prefab": "prefabs/ov.json", "overrides": [ { "path": ".", "actve": false } ] } ] })",
       "/objects/0/overrides/0/actve", "unknown override key"},
      {"missing prefab", R"({ "objects": [ { "prefab": "prefabs/none.json" } ] })", "/objects/0/prefab",
       "prefabs/none.json"},
  };
  Write("prefabs/ov.json", R"({ "name": "A" })");
  for (const Case& c : cases) {
    std::string rel = Write("scenes/" + Unique("bad"), c.json);
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(engine, rel, &error)) << c.what;
    EXPECT_NE(error.find(rel), std::string::npos) << c.what << ": " << error;
    if (!c.path.empty()) {
      EXPECT_NE(error.find(c.path + ":"), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(engine.Find("A"), nullptr) << c.what << ": nothing of a failed load remains";
    engine.Tick(1 / 30.f);
    EXPECT_EQ(engine.roots().size(), 0u) << c.what << ": nothing of a failed load remains";
    EXPECT_TRUE(engine.log.Contains(error)) << c.what;
  }
}

TEST_F(ContentTest, CheckFileFindsErrorsWithoutRunningComponents) {
  std::string good = Write("scenes/" + Unique("good"), R"({ "objects": [ { "components": [ { "type": "TestCrate" } ] } ] })");
  std::string bad = Write("prefabs/" + Unique("bad"), R"({ "components": [ { "type": "TestCrate", "weight": true } ] })");
  EXPECT_EQ(SceneLoader::CheckFile(good), "");
  std::string error = SceneLoader::CheckFile(bad);
  EXPECT_NE(error.find("/components/0/weight"), std::string::npos) << error;
}

TEST_F(ContentTest, AnInstanceOverridesSameTypeComponentsInOrderAndAddsTheRest) {
  std::string prefab = Write("prefabs/" + Unique("pair"), R"({ "name": "Pair",
    "components": [ { "type": "TestCrate", "hits": 1 }, { "type": "TestCrate", "hits": 2 } ] })");
  std::string scene = Write("scenes/" + Unique("s"), R"({ "objects": [ { "prefab": ")" + prefab + R"(",
    "components": [ { "type": "TestCrate", "label": "first" }, { "type": "TestCrate", "label": "second" },
                    { "type": "TestCrate", "label": "third" } ] } ] })");
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(engine, scene, &error)) << error;
  auto crates = engine.Find("Pair")->GetComponents<Crate>();
  ASSERT_EQ(crates.size(), 3u);
  EXPECT_EQ(crates[0]->hits, 1);
  EXPECT_EQ(crates[0]->label, "first");
  EXPECT_EQ(crates[1]->hits, 2);
  EXPECT_EQ(crates[1]->label, "second");
  EXPECT_EQ(crates[2]->label, "third");
}
