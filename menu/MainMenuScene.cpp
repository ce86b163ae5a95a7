// The builder of "MainMenu_Scene": the persistent objects a first scene needs, the menu's
// canvas with its counters, buttons, badges, figure and goal-festival bar, the menu's screens,
// the controller and its companion, and the events component.
#include <functional>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/RosterDefaults.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "core/MenuEventsLink.h"
#include "events/EventsUi.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenuConfig.h"
#include "menu/MainMenuSceneParts.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuScenes.h"
#include "core/MissionManager_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;
using namespace events_ui;

namespace {

using Handler = std::function<void(MainMenu_Script&)>;
using CompanionHandler = std::function<void(CurrenciesAddup_Script&)>;

// Sort orders of the menu's canvases: the hub, its screens, the prompt, the touch blocker.
constexpr int kHubOrder = 0, kScreensOrder = 10, kPromptOrder = 20, kBlockerOrder = 100;

struct Builder {
  MainMenu_Script* menu = nullptr;
  CurrenciesAddup_Script* companion = nullptr;

  std::function<void()> Call(Handler h) const {
    return [m = Handle<MainMenu_Script>(menu), h] {
      if (auto* s = m.get()) h(*s);
    };
  }
  std::function<void()> CallCompanion(CompanionHandler h) const {
    return [c = Handle<CurrenciesAddup_Script>(companion), h] {
      if (auto* s = c.get()) h(*s);
    };
  }
};

engine::Label* Caption(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 size, float fontSize, Vec3 pos = {0, 0, 0}) {
  return MakeLabel(name, parent, pos, size, text, fontSize);
}

// A button with a Persian caption over its sprite.
engine::Button* CaptionedButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                                const std::string& sprite, const std::string& text, float fontSize,
                                std::function<void()> onClick) {
  engine::Button* b = MakeButton(name, parent, pos, size, sprite);
  Caption(b->gameObject(), name + "Caption", text, size, fontSize);
  b->AddListener(std::move(onClick));
  return b;
}

// A red badge with its number in a button's top corner.
GameObject* Badge(const std::string& name, GameObject* parent, Vec3 pos, engine::Label** number) {
  engine::Image* sign = MakeImage(name, parent, pos, {34, 34}, "AlertSign");
  engine::Label* n = Caption(sign->gameObject(), name + "Number", "0", {34, 34}, 20);
  if (number) *number = n;
  sign->gameObject()->SetActive(false);
  return sign->gameObject();
}

// The figure of a character in one skin: its roster sprite (tinted for the other skins) with
// an idle animation.
engine::Prefab Figure(int id, int skin) {
  return [id, skin]() -> GameObject* {
    static const char* skins = "ABC";
    GameObject* g =
        GameObject::Create(std::string("Character") + skins[skin] + "_" + std::to_string(id));
    auto* img = g->AddComponent<engine::Image>();
    std::string sprite = std::to_string(id);
    if (sprite.size() < 2) sprite = "0" + sprite;
    img->sprite = "Character" + sprite;
    img->size = {120, 200};
    img->raycastTarget = false;
    if (skin == 1) img->color = {0.75f, 0.85f, 1, 1};
    if (skin == 2) img->color = {1, 0.85f, 0.6f, 1};
    auto* anim = g->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f, true);
    anim->Play("Idle");
    return g;
  };
}

engine::Prefab IconPrefab(const std::string& name, const std::string& sprite, Vec2 size) {
  return [name, sprite, size]() -> GameObject* {
    GameObject* g = GameObject::Create(name);
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->size = size;
    img->raycastTarget = false;
    return g;
  };
}

// ---------------------------------------------------------------------------------------------
// The hub

