// The roads into the events scene from the real main menu, by taps a finger could make: each
// event button opens its own tab, and the announcement of a match event, once closed, stays
// closed for that opening.
#include <memory>

#include "engine/runtime/InputScript.h"
#include "eventsscene/EventsScene_Script.h"
#include "tests/menu/MenuTestSupport.h"
#include "tests/support/LookChecks.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

namespace {


}  // namespace

class EventFlowsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    EditStored([](GameData& d, StableGameData& s) { ReturningPlayer(d, s); });
  }
  // A tap on the named element, as an input script gives it, in the next frame; refused (and
  // logged) when a finger could not press it.
  static void Tap(const std::string& button) {
    auto script = std::make_unique<engine::InputScript>();
    script->Parse(std::to_string(engine::Time::frameCount + 1) + " click " + button);
    engine::Engine::SetInputScript(std::move(script));
    Frames(2);
  }
  static bool Shows(const std::string& name) {
    engine::GameObject* g = Find(name);
    return g && g->activeInHierarchy();
  }
  // The menu, open and past its touch blocker; the seasons' announcements a player answers with
  // their buttons (the match event's is left to the test).
  static void Menu() {
    OpenMenu(1);
    Frames(90);
    for (const char* ok : {"PlantedKickIntroButton", "GoalFestWelcomeButton", "DailyEventIntroClose"})
      if (Shows(ok)) Tap(ok);
  }
  static EventsScene_Script* IntoEvents(const std::string& button) {
    Tap(button);
    EXPECT_TRUE(Until([] { return InScene("EventsScene") && EventsScene_Script::instance; }, 300))
        << button;
    Frames(3);
    return EventsScene_Script::instance;
  }
};

TEST_F(EventFlowsTest, EachEventButtonOfTheMenuOpensItsOwnTab) {
  // A player who never used an announcement has no tab chosen yet.
  EditStored([](GameData& d, StableGameData&) {
    d.selectedEvent.reset();
    d.matchEventIntroduced = true;  // no announcement over the menu
  });
  struct Step {
    const char* button;
    const char* tab;
    const char* title;
  };
  // Daily first, then match: the match button must not land on the tab of the last visit.
  for (const Step& s : {Step{"MatchEventButton", "Match", "مسابقه"},
                        Step{"DailyEventButton", "Daily", "چالش روزانه"},
                        Step{"MatchEventButton", "Match", "مسابقه"}}) {
    SCOPED_TRACE(s.button);
    Menu();
    EventsScene_Script* e = IntoEvents(s.button);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->selectedEventName, s.tab);
    ASSERT_NE(e->eventTitle[0].get(), nullptr);
    EXPECT_EQ(e->eventTitle[0]->text(), s.title);
    EXPECT_EQ(Stored().selectedEvent, std::optional<std::string>(s.tab));
  }
}

TEST_F(EventFlowsTest, TheMatchAnnouncementClosedOnceStaysClosedForItsOpening) {
  // A first visit answers the seasons' announcements; then a match event opens.
  EditStored([](GameData& d, StableGameData&) { d.matchEventCanStart = false; });
  Menu();
  Data().matchEventCanStart = true;
  Data().matchEventIntroduced = false;
  SaveSystem::SaveTheGame();
  OpenMenu(1);
  Frames(90);
  ASSERT_TRUE(Shows("MatchEventIntroScreen"));
  Tap("MatchEventIntroClose");
  EXPECT_FALSE(Shows("MatchEventIntroScreen"));
  // The once-a-second check does not bring it back, in this visit or the next.
  Frames(4 * 60);
  EXPECT_FALSE(Shows("MatchEventIntroScreen"));
  EXPECT_TRUE(Stored().matchEventIntroduced);
  Menu();
  Frames(3 * 60);
  EXPECT_FALSE(Shows("MatchEventIntroScreen"));
  // The menu is not blocked: its match button still leads into the match tab, where the event
  // waits for the player's own start.
  EventsScene_Script* e = IntoEvents("MatchEventButton");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->selectedEventName, "Match");
  EXPECT_FALSE(Data().matchEventStarted);
  EXPECT_FALSE(Logged("refused"));
}

TEST_F(EventFlowsTest, ADailyRewardClaimedByTaps) {
  EditStored([](GameData& d, StableGameData& s) {
    d.matchEventIntroduced = true;
    d.dailyEventStarted = true;
    d.dailyEventClock = engine::DeviceClock::Now().AddHours(5);
    d.dailyEventTotalScore = 4000;
    d.dailyEventBarStartingValue = 4000;
    d.dailyEventLevelCompleted[0] = true;
    s.dailyEventRewardDoubler = 5;
  });
  Menu();
  EventsScene_Script* e = IntoEvents("DailyEventButton");
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Until([e] { return e->canPressButton; }, 600));
  Frames(30);
  const int coins = Data().totalCoin;
  Tap("RoadmapGoal0");
  Frames(40);
  ASSERT_TRUE(Shows("DoubleRewardScreen"));
  Tap("PlainClaimButton");
  Frames(10);
  EXPECT_EQ(Data().totalCoin, coins + Data2().dailyEventRewardsAmount[0]);
  EXPECT_TRUE(Stored().dailyEventLevelRewardReceived[0]);
}
