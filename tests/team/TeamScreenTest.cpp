// The team screen: placing, moving and renting characters, the alert and negative-effect
// matrix, remedies, the after-match update and the gym on the device clock.
#include "engine/text/TextLayout.h"
#include "TeamTestSupport.h"

class TeamScreenTest : public TeamTest {};

TEST_F(TeamScreenTest, PlacingAndMovingCharacters) {
  Open();
  Team()->TeamPlayerButton(3);
  EXPECT_TRUE(Team()->emptySelection);
  Team()->ConfirmSelectedCharacter();
  EXPECT_EQ(Popup(), "یک بازیکن رو انتخاب کن");
  Team()->CharacterButton(0);  // owned on the first run
  Team()->ConfirmSelectedCharacter();
  EXPECT_TRUE(Stored().tp_Set[3]);
  EXPECT_EQ(Stored().tp_PlayerID[3], 0);
  EXPECT_FALSE(Shown("SwapScreen"));

  // Moving it to position 5 asks first and leaves -1 behind.
  Team()->TeamPlayerButton(5);
  Team()->CharacterButton(0);
  Team()->ConfirmSelectedCharacter();
  EXPECT_TRUE(Shown("SwapScreen"));
  EXPECT_EQ(Text("SwapMessage"), "<color=yellow>تازه وارد</color> رو توی پست " +
                                     Team()->postsTitles[3] + " داری. از تعویضش مطمئنی؟");
  Team()->SwapConfirmationButton();
  const GameData s = Stored();
  EXPECT_FALSE(s.tp_Set[3]);
  EXPECT_EQ(s.tp_PlayerID[3], -1);
  EXPECT_TRUE(s.tp_Set[5]);

  // An unowned character opens the buy-or-rent box; renting places it as a rented member.
  Team()->TeamPlayerButton(1);
  Team()->CharacterButton(4);
  Team()->ConfirmSelectedCharacter();
  EXPECT_TRUE(Shown("BuyRentScreen"));
  EXPECT_EQ(Text("BuyRentMessage0"), "<color=yellow>سامان</color> رو نداری!");
  EXPECT_EQ(Text("RentPriceText"), "100");
  Keeper()->RentMethods();
  EXPECT_TRUE(Stored().tp_Set[1]);
  EXPECT_TRUE(Data2().tp_Rented[1]);
  EXPECT_TRUE(Shown("RentMark1"));
}

struct ConditionCase {
  int injury, penalty;
  float energy;
  int readiness;
  int alert;           // 0 none, 1 yellow, 2 red
  int a, b, c;         // effect percentages of the three stat groups
  bool broken;
};

TEST_F(TeamScreenTest, AlertAndNegativeEffectMatrix) {
  const ConditionCase cases[] = {
      {0, 0, 100, 100, 0, 0, 0, 0, false},  {0, 0, 74.9f, 100, 1, 10, 0, 0, false},
      {0, 0, 9.5f, 100, 2, 20, 20, 20, false}, {0, 0, 75, 75, 0, 0, 0, 0, false},
      {7, 0, 100, 100, 2, 0, 0, 0, true},   {0, 1, 100, 100, 0, 0, 0, 0, false},
      {0, 2, 100, 100, 2, 0, 0, 0, false},  {0, 0, 30, 30, 1, 30, 15, 15, false},
      {1, 0, 100, 100, 1, 10, 0, 0, false}, {2, 0, 100, 100, 1, 20, 0, 0, false},
      {3, 0, 100, 100, 1, 0, 10, 0, false}, {4, 0, 100, 100, 1, 0, 20, 0, false},
      {5, 0, 100, 100, 1, 0, 0, 10, false}, {6, 0, 100, 100, 1, 0, 0, 20, false},
      {0, 0, 100, 9, 2, 20, 20, 20, false}, {0, 0, 100, 74, 1, 0, 0, 10, false},
      {0, 0, 100, 44, 1, 15, 0, 15, false}, {0, 0, 14.9f, 14, 1, 40, 40, 40, false},
  };
  Open();
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.injury) + " " + std::to_string(k.penalty) + " " +
                 std::to_string(k.energy) + " " + std::to_string(k.readiness));
    Data().tp_Set[0] = true;
    Data().tp_PlayerID[0] = 1;
    Data().ch_Injury[1] = k.injury;
    Data().ch_Penalties[1] = k.penalty;
    Data().ch_Energy[1] = k.energy;
    Data().ch_Readiness[1] = k.readiness;
    Team()->CheckTeamPlayersInjuryState();
    EXPECT_EQ(Team()->AlertLevel(1), k.alert);
    EXPECT_EQ(Shown("PositionAlert0"), k.alert > 0);
    if (k.alert > 0) {
      const engine::Color want = k.alert == 2 ? teamcolors::kRed : teamcolors::kYellow;
      EXPECT_FLOAT_EQ(Team()->I("PositionAlert0")->color.g, want.g);
    }
    Team()->CheckNegativeEffects(1);
    EXPECT_EQ(Team()->brokenBone, k.broken);
    const auto& fx = Team()->negativeFxPercentage;
    for (int i : {0, 4, 7}) EXPECT_EQ(fx[i], k.a) << i;
    for (int i : {1, 2, 6}) EXPECT_EQ(fx[i], k.b) << i;
    for (int i : {3, 5, 8}) EXPECT_EQ(fx[i], k.c) << i;
    if (k.broken) EXPECT_EQ(Text("NegFx0"), "<size=50>!");
    else if (k.a > 0) EXPECT_EQ(Text("NegFx0"), "<size=23>% </size>" + std::to_string(k.a));
    else EXPECT_FALSE(Shown("NegFx0"));
  }
}

