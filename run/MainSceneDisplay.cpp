// The run scene's screen interface. Every element is listed in the scene data ("ui", an element
// list built by the interface kit); this file wires the run's references and buttons by name.
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UiKit.h"
#include "run/GameLogic.h"
#include "run/Joystick.h"
#include "run/MainSceneParts.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/RunData.h"
#include "run/ScreenFlash.h"
#include "run/UI_Manager.h"

using namespace engine;
using namespace rundata;

namespace mainscene {

namespace {

// Teaches the interface kit the "joystick" element, so it has to run before the element lists are
// built. The fallback values equal the Joystick fields' own defaults.
void RegisterJoystickKind() {
  ui::Screen::RegisterKind("joystick", [](GameObject& g, const Json& e) {
    auto* j = g.AddComponent<Joystick>();
    j->radius = Float(e, "radius", 60);
    j->horizontalAxisOn = Bool(e, "horizontal", true);
  });
}

// Looks for T on the named object first and then among its children, so a name may point at a
// holder around the real component. An unknown name or an absent component gives an empty handle
// without a log entry, so users of these handles have to check them.
template <class T>
Handle<T> Comp(const Named& n, const std::string& name) {
  auto it = n.find(name);
  if (it == n.end()) return {};
  T* c = it->second->GetComponent<T>();
  if (!c) c = it->second->GetComponentInChildren<T>(true);
  return c;
}

Handle<GameObject> Obj(const Named& n, const std::string& name) {
  auto it = n.find(name);
  return it == n.end() ? Handle<GameObject>() : Handle<GameObject>(it->second);
}

// Warns both when the name is unknown and when the element has no Button on it or below it; the
// rest of the wiring goes on.
void OnClick(const Named& n, const std::string& name, std::function<void()> fn) {
  if (auto b = Comp<Button>(n, name); b.get())
    b->AddListener(std::move(fn));
  else
    Log::Warning("Run scene data: no button \"" + name + "\"");
}

}  // namespace

// Builds both canvases, fills GameLogic's display references by name, then attaches the button
// handlers. The returned map is what WireInRunDisplay and WireDisplayToPlayer search later, so
// this runs before them. UI_Manager is created here because WireInRunDisplay does nothing without
// it.
Named BuildDisplay(GameLogic& gl, const Json& doc) {
  GameObject* uiGo = GameObject::Create("UI_Manager");
  gl.uiManager = uiGo->AddComponent<UI_Manager>();

  // Two canvases: the counters and controls below the ball phase's (12) and the snowy zone's (14)
  // displays, and the prompts, alerts and screens (the pause screen among them) above those
  // and above the events' match panel (20).
  GameObject* canvasGo = GameObject::Create("RunCanvas");
  canvasGo->AddComponent<Canvas>()->sortingOrder = 10;
  RegisterJoystickKind();
  Named named = ui::Screen::Build(Child(doc, "ui"), canvasGo, "Run scene data").objects();
  GameObject* overlayGo = GameObject::Create("RunOverlayCanvas");
  overlayGo->AddComponent<Canvas>()->sortingOrder = 30;
  const Named overlay =
      ui::Screen::Build(Child(doc, "overlay"), overlayGo, "Run scene data").objects();
  // emplace does not replace an existing entry. An overlay element with a duplicate name is still
  // built, but the wiring below cannot reach it by that name.
  for (const auto& [name, obj] : overlay)
    if (!named.emplace(name, obj).second)
      Log::Error("Run scene data: \"" + name + "\" is in both ui and overlay; the ui one is used");

  gl.scoreText = Comp<Label>(named, "ScoreText");
  gl.coinsText = Comp<Label>(named, "CoinsText");
  gl.totalCoinText = Comp<Label>(named, "TotalCoinText");
  gl.totalGemText = Comp<Label>(named, "TotalGemText");
  gl.goalsText = Comp<Label>(named, "GoalsText");
  gl.heartsLeftText = Comp<Label>(named, "HeartsLeftText");
  gl.currencies = {Comp<Label>(named, "TotalCoinText"), Comp<Label>(named, "TotalGemText")};
  gl.alertSigns = {Obj(named, "EventsAlert")};
  gl.alertNumbers = {Comp<Label>(named, "EventsAlert")};
  // The order of this list, like that of the other lists below, is the order of the names here,
  // and a name not found still takes its place as an empty handle.
  for (const char* n : {"StartButton", "CurrencyPanel", "EventsBadge", "MenuTitle", "RunHud",
                        "InstantExitButton"})
    gl.mainMenuElements.push_back(Obj(named, n));
  gl.bypassingTools = {Obj(named, "DeveloperTools")};
  gl.bypassToolsList = Obj(named, "DeveloperToolList");
  gl.pauseMenu = Obj(named, "PauseMenu");
  gl.pauseMenuButtons = Obj(named, "PauseMenuButtons");
  gl.pauseBtn = Obj(named, "PauseButton");
  gl.instantExitBTN = Obj(named, "InstantExitButton");
  gl.endTheRunImage = Comp<Image>(named, "EndRunButton");
  gl.endTheRunSprites = {"EndRunButton", "EndRunButtonOff"};
  gl.touchBlocker = Obj(named, "TouchBlocker");
  gl.gameOverBox = Obj(named, "GameOverBox");
  gl.reviveScreen = Obj(named, "ReviveScreen");
  gl.reviverTimerImage = Comp<Image>(named, "ReviveTimer");
  // The window itself is entry 0 here, so WatchButton is entry 1. In consumablesBtnPivots below,
  // which leaves the window out, WatchButton is entry 0.
  for (const char* n : {"ConsumablesWindow", "WatchButton", "MultiplierButton", "HeartButton"})
    gl.consumablesButtons.push_back(Obj(named, n));
  gl.livesDisplay = Obj(named, "LivesDisplay");
  gl.dashMeterObj = Obj(named, "DashMeter");
  gl.dashMeter = Comp<Image>(named, "DashMeterFill");
  gl.dashButton = Obj(named, "DashButton");
  // The consumables window's counts, effects and bars, and the run's power-up timers and bonuses.
  gl.consumableQuantity = {Comp<Label>(named, "WatchQuantity"),
                           Comp<Label>(named, "MultiplierQuantity"),
                           Comp<Label>(named, "HeartQuantity")};
  // The heart has no effect label; the empty third entry keeps this list as long as
  // consumableQuantity, with the same item at each index.
  gl.consumableEffect = {
      Comp<Label>(named, "WatchEffect"), Comp<Label>(named, "MultiplierEffect"), {}};
  gl.watchConsumableBars = {Comp<Image>(named, "WatchBar0"), Comp<Image>(named, "WatchBar1")};
  gl.multiplierConsumableBars = {Comp<Image>(named, "MultiplierBar0"),
                                 Comp<Image>(named, "MultiplierBar1")};
  gl.extraLifeConsumableBars = {Comp<Image>(named, "ExtraLifeBar0"),
                                Comp<Image>(named, "ExtraLifeBar1")};
  for (const char* n : {"WatchButton", "MultiplierButton", "HeartButton"})
    gl.consumablesBtnPivots.push_back(Obj(named, n));
  // Element names are put together from the prefix: "Shield" finds "ShieldMeter" and
  // "ShieldMeterJuice". Both lists grow together, so one index means the same power-up in each.
  for (const char* n : {"Shield", "Magnet", "CoinX2"}) {
    gl.powerupsMeters.push_back(Obj(named, std::string(n) + "Meter"));
    gl.powerupsMeterJuice.push_back(Comp<Image>(named, std::string(n) + "MeterJuice"));
  }
  // The multiplier comes first, so the shield is entry 1 here but entry 0 in powerupsBonusTimeText
  // and the meters.
  for (const char* n : {"MultiplierIcon", "ShieldTimeIcon", "MagnetTimeIcon", "CoinX2TimeIcon"})
    gl.consumablesUiIcons.push_back(Obj(named, n));
  gl.multiplierBonusAmount = Comp<Label>(named, "MultiplierIconText");
  for (const char* n : {"ShieldTimeIconText", "MagnetTimeIconText", "CoinX2TimeIconText"})
    gl.powerupsBonusTimeText.push_back(Comp<Label>(named, n));
  gl.actionButtonsHolder = Obj(named, "ActionButtons");
  gl.joysticks = {Obj(named, "Joysticks")};
  gl.joystickBoth = Comp<Joystick>(named, "JoystickBoth");
  gl.joystickVertical = Comp<Joystick>(named, "JoystickVertical");
  gl.flasher = Comp<Image>(named, "Flasher");
  // The flasher's animator is made in code, with each trigger named after the state it starts.
  // Without a "Flasher" element, flasherAnim is not set here.
  if (GameObject* f = Obj(named, "Flasher").get()) {
    auto* a = f->AddComponent<Animator>();
    a->AddState("Idle", 1, true);
    a->AddState("Flash", 0.3f);
    a->AddState("HalfFlash", 0.25f);
    a->AddTriggerTransition("Flash", "Flash");
    a->AddTriggerTransition("HalfFlash", "HalfFlash");
    a->Play("Idle");
    f->AddComponent<ScreenFlash>();
    gl.flasherAnim = a;
  }
  gl.screenFadedGradient = {Comp<Image>(named, "BorderLeft"), Comp<Image>(named, "BorderRight")};

  // The handlers run long after this function has returned, so they copy this pointer; the
  // GameLogic has to outlive the buttons.
  GameLogic* g = &gl;
  OnClick(named, "StartButton", [g] { g->StartButton(); });
  // The pause menu belongs to the buttons: tip pages pause the run too, without the menu.
  OnClick(named, "PauseButton", [g] {
    g->PauseTheGame();
    if (auto* m = g->pauseMenu.get()) m->SetActive(true);
  });
  // Undoes the pause button's steps in reverse: the menu goes away first, then the run resumes.
  OnClick(named, "ResumeButton", [g] {
    if (auto* m = g->pauseMenu.get()) m->SetActive(false);
    g->ResumeTheGame();
  });
  OnClick(named, "EndRunButton", [g] { g->EndTheRunButton(); });
  OnClick(named, "InstantExitButton", [g] { g->InstantExit(); });
  OnClick(named, "EventsBadge", [g] { g->DailyEventTimeChecker(); });
  // The numbers 0, 1 and 2 follow the watch, multiplier, heart order that consumableQuantity and
  // consumablesBtnPivots use.
  OnClick(named, "WatchButton", [g] { g->ConsumablesButton(0); });
  OnClick(named, "MultiplierButton", [g] { g->ConsumablesButton(1); });
  OnClick(named, "HeartButton", [g] { g->ConsumablesButton(2); });
  // The footballer is built after the display, so this handle and the body's below are read at
  // each press and not captured now. A press without a player does nothing.
  OnClick(named, "DashButton", [g] {
    if (auto* p = g->player_Script.get()) p->DashButton();
  });
  OnClick(named, "JumpButton", [g] {
    if (auto* b = g->playerScript_A.get()) b->JumpButton();
  });
  OnClick(named, "SlideButton", [g] {
    if (auto* b = g->playerScript_A.get()) b->SlideButton();
  });
  OnClick(named, "FreeCoinButton", [g] { g->FreeCoin(); });
  OnClick(named, "FreeScoreButton", [g] { g->FreeScore(); });
  OnClick(named, "BypassObstaclesButton", [g] { g->BypassObstacles(); });
  OnClick(named, "DeveloperTools", [g] { g->BypassToolsButton(); });

  return named;
}

// Has to run after BuildPlayer: without a body in playerScript_A it returns with nothing wired.
// The body gets each button twice, as the object and as its Image.
void WireDisplayToPlayer(GameLogic& gl, const Named& named) {
  // The standard scheme's on-screen jump and slide buttons belong to the body.
  if (auto* body = gl.playerScript_A.get()) {
    body->jumpButton = Obj(named, "JumpButton");
    body->slideButton = Obj(named, "SlideButton");
    body->jumpButtonImage = Comp<Image>(named, "JumpButton");
    body->slideButtonImage = Comp<Image>(named, "SlideButton");
  }
}

}  // namespace mainscene
