// Builder of the team-management scene: values from data/team/team_scene.json, the assets from
// data/team/players.json and gatekeepers.json, the screen from data/team/team_screen.json.
#include "team/TeamScenes.h"

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "core/SceneTransition_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"

using engine::GameObject;
using engine::Json;
using engine::Log;
using namespace engine::data;
namespace ui = engine::ui;

namespace {


// Copies at most N strings, so a longer list is cut and a shorter one leaves the remaining slots
// as they were. With N = 4 and three strings in the data, out[3] keeps its old value.
template <size_t N>
void Fixed(const Json& j, const char* key, std::array<std::string, N>& out) {
  const auto list = Strings(j, key);
  for (size_t k = 0; k < N && k < list.size(); ++k) out[k] = list[k];
}

// Values that would stall a gauge or a timer are refused and replaced by the shipped ones.
float Positive(const Json& j, const char* key, float def) {
  // Only values above 0 pass: a fillRate of 0 or -1 in the data is logged and becomes 0.02.
  const float v = Float(j, key, def);
  if (v > 0) return v;
  Log::Warning(std::string("Team scene: ") + key + " must be above 0; using " +
               std::to_string(def));
  return def;
}

// Fills both components from the one JSON object, so both must exist before the call. The lists
// keep the length they have in the data unless they are resized or padded below.
void ReadValues(TeamManagement_Script& m, ShowingGatekeeperInfo_Script& gk, const Json& v) {
  m.charactersSprites = Strings(v, "charactersSprites");
  m.gatekprsSprites = Strings(v, "gatekprsSprites");
  Fixed(v, "postsTitles", m.postsTitles);
  Fixed(v, "charBgSprites", m.charBgSprites);
  Fixed(v, "chScrTabSprites", m.chScrTabSprites);
  m.injurySprites = Strings(v, "injurySprites");
  m.injuriesDescriptions = Strings(v, "injuriesDescriptions");
  m.penaltiesSprites = Strings(v, "penaltiesSprites");
  m.penaltiesDescriptions = Strings(v, "penaltiesDescriptions");
  m.injuriesRemedies = Strings(v, "injuriesRemedies");
  m.injuriesExplanation = Strings(v, "injuriesExplanation");
  m.penaltiesRemedies = Strings(v, "penaltiesRemedies");
  m.penaltiesExplanation = Strings(v, "penaltiesExplanation");
  m.energyRemedies = Strings(v, "energyRemedies");
  m.energyExplanation = Strings(v, "energyExplanation");
  m.readinessRemedies = Strings(v, "readinessRemedies");
  m.readinessExplanation = Strings(v, "readinessExplanation");
  m.remedySprites = Strings(v, "remedySprites");
  m.tokensSprites = Strings(v, "tokensSprites");
  m.penaltyInjurySprites = Strings(v, "penaltyInjurySprites");
  m.matchBtnSprites = Strings(v, "matchBtnSprites");
  m.gymSlotSprites = Strings(v, "gymSlotSprites");
  m.injuryRemedyPrice = Ints(v, "injuryRemedyPrice");
  m.penaltiesRemedyPrice = Ints(v, "penaltiesRemedyPrice");
  m.cardsRequired = Ints(v, "cardsRequired");
  m.upgradePrice = Ints(v, "upgradePrice");
  m.upgradeTokenReq = Ints(v, "upgradeTokenReq");
  m.testingValues = Floats(v, "testingValues");
  // Exactly four entries, whatever the data holds: a list of one gets three zeros, and a list of
  // six loses its last two.
  m.testingValues.resize(4, 0);
  m.fillRate = Positive(v, "fillRate", 0.02f);
  // Unlike fillRate, a delay of 0 is accepted here; only a negative one is raised to 0. The
  // regeneration and decrease rates below follow the same rule.
  m.fillDelay = std::max(0.0f, Float(v, "fillDelay", 0.01f));
  m.readinessRegenDelay = static_cast<int>(Positive(v, "readinessRegenDelay", 5));
  m.readinessRegenRate = std::max(0, Int(v, "readinessRegenRate", 1));
  m.readyDecreaseRate = std::max(0, Int(v, "readyDecreaseRate", 5));
  m.energyRegenRate = std::max(0.0f, Float(v, "energyRegenRate", 10));
  // Starts at zero for each shown stat and is not read from the data.
  m.negativeFxPercentage.assign(kShownStats, 0);
  // The card table is read at every stored level, 50 included.
  if (m.cardsRequired.size() < kTeamLevels) m.cardsRequired.resize(kTeamLevels, 0);
  gk.buyPrices = Ints(v, "buyPrices");
  gk.reqBuyToken = Ints(v, "reqBuyToken");
  gk.buyTokenSprites = Strings(v, "buyTokenSprites");
  gk.charactersPrices = Ints(v, "charactersPrices");
  gk.charactersTokenType = Ints(v, "charactersTokenType");
  gk.rentPrices = Ints(v, "rentPrices");
}

// Binds a click to a method of target through a handle instead of the bare pointer: the handle is
// asked again at each click, and an empty one makes the click do nothing. fn is stored by copy and
// outlives this call, so it must not capture builder locals by reference.
template <class T, class F>
void On(const ui::Screen& s, const std::string& name, T* target, F fn) {
  engine::Handle<T> h(target);
  s.OnClick(name, [h, fn] {
    if (auto* p = h.get()) fn(*p);
  });
}

// Builds in a fixed order: shared objects, components and their links, values, assets, the screen,
// and last the click handlers, which need the screen and the counts taken from the assets.
void BuildTeamScene() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();
  const Json v = Load("team/team_scene.json");

