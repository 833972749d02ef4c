#pragma once
#include <cstdint>

#include "engine/core/Engine.h"

namespace velmora {

// The robot's one projectile: it homes on the player with a particle trail (its first child),
// can be shot down, hurts the player on contact, and when it ends lets its robot chase again.
// Its object carries a trigger collider and a Rigidbody.
class BulletBehaviour : public Component {
 public:
  static constexpr const char* kTypeName = "BulletBehaviour";

  int32_t bulletHealth = 1;      // hits it takes before it stops
  Ref<GameObject> robotParent;   // the robot that fired it; set by the robot
  Ref<Transform> target;         // the player object's transform; set by the robot
  float speed = 5;               // world units per second; set by the robot

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void ReceiveDamage(int damage);
  // Flies toward the target by at most speed x frame time, never past it.
  void MoveTowardsPlayer();
  // Halts, ends the trail, tells the robot to chase again and removes the projectile after
  // a second. Runs every frame once the projectile is shot down; later runs do not put the
  // removal off.
  void StopParticle();

  static void Describe(TypeBuilder<BulletBehaviour>& t);
};

}  // namespace velmora
