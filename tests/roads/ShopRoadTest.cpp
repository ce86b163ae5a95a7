// A new player's road to a purchase in the shop with coins earned in play: the tutorial, then runs
// on the keys and the shop's lucky wheel (the free spin and the extra spin of a watched advert),
// launch after launch five hours apart, until 500 coins are held; a heart bought for them, its
// count and the coin counter on the shop's screen, and the purchase still in the save at the
// next launch.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShopButton, OpenLuckyWheelButton, WheelResultContinue, WheelAdButton,
// WheelCloseButton, BackButton, ConsumableBuy2.

#include "ShopRoadSupport.h"

class ShopRoad : public ShopRoadTest {};

TEST_F(ShopRoad, AHeartBoughtWithCoinsEarnedInRunsAndOnTheWheel) {
  ASSERT_TRUE(PastTheTutorial());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  const int price = SaveSystem::saveData2->consumablePrice[2];
  ASSERT_EQ(price, 500);
  const Earnings earned = EarnCoins(price, 10);
  Report(earned, price);
  ASSERT_GE(SaveSystem::saveData->totalCoin, price);
  if (!InScene("ShopScene")) {
    ASSERT_TRUE(MenuPress("ShopButton"));
    ASSERT_TRUE(WaitForScene("ShopScene"));
  }
  Frames(60);

  const int coins = SaveSystem::saveData->totalCoin;
  ASSERT_EQ(Text("ConsumableOwned2"), "0");
  ASSERT_TRUE(test_support::ScrollIntoView("ConsumableBuy2"));
  ASSERT_TRUE(Press("ConsumableBuy2"));
  Frames(120);  // the coin counter counts down
  EXPECT_EQ(Text("ConsumableOwned2"), "1");
  EXPECT_EQ(Text("CoinCounter"), std::to_string(coins - price));
  EXPECT_EQ(Saved("consumableAmount")[2], 1);
  EXPECT_EQ(Saved("totalCoin"), coins - price);
  Shot("shop");

  // No second heart for the coins left when they are short of the price.
  if (coins - price < price) {
    ASSERT_TRUE(Press("ConsumableBuy2"));
    Frames(30);
    EXPECT_EQ(Text("PromptMessage"), "به سکه بیشتری نیاز داری");
    EXPECT_EQ(Saved("consumableAmount")[2], 1);
  }
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(Saved("consumableAmount")[2], 1);
  EXPECT_EQ(Saved("totalCoin"), coins - price);
  EXPECT_FALSE(Logged("refused"));
}
