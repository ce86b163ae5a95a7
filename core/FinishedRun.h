#pragma once
// What a finished run hands to the results scene with the scene load. The run also writes these
// values to the records (the menu and the cloud copy read them there); the hand-over says that
// there is a run to commit, so a reload of the results scene commits nothing.
struct FinishedRun {
  int score = 0;  // GameData::currentRunScore
  int coins = 0;  // StableGameData::collectedCoin
  int goals = 0;  // StableGameData::currentRunGoals

  // The result as the records hold it after a run.
  static FinishedRun FromRecords();
};
