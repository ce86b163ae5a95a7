// Conditions and remedies: medkits heal injuries, coins pay penalties off, energy drinks restore
// energy, the gym restores readiness; the after-match update and the developer keys.
#include <cmath>

#include "core/SaveSystem.h"
#include "core/TeamAfterMatch.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::Random;
using namespace teamrecords;

namespace {

// Puts the number in place of the first "{0}" only; a pattern without one comes back unchanged.
// The 3 passed to replace is the length of "{0}", so the rich-text tags around it survive.
std::string Fill0(const std::string& pattern, int value) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
  return s;
}

// Matches to sit out for an injury level (none for 0).
int InjurySessions(int level) {
  // Levels 1 to 6 alternate: odd ones cost 1 match and even ones 2, so level 3 gives 1 and level 4
  // gives 2. Level 7 stands apart with 3, and anything outside 1 to 7 gives 0.
  if (level == 7) return 3;
  if (level >= 1 && level <= 6) return level % 2 == 1 ? 1 : 2;
  return 0;
}

}  // namespace

// Each button opens its remedy only when the condition calls for it, and otherwise just tells the
// player so. The button number is also the remedy number that ShowRemedyScreen stores and
// SpendRemedyItem later acts on, so the three switches must keep the same order.
void TeamManagement_Script::StatusScreenButtons(int btnID) {
  const int id = selectedTeamplayerId;
  if (!ValidCharacter(id)) return;
  switch (btnID) {
    case 0:
      // The injury level doubles as the index into the remedy texts and prices, which is why it is
      // passed on as the message.
      if (D().ch_Injury[id] > 0)
        ShowRemedyScreen(0, D().ch_Injury[id]);
      else
        Popup("این بازیکن مصدومیتی نداره", false);
      break;
    case 1:
      if (D().ch_Penalties[id] > 0)
        ShowRemedyScreen(1, D().ch_Penalties[id]);
      else
        Popup("این بازیکن هیچ جریمه ای نداره", false);
      break;
    case 2:
      // The limit is exclusive: 74.5 opens the remedy, exactly 75 does not. UseEnergyDrink has its
      // own, higher limit of 100.
      if (D().ch_Energy[id] < 75)
        ShowRemedyScreen(2, 0);
      else
        Popup("سطح انرژی بازیکن خوبه", false);
      break;
    case 3:
      if (D().ch_Readiness[id] < 75)
        ShowRemedyScreen(3, 0);
      else
        Popup("سطح آمادگی این بازیکن خوبه", false);
      break;
    default: break;
  }
}

// Fills the one shared remedy panel for remedy 0 to 3 and leaves remedyItemID behind for the
// confirm button. messageID is the injury or penalty level for remedies 0 and 1, and is ignored
// for 2 and 3.
void TeamManagement_Script::ShowRemedyScreen(int id, int messageID) {
  const int c = selectedTeamplayerId;
  if (!ValidCharacter(c) || id < 0 || id > 3) return;
  // Routes the confirm button to SpendRemedyItem; a value of "Keeper" left from before would send
  // it to the gatekeeper panel instead.
  playerOrKeeper = "Player";
  UpdateCurrencies();
  // The panel is reused, and the energy and gym cases below hide some of these elements, so they
  // are switched back on before each fill.
  ShowObj("RemedyIcon", true);
  ShowObj("RemedyPrice", true);
  ShowObj("RemainingSessions0", true);
  std::string text, explain;
  switch (id) {
    case 0:
      text = At(injuriesRemedies, messageID);
      explain = At(injuriesExplanation, messageID);
      SetSprite("RemedyIcon", At(remedySprites, 0));
      SetLabel("RemedyPrice", std::to_string(At(injuryRemedyPrice, messageID)));
      SetLabel("RemedyButton", "درمان بازیکن");
      SetLabels("RemainingSessions", 2,
                Fill0("جلسات استراحت باقی مانده: <color=yellow><size=50>{0}</color></size>",
                      D().ch_InjurySessions[c]));
      break;
    case 1:
      text = At(penaltiesRemedies, messageID);
      explain = At(penaltiesExplanation, messageID);
      SetSprite("RemedyIcon", At(remedySprites, 1));
      SetLabel("RemedyPrice", std::to_string(At(penaltiesRemedyPrice, messageID)));
      SetLabel("RemedyButton", "پرداخت جریمه");
      SetLabels("RemainingSessions", 2,
                Fill0("جلسات جریمه باقی مانده: <color=yellow><size=50>{0}</color></size>",
                      D().ch_PnltySessions[c]));
      break;
    case 2:
      text = At(energyRemedies, 0);
      explain = At(energyExplanation, 0);
      SetSprite("RemedyIcon", At(remedySprites, 2));
      // A drink has a fixed price of one, matching what UseEnergyDrink takes from the stock.
      SetLabel("RemedyPrice", "1");
      SetLabel("RemedyButton", "مصرف انرژی زا");
      ShowObj("RemainingSessions0", false);
      break;
    case 3:
      text = At(readinessRemedies, 0);
      explain = At(readinessExplanation, 0);
      // The gym uses no item, so there is no icon or price to show.
      ShowObj("RemedyIcon", false);
      ShowObj("RemedyPrice", false);
      SetLabel("RemedyButton", "فرستادن بازیکن به باشگاه");
      ShowObj("RemainingSessions0", false);
      break;
  }
  SetLabels("RemedyText", 2, text);
  SetLabel("ExplainText", explain);
  remedyItemID = id;
  // Both panels are shrunk to nothing before the screen is shown, so neither appears at full size
  // ahead of its animation. The explanation box also stays hidden until ExplanationButton opens
  // it.
  if (auto* g = G("RemedyPanel")) g->transform().localScale = {0, 0, 0};
  if (auto* g = G("ExplanationBox")) g->transform().localScale = {0, 0, 0};
  ShowObj("ExplanationBox", false);
  ShowObj("RemedyScreen", true);
  ScaleTo("RemedyPanel", {1, 1, 1}, 0.4f, 0, engine::Ease::OutBack, {-1, -1, -1});
}

