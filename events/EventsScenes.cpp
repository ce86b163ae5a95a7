#include "events/EventsScenes.h"

#include <string>

#include "engine/ui/UiKit.h"

using engine::GameObject;
using namespace engine::ui;

namespace {

constexpr const char* kIconSprites[EventsManager_Script::kUnclaimedIconCount] = {
    "RewardIconCoin",  "RewardIconGem",    "RewardIconWatch", "RewardIconMultiplier",
    "RewardIconHeart", "RewardIconTicket", "RewardIconToken"};

// The message box of a round's unclaimed rewards: seven icons with their amounts and the receive
// button, all hidden until the box opens.
void BuildMessageBox(EventsManager_Script* events, GameObject* canvas) {
  GameObject* box = GameObject::Create("DailyRewardsMessageBox", canvas);
  MakeImage("DailyRewardsBlocker", box, {0, 0, 0}, {4000, 4000}, "ScreenDimmer")->raycastTarget =
      true;
  MakeImage("DailyRewardsPanel", box, {0, 0, 0}, {760, 400}, "EventsMessageBox");
  for (int i = 0; i < EventsManager_Script::kUnclaimedIconCount; ++i) {
    const float x = -300.0f + 100.0f * static_cast<float>(i);
    engine::Image* icon = MakeImage("UnclaimedReward" + std::to_string(i), box, {x, 40, 0},
                                    {72, 72}, kIconSprites[i]);
    engine::Label* amount =
        MakeLabel("UnclaimedRewardAmount" + std::to_string(i), icon->gameObject(), {0, -62, 0},
                  {96, 40}, "0", 30);
    events->unclaimedRewards[i] = icon->gameObject();
    events->unclaimedRewardsAmount[i] = amount;
    icon->gameObject()->SetActive(false);
  }
  engine::Button* receive = MakeButton("ReceiveButton", box, {0, -130, 0}, {200, 70},
                                       "ReceiveRewardsButton");
  receive->AddListener([h = engine::Handle<EventsManager_Script>(events)] {
    if (auto* e = h.get()) e->ReceiveUnlaimedRewards();
  });
  receive->gameObject()->SetActive(false);
  events->ReceiveButton = receive->gameObject();
  events->messageBox = box;
  box->SetActive(false);
}

// The announcement of a daily round: its button opens the events scene on the daily tab.
void BuildIntroScreen(EventsManager_Script* events, GameObject* canvas) {
  GameObject* screen = MakePanel("DailyEventIntroScreen", canvas, {0, 0, 0}, {4000, 4000},
                                 "ScreenDimmer");
  screen->GetComponent<engine::Image>()->raycastTarget = true;
  MakeImage("DailyEventIntroCard", screen, {0, 0, 0}, {640, 360}, "DailyEventIntroCard");
  engine::Handle<EventsManager_Script> h(events);
  MakeButton("DailyEventIntroButton", screen, {0, -120, 0}, {220, 70}, "DailyEventIntroButton")
      ->AddListener([h] {
        if (auto* e = h.get()) e->DailyEventIntroButton();
      });
  engine::Handle<GameObject> self(screen);
  MakeButton("DailyEventIntroClose", screen, {290, 150, 0}, {56, 56}, "CloseButton")
      ->AddListener([self] {
        if (GameObject* s = self.get()) s->SetActive(false);
      });
  events->dailyEventIntroScreen = screen;
  screen->SetActive(false);
}

}  // namespace

EventsManager_Script* AddMenuEventsManager(GameObject* canvas, MenuEventsLink::MenuLink link) {
  GameObject* go = GameObject::Create("EventsManager");
  auto* events = go->AddComponent<EventsManager_Script>();
  events->menu = std::move(link);
  BuildMessageBox(events, canvas);
  BuildIntroScreen(events, canvas);
  return events;
}

EventsManager_Script* AddRunEventsManager(GameObject* canvas) {
  if (!canvas) canvas = MakeCanvas("EventsCanvas", 20);
  GameObject* go = GameObject::Create("EventsManager");
  auto* events = go->AddComponent<EventsManager_Script>();
  BuildMessageBox(events, canvas);
  engine::Label* timer = MakeLabel("TempTimerText", canvas, {-440, 260, 0}, {380, 30}, "", 18);
  timer->alignment = engine::Label::Align::Left;
  timer->rightToLeft = false;
  events->tempTimerText = timer;
  return events;
}

void RegisterFinishScene();  // FinishSceneBuilder.cpp

void RegisterEventsScenes() {
  EventsSceneParts::addMenuEventsManager = [](GameObject* canvas, MenuEventsLink::MenuLink link) {
    return static_cast<MenuEventsLink*>(AddMenuEventsManager(canvas, std::move(link)));
  };
  EventsSceneParts::addRunEventsManager = [](GameObject* canvas) {
    return static_cast<RunEventsLink*>(AddRunEventsManager(canvas));
  };
  RegisterFinishScene();
}
