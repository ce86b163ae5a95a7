// The results scene's gift page: the chest level counted from the run score in both
// presentations, the unlock by advert (each answer of the local network), by ad token and in
// skip mode, the grant and the menu's count-up of it, and advert answers that come too late.
#include "EventsTestSupport.h"
#include "core/FinishedRun.h"
#include "engine/input/Input.h"
#include "engine/text/NumberText.h"
#include "events/FinishScene_Script.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"

namespace {

// Drives the results scene frame by frame and compares what it shows with what the records hold.
// The fixture installs a local advert network and keeps a borrowed pointer to it, so a test can
// script an answer, end a video or count requests. A test writes a run into the stored records,
// hands it over, loads the scene, picks the bar or the dial, and waits on canPressButton to move
// from page to page. Rewards are checked against snapshots taken just before the button press.
// Captured logs and analytics counts carry over between the cases of a loop, so the loops clear
// logs or compare differences.
constexpr const char* kRequestFailed = "درخواست ناموفق";

}  // namespace

class GiftPageTest : public EventsTest {
 protected:
  // The raw pointer is taken before the unique_ptr is moved into SetClient, because the local
  // variable is empty afterwards. Initialization is only asserted after a frame has run.
  void SetUp() override {
    EventsTest::SetUp();
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    ads_ = network.get();
    ads::SetClient(std::move(network));
    ads_->Initialize(ads::AdsConfig::Shipped().applicationKey, nullptr, nullptr);
    Frames(1);
    ASSERT_TRUE(ads_->initialized());
    // No daily target: the scores page plays no part here.
    EditStored([](GameData& d, StableGameData&) {
      d.noTargetScore = true;
      d.gameSessions = 1;
    });
  }
  // The advert client is removed after the base teardown. ads_ is not reset, so nothing may use it
  // past this point.
  void TearDown() override {
    EventsTest::TearDown();
    ads::SetClient(nullptr);
  }

  // Hands a run over and opens the results scene with the chosen presentation.
  void FinishRun(int score, int goals, bool dial = false) {
    // The order matters: the records are edited first because FromRecords builds the hand-over
    // from them, and the hand-over is set before the load that uses it.
    EditStored([&](GameData& d, StableGameData& s) {
      d.currentRunScore = score;
      s.collectedCoin = 20;
      s.currentRunGoals = goals;
    });
    engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
    engine::SceneManager::LoadSceneNow("FinishScene");
    Frames(1);
    // These switches live on the scene's component, so they can only be set once the scene is
    // loaded, and they must be set before the gift page opens.
    Scene()->missionsAvailable = false;
    Scene()->giftSecondMethod = dial;
  }

