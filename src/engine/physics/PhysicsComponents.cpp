/*
 * Calls TypeOf for each physics component type and drops the results; the calls matter for the
 * registration alone.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace velmora {

void RegisterPhysicsComponents() {
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<Rigidbody>();
}

}  // namespace velmora