TEST_F(TeamScreenTest, StatLabelsSplitTheFraction) {
  EXPECT_EQ(TeamManagement_Script::StatText(12.5f, 34), "12<size=34>.5</size>");
  EXPECT_EQ(TeamManagement_Script::StatText(12.3f, 30), "12<size=30>.3</size>");
  EXPECT_EQ(TeamManagement_Script::StatText(12, 34), "12");
  // Drawn on a right-to-left label, the stat still reads 27.5, not 527.
  const engine::LayoutResult drawn =
      engine::LayoutText(TeamManagement_Script::StatText(27.5f, 34), engine::TextStyle{});
  EXPECT_EQ(engine::VisualOrderText(drawn), "27.5");
}

// Every stat curve of every outfield character and gatekeeper follows the level-up rate table
// stored in the record: entry n is the level-0 value times rate[n] / 100, whatever the level.
TEST_F(TeamScreenTest, StatCurvesFollowTheStoredLevelUpRates) {
  struct RateCase {
    const char* what;
    int changedLevel;  // -1: every rate 100
    float changedRate;
  };
  const RateCase cases[] = {{"every rate 100: flat curves", -1, 100},
                            {"rate 150 at level 10", 10, 150},
                            {"rate 250 at the last level", 50, 250}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.what);
    EditStored([&](GameData& d, StableGameData& s) {
      for (int n = 0; n < kTeamLevels; ++n) s.ch_LevelUpRate[n] = 100;
      if (c.changedLevel >= 0) s.ch_LevelUpRate[c.changedLevel] = c.changedRate;
      FitSquad(d, s);
      d.tp_PlayerID[0] = 0;  // the first-run character: shootPercision 40 at level 0
      d.ch_Level[0] = c.changedLevel >= 0 ? c.changedLevel : 20;
    });
    Open();
    const auto rateAt = [&](int n) { return n == c.changedLevel ? c.changedRate / 100 : 1.0f; };
    for (const TeamPlayer_Script& p : Team()->teamPlayerScripts) {
      const auto base = p.StatsAt(0);
      for (int n : {1, 9, 10, 11, 49, 50}) {
        const auto at = p.StatsAt(n);
        for (int k = 0; k < kShownStats; ++k)
          ASSERT_FLOAT_EQ(at[k], base[k] / 100 * (rateAt(n) * 100)) << p.nameEN << " " << n;
      }
    }
    for (const GatekeeperStats_Script& g : Team()->gatekprScrpts) {
      const auto base = g.StatsAt(0);
      for (int n : {1, 10, 50})
        for (int k = 0; k < 4; ++k)
          ASSERT_FLOAT_EQ(g.StatsAt(n)[k], base[k] * rateAt(n)) << g.nameEN << " " << n;
    }
    // The card shows the stat at the character's level: 40 reads 60 at rate 150.
    Team()->TeamPlayerButton(0);
    Frames(30);
    const float shown = 40 * rateAt(Data().ch_Level[0]);
    EXPECT_EQ(Text("StatText3"), TeamManagement_Script::StatText(shown, 34));
    if (c.changedLevel == 10) {
      EXPECT_EQ(Text("StatText3"), "60");
    }
  }
}

