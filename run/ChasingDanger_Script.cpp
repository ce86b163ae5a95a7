#include "run/ChasingDanger_Script.h"

#include <string>

#include "engine/platform/Log.h"

void ChasingDanger_Script::DamagePenalty(float amount) {
  engine::Log::Debug("chase meter (not built yet): forward by " + std::to_string(amount));
}

void ChasingDanger_Script::DecreaseDanger(float amount) {
  engine::Log::Debug("chase meter (not built yet): back by " + std::to_string(amount));
}
