/*
 * Gathers a run's score, coins and goals from the two save records, which must be loaded first.
 */
#include "core/FinishedRun.h"

#include "core/SaveSystem.h"

FinishedRun FinishedRun::FromRecords() {
  return {SaveSystem::saveData->currentRunScore, SaveSystem::saveData2->collectedCoin,
          SaveSystem::saveData2->currentRunGoals};
}
