/*
 * Fills the rows of the missions page from the stable save record each time the component is
 * enabled, joining per slot the mission's id, text, progress and target, which lie in separate
 * lists.
 */
#include "events/FinishMissions_Script.h"

#include <string>

#include "core/SaveSystem.h"

void FinishMissions_Script::OnEnable() { Refresh(); }

void FinishMissions_Script::Refresh() {
  const StableGameData& s = *SaveSystem::saveData2;
  for (int slot = 0; slot < kSlots; ++slot) {
    const size_t i = static_cast<size_t>(slot);
    // A slot beyond the list gets -1, which fails the range check below and leaves the check mark
    // hidden.
    const int id = i < s.currentDayMissions.size() ? s.currentDayMissions[i] : -1;
    const bool won = id >= 0 && id < static_cast<int>(s.missionWon.size()) && s.missionWon[id];
    const int progress = i < s.firstInt.size() ? s.firstInt[i] : 0;
    const int target = i < s.secondInt.size() ? s.secondInt[i] : 0;
    if (engine::Label* l = missionTexts[i].get())
      l->SetText(i < s.firstString.size() ? s.firstString[i].value_or("") : "");
    if (engine::Label* l = progressTexts[i].get())
      l->SetText("<color=yellow>" + std::to_string(progress) + "</color>" + std::to_string(target) +
                 "/");
    // Progress 3 of 4 fills 0.75; a target of 0 gives an empty bar instead of a division by zero.
    if (engine::Image* bar = progressBars[i].get())
      bar->SetFill(target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 0.0f);
    if (engine::GameObject* mark = checkMarks[i].get()) mark->SetActive(won);
  }
}
