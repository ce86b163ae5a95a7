/*
 * Looks up balancing values by name, judges them and builds the set a run may use.
 * AcceptedRunTuning copies both records, then checks each listed value alone, then the speed pair,
 * then the jump settings. The order matters for the speeds, because the pair is compared after its
 * members have been corrected.
 */
#include "core/TuningRules.h"

#include <charconv>
#include <cmath>

#include "engine/platform/Log.h"

// Null also means that the value is of the other type, so a caller can try this first and
// TuningFloat next.
int* TuningInt(const TuningValue& v, GameData& player, StableGameData& stable) {
  if (!v.isInt) return nullptr;
  return v.record == TuningRecord::Player ? FieldByName<int>(player, v.name)
                                          : FieldByName<int>(stable, v.name);
}

float* TuningFloat(const TuningValue& v, GameData& player, StableGameData& stable) {
  if (v.isInt) return nullptr;
  return v.record == TuningRecord::Player ? FieldByName<float>(player, v.name)
                                          : FieldByName<float>(stable, v.name);
}

bool TuningAccepts(const TuningValue&, int value) { return value >= 1; }
// Exactly 1.0 is refused, unlike the int rule, which takes 1.
bool TuningAccepts(const TuningValue&, float value) { return std::isfinite(value) && value > 1.0f; }

// Equal bounds pass; a NaN on either side makes the comparison false and is refused.
bool SpeedBoundsAccepted(float generalSpeedMin, float generalSpeedMax) {
  return generalSpeedMin <= generalSpeedMax;
}

bool JumpPauseAccepted(float seconds) {
  return std::isfinite(seconds) && seconds >= kJumpPauseMin && seconds <= kJumpPauseMax;
}

bool JumpSettingAccepted(float gravityOrPower) {
  return std::isfinite(gravityOrPower) && gravityOrPower > 0;
}

namespace {

std::string Text(float v) {
  // The shortest form that reads back as the same float fits easily in 32 characters.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void Refused(const char* name, const std::string& held, const std::string& used) {
  engine::Log::Warning(std::string("Balancing value ") + name + " " + held +
                       " from the records is refused; the first-run value " + used +
                       " is used for this run");
}

void CheckFloat(const char* name, float& value, float firstRun, bool (*accepted)(float)) {
  if (accepted(value)) return;
  // Logged before the assignment, while value still holds the refused number.
  Refused(name, Text(value), Text(firstRun));
  value = firstRun;
}

}  // namespace

RunTuning AcceptedRunTuning(const GameData& player, const StableGameData& stable) {
  RunTuning out{player, stable};
  // Fresh records with the first-run values applied are the source of each replacement.
  GameData firstPlayer;
  ApplyListedFirstRunValues(firstPlayer);
  StableGameData firstStable;
  ApplyListedDefaults(firstStable);
  for (const TuningValue& v : kTuningValues) {
    if (int* f = TuningInt(v, out.player, out.stable)) {
      // Read without a null test because the same name and type were just found in the same kind
      // of record.
      const int first = *TuningInt(v, firstPlayer, firstStable);
      if (!TuningAccepts(v, *f)) {
        Refused(v.name, std::to_string(*f), std::to_string(first));
        *f = first;
      }
    } else if (float* f = TuningFloat(v, out.player, out.stable)) {
      const float first = *TuningFloat(v, firstPlayer, firstStable);
      if (!TuningAccepts(v, *f)) {
        Refused(v.name, Text(*f), Text(first));
        *f = first;
      }
    }
  }
  // The pair after each bound on its own: both first-run values when they still cross.
  StableGameData& s = out.stable;
  // A minimum of 12 and a maximum of 10 each pass alone but cross. Both are replaced, since
  // changing only one could leave them crossed.
  if (!SpeedBoundsAccepted(s.generalSpeedMin, s.generalSpeedMax)) {
    engine::Log::Warning("Balancing values generalSpeedMin " + Text(s.generalSpeedMin) +
                         " above generalSpeedMax " + Text(s.generalSpeedMax) +
                         " from the records are refused; the first-run values " +
                         Text(firstStable.generalSpeedMin) + " and " +
                         Text(firstStable.generalSpeedMax) + " are used for this run");
    s.generalSpeedMin = firstStable.generalSpeedMin;
    s.generalSpeedMax = firstStable.generalSpeedMax;
  }
  // These three are not in kTuningValues, so the loop has not looked at them.
  CheckFloat("jumpPauseDuration", s.jumpPauseDuration, firstStable.jumpPauseDuration,
             JumpPauseAccepted);
  CheckFloat("gravity", s.gravity, firstStable.gravity, JumpSettingAccepted);
  CheckFloat("jumpPower", s.jumpPower, firstStable.jumpPower, JumpSettingAccepted);
  return out;
}
