// The builder of "MainMenu_Scene": the persistent objects a first scene needs, the menu's
// canvases with their screens from data/menu/screens/*.json (counters, buttons, badges, figure,
// goal-festival bar, and the screens over them), the controller and its companion bound to
// them by element name, and the events component.
#include <functional>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MenuEventsLink.h"
#include "core/MenuSocialLink.h"
#include "core/MissionManager_Script.h"
#include "core/RosterDefaults.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenuConfig.h"
#include "menu/MainMenuSceneParts.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuProfilePics.h"
#include "menu/MenuScenes.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::ui::Screen;
namespace ui = engine::ui;

namespace {

// Sort orders of the menu's canvases: the hub, its screens, the prompt, the touch blocker.
constexpr int kHubOrder = 0, kScreensOrder = 10, kPromptOrder = 20, kBlockerOrder = 100;

// The figure of a character in one skin, idling.
engine::Prefab Figure(int id, int skin) {
  // ID and skin are captured by value because the figure is built later, when the prefab is
  // invoked, and the arguments are gone by then.
  return [id, skin]() -> GameObject* {
    // The skin must be 0 to 2, as it picks the letter: skin 1 of character 2 is named
    // "CharacterB_2".
    static const char* skins = "ABC";
    return MakeUiCharacterFigure(std::string("Character") + skins[skin] + "_" + std::to_string(id),
                                 id, skin, {120, 200});
  };
}

engine::Prefab IconPrefab(const std::string& name, const std::string& sprite, Vec2 size) {
  return [name, sprite, size]() -> GameObject* {
    GameObject* g = GameObject::Create(name);
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->size = size;
    // Keeps a flying icon from taking the taps meant for the buttons it passes over.
    img->raycastTarget = false;
    return g;
  };
}

// ---------------------------------------------------------------------------------------------
// The hub

void BindCounters(MainMenu_Script& m, CurrenciesAddup_Script& c, const Screen& s) {
  // The order matters: ClaimMissionsRewards writes coins to entry 0 and gems to entry 1. The
  // companion is bound to these same two labels below, so both components write to one text.
  m.currencies = {s.Need<engine::Label>("CoinCounter"), s.Need<engine::Label>("GemCounter")};
  s.Bind(m.adTokenCounter, "AdTokenCounter");
  s.Bind(m.characterTokenCounter, "CharacterTokenCounter");
  s.Bind(c.coinCounter, "CoinCounter");
  s.Bind(c.gemCounter, "GemCounter");
  s.Bind(c.coinTarget, "CoinCounterIcon");
  s.Bind(c.gemTarget, "GemCounterIcon");
  s.Bind(c.characterTokenTarget, "CharacterTokenCounterIcon");
  // Tickets fly to the character-token counter: the hub has no ticket counter.
  s.Bind(c.ticketTarget, "CharacterTokenCounterIcon");
  s.Bind(c.coinNumber, "CoinPlus");
  s.Bind(c.gemNumber, "GemPlus");
  s.Bind(c.characterTokenNumber, "CharacterTokenPlus");
  s.Bind(c.ticketNumber, "TicketPlus");
}

void BindSideButtons(MainMenu_Script& m, CurrenciesAddup_Script& c, const Screen& s,
                     const MainMenuConfig& config) {
  // One row per side button. The member pointer lets a single loop fill a different handle of the
  // menu for each row.
  struct Side {
    const char* name;
    std::string scene;
    Handle<GameObject> MainMenu_Script::*field;
    int badge;  // alert sign shown on it ("<name>Alert"), -1 none
  };
  const Side sides[] = {
      {"DailyEventButton", "EventsScene", &MainMenu_Script::dailyEventButton, 0},
      {"MatchEventButton", "EventsScene", &MainMenu_Script::matchEventButton, 2},
      {"GoalFestEventButton", "GoalFestivalScene", &MainMenu_Script::goalFestEventButton, 1},
      {"PlantedKickButton", "PlantedKick_Scene", &MainMenu_Script::plantedKickButton, -1},
      {"ShopButton", "ShopScene", &MainMenu_Script::shopButton, 3},
      {"UpgradeMenuButton", config.upgradeScene, &MainMenu_Script::upgradeMenuButton, -1},
      {"CharacterButton", config.characterScene, &MainMenu_Script::characterButton, -1},
      {"LeaderboardButton", config.leaderboardsScene, &MainMenu_Script::leaderboardButton, 5},
  };
  for (const Side& side : sides) {
    // The table is local to this function, so the click handler needs its own copies; a captured
    // reference to the row would dangle by the time of the first tap.
    const std::string scene = side.scene;
    const std::string name = side.name;
    // The two event buttons open the events scene on their own tab.
    s.OnClick(side.name, OnMenu(m, [scene, name](MainMenu_Script& menu) {
                // Looked up at the tap, not now: the events component is attached at the end of
                // BuildMainMenuScene, after this handler is made. Without one, both event buttons
                // open their scene through GoToSceneButton like the rest.
                MenuEventsLink* events = menu.eventManager.get();
                if (events && name == "MatchEventButton")
                  events->MatchEventIntroButton(0);
                else if (events && name == "DailyEventButton")
                  events->DailyEventIntroButton();
                else
                  menu.GoToSceneButton(scene);
              }));
    // For the "ShopButton" row this binds m.shopButton.
    s.Bind(m.*side.field, side.name);
    if (side.badge >= 0) {
      const std::string badge = std::string(side.name) + "Alert";
      s.Bind(m.alertSigns[side.badge], badge);
      // The number labels have no gap where the signs have one: the leaderboard's sign is
      // alertSigns[5] but its number is alertNumbers[4]. The other badges use one index for both.
      const int labelIndex = side.badge == 5 ? 4 : side.badge;
      s.Bind(m.alertNumbers[labelIndex], badge + "Number");
    }
  }
  // The shop's second badge belongs to the lucky wheel: badge 3 is on the shop button above.
  s.OnClick("MissionsButton", OnMenu(m, [](MainMenu_Script& menu) { menu.OpenMissionsTable(); }));
  s.Bind(m.missionsButton, "MissionsButton");
  // Copied into a string of its own, so the handler does not depend on the config reference passed
  // in.
  const std::string team = config.teamManagementScene;
  s.OnClick("TeamButton",
            OnMenu(m, [team](MainMenu_Script& menu) { menu.GoToSceneButton(team); }));
  s.Bind(m.missionsAlert, "MissionsAlert");
  // The count must match the size of newSigns; the elements are "NewMissionSign0" to
  // "NewMissionSign3".
  for (int i = 0; i < 4; ++i) s.Bind(c.newSigns[i], "NewMissionSign" + std::to_string(i));
}

void BindCentre(MainMenu_Script& m, const Screen& s) {
  s.Bind(m.floorImage, "FloorImage");
  s.Bind(m.characterTemplate, "CharacterTemplate");
  // Each pass adds one entry to all three lists, so an index in any of them is the character's ID.
  // A skin that does not exist gets an empty prefab, not a gap: character 5 has an empty
  // charactersB[5], and skipping it would shift the IDs behind it.
  for (int id = 0; id < RosterDefaults::entryCount; ++id) {
    m.charactersA.push_back(Figure(id, 0));
    // Skins B and C exist for characters 1 and 2, and C for 2 only.
    m.charactersB.push_back(id == 1 || id == 2 ? Figure(id, 1) : engine::Prefab{});
    m.charactersC.push_back(id == 2 ? Figure(id, 2) : engine::Prefab{});
  }
  s.OnClick("PlayButton", OnMenu(m, [](MainMenu_Script& menu) { menu.PlayButton(); }));
  s.Bind(m.playButton, "PlayButton");
  s.Bind(m.specialMessage, "SpecialMessage");
  s.Bind(m.banTimer, "BanTimer");
}

void BindGoalFestBar(MainMenu_Script& m, const Screen& s) {
  s.Bind(m.goalFestBar, "GoalFestBar");
  s.Bind(m.goalFestBallIcon, "GoalFestBallIcon");
  s.Bind(m.goalsNumberText, "GoalsNumberText");
  s.Bind(m.textTarget, "GoalsNumberTarget");
  // Entry 0 is where the ball starts and entry 1 where it lands. The icon's handle is read here,
  // so it must be bound first, as it is above; otherwise the target would be null.
  m.ballSpawnAndTargetPoints = {s.Need("GoalFestBallSpawn"), m.goalFestBallIcon.get()};
  m.onscreenSpawnedObjs = {IconPrefab("GoalFestFlyingBall", "GoalFestFlyingBall", {40, 40})};
  m.particleFX = IconPrefab("GoalFestSparkle", "MenuSparkle", {1, 1});
}

void BindTopButtons(MainMenu_Script& m, CurrenciesAddup_Script& c, const Screen& s) {
  s.OnClick("ProfileButton", OnMenu(m, [](MainMenu_Script& menu) { menu.OpenProfilePanel(); }));
  s.Bind(c.profileButton, "ProfileButton");
  s.OnClick("MailButton", OnMenu(m, [](MainMenu_Script& menu) { menu.OpenMailbox(); }));
  s.Bind(m.mailButton, "MailButton");
  m.playerProfilepics[0] = AddMenuProfilePic(s.Need("ProfilePicture"), {64, 64});
  // The leaderboards button that appears after the first run is the side button's twin in the
  // top bar.
  s.OnClick("LeaderboardsTopButton", OnMenu(m, [](MainMenu_Script& menu) {
              // The scene name is read at the tap. The shipped config is a static that is loaded
              // once, so this gives the same value as the side button has.
              menu.GoToSceneButton(MainMenuConfig::Shipped().leaderboardsScene);
            }));
  s.Bind(c.leaderboardsBTN, "LeaderboardsTopButton");
  // A missing element is not added, so the list holds no null.
  if (GameObject* dev = s.Need("DeveloperToolsMark")) m.developingTools.push_back(dev);
  // The fly-ins start from the middle of the screen, under the figure.
  const auto points = s.All("FlyInSpawnPoint");
  // The fields stand in the order in which the spawn points are handed out: coins, gems, character
  // tokens, tickets.
  Handle<GameObject>* fields[] = {&c.coinSpawnPoint, &c.gemSpawnPoint, &c.characterTokenSpawnPoint,
                                  &c.ticketSpawnPoint};
  if (points.size() < 4) s.Need("FlyInSpawnPoint");  // logs a short list
  // A short list shares its last point: with two points, coins take the first, and gems, tokens
  // and tickets the second. With none, the four handles are null.
  for (size_t i = 0; i < 4; ++i)
    *fields[i] = i < points.size() ? points[i] : points.empty() ? nullptr : points.back();
  // The developer control panel, shown with the mark above while the developer tools are on.
  s.OnClick("ControlPanelButton", OnMenu(m, [](MainMenu_Script& menu) {
              menu.GoToSceneButton(MainMenuConfig::Shipped().controlPanelScene);
            }));
  if (GameObject* panel = s.Need("ControlPanelButton")) m.developingTools.push_back(panel);
}

// The profile-picture editor and the mailbox, when this build has them (core/MenuSocialLink.h).
void AddSocialParts(MainMenu_Script& m, CurrenciesAddup_Script& c, const Screen& hub,
                    const Screen& profile, GameObject* screens) {
  MenuSocialLink link;
  // The callbacks hold handles, not pointers, since the parts that keep them may outlive the menu
  // or its companion; a call then does nothing.
  Handle<MainMenu_Script> hm(&m);
  Handle<CurrenciesAddup_Script> hc(&c);
  link.PromptMessagePopup = [hc](const std::string& message, bool error) {
    if (auto* companion = hc.get()) companion->PromptMessagePopup(message, error);
  };
  link.UpdateProfilePics = [hm] {
    if (auto* menu = hm.get()) menu->UpdateProfilePics();
  };
  link.UpdateCurrencyTexts = [hm] {
    if (auto* menu = hm.get()) menu->ShowCurrencyTotals();
  };
  // The function is empty in a build without the editor, and calling it then would throw. The link
  // is moved in, so it must not be used after this.
  if (MenuSocialParts::addProfilePicManager)
    m.profileManager = MenuSocialParts::addProfilePicManager(screens, std::move(link));
  profile.OnClick("EditPictureButton", OnMenu(m, [](MainMenu_Script& menu) {
                    // The handle has a more general type than the editor. A manager that is absent
                    // or of another kind makes the cast null, and the tap is only logged.
                    if (auto* editor = dynamic_cast<ProfilePicEditor*>(menu.profileManager.get()))
                      editor->OpenEditor();
                    else
                      engine::Log::Info("Profile-picture editor is not available in this build");
                  }));
  // The mailbox gets the hub's badge because the button it belongs to is on another canvas than
  // the mailbox itself.
  if (MenuSocialParts::addMailbox)
    m.mailbox = MenuSocialParts::addMailbox(screens, hub.Obj("MailButtonAlert"));
}

}  // namespace

