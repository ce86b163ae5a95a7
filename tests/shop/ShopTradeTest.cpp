// The shop's trade: the scroll position it opens at, the price labels from the server's list,
// consumables for coins, coin packs for gems, the prompts, the giveaway and the way out.
#include "ShopTestSupport.h"
#include "engine/input/Input.h"

// Each round stores a position and opens the shop afresh. A 7, which matches none of the other
// cases, opens at x 0, just as no request does.
TEST_F(ShopTest, OpensAtTheAskedScrollPositionAndForgetsIt) {
  const std::pair<int, float> cases[] = {{0, 0}, {1, -1900}, {2, -3400}, {7, 0}};
  for (auto [pos, x] : cases) {
    SCOPED_TRACE(pos);
    EditStored([pos = pos](GameData&, StableGameData& s) { s.storeScorll = pos; });
    OpenShop();
    EXPECT_FLOAT_EQ(Find("ShopContent")->transform().localPosition.x, x);
    // Opening uses the request up: the field is back at 0 in memory, so the position does not
    // carry over to the next visit.
    EXPECT_EQ(Data2().storeScorll, 0);
  }
}

// The list is taken whole or dropped whole first, then entry by entry: an unusable entry leaves
// the default of its own place and does not shift the ones after it.
TEST_F(ShopTest, StorePriceLabelsFollowTheServerListOrTheDefaults) {
  // defaultPrices (data/shop/shop_values.json): 29000, 49000, 99000, 39000, 79000.
  struct Case {
    std::optional<std::string> list;
    std::array<const char*, 5> shown;
    // True when the whole list is set aside: "Default Prices" must then be logged, and "Parsed
    // Prices" must not.
    bool refetch;
  };
  // Two entries count as no list, three are enough. In "10,,30,4.5,99999999999" the blank, the
  // fraction and the number too large for a 32-bit int keep 49000, 39000 and 79000. Spaces around
  // a number are ignored, and so is a sixth entry.
  const Case cases[] = {
      {std::nullopt, {"29000", "49000", "99000", "39000", "79000"}, true},
      {"1,2", {"29000", "49000", "99000", "39000", "79000"}, true},
      {"10,20,30,40,50", {"10", "20", "30", "40", "50"}, false},
      {"10, x7,30", {"10", "49000", "30", "39000", "79000"}, false},
      {"10,,30,4.5,99999999999", {"10", "49000", "30", "39000", "79000"}, false},
      {" 11 ,12,13,14,15,16", {"11", "12", "13", "14", "15"}, false},
      // A price below 0 keeps its default; 0 is a price.
      {"-5,0,-0,+7,-29000", {"29000", "0", "0", "7", "79000"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.value_or("<none>"));
    EditStored([&](GameData& d, StableGameData&) { d.shopPrices = c.list; });
    // The captured log runs on across the cases, so without this a line from the round before
    // could satisfy the checks below.
    engine::Log::ClearCaptured();
    OpenShop(70);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shop()->pricesTexts[i]->text(), c.shown[i]) << i;
    EXPECT_EQ(Logged("Default Prices"), c.refetch);
    EXPECT_EQ(Logged("Parsed Prices"), !c.refetch);
  }
}

