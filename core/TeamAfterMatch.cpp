/*
 * Applies the effect of one match to the character records. The rules are loaded from data once
 * and passed in, while the squad positions decide which of the two updates a character gets. The
 * updates touch different characters and leave the positions alone, so their order does not change
 * the result.
 */
#include "core/TeamAfterMatch.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

using engine::Log;

namespace team {

namespace {

constexpr int kPositions = 7;

// The upper bound is the size of ch_Energy, so an id that passes can index it.
bool Occupied(const GameData& d, int k) {
  const int id = d.tp_PlayerID[k];
  return d.tp_Set[k] && id >= 0 && id < static_cast<int>(d.ch_Energy.size());
}

}  // namespace

AfterMatchRules LoadAfterMatchRules() {
  namespace data = engine::data;
  AfterMatchRules rules;
  const engine::Json values = data::Load("team/team_scene.json");
  // A negative rate in the data becomes 0; otherwise resting would raise readiness or drain
  // energy.
  rules.readyDecreaseRate = std::max(0, data::Int(values, "readyDecreaseRate", 5));
  rules.energyRegenRate = std::max(0.0f, data::Float(values, "energyRegenRate", 10));
  const engine::Json players = data::Load("team/players.json");
  const engine::Json& list = data::List(players, "players");
  if (list.is_array())
    for (const engine::Json& p : list) rules.namesEN.push_back(data::Str(p, "nameEN", ""));
  return rules;
}

void SpendSquadEnergy(GameData& d) {
  for (int k = 0; k < kPositions; ++k) {
    // An empty position has no character to tire (a moved one holds -1, a never filled one 0).
    if (!Occupied(d, k)) continue;
    float& e = d.ch_Energy[d.tp_PlayerID[k]];
    // The upper bound is exclusive, so the loss is 10 to 20; a character at 12 who loses 15 ends
    // at 0.
    e -= static_cast<float>(engine::Random::Range(10, 21));
    if (e < 0) e = 0;
  }
}

void RestTheBench(GameData& d, const AfterMatchRules& rules) {
  // Stops at the shortest of the three lists, so an id without a name is not updated.
  const int n =
      std::min({static_cast<int>(rules.namesEN.size()), static_cast<int>(d.ch_Energy.size()),
                static_cast<int>(d.character_AUnlocked.size())});
  for (int c = 0; c < n; ++c) {
    if (!d.character_AUnlocked[c]) continue;
    bool inTeam = false;
    for (int k = 0; k < kPositions; ++k) inTeam |= Occupied(d, k) && d.tp_PlayerID[k] == c;
    const std::string& name = rules.namesEN[c];
    if (inTeam) {
      Log::Info(name + ": TEAM PLAYER");
      continue;
    }
    Log::Info(name + ": NIMKAT");
    d.ch_Readiness[c] = std::max(0, d.ch_Readiness[c] - rules.readyDecreaseRate);
    d.ch_Energy[c] = std::min(100.0f, d.ch_Energy[c] + rules.energyRegenRate);
    // With 2 sessions left, the first match leaves 1 and the second reaches 0 and clears the
    // injury. The ban below counts down independently.
    if (d.ch_HasInjury[c] == 1) {
      d.ch_InjurySessions[c] -= 1;
      if (d.ch_InjurySessions[c] <= 0) {
        d.ch_HasInjury[c] = 0;
        d.ch_Injury[c] = 0;
        Log::Info(name + ": CURED");
      } else {
        Log::Info(name + ": still injured");
      }
    }
    if (d.ch_HasPnlty[c] == 1) {
      d.ch_PnltySessions[c] -= 1;
      if (d.ch_PnltySessions[c] <= 0) {
        d.ch_HasPnlty[c] = 0;
        d.ch_Penalties[c] = 0;
        Log::Info(name + ": NO MORE PENALTIES");
      } else {
        Log::Info(name + ": STILL GOT PENALTIES");
      }
    }
  }
}

}  // namespace team
