/*
 * Passes the economy's state and reports on to the daily-mission tracker. The tracker is looked up
 * afresh on each call, so a report made while none exists is dropped, not kept for later.
 */
#include "run/RunEconomyMissions.h"

#include "core/MissionManager_Script.h"

namespace {
MissionManager_Script* Tracker() {
  return MissionManager_Script::instance;
}
}  // namespace

void RunEconomyMissions::SetCoinValue(int value) {
  if (auto* t = Tracker()) t->coinValue = value;
}
void RunEconomyMissions::SetExtraCoin(int extra) {
  if (auto* t = Tracker()) t->extraCoin = extra;
}
void RunEconomyMissions::CoinCollected() {
  if (auto* t = Tracker()) t->CoinCollected();
}
void RunEconomyMissions::SetDashing(bool on) {
  if (auto* t = Tracker()) t->dashing = on;
}
void RunEconomyMissions::DashTriggerMissions() {
  if (auto* t = Tracker()) t->DashTriggerMissions();
}
void RunEconomyMissions::PowerupTriggerMissions(int type) {
  if (auto* t = Tracker()) t->PowerupTriggerMissions(type);
}
void RunEconomyMissions::SetActivePowerup(int index, bool on) {
  // An index outside the tracker's list is ignored, so a power-up kind without a slot there is not
  // mirrored.
  if (auto* t = Tracker())
    if (index >= 0 && index < static_cast<int>(t->activePowerup.size()))
      t->activePowerup[index] = on;
}
void RunEconomyMissions::SetCloseToBalls(bool close) {
  if (auto* t = Tracker()) t->closeToBalls = close;
}
