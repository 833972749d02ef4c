#pragma once
#include <array>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class FirstPersonController;
class FixedTouchField;

// Hands the drag measured by the touch field to the player's look controller every frame.
class VirtualInputController : public Component {
 public:
  static constexpr const char* kTypeName = "VirtualInputController";
  // Which kind of first-person character to feed. Velmora's player is the character
  // controller kind; it has no rigid-body character, so `rigidbody` feeds nothing.
  enum class CHARACTER_TYPE : int32_t { rigidbody = 0, character_controller = 1 };

  CHARACTER_TYPE characterType = CHARACTER_TYPE::character_controller;
  Ref<FixedTouchField> TouchField;  // the drag area
  Ref<FirstPersonController> fps;   // the character on this object, found on the first frame
  bool invertLook = false;          // the player's option: a drag up looks down

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<VirtualInputController>& t);
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::VirtualInputController::CHARACTER_TYPE> {
  static constexpr std::array<const char*, 2> names{"rigidbody", "character_controller"};
};
