/*
 * Gives the render tests a headless engine and helpers to place cameras and cubes in it. Rendering
 * is installed in the constructor, so a test can build its scene straight away and then step it
 * with Frame, a thirtieth of a second at a time. Cubes carry a journal of their visibility
 * callbacks, which tests read back and compare as a list.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"

namespace velmora::test {

// Writes down the visibility callbacks its object receives.
struct VisibilityJournal : Component {
  std::vector<std::string> events;
  void OnBecameVisible() override { events.push_back("visible"); }
  void OnBecameInvisible() override { events.push_back("invisible"); }
};

// A headless engine with the render service and a 1280x720 screen.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    RegisterRenderComponents();
    service = RenderService::Install(engine);
  }

  Camera* MakeCamera(Vector3 position, Quaternion rotation = Quaternion::identity(), const char* tag = "MainCamera") {
    GameObject* go = engine.CreateGameObject("Camera");
    go->tag = tag;
    go->transform.localPosition = position;
    go->transform.localRotation = rotation;
    return go->AddComponent<Camera>();
  }

  MeshRenderer* MakeCube(Vector3 position, Transform* parent = nullptr) {
    GameObject* go = engine.CreateGameObject("Cube", parent);
    go->transform.localPosition = position;
    // Journal dereferences this component without a check, so it works only for renderers whose
    // object has one.
    go->AddComponent<VisibilityJournal>();
    return go->AddComponent<MeshRenderer>();
  }

  static std::vector<std::string>& Journal(MeshRenderer* r) { return r->GetComponent<VisibilityJournal>()->events; }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1 / 30.0f);
  }

  Engine engine;
  RenderService* service = nullptr;
};

}  // namespace velmora::test