void TeamManagement_Script::ExplanationButton() {
  ShowObj("ExplanationBox", true);
  ScaleTo("ExplanationBox", {1, 1, 1}, 0.4f, 0, engine::Ease::OutBack, {0, 0, 0});
}

// Confirm button of the remedy screen, shared by characters and the gatekeeper. Nothing happens
// when the mode is neither of the two, or when it is "Keeper" and no gatekeeper panel is linked.
void TeamManagement_Script::SpendRemedyItemMethods() {
  if (playerOrKeeper == "Player")
    SpendRemedyItem();
  else if (playerOrKeeper == "Keeper" && gkInfoScript)
    gkInfoScript->ConsumeEnergyDrink();
}

void TeamManagement_Script::SpendRemedyItem() {
  const int c = selectedTeamplayerId;
  if (!ValidCharacter(c)) return;
  switch (remedyItemID) {
    case 0: UseMedkit(); break;
    case 1: {
      // The affordability check for penalties lives here, because PayPenaltyPrice subtracts
      // without looking at the balance. The medkit and energy drink methods check their own stock.
      const int price = At(penaltiesRemedyPrice, D().ch_Penalties[c]);
      Log::Info("Coins Needed: " + std::to_string(price));
      if (D().totalCoin < price)
        Popup("<color=yellow>سکه</color> کافی نداری", true);
      else
        PayPenaltyPrice();
      break;
    }
    case 2: UseEnergyDrink(); break;
    case 3: AddPlayerToGym(c); break;
    default: break;
  }
}

void TeamManagement_Script::UseMedkit() {
  const int c = selectedTeamplayerId;
  if (!ValidCharacter(c)) return;
  // The price depends on the injury level, so it has to be read before the level is cleared below.
  const int price = At(injuryRemedyPrice, D().ch_Injury[c]);
  if (D().medKit >= price) {
    D().medKit -= price;
    // Level, flag and remaining sessions describe one injury and are cleared together.
    D().ch_Injury[c] = 0;
    D().ch_HasInjury[c] = 0;
    D().ch_InjurySessions[c] = 0;
    Popup("مصدومیت <color=green>" + NameFA(c) + "</color> برطرف شد", false);
    ShowObj("RemedyScreen", false);
    StatusPageButton();
    CharacterTabAlertCheck();
    for (int k = 0; k < 2; ++k) {
      SetSprite("InjuryIcon" + std::to_string(k), At(injurySprites, 0));
      SetLabel("InjuryDetails" + std::to_string(k), At(injuriesDescriptions, 0));
    }
    CheckTeamPlayersInjuryState();
    // Saved only after the stock and the injury have both changed, so the record holds the payment
    // and the cure together.
    SaveSystem::SaveTheGame();
    UpdateCurrencies();
    Log::Info("MedKit: " + std::to_string(D().medKit));
  } else {
    // Tells how many are missing, not the full price: with a price of 3 and 2 in stock the message
    // says 1.
    Popup(Fill0("به <color=yellow><size=55>{0}</size></color> دارو نیاز داری", price - D().medKit),
          true);
  }
}

