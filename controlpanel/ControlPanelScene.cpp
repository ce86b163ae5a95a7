// "ControlPanelScene": the panel's screen from data/controlpanel/control_panel.json. Each button
// of the list names the handler it calls ("call") and the handler's parameter ("arg" or
// "scene"), so the designers decide which control calls what.
#include <functional>
#include <map>
#include <string>

#include "controlpanel/ControlPanelScenes.h"
#include "controlpanel/ControlPanel_Script.h"
#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"

using engine::GameObject;
using engine::Json;
using engine::ui::Screen;
using namespace engine::data;

namespace {

// Used both to load the screen and as the prefix of the warning about an unknown handler, so a log
// line points at the file to correct.
constexpr const char* kScreenFile = "controlpanel/control_panel.json";

using Handler = std::function<void(ControlPanel_Script&, const Json& element)>;

// Table from the "call" strings of the screen file to the panel's member functions. It is a
// function-local static, built on the first call and shared afterwards. The keys must match the
// JSON letter for letter, odd spellings such as "SwithBearTimeLimit" included: a key changed on
// one side only leaves that control without a handler.
const std::map<std::string, Handler>& Handlers() {
  using P = ControlPanel_Script;
  // Wraps a member function without parameters. The element is accepted and ignored so that both
  // kinds of handler fit the one Handler signature.
  auto plain = [](void (P::*fn)()) -> Handler { return [fn](P& p, const Json&) { (p.*fn)(); }; };
  // Wraps a member function that takes an int, read from the element at click time. An element
  // without "arg" passes 0, which means something different per handler: ChasingDangerSpeedButton
  // raises its value on 0, DangerIncreaseRate lowers it, and PlantedKickTries refuses it.
  auto withArg = [](void (P::*fn)(int)) -> Handler {
    return [fn](P& p, const Json& e) { (p.*fn)(Int(e, "arg", 0)); };
  };
  static const std::map<std::string, Handler> handlers{
      {"SyncSavedVariablesWithInputfileds", plain(&P::SyncSavedVariablesWithInputfileds)},
      {"SaveButton", plain(&P::SaveButton)},
      {"GoToSceneButton",
       [](P& p, const Json& e) { p.GoToSceneButton(Str(e, "scene", "MainMenu_Scene")); }},
      {"ResetDataButton", plain(&P::ResetDataButton)},
      {"ResetBalancingButton", plain(&P::ResetBalancingButton)},
      {"SceneRestartButton", plain(&P::SceneRestartButton)},
      {"FreeCoin", plain(&P::FreeCoin)},
      {"FreeGem", plain(&P::FreeGem)},
      {"FreeCT", plain(&P::FreeCT)},
      {"FreeVIPtoken", plain(&P::FreeVIPtoken)},
      {"ChasingDangerSpeedButton", withArg(&P::ChasingDangerSpeedButton)},
      {"DangerIncreaseRate", withArg(&P::DangerIncreaseRate)},
      {"ChangeJumpPauseDuration", withArg(&P::ChangeJumpPauseDuration)},
      {"TimeControlButton", withArg(&P::TimeControlButton)},
      {"ResetDailyEvent", plain(&P::ResetDailyEvent)},
      {"BypassMatchEventTimer", plain(&P::BypassMatchEventTimer)},
      {"FastforwardMissionsTimer", plain(&P::FastforwardMissionsTimer)},
      {"ResetMissionsData", plain(&P::ResetMissionsData)},
      {"MissionsTestModeButton", plain(&P::MissionsTestModeButton)},
      {"BanBypassButton", plain(&P::BanBypassButton)},
      {"TestModeButton", plain(&P::TestModeButton)},
      {"TutorialSwitch", plain(&P::TutorialSwitch)},
      {"OnboardingButton", plain(&P::OnboardingButton)},
      {"FullSwipeControlButton", plain(&P::FullSwipeControlButton)},
      {"SwitchSnowyTestMode", plain(&P::SwitchSnowyTestMode)},
      {"SnowyDiffLvlSwitch", withArg(&P::SnowyDiffLvlSwitch)},
      {"BearDiffLvlSwitch", withArg(&P::BearDiffLvlSwitch)},
      {"SwithBearTimeLimit", plain(&P::SwithBearTimeLimit)},
      {"PlantedKickTries", withArg(&P::PlantedKickTries)},
      {"LeaveLocked", plain(&P::LeaveLocked)},
  };
  return handlers;
}

// Connects the screen's elements to the panel by their "call" string. An element without one is
// passed over silently, while an unknown one is logged and skipped, so a typing error costs one
// control and the rest still work.
void WireButtons(const Json& doc, const Screen& screen, ControlPanel_Script* panel) {
  // The click callbacks hold this handle instead of the raw pointer and test it on every click, so
  // a click that comes after the panel is gone does nothing.
  const engine::Handle<ControlPanel_Script> h(panel);
  for (const Json& e : Child(doc, "elements")) {
    if (!e.is_object()) continue;
    const std::string call = Str(e, "call", "");
    if (call.empty()) continue;
    const auto it = Handlers().find(call);
    if (it == Handlers().end()) {
      engine::Log::Warning(std::string(kScreenFile) + ": no panel handler \"" + call + "\"");
      continue;
    }
    // The handler and the element are captured by copy, because the document they come from is a
    // local of BuildControlPanelScene and is gone by the time of a click.
    screen.OnClick(Str(e, "name", ""), [h, handler = it->second, element = e] {
      if (auto* p = h.get()) handler(*p, element);
    });
  }
}

// Fills the panel's handles from the element names of the screen file. The array positions matter:
// currencies 0, 1 and 2 are the indexes that UpdateCurrenciesUI writes and PopCurrency animates.
void Bind(const Screen& s, ControlPanel_Script& p) {
  s.Bind(p.currencies[0], "CoinsText");
  s.Bind(p.currencies[1], "GemsText");
  s.Bind(p.currencies[2], "TokensText");
  s.Bind(p.dailyEventTimeSetting[0], "EventHourText");
  s.Bind(p.dailyEventTimeSetting[1], "EventMinuteText");
  s.Bind(p.dailyEventTimeSetting[2], "EventSecondText");
  s.Bind(p.dailyEventTimer, "DailyEventTimerText");
  s.Bind(p.chasingDangerSpeed, "ChaseSpeedText");
  s.Bind(p.chaseDangerIncrease, "ChaseIncreaseText");
  s.Bind(p.playingTime, "PlayingTimeText");
  s.Bind(p.sessions, "SessionsText");
  s.Bind(p.testModeBtn, "TestModeButton");
  s.Bind(p.testModeText, "TestModeButton");  // the button's caption
  s.Bind(p.tutorialBtn, "TutorialButton");
  s.Bind(p.onboardingBtn, "OnboardingButton");
  s.Bind(p.fullSwipeBtn, "FullSwipeButton");
  s.Bind(p.snowyTestBtn, "SnowyTestButton");
  s.Bind(p.timedBearBtn, "TimedBearButton");
  // The number in the element name is the array index, not the difficulty: "SnowyDiffButton0"
  // stands for level 1, since the switch handlers store the index plus one.
  for (int i = 0; i < 3; ++i) {
    s.Bind(p.snowyDiffBtns[i], "SnowyDiffButton" + std::to_string(i));
    s.Bind(p.bearDiffBtns[i], "BearDiffButton" + std::to_string(i));
  }
  s.Bind(p.shortTimeInput, "ShortTimeInput");
  s.Bind(p.longTimeInput, "LongTimeInput");
  s.Bind(p.blocker, "Blocker");
  s.Bind(p.saveBtn, "SaveButton");
  s.Bind(p.resetBtn, "ResetButton");
  s.Bind(p.restartBtn, "RestartButton");
  s.Bind(p.statusText, "StatusText");
  // Element names derive from the tuning table. The row "generalSpeedMax" needs a field
  // "generalSpeedMax", a label "generalSpeedMaxText" and a label "generalSpeedMaxCaption", so
  // renaming a row means renaming three elements in the JSON as well.
  for (size_t i = 0; i < kTuningValues.size(); ++i) {
    s.Bind(p.tuningFields[i], kTuningValues[i].name);
    s.Bind(p.tuningTexts[i], std::string(kTuningValues[i].name) + "Text");
    s.Bind(p.tuningCaptions[i], std::string(kTuningValues[i].name) + "Caption");
  }
}

void BuildControlPanelScene() {
  // The panel may be the first scene of a process (--scene): it brings the objects that live
  // across scenes, the mission tracker its buttons reach included.
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform().localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>();

  // The document stays in use after the screen is built: the panel's settings and the button
  // wiring are read from it below.
  const Json doc = Load(kScreenFile);
  GameObject* canvas = engine::ui::MakeCanvas("ControlPanelCanvas");
  const Screen screen = Screen::Build(doc, canvas, kScreenFile);

  GameObject* controller = GameObject::Create("ControlPanel");
  auto* panel = controller->AddComponent<ControlPanel_Script>();
  // Without a "canSave" entry the panel may save. With false, its changes stay in the records in
  // memory.
  panel->canSave = Bool(doc, "canSave", true);
  const auto sprites = Strings(doc, "testModeSprites");
  // Bounded by both sizes: a short list leaves the remaining sprite names empty, and extra entries
  // are ignored. The order must be off, then on, since TestModeButtonState picks by index.
  for (size_t i = 0; i < panel->testModeSprites.size() && i < sprites.size(); ++i)
    panel->testModeSprites[i] = sprites[i];
  // The panel reaches its labels, fields and blocker only through the handles filled here, so this
  // has to come after the screen is built and the component added.
  Bind(screen, *panel);
  WireButtons(doc, screen, panel);
}

}  // namespace

// Hands the builder to the scene manager under the panel's name, so it has to run before anything
// asks for the scene by that name.
void RegisterControlPanelScenes() {
  engine::SceneManager::Register(kControlPanelSceneName, BuildControlPanelScene);
}
