// Builders of the start scene and the loading scene.
#include "core/StartupScenes.h"

#include <functional>
#include <string>
#include <vector>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/LoadingScreen_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/LoadingTips.h"
#include "core/StartingScene_Script.h"
#include "core/StartupConfig.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "services/ads/AdsConfig.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

GameObject* MakeCanvas(const char* name) {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<engine::Canvas>();
  return g;
}

engine::Image* MakeImage(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                         const std::string& sprite) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->size = size;
  return img;
}

engine::Label* MakeLabel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                         std::string text, float fontSize) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* label = g->AddComponent<engine::Label>(std::move(text), fontSize);
  label->size = size;
  return label;
}

engine::Button* MakeButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                           const std::string& sprite) {
  engine::Image* img = MakeImage(name, parent, pos, size, sprite);
  auto* button = img->gameObject()->AddComponent<engine::Button>();
  button->size = size;
  return button;
}

// ---------------------------------------------------------------------------------------------
// Start scene

void BuildStartingScene() {
  const StartupConfig& config = StartupConfig::Shipped();
  const ads::AdsConfig& adsConfig = ads::AdsConfig::Shipped();

  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  GameObject* connection = PlayFab_Login_Script::CreateObject();

  GameObject* canvas = MakeCanvas("StartCanvas");
  MakeImage("StartBackground", canvas, {0, 0, 0}, {4000, 4000}, "StartBackground")->raycastTarget =
      false;
  MakeImage("GameLogo", canvas, {0, 170, 0}, {420, 120}, "GameLogo")->raycastTarget = false;
  engine::Image* ball = MakeImage("CenterBall", canvas, {0, 0, 0}, {150, 150}, "StartCenterBall");
  ball->raycastTarget = false;
  MakeImage("LoadingBarFrame", canvas, {0, -200, 0}, {620, 34}, "LoadingBarFrame")->raycastTarget =
      false;
  engine::Image* juice =
      MakeImage("LoadingBarJuice", canvas, {0, -200, 0}, {600, 22}, "LoadingBarJuice");
  juice->fillMethod = engine::Image::FillMethod::Horizontal;
  juice->fillAmount = 0;
  juice->raycastTarget = false;

  GameObject* controller = GameObject::Create("StartingScene");
  auto* start = controller->AddComponent<StartingScene_Script>();
  start->charLevelIncreaseRate = config.charLevelIncreaseRate;
  start->gameVersion = config.gameVersion;
  start->shopLockKeyPrefix = config.shopLockKeyPrefix;
  start->shopLockKeySuffix = config.shopLockKeySuffix;
  start->adZoneID_A = adsConfig.ZoneId("StartTest_A");
  start->adZoneID_B = adsConfig.ZoneId("StartTest_B");
  start->loadingBarJuice = juice;
  start->playfabLoginScript = connection->GetComponent<PlayFab_Login_Script>();
  start->centerBall = ball;
  engine::Handle<StartingScene_Script> self(start);
  auto call = [self](void (StartingScene_Script::*handler)()) {
    return [self, handler] {
      if (auto* s = self.get()) (s->*handler)();
    };
  };

  // The hidden buttons of the developer gesture: clear squares in the corners and at the top.
  struct Lock {
    const char* name;
    Vec3 pos;
    void (StartingScene_Script::*down)();
    void (StartingScene_Script::*up)();
  };
  const Lock locks[] = {
      {"LockA",
       {-580, 236, 0},
       &StartingScene_Script::LockAButtonDown,
       &StartingScene_Script::LockAButtonUp},
      {"LockB",
       {580, 236, 0},
       &StartingScene_Script::LockBButtonDown,
       &StartingScene_Script::LockBButtonUp},
      {"LockC",
       {-580, -236, 0},
       &StartingScene_Script::LockCButtonDown,
       &StartingScene_Script::LockCButtonUp},
      {"LockD", {580, -236, 0}, &StartingScene_Script::LockDButtonDown, nullptr},
      {"LockE", {0, 260, 0}, &StartingScene_Script::LockEButtonDown, nullptr},
  };
  for (const Lock& lock : locks) {
    engine::Button* b = MakeButton(lock.name, canvas, lock.pos, {110, 110}, "HiddenButton");
    b->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
    b->onPointerDown = call(lock.down);
    if (lock.up) b->onPointerUp = call(lock.up);
  }

  // Developer test buttons, shown while developer tools are on.
  struct Test {
    const char* name;
    const char* text;
    void (StartingScene_Script::*handler)();
  };
  const Test tests[] = {
      {"PrizeTestButton", "Prize test", &StartingScene_Script::TemporaryLeaderboardPrize},
      {"AnalyticsTestButton", "Analytics test", &StartingScene_Script::AnalyticsTestButton},
      {"RequestAdButton", "Request", &StartingScene_Script::Request},
      {"ShowAdButton", "Show", &StartingScene_Script::Show},
  };
  float y = 120;
  for (const Test& t : tests) {
    engine::Button* b = MakeButton(t.name, canvas, {-480, y, 0}, {220, 50}, "DeveloperButton");
    b->AddListener(call(t.handler));
    MakeLabel(std::string(t.name) + "Label", b->gameObject(), {0, 0, 0}, {220, 50}, t.text, 22)
        ->rightToLeft = false;
    b->gameObject()->SetActive(false);
    start->testButtons.push_back(b->gameObject());
    y -= 64;
  }
}

// ---------------------------------------------------------------------------------------------
// Loading scene

engine::Prefab TipCard(const char* text) {
  return [text] {
    GameObject* card = GameObject::Create("TipCard");
    auto* img = card->AddComponent<engine::Image>();
    img->sprite = "TipCard";
    img->size = {820, 150};
    img->raycastTarget = false;
    MakeLabel("TipText", card, {0, 0, 0}, {780, 130}, text, 30);
    return card;
  };
}

std::vector<engine::Prefab> TipCards(const std::vector<const char*>& texts) {
  std::vector<engine::Prefab> cards;
  for (const char* t : texts) cards.push_back(TipCard(t));
  return cards;
}

void BuildLoadingScene() {
  GameObject* canvas = MakeCanvas("LoadingCanvas");
  MakeImage("LoadingBackground", canvas, {0, 0, 0}, {4000, 4000}, "LoadingBackground")
      ->raycastTarget = false;
  GameObject* centered = GameObject::Create("CenteredObject", canvas);
  centered->transform().localPosition = {0, 110, 0};
  engine::Image* ball = MakeImage("LoadingBall", canvas, {0, -80, 0}, {120, 120}, "LoadingBall");
  ball->raycastTarget = false;
  engine::Label* shadow = MakeLabel("LoadingTextShadow", canvas, {3, -203, 0}, {600, 60}, "", 34);
  shadow->color = {0, 0, 0, 0.6f};
  engine::Label* text = MakeLabel("LoadingText", canvas, {0, -200, 0}, {600, 60}, "", 34);

  auto* loading = GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen_Script>();
  loading->randomTip = false;
  loading->waitingTime = 3;
  loading->loadingText = {shadow, text};
  loading->loadingBall = ball->gameObject();
  loading->tipsPrefabs = TipCards(LoadingTips::general);
  loading->tipsPrefabsB = TipCards(LoadingTips::onceSnowyKnown);
  loading->snowyTips = TipCards(LoadingTips::snowy);
  loading->centeredObject = centered;
}

}  // namespace

void RegisterStartupScenes() {
  engine::SceneManager::Register(kStartingSceneName, BuildStartingScene);
  engine::SceneManager::Register("Loading_Scene", BuildLoadingScene);
}
