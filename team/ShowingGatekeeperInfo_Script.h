#pragma once
// The gatekeeper position's panel: its screen with a stats page and a status page, the selection
// list, buying and renting a gatekeeper, its upgrade and energy drink, and the shared
// buy-or-rent box and rent payment of the squad.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class TeamManagement_Script;

class ShowingGatekeeperInfo_Script : public engine::Component {
 public:
  TeamManagement_Script* manager = nullptr;

  // Designer data.
  std::vector<int> buyPrices, reqBuyToken, charactersPrices, charactersTokenType, rentPrices;
  std::vector<std::string> buyTokenSprites;

  // Run-time state.
  int selectedGkId = 0;
  int rentBottomLine = 0;
  std::vector<int> negativeFxPercentage = std::vector<int>(4, 0);

  void GatekeeperButton();
  void ShowGatekeeperScreen();
  void StatsPageButton();
  void StatusPageButton();
  void UpdateEnergyAlerts();
  engine::Routine NumberSplitter(int id, bool upgrade, bool gkScreen);
  void CheckNegativeEffects(int id);
  void ShowGatekeeperSelectScreen();
  // The selection list shows twelve gatekeepers a page; next and previous turn it.
  static constexpr int kGkPerPage = 12;
  int gkPage = 0;
  int PageCount() const;
  void ShowGkPage(int page);
  void GkPageButton(int step);
  void UpdateGkSelectScreen(int id);
  void SetSelectedAsGatekeeper();
  void BuyGatekeeperButton();
  void RentButton();
  void SwapButton();
  void UpgradeButton();
  void PayUpgradePrice();
  engine::Routine UpgradeRoutine();
  void StatusScreenButton();
  void ShowRemedyScreen();
  void ConsumeEnergyDrink();
  void RemoveGatekeeper();
  void PlaceGatekeeper();

  // The shared boxes.
  void BuyMethods();
  void RentMethods();
  engine::Routine ShowPayRentScreen();
  void PayTheRentsButton();
  engine::Routine PayTheRents();
  // Rented, unpaid members and the units they cost (1 up to stored level 4, else 2).
  int PendingRents(int* units, bool log);
  std::string RentLabel(int storedLevel) const;

  int Count() const;

 private:
  bool payingRents_ = false;
};

// The developer panel that reads a formation string back onto seven icons and labels.
class DecodeRivalsTeamFormation_Script : public engine::Component {
 public:
  TeamManagement_Script* manager = nullptr;
  std::string teamString;
  std::vector<int> rawData;
  std::vector<int> charactersIds = std::vector<int>(7), charactersLevels = std::vector<int>(7),
                   charactersInjuries = std::vector<int>(7),
                   charactersPenalties = std::vector<int>(7),
                   charactersEnergy = std::vector<int>(7), characterReadiness = std::vector<int>(7);

  void ParseButton();
  engine::Routine ParseTeamString();
};
