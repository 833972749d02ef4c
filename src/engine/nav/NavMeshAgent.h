#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshService.h"

namespace velmora {

// A character that walks the navmesh. The navigation service moves it after the routines
// of each frame, in scaled time, writes the transform's position (height from the mesh)
// and turns it toward where it walks. It joins the crowd at the nearest navmesh point when
// enabled and leaves it, where it stands, when disabled or destroyed.
//
// The service writes the transform only while the agent moves; a stopped agent whose
// transform the game moves itself (an enemy sinking into the ground) is left to it. A move
// of the transform to another place on the mesh is followed, keeping the destination.
class NavMeshAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";

  // Steering; changes take effect in the next navigation step.
  float speed = 3.5f;            // world units per second, top speed along the path
  float angularSpeed = 120;      // degrees per second, turning toward the direction of travel
  float acceleration = 8;        // world units per second squared, speeding up and braking
  float stoppingDistance = 0;    // world units; the agent halts this far from its destination
  bool autoBraking = true;       // brake to halt on the stopping point; off runs on at full speed
  float radius = 0.5f;           // world units, how far other agents are kept off
  float height = 2;              // world units
  bool updateRotation = true;    // turn the transform toward the direction of travel
  bool isStopped = false;        // halts at once and keeps the path; clear it to walk on

  // What the service reports; the game reads these and never writes them.
  Vector3 destination;           // the last destination asked for
  Vector3 velocity;              // world units per second
  float remainingDistance = 0;   // world units along the path to the destination
  bool hasPath = false;          // a path to the destination exists (also once arrived)
  bool pathPending = false;      // a destination was asked for and its path is not ready
  bool isOnNavMesh = false;      // the agent is in the crowd

  static void Describe(TypeBuilder<NavMeshAgent>& t);
  void OnEnable() override;
  void OnDisable() override;

  // Walks to the nearest navmesh point of target. False when the agent is not on the mesh
  // or no mesh is within reach of target; the current path then stays.
  bool SetDestination(Vector3 target);
  // Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  // Moves the agent at once to the nearest navmesh point of position, forgetting its path.
  // False (and no move) when no mesh is within reach.
  bool Warp(Vector3 position);

 private:
  NavMeshService* service_ = nullptr;
  NavAgentId id_;
  bool warnedNoService_ = false;
};

}  // namespace velmora
