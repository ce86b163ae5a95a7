#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

// Controller of "Loading_Scene": shows the animated loading text, a turning ball and one tip
// card, then opens StableGameData::destinationScene after the waiting time.
class LoadingScreen_Script : public engine::Component {
 public:
  static constexpr const char* loadingText_ = "در حال بارگزاری";
  static constexpr int randomSnowyVisits = 30;  // random tips use only the first 11 of tipsPrefabsB
  static constexpr int randomSnowyTipCount = 11;
  static constexpr int orderedSnowyVisits = 8;  // ordered snowy tips shown after the zone is known
  static constexpr int dashTipLimit = 10;
  static constexpr int dashTipIndex = 2;  // the dash reminder in tipsPrefabs

  // Scene data.
  bool randomTip = false;
  float waitingTime = 3;
  std::array<engine::Handle<engine::Label>, 2> loadingText;
  engine::Handle<engine::GameObject> loadingBall;
  std::vector<engine::Prefab> tipsPrefabs;   // general tips in order; entry 2 is the dash reminder
  std::vector<engine::Prefab> tipsPrefabsB;  // tips once the snowy zone is known
  std::vector<engine::Prefab> snowyTips;
  engine::Handle<engine::GameObject> centeredObject;

  // State.
  engine::Handle<engine::GameObject> spawnedTip;

  void Start() override;
  void Update() override;

  // The scene this visit opens: destinationScene, or "MainMenu_Scene" when that is empty, null
  // or not a scene of the game.
  const std::string& destination() const { return destination_; }

 private:
  engine::Routine Dots();
  engine::Routine GoToDestination();
  void ChooseTip();
  void OrderedTip();
  void NextGeneralTip();
  void ShowTip(const std::vector<engine::Prefab>& list, int index);

  std::string destination_;
};