void BuildCounters(const Builder& b, GameObject* canvas) {
  MainMenu_Script& m = *b.menu;
  CurrenciesAddup_Script& c = *b.companion;
  struct Counter {
    const char* name;
    const char* icon;
    float x;
  };
  const Counter counters[] = {{"Coin", "CoinIcon", -520},
                              {"Gem", "GemIcon", -340},
                              {"AdToken", "AdTokenIcon", -170},
                              {"CharacterToken", "MenuCharacterTokenIcon", -10}};
  engine::Label* labels[4] = {};
  GameObject* icons[4] = {};
  for (int i = 0; i < 4; ++i) {
    const Counter& k = counters[i];
    MakeImage(std::string(k.name) + "CounterBack", canvas, {k.x + 40, 258, 0}, {150, 44},
              "MenuCounterBack");
    icons[i] =
        MakeImage(std::string(k.name) + "CounterIcon", canvas, {k.x, 258, 0}, {40, 40}, k.icon)
            ->gameObject();
    labels[i] =
        MakeLabel(std::string(k.name) + "Counter", canvas, {k.x + 60, 258, 0}, {100, 40}, "0", 24);
  }
  m.currencies = {labels[0], labels[1]};
  m.adTokenCounter = labels[2];
  m.characterTokenCounter = labels[3];
  c.coinCounter = labels[0];
  c.gemCounter = labels[1];
  c.coinTarget = icons[0];
  c.gemTarget = icons[1];
  c.characterTokenTarget = icons[3];
  c.ticketTarget = icons[3];
  // Plus labels under the counters.
  auto plus = [&](const char* name, float x) {
    engine::Label* l = MakeLabel(name, canvas, {x, 218, 0}, {120, 36}, "", 26);
    l->color = {1, 0.9f, 0.2f, 1};
    l->gameObject()->SetActive(false);
    return l;
  };
  c.coinNumber = plus("CoinPlus", -480);
  c.gemNumber = plus("GemPlus", -300);
  c.characterTokenNumber = plus("CharacterTokenPlus", 30);
  c.ticketNumber = plus("TicketPlus", 30);
}

void BuildSideButtons(const Builder& b, GameObject* canvas, const MainMenuConfig& config) {
  MainMenu_Script& m = *b.menu;
  struct Side {
    const char* name;
    const char* text;
    Vec3 pos;
    std::string scene;
    Handle<GameObject> MainMenu_Script::*field;
    int badge;  // alert sign shown on it, -1 none
  };
  const Side sides[] = {
      {"DailyEventButton",
       "رویداد روزانه",
       {530, 150, 0},
       "EventsScene",
       &MainMenu_Script::dailyEventButton,
       0},
      {"MatchEventButton",
       "مسابقه",
       {530, 60, 0},
       "EventsScene",
       &MainMenu_Script::matchEventButton,
       2},
      {"GoalFestEventButton",
       "جشنواره گل",
       {530, -30, 0},
       "GoalFestivalScene",
       &MainMenu_Script::goalFestEventButton,
       1},
      {"PlantedKickButton",
       "ضربه ایستگاهی",
       {530, -120, 0},
       "PlantedKick_Scene",
       &MainMenu_Script::plantedKickButton,
       -1},
      {"ShopButton", "فروشگاه", {-530, 150, 0}, "ShopScene", &MainMenu_Script::shopButton, 3},
      {"UpgradeMenuButton",
       "ارتقا",
       {-530, 60, 0},
       config.upgradeScene,
       &MainMenu_Script::upgradeMenuButton,
       -1},
      {"CharacterButton",
       "بازیکن ها",
       {-530, -30, 0},
       config.characterScene,
       &MainMenu_Script::characterButton,
       -1},
      {"LeaderboardButton",
       "جدول امتیازات",
       {-530, -120, 0},
       config.leaderboardsScene,
       &MainMenu_Script::leaderboardButton,
       5},
  };
  for (const Side& s : sides) {
    const std::string scene = s.scene;
    engine::Button* button =
        CaptionedButton(s.name, canvas, s.pos, {170, 72}, "MenuSideButton", s.text, 24,
                        b.Call([scene](MainMenu_Script& menu) { menu.GoToSceneButton(scene); }));
    m.*s.field = button->gameObject();
    if (s.badge >= 0) {
      engine::Label* number = nullptr;
      m.alertSigns[s.badge] =
          Badge(std::string(s.name) + "Alert", button->gameObject(), {78, 30, 0}, &number);
      const int labelIndex = s.badge == 5 ? 4 : s.badge;
      m.alertNumbers[labelIndex] = number;
    }
  }
  // The shop's second badge belongs to the lucky wheel: badge 3 is on the shop button above.
  engine::Button* missions = CaptionedButton(
      "MissionsButton", canvas, {-400, -235, 0}, {170, 72}, "MenuSideButton", "ماموریت ها", 24,
      b.Call([](MainMenu_Script& menu) { menu.OpenMissionsTable(); }));
  m.missionsButton = missions->gameObject();
  m.missionsAlert =
      MakeImage("MissionsAlert", missions->gameObject(), {78, 30, 0}, {30, 30}, "AlertSign")
          ->gameObject();
  m.missionsAlert.get()->SetActive(false);
  auto& c = *b.companion;
  for (int i = 0; i < 4; ++i) {
    GameObject* sign =
        MakeImage("NewMissionSign" + std::to_string(i), missions->gameObject(),
                  {-70.0f + 20.0f * static_cast<float>(i), -44, 0}, {16, 16}, "MenuNewMissionStar")
            ->gameObject();
    sign->SetActive(false);
    c.newSigns[i] = sign;
  }
}

