#pragma once
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace velmora {

class Text;

// On the level HUD, with the player's "DangerCaptions" option on: a caption for each sound that
// warns of danger (an enemy waking, a robot firing, a capsule landing), naming where it came
// from as seen from the view (left, right, ahead, behind). The newest caption replaces the last
// and stays for a few seconds. Off, Raise does nothing and the label stays hidden.
class DangerCaptions : public Component {
 public:
  static constexpr const char* kTypeName = "DangerCaptions";
  enum class WARNING : int32_t { enemy_awake, robot_firing, capsule_landing };
  enum class SIDE : int32_t { ahead, left, right, behind };

  static constexpr float kShowSeconds = 2.5f;

  Ref<GameObject> caption;  // the caption's plate, hidden until a caption shows
  Ref<Text> label;          // its words

  void Start() override;
  void Update() override;

  // The level's captions, if its HUD has them; what the sound's sources call.
  static void Raise(Engine& e, WARNING warning, Vector3 from);
  // Where `from` lies for a view at `eye` looking along `forward` (only the ground plane counts).
  static SIDE SideOf(Vector3 eye, Vector3 forward, Vector3 from);
  // The caption's words in the stored language.
  static std::string Words(Engine& e, WARNING warning, SIDE side);

  bool enabledByPlayer = false;  // the saved option, read on the first frame

  static void Describe(TypeBuilder<DangerCaptions>& t);

 private:
  void Show(WARNING warning, Vector3 from);
  float hideAt_ = 0;
};

}  // namespace velmora