  GameObject* canvas = ui::MakeCanvas("TeamCanvas");
  GameObject* controller = GameObject::Create("TeamManagement");
  auto* m = controller->AddComponent<TeamManagement_Script>();
  auto* gk = controller->AddComponent<ShowingGatekeeperInfo_Script>();
  auto* dec = controller->AddComponent<DecodeRivalsTeamFormation_Script>();
  // The three components sit on one object and reach each other through these pointers. They are
  // linked before any value is read or any button bound.
  m->gkInfoScript = gk;
  m->decoder = dec;
  gk->manager = m;
  dec->manager = m;
  ReadValues(*m, *gk, v);
  m->teamPlayerScripts = ReadTeamPlayers(Load("team/players.json"));
  m->gatekprScrpts = ReadGatekeepers(Load("team/gatekeepers.json"));
  // Caps the roster at 50 entries: 60 players in the data give 50, 12 give 12. It has to follow
  // the read of teamPlayerScripts and come before the CharButton loop, which uses it as its bound.
  m->rosterSize = std::min<int>(static_cast<int>(m->teamPlayerScripts.size()), 50);

  // The handlers below are bound on this loaded screen, so loading has to come first.
  m->screen = ui::Screen::Load("team/team_screen.json", canvas);
  const ui::Screen& s = m->screen;
  m->transitionCode = SceneTransition_Script::Create(canvas);

