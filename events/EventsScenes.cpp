/*
 * Builds the events component for the main menu and for a run, and connects it to the screens
 * described in data files. Each builder loads a layout onto the canvas, binds its named objects to
 * the component's handles and attaches the button actions. The component later writes parameters
 * such as "Result" to animators made here, and two small board components read them every frame to
 * decide what is visible. RegisterEventsScenes publishes the two entry functions through
 * EventsSceneParts, so it must run before a scene asks for an events manager.
 */
#include "events/EventsScenes.h"

#include <string>

#include "core/MatchEventData.h"
#include "engine/loop/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiKit.h"

using engine::GameObject;
using namespace engine::ui;

namespace {

// The message box of a round's unclaimed rewards (data/events/daily_rewards_box.json).
void BuildMessageBox(EventsManager_Script* events, GameObject* canvas) {
  const Screen screen = Screen::Load("events/daily_rewards_box.json", canvas);
  // The index is part of the object's name, so the layout needs UnclaimedReward0, UnclaimedReward1
  // and so on up to the icon count, each with its amount label.
  for (int i = 0; i < EventsManager_Script::kUnclaimedIconCount; ++i) {
    screen.Bind(events->unclaimedRewards[i], "UnclaimedReward" + std::to_string(i));
    screen.Bind(events->unclaimedRewardsAmount[i], "UnclaimedRewardAmount" + std::to_string(i));
  }
  // The click holds a handle instead of the raw pointer, so a press after the component is gone
  // finds null and does nothing. The other buttons follow the same rule.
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
  // Closing only hides the screen and calls nothing on the component, unlike the match
  // announcement's close button.
  screen.OnClick("DailyEventIntroClose", [self] { engine::Show(self, false); });
  screen.Bind(events->dailyEventIntroScreen, "DailyEventIntroScreen");
}

// The start-and-result screen of a match run: at "Result" 0 (the kick-off) it shows the two
// sides and goes after a few seconds; at 1, 2 or 3 it shows the result word and stays until the
// run hands over to the results scene.
class MatchResultBoard_Script : public engine::Component {
 public:
  static constexpr float kStartShownSeconds = 3;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Label> word;

  // Each showing starts its count from zero; otherwise a second kick-off would inherit the first
  // one's time and vanish at once.
  void OnEnable() override { shownFor_ = 0; }
  void Update() override {
    const engine::Animator* a = anim.get();
    // Without an animator the result counts as 0, so the screen still goes away by itself.
    const int result = a ? a->GetInteger("Result") : 0;
    if (engine::Label* l = word.get()) {
      std::string text;
      engine::Color colour = engine::Color::white();
      // ResultWord gets text and colour to fill in; at 0 it is not called, which leaves an empty
      // white label and removes a word from an earlier result.
      if (result != 0) MatchEventData::ResultWord(result, text, colour);
      l->SetText(text);
      l->color = colour;
    }
    // A result other than 0 stops here, so the time shown does not grow and the screen stays.
    if (result != 0) return;
    shownFor_ += engine::Time::deltaTime;
    // Switches off the object that holds this component; StartTheMatch shows it again for the next
    // match.
    if (shownFor_ >= kStartShownSeconds) gameObject()->SetActive(false);
  }

