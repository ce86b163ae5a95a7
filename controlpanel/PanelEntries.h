#pragma once
// The developer panel's text entries: the sixteen tuning values it edits, where each lives in the
// save records, and how the text of an entry is read as a number.
#include <array>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/StableGameData.h"

enum class TuningRecord { Stable, Player };  // StableGameData or GameData

struct TuningValue {
  const char* name;  // the record field; also the entry's element name, its label adds "Text"
  TuningRecord record;
  bool isInt;  // int: applied when 1 or more; float: applied when greater than 1.0
};

// In the order the apply reads them.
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
// The field's current value as the panel shows it ("?" when the field is missing).
std::string TuningText(const TuningValue& v, GameData& player, StableGameData& stable);

enum class EntryError { None, Empty, NotANumber, OutOfRange };

// Decimal entries as a developer types them: blanks around the number are ignored, a sign is
// allowed, and Persian or Arabic-Indic digits (a Persian keyboard's) read as their digits.
// Floats take "." (or the Arabic decimal sign) and an exponent; infinities and NaN are out of
// range, since the save file cannot hold them.
EntryError ParseIntEntry(std::string_view text, int& out);
EntryError ParseFloatEntry(std::string_view text, float& out);

// A float as the game writes it in logs and labels: shortest text that reads back the same.
std::string FloatText(float v);
