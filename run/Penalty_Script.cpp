#include "run/Penalty_Script.h"

#include "engine/platform/Log.h"

void Penalty_Script::StopTheRun() { engine::Log::Debug("ball phase (not built yet): StopTheRun"); }
void Penalty_Script::ObstaclePenalty() {
  engine::Log::Debug("ball phase (not built yet): ObstaclePenalty");
}
void Penalty_Script::ShowingShootingBar(bool show) {
  engine::Log::Debug(show ? "ball phase (not built yet): shooting bar on"
                          : "ball phase (not built yet): shooting bar off");
}
engine::Routine Penalty_Script::PenaltyResult() {
  engine::Log::Debug("ball phase (not built yet): PenaltyResult");
  co_return;
}
void Penalty_Script::TackleScenario() {
  engine::Log::Debug("tackle (not built yet): tackle scenario");
}
