// The results after a run, as a player goes through them: a run with a goal and a score past the
// first chest's threshold, ended from its pause menu; the scores page counts the run's coins,
// goals and score up to what the run made, beside the player's footballer; the gift page fills
// its bar to the chest, the token button refuses (a new player has no ad token), the advert
// button plays the advert to its end (closed with its own button where it waits for that), the
// reward screen shows what the chest paid and is closed; the menu then counts its coins up to
// the total that holds the run's coins and the chest's.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, ShootButton, PauseButton,
// EndRunButton, NextPageButton, AdTokenButton, AdButton, AdCloseButton, RewardScreenCloseBTN.

#include "RunRoadPlay.h"
#include "events/FinishScene_Script.h"

class ResultsRoad : public RunRoadTest {
 public:
  ResultsRoad() : RunRoadTest(23) {}
};

TEST_F(ResultsRoad, TheResultsPagesShowTheRunAndTheGiftChestPaysAfterItsAdvert) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(PlayTheTutorial());
  const int coinsBefore = Saved("totalCoin").get<int>();

  // A run with a goal and a score past the first chest (1000).
  ASSERT_TRUE(StartARun());
  GameLogic* gl = GameLogic::instance;
  ASSERT_TRUE(Play([&] { return (gl->goals >= 1 && gl->score >= 1200) || gl->gameOver; }, 60 * 60 * 6));
  ASSERT_FALSE(gl->gameOver);
  ASSERT_TRUE(PauseWhenAllowed());
  ASSERT_TRUE(Press("EndRunButton"));
  ASSERT_TRUE(WaitForScene("FinishScene", 60 * 60));
  FinishScene_Script* f = engine::World::Get().FindObjectOfType<FinishScene_Script>();
  ASSERT_NE(f, nullptr);
  const int runCoins = SaveSystem::saveData->totalCoin - coinsBefore;
  const int runGoals = f->gainedGoal;
  const int runScore = f->gainedScore;
  EXPECT_GE(runGoals, 1);
  EXPECT_GE(runScore, 1200);
  EXPECT_GT(runCoins, 0);

  // The scores page: its numbers count up to the run's.
  ASSERT_TRUE(Until([&] { return CanPress("NextPageButton") && Text("ScoreText") == std::to_string(runScore); },
                    60 * 15))
      << Text("ScoreText");
  ASSERT_TRUE(Until([&] { return Text("CoinsText") == std::to_string(runCoins); }, 60 * 10)) << Text("CoinsText");
  EXPECT_EQ(Text("GoalsText"), std::to_string(runGoals));
  {
    // The player's footballer stands beside the pages: drawn over the scene's background, whole
    // in the view, clear of the page's panels.
    engine::GameObject* figure = f->theCharacter.get();
    ASSERT_NE(figure, nullptr);
    std::vector<engine::UIElement*> drawn;
    engine::CollectUIInDrawOrder(drawn);
    auto index = [&](const engine::GameObject* g) {
      for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i]->gameObject() == g) return static_cast<int>(i);
      return -1;
    };
    std::vector<engine::UIElement*> parts;
    figure->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    const int background = index(Find("FinishBackground"));
    for (engine::UIElement* part : parts) {
      SCOPED_TRACE(part->gameObject()->name);
      EXPECT_GT(index(part->gameObject()), background) << "drawn behind the background";
      const engine::UIElement::Rect r = part->CanvasRect();
      const engine::UIElement::Rect seen = engine::EventSystem::VisibleRect(*part);
      EXPECT_NEAR(seen.w * seen.h, r.w * r.h, 1) << "out of the view";
      for (const char* panel : {"CoinsPanel", "GoalsPanel", "ScorePanel"})
        EXPECT_TRUE(r.Intersect(Find(panel)->GetComponent<engine::UIElement>()->CanvasRect()).Empty()) << panel;
    }
  }
  Shot("results");
  ASSERT_TRUE(Press("NextPageButton"));

  // On to the gift page (through the missions page where it comes); its options come once the
  // bar has counted to the chest.
  ASSERT_TRUE(Until(
      [] {
        if (CanPress("AdButton")) return true;
        if (Shown("MissionsPage") && CanPress("NextPageButton")) Press("NextPageButton");
        return false;
      },
      60 * 40))
      << TapBlocker("AdButton");
  EXPECT_GE(f->chestToUnlock, 1);
  // No ad token yet: the token button says so and pays nothing.
  ASSERT_TRUE(Press("AdTokenButton"));
  ASSERT_TRUE(Until([] { return Shown("PromptBox"); }, 60));
  EXPECT_EQ(Text("PromptMessage"), "توکن کافی نداری");
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coinsBefore + runCoins);
  Frames(150);

  // The advert, watched to its end, pays the chest.
  ASSERT_TRUE(Press("AdButton", 120));
  ASSERT_TRUE(Until([] { return Shown("AdPanel"); }, 120)) << "the advert opens";
  // Headless, nobody is at the screen: the panel closes itself once the reward is in; a viewer
  // closes it with its button.
  ASSERT_TRUE(Until([] { return !Shown("AdPanel") || Text("AdPanelCountdown") == "پاداش دریافت شد"; }, 60 * 8));
  if (Shown("AdPanel")) {
    ASSERT_TRUE(Press("AdCloseButton"));
  }
  ASSERT_TRUE(Logged("Gift chest paid"));
  const int chestCoins = f->coinBaseReward;
  EXPECT_GE(chestCoins, 75);
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coinsBefore + runCoins + chestCoins);
  EXPECT_EQ(Saved("totalCoin"), coinsBefore + runCoins + chestCoins) << "saved at once";
  EXPECT_EQ(Saved("finishSceneAdLimit", "Data2"), 3) << "one advert of the day's four spent";
  ASSERT_TRUE(Until([] { return CanPress("RewardScreenCloseBTN"); }, 60 * 6));
  EXPECT_EQ(Text("ChestItemAmount0"), std::to_string(chestCoins));
  Shot("results-gift");
  ASSERT_TRUE(Press("RewardScreenCloseBTN"));
  EXPECT_FALSE(Shown("RewardScreenBG"));

  // The last page's button leads to the menu, which counts its coins up to the new total.
  ASSERT_TRUE(Press("NextPageButton", 60 * 6));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene", 2400));
  const std::string total = std::to_string(coinsBefore + runCoins + chestCoins);
  ASSERT_TRUE(Until([&] { return Text("CoinCounter") == total; }, 60 * 10)) << Text("CoinCounter");
  EXPECT_EQ(Saved("totalCoin"), coinsBefore + runCoins + chestCoins);
  EXPECT_EQ(Saved("totalGoals"), runGoals);
}
