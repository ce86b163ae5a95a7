#pragma once
// The run's balancing values that the developer panel edits (speeds, spawn times, chances, the
// jump), where each lives in the save records, and the one set of rules for what a value may be.
// The panel refuses an entry that breaks them; the run, given such a value by a save file or a
// cloud copy, uses the first-run value instead and leaves the record as it is.
#include <array>
#include <string>

#include "core/GameData.h"
#include "core/StableGameData.h"

enum class TuningRecord { Stable, Player };  // StableGameData or GameData

struct TuningValue {
  const char* name;  // the record field; also the entry's element name, its label adds "Text"
  TuningRecord record;
  bool isInt;  // int: accepted when 1 or more; float: accepted when greater than 1.0
};

// In the order the panel's apply reads them.
inline constexpr std::array<TuningValue, 16> kTuningValues{{
    {"yellowCardLimit", TuningRecord::Stable, true},
    {"keyItemAppearChance", TuningRecord::Stable, true},
    {"rivalWithBallChance", TuningRecord::Stable, true},
    {"boosterAppearChance", TuningRecord::Stable, true},
    {"obstacleRewardChance", TuningRecord::Stable, true},
    {"health", TuningRecord::Stable, true},
    {"reviveChance", TuningRecord::Stable, true},
    {"dashMeterMax", TuningRecord::Player, true},
    {"keyItemSpawnTime", TuningRecord::Stable, false},
    {"boosterSpawnTime", TuningRecord::Stable, false},
    {"generalSpeedMax", TuningRecord::Stable, false},
    {"generalSpeedMin", TuningRecord::Stable, false},
    {"speedIncraseInterval", TuningRecord::Stable, false},
    {"diffLevelSpeedIncrease", TuningRecord::Stable, false},
    {"speedIncreaseAmount", TuningRecord::Stable, false},
    {"laneSwitchSpeed", TuningRecord::Stable, false},
}};

// The record field of a tuning value, through the records' field tables; null when the records
// have no such field of that type.
int* TuningInt(const TuningValue& v, GameData& player, StableGameData& stable);
float* TuningFloat(const TuningValue& v, GameData& player, StableGameData& stable);

// The rules. A listed int must be 1 or more, a listed float finite and above 1.0; the minimum
// speed may not be above the maximum; the pause at the top of a jump lies within
// [kJumpPauseMin, kJumpPauseMax]; the gravity and the jump power are finite and above 0 (with
// none the player never lands, or never leaves the ground).
bool TuningAccepts(const TuningValue& v, int value);
bool TuningAccepts(const TuningValue& v, float value);
bool SpeedBoundsAccepted(float generalSpeedMin, float generalSpeedMax);
inline constexpr float kJumpPauseMin = 0.0f, kJumpPauseMax = 0.1f;
bool JumpPauseAccepted(float seconds);
bool JumpSettingAccepted(float gravityOrPower);

// Copies of the records with every value the rules refuse replaced by its first-run value, one
// log line for each; the records themselves are not touched. Only the balancing values are
// looked at.
struct RunTuning {
  GameData player;
  StableGameData stable;
};
RunTuning AcceptedRunTuning(const GameData& player, const StableGameData& stable);
