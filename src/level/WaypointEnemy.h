#pragma once
#include <cstdint>

namespace velmora {

// What a waypoint needs from each enemy of its group: the enemy's last measured distance to
// the player, its health, and a way to wake it. The enemy behaviour implements it; the ride's
// tests give waypoints stand-in enemies through it, so a stop is tested without a navmesh.
class WaypointEnemy {
 public:
  virtual float PlayerDistance() const = 0;  // world units, as last refreshed by the enemy
  virtual int32_t Health() const = 0;        // 0 or less: dead
  virtual void StartChasing() = 0;           // wakes the enemy

 protected:
  ~WaypointEnemy() = default;
};

}  // namespace velmora
