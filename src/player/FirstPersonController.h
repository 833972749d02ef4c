#pragma once
#include "engine/core/Engine.h"
#include "player/MouseLook.h"

namespace velmora {

class Camera;

// The first-person character on the player object. It has no movement of its own: the ride
// moves and turns the player, and this only applies the look, unless the ride has frozen it.
class FirstPersonController : public Component {
 public:
  static constexpr const char* kTypeName = "FirstPersonController";

  MouseLook m_MouseLook;  // the look controller and its per-player values
  Ref<Camera> m_Camera;   // the main camera, a child of the player object; found on the first frame
  bool canRotate = true;  // false freezes the look (the ride sets it around its scripted turns)

  void Start() override;
  void Update() override;

  // Re-seeds the look from the current rotations after code has turned the player or camera,
  // so the look goes on from there instead of snapping back to its old targets.
  void ReInitMouseLook();

  static void Describe(TypeBuilder<FirstPersonController>& t);
};

}  // namespace velmora
