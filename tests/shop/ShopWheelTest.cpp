// The lucky wheel: the sector of each angle band, the free spin and its clock, the extra spin by
// advert or ad token, and the ways out that wait for a paid spin.
#include "ShopTestSupport.h"
#include "engine/text/NumberText.h"

namespace {

// Runs frames until the wheel has stopped and paid (at most 12 s).
void UntilStopped() {
  for (int i = 0; i < 720 && (Shop_Script::instance->rotate || Shop_Script::instance->busy()); ++i)
    engine::Engine::RunFrames(1);
}

float WheelAngle() { return Shop_Script::instance->luckyWheel.get()->transform().localRotationZ; }

// The sector whose centre is nearest the top of the wheel, where the pointer stands.
int SectorUnderThePointer() {
  const engine::Vec3 centre = ShopTest::Find("LuckyWheel")->transform().position();
  int nearest = -1;
  float best = -1e9f;
  for (int j = 0; j < 12; ++j) {
    const engine::Vec3 p = ShopTest::Find("Sector" + std::to_string(j))->transform().position();
    if (p.y - centre.y > best) {
      best = p.y - centre.y;
      nearest = j;
    }
  }
  return nearest;
}

}  // namespace

TEST_F(ShopTest, SectorOfEachAngleBand) {
  const std::pair<float, int> cases[] = {
      {0, 0},      {0.01f, 0},  {30, 0},     {30.5f, 1},  {60, 1},    {60.01f, 2}, {179.9f, 5},
      {180, 5},    {300, 9},    {330, 10},   {330.1f, 11}, {359.9f, 11}, {360, 0},  {390, 0},
      {725, 0},    {-10, 11},   {-350, 0},   {-359.5f, 0}, {7200.5f, 0}, {-29, 11}, {-30, 10}, {-31, 10},
  };
  for (auto [angle, sector] : cases) EXPECT_EQ(Shop_Script::SectorForAngle(angle), sector) << angle;
  for (float a : {-1e6f, -720.0f, -0.0001f, 359.9999f, 1e6f}) {
    const float n = Shop_Script::NormalisedAngle(a);
    EXPECT_GE(n, 0) << a;
    EXPECT_LT(n, 360) << a;
  }
}

TEST_F(ShopTest, SeededFreeSpinPaysItsSectorMovesTheClockAndSaves) {
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = true;
    d.luckyWheelAdPoints = 1;
    d.plantedKickTicket = 0;
    d.totalCharacterToken = 0;
  });
  OpenShop(2);
  const GameData before = Data();
  engine::Audio::ClearRecorded();
  Click("OpenLuckyWheelButton");
  EXPECT_TRUE(Shown("LuckyWheelScreen"));
  EXPECT_TRUE(Shop()->busy());
  Frames(31);
  EXPECT_TRUE(Shop()->rotate);
  // Leaving waits for the spin.
  Click("BackButton");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "ShopScene");
  // Where the wheel stops decides the sector; the angle is read before the next preparation.
  float stopAngle = 0;
  for (int i = 0; i < 720 && Shop()->rotate; ++i) {
    stopAngle = WheelAngle();
    Frames(1);
  }
  ASSERT_FALSE(Shop()->rotate);
  const int k = Shop()->rewardID;
  // The last frame turned the wheel by at most a few degrees past stopAngle.
  EXPECT_TRUE(Shop_Script::SectorForAngle(stopAngle) == k ||
              Shop_Script::SectorForAngle(stopAngle + 3) == k);
  const int type = Shop()->rewardTypes[k], amount = Shop()->rewardsAmount[k];
  const GameData stored = Stored();
  const int paid[] = {stored.totalCoin - before.totalCoin, stored.totalGem - before.totalGem,
                      stored.totalCharacterToken - before.totalCharacterToken,
                      stored.plantedKickTicket - before.plantedKickTicket};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(paid[t], t == type ? amount : 0) << "kind " << t;
  EXPECT_FALSE(stored.luckyWheelOpen);
  EXPECT_NEAR(stored.luckyWheelClock.TotalSecondsSince(engine::DeviceClock::Now()), 4 * 3600, 2);
  EXPECT_EQ(PlayCount("Click1"), 23);
  EXPECT_EQ(PlayCount("Upgrade1"), 1);
  EXPECT_EQ(Text("FinalRewardAmount"), std::to_string(amount));
  // Another free spin is refused until the clock keeper reopens the wheel.
  Click("OpenLuckyWheelButton");
  EXPECT_EQ(Prompt(), "هنوز وقتش نرسیده");
}

