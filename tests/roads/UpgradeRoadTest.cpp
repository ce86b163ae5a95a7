// A new player's first power-up upgrade, paid with coins earned in play: the tutorial, runs on
// the keys and the shop's lucky wheel launch after launch five hours apart until 1000 coins are
// held, the upgrade screen from the menu, the magnet chosen and raised a level (a second upgrade
// refused for the coins left), and the level still there at the next launch.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShopButton, OpenLuckyWheelButton, WheelResultContinue, WheelAdButton,
// WheelCloseButton, BackButton, UpgradeMenuButton, PowerupButton1, UpgradeButton.

#include "ShopRoadSupport.h"

class UpgradeRoad : public ShopRoadTest {};

TEST_F(UpgradeRoad, TheMagnetRaisedALevelWithCoinsEarnedInPlay) {
  ASSERT_TRUE(PastTheTutorial());
  const int price = SaveSystem::saveData2->powerupUpgradePrice[0];
  ASSERT_EQ(price, 1000);
  const Earnings earned = EarnCoins(price, 12);
  Report(earned, price);
  ASSERT_GE(SaveSystem::saveData->totalCoin, price);
  if (InScene("ShopScene")) {
    ASSERT_TRUE(Press("BackButton"));
    ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  }

  ASSERT_TRUE(MenuPress("UpgradeMenuButton"));
  ASSERT_TRUE(WaitForScene("UpgradeScene"));
  Frames(30);
  ASSERT_TRUE(Press("PowerupButton1"));
  Frames(30);
  EXPECT_EQ(Text("PowerupCurrentLevel"), "سطح 1");
  EXPECT_EQ(Text("PowerupCurrentDuration"), "7");
  EXPECT_EQ(Text("UpgradePrice"), "1000");
  const int coins = SaveSystem::saveData->totalCoin;
  ASSERT_TRUE(Press("UpgradeButton"));
  Frames(90);
  EXPECT_EQ(Saved("powerupLevel")[1], 1);
  EXPECT_EQ(Saved("powerupMaxDuration")[1], 8);
  EXPECT_EQ(Saved("totalCoin"), coins - price);
  EXPECT_EQ(Text("PowerupCurrentLevel"), "سطح 2");
  EXPECT_EQ(Text("PowerupCurrentDuration"), "8");
  EXPECT_EQ(Text("UpgradePrice"), "2000");
  EXPECT_EQ(Text("CoinCounter"), std::to_string(coins - price));
  Shot("upgrade");
  if (coins - price < 2000) {
    ASSERT_TRUE(Press("UpgradeButton"));
    Frames(30);
    EXPECT_EQ(Text("PromptMessage"), "به سکه بیشتری نیاز داری");
    EXPECT_EQ(Saved("powerupLevel")[1], 1);
  }
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(Saved("powerupLevel")[1], 1);
  EXPECT_EQ(Saved("powerupMaxDuration")[1], 8);
  EXPECT_FALSE(Logged("refused"));
}
