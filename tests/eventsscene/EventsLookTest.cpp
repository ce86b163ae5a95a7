// The events scene as a player sees it, drawn: the header with the player's own picture, each page
// of the match tab (roadmap, waiting page with its countdown, reward page), the one-time guide,
// the podium with the player's picture on the place's step, and a claim's burst that is gone a
// few seconds later. Each frame passes the look checks (Persian texts, no overlapping buttons,
// every label readable) and is kept for a person to look at (VELKARA_LOOK_DIR).
#include "core/ProfilePic_Script.h"
#include "eventsscene/EventsScene_Script.h"
#include "engine/render/Animator.h"
#include "tests/events/EventsTestSupport.h"
#include "tests/support/LookChecks.h"

namespace {

// The canvas rectangle of a drawn label's text (the look surface draws at canvas scale).
engine::UIElement::Rect TextRect(const engine::SceneDrawer& drawer, const engine::Label* l) {
  const engine::DrawnText* t = l ? drawer.FindDrawnText(l) : nullptr;
  if (!t) return {};
  return {static_cast<float>(t->box.x0) - 640, 296 - static_cast<float>(t->box.y1),
          static_cast<float>(t->box.x1 - t->box.x0), static_cast<float>(t->box.y1 - t->box.y0)};
}

}  // namespace

class EventsLookTest : public EventsTest {
 protected:
  EventsScene_Script* Open(const std::string& tab, int frames) {
    EditStored([&](GameData& d, StableGameData&) { d.selectedEvent = tab; });
    engine::SceneManager::LoadSceneNow("EventsScene");
    Frames(frames);
    return EventsScene_Script::instance;
  }
  // `buttons`: the fewest buttons the page shows (a modal card may show only its close).
  void Look(const std::string& name, size_t buttons = 2) {
    Frames(1);
    EXPECT_GE(test_support::ExpectThePlayersLook(look_.drawer()), buttons) << name;
    look_.Keep("events-" + name);
  }
  test_support::LookSurface look_;
};

TEST_F(EventsLookTest, TheHeaderShowsThePlayersOwnPicture) {
  EditStored([](GameData& d, StableGameData&) {
    d.ppFrame = 3;
    d.ppCenterSign = 5;
    d.numberOfColors = 2;
    d.ppColors = {2, 4, 0};
  });
  EventsScene_Script* e = Open("Daily", 120);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->playerPrifilePics.size(), 1u);
  ProfilePic_Script* pic = e->playerPrifilePics[0].get();
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->gameObject()->activeInHierarchy());
  const ProfilePicArt& art = ProfilePicArt::Shipped();
  EXPECT_EQ(pic->frame->sprite, art.frameSprites[3]);
  EXPECT_EQ(pic->centerSign->sprite, art.centerSignSprites[5]);
  Look("header");
}

TEST_F(EventsLookTest, EachPageOfTheMatchTab) {
  // A running event after one win: the roadmap with its flags and the points bar.
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = true;
    d.matchEventCanStart = false;
    d.matchEventGuideShown = true;
    d.matchEventClock = engine::DeviceClock::Now().AddHours(2);
    d.rivalTeamsFlagID = {0, 1, 2};
    d.matchEventMatchesFinished = 1;
    d.matchEventMatchResult = {3, 0, 0};
    d.matchEventMatchGoals = {2, 0, 0};
    d.matchEventPlayerPoints = 3;
  });
  EventsScene_Script* e = Open("Match", 120);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(Shown(e->matchEventRoadmap));
  EXPECT_TRUE(Shown(e->selectBtn));
  EXPECT_NEAR(e->matchPointBar->fillAmount, 1.0f / 3, 0.02f);
  // The player's flag and the first rival's are two different drawings.
  EXPECT_NE(e->playerFlags[0]->sprite, e->rivalsFlags[0]->sprite);
  Look("match-roadmap");

  // The event over with fourth place: the waiting page counts down to the next one, the play
  // button is gone, the badge is off and a new event's points bar starts empty.
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = false;
    d.matchEventFinished = true;
    d.matchEventEndCeremonyFinished = false;
    d.matchEventPlayerPoints = 2;
  });
  e = Open("Match", 8 * 60);
  EXPECT_TRUE(Shown(e->waitingPage));
  EXPECT_FALSE(Shown(e->selectBtn));
  EXPECT_EQ(Data().matchEventPlace, 4);
  EXPECT_FALSE(Shown(e->eventAlertSign[1]));
  EXPECT_EQ(Data().matchEventAlerts, 0);
  Frames(70);
  engine::Label* countdown = e->nextRoundTimeText.get();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->fontSize, 113);
  // Nearly ten hours to go.
  EXPECT_NE(countdown->text().find("9 : 59 : 5"), std::string::npos) << countdown->text();
  Look("match-waiting");
  // The countdown stands on the paper, clear of the start button.
  const engine::UIElement::Rect text = TextRect(look_.drawer(), countdown);
  const auto* paper = e->eventInfoPaper->GetComponent<engine::Image>();
  const auto* start = engine::World::Get().Find("StartMatchEventButton")->GetComponent<engine::Image>();
  EXPECT_GT(text.w, 0);
  EXPECT_TRUE(test_support::Overlap(text, paper->CanvasRect()));
  const engine::UIElement::Rect p = paper->CanvasRect();
  EXPECT_GE(text.x, p.x);
  EXPECT_LE(text.x + text.w, p.x + p.w);
  EXPECT_GE(text.y, p.y);
  EXPECT_LE(text.y + text.h, p.y + p.h);
  EXPECT_FALSE(test_support::Overlap(text, start->CanvasRect()));

  // A new event: its points bar starts again from empty.
  e->ActivatematchEventButton();
  Data().matchEventNewRoundTime = engine::DeviceClock::Now();
  Data().matchEventCanStart = true;
  e->ActivatematchEventButton();
  Frames(9 * 60);
  EXPECT_TRUE(Data().matchEventStarted);
  EXPECT_EQ(e->matchPointText->text(), "0 / 9");
  EXPECT_FLOAT_EQ(e->matchPointBar->fillAmount, 0);

  // Third place: the reward page.
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = false;
    d.matchEventEndCeremonyFinished = true;
    d.matchEventUnclaimedReward = true;
    d.matchEventPlace = 3;
    d.matchEventPlayersPlaceText = std::string("مقام سوم");
  });
  e = Open("Match", 120);
  EXPECT_TRUE(Shown(e->rewardPage));
  EXPECT_FALSE(Shown(e->selectBtn));
  Look("match-reward");
}