// The result names the prize under the pointer, and the wheel stays there while it shows: the
// next spin's start turn waits until the result goes (closed, or another spin starts).
TEST_F(ShopTest, TheWheelStaysOnThePaidSectorUntilTheResultCloses) {
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = true;
    d.luckyWheelAdPoints = 1;
    d.adToken = 1;
  });
  OpenShop(2);
  for (int spin = 0; spin < 2; ++spin) {
    SCOPED_TRACE(spin == 0 ? "the free spin" : "another spin by ad token");
    if (spin == 0) {
      Click("OpenLuckyWheelButton");
    } else {
      Click("WheelResultContinue");
      Frames(80);
      Click("WheelAdTokenButton");
    }
    UntilStopped();
    ASSERT_TRUE(Shown("LuckyWheelResultScreen"));
    const float stopped = WheelAngle();
    EXPECT_EQ(SectorUnderThePointer(), Shop()->rewardID);
    Frames(120);
    EXPECT_EQ(WheelAngle(), stopped);
    EXPECT_EQ(SectorUnderThePointer(), Shop()->rewardID);
  }
  // Closing the screen takes the prepared turn: the next spin starts from elsewhere.
  const float stopped = WheelAngle();
  Click("WheelResultContinue");
  Frames(80);
  EXPECT_EQ(WheelAngle(), stopped);
  Click("WheelCloseButton");
  EXPECT_FALSE(Shown("LuckyWheelScreen"));
  const float turned = Shop_Script::NormalisedAngle(WheelAngle() - stopped);
  EXPECT_GE(turned, 100 - 0.01f);
  EXPECT_LE(turned, 300 + 0.01f);
}

TEST_F(ShopTest, WheelPaysEachKindAndRefreshesOnlyCoinAndGemLabels) {
  OpenShop(2);
  const std::array<int, 4> types{0, 1, 2, 3};
  for (int type : types) {
    Find("CoinCounter")->GetComponent<engine::Label>()->SetText("x");
    Find("GemCounter")->GetComponent<engine::Label>()->SetText("x");
    Shop()->ReceiveTheReward(type, 7);
    const bool refreshed = type <= 1;
    EXPECT_EQ(Text("CoinCounter") != "x", refreshed) << type;
  }
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, 1007);
  EXPECT_EQ(stored.totalGem, 307);
  EXPECT_EQ(ResourceEvents("TicketWheelReward"), 1);
}

TEST_F(ShopTest, ExtraSpinByAdvertForEachAnswerOfTheNetwork) {
  struct Case {
    const char* name;
    std::function<void(ads::LocalAdNetwork&)> control;
    bool spun;
    const char* prompt;
  };
  const Case cases[] = {
      {"rewarded", [](ads::LocalAdNetwork&) {}, true, ""},
      {"skipped",
       [](ads::LocalAdNetwork& n) { n.controls().viewing = ads::LocalAdNetwork::Viewing::CloseEarly; },
       false, ""},
      {"failed to show", [](ads::LocalAdNetwork& n) { n.controls().showError = "broken"; }, false,
       "درخواست ناموفق"},
      {"request failed", [](ads::LocalAdNetwork& n) { n.controls().requestError = "timeout"; },
       false, "درخواست ناموفق"},
      {"no fill", [](ads::LocalAdNetwork& n) { n.controls().fill = false; }, false, "درخواست ناموفق"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_->controls() = {};
    ads_->controls().videoSeconds = 0.2f;
    c.control(*ads_);
    const engine::DateTime clock = engine::DeviceClock::Now().AddHours(3);
    EditStored([&](GameData& d, StableGameData&) {
      d.luckyWheelOpen = false;
      d.luckyWheelAdPoints = 1;
      d.luckyWheelClock = clock;
    });
    OpenShop(2);
    const GameData before = Data();
    Click("AdOpenLuckyWheelButton");
    Click("OptionAdButton");
    EXPECT_TRUE(Shown("AdRequestWaitingScreen"));
    Frames(60);
    UntilStopped();
    const GameData stored = Stored();
    EXPECT_FALSE(Shown("AdRequestWaitingScreen"));
    EXPECT_EQ(Prompt(), c.prompt);
    EXPECT_EQ(stored.luckyWheelClock, clock);  // extra spins never move the clock
    if (c.spun) {
      EXPECT_EQ(Data().luckyWheelAdPoints, 0);
      EXPECT_GT(stored.totalCoin + stored.totalGem + stored.totalCharacterToken +
                    stored.plantedKickTicket,
                before.totalCoin + before.totalGem + before.totalCharacterToken +
                    before.plantedKickTicket);
    } else {
      EXPECT_EQ(Data().luckyWheelAdPoints, 1);  // the extra spin is still there
      EXPECT_EQ(stored.totalCoin, before.totalCoin);
      EXPECT_EQ(stored.totalGem, before.totalGem);
    }
  }
}

TEST_F(ShopTest, AdvertWithNoExtraSpinLeftIsRefusedAndTheWaitingScreenGoes) {
  EditStored([](GameData& d, StableGameData&) { d.luckyWheelAdPoints = 0; });
  OpenShop(2);
  Shop()->AdButtonMethod(1);
  EXPECT_EQ(Prompt(), "بعدا دوباره امتحان کن");
  EXPECT_FALSE(Shown("AdRequestWaitingScreen"));
  EXPECT_EQ(ads_->requestCount(), 0);
}

TEST_F(ShopTest, AnotherSpinAfterAResultByAdTokenOrOnlyTheCloseButton) {
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = true;
    d.luckyWheelAdPoints = 1;
    d.adToken = 1;
  });
  OpenShop(2);
  Click("OpenLuckyWheelButton");
  UntilStopped();
  const engine::DateTime clock = Stored().luckyWheelClock;
  Click("WheelResultContinue");
  Frames(80);
  for (const char* offer : {"AnotherRoundTitle", "WheelAdButton", "WheelAdTokenButton",
                            "WheelCloseButton"})
    EXPECT_TRUE(Shown(offer)) << offer;
  const int coins = Data().totalCoin, gems = Data().totalGem;
  EXPECT_EQ(Text("AdTokenCounter"), "1");
  Click("WheelAdTokenButton");
  EXPECT_EQ(Data().adToken, 0);
  EXPECT_EQ(Text("AdTokenCounter"), "0");  // the counter follows the spent token at once
  EXPECT_TRUE(Shop()->busy());
  Frames(70);
  EXPECT_TRUE(Shop()->rotate);
  UntilStopped();
  EXPECT_EQ(Stored().luckyWheelClock, clock);
  EXPECT_GE(Stored().totalCoin + Stored().totalGem, coins + gems);
  EXPECT_EQ(Data().luckyWheelAdPoints, 0);
  EXPECT_EQ(ResourceEvents("SkipAd"), 1);

  // No extra spin left: whatever tokens are held, only the close button is offered.
  Data().adToken = 1;
  Click("WheelResultContinue");
  Frames(80);
  EXPECT_TRUE(Shown("WheelCloseButton"));
  for (const char* offer : {"AnotherRoundTitle", "WheelAdButton", "WheelAdTokenButton"})
    EXPECT_FALSE(Shown(offer)) << offer;
  Click("WheelCloseButton");
  EXPECT_FALSE(Shown("LuckyWheelScreen"));
}

