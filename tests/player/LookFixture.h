#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/VirtualInputController.h"
#include "scene/SceneFixture.h"

namespace velmora::test {

// Degrees of yaw of a rotation's forward axis (0 along +z, positive to the right) and of its
// pitch (positive looking down).
inline float YawOf(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
inline float PitchOf(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
}

// A player with its first-person character, a main camera child and the touch relay, and a
// touch field that tests press by handing it pointer events, as the UI does.
class LookFixture : public SceneFixture {
 protected:
  LookFixture() {
    ScriptedInput::Clear();
    InputService::Install(engine);
    player = engine.CreateGameObject("Player");
    player->tag = "Player";
    fps = player->AddComponent<FirstPersonController>();
    relay = player->AddComponent<VirtualInputController>();
    GameObject* cam = engine.CreateGameObject("Camera", &player->transform);
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    camera = &cam->transform;
    field = engine.CreateGameObject("TouchField")->AddComponent<FixedTouchField>();
    relay->TouchField = field;
  }
  ~LookFixture() override { ScriptedInput::Clear(); }

  void Press(int pointerId, Vector2 at) {
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = at;
    field->OnPointerDown(e);
  }
  void Release() { field->OnPointerUp(PointerEventData{}); }
  // A finger (touch index 0) held on the field and dragged by `delta` in one frame; then
  // frames enough for the relay and the look to have applied it.
  void FingerDrag(Vector2 delta) {
    ScriptedInput::Move(0, fingerAt + delta);
    fingerAt = fingerAt + delta;
    Frame(3);
  }
  void FingerDown(Vector2 at = {400, 300}) {
    ScriptedInput::Touch(0, at);
    fingerAt = at;
    Frame();
    Press(0, at);
    Frame();
  }

  GameObject* player = nullptr;
  FirstPersonController* fps = nullptr;
  VirtualInputController* relay = nullptr;
  Transform* camera = nullptr;
  FixedTouchField* field = nullptr;
  Vector2 fingerAt;
};

}  // namespace velmora::test
