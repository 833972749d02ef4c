// Snapshots of transforms under common parents share those parents and, within a pass, the
// answer about them: a write anywhere in a chain must still be seen by every snapshot above it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TransformSnapshot.h"

using namespace velmora;

namespace {
// root - mid - {a, b}; other - c.
struct Tree {
  Engine e;
  Transform& root = e.CreateGameObject("Root")->transform;
  Transform& mid = e.CreateGameObject("Mid")->transform;
  Transform& a = e.CreateGameObject("A")->transform;
  Transform& b = e.CreateGameObject("B")->transform;
  Transform& other = e.CreateGameObject("Other")->transform;
  Transform& c = e.CreateGameObject("C")->transform;
  Tree() {
    mid.SetParent(&root, false);
    a.SetParent(&mid, false);
    b.SetParent(&mid, false);
    c.SetParent(&other, false);
    mid.localPosition = {1, 2, 3};
    a.localPosition = {0, 1, 0};
    b.localRotation = Quaternion::Euler(0, 30, 0);
  }
};
}  // namespace

TEST(TransformSnapshotTest, AWriteAnywhereUpAChainIsSeenByEverySnapshotThatSharesIt) {
  struct Case {
    std::string write;
    std::function<void(Tree&)> apply;
    bool aMoved, bMoved;
  };
  const std::vector<Case> cases = {
      {"a's own position", [](Tree& t) { t.a.localPosition.x = 5; }, true, false},
      {"the shared parent's rotation", [](Tree& t) { t.mid.localRotation = Quaternion::Euler(0, 0, 10); }, true, true},
      {"the root's scale", [](Tree& t) { t.root.localScale = {2, 2, 2}; }, true, true},
      {"a zero written as minus zero", [](Tree& t) { t.root.localPosition.y = -0.0f; }, true, true},
      {"b taken to another parent", [](Tree& t) { t.b.SetParent(&t.other, false); }, false, true},
      {"nothing", [](Tree&) {}, false, false},
  };
  for (const Case& k : cases) {
    for (bool bFirst : {false, true}) {
      Tree t;
      TransformSnapshot sa, sb, sc;
      sa.Take(t.a);
      sb.Take(t.b, &sa);  // shares root and mid with sa
      sc.Take(t.c, &sb);  // shares nothing
      uint64_t pass = TransformSnapshot::NewPass();
      ASSERT_TRUE(sa.Matches(t.a, pass) && sb.Matches(t.b, pass) && sc.Matches(t.c, pass)) << k.write;
      k.apply(t);
      pass = TransformSnapshot::NewPass();
      bool aMatches, bMatches;
      if (bFirst) {
        bMatches = sb.Matches(t.b, pass);
        aMatches = sa.Matches(t.a, pass);
      } else {
        aMatches = sa.Matches(t.a, pass);
        bMatches = sb.Matches(t.b, pass);
      }
      EXPECT_EQ(aMatches, !k.aMoved) << k.write << (bFirst ? ", b first" : ", a first");
      EXPECT_EQ(bMatches, !k.bMoved) << k.write << (bFirst ? ", b first" : ", a first");
      EXPECT_TRUE(sc.Matches(t.c, pass)) << k.write;
      EXPECT_EQ(sa.Matches(t.a), !k.aMoved) << k.write << ", outside a pass";
      EXPECT_EQ(sb.Matches(t.b), !k.bMoved) << k.write << ", outside a pass";
      // Taken again in the same pass (as a sync re-places what moved), each matches, and the
      // other's answer is unchanged.
      sa.Take(t.a, &sb);
      EXPECT_TRUE(sa.Matches(t.a, pass)) << k.write;
      EXPECT_EQ(sb.Matches(t.b, pass), !k.bMoved) << k.write;
      sb.Take(t.b, &sa);
      EXPECT_TRUE(sb.Matches(t.b, pass)) << k.write;
    }
  }
}