// Precondition: the caller has already compared the balance with the price, as SpendRemedyItem
// does.
void TeamManagement_Script::PayPenaltyPrice() {
  const int c = selectedTeamplayerId;
  if (!ValidCharacter(c)) return;
  // Must come before the level is zeroed, since the level selects the price.
  D().totalCoin -= At(penaltiesRemedyPrice, D().ch_Penalties[c]);
  D().ch_Penalties[c] = 0;
  D().ch_HasPnlty[c] = 0;
  D().ch_PnltySessions[c] = 0;
  for (int k = 0; k < 2; ++k) SetSprite("PenaltyIcon" + std::to_string(k), At(penaltiesSprites, 0));
  UpdateCurrencies();
  ShowObj("RemedyScreen", false);
  for (int k = 0; k < 2; ++k)
    SetLabel("PenaltyDetails" + std::to_string(k), At(penaltiesDescriptions, 0));
  Popup("جریمه <color=yellow>" + NameFA(c) + "</color> بخشیده شد", false);
  Log::Info(NameEN(c) + " penalties: " + std::to_string(D().ch_PnltySessions[c]) +
            "   Has penalties: " + std::to_string(D().ch_HasPnlty[c]));
  StatusPageButton();
  CheckTeamPlayersInjuryState();
  CharacterTabAlertCheck();
  SaveSystem::SaveTheGame();
}

void TeamManagement_Script::UseEnergyDrink() {
  const int c = selectedTeamplayerId;
  if (!ValidCharacter(c)) return;
  // One drink at a time: the flag is lowered further down when a drink is taken, and presses are
  // ignored while it stays down.
  if (!canUseED) {
    Log::Info("Wait...");
    return;
  }
  // Refused before the stock is touched, so a full character costs no drink.
  if (D().ch_Energy[c] >= 100) {
    Popup("نیازی به افزایش انرژی نیست", true);
    return;
  }
  if (D().energyDrink < 1) {
    Popup("<color=yellow>انرژی زا</color> کافی نداری", true);
    return;
  }
  D().energyDrink -= 1;
  canUseED = false;
  UpdateCurrencies();
  Popup("انرژی افزایش یافت", false, true);  // adds the 30 at once, then animates
  Log::Info("Energy Drinks: " + std::to_string(D().energyDrink));
  // The alerts and the save follow the popup call because that call raises the energy; run
  // earlier, they would work with the old value.
  CheckTeamPlayersInjuryState();
  CharacterTabAlertCheck();
  SaveSystem::SaveTheGame();
}

// Packs this scene's designer data into the rules that RestTheBench takes. Names are capped at the
// 50 entries of the per-character arrays, so 60 loaded characters would still give 50 names.
team::AfterMatchRules TeamManagement_Script::AfterMatchRules() const {
  team::AfterMatchRules rules;
  const int n = std::min<int>(static_cast<int>(teamPlayerScripts.size()), kCharacters);
  for (int c = 0; c < n; ++c) rules.namesEN.push_back(teamPlayerScripts[c].nameEN);
  rules.readyDecreaseRate = readyDecreaseRate;
  rules.energyRegenRate = energyRegenRate;
  return rules;
}

// Three popups two seconds apart, with energy spent at the second and the bench updated at the
// third. With alreadyCounted the texts still run but the data is left alone, otherwise one match
// would be applied twice.
engine::Routine TeamManagement_Script::OneMatchPassed(bool alreadyCounted) {
  Popup("یک مسابقه برگزار شد!", false);
  co_await engine::WaitForSeconds(2);
  Popup("محسابه انرژی مصرف شده", false);
  if (!alreadyCounted) team::SpendSquadEnergy(D());
  co_await engine::WaitForSeconds(2);
  Popup("محاسبه آمادگی، جریمه و استراحت", false);
  if (!alreadyCounted) team::RestTheBench(D(), AfterMatchRules());
}

engine::Routine TeamManagement_Script::AfterTeamMatch() {
  // The match saved its result and this update together at the whistle; here it is only told.
  co_await OneMatchPassed(true);
  // Runs after the last popup has been requested, about four seconds in, because the routine above
  // is awaited.
  CheckTeamPlayersInjuryState();
  UpdateCurrencies();
}