void BuildCentre(const Builder& b, GameObject* canvas) {
  MainMenu_Script& m = *b.menu;
  m.floorImage =
      MakeImage("FloorImage", canvas, {0, -95, 0}, {260, 260}, "MenuFloor")->gameObject();
  GameObject* figureSpot = GameObject::Create("FigureSpot", canvas);
  figureSpot->transform().localPosition = {0, 10, 0};
  GameObject* tmpl =
      MakeImage("CharacterTemplate", figureSpot, {0, 0, 0}, {120, 200}, "MenuFigureTemplate")
          ->gameObject();
  m.characterTemplate = tmpl;
  for (int id = 0; id < RosterDefaults::entryCount; ++id) {
    m.charactersA.push_back(Figure(id, 0));
    // Skins B and C exist for characters 1 and 2, and C for 2 only.
    m.charactersB.push_back(id == 1 || id == 2 ? Figure(id, 1) : engine::Prefab{});
    m.charactersC.push_back(id == 2 ? Figure(id, 2) : engine::Prefab{});
  }
  engine::Button* play =
      CaptionedButton("PlayButton", canvas, {0, -225, 0}, {240, 84}, "MenuPlayButton", "بازی", 36,
                      b.Call([](MainMenu_Script& menu) { menu.PlayButton(); }));
  m.playButton = play->gameObject();
  engine::Label* special = MakeLabel("SpecialMessage", canvas, {0, 200, 0}, {600, 36}, "", 24);
  special->color = {1, 0.9f, 0.3f, 1};
  m.specialMessage = special;
  engine::Label* ban = MakeLabel("BanTimer", canvas, {0, 165, 0}, {600, 32}, "", 22);
  ban->color = {1, 0.45f, 0.45f, 1};
  m.banTimer = ban;
}

void BuildGoalFestBar(const Builder& b, GameObject* canvas) {
  MainMenu_Script& m = *b.menu;
  GameObject* anchor = GameObject::Create("GoalFestBarAnchor", canvas);
  anchor->transform().localPosition = {300, -30, 0};
  MakeImage("GoalFestBarFrame", anchor, {0, 0, 0}, {190, 26}, "GoalFestBarFrame");
  engine::Image* fill = MakeImage("GoalFestBar", anchor, {0, 0, 0}, {182, 18}, "GoalFestBarFill");
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  m.goalFestBar = fill;
  m.goalFestBallIcon =
      MakeImage("GoalFestBallIcon", anchor, {105, 0, 0}, {40, 40}, "GoalFestBallIcon")
          ->gameObject();
  GameObject* plusHome = GameObject::Create("GoalsNumberHome", anchor);
  plusHome->transform().localPosition = {0, -40, 0};
  engine::Label* plus = MakeLabel("GoalsNumberText", plusHome, {0, 0, 0}, {120, 34}, "", 26);
  plus->color = {1, 0.9f, 0.2f, 1};
  plus->gameObject()->SetActive(false);
  m.goalsNumberText = plus;
  GameObject* textTarget = GameObject::Create("GoalsNumberTarget", anchor);
  textTarget->transform().localPosition = {0, 30, 0};
  m.textTarget = textTarget;
  GameObject* spawn = GameObject::Create("GoalFestBallSpawn", canvas);
  spawn->transform().localPosition = {0, -20, 0};
  m.ballSpawnAndTargetPoints = {spawn, m.goalFestBallIcon.get()};
  m.onscreenSpawnedObjs = {IconPrefab("GoalFestFlyingBall", "GoalFestFlyingBall", {40, 40})};
  m.particleFX = IconPrefab("GoalFestSparkle", "MenuSparkle", {1, 1});
}

void BuildTopButtons(const Builder& b, GameObject* canvas) {
  MainMenu_Script& m = *b.menu;
  CurrenciesAddup_Script& c = *b.companion;
  engine::Button* profile =
      MakeButton("ProfileButton", canvas, {570, 245, 0}, {84, 84}, "MenuProfileButton");
  profile->AddListener(b.Call([](MainMenu_Script& menu) { menu.OpenProfilePanel(); }));
  MakeImage("ProfilePicture", profile->gameObject(), {0, 0, 0}, {70, 70}, "ProfilePicFrame");
  c.profileButton = profile->gameObject();
  engine::Button* mail =
      MakeButton("MailButton", canvas, {470, 245, 0}, {64, 64}, "MenuMailButton");
  mail->AddListener(b.Call([](MainMenu_Script& menu) { menu.OpenMailbox(); }));
  m.mailButton = mail->gameObject();
  // The leaderboards button that appears after the first run is the side button's twin in the
  // top bar.
  engine::Button* boards =
      CaptionedButton("LeaderboardsTopButton", canvas, {360, 245, 0}, {120, 56}, "MenuSmallButton",
                      "رتبه ها", 20, b.Call([](MainMenu_Script& menu) {
                        menu.GoToSceneButton(MainMenuConfig::Shipped().leaderboardsScene);
                      }));
  c.leaderboardsBTN = boards->gameObject();
  GameObject* dev =
      MakeLabel("DeveloperToolsMark", canvas, {0, 240, 0}, {320, 30}, "Developer tools", 20)
          ->gameObject();
  dev->GetComponent<engine::Label>()->rightToLeft = false;
  dev->GetComponent<engine::Label>()->color = {1, 0.4f, 0.4f, 1};
  m.developingTools.push_back(dev);
}

}  // namespace

