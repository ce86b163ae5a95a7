#pragma once
// What the run's economy tells the daily-mission tracker: the mirrors it keeps current and the
// reports it sends. One place, so a missing tracker (a test that opens the run scene alone) is
// handled once.

struct RunEconomyMissions {
  static void SetCoinValue(int value);
  static void SetExtraCoin(int extra);
  static void CoinCollected();
  static void SetDashing(bool on);
  static void DashTriggerMissions();
  static void PowerupTriggerMissions(int type);
  static void SetActivePowerup(int index, bool on);
  static void SetCloseToBalls(bool close);
};
