// A new player's road through a whole match event: the tutorial and ordinary runs until the menu
// announces the event; the announcement closed with its × stays closed (for the rest of that
// visit and on the next ones); the menu's match button opens the match tab, whose start button
// runs the start ceremony; the one-time guide is read and closed; three matches are played from
// the tab's play button, each a run of its own; the menu's match button then opens the end
// ceremony, where the player's own picture stands on the podium step of the place earned; the
// place reward is opened from the reward page and claimed into the save.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, the menu's dialog buttons, MatchEventIntroClose, MatchEventButton,
// StartMatchEventButton, MatchEventGuideClose, SelectButton, OpenRewardsButton,
// ReceiveMatchRewardsButton, BackButton.

#include "EventsRoadPlay.h"
#include "core/ProfilePic_Script.h"
#include "eventsscene/EventsScene_Script.h"

class MatchEventRoad : public EventsRoad {
 public:
  // A seed whose first-season matches bring the player a win.
  MatchEventRoad() : EventsRoad(11) {}

 protected:
  // The menu's match button into the match tab.
  bool IntoTheMatchTab() {
    if (!MenuButtonFree("MatchEventButton") || !Press("MatchEventButton")) return false;
    if (!WaitForScene("EventsScene")) return false;
    EventsScene_Script* e = EventsScene_Script::instance;
    return e && e->selectedEventName == "Match";
  }
  // The sprite drawn by the picture's frame image ("" when none).
  static std::string FrameOf(const std::string& picture) {
    engine::GameObject* g = Find(picture);
    ProfilePic_Script* p = g ? g->GetComponent<ProfilePic_Script>() : nullptr;
    engine::Image* frame = p ? p->frame.get() : nullptr;
    return frame ? frame->sprite : "";
  }
  static std::string SignOf(const std::string& picture) {
    engine::GameObject* g = Find(picture);
    ProfilePic_Script* p = g ? g->GetComponent<ProfilePic_Script>() : nullptr;
    engine::Image* sign = p ? p->centerSign.get() : nullptr;
    return sign ? sign->sprite : "";
  }
};

TEST_F(MatchEventRoad, AMatchEventFromItsAnnouncementToTheCeremonyWithThePlayersPictureOnThePodium) {
  answeredByTheRoad = "MatchEventIntroScreen";
  ASSERT_TRUE(PastTheTutorial());
  // The announcement comes once the player has three goals and five runs.
  ASSERT_TRUE(RunsUntil([] { return Until([] { return Shown("MatchEventIntroScreen"); }, 120); }, 16))
      << Goals() << " goals in " << Sessions() << " runs";
  Shot("match-announcement");
  ASSERT_TRUE(Press("MatchEventIntroClose"));
  // The once-a-second check does not bring it back: not in this visit, nor after another run.
  Frames(4 * 60);
  EXPECT_FALSE(Shown("MatchEventIntroScreen"));
  EXPECT_EQ(Saved("matchEventIntroduced"), true);
  ASSERT_TRUE(OneMoreRun());
  Frames(3 * 60);
  EXPECT_FALSE(Shown("MatchEventIntroScreen"));

  // The match tab: the waiting page, whose start button opens the event.
  ASSERT_TRUE(IntoTheMatchTab());
  Frames(60);
  Shot("match-waiting");
  ASSERT_TRUE(Press("StartMatchEventButton"));
  ASSERT_TRUE(Until([] { return SaveSystem::saveData->matchEventStarted && Shown("MatchEventRoadmap"); }, 60 * 12));
  // The guide comes once, over the tab, and explains the event.
  ASSERT_TRUE(Until([] { return Shown("MatchEventGuide"); }, 60 * 12));
  Frames(40);
  Shot("match-guide");
  EXPECT_NE(Text("MatchEventGuideText"), "<none>");
  EXPECT_GT(Text("MatchEventGuideText").size(), 60u);
  ASSERT_TRUE(Press("MatchEventGuideClose"));
  Frames(30);
  Shot("match-roadmap");

  // Three matches, each from the tab's play button.
  for (int match = 0; match < 3; ++match) {
    SCOPED_TRACE(testing::Message() << "match " << match);
    if (match > 0) {
      ASSERT_TRUE(IntoTheMatchTab());
      ASSERT_TRUE(Until([] { return Shown("MatchEventRoadmap"); }, 120));
      // The guide is not shown again.
      Frames(11 * 60);
      EXPECT_FALSE(Shown("MatchEventGuide"));
    }
    ASSERT_TRUE(Press("SelectButton"));
    ASSERT_TRUE(WaitForScene("MainScene", 2400));
    ASSERT_TRUE(Until(Playing, 1200)) << "a match starts by itself";
    EXPECT_EQ(SaveSystem::saveData->activeEventName, "Match");
    // Played until the match clock runs out or the run ends otherwise.
    ASSERT_TRUE(Play([] { return !InScene("MainScene"); }, 60 * 60 * 6));
    ASSERT_TRUE(EndTheRunToTheMenu());
    EXPECT_EQ(Saved("matchEventMatchesFinished"), match + 1);
  }
  const int points = SaveSystem::saveData->matchEventPlayerPoints;
  ASSERT_GE(points, 3) << "a match won: the player stands on the podium";

  // The end ceremony: the podium, with the player's picture on the step of the place.
  ASSERT_TRUE(IntoTheMatchTab());
  ASSERT_TRUE(Until([] { return Shown("MatchEventEndCeremony"); }, 120));
  Frames(90);
  Shot("match-podium");
  const int place = SaveSystem::saveData->matchEventPlace;
  ASSERT_GE(place, 1);
  ASSERT_LE(place, 3);
  const std::string step = "PodiumPicture" + std::to_string(place - 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown("PodiumPicture" + std::to_string(i)), i == place - 1) << i;
  EXPECT_FALSE(FrameOf(step).empty());
  EXPECT_EQ(FrameOf(step), FrameOf("PlayerProfilePic")) << "the player's own picture";
  EXPECT_EQ(SignOf(step), SignOf("PlayerProfilePic"));
  // The ceremony ends by itself; the reward page follows.
  ASSERT_TRUE(Until([] { return SaveSystem::saveData->matchEventEndCeremonyFinished; }, 60 * 20));
  ASSERT_TRUE(Press("OpenRewardsButton", 600));
  Frames(30);
  Shot("match-rewards");
  const int coins = SaveSystem::saveData->totalCoin, gems = SaveSystem::saveData->totalGem;
  const auto amounts = SaveSystem::saveData->matchEventRewardsAmount;
  ASSERT_TRUE(Press("ReceiveMatchRewardsButton"));
  Frames(30);
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins + amounts[0]);
  EXPECT_EQ(Saved("totalGem").get<int>(), gems + amounts[1]);
  EXPECT_EQ(Saved("matchEventUnclaimedReward"), false);
  // The waiting page counts down to the next event.
  ASSERT_TRUE(Until([] { return Shown("WaitingPage"); }, 120));
  Frames(120);
  Shot("match-next-round");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
}
