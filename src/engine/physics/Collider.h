#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace velmora {

class Rigidbody;

// The primitive a collider stands for, in its object's unscaled local space. The physics
// service applies the transform's lossy scale when it builds the shape.
struct ColliderShape {
  enum class KIND : int { box, sphere, capsule };
  KIND kind = KIND::box;
  Vector3 size = Vector3::one();  // box: full edge lengths
  float radius = 0.5f;            // sphere, capsule
  float height = 2;               // capsule: end to end, caps included
  int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
};

// Base of every collider. An enabled collider on an active object takes part in ray casts,
// overlaps and trigger contacts; disabling it (SetEnabled(false)) or deactivating its object
// takes it out of the world at once. A collider on an object with a Rigidbody, or below one,
// is part of that body.
class Collider : public Component {
 public:
  bool isTrigger = false;  // reports bodies passing through instead of blocking them
  Vector3 center;          // offset of the shape in the object's local space (scaled with it)

  void OnEnable() override;
  void OnDisable() override;

  // The nearest enabled Rigidbody on this object or a parent, or null: the body this
  // collider moves with and whose object a ray hit reports.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

 protected:
  // Fields shared by every collider type, for the derived types' Describe.
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& t) {
    t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    t.Field("center", static_cast<Vector3 T::*>(&Collider::center));
  }
};

}  // namespace velmora