void BuildMainMenuScene() {
  const MainMenuConfig& config = MainMenuConfig::Shipped();
  // A first scene of the process brings the objects that live across scenes.
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* hub = MakeCanvas("MainMenuCanvas", kHubOrder);
  MakeImage("MenuBackground", hub, {0, 0, 0}, {1280, 592}, "MenuBackground");
  GameObject* screens = MakeCanvas("MainMenuScreens", kScreensOrder);
  GameObject* prompt = MakeCanvas("MainMenuPrompt", kPromptOrder);
  GameObject* blockerCanvas = MakeCanvas("MainMenuBlocker", kBlockerOrder);

  auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu_Script>();
  GameObject* companionObject = GameObject::Create("CurrenciesAddup", hub);
  auto* companion = companionObject->AddComponent<CurrenciesAddup_Script>();
  menu->currencyScript = companion;
  companion->mainMenu = menu;

  menu->musicNames = config.musicNames;
  menu->firstNames = config.firstNames;
  menu->lastNames = config.lastNames;
  menu->canRestartDailyEvent = config.canRestartDailyEvent;
  menu->adZoneID_A = config.adZoneID_A;
  menu->nameChangePrice = config.nameChangePrice;
  menu->nameChangeTimesMax = config.nameChangeTimesMax;
  menu->wrongWords = config.wrongWords;
  menu->firstStoreHost = config.firstStoreHost;
  menu->secondStoreHost = config.secondStoreHost;
  menu->storePagePath = config.storePagePath;
  companion->timeA = config.timeA;
  companion->timeB = config.timeB;
  companion->timeC = config.timeC;
  companion->timeD = config.timeD;
  companion->fillingspeed = config.fillingspeed;
  companion->coin = IconPrefab("FlyingCoin", "CoinIcon", {36, 36});
  companion->gem = IconPrefab("FlyingGem", "GemIcon", {36, 36});
  companion->characterToken =
      IconPrefab("FlyingCharacterToken", "MenuCharacterTokenIcon", {36, 36});
  companion->ticket = IconPrefab("FlyingTicket", "MenuTicketIcon", {40, 30});
  companion->particleFX = {IconPrefab("CounterSparkle", "MenuSparkle", {1, 1})};

  Builder b{menu, companion};
  BuildCounters(b, hub);
  BuildSideButtons(b, hub, config);
  BuildCentre(b, hub);
  BuildGoalFestBar(b, hub);
  BuildTopButtons(b, hub);
  // The fly-ins start from the middle of the screen, under the figure.
  for (auto* point : {&companion->coinSpawnPoint, &companion->gemSpawnPoint,
                      &companion->characterTokenSpawnPoint, &companion->ticketSpawnPoint}) {
    GameObject* p = GameObject::Create("FlyInSpawnPoint", hub);
    p->transform().localPosition = {0, -40, 0};
    *point = p;
  }

  BuildMenuScreens(*menu, *companion, screens, prompt);
  BuildProfileScreens(*menu, *companion, screens);

  GameObject* blocker = GameObject::Create("TouchBlocker", blockerCanvas);
  blocker->AddComponent<engine::TouchBlocker>();
  blocker->SetActive(false);
  menu->touchBlocker = blocker;

  MenuEventsLink::MenuLink link;
  Handle<MainMenu_Script> h(menu);
  link.UpdateCurrencies = [h](int coin, int gem) {
    if (auto* m = h.get()) m->StartCoroutine(m->UpdateCurrencies(coin, gem), "UpdateCurrencies");
  };
  link.GoToSceneButton = [h](const std::string& sceneName) {
    if (auto* m = h.get()) m->GoToSceneButton(sceneName);
  };
  if (EventsSceneParts::addMenuEventsManager)
    menu->eventManager = EventsSceneParts::addMenuEventsManager(screens, std::move(link));
}

void RegisterMenuScenes() {
  engine::SceneManager::Register(kMainMenuSceneName, BuildMainMenuScene);
}
