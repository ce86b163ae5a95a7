// The events scene "EventsScene": its values from data/eventsscene/events_scene.json, the match
// event's tables from data/events/match_event.json and its objects from
// data/eventsscene/events_screen.json.
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MatchEventData.h"
#include "core/MenuEventsLink.h"
#include "core/MissionManager_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "eventsscene/EventsSceneScenes.h"
#include "eventsscene/EventsScene_Script.h"
#include "eventsscene/SelfTurnOff_Script.h"
#include "services/ads/AdsConfig.h"

using engine::GameObject;
using engine::Handle;
namespace ui = engine::ui;
namespace data = engine::data;

namespace {

using Scene = Handle<EventsScene_Script>;

// Wraps a scene action as a click callback. It captures a handle instead of the raw pointer, so a
// click that arrives when the handle no longer yields the script does nothing. The action f is
// copied into the callback and must not hold references to locals of the caller.
template <class F>
std::function<void()> On(EventsScene_Script* s, F f) {
  return [h = Scene(s), f] {
    if (EventsScene_Script* e = h.get()) f(*e);
  };
}

// Fills the script's fields with objects of the loaded screen, looked up by name. The strings are
// the link to the screen's data, so a renamed object must be renamed here too, and some names are
// used again by WireButtons and SetUpEndCeremony.
void BindScreen(EventsScene_Script* e, const ui::Screen& s) {
  s.Bind(e->playerNameText, "PlayerNameText");
  // The picture is appended only when it is found, so this adds no null entry to the list.
  if (auto* pic = s.Get<ProfilePic_Script>("PlayerProfilePic")) e->playerPrifilePics.push_back(pic);
  s.Bind(e->coinCounter, "CoinCounter");
  s.Bind(e->gemCounter, "GemCounter");
  s.Bind(e->characterTokenCounter, "CharacterTokenCounter");
  s.Bind(e->adTokenCounter, "AdTokenCounter");
  s.Bind(e->eventTitle[0], "EventTitle0");
  s.Bind(e->eventTitle[1], "EventTitle1");
  s.Bind(e->selectBtn, "SelectButton");
  s.Bind(e->dailyEventRoadmap, "DailyEventRoadmap");
  s.Bind(e->eventInfoPaper, "EventInfoPaper");
  s.Bind(e->roadmapDefaultMessage, "RoadmapDefaultMessage");
  s.Bind(e->eventTotalScoreText, "EventTotalScoreText");
  s.Bind(e->scoreToNextReward, "ScoreToNextReward");
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    s.Bind(e->rewardsIcons[i], "RewardIcon" + n);
    s.Bind(e->rewardsAmountsText[i], "RewardAmount" + n);
    s.Bind(e->roadmapGoals[i], "RoadmapGoal" + n);
    // i is captured by value, so each goal keeps its own index after the loop ends: a click on
    // RoadmapGoal3 calls RewardButton(3).
    s.OnClick("RoadmapGoal" + n, On(e, [i](EventsScene_Script& x) { x.RewardButton(i); }));
  }
  for (int i = 0; i < 5; ++i) s.Bind(e->roadmapBars[i], "RoadmapBar" + std::to_string(i));
  s.Bind(e->paperGlowImage, "PaperGlow");
  // The alert signs and alert numbers share one order, 0 for the daily tab and 1 for the match
  // tab; keep the two arrays in step.
  s.Bind(e->eventAlertSign[0], "DailyTabButtonAlert");
  s.Bind(e->eventAlertSign[1], "MatchTabButtonAlert");
  s.Bind(e->eventAlertNumber[0], "DailyTabButtonAlertNumber");
  s.Bind(e->eventAlertNumber[1], "MatchTabButtonAlertNumber");
  s.Bind(e->timerText, "TimerText");
  s.Bind(e->nextRoundTimeText, "NextRoundTimeText");
  s.Bind(e->doubleRewardShine, "DoubleRewardShine");
  s.Bind(e->matchEventRotatingGlow, "MatchEventRotatingGlow");
  s.Bind(e->promptGlow, "PromptGlow");
  // The order fixes the indexes: TrophyGlow goes in before EndCeremonyGlow. The second object is
  // also handed to the end ceremony's helper as a rotating object.
  e->trophyGlow.push_back(s.Need("TrophyGlow"));
  e->trophyGlow.push_back(s.Need("EndCeremonyGlow"));

