// The gym tab: characters below readiness 95 train in a slot; readiness rises with the device
// clock's whole 5-second periods and the slot frees itself at 100.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/SaveSystem.h"
#include "core/TimeWords.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::DeviceClock;
using engine::GameObject;
using engine::Log;
using engine::Tween;
using namespace teamrecords;

int TeamManagement_Script::GymSlots() const {
  // The record's value is trusted only as far as the six slots go.
  return std::clamp(D().gymMaxSlot, 0, kGymSlots);
}

// Seconds until full, falling in a straight line: 1800 at readiness 0, 900 at 50 and 0 at 100, or
// 18 seconds a point. It does not read readinessRegenRate, so a change to that rate has to be
// matched here.
int TeamManagement_Script::CalculateGymTime(int readiness) {
  return 1800 - 18 * readiness;
}

void TeamManagement_Script::AddPlayerToGym(int id) {
  if (emptySelection) {
    Popup("یک بازیکن رو انتخاب کن", true);
    return;
  }
  if (!ValidCharacter(id)) return;
  const int slots = GymSlots();
  // Looks through the open slots for the same character before one is handed out, so nobody can
  // train in two slots at once.
  for (int i = 0; i < slots; ++i)
    if (S().gymSlotTaken[i] && S().gymSlotID[i] == id) {
      Popup("این بازیکن در باشگاه حضور دارد", true);
      return;
    }
  for (int i = 0; i < slots; ++i) {
    if (S().gymSlotTaken[i]) continue;
    // Tested after a free slot is found, so when the gym is full even a character at 95 or more
    // gets the "full" message.
    if (D().ch_Readiness[id] >= 95) {
      Popup("نیازی به باشگاه رفتن نداره", true);
      return;
    }
    S().gymSlotTaken[i] = true;
    S().gymSlotID[i] = id;
    Popup("<color=yellow>" + NameFA(id) + "</color> به باشگاه فرستاده شد", false);
    S().gymStartTime[i] = DeviceClock::Now();
    // Runs after the slot is filled in, because it works out the slot's end time from the stored
    // id, and before the save, so that the end time is saved too.
    UpdateTheGym();
    SaveSystem::SaveTheGame();
    return;
  }
  Popup("ظرفیت باشگاه پر شده", true);
}

void TeamManagement_Script::AddPlayerToGymButtonMethod() {
  AddPlayerToGym(selectedPlayer);
}

// Redraws the six slots and also renews the end time of the occupied ones from their current
// readiness: at 40 it becomes now plus 1080 seconds. A taken slot with an invalid id is drawn as
// free, and slots past GymSlots get the first gymSlotSprites picture.
void TeamManagement_Script::UpdateTheGym() {
  const int slots = GymSlots();
  for (int i = 0; i < kGymSlots; ++i) {
    const std::string icon = "GymSlotIcon" + std::to_string(i);
    const std::string bar = "GymSlotBar" + std::to_string(i);
    ShowObj(icon, true);
    if (i < slots && S().gymSlotTaken[i] && ValidCharacter(S().gymSlotID[i])) {
      const int id = S().gymSlotID[i];
      SetSprite(icon, At(charactersSprites, id), true);
      SetFill(bar, D().ch_Readiness[id] / 100.0f);
      S().gymEndTime[i] = DeviceClock::Now().AddSeconds(CalculateGymTime(D().ch_Readiness[id]));
    } else if (i < slots) {
      ShowObj(icon, false);
      SetFill(bar, 0);
    } else {
      SetSprite(icon, At(gymSlotSprites, 0), true);
      SetFill(bar, 0);
    }
  }
}

