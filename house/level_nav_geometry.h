// What the neighbor walks on: every solid, static box in the level (floors, walls, stairs,
// furniture) goes into the navigation mesh; doors (they swing open for him), bodies, character
// motors and trigger volumes do not. Installed as the navigation module's geometry source at
// program start, so every scene load builds its mesh from the level.
#pragma once

#include "platform/nav/nav_geometry.h"

namespace hh {

void CollectLevelNavGeometry(NavInputGeometry& out);

}  // namespace hh
