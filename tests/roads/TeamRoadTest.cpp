// A new player's team side, from an empty data folder with visible taps only: coins for the
// rents from the shop (a gem pack from the store traded for a coin pack), the boards (which bring
// the other players' published squads), the team screen: the own character and six rented ones in
// the seven positions, a rented gatekeeper, an evaluation that finds him too tired, a first-run
// energy drink on his status page, a second evaluation, the rents paid, matchmaking against a
// rival whose squad came from another player on the backend, the match played to its whistle,
// and the team screen again with the squad's energy spent, all in the save.
// Buttons pressed: PlayButton, PauseButton, EndRunButton, NextPageButton (the tutorial's run),
// ShopButton, GemPackBuy0, ClosePurchaseButton, CoinPackBuy0, BackButton, LeaderboardButton,
// TeamButton, PositionButton0-6, CharButton0-6, ConfirmButton, RentButton, GatekeeperButton,
// GkEntry1, GkSelConfirm, EvaluateButton, EvalCloseButton, GkStatusTab, GkEnergyButton,
// RemedyButton, RemedyCloseButton, GkCloseButton, MatchButton, PayRentButton.

#include "RoadSupport.h"
#include "core/LeaderboardGroups.h"
#include "engine/platform/Json.h"
#include "matchmaking/Matchmaking_Script.h"
#include "team/TeamManagement_Script.h"
#include "teammatch/TeamMatch_Script.h"

class TeamRoad : public RoadTest {};

TEST_F(TeamRoad, ANewPlayersSquadPlaysARivalFromTheBackendAndPaysForIt) {
  Launch();
  // Other players with squads, as `velkara backend seed` adds them.
  backend::BackendService::SeedOptions seed;
  seed.count = 25;
  seed.randomSeed = 3;
  ASSERT_TRUE(Backend().Service().SeedPlayers(seed).Ok());
  ASSERT_TRUE(ToMenu());

  // The first run is the tutorial; the menu's other doors open after it.
  ASSERT_TRUE(Press("PlayButton"));
  ASSERT_TRUE(Until(Playing, 1800)) << engine::SceneManager::activeSceneName();
  ASSERT_TRUE(Drive([] { return Logged("Tutorial: passed and saved"); }, 60 * 240));
  Frames(30);
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("EndRunButton"));
  ASSERT_TRUE(WaitForScene("FinishScene"));
  for (int page = 0; page < 30 && InScene("FinishScene"); ++page) {
    if (!Until([] { return !InScene("FinishScene") || CanPress("NextPageButton"); }, 1200)) break;
    if (InScene("FinishScene")) Press("NextPageButton");
    Frames(60);
  }
  if (InScene("FinishScene")) ADD_FAILURE() << "next page: " << TapBlocker("NextPageButton");
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(120);

  ASSERT_TRUE(Press("ShopButton"));
  ASSERT_TRUE(WaitForScene("ShopScene"));
  ASSERT_TRUE(test_support::ScrollIntoView("GemPackBuy0"));
  ASSERT_TRUE(Press("GemPackBuy0"));
  ASSERT_TRUE(Press("ClosePurchaseButton", 900));
  ASSERT_TRUE(test_support::ScrollIntoView("CoinPackBuy0"));
  ASSERT_TRUE(Press("CoinPackBuy0"));
  ASSERT_TRUE(Press("ClosePurchaseButton", 900));
  Frames(60);
  ASSERT_GE(SaveSystem::saveData->totalCoin, 700) << "seven rents of 100 coins";
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  ASSERT_TRUE(Press("LeaderboardButton"));
  ASSERT_TRUE(WaitForScene("LeaderboardsScene"));
  Frames(240);
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  ASSERT_TRUE(Press("TeamButton"));
  ASSERT_TRUE(WaitForScene("TeamManagementScene"));
  Frames(120);
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(Press("PositionButton" + std::to_string(k)));
    ASSERT_TRUE(Press("CharButton" + std::to_string(k)));
    ASSERT_TRUE(Press("ConfirmButton"));
    if (k > 0) ASSERT_TRUE(Press("RentButton"));  // only character 0 is owned
    Frames(40);
  }
  ASSERT_TRUE(Press("GatekeeperButton"));
  ASSERT_TRUE(Press("GkEntry1"));
  ASSERT_TRUE(Press("GkSelConfirm"));
  ASSERT_TRUE(Press("RentButton"));
  Frames(60);
  Frames(180);  // the rent's note fades
  Shot("team");

  // The gatekeeper starts at energy 0: the squad is unfit.
  ASSERT_TRUE(Press("EvaluateButton"));
  Frames(180);
  EXPECT_FALSE(TeamManagement_Script::instance->canStartTheGame);
  ASSERT_TRUE(Press("EvalCloseButton"));
  // One of the first-run drinks, on his status page.
  ASSERT_TRUE(Press("GatekeeperButton"));
  ASSERT_TRUE(Press("GkStatusTab"));
  ASSERT_TRUE(Press("GkEnergyButton"));
  ASSERT_TRUE(Press("RemedyButton"));
  Frames(60);
  EXPECT_EQ(Saved("energyDrink"), 2);
  ASSERT_TRUE(Press("RemedyCloseButton"));
  ASSERT_TRUE(Press("GkCloseButton"));
  ASSERT_TRUE(Press("EvaluateButton"));
  Frames(180);
  EXPECT_TRUE(TeamManagement_Script::instance->canStartTheGame);
  ASSERT_TRUE(Press("EvalCloseButton"));

  const int coins = SaveSystem::saveData->totalCoin;
  ASSERT_TRUE(Press("MatchButton"));
  ASSERT_TRUE(Press("PayRentButton", 300));
  ASSERT_TRUE(WaitForScene("MatchMakingScene", 900));
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins - 700);
  Shot("team-matchmaking");
  ASSERT_TRUE(Until([] {
    auto* m = engine::World::Get().FindObjectOfType<Matchmaking_Script>();
    return m && m->rivalRow >= 0;
  }, 600));
  // The rival's squad is the one its player published on the backend.
  const auto* m = engine::World::Get().FindObjectOfType<Matchmaking_Script>();
  const auto rivalId = TextCell(*SaveSystem::dailyGoalBoardList, DailyGoalGroup().ids, m->rivalRow);
  ASSERT_TRUE(rivalId.has_value());
  const auto published =
      Backend().Service().GetUserData(*rivalId, *rivalId, {"TeamFormation"});
  ASSERT_TRUE(published.Ok());
  ASSERT_EQ(published.Value().data.count("TeamFormation"), 1u);
  EXPECT_EQ(m->rivalsString.value_or(""), published.Value().data.at("TeamFormation").value);
  Frames(60 * 3);
  Shot("team-matchmaking-squads");
  ASSERT_TRUE(WaitForScene("TeamMatchScene", 1800));
  Frames(60 * 40);
  Shot("team-match");
  ASSERT_TRUE(WaitForScene("TeamManagementScene", 60 * 200));
  Frames(600);
  Shot("team-after-match");
  EXPECT_EQ(Saved("matchesPlayed"), 1);
  const engine::Json energy = Saved("ch_Energy");
  for (int id = 0; id < 7; ++id) {
    EXPECT_LE(energy[id].get<float>(), 90) << id;
    EXPECT_GE(energy[id].get<float>(), 80) << id;
  }
}
