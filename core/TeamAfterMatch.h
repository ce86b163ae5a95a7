#pragma once
// What one team match costs the squad and gives the bench: the seven squad members lose 10 to 20
// energy each; every other owned character rests (readiness down, energy up) and sits out one
// match of an injury or a ban. The team match applies it at the final whistle and saves it in
// the same save as the result, so a save never holds a result without its cost; the team screen
// only shows it, and applies it itself for its test key.
#include <string>
#include <vector>

#include "core/GameData.h"

namespace team {

struct AfterMatchRules {
  std::vector<std::string> namesEN;  // one per outfield character of the team screen, by id
  int readyDecreaseRate = 5;         // readiness a bench character loses per match
  float energyRegenRate = 10;        // energy a bench character regains per match
};

// The team screen's tuning (data/team/team_scene.json) and its characters (data/team/players.json).
AfterMatchRules LoadAfterMatchRules();

// Each occupied squad position's character loses a whole 10 to 20 energy, never below 0.
void SpendSquadEnergy(GameData& d);
// Every owned character in no squad position rests and counts down its injury and ban.
void RestTheBench(GameData& d, const AfterMatchRules& rules);

}  // namespace team