  // Seven outfield positions, 0 to 6; the gatekeeper has his own button, handled by gk. The index
  // is captured by value because the click comes long after the loop has ended.
  for (int k = 0; k < 7; ++k) {
    On(s, "PositionButton" + std::to_string(k), m, [k](auto& t) { t.TeamPlayerButton(k); });
  }
  On(s, "GatekeeperButton", gk, [](auto& g) { g.GatekeeperButton(); });
  // One button name per roster entry, from CharButton0 up to rosterSize - 1, so the ids passed to
  // CharacterButton stay inside teamPlayerScripts.
  for (int id = 0; id < m->rosterSize; ++id)
    On(s, "CharButton" + std::to_string(id), m, [id](auto& t) { t.CharacterButton(id); });
  On(s, "ConfirmButton", m, [](auto& t) { t.ConfirmSelectedCharacter(); });
  On(s, "SelectCloseButton", m, [](auto& t) { t.CloseOverlay("SelectScreen"); });
  On(s, "SwapConfirmButton", m, [](auto& t) { t.SwapConfirmationButton(); });
  On(s, "SwapCancelButton", m, [](auto& t) { t.CloseOverlay("SwapScreen"); });
  // The two tabs share one method: 0 is passed for the team menu and 1 for the gym.
  On(s, "TeamTabButton", m, [](auto& t) { t.SwitchMenusButton(0); });
  On(s, "GymTabButton", m, [](auto& t) { t.SwitchMenusButton(1); });
  On(s, "SendToGymButton", m, [](auto& t) { t.AddPlayerToGymButtonMethod(); });
  On(s, "EvaluateButton", m, [](auto& t) { t.EvaluateTeamButton(); });
  On(s, "MatchButton", m, [](auto& t) { t.StartButtonMethod(); });
  // The scene name is read once here and copied into the handler, since the JSON object is gone
  // when the builder returns. MainMenu_Scene is the fallback.
  const std::string back = Str(v, "backScene", "MainMenu_Scene");
  On(s, "BackButton", m, [back](auto& t) { t.GoToSceneButton(back); });
  // The card.
  On(s, "StatsTab", m, [](auto& t) { t.StatsPageButton(); });
  On(s, "StatusTab", m, [](auto& t) { t.StatusPageButton(); });
  On(s, "ChangeButton", m, [](auto& t) { t.ChangeCharacterButton(); });
  On(s, "CardUpgradeButton", m, [](auto& t) { t.UpgradeButton(); });
  // CloseOverlay takes the name of the overlay to close, so it has to match the name used in the
  // screen data.
  On(s, "CardCloseButton", m, [](auto& t) { t.CloseOverlay("CardScreen"); });
  for (int k = 0; k < 4; ++k)
    On(s, "StatusButton" + std::to_string(k), m, [k](auto& t) { t.StatusScreenButtons(k); });
  // Remedies, upgrade box, buy-or-rent box, pay-rent screen.
  On(s, "RemedyButton", m, [](auto& t) { t.SpendRemedyItemMethods(); });
  On(s, "ExplainButton", m, [](auto& t) { t.ExplanationButton(); });
  On(s, "RemedyCloseButton", m, [](auto& t) { t.CloseOverlay("RemedyScreen"); });
  On(s, "UpgradeConfirmButton", m, [](auto& t) { t.PayingUpgradePriceMethods(); });
  // The currency bar is an overlay of its own, so closing the box alone would leave it on the
  // screen. The buy-or-rent and pay-rent boxes close in the same two steps.
  On(s, "UpgradeCloseButton", m, [](auto& t) {
    t.CloseOverlay("UpgradeScreen");
    t.CloseOverlay("CurrencyBar");
  });
  On(s, "BuyButton", gk, [](auto& g) { g.BuyMethods(); });
  On(s, "RentButton", gk, [](auto& g) { g.RentMethods(); });
  // Closing goes through m even where the box's other buttons belong to gk, because the
  // CloseOverlay calls of this scene are all made on the manager.
  On(s, "BuyRentCloseButton", m, [](auto& t) {
    t.CloseOverlay("BuyRentScreen");
    t.CloseOverlay("CurrencyBar");
  });
  On(s, "PayRentButton", gk, [](auto& g) { g.PayTheRentsButton(); });
  On(s, "PayRentCloseButton", m, [](auto& t) {
    t.CloseOverlay("PayRentScreen");
    t.CloseOverlay("CurrencyBar");
  });
  // Gym.
  for (int k = 0; k < 6; ++k)
    On(s, "GymSlot" + std::to_string(k), m, [k](auto& t) { t.GymSlotButton(k); });
  On(s, "GymDetailClose", m, [](auto& t) { t.CloseOverlay("GymDetailScreen"); });
  // Gatekeeper panel.
  On(s, "GkStatsTab", gk, [](auto& g) { g.StatsPageButton(); });
  On(s, "GkStatusTab", gk, [](auto& g) { g.StatusPageButton(); });
  On(s, "GkSwapButton", gk, [](auto& g) { g.SwapButton(); });
  On(s, "GkUpgradeButton", gk, [](auto& g) { g.UpgradeButton(); });
  On(s, "GkEnergyButton", gk, [](auto& g) { g.StatusScreenButton(); });
  On(s, "GkCloseButton", m, [](auto& t) { t.CloseOverlay("GkScreen"); });
  // The count is taken once, while the scene is being built, so a gatekeeper added later would get
  // no handler. It is asked after the gatekeepers have been loaded.
  for (int id = 0; id < gk->Count(); ++id)
    On(s, "GkEntry" + std::to_string(id), gk, [id](auto& g) { g.UpdateGkSelectScreen(id); });
  On(s, "GkSelConfirm", gk, [](auto& g) { g.SetSelectedAsGatekeeper(); });
  // Both arrows use one method; the argument is the page step, 1 forward and -1 back.
  On(s, "GkPageNext", gk, [](auto& g) { g.GkPageButton(1); });
  On(s, "GkPagePrev", gk, [](auto& g) { g.GkPageButton(-1); });
  On(s, "GkSelClose", m, [](auto& t) { t.CloseOverlay("GkSelectScreen"); });
  // Evaluation.
  for (int k = 0; k < 4; ++k)
    On(s, "EvalMsgButton" + std::to_string(k), m, [k](auto& t) { t.EvaluateScreenMessage(k); });
  On(s, "EvalCloseButton", m, [](auto& t) { t.CloseOverlay("EvalScreen"); });
  On(s, "FinalReviewClose", m, [](auto& t) { t.CloseOverlay("FinalReviewScreen"); });
  // Developer panel (shown only with developer tools on).
  On(s, "StringifyTeamButton", m, [](auto& t) { t.StringifyTeamButton(); });
  // The one button that goes to the decoder, which reaches the team through the manager pointer
  // set above.
  On(s, "ParseButton", dec, [](auto& d) { d.ParseButton(); });
  On(s, "UnlockAllButton", m, [](auto& t) { t.UnlockAllPlayers(); });
  for (int k = 0; k < 5; ++k)
    On(s, "FreeResourceButton" + std::to_string(k), m, [k](auto& t) { t.FreeResources(k); });
}

}  // namespace

// Only hands the builder over under the scene's name; nothing is created until the scene manager
// runs it. It has to be called before that name is used to open the scene.
void RegisterTeamScenes() {
  engine::SceneManager::Register(kTeamManagementSceneName, BuildTeamScene);
}
