#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace velmora {

// How AddForce changes a body's motion.
enum class ForceMode : int {
  Force,           // newtons, spread over the next physics step (uses mass)
  Acceleration,    // world units per second squared over the next step (ignores mass)
  Impulse,         // newton seconds, at once (uses mass)
  VelocityChange,  // world units per second, at once (ignores mass)
};

// Puts its object under the physics step. A dynamic body is moved by gravity, forces and
// contacts, and the step writes its pose back to the transform; a kinematic body follows its
// transform (code moves it) and pushes dynamic bodies without being pushed. The colliders of
// this object and of its children (down to the next Rigidbody) make up its shape.
class Rigidbody : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  static void Describe(TypeBuilder<Rigidbody>& t);

  float mass = 1;              // kilograms; clamped to a small positive minimum
  float drag = 0;              // per second: the fraction of linear velocity lost per second
  float angularDrag = 0.05f;   // per second, the same for spin
  bool useGravity = true;
  bool isKinematic = false;    // may change at any time: the next step hands the body over
                               // (a body made kinematic loses its velocity)
  bool freezeRotation = false; // contacts and spin never turn it
  // World units per second and radians per second about world axes. Read them for the motion
  // of the last step; write them to set the motion of the next one. Kinematic bodies ignore them.
  Vector3 velocity;
  Vector3 angularVelocity;

  void OnEnable() override;
  void OnDisable() override;

  // Adds to the motion of a dynamic body; a kinematic body ignores forces. Impulses and
  // velocity changes show in `velocity` at once, forces and accelerations over the next step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

 private:
  friend class BulletScene;
  Vector3 pendingAcceleration_;  // from Force and Acceleration, applied over the next step
};

}  // namespace velmora