TEST_F(TeamScreenTest, MedkitsAndEnergyDrinks) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.ch_Injury[1] = 3;
    d.ch_HasInjury[1] = 1;
    d.ch_InjurySessions[1] = 1;
    d.medKit = 1;
    d.ch_Energy[2] = 90;
    d.energyDrink = 1;
  });
  Open();
  Team()->TeamPlayerButton(0);
  Team()->StatusScreenButtons(0);
  EXPECT_TRUE(Shown("RemedyScreen"));
  Team()->SpendRemedyItemMethods();  // price 2, one held
  EXPECT_EQ(Popup(), "به <color=yellow><size=55>1</size></color> دارو نیاز داری");
  EXPECT_EQ(Stored().ch_Injury[1], 3);
  EXPECT_EQ(Stored().medKit, 1);

  Team()->TeamPlayerButton(1);
  Team()->StatusScreenButtons(2);
  EXPECT_EQ(Popup(), "سطح انرژی بازیکن خوبه");  // 90 is not below 75
  Team()->ShowRemedyScreen(2, 0);
  Team()->SpendRemedyItemMethods();
  EXPECT_EQ(Popup(), "انرژی افزایش یافت");
  EXPECT_FLOAT_EQ(Stored().ch_Energy[2], 100);  // 90 + 30, capped
  EXPECT_EQ(Stored().energyDrink, 0);
  EXPECT_FALSE(Team()->canUseED);
  Team()->UseEnergyDrink();
  EXPECT_TRUE(Logged("Wait..."));
  Frames(240);
  EXPECT_TRUE(Team()->canUseED);
  EXPECT_FALSE(Shown("RemedyScreen"));
  EXPECT_EQ(Text("PopupGaugeNumber"), "100");
}

TEST_F(TeamScreenTest, AfterMatchUpdateSkipsEmptyPositionsAndRestsTheBench) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.tp_Set[6] = false;
    d.tp_PlayerID[6] = 0;  // never filled: character 0 must not be drained for it
    d.character_AUnlocked[9] = true;
    d.ch_Readiness[9] = 3;
    d.ch_Energy[9] = 95;
    d.ch_Injury[9] = 1;
    d.ch_HasInjury[9] = 1;
    d.ch_InjurySessions[9] = 1;
    d.ch_Injury[1] = 1;
    d.ch_HasInjury[1] = 1;
    d.ch_InjurySessions[1] = 1;
    d.ch_Penalties[9] = 3;
    d.ch_HasPnlty[9] = 1;
    d.ch_PnltySessions[9] = 2;
    d.ch_Energy[3] = 9;  // any loss of 10 to 20 ends at 0
  });
  Open();
  const float before0 = Data().ch_Energy[0];
  Team()->StartCoroutine(Team()->OneMatchPassed());
  Frames(300);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_LE(Data().ch_Energy[c], c == 3 ? 2.0f : 90.0f) << c;
    EXPECT_GE(Data().ch_Energy[c], c == 3 ? 0.0f : 80.0f) << c;
  }
  EXPECT_FLOAT_EQ(Data().ch_Energy[3], 0);
  // Character 0 sits on the bench (owned, in no position): it rests, not drains.
  EXPECT_FLOAT_EQ(Data().ch_Energy[0], std::min(100.0f, before0 + 10));
  EXPECT_EQ(Data().ch_Readiness[9], 0);
  EXPECT_FLOAT_EQ(Data().ch_Energy[9], 100);
  EXPECT_EQ(Data().ch_Injury[9], 0);
  EXPECT_EQ(Data().ch_Injury[1], 1);  // in the squad: no healing
  EXPECT_EQ(Data().ch_Penalties[9], 3);
  EXPECT_EQ(Data().ch_PnltySessions[9], 1);
  EXPECT_TRUE(Logged(": CURED"));
  EXPECT_TRUE(Logged(": STILL GOT PENALTIES"));
}

