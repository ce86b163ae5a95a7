// A new player's road to the planted kick: the tutorial and ordinary runs until the menu opens
// the event's first season (its intro answered) and shows its button; the scene's start menu,
// where the first level's reward list opens from its marker wholly on screen; a game started with
// a ticket and played with the shoot button held for power until a landing wins the first
// medal, whose reward the start menu then pays; the menu again. The
// scene logs no error on its shipped data, and the ticket is paid once.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, the menu's dialog buttons (PlantedKickIntroButton among them),
// PlantedKickButton, LevelMarker0, StartButton, ShootButton (held), BackButton.

#include "EventsRoadPlay.h"
#include "plantedkick/PlantedKick_Script.h"

class PlantedKickRoad : public EventsRoad {
 protected:
  // A finger held on the element for `frames` frames, then lifted.
  static bool Hold(const std::string& name, int frames) {
    engine::UIElement* e = test_support::TapTarget(name);
    if (!e) return false;
    const engine::TapPoint tap = engine::EventSystem::FindTapPoint(*e);
    if (!tap.reachable) {
      ADD_FAILURE() << "hold on \"" << name << "\" refused: " << tap.blocker;
      return false;
    }
    engine::Input::QueuePointer(engine::PointerPhase::Down, tap.screen);
    Frames(frames);
    engine::Input::QueuePointer(engine::PointerPhase::Up, tap.screen);
    engine::Engine::Step();
    return true;
  }
  static PlantedKick_Script* Pk() { return PlantedKick_Script::instance; }
};

TEST_F(PlantedKickRoad, AGameFromTheMenusButtonWithTheRewardListOnScreenAndNoErrorLogged) {
  ASSERT_TRUE(PastTheTutorial());
  // The event opens once the player has four runs and three goals.
  ASSERT_TRUE(RunsUntil([] { return SaveSystem::saveData->plantedKickStarted && CanPress("PlantedKickButton"); }, 16))
      << Goals() << " goals in " << Sessions() << " runs";
  const int tickets = SaveSystem::saveData->plantedKickTicket;
  ASSERT_GT(tickets, 0);
  ASSERT_TRUE(Press("PlantedKickButton"));
  ASSERT_TRUE(WaitForScene("PlantedKick_Scene"));
  ASSERT_NE(Pk(), nullptr);
  Frames(60);
  Shot("plantedkick-start-menu");

  // The first level's reward list, from its marker: on screen, over the start menu.
  ASSERT_TRUE(Press("LevelMarker0"));
  Frames(50);
  engine::GameObject* list = Pk()->rewardList.get();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->activeInHierarchy());
  auto* paper = list->GetComponent<engine::Image>();
  ASSERT_NE(paper, nullptr);
  const engine::UIElement::Rect r = paper->CanvasRect();
  EXPECT_GE(r.x, -640.0f);
  EXPECT_LE(r.x + r.w, 640.0f);
  EXPECT_GE(r.y, -296.0f);
  EXPECT_LE(r.y + r.h, 296.0f);
  Shot("plantedkick-reward-list");
  Frames(90);

  // A game: a ticket paid, the shots taken with the power held, to the finish.
  const int coins = SaveSystem::saveData->totalCoin;
  ASSERT_TRUE(Press("StartButton"));
  Frames(30);
  EXPECT_EQ(Saved("plantedKickTicket"), tickets - 1) << "the ticket is paid in the save at the start";
  EXPECT_EQ(Text("TicketAmount"), std::to_string(tickets - 1)) << "the count shows the ticket paid";
  const int tries = Pk()->triesMax;
  ASSERT_GT(tries, 0);
  for (int shot = 0; shot < tries; ++shot) {
    SCOPED_TRACE(testing::Message() << "shot " << shot);
    ASSERT_TRUE(Until([] { return Shown("FinishScreen") || (CanPress("ShootButton") && Pk()->canHoldShootButton); },
                      60 * 20));
    if (Shown("FinishScreen")) break;
    // Held a little longer each time, the power meter a little higher.
    ASSERT_TRUE(Hold("ShootButton", 40 + 4 * shot));
    if (shot == 0) {
      Frames(40);
      Shot("plantedkick-flight");
    }
    ASSERT_TRUE(Until([&] { return Shown("FinishScreen") || Pk()->tries > shot; }, 60 * 20));
  }
  // A landing won the first medal: the win box, then the start menu again, which pays it.
  ASSERT_TRUE(Until([] { return Shown("WinBox"); }, 60 * 30)) << "score " << Pk()->finalScore;
  Frames(60);
  Shot("plantedkick-win");
  ASSERT_TRUE(Until([] { return InScene("PlantedKick_Scene") && Pk() && !Shown("WinBox") && CanPress("StartButton"); },
                    60 * 20));
  Frames(120);
  Shot("plantedkick-medal-paid");
  EXPECT_EQ(Saved("plantedKickRewardReceived")[0], true);
  std::array<int, 3> kinds{}, amounts{};
  ASSERT_TRUE(Pk()->Table(kinds, amounts));
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins + amounts[0]) << "the first medal's coins";
  EXPECT_EQ(Saved("plantedKickTicket"), tickets - 1) << "one ticket for one game";
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  const std::string log = LogFile();
  const size_t error = log.find("[Error]");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 300);
}
