#pragma once
// The squad's data assets: one outfield character (TeamPlayer_Script) and one gatekeeper
// (GatekeeperStats_Script) with their per-level stat curves. Only the level-0 entry of a curve is
// designer data; the rest is filled from the level-up rate table every time the team scene opens.
#include <array>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"

constexpr int kTeamLevels = 51;  // levels 0..50
using StatCurve = std::array<float, kTeamLevels>;

// Outfield stats in the order every list, label and index of the squad uses.
enum TeamStat {
  kSpeed, kQuickness, kShootPower, kShootPercision, kDrible, kPassPercision, kPassIntercept,
  kDefencePower, kShootIntercept, kShownStats
};

struct TeamPlayer_Script {
  std::string nameEN, nameFA, icon;
  float height = 0;
  int post = 0;
  std::array<int, kTeamLevels> cardsRequired{};
  StatCurve speed{}, quickness{}, shootPower{}, shootPercision{}, drible{}, passPercision{},
      passIntercept{}, defencePower{}, shootIntercept{}, throwPercision{};
  float leftAdvantage = 0, rightAdvantage = 0, centerAdvantage = 0;

  // curve[n] = curve[0] / 100 * rate[n] for n 1..50 (entry 0 of the rates is not read).
  void SetLevelsValues(const std::vector<float>& levelUpRate);
  // The nine shown stats at a level (clamped to 0..50), in stat order.
  std::array<float, kShownStats> StatsAt(int level) const;
};

struct GatekeeperStats_Script {
  std::string nameFA, nameEN, icon;
  float height = 0;
  int post = 0;
  std::array<int, kTeamLevels> cardsRequired{};
  float leftAdvantage = 0, rightAdvantage = 0, centerAdvantage = 0;
  StatCurve speed{}, quickness{}, throwPercision{}, defencePower{};

  void SetLevelsValues(const std::vector<float>& levelUpRate);
  // speed, quickness, throwPercision, defencePower at a level (clamped to 0..50).
  std::array<float, 4> StatsAt(int level) const;
};

// Read from data/team/*.json: {"players": [{"nameEN", "nameFA", "speed": level-0 value, ...}]}.
std::vector<TeamPlayer_Script> ReadTeamPlayers(const engine::Json& j);
std::vector<GatekeeperStats_Script> ReadGatekeepers(const engine::Json& j);
