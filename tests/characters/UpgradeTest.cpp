// The power-up upgrade screen: prices and durations level by level, refusals, the purchase
// block after an upgrade, test builds that never save, and damaged levels.
#include "CharactersTestSupport.h"

class UpgradeTest : public CharactersTest {};

TEST_F(UpgradeTest, EveryLevelCostsItsPriceAndAddsASecondUpToTheHighest) {
  // The price at index n takes a power-up from level n to n + 1. The five add up to 33000, the
  // exact sum given to the player, so the last purchase leaves 0 coins.
  const int prices[] = {1000, 2000, 5000, 10000, 15000};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE("power-up " + std::to_string(p));
    // The coins are filled up again for each power-up, while the levels bought in earlier rounds
    // stay in the records.
    EditStored([](GameData& d, StableGameData&) { d.totalCoin = 33000; });
    Open("UpgradeScene");
    Upgrade()->PowerupSelectButton(p);
    Frames(1);
    EXPECT_EQ(Text("PowerupName"), Upgrade()->powerupNamesFA[p]);
    EXPECT_EQ(Text("PowerupNameOutline"), Upgrade()->powerupNamesFA[p]);
    int coins = 33000;
    for (int level = 0; level < 5; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      EXPECT_EQ(Text("PowerupCurrentLevel"), "سطح " + std::to_string(level + 1));
      EXPECT_EQ(Upgrade()->upgradePrice->text(), std::to_string(prices[level]));
      // Read before the tap: level 0 lasts 7 seconds. The purchase then stores 8 + level, so five
      // upgrades end at 12.
      EXPECT_EQ(Text("PowerupCurrentDuration"), std::to_string(7 + level));
      // Cleared for each level so that the counts below belong to this one tap.
      engine::Audio::ClearRecorded();
      Click("UpgradeButton");
      coins -= prices[level];
      const GameData s = Stored();
      EXPECT_EQ(s.totalCoin, coins);
      EXPECT_EQ(s.powerupLevel[p], level + 1);
      EXPECT_EQ(s.powerupMaxDuration[p], 8 + level);
      EXPECT_EQ(Text("CoinCounter"), std::to_string(coins));
      EXPECT_EQ(PlayCount("Button1"), 1);
      EXPECT_EQ(PlayCount("Upgrade1"), 1);
      Frames(61);  // the purchase block of 1 s
    }
    EXPECT_EQ(Text("PowerupCurrentLevel"), "سطح 6");
    EXPECT_FALSE(Shown("UpgradeButton"));
    EXPECT_TRUE(Shown("UpgradeButtonOff"));
    EXPECT_EQ(Upgrade()->upgradePrice->text(), "15000");  // the last price shown stays
    engine::Audio::ClearRecorded();
    // The button is hidden at the highest level, so the handler is called directly to show that it
    // refuses by itself.
    Upgrade()->UpgradeButton();
    EXPECT_EQ(Prompt(), "بیشتر از این نمیشه ارتقاء بدی");
    EXPECT_EQ(PlayCount("Button1"), 2);  // the handler and the prompt
    EXPECT_EQ(Stored().powerupLevel[p], 5);
    // The mark is not moved in this test, so the events add up over the rounds: 5, then 10, then
    // 15.
    int sinks = 0;
    for (const auto& e : Events("resource"))
      if (e.value("itemId", "") == "BoosterUpgrade") ++sinks;
    EXPECT_EQ(sinks, 5 * (p + 1));
  }
  EXPECT_EQ(Stored().powerupMaxDuration[3], 7);  // untouched
}

