// World matrices kept from frame to frame: always what walking the parents gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "RenderFixture.h"
#include "engine/render/RenderMath.h"
#include "engine/render/WorldMatrixCache.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Stricter than comparing floats with ==: 0 and -0 count as different. It can compare memory
// because a mat4 is sixteen floats with no padding.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class WorldMatrixCacheTest : public RenderFixture {};

}  // namespace

// Each case starts a new frame, makes one change and asks for the leaf's matrix. The matrix must
// equal the one computed afresh through the parents, and the version must differ from the last one
// exactly when the change reaches the leaf.
TEST_F(WorldMatrixCacheTest, EveryChangeUpTheHierarchyIsSeenAndNothingElseIsRedone) {
  GameObject* root = engine.CreateGameObject("Root");
  GameObject* mid = engine.CreateGameObject("Mid", &root->transform);
  GameObject* leaf = engine.CreateGameObject("Leaf", &mid->transform);
  GameObject* other = engine.CreateGameObject("Other");
  root->transform.localPosition = {1, 2, 3};
  mid->transform.localRotation = Quaternion::Euler(10, 20, 30);
  leaf->transform.localScale = {2, 1, 0.5f};
  other->transform.localPosition = {-4, 0, 0};

  struct Case {
    const char* what;
    std::function<void()> change;
    bool leafChanges;
  };
  // The changes add up, so the order matters: after the leaf has moved to the other parent, moving
  // the old one must leave it alone and moving the new one must not.
  const Case cases[] = {
      {"nothing moved", [] {}, false},
      {"the root moved", [&] { root->transform.localPosition.x += 0.25f; }, true},
      {"the middle turned", [&] { mid->transform.localRotation = Quaternion::Euler(0, 45, 0); }, true},
      {"the leaf itself scaled", [&] { leaf->transform.localScale = {3, 3, 3}; }, true},
      {"a zero turned negative (other bits, other matrix)", [&] { leaf->transform.localPosition.y = -0.0f; }, true},
      {"an unrelated object moved", [&] { other->transform.localPosition.z += 1; }, false},
      {"the leaf changed parent", [&] { leaf->transform.SetParent(&other->transform, false); }, true},
      {"the old parent moved", [&] { mid->transform.localPosition.z += 5; }, false},
      {"the new parent moved", [&] { other->transform.localPosition.x -= 1; }, true},
  };
  // The first Get fills the cache, so that the first case compares with a version that already
  // exists.
  WorldMatrixCache cache;
  uint64_t version = cache.Get(leaf->transform).version;
  for (const Case& c : cases) {
    cache.NextFrame();
    c.change();
    const WorldMatrixCache::World& w = cache.Get(leaf->transform);
    EXPECT_TRUE(SameBits(w.matrix, LocalToWorldMatrix(leaf->transform))) << c.what;
    EXPECT_EQ(w.version != version, c.leafChanges) << c.what;
    version = w.version;
  }
}

TEST_F(WorldMatrixCacheTest, WithinAFrameAChangeCountsOnlyAfterARecheck) {
  GameObject* parent = engine.CreateGameObject("Parent");
  GameObject* child = engine.CreateGameObject("Child", &parent->transform);
  WorldMatrixCache cache;
  // A copy, because Get hands out a reference into the cache and a later call could change what it
  // refers to.
  const glm::mat4 before = cache.Get(child->transform).matrix;
  parent->transform.localPosition = {0, 7, 0};
  EXPECT_TRUE(SameBits(cache.Get(child->transform).matrix, before)) << "held for the rest of the pass";
  // Makes the next Get look at the transforms again without starting a new frame.
  cache.Recheck();
  EXPECT_TRUE(SameBits(cache.Get(child->transform).matrix, LocalToWorldMatrix(child->transform)));
}

// Two thousand objects over forty frames, half of them children of the one that stays.
TEST_F(WorldMatrixCacheTest, ManyShortLivedTransformsLeaveTheRightMatrices) {
  // Enough objects made and destroyed that the table grows and sheds entries, with new
  // transforms landing where old ones were.
  GameObject* keep = engine.CreateGameObject("Keep");
  keep->transform.localPosition = {3, 0, 0};
  WorldMatrixCache cache;
  for (int frame = 0; frame < 40; ++frame) {
    cache.NextFrame();
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) {
      GameObject* go = engine.CreateGameObject("Shot", i % 2 ? &keep->transform : nullptr);
      // The position holds the frame and the index, so a matrix left over from an earlier
      // transform at the same address would not match.
      go->transform.localPosition = {static_cast<float>(frame), static_cast<float>(i), 0};
      made.push_back(go);
      ASSERT_TRUE(SameBits(cache.Get(go->transform).matrix, LocalToWorldMatrix(go->transform))) << frame << " " << i;
    }
    // The lasting entry has to survive among those that come and go.
    ASSERT_TRUE(SameBits(cache.Get(keep->transform).matrix, LocalToWorldMatrix(keep->transform)));
    for (GameObject* go : made) engine.Destroy(go);
    Frame();
  }
}
