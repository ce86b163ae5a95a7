#include "run/ObstacleSpawner_Script.h"

#include "engine/platform/Log.h"

void ObstacleSpawner_Script::ObstacleDifficultyLevel() {
  engine::Log::Debug("spawner (not built yet): difficulty level up");
}
