// Navmeshes baked beside their scenes: read at the scene's load when, and only when, they
// were made from the geometry the scene has.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "NavFixture.h"
#include "engine/content/Resources.h"
#include "engine/nav/NavMeshBake.h"

using namespace velmora;
using velmora::test::NavFixture;
namespace fs = std::filesystem;

namespace {

// A scene "scenes/01_field.json" (built in code) in an assets folder of its own, where its
// baked file goes.
class NavMeshBakeTest : public NavFixture {
 protected:
  // The process id in the folder's name keeps test runs at the same time apart. The assets folder
  // is a global setting, so the old one is remembered before it is replaced and put back in the
  // destructor.
  NavMeshBakeTest()
      : assets_(fs::temp_directory_path() / ("velmora-navbake-" + std::to_string(::getpid()))),
        oldAssets_(Resources::AssetsDir()) {
    fs::create_directories(assets_ / "scenes");
    Resources::SetAssetsDir(assets_);
    // The tests load index 1. The baked file has to sit beside this name with the extension
    // .navmesh, as baked() spells it.
    e.buildScenes = {"", "scenes/01_field.json"};
    e.sceneBuilder = [this](Engine& engine, int) {
      // Components stay asleep until the whole field exists, then wake tree by tree. The loop runs
      // over a copy of the roots, so objects created on waking cannot upset it.
      engine.SuspendAwake();
      ObstacleField();
      for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.AwakeTree(root);
      engine.ResumeAwake();
      return true;
    };
  }
  ~NavMeshBakeTest() override {
    Resources::SetAssetsDir(oldAssets_);
    fs::remove_all(assets_);
  }

  fs::path baked() const { return assets_ / "scenes/01_field.navmesh"; }

  // Loads the scene, building its mesh, and bakes that mesh beside it.
  void Bake() {
    // A file left from before must not stand in for a real build, and the build data has to be
    // kept for Write to have something to store. Both settings are turned back afterwards, so
    // later loads look for the file.
    nav->useBakedFiles = false;
    nav->keepBuildData = true;
    ASSERT_TRUE(e.LoadSceneImmediately(1));
    std::string error;
    ASSERT_TRUE(NavMeshBake::Write(baked(), {nav->lastInputHash(), nav->polygonCount()}, nav->lastBuildData(), error))
        << error;
    nav->useBakedFiles = true;
    nav->keepBuildData = false;
  }

  // Runs from corner to corner of the field, so it has to find its way between crates and walls
  // and would show a mesh that differs.
  std::vector<Vector3> Path() {
    std::vector<Vector3> corners;
    EXPECT_TRUE(nav->CalculatePath({-29, 0, -29}, {29, 0, 29}, corners));
    return corners;
  }

  fs::path assets_, oldAssets_;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }
// Searches from the newest line back; an empty result means there was no warning.
std::string LastWarning(const Log& log) {
  for (auto l = log.lines().rbegin(); l != log.lines().rend(); ++l)
    if (l->level == Log::Level::Warning) return l->text;
  return "";
}
// The log keeps growing over a test, so callers compare this number before and after a load.
size_t Warnings(const Log& log) {
  size_t n = 0;
  for (const auto& l : log.lines()) n += l.level == Log::Level::Warning;
  return n;
}

}  // namespace

TEST_F(NavMeshBakeTest, TheBakedMeshIsReadAtLoadAndWalksAsTheBuiltOne) {
  Bake();
  const std::vector<Vector3> built = Path();
  const int polygons = nav->polygonCount();
  ASSERT_TRUE(e.LoadSceneImmediately(1));
  EXPECT_TRUE(nav->lastLoadedBaked());
  EXPECT_EQ(nav->polygonCount(), polygons);
  // 30 obstacles are 24 crates and 6 walls. The count also shows that the objects of the load
  // before are gone and not counted twice.
  EXPECT_EQ(e.log.Count("NavMesh loaded baked: " + std::to_string(polygons) + " polygons from 1 surfaces and 30 obstacles"), 1u);
  const std::vector<Vector3> loaded = Path();
  ASSERT_EQ(loaded.size(), built.size());
  // Compared without tolerance: a mesh read from the file must give the very same corners as the
  // one it was baked from.
  for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(loaded[i], built[i]) << "corner " << i;
}

TEST_F(NavMeshBakeTest, AFileThatDoesNotFitTheSceneIsPassedOverAndTheMeshBuilt) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;  // on the file's bytes; null removes the file
    const char* reason;                        // in the warning; null: no warning
  };
  // The offsets below follow the file's layout: a start mark in the first 8 bytes, the format at
  // byte 8, the geometry's hash from byte 16, and the tile after 40 bytes. A new layout needs new
  // offsets here.
  constexpr size_t HEADER = 40;
  const Case cases[] = {
      {"no file at all", nullptr, nullptr},
      {"a byte of the tile flipped", [](std::string& b) { b[HEADER + 100] ^= 0x5a; }, "damaged"},
      {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, "cut short"},
      {"not a navmesh", [](std::string& b) { b.replace(0, 8, "{\"name\":"); }, "not a baked navmesh"},
      {"another format", [](std::string& b) { b[8] = 99; }, "format 99"},
      {"baked from other geometry", [](std::string& b) { b[16] ^= 1; }, "other geometry"},
      {"empty", [](std::string& b) { b.clear(); }, "not a baked navmesh"},
  };
  Bake();
  const std::string good = ReadAll(baked());
  const std::vector<Vector3> built = Path();
  for (const Case& c : cases) {
    if (c.spoil) {
      // Each case spoils a new copy of the good file, so damage does not add up from one to the
      // next.
      std::string bytes = good;
      c.spoil(bytes);
      WriteAll(baked(), bytes);
    } else {
      fs::remove(baked());
    }
    const size_t warnings = Warnings(e.log);
    const int builds = nav->buildCount();
    ASSERT_TRUE(e.LoadSceneImmediately(1)) << c.what;
    // Whatever is wrong with the file, the load itself succeeds and builds the mesh exactly once.
    EXPECT_EQ(nav->buildCount(), builds + 1) << c.what;
    EXPECT_FALSE(nav->lastLoadedBaked()) << c.what;
    EXPECT_EQ(Path().size(), built.size()) << c.what << ": built as before";
    if (c.reason) {
      ASSERT_EQ(Warnings(e.log), warnings + 1) << c.what;
      EXPECT_NE(LastWarning(e.log).find(c.reason), std::string::npos) << c.what << ": " << LastWarning(e.log);
    } else {
      EXPECT_EQ(Warnings(e.log), warnings) << c.what << ": a level without a file loads quietly";
    }
  }
}

TEST_F(NavMeshBakeTest, MovingOneObstacleMakesTheFileStale) {
  Bake();
  ASSERT_TRUE(e.LoadSceneImmediately(1));
  // Shows that the file was accepted for the unmoved scene, so the refusal below can only come
  // from the move.
  ASSERT_TRUE(nav->lastLoadedBaked());
  e.sceneBuilder = [this](Engine& engine, int) {
    engine.SuspendAwake();
    ObstacleField();
    // The last root is the last wall that ObstacleField creates. It moves before anything wakes,
    // so the mesh's input already contains the change.
    engine.roots().back()->transform.localPosition.x += 0.001f;  // a millimetre
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.AwakeTree(root);
    engine.ResumeAwake();
    return true;
  };
  ASSERT_TRUE(e.LoadSceneImmediately(1));
  EXPECT_FALSE(nav->lastLoadedBaked());
}
