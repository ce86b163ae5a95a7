// Upgrades and rents from the price tables, the gatekeeper's buy and rent, and the evaluation's
// verdicts up to the match start.
#include "TeamTestSupport.h"
#include "core/TeamFormation.h"

// Each test prepares a record, opens the team screen on it, drives the screen's methods or
// buttons, and compares popups, labels and the saved record with the expected result. The record
// is edited and saved before Open; afterwards Data() reaches the one in use and Stored() what was
// saved. Evaluating and starting take many frames, so Frames calls separate them from the checks
// that depend on them. A start needs a fit evaluation and paid rents, and ends with the change to
// the matchmaking scene.
class EconomyTest : public TeamTest {};

// FitSquad puts character 1 in position 0, so the card opened here works on entry 1 of the
// character arrays. Stored levels count from 0 and are shown one higher: going from 0 to 1 reads
// as "2", and that step's price and card count are at index 0.
TEST_F(EconomyTest, UpgradePricesFollowTheTables) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.ch_Cards[1] = 5;
    d.totalCoin = 1000;
  });
  Open();
  Team()->TeamPlayerButton(0);
  Team()->UpgradeButton();
  EXPECT_TRUE(Shown("UpgradeScreen"));
  EXPECT_EQ(Text("UpgradeMessage0"),
            "ارتقای <color=yellow>آرش</color> به سطح <color=green><size=95>2</size></color>");
  EXPECT_EQ(Text("UpgradePriceText"), std::to_string(Team()->upgradePrice[0]));
  Team()->PayingUpgradePriceMethods();
  const GameData s = Stored();
  EXPECT_EQ(s.ch_Level[1], 1);
  EXPECT_EQ(s.ch_Cards[1], 5 - Team()->cardsRequired[0]);
  EXPECT_EQ(s.totalCoin, 1000 - Team()->upgradePrice[0]);
  EXPECT_EQ(Popup(),
            "<color=yellow>آرش</color> به سطح <color=green><size=90>2</size></color> ارتقاء پیدا کرد");
  // Too few cards now.
  Data().ch_Cards[1] = 0;
  Team()->UpgradeButton();
  EXPECT_EQ(Popup(), "کارت <color=yellow>آرش</color> کافی نداری");
  // The character still has no cards here, so getting the top-level popup shows that the level
  // limit is checked before the cards.
  Data().ch_Level[1] = 50;
  Team()->UpgradeButton();
  EXPECT_EQ(Popup(), "تا بالاترین سطح ارتقاء داده شده");
}

// Level 4 rents for one unit of 100 coins and level 5 for two, so the two rented members make 3
// units, or 300 coins, and 350 coins leave 50.
TEST_F(EconomyTest, RentsAreChargedByLevelBeforeTheMatch) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.character_AUnlocked[3] = false;  // position 2, rented at level 4
    d.ch_Level[3] = 4;
    d.gk_unlocked[2] = false;  // a rented gatekeeper at level 5
    d.gk_Level[2] = 5;
    d.totalCoin = 350;
  });
  Open();
  EXPECT_FALSE(Team()->CheckRents());
  int units = 0;
  EXPECT_EQ(Keeper()->PendingRents(&units, false), 2);
  EXPECT_EQ(units, 3);
  Team()->EvaluateTeamButton();
  Frames(120);
  ASSERT_TRUE(Team()->canStartTheGame);
  Team()->StartButtonMethod();
  Frames(60);
  EXPECT_TRUE(Shown("PayRentScreen"));
  EXPECT_EQ(Text("RentAmount"), "300");
  EXPECT_EQ(Text("PayRentMessage0"),
            "<color=yellow><size=60>2</color></size> بازیکن اجاره ای توی تیمت داری. پرداخت اجاره؟");
  // Paying marks both rents as paid and carries the interrupted start on to the match, with no
  // second press of the start button.
  Keeper()->PayTheRentsButton();
  Frames(2);
  EXPECT_EQ(Stored().totalCoin, 50);
  EXPECT_TRUE(Data2().tp_RentPaid[2]);
  EXPECT_TRUE(Data2().gk_RentPaid);
  Frames(60 * 6);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MatchMakingScene");
}

