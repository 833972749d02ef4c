/*
 * Ticks a bare engine twice and checks that a component attached to a game object was updated once
 * per tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace velmora;

namespace {
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

TEST(Smoke, UpdateRuns) {
  Engine e;
  auto* go = e.CreateGameObject("a");
  auto* c = go->AddComponent<Counter>();
  e.Tick(1 / 30.f);
  e.Tick(1 / 30.f);
  EXPECT_EQ(c->updates, 2);
}