  // Claims.
  s.Bind(e->doubleRewardScreen, "DoubleRewardScreen");
  s.Bind(e->doubleRewardTable, "DoubleRewardTable");
  s.Bind(e->doubleSection, "DoubleSection");
  for (int i = 0; i < 3; ++i) s.Bind(e->doubleRewardIcons[i], "DoubleRewardIcon" + std::to_string(i));
  // This name has no digit and is a different object from RewardAmount0 to RewardAmount9, which
  // are bound in the roadmap loop above.
  s.Bind(e->rewardAmount, "RewardAmount");
  s.Bind(e->doubleRewardAmount, "DoubleRewardAmount");
  s.Bind(e->adTokenField, "AdTokenField");
  s.Bind(e->adRequestWaitingScreen, "AdRequestWaitingScreen");
  s.Bind(e->promptMessageBox, "PromptMessageBox");
  s.Bind(e->promptMessage, "PromptMessage");
  s.Bind(e->promptRewardIcon, "PromptRewardIcon");
  s.Bind(e->promptRewardAmount, "PromptRewardAmount");
  s.Bind(e->coinIcon, "CoinIcon");
  s.Bind(e->gemIcon, "GemIcon");
  s.Bind(e->uiFX[0], "CoinFX");
  s.Bind(e->uiFX[1], "GemFX");

  // Match tab.
  for (int i = 0; i < 3; ++i) {
    // The three rows repeat the same child names, so the row prefix tells them apart: for i = 1
    // the trophy is looked up as "MatchRow1/Trophy". The ceremony flags below have no row prefix
    // and carry the index at the end of their name instead.
    const std::string row = "MatchRow" + std::to_string(i) + "/";
    s.Bind(e->trophies[i], row + "Trophy");
    s.Bind(e->playerFlags[i], row + "PlayerFlag");
    s.Bind(e->rivalsFlags[i], row + "RivalFlag");
    s.Bind(e->matchGoals[i], row + "MatchGoals");
    s.Bind(e->matchResults[i], row + "MatchResult");
    s.Bind(e->rivalsNamesText[i], row + "RivalName");
    s.Bind(e->startCeremonyFlags[i], "StartCeremonyFlag" + std::to_string(i));
    s.Bind(e->endCeremonyFlags[i], "EndCeremonyFlag" + std::to_string(i));
  }
  s.Bind(e->matchDescriptionText[0], "MatchDescription0");
  s.Bind(e->matchDescriptionText[1], "MatchDescription1");
  s.Bind(e->matchPointBar, "MatchPointBar");
  s.Bind(e->matchPointText, "MatchPointText");
  s.Bind(e->matchEventRoadmap, "MatchEventRoadmap");
  s.Bind(e->waitingPage, "WaitingPage");
  s.Bind(e->rewardPage, "RewardPage");
  s.Bind(e->matchEventNextMatchInfo, "MatchEventNextMatchInfo");
  s.Bind(e->matchEventCeremony, "MatchEventCeremony");
  s.Bind(e->matchEventEndCeremony, "MatchEventEndCeremony");
  s.Bind(e->playersRankText, "PlayersRankText");
  s.Bind(e->rewardsScreen, "RewardsScreen");
  s.Bind(e->rewardsScreenTitle, "RewardsScreenTitle");
  for (int i = 0; i < 4; ++i)
    s.Bind(e->matchEventRewardsText[i], "MatchRewardAmount" + std::to_string(i));
  s.Bind(e->matchEventFinalTrophy, "MatchEventFinalTrophy");
  s.Bind(e->matchEventGuide, "MatchEventGuide");
}