TEST_F(EconomyTest, BuyingAndRentingLabels) {
  Open();
  EXPECT_EQ(Keeper()->RentLabel(4), "100");
  EXPECT_EQ(Keeper()->RentLabel(8), "200");
  EXPECT_EQ(Keeper()->RentLabel(9), "---");
  // A character priced in goals is unlocked at the price and keeps the goals.
  Data().totalGoals = Keeper()->charactersPrices[5];
  Team()->selectedPlayer = 5;
  Team()->BuyPlayerButton();
  EXPECT_TRUE(Stored().character_AUnlocked[5]);
  EXPECT_EQ(Stored().totalGoals, Keeper()->charactersPrices[5]);
  // Renting above the limit is refused.
  Data().ch_Level[6] = 9;
  Team()->selectedPlayer = 6;
  // A stored level of 9 is shown as 10, so it already fails the "below 10" rule; this is also why
  // RentLabel(9) gives no price.
  Team()->RentButton();
  EXPECT_EQ(Popup(), "فقط بازیکن های با سطح کمتر از <color=yellow>10</color>");
  // A gatekeeper bought is not yet placed.
  Data().totalCoin = 5000;
  Keeper()->UpdateGkSelectScreen(1);
  // One call serves two cases: for a gatekeeper the player does not own it opens the buy-or-rent
  // box, and once he is bought the second call places him.
  Keeper()->SetSelectedAsGatekeeper();
  EXPECT_TRUE(Shown("BuyRentScreen"));
  Keeper()->BuyMethods();
  EXPECT_TRUE(Stored().gk_unlocked[1]);
  EXPECT_FALSE(Stored().gk_Set);
  Keeper()->SetSelectedAsGatekeeper();
  EXPECT_TRUE(Stored().gk_Set);
  EXPECT_EQ(Stored().gk_ID, 1);
}

struct Verdict {
  const char* name;
  // A plain function pointer, so a case's lambda cannot capture anything; it may change only the
  // record passed to it, which holds a fit squad at that point.
  void (*edit)(GameData&);
  bool fit;
  // Severities, not numbers of players: 0 is none, 1 is present but still playable, 2 blocks the
  // start. Injury 3 gives 1 and injury 7 gives 2; one penalty gives 1 and two give 2.
  int banned, injured;
};

class EvaluationTest : public TeamTest {};

