#include "events/EventsScenes.h"

#include <string>

#include "engine/ui/UiKit.h"

using engine::GameObject;
using namespace engine::ui;

namespace {

// The message box of a round's unclaimed rewards (data/events/daily_rewards_box.json).
void BuildMessageBox(EventsManager_Script* events, GameObject* canvas) {
  const Screen screen = Screen::Load("events/daily_rewards_box.json", canvas);
  for (int i = 0; i < EventsManager_Script::kUnclaimedIconCount; ++i) {
    screen.Bind(events->unclaimedRewards[i], "UnclaimedReward" + std::to_string(i));
    screen.Bind(events->unclaimedRewardsAmount[i], "UnclaimedRewardAmount" + std::to_string(i));
  }
  screen.OnClick("ReceiveButton", [h = engine::Handle<EventsManager_Script>(events)] {
    if (auto* e = h.get()) e->ReceiveUnlaimedRewards();
  });
  screen.Bind(events->ReceiveButton, "ReceiveButton");
  screen.Bind(events->messageBox, "DailyRewardsMessageBox");
}

// The announcement of a daily round (data/events/daily_intro.json): its button opens the events
// scene on the daily tab.
void BuildIntroScreen(EventsManager_Script* events, GameObject* canvas) {
  const Screen screen = Screen::Load("events/daily_intro.json", canvas);
  engine::Handle<EventsManager_Script> h(events);
  screen.OnClick("DailyEventIntroButton", [h] {
    if (auto* e = h.get()) e->DailyEventIntroButton();
  });
  engine::Handle<GameObject> self(screen.Obj("DailyEventIntroScreen"));
  screen.OnClick("DailyEventIntroClose", [self] { engine::Show(self, false); });
  screen.Bind(events->dailyEventIntroScreen, "DailyEventIntroScreen");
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
  Screen::Load("events/play_time.json", canvas).Bind(events->tempTimerText, "TempTimerText");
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