// The sale is stored at once, while the coin label walks down to the new balance over the
// following frames.
TEST_F(ShopTest, ConsumablesSellForCoinsAndCountTheLabelDown) {
  struct Case {
    int coins, price, item;
    bool sold;
    int step;  // the count-down's step per frame
  };
  // A balance equal to the price is enough; one coin short is refused. 500 coins at 5 a frame take
  // 100 frames and 60 at 1 take 60, so the 122 frames run below finish either count.
  const Case cases[] = {{500, 500, 0, true, 5}, {1000, 60, 1, true, 1}, {499, 500, 2, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
    EditStored([&](GameData& d, StableGameData& s) {
      d.totalCoin = c.coins;
      d.consumableAmount[c.item] = 2;
      s.consumablePrice[c.item] = c.price;
    });
    OpenShop(2);
    engine::Audio::ClearRecorded();
    Click("ConsumableBuy" + std::to_string(c.item));
    if (!c.sold) {
      EXPECT_EQ(Prompt(), "به سکه بیشتری نیاز داری");
      EXPECT_EQ(PlayCount("Button1"), 1);
      EXPECT_EQ(Stored().totalCoin, c.coins);
      EXPECT_EQ(Stored().consumableAmount[c.item], 2);
      continue;
    }
    EXPECT_EQ(Text("ConsumableOwned" + std::to_string(c.item)), "3");
    // The records already hold the full deduction here, although the label has yet to make its
    // first step.
    const GameData stored = Stored();
    EXPECT_EQ(stored.totalCoin, c.coins - c.price);
    EXPECT_EQ(stored.consumableAmount[c.item], 3);
    EXPECT_EQ(PlayCount("Upgrade1"), 1);
    Frames(1);
    EXPECT_EQ(Text("CoinCounter"), std::to_string(c.coins - c.step));
    Frames(1);
    EXPECT_EQ(Text("CoinCounter"), std::to_string(c.coins - 2 * c.step));
    Frames(120);
    EXPECT_EQ(Text("CoinCounter"), std::to_string(c.coins - c.price));
  }
  // The counts span the whole loop: two sales give two "BuyBooster" events, one of them naming
  // each item, and the refused third case adds none.
  EXPECT_EQ(ResourceEvents("BuyBooster"), 2);
  EXPECT_EQ(ResourceEvents("BuyWatch"), 1);
  EXPECT_EQ(ResourceEvents("BuyMultiplier"), 1);
}

TEST_F(ShopTest, CoinPacksSellForGems) {
  // 140 gems are exactly the price of pack 1, leaving 0. The 7 coins prove that the pack adds to
  // the balance instead of replacing it: 7 + 10000 = 10007.
  EditStored([](GameData& d, StableGameData&) {
    d.totalGem = 140;
    d.totalCoin = 7;
  });
  OpenShop(2);
  EXPECT_EQ(Text("CoinPackAmount1"), "10000");
  EXPECT_EQ(Text("CoinPackPrice1"), "140");
  EXPECT_EQ(Text("GemPackAmount2"), "425");
  Click("CoinPackBuy2");  // 275 gems
  EXPECT_EQ(Prompt(), "به الماس بیشتری نیاز داری");
  EXPECT_EQ(Stored().totalGem, 140);
  Click("CoinPackBuy1");
  EXPECT_EQ(Stored().totalGem, 0);
  EXPECT_EQ(Stored().totalCoin, 10007);
  EXPECT_TRUE(Shown("PurchaseScreen"));
  EXPECT_EQ(Text("PurchasedAmount"), "10000");
  // Unlike the spending count-down above, the counter is expected at its final value without
  // waiting any frames.
  EXPECT_EQ(Text("CoinCounter"), "10007");
  EXPECT_EQ(ResourceEvents("CoinPack_B"), 1);
}

TEST_F(ShopTest, PromptKeysShowTheirTextsAndAnUnknownKeyKeepsThePrevious) {
  OpenShop(2);
  const std::pair<const char*, const char*> keys[] = {
      {"Coin", "به سکه بیشتری نیاز داری"},     {"Gem", "به الماس بیشتری نیاز داری"},
      {"Token", "توکن هات به اندازه کافی نرسیده"}, {"Time", "هنوز وقتش نرسیده"},
      {"AdToken", "توکن کافی نداری"},           {"Watched", "بعدا دوباره امتحان کن"}};
  for (auto [key, text] : keys) {
    // With true the second argument is a key to look up; with false, as at the end of this test,
    // it is the text itself.
    Shop()->PromptMessagePopup(true, key);
    EXPECT_EQ(Prompt(), text);
  }
  Shop()->PromptMessagePopup(true, "NoSuchKey");
  // The text of "Watched", the last key of the loop, is still there.
  EXPECT_EQ(Prompt(), "بعدا دوباره امتحان کن");
  Shop()->PromptMessagePopup(false, "متن");
  EXPECT_EQ(Prompt(), "متن");
  // The box pops in and goes away after its stay.
  EXPECT_TRUE(Shown("PromptBox"));
  // 130 frames, a little over two seconds. The box is judged by its scale, which shrinks to 0.
  Frames(60 * 2 + 10);
  EXPECT_NEAR(Find("PromptBox")->transform().localScale.x, 0, 1e-3);
}

// The hold adds up only while both buttons are down, and letting one go pauses it without clearing
// it. At 60 frames a second the five seconds are 300 frames.
TEST_F(ShopTest, HiddenButtonsHeldFiveSecondsInAllOpenTheCodeScreen) {
  OpenShop(2);
  Shop()->LockA_Down();
  Shop()->LockB_Down();
  Frames(180);
  Shop()->LockB_Up();
  // Were these 60 counted, the total would reach 180 + 60 + 119 = 359 below and the screen would
  // open too early. Without them it stands at 299, and two more frames pass 300.
  Frames(60);  // one held alone does not count
  EXPECT_FALSE(Shown("UnlockingScreen"));
  Shop()->LockB_Down();
  Frames(119);
  EXPECT_FALSE(Shown("UnlockingScreen"));
  Frames(2);
  EXPECT_TRUE(Shown("UnlockingScreen"));
  // The timer starts over once the screen opens; the tolerance of 0.05 s covers up to three
  // frames.
  EXPECT_NEAR(Shop()->lockTimer, 0, 0.05);
}

TEST_F(ShopTest, TheGiveawayOpensOnlyForTheExactNonEmptyCode) {
  struct Case {
    std::optional<std::string> key;
    std::string entry;
    bool opens;
  };
  // Case and a trailing space matter. An empty or null key opens nothing, even though the empty
  // entry would equal it.
  const Case cases[] = {{"abcdeXY12", "abcdeXY12", true}, {"abcdeXY12", "abcdexy12", false},
                        {"abcdeXY12", "", false},        {"", "", false},
                        {std::nullopt, "", false},       {"abcdeXY12", "abcdeXY12 ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.value_or("<null>") + " / " + c.entry);
    EditStored([&](GameData& d, StableGameData&) { d.shopLockKey = c.key; });
    OpenShop(2);
    auto* field = Shop()->enteringField.get();
    field->text = c.entry;
    Shop()->EnterButton();
    EXPECT_EQ(Shown("GiveawayScreen"), c.opens);
    // The field doubles as the answer: emptied on success, overwritten with the refusal otherwise.
    EXPECT_EQ(field->text, c.opens ? "" : "WRONG!!!");
  }
}

TEST_F(ShopTest, GiftsAddTheirCurrencyAndWaitForTheSaveOnLeaving) {
  EditStored([](GameData& d, StableGameData&) {
    d.totalCharacterToken = 1;
    d.plantedKickTicket = 3;
    d.vipCharacterToken = 0;
  });
  OpenShop(2);
  // The six gifts together add 100 coins, 2 gems, 2 character tokens, 1 ticket and 1 VIP token to
  // the balances set above and in SetUp.
  for (int gift = 0; gift <= 5; ++gift) Shop()->FreeGivaaway(gift);
  EXPECT_EQ(Data().totalCoin, 1100);
  EXPECT_EQ(Data().totalGem, 302);
  EXPECT_EQ(Data().totalCharacterToken, 3);
  EXPECT_EQ(Data().plantedKickTicket, 4);
  EXPECT_EQ(Data().vipCharacterToken, 1);
  EXPECT_EQ(Shop()->currenciesCount[0]->text(), "1100");
  // The gifts are only in memory so far; the back button is what writes them to the stored
  // records.
  EXPECT_EQ(Stored().totalCoin, 1000);
  Click("BackButton");
  EXPECT_EQ(Stored().totalCoin, 1100);
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}

TEST_F(ShopTest, RReloadsTheShopUnlessTheCodeFieldIsBeingTyped) {
  OpenShop(2);
  // A handle, not the address: the reloaded shop may be allocated where the old one was.
  engine::Handle<Shop_Script> first(Shop());
  engine::Input::QueueKey(engine::KeyCode::R, true);
  Frames(3);
  engine::Input::QueueKey(engine::KeyCode::R, false);
  // The lines below dereference the new shop, so the test must stop here if there is none.
  ASSERT_NE(Shop(), nullptr);
  EXPECT_EQ(first.get(), nullptr) << "the scene was not reloaded";
  Shop()->unlockingScreen.get()->SetActive(true);
  Find("EnteringField")->GetComponent<engine::InputField>()->Focus();
  // Taken after the first reload, so it follows the new shop: if it still resolves after the
  // second R, that shop was not destroyed.
  engine::Handle<Shop_Script> second(Shop());
  engine::Input::QueueKey(engine::KeyCode::R, true);
  Frames(3);
  engine::Input::QueueKey(engine::KeyCode::R, false);
  EXPECT_NE(second.get(), nullptr);
  EXPECT_EQ(Shop(), second.get());
}