// Ties the fixed buttons to methods of the scene script through On. The roadmap goals are not
// here, since BindScreen wires them in the loop that binds them.
void WireButtons(EventsScene_Script* e, const ui::Screen& s) {
  s.OnClick("DailyTabButton", On(e, [](EventsScene_Script& x) { x.EventButtons(kDailyEventName); }));
  s.OnClick("MatchTabButton", On(e, [](EventsScene_Script& x) { x.EventButtons(kMatchEventName); }));
  s.OnClick("BackButton", On(e, [](EventsScene_Script& x) { x.BackButton(); }));
  // The argument tells the two store shortcuts apart: 1 comes from the coin button, 2 from the gem
  // button.
  s.OnClick("CoinStoreButton", On(e, [](EventsScene_Script& x) { x.StoreQuickButton(1); }));
  s.OnClick("GemStoreButton", On(e, [](EventsScene_Script& x) { x.StoreQuickButton(2); }));
  s.OnClick("PlainClaimButton", On(e, [](EventsScene_Script& x) { x.ReceiveReward(0); }));
  s.OnClick("WatchAdButton", On(e, [](EventsScene_Script& x) { x.WatchAdButton(); }));
  s.OnClick("AdTokenButton", On(e, [](EventsScene_Script& x) { x.AdTokenButton(); }));
  // Closing just hides the panel and calls no claim method. The field is read at click time, so it
  // need not be bound when the button is wired.
  s.OnClick("DoubleRewardClose", On(e, [](EventsScene_Script& x) {
              if (GameObject* g = x.doubleRewardScreen.get()) g->SetActive(false);
            }));
  s.OnClick("SelectButton", On(e, [](EventsScene_Script& x) { x.SelectEventButton(); }));
  s.OnClick("StartMatchEventButton",
            On(e, [](EventsScene_Script& x) { x.ActivatematchEventButton(); }));
  s.OnClick("OpenRewardsButton", On(e, [](EventsScene_Script& x) { x.OpenRewardsScreenButton(); }));
  s.OnClick("ReceiveMatchRewardsButton",
            On(e, [](EventsScene_Script& x) { x.ReceiveMatchEventRewardsButton(); }));
  s.OnClick("MatchEventGuideClose", On(e, [](EventsScene_Script& x) {
              if (GameObject* g = x.matchEventGuide.get()) g->SetActive(false);
            }));
}

// The end ceremony's helper and clip: the place when it starts, the close at the clip's end.
void SetUpEndCeremony(EventsScene_Script* e, const ui::Screen& s, float seconds, float pulse,
                      float glowSpeed) {
  GameObject* ceremony = s.Need("MatchEventEndCeremony");
  // Without the ceremony object no helper or clip is made, and the rest of the scene is still
  // built.
  if (!ceremony) return;
  auto* anim = ceremony->AddComponent<engine::Animator>();
  auto* helper = ceremony->AddComponent<SelfTurnOff_Script>();
  helper->anim = anim;
  helper->eventsScene_Script = e;
  // The pictures go in by podium index 0, 1, 2, so the position in the list matches the number in
  // the object's name.
  for (int i = 0; i < 3; ++i) helper->playerProfilePics.push_back(s.Need("PodiumPicture" + std::to_string(i)));
  helper->rotatingObjects.push_back(s.Need("EndCeremonyGlow"));
  helper->rotationSpeed = glowSpeed;
  helper->slowPulseObjects.push_back(s.Need("EndCeremonyRankText"));
  // Goes with the object pushed just above: the two lists are filled in pairs, so another pulsing
  // object needs its own size at the same position.
  helper->slowPulseSize.push_back(pulse);
  // The state's name ties the clip together: both events and the Play call below use the same
  // string, so a change has to reach all four.
  anim->AddState("EndCeremony", seconds);
  // Early in the clip the podium's title shows the place the helper worked out when it started.
  Handle<engine::Label> rank = s.Get<engine::Label>("EndCeremonyRankText");
  // The time is a tenth of the clip, so a 6 second clip shows the place at 0.6 seconds and longer
  // clips move it along. The callback holds handles to the helper and the label and checks them
  // separately: without the label the sound still plays, and without the helper the text is made
  // for place 0.
  anim->AddEvent("EndCeremony", seconds * 0.1f, [h = Handle<SelfTurnOff_Script>(helper), rank] {
    if (engine::Label* l = rank.get())
      l->SetText(MatchEventData::PlaceText(h.get() ? h->place : 0));
    if (auto* x = h.get()) x->SFX("DaDaaaa");
  });
  // Placed at the clip's full length, so a change of endCeremonySeconds also moves the moment the
  // ceremony closes.
  anim->AddEvent("EndCeremony", seconds, [h = Handle<SelfTurnOff_Script>(helper)] {
    if (auto* x = h.get()) x->EndTheCeremony();
  });
  anim->Play("EndCeremony");
}

