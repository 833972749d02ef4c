#pragma once
#include <benchmark/benchmark.h>

namespace velmora {

// Times loading level `buildIndex` from the menu, as its level button loads it: the scene file
// and its prefabs built, every Awake run and the navmesh built; back to the menu between
// iterations, untimed. Counters: the median load, the first one and the navmesh's part.
void MeasureLevelLoad(benchmark::State& state, int buildIndex);

}  // namespace velmora
