#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class Image;

// A screen marker that follows a world object while that object is active, and hides while
// it is not.
class TargetController : public Component {
 public:
  static constexpr const char* kTypeName = "TargetController";

  Ref<Transform> target;  // the world object to mark
  Ref<Image> image;       // the marker image on this object; found on the first frame

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<TargetController>& t);
};

}  // namespace velmora