TEST_F(EventsLookTest, TheGuideExplainsTheMatchEventInAFewLines) {
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = true;
    d.matchEventCanStart = false;
    d.matchEventGuideShown = false;
    d.matchEventClock = engine::DeviceClock::Now().AddHours(2);
  });
  EventsScene_Script* e = Open("Match", 10 * 60);
  ASSERT_TRUE(Shown(e->matchEventGuide));
  engine::GameObject* text = engine::World::Get().Find("MatchEventGuideText");
  ASSERT_NE(text, nullptr);
  const std::string guide = text->GetComponent<engine::Label>()->text();
  // Points, places and rewards, and how long an event runs.
  for (const char* part : {"امتیاز", "مقام", "جایزه", "ساعت"})
    EXPECT_NE(guide.find(part), std::string::npos) << part;
  Look("match-guide", 1);
}

TEST_F(EventsLookTest, ThePodiumHoldsThePlayersOwnPictureOnThePlacesStep) {
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = false;
    d.matchEventCompleted = true;
    d.matchEventEndCeremonyFinished = false;
    d.matchEventPlayerPoints = 7;  // second place
    d.rivalTeamsFlagID = {3, 4, 5};
    d.ppFrame = 2;
  });
  EventsScene_Script* e = Open("Match", 150);
  ASSERT_TRUE(Shown(e->matchEventEndCeremony));
  engine::GameObject* pic = engine::World::Get().Find("PodiumPicture1");
  ASSERT_NE(pic, nullptr);
  auto* drawn = pic->GetComponent<ProfilePic_Script>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->frame->sprite, ProfilePicArt::Shipped().frameSprites[2]);
  EXPECT_EQ(engine::World::Get().Find("PodiumPicture0"), nullptr);
  EXPECT_EQ(engine::World::Get().Find("PodiumPicture2"), nullptr);
  EXPECT_EQ(e->endCeremonyFlags[1]->sprite, "CountryFlag30");
  Look("podium", 0);
}

TEST_F(EventsLookTest, AClaimsBurstIsOverAFewSecondsLater) {
  EditStored([](GameData& d, StableGameData& s) {
    d.dailyEventTotalScore = 35000;
    d.dailyEventBarStartingValue = 35000;
    for (int i = 0; i < 10; ++i) d.dailyEventLevelCompleted[i] = true;
    d.adToken = 2;
    s.dailyEventRewardDoubler = 5;
  });
  EventsScene_Script* e = Open("Daily", 120);
  e->RewardButton(0);  // coins
  e->AdTokenButton();
  e->RewardButton(1);  // gems
  e->AdTokenButton();
  Frames(10);
  const auto* coins = e->uiFX[0]->GetComponent<engine::ParticleEffect>();
  const auto* gems = e->uiFX[1]->GetComponent<engine::ParticleEffect>();
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(gems, nullptr);
  EXPECT_TRUE(coins->isPlaying());
  EXPECT_TRUE(gems->isPlaying());
  Frames(1);
  look_.Keep("events-claim-burst");  // the reward's prompt is still up over the roadmap
  Frames(5 * 60);
  EXPECT_FALSE(coins->isPlaying());
  EXPECT_FALSE(gems->isPlaying());
  // Nothing of the bursts is left over the counters.
  EXPECT_EQ(look_.drawer().FindDrawnText(e->coinCounter.get()) != nullptr, true);
  Look("claim-5s");
}