TEST_F(EvaluationTest, VerdictsOfFitTiredInjuredAndBannedSquads) {
  // Character 4 and gatekeeper 2 belong to the squad FitSquad builds, so each edit reaches a
  // member who would play. Readiness 9 fails and 10 passes, which pins the limit at 10.
  const Verdict cases[] = {
      {"fit", [](GameData&) {}, true, 0, 0},
      {"tired member", [](GameData& d) { d.ch_Energy[4] = 9; }, false, 0, 0},
      {"tired gatekeeper", [](GameData& d) { d.gk_Energy[2] = 0; }, false, 0, 0},
      {"unready", [](GameData& d) { d.ch_Readiness[4] = 9; }, false, 0, 0},
      {"ready at 10", [](GameData& d) { d.ch_Readiness[4] = 10; }, true, 0, 0},
      {"light injury", [](GameData& d) { d.ch_Injury[4] = 3; }, true, 0, 1},
      {"broken bone", [](GameData& d) { d.ch_Injury[4] = 7; }, false, 0, 2},
      {"yellow card", [](GameData& d) { d.ch_Penalties[4] = 1; }, true, 1, 0},
      {"banned", [](GameData& d) { d.ch_Penalties[4] = 2; }, false, 2, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    SaveSystem::LoadTheGame();
    // Every case starts from a reset record, otherwise an injury or penalty set by an earlier case
    // would still count in the later ones.
    SaveSystem::ResetAllData();
    FitSquad(Data(), Data2());
    k.edit(Data());
    SaveSystem::SaveTheGame();
    Open();
    Team()->EvaluateTeamButton();
    Frames(120);
    EXPECT_EQ(Team()->canStartTheGame, k.fit);
    EXPECT_EQ(Team()->banned, k.banned);
    EXPECT_EQ(Team()->injured, k.injured);
    EXPECT_EQ(Team()->I("MatchButton")->sprite, Team()->matchBtnSprites[k.fit ? 1 : 3]);
  }
}

TEST_F(EvaluationTest, EnergyMeanAndStyle) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.gk_Energy[2] = 0;
  });
  Open();
  Team()->EvaluateTeamButton();
  Frames(120);
  // Seven characters at 100 and a gatekeeper at 0 give 700 / 8 = 87.5. The label drops the
  // fraction and shows 87, not 88.
  EXPECT_FLOAT_EQ(Team()->enrgT, 87.5f);
  EXPECT_EQ(Text("EnergyPercentText"), "% 87");
  Team()->TeamFormation(0.3f, 0.4f, 0.3f);
  EXPECT_EQ(Text("FormationText0"), "ترکیب تیم: <color=yellow>تکنیکی</color>");
  // Three equal shares give a joint style of two names, while the close but unequal shares below
  // read as balanced, so exact ties are a case of their own.
  Team()->TeamFormation(1 / 3.0f, 1 / 3.0f, 1 / 3.0f);
  EXPECT_EQ(Text("FormationText0"), "ترکیب تیم: <color=yellow>تکنیکی،تهاجمی</color>");
  Team()->TeamFormation(0.31f, 0.32f, 0.33f);
  EXPECT_EQ(Text("FormationText1"), "ترکیب تیم: <color=yellow>بالانس</color>");
  // Message 2 lists the members with energy below 10; only the gatekeeper was drained, so his is
  // the only name.
  Team()->EvaluateScreenMessage(2);
  EXPECT_EQ(Text("EvalMsgText0"),
            "<color=yellow><size=45>انرژی زیر 10 درصد:</size></color>\n<size=40> - جمشید </size>");
}

TEST_F(EvaluationTest, IncompleteSquadsNeverStartAMatch) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.tp_Set[6] = false;
  });
  Open();
  Team()->StartButtonMethod();  // before any evaluation: the final review, all marks blocking
  Frames(90);
  EXPECT_TRUE(Shown("FinalReviewScreen"));
  EXPECT_EQ(Team()->I("FinalMark0")->sprite, Team()->penaltyInjurySprites[2]);
  Team()->EvaluateTeamButton();
  Frames(120);
  EXPECT_EQ(Popup(), "توی همه پست ها بازیکن بذار");
  EXPECT_FALSE(Team()->canStartTheGame);

  // A fit evaluation, then a move that empties a position: the start refuses.
  Data().tp_Set[6] = true;
  Team()->EvaluateTeamButton();
  Frames(120);
  ASSERT_TRUE(Team()->canStartTheGame);
  // The position is emptied behind the evaluation's back: canStartTheGame is still true from the
  // fit squad, so the start itself has to look at the positions again.
  Data().tp_Set[6] = false;
  Data().tp_PlayerID[6] = -1;
  Team()->StartButtonMethod();
  // A fit squad reaches matchmaking within these 240 frames, so still being on the team screen
  // afterwards means the start was refused, not just slow.
  Frames(60 * 4);
  EXPECT_EQ(Popup(), "توی همه پست ها بازیکن بذار");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "TeamManagementScene");
}