 private:
  float shownFor_ = 0;
};

// The run's match panel and start-and-result screen (data/events/match_panel.json).
void BuildMatchPanel(EventsManager_Script* events, GameObject* canvas) {
  const Screen s = Screen::Load("events/match_panel.json", canvas);
  s.Bind(events->matchInfo, "MatchInfo");
  s.Bind(events->matchTimer, "MatchTimer");
  s.Bind(events->teamsGoals, "TeamsGoals");
  s.Bind(events->playerFlag, "PlayerFlag");
  s.Bind(events->rivalFlag, "RivalFlag");
  s.Bind(events->playerTeamName, "PlayerTeamName");
  s.Bind(events->rivalTeamName, "RivalTeamName");
  s.Bind(events->playerFlagResultScreen, "PlayerFlagResultScreen");
  s.Bind(events->rivalFlagResultScreen, "RivalFlagResultScreen");
  s.Bind(events->playerGoalsResScreen, "PlayerGoalsResScreen");
  s.Bind(events->rivalGoalsResScreen, "RivalGoalsResScreen");
  // Animator and board are added in code only if the layout has the screen. Otherwise the
  // component's handles stay unset, and StartTheMatch tests the animator before using it.
  if (GameObject* screen = s.Need("StartAndResultScreen")) {
    auto* anim = screen->AddComponent<engine::Animator>();
    auto* board = screen->AddComponent<MatchResultBoard_Script>();
    // Board and component share one animator: StartTheMatch writes "Result" to it and the board
    // reads it, without either knowing the other.
    board->anim = anim;
    s.Bind(board->word, "MatchResultWord");
    events->startAndResultScreen = screen;
    events->resultScreenAnim = anim;
  }
}

// The menu's announcement of a match event (data/events/match_intro.json).
void BuildMatchIntroScreen(EventsManager_Script* events, GameObject* canvas) {
  const Screen s = Screen::Load("events/match_intro.json", canvas);
  engine::Handle<EventsManager_Script> h(events);
  s.OnClick("MatchEventIntroButton", [h] {
    // The argument 1 marks the announcement as answered and prepares the event before the scene
    // opens.
    if (auto* e = h.get()) e->MatchEventIntroButton(1);
  });
  s.Bind(events->matchEventIntroScreen, "MatchEventIntroScreen");
  // Hiding the screen alone would not be enough: MatchEventMatchTimer shows it again until
  // matchEventIntroduced is set, which CloseMatchEventIntro does.
  s.OnClick("MatchEventIntroClose", [h] {
    if (auto* e = h.get()) e->CloseMatchEventIntro();
  });
}

// The festival outro as its animator's parameters draw it: the stash row for "Result" 1, the
// nothing-to-collect line for 2, and the final prize ("FinalPrize") as the VIP token or the
// special chest ("PrizeType" 0 or 1).
class GoalFestOutroBoard_Script : public engine::Component {
 public:
  engine::Handle<engine::Animator> anim;
  engine::Handle<GameObject> rewards, nothing, finalPrize, vipToken, chest;

