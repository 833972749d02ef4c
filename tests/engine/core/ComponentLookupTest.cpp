// Finding components by type: the answer dynamic_cast gives, however often it is asked.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace velmora;

namespace {
struct Base : Component {
  int value = 1;
};
struct Derived : Base {};
struct Unrelated : Component {};
// A second base after Component: the found pointer must be adjusted, not the component's own.
struct Tagged {
  virtual ~Tagged() = default;
  int label = 42;
};
struct TaggedComponent : Component, Tagged {};
}  // namespace

TEST(ComponentLookup, BasesSecondBasesAndMissesAnswerTheSameEveryTime) {
  Engine e;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) {  // the first asks the slow way, the rest use what it learnt
    GameObject* go = e.CreateGameObject("Thing");
    go->AddComponent<Unrelated>();
    auto* derived = go->AddComponent<Derived>();
    auto* tagged = go->AddComponent<TaggedComponent>();
    derived->value = i;
    tagged->label = 100 + i;
    EXPECT_EQ(go->GetComponent<Base>(), derived) << i;
    EXPECT_EQ(go->GetComponent<Derived>(), derived) << i;
    ASSERT_NE(go->GetComponent<Tagged>(), nullptr) << i;
    EXPECT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(tagged)) << i;
    EXPECT_EQ(go->GetComponent<Tagged>()->label, 100 + i) << i;
    objects.push_back(go);
  }
  GameObject* bare = e.CreateGameObject("Bare");
  bare->AddComponent<Base>();
  EXPECT_EQ(bare->GetComponent<Derived>(), nullptr) << "a base is not its subclass";
  EXPECT_EQ(bare->GetComponent<Tagged>(), nullptr);

  std::vector<Base*> bases = e.FindObjectsOfType<Base>();
  ASSERT_EQ(bases.size(), 4u) << "three Derived and one Base, in object order";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bases[static_cast<size_t>(i)]->value, i);
  EXPECT_EQ(e.FindObjectsOfType<Tagged>().size(), 3u);
}
