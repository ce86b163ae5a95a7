/*
 * Lets a developer inspect and change the two save records, D() and S(), while the game runs.
 * Start loads the save and then draws every control from the records. Nearly all click handlers
 * take the same path: ask Allowed, change a record, then refresh the affected label or tint. Typed
 * tuning values go through parsed member copies first, so a bad entry is refused before a record
 * changes. A repeating timer redraws the daily event countdown independently of the clicks.
 */
#include "controlpanel/ControlPanel_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"

#include <algorithm>
#include <cstdio>

#include "core/AudioManager_Script.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::SetText;
using engine::Tween;

namespace {

using records::D;
using records::S;

// Green marks a flag that is on or a chosen difficulty. Off is red for the tutorial, onboarding
// and swipe buttons, and white for the snowy and bear ones.
constexpr engine::Color kGreen{0.30f, 0.85f, 0.39f, 1};
constexpr engine::Color kRed{0.91f, 0.27f, 0.24f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

constexpr const char* kMainMenuScene = "MainMenu_Scene";


// Does nothing when the handle is empty, so a screen without one of the buttons still works.
void Tint(const Handle<engine::Image>& h, engine::Color c) {
  if (engine::Image* i = h.get()) i->color = c;
}

// Gives Pop the object behind an image. The null returned for an empty handle is fine there, as
// Pop returns early on it.
GameObject* ObjectOf(const Handle<engine::Image>& h) {
  engine::Image* i = h.get();
  return i ? i->gameObject() : nullptr;
}

// Grows the object from scale 0 to `to`.
void Pop(GameObject* g, float to, engine::Ease ease) {
  // The scale is set to zero before the tween starts, so a second click replays the whole growth
  // instead of continuing from the current size. The object stays at `to` afterwards, for example
  // 1.3 for the save button.
  if (!g) return;
  g->transform().localScale = {0, 0, 0};
  Tween::Scale(g, {to, to, to}, 0.4f).SetEase(ease);
}

const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}

// "hh:mm:ss" of a span of seconds.
std::string SpanText(double seconds) {
  // Negative spans count as zero and fractions are cut off. 3725.9 seconds become 3725, which
  // gives 1 hour, 2 minutes and 5 seconds: "01:02:05". Hours are not wrapped at 24.
  const long long s = static_cast<long long>(std::max(0.0, seconds));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
  return buf;
}

// English wording for the log; EntryProblemFa has the Persian counterpart for the status label.
// Neither switch has a default branch, so a compiler can warn when a new EntryError value is left
// out. A new value needs a text in both.
const char* EntryProblem(EntryError e) {
  switch (e) {
    case EntryError::Empty:
      return "empty";
    case EntryError::NotANumber:
      return "not a number";
    case EntryError::OutOfRange:
      return "out of range";
    case EntryError::None:
      break;
  }
  return "";
}

const char* EntryProblemFa(EntryError e) {
  switch (e) {
    case EntryError::Empty:
      return "خالی است";
    case EntryError::NotANumber:
      return "عدد نیست";
    case EntryError::OutOfRange:
      return "خارج از محدوده است";
    case EntryError::None:
      break;
  }
  return "";
}

using IntCopy = int ControlPanel_Script::*;
using FloatCopy = float ControlPanel_Script::*;
// The parsed copies in kTuningValues' order: eight ints, then eight floats.
constexpr IntCopy kIntCopies[] = {
    &ControlPanel_Script::yellowCardLimit_,      &ControlPanel_Script::keyItemAppearChance_,
    &ControlPanel_Script::rivalWithBallChance_,  &ControlPanel_Script::boosterAppearChance_,
    &ControlPanel_Script::obstacleRewardChance_, &ControlPanel_Script::health_,
    &ControlPanel_Script::reviveChance_,         &ControlPanel_Script::dashMeterMax_,
};
// Position counts within the floats only: row 10 of kTuningValues is the third float and lands in
// generalSpeedMax_, row 11 in generalSpeedMin_. Reordering the table without this list would put
// entries into the wrong copies.
constexpr FloatCopy kFloatCopies[] = {
    &ControlPanel_Script::keyItemSpawnTime_,     &ControlPanel_Script::boosterSpawnTime_,
    &ControlPanel_Script::generalSpeedMax_,      &ControlPanel_Script::generalSpeedMin_,
    &ControlPanel_Script::speedIncraseInterval_, &ControlPanel_Script::diffLevelSpeedIncrease_,
    &ControlPanel_Script::speedIncreaseAmount_,  &ControlPanel_Script::laneSwitchSpeed_,
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void ControlPanel_Script::Awake() {
  instance = this;
}

// Clears the shared pointer only if it still refers to this panel, so destroying an old panel
// cannot wipe out the pointer a newer one has set in Awake.
void ControlPanel_Script::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ControlPanel_Script::Start() {
  // Must come first: everything below, the blocker included, is drawn from the records this call
  // loads.
  SaveSystem::LoadTheGame();
  UpdateCurrenciesUI();
  // First tick after 0.01 seconds, then one per second. This is why ResetDailyEvent can change the
  // clock without touching the label: the next tick shows it.
  InvokeRepeating(
      "TimerUpdate", [this] { TimerUpdate(); }, 0.01f, 1.0f);
  UpdateTimeSettingNumbers();
  SetText(chasingDangerSpeed, FloatText(S().chasingDangerSpeed));
  UpdateFinalizedValuesTexts();
  ZeroOutTheFields();
  TestModeButtonState();
  FullSwipeBtnCkeck();
  // The blocker is set once, here, while Allowed reads the flag again on every click. The handlers
  // therefore refuse even if the screen has no blocker.
  if (GameObject* b = blocker.get()) b->SetActive(!S().developerTools);
  SnowyLandControlsUpdate();
}

// The gate that handlers pass before they touch anything. The name is passed in as text so that
// the log tells which control was refused.
bool ControlPanel_Script::Allowed(const char* handler) {
  if (S().developerTools) return true;
  Log::Warning(std::string("Developer tools are off: ") + handler + " refused");
  return false;
}

void ControlPanel_Script::Status(const std::string& text) {
  SetText(statusText, text);
}

// ---------------------------------------------------------------------------------------------
// Entries

void ControlPanel_Script::SyncSavedVariablesWithInputfileds() {
  if (!Allowed("SyncSavedVariablesWithInputfileds")) return;
  // Every entry is read before anything is written, so a refused entry leaves the records as
  // they were.
  int ints = 0, floats = 0;
  // First pass: parse into the member copies only. The two counters run separately, because ints
  // and floats live in separate lists: row 10 is a float row and uses kFloatCopies[2].
  for (size_t i = 0; i < kTuningValues.size(); ++i) {
    const TuningValue& v = kTuningValues[i];
    const engine::InputField* field = tuningFields[i].get();
    // A field missing from the screen reads as the same "0" that ZeroOutTheFields leaves in an
    // untouched one, so both are treated alike.
    const std::string text = field ? field->text : std::string("0");
    const EntryError e = v.isInt ? ParseIntEntry(text, this->*kIntCopies[ints++])
                                 : ParseFloatEntry(text, this->*kFloatCopies[floats++]);
    if (e != EntryError::None) {
      Log::Warning(std::string("Control panel: ") + v.name + " entry \"" + text + "\" is " +
                   EntryProblem(e) + "; nothing applied");
      // The status line names the row by its caption on the screen and falls back to a general
      // Persian phrase when the caption is missing or blank.
      const engine::Label* caption = tuningCaptions[i].get();
      const std::string row =
          caption && !caption->text().empty() ? caption->text() : std::string("یک مقدار");
      Status(row + " " + EntryProblemFa(e) + "؛ هیچ مقداری اعمال نشد");
      Sfx("Error1");
      return;
    }
  }
  // The two speed bounds belong together: a minimum above the maximum would run the game
  // backwards through its difficulty levels, so that apply is refused whole.
  static_assert(std::string_view(kTuningValues[10].name) == "generalSpeedMax");
  // The check below addresses the two bounds by fixed row numbers, so these assertions stop the
  // build if the table is reordered.
  static_assert(std::string_view(kTuningValues[11].name) == "generalSpeedMin");
  // An entry that TuningAccepts turns down will not be written later, so the bound that stays in
  // force is the one in the record. If the record's maximum is 20, the maximum entry is turned
  // down and the minimum entry 25 is accepted, the comparison is 25 against 20.
  const float newMax = TuningAccepts(kTuningValues[10], generalSpeedMax_) ? generalSpeedMax_
                                                                          : S().generalSpeedMax;
  const float newMin = TuningAccepts(kTuningValues[11], generalSpeedMin_) ? generalSpeedMin_
                                                                          : S().generalSpeedMin;
  if (!SpeedBoundsAccepted(newMin, newMax)) {
    Log::Warning("Control panel: generalSpeedMin " + FloatText(newMin) + " above generalSpeedMax " +
                 FloatText(newMax) + "; nothing applied");
    Status("حداقل سرعت از حداکثر بیشتر است؛ هیچ مقداری اعمال نشد");
    Sfx("Error1");
    return;
  }
  // The second pass walks the same table from the start, so both counters must go back to zero to
  // meet the same copies again.
  ints = floats = 0;
  for (const TuningValue& v : kTuningValues) {
    if (v.isInt) {
      const int copy = this->*kIntCopies[ints++];
      // Written through a pointer into whichever record holds the row. A value that TuningAccepts
      // turns down is skipped and the record keeps its old one, without stopping the other rows.
      if (int* f = TuningInt(v, D(), S()); f && TuningAccepts(v, copy)) *f = copy;
    } else {
      const float copy = this->*kFloatCopies[floats++];
      if (float* f = TuningFloat(v, D(), S()); f && TuningAccepts(v, copy)) *f = copy;
    }
  }
  // The fields go back to "0" once applied; the values now in force are shown by the labels
  // refreshed on the next line.
  ZeroOutTheFields();
  UpdateFinalizedValuesTexts();
  Status("مقادیر اعمال شد (ذخیره نشده)");
}

void ControlPanel_Script::SaveButton() {
  if (!Allowed("SaveButton")) return;
  // The two bear times are one setting: both are read before either is written.
  float shortTime = 0, longTime = 0;
  const std::string shortText = shortTimeInput.get() ? shortTimeInput.get()->text : "";
  const std::string longText = longTimeInput.get() ? longTimeInput.get()->text : "";
  const EntryError es = ParseFloatEntry(shortText, shortTime);
  // The long time is parsed only if the short one was good; otherwise it takes over the same
  // error. When both are bad, the message is about the short one.
  const EntryError el = es == EntryError::None ? ParseFloatEntry(longText, longTime) : es;
  if (es != EntryError::None || el != EntryError::None) {
    const bool first = es != EntryError::None;
    Log::Warning(std::string("Control panel: bear ") + (first ? "short" : "long") +
                 " time entry \"" + (first ? shortText : longText) + "\" is " +
                 EntryProblem(first ? es : el) + "; nothing saved");
    Status(std::string(first ? "زمان کوتاه خرس " : "زمان بلند خرس ") +
           EntryProblemFa(first ? es : el) + "؛ ذخیره نشد");
    Sfx("Error1");
    return;
  }
  // Reached only with both times parsed. They go into the record even when canSave is false; in
  // that case they last in memory only and the status line is cleared.
  S().bearTimeShort = shortTime;
  S().bearTimeLong = longTime;
  Log::Info(std::string("Timed Bear: ") + TrueFalse(D().timedBear) +
            "   bear short: " + FloatText(shortTime) + "   bear long: " + FloatText(longTime));
  if (canSave) SaveSystem::SaveTheGame();
  Status(canSave ? "ذخیره شد" : "");
  Pop(saveBtn.get(), 1.3f, engine::Ease::OutElastic);
}

// ---------------------------------------------------------------------------------------------
// Navigation and resets

void ControlPanel_Script::GoToSceneButton(const std::string& sceneName) {
  if (!Allowed("GoToSceneButton")) return;
  // Saved before the scene changes, so that edits made with the step buttons and switches are kept
  // without a press of the save button.
  if (canSave) SaveSystem::SaveTheGame();
  // An unregistered name is only logged, so a wrong "scene" in the JSON leaves the user on the
  // panel.
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build; the panel stays open");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

// The one handler that works while the developer tools are off, which is why it does not ask
// Allowed.
void ControlPanel_Script::LeaveLocked() {
  if (S().developerTools) return;  // the open panel leaves through GoToSceneButton
  engine::SceneManager::LoadScene(kMainMenuScene);
}

void ControlPanel_Script::ResetDataButton() {
  if (!Allowed("ResetDataButton")) return;
  // The records have changed underneath the controls, so the displays are redrawn from them
  // afterwards.
  SaveSystem::ResetAllData();
  UpdateCurrenciesUI();
  UpdateFinalizedValuesTexts();
  TestModeButtonState();
  SnowyLandControlsUpdate();
  Pop(resetBtn.get(), 1.3f, engine::Ease::OutElastic);
}

void ControlPanel_Script::ResetBalancingButton() {
  if (!Allowed("ResetBalancingButton")) return;
  // The first-run values of the listed tuning, without touching the rest of either record
  // (mission slots, gym and pending amounts live in the balancing record too).
  StableGameData stable;
  // The defaults are built in two temporary records and copied over value by value; running these
  // helpers on the live records would not limit the change to the rows copied below.
  ApplyListedDefaults(stable);
  GameData player;
  ApplyListedFirstRunValues(player);
  for (const TuningValue& v : kTuningValues) {
    // Each row is looked up as an int and as a float, and a null result skips that copy. The
    // right-hand lookup is dereferenced unchecked: it relies on the same row giving a pointer for
    // any pair of records.
    if (int* to = TuningInt(v, D(), S())) *to = *TuningInt(v, player, stable);
    if (float* to = TuningFloat(v, D(), S())) *to = *TuningFloat(v, player, stable);
  }
  // These three are changed by the step buttons and copied here by name, in addition to the
  // table's rows.
  S().chasingDangerSpeed = stable.chasingDangerSpeed;
  S().chaseingBallsSpeedIncrease = stable.chaseingBallsSpeedIncrease;
  S().jumpPauseDuration = stable.jumpPauseDuration;
  Log::Info("Control panel: balancing values back to their first-run values");
  UpdateFinalizedValuesTexts();
  ZeroOutTheFields();
  // Also redraws the chase increase label, which has no refresher of its own.
  TestModeButtonState();
  SetText(chasingDangerSpeed, FloatText(S().chasingDangerSpeed));
  Status("مقادیر تعادل به حالت اولیه برگشت (ذخیره نشده)");
}

void ControlPanel_Script::SceneRestartButton() {
  if (!Allowed("SceneRestartButton")) return;
  Pop(restartBtn.get(), 1.3f, engine::Ease::OutElastic);
  engine::SceneManager::ReloadScene();
}

// ---------------------------------------------------------------------------------------------
// Currencies

void ControlPanel_Script::PopCurrency(int index) {
  engine::Label* l = currencies[index].get();
  if (!l) return;
  GameObject* g = l->gameObject();
  Tween::Scale(g, {1.5f, 1.5f, 1.5f}, 0.2f);
  // The delay equals the length of the first tween, so the label grows to 1.5 for 0.2 seconds and
  // then shrinks back to 1 instead of two tweens pulling on the scale at once.
  Tween::Scale(g, {1, 1, 1}, 0.2f).SetDelay(0.2f);
}

void ControlPanel_Script::FreeCoin() {
  if (!Allowed("FreeCoin")) return;
  D().totalCoin += 635;
  PopCurrency(0);
  UpdateCurrenciesUI();
}

void ControlPanel_Script::FreeGem() {
  if (!Allowed("FreeGem")) return;
  D().totalGem += 5;
  PopCurrency(1);
  UpdateCurrenciesUI();
}

void ControlPanel_Script::FreeCT() {
  if (!Allowed("FreeCT")) return;
  D().totalCharacterToken += 10;
  PopCurrency(2);
  UpdateCurrenciesUI();
}

void ControlPanel_Script::FreeVIPtoken() {
  if (!Allowed("FreeVIPtoken")) return;
  // Grants a token only when none is held, so this button never raises the count above one. The
  // sound is the only feedback.
  if (D().vipCharacterToken <= 0) {
    D().vipCharacterToken += 1;
    Sfx("Upgrade1");
  } else {
    Sfx("Error1");
  }
}

// ---------------------------------------------------------------------------------------------
// Run tuning by steps

void ControlPanel_Script::ChasingDangerSpeedButton(int addOrRemove) {
  if (!Allowed("ChasingDangerSpeedButton")) return;
  // 0 raises and 1 lowers the speed, the reverse of DangerIncreaseRate. Any other number changes
  // nothing and just rewrites the label.
  if (addOrRemove == 0) S().chasingDangerSpeed += 0.1f;
  if (addOrRemove == 1) S().chasingDangerSpeed -= 0.1f;
  SetText(chasingDangerSpeed, FloatText(S().chasingDangerSpeed));
}

void ControlPanel_Script::DangerIncreaseRate(int id) {
  if (!Allowed("DangerIncreaseRate")) return;
  if (id == 1) S().chaseingBallsSpeedIncrease += 0.05f;
  if (id == 0) S().chaseingBallsSpeedIncrease -= 0.05f;
  SetText(chaseDangerIncrease, FloatText(S().chaseingBallsSpeedIncrease));
}

void ControlPanel_Script::ChangeJumpPauseDuration(int effect) {
  if (!Allowed("ChangeJumpPauseDuration")) return;
  float& v = S().jumpPauseDuration;
  // 0 shortens the pause and any other number lengthens it. `v` refers to the record itself, so
  // the clamp on the next line keeps the stored value within its limits, and further clicks at a
  // limit have no effect.
  v += effect != 0 ? 0.001f : -0.001f;
  v = std::clamp(v, kJumpPauseMin, kJumpPauseMax);
  Log::Info("Jump Pause: " + FloatText(v));
}

void ControlPanel_Script::TimeControlButton(int hourMinSec) {
  if (!Allowed("TimeControlButton")) return;
  StableGameData& s = S();
  if (hourMinSec == 0)
    s.dailyEventTimeHour = s.dailyEventTimeHour >= 24 ? 0 : s.dailyEventTimeHour + 1;
  // Wraps from 59 to 0 without carrying into the hour; the three parts are set independently.
  if (hourMinSec == 1)
    s.dailyEventTimeMinute = s.dailyEventTimeMinute >= 59 ? 0 : s.dailyEventTimeMinute + 1;
  // Steps of ten that stay below 60: 40 goes to 50, and 50 back to 0. The limit of 48 also covers
  // values off the tens: 48 gives 58, while 49 gives 0.
  if (hourMinSec == 2)
    s.dailyEventTimeSecond = s.dailyEventTimeSecond <= 48 ? s.dailyEventTimeSecond + 10 : 0;
  UpdateTimeSettingNumbers();
}

// ---------------------------------------------------------------------------------------------
// Clocks

void ControlPanel_Script::ResetDailyEvent() {
  if (!Allowed("ResetDailyEvent")) return;
  // Puts the end of the countdown 15 seconds ahead instead of ending it at once, so the running
  // out can be watched on the panel.
  D().dailyEventClock = engine::DeviceClock::Now().AddSeconds(15);
}

void ControlPanel_Script::BypassMatchEventTimer() {
  if (!Allowed("BypassMatchEventTimer")) return;
  // One reading of the clock serves both the new time and the logged span, so the log shows the
  // full ten seconds.
  const engine::DateTime now = engine::DeviceClock::Now();
  D().matchEventNewRoundTime = now.AddSeconds(10);
  Log::Info("Time left to new Match Event round: " +
            SpanText(D().matchEventNewRoundTime.TotalSecondsSince(now)));
}

void ControlPanel_Script::FastforwardMissionsTimer() {
  if (!Allowed("FastforwardMissionsTimer")) return;
  S().missionsTimer = engine::DeviceClock::Now().AddSeconds(10);
}

void ControlPanel_Script::ResetMissionsData() {
  if (!Allowed("ResetMissionsData")) return;
  // The tracker is a separate object that the scene builder creates. Without one the reset is
  // logged as not done.
  if (auto* tracker = MissionManager_Script::instance)
    tracker->TotalReset();
  else
    Log::Warning("Control panel: no mission tracker in this process; missions not reset");
}

void ControlPanel_Script::MissionsTestModeButton() {
  if (!Allowed("MissionsTestModeButton")) return;
  auto* tracker = MissionManager_Script::instance;
  if (!tracker) {
    Log::Warning("Control panel: no mission tracker in this process; test mode unchanged");
    return;
  }
  // This flag belongs to the tracker, not to the save records, and is separate from the one
  // TestModeButton switches.
  tracker->testMode = !tracker->testMode;
  Log::Info(std::string("Missions Test Mode: ") + TrueFalse(tracker->testMode));
}

void ControlPanel_Script::BanBypassButton() {
  if (!Allowed("BanBypassButton")) return;
  // Shortens an existing ban to ten seconds from now and leaves the reported flag as it is. A
  // player who is not reported gets only a log line.
  if (D().reported) {
    D().banLiftTime = engine::DeviceClock::Now().AddSeconds(10);
    Log::Info("Ban Lift Time: " + D().banLiftTime.ToIso8601());
  } else {
    Log::Info("Your are not banned");
  }
}

void ControlPanel_Script::TimerUpdate() {
  const engine::DateTime now = engine::DeviceClock::Now();
  // Once the clock has passed, the label shows a fixed zero text, so no negative time appears.
  // Fractions are cut off: 14.9 seconds left shows as 14.
  if (now <= D().dailyEventClock) {
    const long long left = static_cast<long long>(D().dailyEventClock.TotalSecondsSince(now));
    SetText(dailyEventTimer, engine::ClockText(left, {.separator = " : "}));
  } else {
    SetText(dailyEventTimer, "0 : 0 : 0");
  }
}

// ---------------------------------------------------------------------------------------------
// Test flags

void ControlPanel_Script::TestModeButton() {
  if (!Allowed("TestModeButton")) return;
  D().testMode = !D().testMode;
  // Caption and sprite are redrawn from the record, so the button shows the stored flag.
  TestModeButtonState();
  Pop(ObjectOf(testModeBtn), 1, engine::Ease::OutElastic);
}

void ControlPanel_Script::TutorialSwitch() {
  if (!Allowed("TutorialSwitch")) return;
  D().tutorialPassed = !D().tutorialPassed;
  Tint(tutorialBtn, D().tutorialPassed ? kGreen : kRed);
  Log::Info(std::string("Tutorial Status: ") + TrueFalse(D().tutorialPassed));
  Pop(ObjectOf(tutorialBtn), 1, engine::Ease::OutElastic);
}

void ControlPanel_Script::OnboardingButton() {
  if (!Allowed("OnboardingButton")) return;
  D().onboarding = !D().onboarding;
  Tint(onboardingBtn, D().onboarding ? kGreen : kRed);
}

void ControlPanel_Script::FullSwipeControlButton() {
  if (!Allowed("FullSwipeControlButton")) return;
  S().fullSwipeControl = !S().fullSwipeControl;
  FullSwipeBtnCkeck();
}

void ControlPanel_Script::SwitchSnowyTestMode() {
  if (!Allowed("SwitchSnowyTestMode")) return;
  D().snowyTest = !D().snowyTest;
  Tint(snowyTestBtn, D().snowyTest ? kGreen : kWhite);
  Pop(ObjectOf(snowyTestBtn), 1.17f, engine::Ease::OutBack);
}

void ControlPanel_Script::SnowyDiffLvlSwitch(int buttonID) {
  if (!Allowed("SnowyDiffLvlSwitch")) return;
  // The zone's tables have three levels; another id would index past them in the run.
  if (buttonID < 0 || buttonID > 2) {
    Log::Warning("Control panel: no snowy difficulty button " + std::to_string(buttonID));
    return;
  }
  // Buttons count from 0 and levels from 1: button 2 stores level 3, and DifficultyColours
  // subtracts the one again to find the button.
  D().snowyDiffLevel = buttonID + 1;
  DifficultyColours();
  Log::Info("Snowy Difficulty: " + std::to_string(D().snowyDiffLevel) +
            "   Bear Difficulty: " + std::to_string(D().bearDiffLevel));
}

void ControlPanel_Script::BearDiffLvlSwitch(int buttonID) {
  if (!Allowed("BearDiffLvlSwitch")) return;
  // Checked before the record is written, so a wrong "arg" in the JSON leaves the stored bear
  // level unchanged.
  if (buttonID < 0 || buttonID > 2) {
    Log::Warning("Control panel: no bear difficulty button " + std::to_string(buttonID));
    return;
  }
  D().bearDiffLevel = buttonID + 1;
  DifficultyColours();
  Log::Info("Snowy Difficulty: " + std::to_string(D().snowyDiffLevel) +
            "   Bear Difficulty: " + std::to_string(D().bearDiffLevel));
}

void ControlPanel_Script::SwithBearTimeLimit() {
  if (!Allowed("SwithBearTimeLimit")) return;
  D().timedBear = !D().timedBear;
  Tint(timedBearBtn, D().timedBear ? kGreen : kWhite);
  Pop(ObjectOf(timedBearBtn), 1.17f, engine::Ease::OutBack);
}

void ControlPanel_Script::PlantedKickTries(int amount) {
  if (!Allowed("PlantedKickTries")) return;
  // At least one try is required. This also catches an element without "arg", which arrives as 0.
  if (amount < 1) {
    Log::Warning("Control panel: " + std::to_string(amount) + " free-kick tries refused");
    return;
  }
  D().plantedKickTrieMax = amount;
  Log::Info("Planted Kick Tries: " + std::to_string(amount));
}

// ---------------------------------------------------------------------------------------------
// Display

void ControlPanel_Script::UpdateCurrenciesUI() {
  SetText(currencies[0], std::to_string(D().totalCoin));
  SetText(currencies[1], std::to_string(D().totalGem));
  SetText(currencies[2], std::to_string(D().totalCharacterToken));
}

void ControlPanel_Script::UpdateTimeSettingNumbers() {
  SetText(dailyEventTimeSetting[0], std::to_string(S().dailyEventTimeHour));
  SetText(dailyEventTimeSetting[1], std::to_string(S().dailyEventTimeMinute));
  SetText(dailyEventTimeSetting[2], std::to_string(S().dailyEventTimeSecond));
}

// Shows the values held in the records, not the parsed copies, so an entry that was not accepted
// does not appear here.
void ControlPanel_Script::UpdateFinalizedValuesTexts() {
  for (size_t i = 0; i < kTuningValues.size(); ++i)
    SetText(tuningTexts[i], TuningText(kTuningValues[i], D(), S()));
}

void ControlPanel_Script::ZeroOutTheFields() {
  for (auto& f : tuningFields)
    if (engine::InputField* field = f.get()) field->text = "0";
}

// Refreshes more than its name says: the tutorial and onboarding tints, the play time, the session
// count and the chase increase are redrawn here too, and Start and the reset handlers rely on
// that.
void ControlPanel_Script::TestModeButtonState() {
  const bool on = D().testMode;
  SetText(testModeText, on ? "فعال" : "غیر فعال");
  if (engine::Image* i = testModeBtn.get()) i->sprite = testModeSprites[on ? 1 : 0];
  Tint(tutorialBtn, D().tutorialPassed ? kGreen : kRed);
  Tint(onboardingBtn, D().onboarding ? kGreen : kRed);
  SetText(playingTime, "PLAYING TIME: " + std::to_string(D().playingTime));
  SetText(sessions, "SESSIONS: " + std::to_string(D().gameSessions));
  SetText(chaseDangerIncrease, FloatText(S().chaseingBallsSpeedIncrease));
}

void ControlPanel_Script::FullSwipeBtnCkeck() {
  Tint(fullSwipeBtn, S().fullSwipeControl ? kGreen : kRed);
}

void ControlPanel_Script::SnowyLandControlsUpdate() {
  Tint(snowyTestBtn, D().snowyTest ? kGreen : kWhite);
  DifficultyColours();
  // Unlike the tuning fields, which rest at "0", these two show the stored times. SaveButton
  // parses both on every save, so they need to hold valid numbers even when nobody edits them.
  if (engine::InputField* f = shortTimeInput.get()) f->text = FloatText(S().bearTimeShort);
  if (engine::InputField* f = longTimeInput.get()) f->text = FloatText(S().bearTimeLong);
  Tint(timedBearBtn, D().timedBear ? kGreen : kWhite);
}

void ControlPanel_Script::DifficultyColours() {
  // All six go white first, so the previous choice does not stay green beside the new one.
  for (auto& b : snowyDiffBtns) Tint(b, kWhite);
  for (auto& b : bearDiffBtns) Tint(b, kWhite);
  const int snowy = D().snowyDiffLevel - 1, bear = D().bearDiffLevel - 1;
  // A stored level outside 1 to 3 lights no button: level 0 gives index -1, which the range check
  // keeps away from the array.
  if (snowy >= 0 && snowy < 3) Tint(snowyDiffBtns[snowy], kGreen);
  if (bear >= 0 && bear < 3) Tint(bearDiffBtns[bear], kGreen);
}
