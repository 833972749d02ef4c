#pragma once
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"

namespace velmora {

class GameObject;
class WaypointBehaviour;

// Level 1 ridden to its courtyard stop, the level's own enemies gone and N zombies from the
// prefab in their place: the stop's group, woken by the stop as the ride does, spread over
// the navmesh in the player's view (an unseen enemy would stand still), all chasing a player
// who cannot be hurt, so the fight never ends.
class CourtyardFight {
 public:
  // Frames of one wave: the zombies are put back where they started after this many, so a
  // run of any length times the same mix of walking, crowding and striking.
  static constexpr int WAVE_FRAMES = 90;

  explicit CourtyardFight(int zombies);

  // One frame of the fight in milliseconds; a new wave starts (untimed) every WAVE_FRAMES.
  double Frame();

  // Zombies the crowd moves, zombies walking and zombies alive, for the report.
  int OnNavMesh() const;
  int Walking() const;
  int Alive() const;

  // What the libraries alone need to stage the same fight: the level's walkable boxes and
  // obstacles, its solid boxes (what a shot can hit), the zombies' steering and size, where
  // they start and whom they chase.
  struct Stage {
    std::vector<NavBox> floors, obstacles, solids;
    NavBuildSettings navSettings;
    float speed = 0, acceleration = 0, radius = 0, height = 0;
    std::vector<Vector3> starts;
    Vector3 player, eye;
  };
  Stage stage() const;

  std::string error;

 private:
  static std::vector<Vector3> SpawnSpots(Engine& e, Vector3 player);
  void Regroup();

  HeadlessGame game_;
  WaypointBehaviour* stop_ = nullptr;
  Ref<GameObject> player_;
  std::vector<Ref<GameObject>> zombies_;
  std::vector<Vector3> starts_;
  long frame_ = 0;
};

}  // namespace velmora
