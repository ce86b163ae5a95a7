// The team screen as a player sees it, drawn: the formation, the character list, the card's two
// pages, the remedy screens, the gatekeeper's screens and its three boxes (buy or rent, energy
// drink, upgrade). No sprite's note, only Persian or numbers, no two buttons over each other,
// every label readable on what lies behind it.
#include "TeamTestSupport.h"
#include "tests/support/LookChecks.h"

class TeamLookTest : public TeamTest {
 protected:
  test_support::LookSurface look;
  void Check(const char* what, size_t minButtons) {
    SCOPED_TRACE(what);
    EXPECT_GE(test_support::ExpectThePlayersLook(look.drawer()), minButtons);
    look.Keep(std::string("team-") + what);
  }
};

TEST_F(TeamLookTest, EveryScreenAsDrawn) {
  Open(60);
  Check("formation", 4);
  Team()->TeamPlayerButton(1);
  Frames(90);
  Check("choose", 2);
  // A character picked: its level, cards, energy and readiness beside its stats.
  Team()->CharacterButton(4);
  Frames(120);
  Check("choose-picked", 2);
  // A character the player does not own: the buy-or-rent box.
  Team()->ConfirmSelectedCharacter();
  ASSERT_TRUE(Shown("BuyRentScreen"));
  Frames(30);
  Check("rent", 2);
}

TEST_F(TeamLookTest, TheCardAndItsRemedies) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.ch_Injury[1] = 3;
    d.ch_HasInjury[1] = 1;
    d.ch_InjurySessions[1] = 1;
    d.ch_Penalties[1] = 2;
    d.ch_HasPnlty[1] = 1;
    d.ch_PnltySessions[1] = 1;
    d.ch_Energy[1] = 40;
    d.ch_Readiness[1] = 60;
    d.ch_Energy[2] = 74.9f;
  });
  Open(60);
  Check("formation-alerts", 4);
  Team()->TeamPlayerButton(0);
  Frames(120);
  Check("card", 3);
  Team()->StatusPageButton();
  Frames(90);
  Check("card-status", 3);
  const char* remedies[] = {"remedy-injury", "remedy-penalty", "remedy-energy", "remedy-readiness"};
  for (int k = 0; k < 4; ++k) {
    Team()->StatusScreenButtons(k);
    ASSERT_TRUE(Shown("RemedyScreen")) << remedies[k];
    Frames(40);
    Check(remedies[k], 2);
    Team()->CloseOverlay("RemedyScreen");
  }
}

TEST_F(TeamLookTest, TheGatekeepersScreensAndBoxes) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.gk_Energy[2] = 20;
    d.gk_Cards[2] = 40;
  });
  Open(60);
  Keeper()->GatekeeperButton();
  Frames(60);
  Check("keeper", 3);
  Keeper()->StatusPageButton();
  Frames(60);
  Check("keeper-status", 3);
  Keeper()->StatusScreenButton();
  ASSERT_TRUE(Shown("RemedyScreen"));
  Frames(40);
  Check("keeper-drink", 2);
  Team()->CloseOverlay("RemedyScreen");
  Keeper()->StatsPageButton();
  Keeper()->UpgradeButton();
  ASSERT_TRUE(Shown("UpgradeScreen"));
  Frames(40);
  Check("keeper-upgrade", 2);
  Click("UpgradeCloseButton");
  Keeper()->SwapButton();
  Frames(80);
  Check("keeper-choose", 3);
  Keeper()->UpdateGkSelectScreen(5);
  Keeper()->SetSelectedAsGatekeeper();
  ASSERT_TRUE(Shown("BuyRentScreen"));
  Frames(40);
  Check("keeper-rent", 2);
}
