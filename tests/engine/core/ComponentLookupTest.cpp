// Finding components by type: the answer dynamic_cast gives, however often it is asked.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// A search that found nothing is remembered; every way a component can become findable
// afterwards must be seen by the next search.
TEST(ComponentLookup, AMissIsAskedAgainOnceAComponentCouldHaveAppeared) {
  struct Case {
    const char* what;
    std::function<Base*(Engine&)> appear;  // makes a Base findable, returns it
  };
  const Case cases[] = {
      {"added to an active object", [](Engine& e) { return e.CreateGameObject("New")->AddComponent<Base>(); }},
      {"added as a subclass", [](Engine& e) -> Base* { return e.CreateGameObject("New")->AddComponent<Derived>(); }},
      {"its object activated",
       [](Engine& e) {
         GameObject* go = e.Find("/Sleeper");
         go->SetActive(true);
         return go->GetComponent<Base>();
       }},
      {"its parent activated",
       [](Engine& e) {
         e.Find("/Hidden")->SetActive(true);
         return e.Find("/Hidden/Child")->GetComponent<Base>();
       }},
      {"moved under an active parent",
       [](Engine& e) {
         GameObject* child = e.Find("/Hidden/Child");
         child->transform.SetParent(&e.Find("/Shown")->transform);
         return child->GetComponent<Base>();
       }},
  };
  for (const Case& c : cases) {
    Engine e;
    e.CreateGameObject("Shown")->AddComponent<Unrelated>();
    GameObject* sleeper = e.CreateGameObject("Sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Base>();
    GameObject* hidden = e.CreateGameObject("Hidden");
    hidden->SetActive(false);
    e.CreateGameObject("Child", &hidden->transform)->AddComponent<Base>();
    GameObject* gone = e.CreateGameObject("Gone");
    gone->AddComponent<Base>();
    e.Destroy(gone);
    e.Tick(0.02f);
    for (int ask = 0; ask < 2; ++ask) {  // twice: the second answer is the remembered one
      EXPECT_EQ(e.FindObjectOfType<Base>(), nullptr) << c.what;
      EXPECT_TRUE(e.FindObjectsOfType<Base>().empty()) << c.what;
    }
    Base* found = c.appear(e);
    ASSERT_NE(found, nullptr) << c.what;
    EXPECT_EQ(e.FindObjectOfType<Base>(), found) << c.what;
    EXPECT_EQ(e.FindObjectsOfType<Base>(), std::vector<Base*>{found}) << c.what;
  }
}

// A search that found a component is remembered too; whatever could change the first answer
// of a scan must be seen by the next search.
TEST(ComponentLookup, AFindIsAskedAgainOnceTheFirstAnswerCouldHaveChanged) {
  struct Case {
    const char* what;
    std::function<void(Engine&, GameObject* first, GameObject* earlier)> change;
    const char* expected;  // the object the next search finds, or "" for none
  };
  const Case cases[] = {
      {"nothing", [](Engine&, GameObject*, GameObject*) {}, "First"},
      {"the found object switched off", [](Engine&, GameObject* f, GameObject*) { f->SetActive(false); }, "Second"},
      {"its component gone", [](Engine& e, GameObject* f, GameObject*) { e.Destroy(f->GetComponent<Base>()); },
       "Second"},
      {"the found object gone and freed",
       [](Engine& e, GameObject* f, GameObject*) {
         e.Destroy(f);
         e.Tick(0.02f);
       },
       "Second"},
      {"an earlier object given one", [](Engine&, GameObject*, GameObject* b) { b->AddComponent<Derived>(); },
       "Earlier"},
      {"an earlier object switched on",
       [](Engine&, GameObject*, GameObject* b) {
         b->AddComponent<Base>();
         b->SetActive(false);
         b->SetActive(true);
       },
       "Earlier"},
      {"every one gone",
       [](Engine& e, GameObject*, GameObject*) {
         for (Base* b : e.FindObjectsOfType<Base>()) e.Destroy(b->gameObject);
       },
       ""},
  };
  for (const Case& c : cases) {
    Engine e;
    GameObject* earlier = e.CreateGameObject("Earlier");
    earlier->AddComponent<Unrelated>();
    GameObject* first = e.CreateGameObject("First");
    first->AddComponent<Base>();
    e.CreateGameObject("Second")->AddComponent<Base>();
    for (int ask = 0; ask < 2; ++ask) ASSERT_EQ(e.FindObjectOfType<Base>(), first->GetComponent<Base>()) << c.what;
    c.change(e, first, earlier);
    for (int ask = 0; ask < 2; ++ask) {  // twice: the second answer is the remembered one
      Base* found = e.FindObjectOfType<Base>();
      EXPECT_EQ(found ? found->gameObject->name : std::string(), c.expected) << c.what;
    }
  }
}