TEST_F(TeamScreenTest, GymGainsFollowTheDeviceClock) {
  EditStored([](GameData& d, StableGameData&) {
    d.ch_Readiness[0] = 94;
    d.ch_Readiness[1] = 95;
    d.character_AUnlocked[1] = true;
    d.ch_Readiness[2] = 40;
  });
  Open();
  Team()->CancelInvoke("RegenerateReadiness");  // driven by hand below
  Team()->emptySelection = false;
  Team()->AddPlayerToGym(1);
  EXPECT_EQ(Popup(), "نیازی به باشگاه رفتن نداره");
  Team()->AddPlayerToGym(0);
  EXPECT_TRUE(Data2().gymSlotTaken[0]);
  Team()->AddPlayerToGym(0);
  EXPECT_EQ(Popup(), "این بازیکن در باشگاه حضور دارد");
  Team()->AddPlayerToGym(2);
  EXPECT_TRUE(Data2().gymSlotTaken[1]);
  Data().ch_Readiness[3] = 10;
  Team()->AddPlayerToGym(3);
  EXPECT_EQ(Popup(), "ظرفیت باشگاه پر شده");

  const engine::DateTime now = engine::DeviceClock::Now();
  Data().ch_Readiness[0] = 40;
  Data2().gymStartTime[0] = now.AddSeconds(-9);
  Data2().gymStartTime[1] = now.AddSeconds(-14);
  Team()->RegenerateReadiness();
  EXPECT_EQ(Data().ch_Readiness[0], 40);  // one period: nothing
  EXPECT_EQ(Data().ch_Readiness[2], 42);  // two periods, 4 s dropped
  EXPECT_EQ(Data2().gymStartTime[1], now);

  // An hour away frees the slot at 100 with a ding, saved.
  Data2().gymStartTime[0] = now.AddHours(-1);
  engine::Audio::ClearRecorded();
  Team()->RegenerateReadiness();
  EXPECT_EQ(Data().ch_Readiness[0], 100);
  EXPECT_FALSE(Data2().gymSlotTaken[0]);
  EXPECT_EQ(Data2().gymSlotID[0], 0);
  EXPECT_EQ(engine::Audio::PlayCount("Ding1"), 1);
  EXPECT_EQ(Stored().ch_Readiness[0], 100);

  EXPECT_EQ(TeamManagement_Script::CalculateGymTime(0), 1800);
  EXPECT_EQ(TeamManagement_Script::CalculateGymTime(95), 90);
  Team()->GymSlotButton(4);
  EXPECT_EQ(Popup(), "باشگاه رو ارتقاء بده");
  // A stored limit beyond the six slots is held to six.
  Data().gymMaxSlot = 40;
  EXPECT_EQ(Team()->GymSlots(), 6);
  Team()->UpdateTheGym();
  Team()->RegenerateReadiness();
}

// Forty gatekeepers, twelve a page: only the open page's entries can be touched, next and
// previous turn it and stop at the ends, and the list opens on the page of the chosen one.
TEST_F(TeamScreenTest, FortyGatekeepersListedTwelveAPage) {
  EditStored([](GameData& d, StableGameData&) {
    d.gk_Set = true;
    d.gk_ID = 30;
    d.gk_unlocked[30] = true;
  });
  Open();
  ASSERT_EQ(Keeper()->Count(), 40);
  for (int id = 0; id < 40; ++id) {
    EXPECT_FALSE(Team()->gatekprScrpts[id].nameFA.empty()) << id;
    EXPECT_FALSE(Team()->gatekprsSprites[id].empty()) << id;
    ASSERT_LT(id, static_cast<int>(Keeper()->buyPrices.size()));
    EXPECT_GT(Keeper()->buyPrices[id], 0) << id;
  }
  const auto page = [&](int p) {
    for (int id = 0; id < 40; ++id)
      EXPECT_EQ(Shown("GkEntry" + std::to_string(id)), id / 12 == p) << id << " on page " << p;
    EXPECT_EQ(Text("GkPageText"), std::to_string(p + 1) + "/4");
    EXPECT_EQ(Shown("GkPagePrev"), p > 0);
    EXPECT_EQ(Shown("GkPageNext"), p < 3);
  };
  Keeper()->SwapButton();
  Frames(60);  // the list grows in
  page(2);  // gatekeeper 30 is on the third page
  Click("GkPageNext");
  page(3);
  Click("GkEntry39");
  EXPECT_EQ(Keeper()->selectedGkId, 39);
  EXPECT_EQ(Text("GkSelName0"), Team()->gatekprScrpts[39].nameFA);
  for (int k = 0; k < 3; ++k) {
    Frames(2);
    Click("GkPagePrev");
  }
  page(0);
  Keeper()->GkPageButton(-1);
  page(0);
}