// Repeated by the timer set in Start. The gain comes from elapsed clock time and not from the
// number of calls, so a long gap is paid out in one step.
void TeamManagement_Script::RegenerateReadiness() {
  const int slots = GymSlots();
  const engine::DateTime now = DeviceClock::Now();
  for (int i = 0; i < slots; ++i) {
    if (!S().gymSlotTaken[i] || !ValidCharacter(S().gymSlotID[i])) continue;
    const int c = S().gymSlotID[i];
    const double seconds = now.TotalSecondsSince(S().gymStartTime[i]);
    // Whole seconds first, then whole periods; a clock moved back yields none.
    const long long whole = static_cast<long long>(seconds);
    // 13.9 seconds become 13 whole seconds and then 2 periods.
    const long long periods = whole / 5;
    gymTimeDifference[i] = seconds;
    totalTime[i] = static_cast<int>(std::clamp<long long>(whole, INT32_MIN, INT32_MAX));
    // Below two periods the start time is left alone, so the seconds keep adding up until a later
    // call. Once a gain is paid the count starts again from now.
    if (periods >= 2) {
      const long long gain = static_cast<long long>(readinessRegenRate) * periods;
      // The sum is done in 64 bits and capped before the cast, so a very long absence cannot
      // overflow the int; the limit of 100 follows below.
      D().ch_Readiness[c] =
          static_cast<int>(std::min<long long>(D().ch_Readiness[c] + gain, 1000000));
      S().gymStartTime[i] = now;
      Log::Info(NameEN(c) + "'s readiness incresed <" + std::to_string(gain) + "> units");
    }
    if (D().ch_Readiness[c] > 100) D().ch_Readiness[c] = 100;
    SetFill("GymSlotBar" + std::to_string(i), D().ch_Readiness[c] / 100.0f);
    // Stands outside the period test, so a character already at 100 leaves the slot even when
    // nothing was gained in this call.
    if (D().ch_Readiness[c] == 100) {
      S().gymSlotTaken[i] = false;
      Log::Info(NameEN(c) + "'s readiness FULL !!!");
      S().gymSlotID[i] = 0;
      // The slot is cleared first, so this redraw shows it empty and the save stores it as free.
      UpdateTheGym();
      SaveSystem::SaveTheGame();
      Sfx("Ding1");
      CheckTeamPlayersInjuryState();
      CharacterTabAlertCheck();
    }
  }
}

void TeamManagement_Script::GymSlotButton(int id) {
  if (id < 0 || id >= kGymSlots) return;
  if (id >= GymSlots()) {
    Popup("باشگاه رو ارتقاء بده", true);
    return;
  }
  if (S().gymSlotTaken[id]) {
    ShowSelectedGymPlayer(id);
    return;
  }
  // No character is picked yet, so AddPlayerToGym refuses until CharacterButton clears this flag.
  emptySelection = true;
  ShowCharacterSelectionScreen();
}

void TeamManagement_Script::ShowSelectedGymPlayer(int id) {
  if (id < 0 || id >= kGymSlots || !ValidCharacter(S().gymSlotID[id])) return;
  const int c = S().gymSlotID[id];
  if (GameObject* box = G("GymDetailBox")) box->transform().localScale = {0, 0, 0};
  ShowObj("GymDetailScreen", true);
  SetSprite("GymDetailIcon", At(charactersSprites, c), true);
  SetFill("GymDetailBar", D().ch_Readiness[c] / 100.0f);
  // Parts of the span truncate toward zero, so a passed end shows negative parts.
  const long long left =
      static_cast<long long>(S().gymEndTime[id].TotalSecondsSince(DeviceClock::Now()));
  const long long minutes = left / 60, secs = left % 60;
  SetLabels("GymTimeLeft", 2,
            "زمان باقی مانده: <color=yellow>" + timewords::MinutesSeconds(minutes, secs) +
                "</color>");
  ScaleTo("GymDetailBox", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {-1, -1, -1});
}

engine::Routine TeamManagement_Script::ShowGymScreen() {
  Sfx("Button2");
  UpdateTheGym();
  ShowObj("TeamTab", false);
  if (GameObject* f = G("GymFrame")) f->transform().localScale = {1, 0, 1};
  ShowObj("GymTab", true);
  for (int i = 0; i < kGymSlots; ++i)
    if (GameObject* g = G("GymSlot" + std::to_string(i))) g->transform().localScale = {0, 0, 0};
  ScaleTo("GymFrame", {1, 1, 1}, 0.4f, 0, engine::Ease::OutBack, {-1, -1, -1});
  co_await engine::WaitForSeconds(0.6f);
  float pitch = 1;
  for (int i = 0; i < kGymSlots; ++i) {
    ScaleTo("GymSlot" + std::to_string(i), {1, 1, 1}, 0.4f, 0, engine::Ease::OutElastic,
            {-1, -1, -1});
    Sfx("Pop1", pitch);
    pitch += 0.05f;
    co_await engine::WaitForSeconds(0.1f);
  }
}
