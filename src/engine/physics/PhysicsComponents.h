#pragma once

namespace velmora {

// Makes the physics component types known to content (BoxCollider, SphereCollider,
// CapsuleCollider, Rigidbody). The program calls it once before loading content.
void RegisterPhysicsComponents();

}  // namespace velmora