// Wraps a menu action for a button. The handle is resolved at each tap, so a button that outlives
// the menu does nothing instead of calling into a destroyed object.
std::function<void()> OnMenu(MainMenu_Script& m, std::function<void(MainMenu_Script&)> fn) {
  return [h = Handle<MainMenu_Script>(&m), fn] {
    if (auto* s = h.get()) fn(*s);
  };
}

// The same guard for actions of the companion.
std::function<void()> OnCompanion(CurrenciesAddup_Script& c,
                                  std::function<void(CurrenciesAddup_Script&)> fn) {
  return [h = Handle<CurrenciesAddup_Script>(&c), fn] {
    if (auto* s = h.get()) fn(*s);
  };
}

void BuildMainMenuScene() {
  const MainMenuConfig& config = MainMenuConfig::Shipped();
  // A first scene of the process brings the objects that live across scenes.
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* hub = ui::MakeCanvas("MainMenuCanvas", kHubOrder);
  GameObject* screens = ui::MakeCanvas("MainMenuScreens", kScreensOrder);
  // The prompt is sorted above the screens, so a message raised from a dialog, such as the poll's
  // refusal, is not hidden behind it.
  GameObject* prompt = ui::MakeCanvas("MainMenuPrompt", kPromptOrder);
  GameObject* blockerCanvas = ui::MakeCanvas("MainMenuBlocker", kBlockerOrder);

  // Created before the screens are bound, because the binding functions fill its fields and OnMenu
  // needs it for its handles.
  auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu_Script>();
  const Screen hubScreen = Screen::Load("menu/screens/hub.json", hub);
  // The companion sits on the hub's "CurrenciesAddup" element (made here if the list lacks it).
  GameObject* companionObject = hubScreen.Need("CurrenciesAddup");
  if (!companionObject) companionObject = GameObject::Create("CurrenciesAddup", hub);
  auto* companion = companionObject->AddComponent<CurrenciesAddup_Script>();
  // Each keeps a handle to the other: the companion goes through the menu to restart the scene and
  // refresh the currency texts.
  menu->currencyScript = companion;
  companion->mainMenu = menu;
  // On the hub beside its button, so a panel's dimmer covers it with the rest of the hub.
  hubScreen.Bind(companion->missionsTimer, "MissionsTimer");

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
  // These are only recipes; no icon exists until the companion invokes one.
  companion->coin = IconPrefab("FlyingCoin", "CoinIcon", {36, 36});
  companion->gem = IconPrefab("FlyingGem", "GemIcon", {36, 36});
  companion->characterToken =
      IconPrefab("FlyingCharacterToken", "MenuCharacterTokenIcon", {36, 36});
  companion->ticket = IconPrefab("FlyingTicket", "MenuTicketIcon", {40, 30});
  // One unit in size because ParticleFX shows it at scale 50, which makes it 50 units wide.
  companion->particleFX = {IconPrefab("CounterSparkle", "MenuSparkle", {1, 1})};

  BindCounters(*menu, *companion, hubScreen);
  // Must run before the events link is filled at the end of this function: the link copies two
  // button handles that are bound here.
  BindSideButtons(*menu, *companion, hubScreen, config);
  BindCentre(*menu, hubScreen);
  BindGoalFestBar(*menu, hubScreen);
  BindTopButtons(*menu, *companion, hubScreen);

  const Screen promptScreen = Screen::Load("menu/screens/prompt.json", prompt);
  const Screen dialogs = Screen::Load("menu/screens/dialogs.json", screens);
  BindMenuScreens(*menu, *companion, promptScreen, dialogs);
  // Loaded before AddSocialParts, which attaches the picture editor to a button on this screen.
  const Screen profileScreen = Screen::Load("menu/screens/profile.json", screens);
  BindProfileScreens(*menu, profileScreen);
  AddSocialParts(*menu, *companion, hubScreen, profileScreen, screens);

  GameObject* blocker = GameObject::Create("TouchBlocker", blockerCanvas);
  blocker->AddComponent<engine::TouchBlocker>();
  // Starts switched off: on the topmost canvas an active blocker would keep touches from the whole
  // menu.
  blocker->SetActive(false);
  menu->touchBlocker = blocker;

  MenuEventsLink::MenuLink link;
  Handle<MainMenu_Script> h(menu);
  link.UpdateCurrencies = [h](int coin, int gem) {
    // UpdateCurrencies is a routine, so it has to be started on the menu; a plain call would not
    // drive it over the following frames.
    if (auto* m = h.get()) m->StartCoroutine(m->UpdateCurrencies(coin, gem), "UpdateCurrencies");
  };
  link.GoToSceneButton = [h](const std::string& sceneName) {
    if (auto* m = h.get()) m->GoToSceneButton(sceneName);
  };
  // Copies of the handles as they are now, so a later change to the menu's fields would not reach
  // the link.
  link.goalFestEventButton = menu->goalFestEventButton;
  link.plantedKickEventButton = menu->plantedKickButton;
  // In a build without the events part the menu's handle stays empty, which the side buttons allow
  // for.
  if (EventsSceneParts::addMenuEventsManager)
    menu->eventManager = EventsSceneParts::addMenuEventsManager(screens, std::move(link));
}

void RegisterMenuScenes() {
  // Only stores the builder under the scene's name; nothing is built until that scene is loaded,
  // so this must run before the first load.
  engine::SceneManager::Register(kMainMenuSceneName, BuildMainMenuScene);
}