TEST_F(UpgradeTest, TooFewCoinsAndTheOneSecondBlockRefuse) {
  // After the first upgrade 1500 coins are left, which is less than the 2000 for the next level.
  EditStored([](GameData& d, StableGameData&) { d.totalCoin = 2500; });
  Open("UpgradeScene");
  Click("UpgradeButton");  // 1000
  EXPECT_EQ(Stored().totalCoin, 1500);
  Frames(30);
  Click("UpgradeButton");  // 2000 > 1500: the prompt still answers inside the block
  // The lack of coins is answered even while purchases are blocked, so the player is told why
  // nothing happens.
  EXPECT_EQ(Prompt(), "به سکه بیشتری نیاز داری");
  EXPECT_EQ(Stored().totalCoin, 1500);

  // Sets the level back to 0 and gives coins for two upgrades, 1000 and 2000, so that from here
  // only the block can refuse.
  EditStored([](GameData& d, StableGameData&) {
    d.totalCoin = 5000;
    d.powerupLevel[0] = 0;
  });
  Open("UpgradeScene");
  Click("UpgradeButton");
  EXPECT_FALSE(Upgrade()->canPressButtons);
  Frames(30);
  EXPECT_FALSE(Upgrade()->canPressButtons);
  Click("UpgradeButton");  // coins suffice, but purchases are blocked for 1 s
  EXPECT_EQ(Stored().powerupLevel[0], 1);
  EXPECT_TRUE(Shown("UpgradeFX"));
  // With the 30 frames above this makes 61, just past the one second, so the effect is gone and
  // the next tap buys.
  Frames(31);
  EXPECT_FALSE(Shown("UpgradeFX"));
  Click("UpgradeButton");
  EXPECT_EQ(Stored().powerupLevel[0], 2);
}

TEST_F(UpgradeTest, ATestBuildNeverSaves) {
  EditStored([](GameData& d, StableGameData&) { d.totalCoin = 5000; });
  Open("UpgradeScene");
  // Switched off after the scene has opened and before the tap, so the purchase happens in memory
  // alone: the live level becomes 1 and the stored one stays 0.
  Upgrade()->canSave = false;
  Click("UpgradeButton");
  EXPECT_EQ(Data().powerupLevel[0], 1);
  EXPECT_EQ(Stored().powerupLevel[0], 0);
  EXPECT_TRUE(Logged("-- NO SAVING IN TEST MODE --"));
  Click("BackButton");
  Frames(2);
  // Leaving the screen must not save either, so the 5000 coins are still in the stored records.
  EXPECT_EQ(Stored().totalCoin, 5000);
}

TEST_F(UpgradeTest, DamagedLevelsAndPriceTablesNeverReadPastTheirEnds) {
  // The highest level is raised to 20, so level 12 does not count as finished by that limit. The
  // length of the price table has to stop the upgrade.
  EditStored([](GameData& d, StableGameData& s) {
    d.totalCoin = 100000;
    d.powerupLevel[0] = 12;  // past the price table
    d.powerupLevel[1] = -3;
    d.specialUPG_Level[2] = 40;
    s.powerupMaxLevel[0] = 20;
  });
  Open("UpgradeScene");
  EXPECT_TRUE(Shown("UpgradeButtonOff"));
  Upgrade()->UpgradeButton();
  EXPECT_EQ(Stored().totalCoin, 100000);
  Upgrade()->PowerupSelectButton(1);
  // A level of -3 is shown as level 0 would be, which is "1" on the screen.
  EXPECT_EQ(Text("PowerupCurrentLevel"), "سطح 1");
  Upgrade()->PowerupSelectButton(3);  // the screen offers three
  // A refused choice leaves the earlier power-up selected, both for an index past the end and for
  // a negative one.
  EXPECT_EQ(Upgrade()->selectedItemID, 1);
  Upgrade()->PowerupSelectButton(-1);
  EXPECT_EQ(Upgrade()->selectedItemID, 1);
  // A record with a short array (another build's copy, before it is padded) is range-checked.
  Data().powerupLevel.resize(2);
  // Index 2 is normally valid, but the array now has only entries 0 and 1, so the choice has to be
  // refused.
  Upgrade()->PowerupSelectButton(2);
  EXPECT_EQ(Upgrade()->selectedItemID, 1);
}

TEST_F(UpgradeTest, SpecialUpgradeAndKeys) {
  Open("UpgradeScene");
  EXPECT_EQ(Text("SpecialUpgradePrice"), "250");
  EXPECT_EQ(Text("SpecialUpgradeDescription"), Upgrade()->specialUPG_DescriptionsFA[0]);
  // Moves the choice away from 0 first, so that the 0 after the key shows that the screen was
  // loaded anew.
  Upgrade()->PowerupSelectButton(2);
  PressKey(engine::KeyCode::R);
  Frames(2);
  ASSERT_NE(Upgrade(), nullptr);
  EXPECT_EQ(Upgrade()->selectedItemID, 0);  // a new screen
  Click("BackButton");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}
