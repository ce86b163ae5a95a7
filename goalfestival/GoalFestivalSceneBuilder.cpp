// Builds "GoalFestivalScene": the scene's values from data/goalfestival/goalfestival.json and its
// objects from data/goalfestival/goalfestival_screen.json.
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "goalfestival/GoalFestival_Script.h"
#include "goalfestival/GoalfestivalScenes.h"
#include "services/ads/AdsConfig.h"

using engine::GameObject;
using engine::Handle;
namespace ui = engine::ui;
namespace data = engine::data;

namespace {

using Gf = GoalFestival_Script;

template <class F>
std::function<void()> On(Gf* s, F f) {
  return [h = Handle<Gf>(s), f] {
    if (Gf* g = h.get()) f(*g);
  };
}

engine::Prefab ImagePrefab(const std::string& name, const std::string& sprite, engine::Vec2 size) {
  return [name, sprite, size]() -> GameObject* {
    GameObject* g = GameObject::Create(name);
    auto* image = g->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->size = size;
    image->raycastTarget = false;
    return g;
  };
}

void BindTrack(Gf* g, const ui::Screen& s) {
  for (int i = 0; i < Gf::kSteps; ++i) {
    const std::string col = "Step" + std::to_string(i + 1) + "/";
    s.Bind(g->normalRewardButtons[i], col + "NormalRewardButton");
    s.Bind(g->vipRewardButtons[i], col + "VipRewardButton");
    s.Bind(g->normalRewardIcons[i], col + "NormalRewardButton/NormalRewardIcon");
    s.Bind(g->vipRewardIcons[i], col + "VipRewardButton/VipRewardIcon");
    s.Bind(g->normalRewardAmounts[i], col + "NormalRewardButton/NormalRewardAmount");
    s.Bind(g->vipRewardAmounts[i], col + "VipRewardButton/VipRewardAmount");
    s.OnClick(col + "NormalRewardButton", On(g, [i](Gf& x) { x.NormalRewardButton(i); }));
    s.OnClick(col + "VipRewardButton", On(g, [i](Gf& x) { x.VIPRewardButton(i); }));
  }
  s.Bind(g->scroll, "TrackScroll");
  if (engine::ScrollView* v = g->scroll.get()) v->content = s.Need("TrackContent");
  s.Bind(g->secondBlocker, "SecondBlocker");
  s.Bind(g->circularBar, "CircularBar");
  s.Bind(g->circularBarText, "CircularBarText");
  s.Bind(g->ballIcon, "BallIcon");
  s.Bind(g->totalProgressBar, "TotalProgressBar");
  s.Bind(g->finalPrizeBar, "FinalPrizeBar");
  s.Bind(g->finalPrizeText, "FinalPrizeText");
  for (int i = 0; i < 5; ++i) {
    s.Bind(g->chestInfoTexts[i], "ChestInfoText" + std::to_string(i));
    s.Bind(g->chestReceiveTexts[i], "ChestReceiveText" + std::to_string(i));
  }
  s.Bind(g->promptGlow, "PromptGlow");
  g->prizeScreenGlows.push_back(s.Need("FinalPrizeGlow"));
  s.Bind(g->introScreen, "IntroScreen");
  s.Bind(g->vipCharacterDisplay, "VipCharacterDisplay");
  s.Bind(g->specialChestDisplay, "SpecialChestDisplay");
  s.Bind(g->seasonTimerText, "SeasonTimerText");
  s.Bind(g->restartTimerText, "RestartTimerText");
}

void BindClaims(Gf* g, const ui::Screen& s) {
  s.Bind(g->coinText, "CoinText");
  s.Bind(g->gemText, "GemText");
  s.Bind(g->adTokenText, "AdTokenText");
  s.Bind(g->coinIcon, "CoinIcon");
  s.Bind(g->gemIcon, "GemIcon");
  s.Bind(g->uiFX[0], "CoinFX");
  s.Bind(g->uiFX[1], "GemFX");
  s.Bind(g->optionsScreen, "OptionsScreen");
  s.Bind(g->optionsTable, "OptionsTable");
  s.Bind(g->adRequestWaitingScreen, "AdRequestWaitingScreen");
  s.Bind(g->vipInfoScreen, "VipInfoScreen");
  s.Bind(g->promptMessageBox, "PromptMessageBox");
  s.Bind(g->promptRewardGlow, "PromptGlow");
  s.Bind(g->promptMessage, "PromptMessage");
  s.Bind(g->promptRewardAmount, "PromptRewardAmount");
  s.Bind(g->promptRewardIcon, "PromptRewardIcon");
  s.Bind(g->finalPrizeScreen, "FinalPrizeScreen");
  s.Bind(g->starSpawnPoint, "StarSpawnPoint");
  s.Bind(g->starTarget, "StarTarget");
  s.Bind(g->prizeFX, "PrizeFX");

  // The VIP ticket's look follows its animator's "VipActive".
  if (GameObject* ticket = s.Need("VipTicketButton")) {
    auto* anim = ticket->AddComponent<engine::Animator>();
    g->vipTicketAnim = anim;
  }
  // The final-prize screen shows the VIP token or the special chest by its "PrizeType".
  if (GameObject* screen = s.Need("FinalPrizeScreen")) {
    auto* anim = screen->AddComponent<engine::Animator>();
    g->finalPrizeAnim = anim;
  }
}

// Shows the parts of the two screens that their animators' parameters name.
class GoalFestivalLooks_Script : public engine::Component {
 public:
  Handle<engine::Animator> ticketAnim, prizeAnim;
  Handle<GameObject> ticketMark, vipToken, chest;
  void Update() override {
    if (const engine::Animator* a = ticketAnim.get())
      engine::Show(ticketMark, a->GetBool("VipActive"));
    if (const engine::Animator* a = prizeAnim.get()) {
      const int type = a->GetInteger("PrizeType");
      engine::Show(vipToken, type == 0);
      engine::Show(chest, type == 1);
    }
  }
};

void WireDeveloperPanel(Gf* g, const ui::Screen& s) {
  s.Bind(g->developerPanel, "DeveloperPanel");
  s.Bind(g->developerButton, "DeveloperButton");
  s.Bind(g->blocker, "DeveloperBlocker");
  s.Bind(g->developerGoalsText, "DeveloperGoalsText");
  s.Bind(g->bypassButtons[0], "ByPassGoalButton1");
  s.Bind(g->bypassButtons[1], "ByPassGoalButton5");
  s.Bind(g->saveButton, "SaveButton");
  s.Bind(g->eventTimeButton, "SetEventTimeButton");
  s.Bind(g->restartTimeButton, "SetRestartTimeButton");
  s.Bind(g->fastForwardButton, "FastForwardButton");
  s.Bind(g->eventTimeFields[0], "EventDaysField");
  s.Bind(g->eventTimeFields[1], "EventHoursField");
  s.Bind(g->eventTimeFields[2], "EventMinutesField");
  s.Bind(g->restartTimeFields[0], "RestartMinutesField");
  s.Bind(g->restartTimeFields[1], "RestartSecondsField");
  s.OnClick("DeveloperButton", On(g, [](Gf& x) {
              if (GameObject* p = x.developerPanel.get()) p->SetActive(!p->activeSelf());
            }));
  s.OnClick("DeveloperClose", On(g, [](Gf& x) { engine::Show(x.developerPanel, false); }));
  s.OnClick("ByPassGoalButton1", On(g, [](Gf& x) { x.ByPassGoal(1); }));
  s.OnClick("ByPassGoalButton5", On(g, [](Gf& x) { x.ByPassGoal(5); }));
  s.OnClick("SaveButton", On(g, [](Gf& x) { x.SaveButton(); }));
  s.OnClick("SetEventTimeButton", On(g, [](Gf& x) { x.SetEventTime(); }));
  s.OnClick("SetRestartTimeButton", On(g, [](Gf& x) { x.SetRestartTime(); }));
  s.OnClick("FastForwardButton", On(g, [](Gf& x) { x.GoalFestFastForward(); }));
}

void WireButtons(Gf* g, const ui::Screen& s, int vipTicketStoreSection) {
  s.OnClick("BackButton", On(g, [](Gf& x) { x.GoToSceneButton("MainMenu_Scene"); }));
  s.OnClick("CoinStoreButton", On(g, [](Gf& x) { x.StoreQuickButton(1); }));
  s.OnClick("GemStoreButton", On(g, [](Gf& x) { x.StoreQuickButton(2); }));
  s.OnClick("CloseIntroButton", On(g, [](Gf& x) {
              x.CloseIntroScreenButton();
              engine::Show(x.introScreen, false);
            }));
  s.OnClick("AdButton", On(g, [](Gf& x) { x.AdButton(); }));
  s.OnClick("AdTokenButton", On(g, [](Gf& x) { x.AdTokenButton(); }));
  s.OnClick("OptionsClose", On(g, [](Gf& x) { engine::Show(x.optionsScreen, false); }));
  s.OnClick("VipTicketButton", On(g, [](Gf& x) { x.VipTicketButton(); }));
  s.OnClick("VipInfoShopButton",
            On(g, [vipTicketStoreSection](Gf& x) { x.StoreQuickButton(vipTicketStoreSection); }));
  s.OnClick("VipInfoClose", On(g, [](Gf& x) { engine::Show(x.vipInfoScreen, false); }));
  Handle<GameObject> chestInfo(s.Obj("ChestInfoScreen"));
  s.OnClick("SpecialChestInfoButton", [chestInfo] { engine::Show(chestInfo, true); });
  s.OnClick("ChestInfoClose", [chestInfo] { engine::Show(chestInfo, false); });
  s.OnClick("ReceiveFinalPrizeButton", On(g, [](Gf& x) { x.ReceiveVipCharacterToken(); }));
}

void BuildGoalFestivalScene() {
  const engine::Json values = data::Load("goalfestival/goalfestival.json");
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform().localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;

  GameObject* canvas = ui::MakeCanvas("GoalFestivalCanvas");
  auto* g = GameObject::Create("GoalFestival")->AddComponent<Gf>();
  const ui::Screen screen = ui::Screen::Load("goalfestival/goalfestival_screen.json", canvas);

  g->canSave = data::Bool(values, "canSave", true);
  g->scrollMoveAmount = data::Float(values, "scrollMoveAmount", g->scrollMoveAmount);
  const std::vector<std::string> looks = data::Strings(values, "rewardButtonsSprites");
  for (size_t i = 0; i < looks.size() && i < 2; ++i) g->rewardButtonsSprites[i] = looks[i];
  g->rewardTypeIcon = data::Strings(values, "rewardTypeIcon");
  if (g->rewardTypeIcon.size() < 9)
    engine::Log::Error("Goal festival data: rewardTypeIcon needs 9 icons (kinds 0-7, VIP token)");
  g->starButtonsID = data::Ints(values, "starButtonsID");
  g->adZoneId = ads::AdsConfig::Shipped().ZoneId(data::Str(values, "adZone", "GoalFestivalScene"));
  if (g->adZoneId.empty()) engine::Log::Error("Goal festival: its advert zone is not configured");
  const engine::Vec2 starSize = data::V2(values, "starSize", {40, 40});
  const std::string icons8 = g->rewardTypeIcon.size() > 2 ? g->rewardTypeIcon[2] : "GfIconStar";
  g->starObject = ImagePrefab("FlyingStar", icons8, starSize);
  g->starEffect = ImagePrefab("StarEffect", data::Str(values, "starEffectSprite", "GfSparkle"),
                              {1, 1});

  BindTrack(g, screen);
  BindClaims(g, screen);
  WireDeveloperPanel(g, screen);
  WireButtons(g, screen, data::Int(values, "vipTicketStoreSection", 2));

  auto* looksScript = GameObject::Create("GoalFestivalLooks")->AddComponent<GoalFestivalLooks_Script>();
  looksScript->ticketAnim = g->vipTicketAnim;
  looksScript->prizeAnim = g->finalPrizeAnim;
  screen.Bind(looksScript->ticketMark, "VipTicketActive");
  screen.Bind(looksScript->vipToken, "FinalPrizeVipToken");
  screen.Bind(looksScript->chest, "FinalPrizeChest");
}

}  // namespace

void RegisterGoalfestivalScenes() {
  engine::SceneManager::Register("GoalFestivalScene", BuildGoalFestivalScene);
}
