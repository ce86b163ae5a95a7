// Builders of the start scene and the loading scene; their screens are data/startup/*.json.
#include "core/StartupScenes.h"

#include <string>
#include <vector>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/LoadingScreen_Script.h"
#include "core/LoadingTips.h"
#include "core/PlayFab_Login_Script.h"
#include "core/StartingScene_Script.h"
#include "core/StartupConfig.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"
#include "services/ads/AdsConfig.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {

// ---------------------------------------------------------------------------------------------
// Start scene

void BuildStartingScene() {
  // Both settings objects are read before anything is created; their values are handed to the
  // controller below.
  const StartupConfig& config = StartupConfig::Shipped();
  const ads::AdsConfig& adsConfig = ads::AdsConfig::Shipped();

  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  // The login object is kept in a variable because its component is given to the controller
  // further down.
  GameObject* connection = PlayFab_Login_Script::CreateObject();

  GameObject* canvas = ui::MakeCanvas("StartCanvas");
  GameObject* controller = GameObject::Create("StartingScene");
  auto* start = controller->AddComponent<StartingScene_Script>();
  const ui::Screen screen = ui::Screen::Load("startup/start_screen.json", canvas);

  // The build values go in as plain fields, before any button of the screen can call the
  // controller.
  start->charLevelIncreaseRate = config.charLevelIncreaseRate;
  start->gameVersion = config.gameVersion;
  start->shopLockKeyPrefix = config.shopLockKeyPrefix;
  start->shopLockKeySuffix = config.shopLockKeySuffix;
  start->adZoneID_A = adsConfig.ZoneId("StartTest_A");
  start->adZoneID_B = adsConfig.ZoneId("StartTest_B");
  screen.Bind(start->loadingBarJuice, "LoadingBarJuice");
  start->playfabLoginScript = connection->GetComponent<PlayFab_Login_Script>();
  screen.Bind(start->centerBall, "CenterBall");
  // Buttons hold this handle and not the raw pointer, so a press that arrives after the controller
  // is gone finds null and does nothing.
  engine::Handle<StartingScene_Script> self(start);
  // Turns a controller method into a callback without arguments. Both captures are by value,
  // because the callback runs after this function and its tables have gone.
  auto call = [self](void (StartingScene_Script::*handler)()) {
    return [self, handler] {
      if (auto* s = self.get()) (s->*handler)();
    };
  };

  // The hidden buttons of the developer gesture: pressed and released, not clicked.
  struct Lock {
    const char* name;
    void (StartingScene_Script::*down)();
    // Null for a button whose release has no handler.
    void (StartingScene_Script::*up)();
  };
  const Lock locks[] = {
      {"LockA", &StartingScene_Script::LockAButtonDown, &StartingScene_Script::LockAButtonUp},
      {"LockB", &StartingScene_Script::LockBButtonDown, &StartingScene_Script::LockBButtonUp},
      {"LockC", &StartingScene_Script::LockCButtonDown, &StartingScene_Script::LockCButtonUp},
      {"LockD", &StartingScene_Script::LockDButtonDown, nullptr},
      {"LockE", &StartingScene_Script::LockEButtonDown, nullptr},
  };
  for (const Lock& lock : locks) {
    auto* b = screen.Need<engine::Button>(lock.name);
    // A button missing from the screen is skipped, and the others are still wired.
    if (!b) continue;
    b->onPointerDown = call(lock.down);
    // Wrapping a null method would give a callback that exists but calls through null on release,
    // so the test comes first.
    if (lock.up) b->onPointerUp = call(lock.up);
  }

  // Developer test buttons, shown while developer tools are on.
  struct Test {
    const char* name;
    void (StartingScene_Script::*handler)();
  };
  const Test tests[] = {
      {"PrizeTestButton", &StartingScene_Script::TemporaryLeaderboardPrize},
      {"AnalyticsTestButton", &StartingScene_Script::AnalyticsTestButton},
      {"RequestAdButton", &StartingScene_Script::Request},
      {"ShowAdButton", &StartingScene_Script::Show},
  };
  for (const Test& t : tests) {
    // The click is wired by name; the object is also put in testButtons so the controller can
    // reach these buttons as a group. A missing one adds no null to that list.
    screen.OnClick(t.name, call(t.handler));
    if (GameObject* b = screen.Need(t.name)) start->testButtons.push_back(b);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading scene

engine::Prefab TipCard(const char* text) {
  // Nothing is built yet: the returned function makes a new card at each call. It captures the
  // pointer and not the characters, so the text must live as long as the prefab does.
  return [text] {
    GameObject* card = GameObject::Create("TipCard");
    auto* img = card->AddComponent<engine::Image>();
    img->sprite = "TipCard";
    img->size = {820, 150};
    img->raycastTarget = false;
    // The label is smaller than the 820 by 150 card, leaving 20 units at each side and 10 above
    // and below.
    ui::MakeLabel("TipText", card, {0, 0, 0}, {780, 130}, text, 30);
    return card;
  };
}

// Keeps the order of the texts, one prefab for each; an empty list gives an empty pool.
std::vector<engine::Prefab> TipCards(const std::vector<const char*>& texts) {
  std::vector<engine::Prefab> cards;
  for (const char* t : texts) cards.push_back(TipCard(t));
  return cards;
}

void BuildLoadingScene() {
  GameObject* canvas = ui::MakeCanvas("LoadingCanvas");
  const ui::Screen screen = ui::Screen::Load("startup/loading_screen.json", canvas);

  auto* loading = GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen_Script>();
  loading->randomTip = false;
  loading->waitingTime = 3;
  // The shadow and the front label are held together, shadow first, since both spell the same
  // text.
  loading->loadingText = {screen.Need<engine::Label>("LoadingTextShadow"),
                          screen.Need<engine::Label>("LoadingText")};
  screen.Bind(loading->loadingBall, "LoadingBall");
  // The tips go in as three separate pools of prefabs, so no card is in the scene when it is
  // built.
  loading->tipsPrefabs = TipCards(LoadingTips::general);
  loading->tipsPrefabsB = TipCards(LoadingTips::onceSnowyKnown);
  loading->snowyTips = TipCards(LoadingTips::snowy);
  screen.Bind(loading->centeredObject, "CenteredObject");
}

}  // namespace

// Passes the builders themselves and not their results, so no scene is built here. It has to run
// before either scene is loaded by name.
void RegisterStartupScenes() {
  engine::SceneManager::Register(kStartingSceneName, BuildStartingScene);
  engine::SceneManager::Register("Loading_Scene", BuildLoadingScene);
}