  static FinishScene_Script* Scene() {
    return engine::World::Get().FindObjectOfType<FinishScene_Script>();
  }
  // Returns the number of frames run. A result equal to the limit means the button never came,
  // which is why callers assert a smaller value. The loop also ends if the scene goes away.
  static int UntilButton(int limit = 3000) {
    int n = 0;
    while (Scene() && !Scene()->canPressButton && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  // From the scores page to the end of the gift page's presentation.
  static void ThroughTheGiftPage() {
    // ASSERT macros return from the function they stand in, so this helper has to be void, and a
    // failure here does not stop the calling test by itself.
    ASSERT_LT(UntilButton(), 3000);
    Scene()->NextPageButton();
    ASSERT_EQ(Scene()->activePageID, 2);
    ASSERT_LT(UntilButton(), 3000);
  }
  // Treats an empty handle as inactive, and asks for activeInHierarchy so that an object under a
  // hidden parent counts as hidden too.
  static bool Active(const engine::Handle<engine::GameObject>& h) {
    return h && h->activeInHierarchy();
  }

  // Borrowed: the object was handed to SetClient in SetUp, so it must not be deleted here.
  ads::LocalAdNetwork* ads_ = nullptr;
};

TEST_F(GiftPageTest, TheBarReachesTheChestsTheScoreEarned) {
  struct Case {
    int score, goals;
    int chest;               // chestToUnlock at the end
    const char* barPicture;  // the picture at the bar's end
  };
  // Thresholds 1000, 2500, 5000, 8000, 12000 (data/events/finish_scene.json).
  const Case cases[] = {
      {500, 2, 0, "GiftChestA"},   // below the first chest: no chest, the button at once
      {1000, 0, 1, "GiftChestB"},  // exactly the first threshold
      {2490, 0, 1, "GiftChestB"},  // the step would pass 2500; the count stops at the score
      {6000, 7, 3, "GiftChestD"},  // goals past five show the fifth badge
      {12000, 1, 5, "GiftChestEnd"},
      {40000, 0, 5, "GiftChestE"},  // the count stops at the last threshold
  };
  // The scene is loaded afresh for every case, so the bar starts over each time. For 6000 points
  // the thresholds 1000, 2500 and 5000 are passed and 8000 is not, giving chest 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    FinishRun(c.score, c.goals);
    FinishScene_Script* f = Scene();
    ThroughTheGiftPage();
    EXPECT_EQ(f->chestToUnlock, c.chest);
    EXPECT_EQ(f->chestBarIcon->sprite, c.barPicture);
    EXPECT_EQ(f->barScoreCounter->text(), std::to_string(c.score));
    EXPECT_EQ(Active(f->receiveOptionsElements[0]), c.chest > 0);
    if (c.chest > 0) {
      // Chests are numbered from 1 and pictures from 0, so chest 3 uses chestSprites[2]. Chest 0
      // means none and must not reach this index.
      EXPECT_EQ(f->chestIcon->sprite, f->chestSprites[c.chest - 1]);
      EXPECT_EQ(f->chestRankImage->gameObject()->activeSelf(), c.goals > 0);
      if (c.goals > 0) {
        // Seven goals give min(7, 5) = 5 and so "ChestRank5". Without goals the badge is hidden
        // and its picture is not checked.
        EXPECT_EQ(f->chestRankImage->sprite, "ChestRank" + std::to_string(std::min(c.goals, 5)));
      }
      EXPECT_TRUE(Active(f->chestGlow));
      EXPECT_NEAR(f->receiveOptionsElements[2]->transform().localScale.x, 1, 0.01f);
    }
    // Nothing is rolled before an unlock in this presentation.
    EXPECT_EQ(f->coinBaseReward, 0);
    // The reward amount is part of the event name, so this looks for a report of a zero-coin
    // reward, which must not be sent either.
    EXPECT_EQ(CountAnalytics("resource:Source:Coin:0:Ad:GrindGift"), 0);
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(GiftPageTest, WithFiveChestPicturesTheFifthChestIsLoweredAtTheRankUp) {
  FinishRun(12000, 2);
  // Has to happen between the scene load and the gift page. The score of 12000 reaches the fifth
  // threshold, yet with one picture fewer the count ends at chest 4, which keeps the chest number
  // within the pictures.
  Scene()->chestSprites.pop_back();  // the bar's end picture missing
  ThroughTheGiftPage();
  EXPECT_EQ(Scene()->chestToUnlock, 4);
  EXPECT_EQ(Scene()->chestBarIcon->sprite, "GiftChestE");
}

TEST_F(GiftPageTest, EqualThresholdsReadAsAFullBar) {
  FinishRun(3000, 0);
  // The second chest's span is 1000 - 1000 = 0, so there is no distance for the bar to fill over.
  // The run's 3000 points still pass both equal thresholds and stop short of 5000, hence chest 2.
  Scene()->chestReqScore = {1000, 1000, 5000, 8000, 12000};
  ThroughTheGiftPage();
  EXPECT_EQ(Scene()->chestToUnlock, 2);
  EXPECT_TRUE(Logged("Gift bar: chest 2 needs no more than the one before it; the bar reads full"));
}

TEST_F(GiftPageTest, TheDialLightsAChestPerThresholdAndRollsAtOnce) {
  struct Case {
    int score, goals;
    int chest;
    int coinsMin, coinsMax;
  };
  const Case cases[] = {
      {700, 1, 0, 0, 0},
      {2600, 0, 2, 95, 104},
      {9000, 3, 4, 235, 264},
      {13000, 7, 5, 315, 359},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    FinishRun(c.score, c.goals, /*dial=*/true);
    FinishScene_Script* f = Scene();
    ASSERT_LT(UntilButton(), 3000);
    // The page is opened by hand instead of through ThroughTheGiftPage, because the dial has to be
    // sampled on each frame while it counts.
    f->NextPageButton();
    // While counting the dial never shows past 0.9.
    engine::Log::ClearCaptured();
    float highest = 0;
    // This log line marks the end of the count. The fill is read before each frame and the loop
    // stops once the line appears, so the value set in the finishing frame is not part of the
    // maximum. The captured log was cleared above so that an earlier line cannot end the loop at
    // once.
    const std::string counted = "Chest to unlock : " + std::to_string(c.chest);
    for (int n = 0; !Logged(counted) && n < 2000; ++n) {
      highest = std::max(highest, f->radialBarJuice->fillAmount);
      Frames(1);
    }
    EXPECT_LE(highest, 0.9f + 1e-6f);
    EXPECT_LT(UntilButton(), 3000);
    EXPECT_EQ(f->chestToUnlock, c.chest);
    EXPECT_EQ(f->offerPageScoreCounter->text(), std::to_string(c.score));
    EXPECT_TRUE(Logged("Chest to unlock : " + std::to_string(c.chest)));
    // activeSelf adds 1 for each lit shine, so a score of 9000, past 8000 but below 12000, must
    // give 4.
    int lit = 0;
    for (const auto& shine : f->chestsShines) lit += shine->activeSelf();
    EXPECT_EQ(lit, c.chest);
    if (c.chest == 0) {
      EXPECT_FALSE(Active(f->receiveSectionElements[0]));
      // The early continue skips the unload at the end of the loop, so it is done here as well.
      engine::SceneManager::LoadSceneNow("Empty");
      continue;
    }
    EXPECT_EQ(f->unlockedChestIcon->sprite, f->chestSprites[c.chest - 1]);
    EXPECT_EQ(f->chestStars->gameObject()->activeSelf(), c.goals > 0);
    // The roll is random within an inclusive range that depends on chest and goals: chest 2
    // without goals pays 95 to 104 coins.
    EXPECT_GE(f->coinBaseReward, c.coinsMin);
    EXPECT_LE(f->coinBaseReward, c.coinsMax);
    EXPECT_EQ(f->rewardsAmnts[0]->text(), std::to_string(f->coinBaseReward));
    // Rolled and reported when shown, before any unlock.
    EXPECT_EQ(CountAnalytics("resource:Source:Coin:" + std::to_string(f->coinBaseReward) +
                             ":Ad:GrindGift"),
              1);
    Frames(40);  // the last element's pop
    EXPECT_NEAR(f->receiveSectionElements[4]->transform().localScale.x, 1, 0.01f);
    EXPECT_EQ(Stored().totalCoin, Data().totalCoin);  // nothing paid yet
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(GiftPageTest, EachAnswerOfTheAdvertNetwork) {
  enum class Outcome { Paid, NothingClosed, ErrorScreen };
  struct Case {
    const char* name;
    std::function<void(ads::LocalAdNetwork::Controls&)> set;
    Outcome outcome;
  };
  const Case cases[] = {
      {"watched to the end", [](auto&) {}, Outcome::Paid},
      {"closed early", [](auto& c) { c.viewing = ads::LocalAdNetwork::Viewing::CloseEarly; },
       Outcome::NothingClosed},
      {"no fill", [](auto& c) { c.fill = false; }, Outcome::ErrorScreen},
      {"request error", [](auto& c) { c.requestError = "timeout"; }, Outcome::ErrorScreen},
      {"show error", [](auto& c) { c.showError = "player crashed"; }, Outcome::ErrorScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting first keeps one case's failure from leaking into the next; the case's own setting
    // comes last so that it can override the defaults.
    ads_->controls() = {};
    ads_->controls().videoSeconds = 0.5f;
    c.set(ads_->controls());
    FinishRun(6000, 2, /*dial=*/true);  // chest C, rolled when shown
    FinishScene_Script* f = Scene();
    ThroughTheGiftPage();
    // The dial has already rolled by now, so the exact contents are known before the advert and
    // the payment can be checked to the coin.
    const GameData before = Stored();
    const StableGameData stableBefore = Data2();
    const ChestContents rolled = f->HeldContents();
    // Analytics counts are not cleared between cases, so the test compares with the count taken
    // here.
    const int watchedBefore = CountAnalytics("design:AD:FinishSceneAD:AdWatched");
    engine::Audio::ClearRecorded();

    f->AdButton();
    EXPECT_EQ(engine::Audio::PlayCount("Ding1"), 1);
    EXPECT_TRUE(Active(f->adScreen));
    Frames(3);  // the request's answer, then the show's
    // Only the paid case ends the video by hand. The other cases are answered by the network
    // controls set above.
    if (c.outcome == Outcome::Paid) ads_->FinishVideo();
    Frames(60);

    const GameData stored = Stored();
    const StableGameData stable = StoredStable();
    if (c.outcome == Outcome::Paid) {
      // A paid advert uses up one view of the limit. The same amounts go to the totals and to the
      // ToAdd fields, the first being the payment and the second what the menu later counts up.
      EXPECT_EQ(stable.finishSceneAdLimit, stableBefore.finishSceneAdLimit - 1);
      EXPECT_EQ(stored.totalCoin, before.totalCoin + rolled.coins);
      EXPECT_EQ(stored.totalGem, before.totalGem + rolled.gems);
      EXPECT_EQ(stored.totalCharacterToken, before.totalCharacterToken + rolled.tokens);
      EXPECT_EQ(stored.plantedKickTicket, before.plantedKickTicket + rolled.tickets);
      EXPECT_EQ(stable.coinsToAdd, stableBefore.coinsToAdd + rolled.coins);
      EXPECT_EQ(stable.gemsToAdd, stableBefore.gemsToAdd + rolled.gems);
      EXPECT_EQ(stable.characterTokenToAdd, stableBefore.characterTokenToAdd + rolled.tokens);
      EXPECT_EQ(stable.ticketToAdd, stableBefore.ticketToAdd + rolled.tickets);
      EXPECT_EQ(CountAnalytics("design:AD:FinishSceneAD:AdWatched"), watchedBefore + 1);
      EXPECT_TRUE(Logged("onReward FinishScene_A"));
      Frames(300);
      EXPECT_TRUE(Active(f->rewardScreenBG));
      EXPECT_EQ(f->chestItemsAmounts[0]->text(), std::to_string(rolled.coins));
      EXPECT_TRUE(Active(f->rewardScreenCloseBTN));
      f->rewardScreenCloseBTN->GetComponent<engine::Button>()->Click();
      EXPECT_FALSE(Active(f->rewardScreenBG));
    } else {
      EXPECT_EQ(stable.finishSceneAdLimit, stableBefore.finishSceneAdLimit);
      EXPECT_EQ(stored.totalCoin, before.totalCoin);
      EXPECT_EQ(Data2().coinsToAdd, stableBefore.coinsToAdd);
      EXPECT_EQ(CountAnalytics("design:AD:FinishSceneAD:AdWatched"), watchedBefore);
      EXPECT_FALSE(Active(f->adScreen));
      EXPECT_FALSE(Active(f->rewardScreenBG));
      // Closing the advert early is the player's choice and shows no error; no fill, a request
      // error and a show error all do.
      EXPECT_EQ(Active(f->requestErrorScreen), c.outcome == Outcome::ErrorScreen);
      if (c.outcome == Outcome::ErrorScreen) {
        EXPECT_EQ(f->adScreenMessage[0]->text(), kRequestFailed);
        EXPECT_EQ(f->adScreenMessage[1]->text(), kRequestFailed);
      }
    }
    // The zone id never reaches the log.
    for (const auto& e : engine::Log::Captured())
      EXPECT_EQ(e.text.find(f->adZoneID_A), std::string::npos) << e.text;
    engine::SceneManager::LoadSceneNow("Empty");
    // Cleared per case, otherwise the "onReward" line of the first case would still be there for
    // later checks.
    engine::Log::ClearCaptured();
  }
}

TEST_F(GiftPageTest, TheGrantIsStoredBeforeItsAnimationEvenWithoutSavePoints) {
  EditStored([](GameData& d, StableGameData&) { d.adToken = 2; });
  FinishRun(1500, 0);  // chest A, first presentation: rolled by the unlock
  FinishScene_Script* f = Scene();
  // With saving switched off on the scene, the grant has to reach the stored records by itself.
  f->canSave = false;
  ThroughTheGiftPage();
  const GameData before = Stored();
  f->AdTokenButton();
  // Stored in the same frame, before the overlay's wait.
  const GameData stored = Stored();
  EXPECT_EQ(stored.adToken, 1);
  EXPECT_GE(stored.totalCoin - before.totalCoin, 75);
  EXPECT_LE(stored.totalCoin - before.totalCoin, 84);
  // The stored and in-memory amounts must agree, so the menu's count-up survives a restart.
  EXPECT_EQ(StoredStable().coinsToAdd, Data2().coinsToAdd);
  EXPECT_EQ(f->adTokenCounter->text(), "1");
  EXPECT_EQ(
      CountAnalytics("resource:Source:Coin:" + std::to_string(f->coinBaseReward) + ":Ad:GrindGift"),
      1);
  // A second unlock rolls again and pays the new amounts in full.
  const int firstCoins = f->coinBaseReward;
  Frames(200);
  f->AdTokenButton();
  EXPECT_EQ(Stored().adToken, 0);
  // coinBaseReward now holds the second roll, which is why the first was copied. Rolls of 78 and
  // 81, for example, must raise the total by 159.
  EXPECT_EQ(Stored().totalCoin, before.totalCoin + firstCoins + f->coinBaseReward);
  // No token left: the prompt, and nothing paid.
  engine::Audio::ClearRecorded();
  f->AdTokenButton();
  Frames(2);
  EXPECT_EQ(f->promptMessageText[0]->text(), "توکن کافی نداری");
  EXPECT_EQ(f->promptMessageText[1]->text(), "توکن کافی نداری");
  EXPECT_EQ(engine::Audio::PlayCount("Error1"), 1);
  EXPECT_TRUE(Active(f->promptBox));
  // The prompt is at full size about 30 frames after it opens and has shrunk away 120 frames
  // later.
  Frames(30);
  EXPECT_NEAR(f->promptBox->transform().localScale.x, 1, 0.02f);
  Frames(120);
  EXPECT_NEAR(f->promptBox->transform().localScale.x, 0, 0.02f);
  EXPECT_EQ(Stored().totalCoin, before.totalCoin + firstCoins + f->coinBaseReward);
}

TEST_F(GiftPageTest, AdvertLimitAndSkipMode) {
  // Limit used up: the prompt, no request.
  EditStored([](GameData& d, StableGameData& s) {
    s.finishSceneAdLimit = 0;
    d.adToken = 0;
  });
  FinishRun(3000, 1);
  FinishScene_Script* f = Scene();
  ThroughTheGiftPage();
  f->AdButton();
  Frames(2);
  EXPECT_EQ(f->promptMessageText[0]->text(), "محدودیت نمایش روزانه تبلیغ");
  EXPECT_TRUE(Logged("Ad Limit for finish scene reached"));
  EXPECT_EQ(ads_->requestCount(), 0);

  // Skip mode without tokens: only the log.
  Data2().skipableAd = true;
  // Gives the first prompt time to close before the next press is judged.
  Frames(200);
  f->promptMessageText[0]->SetText("");
  f->AdButton();
  Frames(2);
  EXPECT_TRUE(Logged("--- NOT ENOUGH AD TOKENS ---"));
  EXPECT_EQ(f->promptMessageText[0]->text(), "");
  EXPECT_FALSE(Active(f->rewardScreenBG));

  // Skip mode with a token: the token stands in for the advert.
  Data().adToken = 1;
  engine::Audio::ClearRecorded();
  const GameData before = Stored();
  f->AdButton();
  EXPECT_EQ(Stored().adToken, 0);
  EXPECT_EQ(f->adTokenCounter->text(), "0");
  EXPECT_EQ(engine::Audio::PlayCount("Ding1"), 1);
  EXPECT_EQ(CountAnalytics("resource:Sink:AdToken:1:Ad:SkipAd"), 1);
  EXPECT_GE(Stored().totalCoin - before.totalCoin, 115);  // chest B, one goal
  // The limit is still 0: paying by token is neither stopped by the advert limit nor counted
  // against it.
  EXPECT_EQ(StoredStable().finishSceneAdLimit, 0);
  EXPECT_EQ(ads_->requestCount(), 0);
}

TEST_F(GiftPageTest, AnAdvertRewardAfterTheSceneClosedIsDropped) {
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "reloaded" : "left");
    ads_->controls() = {};
    // Long enough that the advert is still open when the scene goes away a few frames later.
    ads_->controls().videoSeconds = 30;
    FinishRun(3000, 0, /*dial=*/true);
    ThroughTheGiftPage();
    Scene()->AdButton();
    Frames(3);
    ASSERT_TRUE(ads_->panelOpen());
    // The reload leaves a new results scene of the same type in place, so the late reward must not
    // reach that one either; in the other case there is no results scene at all.
    if (reload)
      Scene()->SceneRestart();
    else
      engine::SceneManager::LoadScene("Empty");
    Frames(2);
    // Taken after the scene change, so only what the late reward does can make a difference.
    const GameData before = Stored();
    const StableGameData stableBefore = StoredStable();
    ads_->FinishVideo();
    Frames(5);
    EXPECT_TRUE(Logged("Results scene advert: a reward arrived after the scene closed; dropped"));
    EXPECT_EQ(Stored().totalCoin, before.totalCoin);
    EXPECT_EQ(StoredStable().finishSceneAdLimit, stableBefore.finishSceneAdLimit);
    EXPECT_EQ(StoredStable().coinsToAdd, stableBefore.coinsToAdd);
    EXPECT_EQ(CountAnalytics("design:AD:FinishSceneAD:AdWatched"), 0);
    ads_->ClosePanel();
    Frames(2);
    engine::SceneManager::LoadSceneNow("Empty");
    engine::Log::ClearCaptured();
  }
}

TEST_F(GiftPageTest, TheMenuCountsTheChestUp) {
  RegisterGameScenes();  // the game's own main menu
  EditStored([](GameData& d, StableGameData& s) {
    d.adToken = 1;
    d.onboarding = false;
    d.tutorialPassed = true;
    d.playingTime = 600;
    s.updateNo2Introduced = true;
  });
  FinishRun(13000, 5, /*dial=*/true);  // chest E, five goals: every kind of reward
  FinishScene_Script* f = Scene();
  ThroughTheGiftPage();
  const ChestContents rolled = f->HeldContents();
  // Makes sure the token label checked at the end has a real amount to show.
  ASSERT_GT(rolled.tokens, 0);
  f->AdTokenButton();
  // Read straight after the press, because the grant is stored before its animation.
  const GameData paid = Stored();
  Frames(10);
  f->NextPageButton();
  Frames(2);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  Frames(600);
  const StableGameData stable = StoredStable();
  EXPECT_EQ(stable.coinsToAdd, 0);
  EXPECT_EQ(stable.gemsToAdd, 0);
  EXPECT_EQ(stable.characterTokenToAdd, 0);
  EXPECT_EQ(stable.ticketToAdd, 0);
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, paid.totalCoin);  // the count-up shows, it never pays again
  EXPECT_EQ(stored.totalGem, paid.totalGem);
  EXPECT_EQ(stored.lastCoinAmount, stored.totalCoin);
  EXPECT_EQ(stored.lastGemAmount, stored.totalGem);
  // Returns a marker text when the object or its label is missing, so the comparison fails with a
  // readable message instead of a null access.
  auto label = [](const char* name) {
    engine::GameObject* g = engine::World::Get().Find(name);
    auto* l = g ? g->GetComponent<engine::Label>() : nullptr;
    return l ? l->text() : std::string("<none>");
  };
  EXPECT_EQ(label("CoinCounter"), std::to_string(stored.totalCoin));
  EXPECT_EQ(label("GemCounter"), std::to_string(stored.totalGem));
  EXPECT_EQ(label("CharacterTokenPlus"), engine::SignedText(rolled.tokens, true));
}