void TeamManagement_Script::InflictRandomInjuries() {
  for (int c = 0; c < kCharacters; ++c) {
    const int level = Random::Range(0, 8);
    D().ch_Injury[c] = level;
    // Sessions follow from the level through InjurySessions: a roll of 6 gives 2 matches out.
    if (level > 0) D().ch_InjurySessions[c] = InjurySessions(level);
    D().ch_HasInjury[c] = level > 0 ? 1 : 0;
  }
  Log::Info("RANDOM INJURYES");
}

void TeamManagement_Script::ImposeRandomPenlaties() {
  for (int c = 0; c < kCharacters; ++c) {
    const int level = Random::Range(0, 5);
    D().ch_Penalties[c] = level;
    // A penalty costs matches only from level 2 up, one fewer than its level: level 4 gives 3
    // sessions. Level 1 is recorded as a level but leaves the has-penalty flag at 0.
    if (level >= 2) D().ch_PnltySessions[c] = level - 1;
    D().ch_HasPnlty[c] = level > 1 ? 1 : 0;
  }
  Log::Info("RANDOM PENALTIES");
}

void TeamManagement_Script::Update() {
  DeveloperKeys();
}

void TeamManagement_Script::DeveloperKeys() {
  // Test keys: they change the squad and the stocks at will, so only with developer tools on.
  if (Input::textFocus() || !S().developerTools) return;
  if (Input::GetKeyDown(KeyCode::C)) {
    for (int& v : D().ch_Cards) v += Random::Range(3, 9);
    for (int& v : D().gk_Cards) v += Random::Range(3, 9);
  }
  if (Input::GetKeyDown(KeyCode::S)) {
    SaveSystem::SaveTheGame();
    Log::Info("<< GAME SAVED >>");
  }
  if (Input::GetKeyDown(KeyCode::J) && gkInfoScript) gkInfoScript->RemoveGatekeeper();
  if (Input::GetKeyDown(KeyCode::T)) BallTransitionOut();
  if (Input::GetKeyDown(KeyCode::R)) {
    SceneRestart();
    // Leaves at once, so no later key pressed in the same frame acts on a scene that is being
    // restarted.
    return;
  }
  if (Input::GetKeyDown(KeyCode::I)) InflictRandomInjuries();
  if (Input::GetKeyDown(KeyCode::H)) {
    for (int c = 0; c < kCharacters; ++c) D().ch_Injury[c] = D().ch_HasInjury[c] = 0;
    Log::Info("Everybody Got HEALED!");
  }
  if (Input::GetKeyDown(KeyCode::P)) ImposeRandomPenlaties();
  if (Input::GetKeyDown(KeyCode::K)) UseMedkit();
  if (Input::GetKeyDown(KeyCode::G)) {
    D().medKit += 2;
    D().energyDrink += 2;
    Log::Info("Energy Drinks: " + std::to_string(D().energyDrink) +
              " - MedKit: " + std::to_string(D().medKit));
  }
  if (Input::GetKeyDown(KeyCode::L)) {
    for (int c = 0; c < kCharacters; ++c) D().ch_Penalties[c] = D().ch_HasPnlty[c] = 0;
    Log::Info("PENALTIES FORGIVEN");
  }
  // Started without alreadyCounted, so this simulated match really changes energy and the bench.
  if (Input::GetKeyDown(KeyCode::M)) StartCoroutine(OneMatchPassed(), "OneMatchPassed");
  if (Input::GetKeyDown(KeyCode::E)) {
    for (float& e : D().ch_Energy) e = Random::Range(25.0f, 100.0f);
    for (float& e : D().gk_Energy) e = Random::Range(25.0f, 100.0f);
    Log::Info("RANDOM ENERGY BAR");
  }
  if (Input::GetKeyDown(KeyCode::F)) {
    // Fills the characters only; gatekeeper energy keeps its value, unlike with the random key
    // above.
    for (float& e : D().ch_Energy) e = 100;
    Log::Info("FULL ENERGY BAR");
  }
  if (Input::GetKeyDown(KeyCode::A)) {
    for (int& r : D().ch_Readiness) r = Random::Range(25, 101);
    Log::Info("RANDOM READINESS BAR");
  }
  if (Input::GetKeyDown(KeyCode::D)) {
    for (int& r : D().ch_Readiness) r = 100;
    Log::Info("FULL READINESS BAR");
  }
  if (Input::GetKeyDown(KeyCode::B)) {
    for (int k = 0; k < kGymSlots; ++k) {
      // A slot is freed by clearing both its taken flag and the stored id, in the S() record
      // rather than D().
      S().gymSlotTaken[k] = false;
      S().gymSlotID[k] = 0;
    }
    Log::Info("Gym Is Vacant!");
  }
}