TEST_F(EvaluationTest, AFitSquadStartsIntoMatchmakingWithItsStringSaved) {
  EditStored(FitSquad);
  Open();
  Team()->EvaluateTeamButton();
  Frames(120);
  ASSERT_TRUE(Team()->canStartTheGame);
  Team()->StartButtonMethod();
  // The scene must not change at once: the formation string is written over several frames and has
  // to be saved before the match scene loads.
  Frames(60 * 2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "TeamManagementScene");
  Frames(60 * 2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MatchMakingScene");
  const auto v = team::ParseFormation(Stored().teamFormation.value_or(""));
  ASSERT_TRUE(v.has_value());
  // Value 0 is the character in the first position, 42 the gatekeeper's id and 44 his energy.
  EXPECT_EQ((*v)[0], 1);
  EXPECT_EQ((*v)[42], 2);
  EXPECT_EQ((*v)[44], 100);
}

// A new player owns one character and no gatekeeper: six characters and a gatekeeper rented,
// the gatekeeper starts too tired to play, one of the first-run energy drinks makes him fit, and
// with the rents paid the match starts. Through the screen's own buttons.
TEST_F(EvaluationTest, ANewPlayersRentedSquadGetsItsGatekeeperFitWithAFirstRunDrink) {
  // Exactly enough for six characters and a gatekeeper at 100 coins each, so the final balance of
  // 0 shows that each rent was charged once.
  EditStored([](GameData& d, StableGameData&) { d.totalCoin = 700; });
  Open(90);
  EXPECT_EQ(Data().energyDrink, 3);
  // A tap, then the time the box it opens takes to grow in.
  const auto Tap = [](const std::string& name) {
    Click(name);
    Frames(45);
  };
  // Character k goes to position k. The unowned ones need a further tap in the rent box before the
  // position counts as set, and the assert stops at the first one that fails.
  for (int k = 0; k < 7; ++k) {
    Tap("PositionButton" + std::to_string(k));
    Tap("CharButton" + std::to_string(k));
    Tap("ConfirmButton");
    if (k > 0) Tap("RentButton");  // only character 0 is owned
    ASSERT_TRUE(Data().tp_Set[k]) << k;
  }
  Tap("GatekeeperButton");
  Tap("GkEntry1");
  Tap("GkSelConfirm");
  Tap("RentButton");
  ASSERT_TRUE(Data().gk_Set);
  EXPECT_FLOAT_EQ(Data().gk_Energy[1], 0);

  Tap("EvaluateButton");
  Frames(150);
  EXPECT_FALSE(Team()->canStartTheGame) << "a gatekeeper at energy 0";
  Tap("EvalCloseButton");
  Tap("GatekeeperButton");
  Tap("GkStatusTab");
  Tap("GkEnergyButton");
  ASSERT_TRUE(Shown("RemedyScreen"));
  EXPECT_EQ(Text("RemedyButton"), "مصرف انرژی زا");
  Tap("RemedyButton");
  // One drink adds 30, which lifts the gatekeeper from 0 past the limit of 10, so a single drink
  // is enough for the next evaluation to pass.
  EXPECT_FLOAT_EQ(Stored().gk_Energy[1], 30);
  EXPECT_EQ(Stored().energyDrink, 2);
  Tap("RemedyCloseButton");
  Tap("GkCloseButton");

  Tap("EvaluateButton");
  Frames(150);
  ASSERT_TRUE(Team()->canStartTheGame);
  Tap("EvalCloseButton");
  Tap("MatchButton");
  Frames(60);
  ASSERT_TRUE(Shown("PayRentScreen"));
  Tap("PayRentButton");
  Frames(60 * 6);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MatchMakingScene");
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, 0) << "seven rents of 100 coins";
  const auto v = team::ParseFormation(stored.teamFormation.value_or(""));
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)[team::kKeeperIdAt], 1);
  // The string carries the energy after the drink, not the 0 he was rented with.
  EXPECT_EQ((*v)[team::kKeeperEnergyAt], 30);
}
