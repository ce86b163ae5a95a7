#pragma once
// The developer panel's text entries: how the text of an entry is read as a number, and a tuning
// value's text as the panel shows it.
#include <array>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/StableGameData.h"
#include "core/TuningRules.h"  // the tuning values and the rules they must meet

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