TEST_F(ShopTest, AdTokenSpinWithoutTokensIsRefused) {
  EditStored([](GameData& d, StableGameData&) { d.adToken = 0; });
  OpenShop(2);
  Shop()->AdButtonMethod(3);
  EXPECT_EQ(Prompt(), "توکن کافی نداری");
  Shop()->AdButtonMethod(2);
  EXPECT_EQ(Prompt(), "توکن کافی نداری");
  EXPECT_FALSE(Shop()->busy());
}

TEST_F(ShopTest, AdvertRewardAfterTheShopClosedIsDroppedAndLogged) {
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = false;
    d.luckyWheelAdPoints = 1;
    d.luckyWheelClock = engine::DeviceClock::Now().AddHours(1);
  });
  OpenShop(2);
  Click("AdOpenLuckyWheelButton");
  Click("OptionAdButton");
  engine::SceneManager::LoadSceneNow("Empty");
  Frames(60);
  EXPECT_TRUE(Logged("after the shop closed; dropped"));
  EXPECT_EQ(Stored().luckyWheelAdPoints, 1);
}

TEST_F(ShopTest, WheelClockLabelReadsHoursMinutesSeconds) {
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = false;
    d.luckyWheelClock = ShopTest::Start().AddHours(2).AddMinutes(5).AddSeconds(9);
  });
  OpenShop(10);
  // Left to right as read: hours, minutes, seconds (the label holds them as one unit).
  EXPECT_EQ(Text("LuckyWheelTimer"), engine::ClockText(2 * 3600 + 5 * 60 + 8));
  EXPECT_EQ(engine::WithoutDirectionMarks(Text("LuckyWheelTimer")), "2:5:8");
  EXPECT_TRUE(Shown("AdOpenLuckyWheelButton"));
}

TEST_F(ShopTest, EachSectorSitsUnderThePointerWhileTheWheelIsInItsBand) {
  OpenShop(2);
  Shop()->luckyWheelScreen.get()->SetActive(true);
  engine::GameObject* wheel = Shop()->luckyWheel.get();
  ASSERT_NE(wheel, nullptr);
  const engine::Vec3 centre = wheel->transform().position();
  for (int k = 0; k < 12; ++k) {
    for (float inBand : {30.0f * k + 1, 30.0f * k + 15, 30.0f * k + 29}) {
      wheel->transform().localRotationZ = inBand;
      // The sector whose centre is nearest the top of the wheel.
      int nearest = -1;
      float best = -1e9f;
      for (int j = 0; j < 12; ++j) {
        const engine::Vec3 p = Find("Sector" + std::to_string(j))->transform().position();
        const float up = p.y - centre.y;
        if (up > best) {
          best = up;
          nearest = j;
        }
      }
      EXPECT_EQ(nearest, k) << "angle " << inBand;
      EXPECT_EQ(Shop_Script::SectorForAngle(inBand), k);
    }
  }
}