  void Update() override {
    const engine::Animator* a = anim.get();
    // Without an animator the five objects keep the state they have.
    if (!a) return;
    const int result = a->GetInteger("Result");
    const bool prize = a->GetBool("FinalPrize");
    const int type = a->GetInteger("PrizeType");
    // All five are worked out again each frame, so the order in which GoalFestAnnouncements sets
    // the parameters does not matter. "Result" 1 with "FinalPrize" true and "PrizeType" 1 shows
    // the stash row, the prize and the chest; with "FinalPrize" false the type is ignored.
    engine::Show(rewards, result == 1);
    engine::Show(nothing, result == 2);
    engine::Show(finalPrize, prize);
    engine::Show(vipToken, prize && type == 0);
    engine::Show(chest, prize && type == 1);
  }
};

// The goal festival's welcome and outro screens (data/events/goalfest_season.json) and the
// planted-kick event's intro and outro (data/events/plantedkick_season.json).
void BuildSeasonScreens(EventsManager_Script* events, GameObject* canvas) {
  engine::Handle<EventsManager_Script> h(events);
  const Screen g = Screen::Load("events/goalfest_season.json", canvas);
  g.Bind(events->goalFestWelcomeScreen, "GoalFestWelcomeScreen");
  g.Bind(events->goalFestOutroScreen, "GoalFestOutroScreen");
  // The label number is the stash index, that is the reward kind, because GoalFestAnnouncements
  // writes entry i to label i. The chest labels below follow the order of specialChestContent in
  // the same way.
  for (size_t i = 0; i < events->goalFestUnlaimedRewardsTxt.size(); ++i)
    g.Bind(events->goalFestUnlaimedRewardsTxt[i], "GoalFestStash" + std::to_string(i));
  for (size_t i = 0; i < events->specialChestAmounts.size(); ++i)
    g.Bind(events->specialChestAmounts[i], "SpecialChestAmount" + std::to_string(i));
  if (GameObject* outro = g.Need("GoalFestOutroScreen")) {
    auto* anim = outro->AddComponent<engine::Animator>();
    auto* board = outro->AddComponent<GoalFestOutroBoard_Script>();
    board->anim = anim;
    g.Bind(board->rewards, "GoalFestOutroRewards");
    g.Bind(board->nothing, "GoalFestOutroNothing");
    g.Bind(board->finalPrize, "GoalFestOutroFinalPrize");
    g.Bind(board->vipToken, "GoalFestOutroVipToken");
    g.Bind(board->chest, "GoalFestOutroChest");
    events->goalFestOutroAnim = anim;
  }
  g.OnClick("GoalFestWelcomeButton", [h] {
    if (auto* e = h.get()) {
      // Recording the intro as seen keeps CheckGoalFestivalAvailability from showing the welcome
      // screen at the next check.
      e->EventIntroCompleted(0);
      engine::Show(e->goalFestWelcomeScreen, false);
    }
  });
  g.OnClick("GoalFestFinishButton", [h] {
    if (auto* e = h.get()) {
      // The button's work pays the stash and the prize and sets the restart time; the screen is
      // hidden only after that.
      e->GoalFestFinishButton();
      engine::Show(e->goalFestOutroScreen, false);
    }
  });

  const Screen p = Screen::Load("events/plantedkick_season.json", canvas);
  p.Bind(events->plantedKickIntroScreen, "PlantedKickIntroScreen");
  p.Bind(events->plantedKickOutroScreen, "PlantedKickOutroScreen");
  p.OnClick("PlantedKickIntroButton", [h] {
    if (auto* e = h.get()) {
      e->EventIntroCompleted(1);
      engine::Show(e->plantedKickIntroScreen, false);
    }
  });
  p.OnClick("PlantedKickFinishButton", [h] {
    if (auto* e = h.get()) {
      e->PlantedKickFinishButton();
      engine::Show(e->plantedKickOutroScreen, false);
    }
  });
}

// The menu's two event buttons and the time-left label each holds.
void BindEventButtons(EventsManager_Script* events, const MenuEventsLink::MenuLink& link) {
  events->goalFestEventButton = link.goalFestEventButton;
  events->plantedKickEventButton = link.plantedKickEventButton;
  // A missing button or child gives an empty handle instead of a failure, and both timer displays
  // return early when their label is null.
  auto label = [](const engine::Handle<GameObject>& button, const char* name) {
    GameObject* b = button.get();
    GameObject* g = b ? b->FindChild(name) : nullptr;
    return engine::Handle<engine::Label>(g ? g->GetComponent<engine::Label>() : nullptr);
  };
  events->goalFestTimerTex = label(link.goalFestEventButton, "GoalFestTimerText");
  events->plantedKickTimerText = label(link.plantedKickEventButton, "PlantedKickTimerText");
}

}  // namespace

EventsManager_Script* AddMenuEventsManager(GameObject* canvas, MenuEventsLink::MenuLink link) {
  GameObject* go = GameObject::Create("EventsManager");
  auto* events = go->AddComponent<EventsManager_Script>();
  // The buttons are read from the link before the next line moves it into the component; after the
  // move its contents can no longer be relied on.
  BindEventButtons(events, link);
  events->menu = std::move(link);
  BuildMessageBox(events, canvas);
  BuildIntroScreen(events, canvas);
  BuildMatchIntroScreen(events, canvas);
  BuildSeasonScreens(events, canvas);
  return events;
}

// A run gets the reward box, the play-time label and the match panel, but no menu link and no
// seasonal buttons, so those handles stay empty. A canvas is made only when the caller passes
// none.
EventsManager_Script* AddRunEventsManager(GameObject* canvas) {
  if (!canvas) canvas = MakeCanvas("EventsCanvas", 20);
  GameObject* go = GameObject::Create("EventsManager");
  auto* events = go->AddComponent<EventsManager_Script>();
  BuildMessageBox(events, canvas);
  Screen::Load("events/play_time.json", canvas).Bind(events->tempTimerText, "TempTimerText");
  BuildMatchPanel(events, canvas);
  return events;
}

void RegisterFinishScene();  // FinishSceneBuilder.cpp

void RegisterEventsScenes() {
  // The casts hand the component out by its link type, so callers depend on that interface and not
  // on EventsManager_Script.
  EventsSceneParts::addMenuEventsManager = [](GameObject* canvas, MenuEventsLink::MenuLink link) {
    return static_cast<MenuEventsLink*>(AddMenuEventsManager(canvas, std::move(link)));
  };
  EventsSceneParts::addRunEventsManager = [](GameObject* canvas) {
    return static_cast<RunEventsLink*>(AddRunEventsManager(canvas));
  };
  RegisterFinishScene();
}