// Builds the scene from the outside in: the manager objects and camera, then the canvas, the
// controller script and the screen loaded onto that canvas. The script then gets its numbers and
// tables, and last its screen objects, buttons and end ceremony. Those last steps need both the
// script and the screen, so they cannot move above the load.
void BuildEventsScene() {
  const engine::Json values = data::Load("eventsscene/events_scene.json");
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform().localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;

  GameObject* canvas = ui::MakeCanvas("EventsSceneCanvas");
  GameObject* controller = GameObject::Create("EventsScene");
  auto* e = controller->AddComponent<EventsScene_Script>();
  const ui::Screen screen = ui::Screen::Load("eventsscene/events_screen.json", canvas);

  e->fillingSpeed = data::Positive(data::Float(values, "fillingSpeed", 120), 120,
                                   "events scene fillingSpeed");
  e->delay = data::Float(values, "delay", 0.01f);
  e->canSave = data::Bool(values, "canSave", true);
  // The scene's data holds a zone name, and the advert settings turn it into the id kept here. An
  // empty id is logged and the build carries on.
  e->adZoneId = ads::AdsConfig::Shipped().ZoneId(data::Str(values, "adZone", "EventsScene"));
  if (e->adZoneId.empty()) engine::Log::Error("Events scene: its advert zone is not configured");
  e->rewardsSprites = data::Strings(values, "rewardsSprites");
  // Too few icons are reported but not filled in: the list stays as short as the data made it.
  if (e->rewardsSprites.size() < 7)
    engine::Log::Error("Events scene data: rewardsSprites needs 7 icons (kinds 0-6)");
  const std::vector<std::string> marks = data::Strings(values, "roadmapGoalsSprites");
  // At most three marks are copied. Extra entries are ignored, and with fewer the remaining slots
  // keep the value they had.
  for (size_t i = 0; i < marks.size() && i < 3; ++i) e->roadmapGoalsSprites[i] = marks[i];

  const MatchEventData& m = MatchEventData::Shipped();
  // Flags and names are pushed together, so one index means the same country in both lists.
  // Skipping an entry in just one of them would pair later flags with wrong names.
  for (const MatchCountry& c : m.countries) {
    e->countriesFlags.push_back(c.flag);
    e->countriesNames.push_back(c.name);
  }
  // placeRewards counts from 0, so first place is at index 0 and third place at index 2.
  e->firstPlaceRewards = m.placeRewards[0];
  e->secondPlaceRewards = m.placeRewards[1];
  e->thirdPlaceRewards = m.placeRewards[2];
  e->matchDescription = m.matchDescription;
  e->finalTrophySprites = m.finalTrophySprites;

  BindScreen(e, screen);
  WireButtons(e, screen);
  // The fallbacks are a 6 second clip, a pulse size of 1.15 and a glow speed of -40, used when the
  // scene's data lacks the key.
  SetUpEndCeremony(e, screen, data::Float(values, "endCeremonySeconds", 6),
                   data::Float(values, "slowPulseSize", 1.15f),
                   data::Float(values, "glowRotationSpeed", -40));
}

}  // namespace

// BuildEventsScene is local to this source, so this call is how the scene manager gets it. Nothing
// is built by the function itself beyond handing over the name and the builder.
void RegisterEventsSceneScenes() { engine::SceneManager::Register("EventsScene", BuildEventsScene); }
