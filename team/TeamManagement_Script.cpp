/*
 * Loads the saved records, draws the squad, lets the player fill, swap or empty its seven
 * positions, and writes it out as a formation string. Start loads before anything else because the
 * later steps read D() and S(). A tap on an empty position or gym slot sets emptySelection and
 * opens the selection panel; CharacterButton then stores selectedPlayer, and
 * ConfirmSelectedCharacter sends it to a position or to the gym according to menuName. Scene
 * objects are found by name at the time of use, and the helpers skip a name that is not there.
 */
#include "team/TeamManagement_Script.h"

#include <cmath>

#include "core/AudioManager_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "core/SceneTransition_Script.h"
#include "core/TeamFormation.h"
#include "core/TeamMatchLink.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamRecords.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;
using namespace teamrecords;

namespace {

// A data folder that never went through the start scene (a scene opened directly, as tests and
// headless screenshots do) gets the first-run values.
void EnsureStartupRecords() {
  // Belongs after LoadTheGame, since the flag tested here comes from the loaded records. The flag
  // is saved with the first-run values, so a later start leaves at this line.
  if (S().stableDataIsSet) return;
  Log::Warning("No start-up records in this data folder: writing the first-run values");
  SaveSystem::ResetAllData2();
  SaveSystem::saveData2->stableDataIsSet = true;
  SaveSystem::ResetAllData();
  SaveSystem::SaveTheGame();
}

}  // namespace

// ---- element access ----

engine::Image* TeamManagement_Script::I(const std::string& name) const {
  GameObject* g = screen.Obj(name);
  return g ? g->GetComponent<engine::Image>() : nullptr;
}
engine::Label* TeamManagement_Script::L(const std::string& name) const {
  GameObject* g = screen.Obj(name);
  if (!g) return nullptr;
  // A label on the object itself wins; otherwise one below it is used, so a button's name is
  // enough to set its caption.
  if (auto* l = g->GetComponent<engine::Label>()) return l;
  return g->GetComponentInChildren<engine::Label>(true);
}
void TeamManagement_Script::SetLabel(const std::string& name, const std::string& text) const {
  if (auto* l = L(name)) l->SetText(text);
}
// Numbers the names from 0: the prefix "SelectName" with n = 2 writes SelectName0 and SelectName1.
void TeamManagement_Script::SetLabels(const std::string& prefix, int n,
                                      const std::string& text) const {
  for (int k = 0; k < n; ++k) SetLabel(prefix + std::to_string(k), text);
}
// Takes a share from 0 to 1, which is why callers divide their percentages by 100.
void TeamManagement_Script::SetFill(const std::string& name, float f) const {
  if (auto* i = I(name)) i->SetFill(f);
}
void TeamManagement_Script::SetSprite(const std::string& name, const std::string& sprite,
                                      bool native) const {
  if (auto* i = I(name)) {
    i->sprite = sprite;
    // Follows the sprite change so that the size is taken from the new picture and not from the
    // old one.
    if (native) i->SetNativeSize();
  }
}
// Colours an image and a label if the object has both, so callers need not know which kind a name
// stands for.
void TeamManagement_Script::SetTint(const std::string& name, engine::Color c) const {
  GameObject* g = screen.Obj(name);
  if (!g) return;
  if (auto* i = g->GetComponent<engine::Image>()) i->color = c;
  if (auto* l = g->GetComponent<engine::Label>()) l->color = c;
}
void TeamManagement_Script::ShowObj(const std::string& name, bool on) const {
  if (GameObject* g = screen.Obj(name)) g->SetActive(on);
}
// A negative from.x means "start from the current scale", which is why so many calls pass {-1, -1,
// -1}. A from of zero or more is applied at once, even when the tween itself waits for its delay.
void TeamManagement_Script::ScaleTo(const std::string& name, engine::Vec3 to, float time,
                                    float after, engine::Ease ease, engine::Vec3 from) const {
  GameObject* g = screen.Obj(name);
  if (!g) return;
  if (from.x >= 0) g->transform().localScale = from;
  Tween::Scale(g, to, time).SetDelay(after).SetEase(ease);
}
void TeamManagement_Script::Sfx(const std::string& name, float pitch) const {
  if (auto* audio = AudioManager_Script::instance) audio->Play(name, pitch, 1);
}

// The limit is the number of loaded character records, not kCharacters, so an id that passes
// ValidCharacter can still give null; NameFA and NameEN then return an empty text. The pointer
// leads into teamPlayerScripts itself and must not be kept across a change to that list.
const TeamPlayer_Script* TeamManagement_Script::Player(int id) const {
  return id >= 0 && id < static_cast<int>(teamPlayerScripts.size()) ? &teamPlayerScripts[id]
                                                                      : nullptr;
}
const GatekeeperStats_Script* TeamManagement_Script::Keeper(int id) const {
  return id >= 0 && id < static_cast<int>(gatekprScrpts.size()) ? &gatekprScrpts[id] : nullptr;
}
std::string TeamManagement_Script::NameFA(int id) const {
  const auto* p = Player(id);
  return p ? p->nameFA : std::string();
}
std::string TeamManagement_Script::NameEN(int id) const {
  const auto* p = Player(id);
  return p ? p->nameEN : std::string();
}
// Guards the saved arrays that are indexed by character. It also turns down the -1 that a swap
// leaves in an emptied position.
bool TeamManagement_Script::ValidCharacter(int id) {
  return id >= 0 && id < kCharacters;
}

// ---- scene start ----

void TeamManagement_Script::Awake() {
  instance = this;
  canUseED = true;
  for (int k = 0; k < 7; ++k) ShowObj("PositionAlert" + std::to_string(k), false);
}
void TeamManagement_Script::OnDestroy() {
  // The test keeps an object that goes away late from clearing the pointer of a newer one that has
  // already taken over.
  if (instance == this) instance = nullptr;
}

// The order counts: the records are loaded, filled with first-run values if needed, and then
// passed on as level rates before the squad is drawn. The two timers start one second later, when
// the records are in place.
void TeamManagement_Script::Start() {
  SaveSystem::LoadTheGame();
  EnsureStartupRecords();
  SetScriptablesObjs();
  CheckTeamPlayers();
  InvokeRepeating("PulsingAlertSigns", [this] { PulsingAlertSigns(); }, 1, 1);
  InvokeRepeating("RegenerateReadiness", [this] { RegenerateReadiness(); }, 1,
                  static_cast<float>(readinessRegenDelay));
  if (D().character_AUnlocked.size() > 1 && D().character_AUnlocked[1]) firstHalfUl = true;
  // The second-to-last entry decides here, index 8 in a list of 10. The size test comes first
  // because the size is unsigned, and size - 2 would wrap round on a shorter list.
  if (D().character_AUnlocked.size() > 1 &&
      D().character_AUnlocked[D().character_AUnlocked.size() - 2])
    secondHalfUl = true;
  CheckRentState();
  UpdateCurrencies();
  ShowObj("DeveloperPanel", S().developerTools);
  if (engine::SceneManager::TakeHandOver<TeamMatchPlayed>())
    StartCoroutine(AfterTeamMatch(), "AfterTeamMatch");
}

void TeamManagement_Script::SetScriptablesObjs() {
  // The rates come from the saved records and are copied to a float vector, the form handed to
  // both SetLevelsValues calls.
  const std::vector<float> rate(S().ch_LevelUpRate.begin(), S().ch_LevelUpRate.end());
  for (auto& p : teamPlayerScripts) p.SetLevelsValues(rate);
  for (auto& g : gatekprScrpts) g.SetLevelsValues(rate);
}

// Needs both the flag and a valid id in each position. The id alone is not enough: RemovePlayer
// leaves 0 behind, which is also a valid character, while a swap leaves -1.
bool TeamManagement_Script::SquadComplete() const {
  for (int k = 0; k < 7; ++k)
    if (!D().tp_Set[k] || !ValidCharacter(D().tp_PlayerID[k])) return false;
  return D().gk_Set && ValidKeeper(D().gk_ID);
}

void TeamManagement_Script::StringifyTeamButton() {
  // The writer needs every position and the gatekeeper: an emptied position holds -1.
  if (!SquadComplete()) {
    Popup("توی همه پست ها بازیکن بذار", true);
    return;
  }
  StartCoroutine(StringifyTeamFormation(), "StringifyTeamFormation");
}

engine::Routine TeamManagement_Script::StringifyTeamFormation() {
  // Cleared before the check, so a refused write leaves an empty string instead of an older
  // squad's formation.
  D().teamFormation = std::string();
  if (!SquadComplete()) {
    Log::Warning("Team formation not written: the squad is incomplete");
    co_return;
  }
  team::FormationValues v{};
  // One part per frame; each value is read at the step that writes it.
  for (int k = 0; k < 7; ++k) v[team::kIdsAt + k] = D().tp_PlayerID[k];
  co_await engine::NextFrame();
  // The squad can change between two frames. A position emptied meanwhile holds -1, so index 0 is
  // used to keep the array reads below in range.
  auto id = [&](int k) {
    const int c = D().tp_PlayerID[k];
    return ValidCharacter(c) ? c : 0;
  };
  for (int k = 0; k < 7; ++k) v[team::kLevelsAt + k] = D().ch_Level[id(k)];
  co_await engine::NextFrame();
  for (int k = 0; k < 7; ++k) v[team::kInjuriesAt + k] = D().ch_Injury[id(k)];
  co_await engine::NextFrame();
  for (int k = 0; k < 7; ++k) v[team::kPenaltiesAt + k] = D().ch_Penalties[id(k)];
  co_await engine::NextFrame();
  // Energy is a fraction in the records but a whole number in the string; rounding up turns 42.1
  // into 43 and keeps a tiny rest from becoming 0.
  for (int k = 0; k < 7; ++k)
    v[team::kEnergyAt + k] = static_cast<int>(std::ceil(D().ch_Energy[id(k)]));
  co_await engine::NextFrame();
  for (int k = 0; k < 7; ++k) v[team::kReadinessAt + k] = D().ch_Readiness[id(k)];
  co_await engine::NextFrame();
  const int gk = ValidKeeper(D().gk_ID) ? D().gk_ID : 0;
  // The stored id goes in as it is, while gk, its range-checked copy, serves as the index for
  // level and energy.
  v[team::kKeeperIdAt] = D().gk_ID;
  v[team::kKeeperLevelAt] = D().gk_Level[gk];
  v[team::kKeeperEnergyAt] = static_cast<int>(std::ceil(D().gk_Energy[gk]));
  const std::string s = team::WriteFormation(v);
  // Set once the string is complete, so the record holds either an empty text or a whole
  // formation. The decoder and the login object are optional and simply go without it when absent.
  D().teamFormation = s;
  if (decoder) decoder->teamString = s;
  Log::Info("Team Formation String: " + s);
  if (auto* login = PlayFab_Login_Script::instance) login->UpdateTeamFormation(s);
}

// ---- the squad positions ----

void TeamManagement_Script::CheckTeamPlayers() {
  for (int k = 0; k < 7; ++k) {
    const std::string icon = "PositionIcon" + std::to_string(k);
    if (D().tp_Set[k] && ValidCharacter(D().tp_PlayerID[k])) {
      SetSprite(icon, At(charactersSprites, D().tp_PlayerID[k]), true);
      ShowObj(icon, true);
    } else {
      ShowObj(icon, false);
    }
  }
  if (D().gk_Set && ValidKeeper(D().gk_ID)) {
    SetSprite("GatekeeperIcon", At(gatekprsSprites, D().gk_ID), true);
    ShowObj("GatekeeperIcon", true);
  } else {
    ShowObj("GatekeeperIcon", false);
  }
  CheckTeamPlayersInjuryState();
}

// Remembers the position in selectedTeamPlayerSlot and sets menuName to "Team";
// ConfirmSelectedCharacter and FinalConfirmSelectedCharacter later depend on both. An empty
// position goes to the selection panel, a filled one to that character's card.
void TeamManagement_Script::TeamPlayerButton(int id) {
  if (id < 0 || id >= 7) return;
  delay = 0.1f;
  selectedTeamPlayerSlot = id;
  menuName = "Team";
  if (!D().tp_Set[id] || !ValidCharacter(D().tp_PlayerID[id])) {
    emptySelection = true;
    ShowCharacterSelectionScreen();
  } else {
    emptySelection = false;
    selectedTeamplayerId = D().tp_PlayerID[id];
    OpenCharacterCard(id, selectedTeamplayerId);
  }
}

void TeamManagement_Script::ShowCharacterSelectionScreen() {
  // Takes the highlight off an earlier pick. charBgSprites is indexed directly here and in
  // CharacterButton, so it needs at least two entries: plain, then picked.
  for (int k = 0; k < rosterSize; ++k) SetSprite("CharButton" + std::to_string(k), charBgSprites[0]);
  if (GameObject* p = G("SelectPanel")) p->transform().localScale = {0, 0, 0};
  StartCoroutine(SplitNumber(selectedTeamplayerId, false, false));
  ShowObj("SelectScreen", true);
  ScaleTo("SelectPanel", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {-1, -1, -1});
  CheckUpgradeAvailability();
}

// Marks a candidate and changes nothing in the squad. The pick goes into selectedPlayer, while
// selectedTeamplayerId goes on naming the character whose position was opened.
void TeamManagement_Script::CharacterButton(int id) {
  if (!ValidCharacter(id)) return;
  emptySelection = false;
  Log::Info("Character Button: " + std::to_string(id));
  selectedPlayer = id;
  for (int k = 0; k < rosterSize; ++k)
    SetSprite("CharButton" + std::to_string(k), charBgSprites[k == id ? 1 : 0]);
  SetLabels("SelectName", 2, NameFA(id));
  StartCoroutine(PresentCardsAndLevelInfo(id));
  StartCoroutine(SplitNumber(id, false, false));
}

void TeamManagement_Script::ChangeCharacterButton() {
  // Until a new character is tapped there is nothing to confirm, although the panel already shows
  // the present one's name and cards.
  emptySelection = true;
  ShowObj("CardScreen", false);
  for (int k = 0; k < rosterSize; ++k) SetSprite("CharButton" + std::to_string(k), charBgSprites[0]);
  ShowObj("SelectScreen", true);
  ScaleTo("SelectPanel", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {0, 0, 0});
  SetLabels("SelectName", 2, NameFA(selectedTeamplayerId));
  StartCoroutine(PresentCardsAndLevelInfo(selectedTeamplayerId));
  StartCoroutine(SplitNumber(selectedTeamplayerId, false, false));
  CheckUpgradeAvailability();
}

// For a position it first looks for the pick elsewhere in the squad. If character 7 stands in
// position 2 and is chosen for position 5, the swap question names position 2 and the method ends
// there; SwapConfirmationButton carries on from that point. Without such a clash an unlocked
// character is placed at once and a locked one leads to the rent screen.
void TeamManagement_Script::ConfirmSelectedCharacter() {
  swapping = false;
  if (emptySelection) {
    Popup("یک بازیکن رو انتخاب کن", true);
    return;
  }
  if (menuName == "Team") {
    for (int i = 0; i < 7; ++i) {
      if (i == selectedTeamPlayerSlot || !D().tp_Set[i] || D().tp_PlayerID[i] != selectedPlayer)
        continue;
      swapping = true;
      ShowObj("SwapScreen", true);
      ScaleTo("SwapPanel", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {0, 0, 0});
      SetLabel("SwapMessage", "<color=yellow>" + NameFA(selectedPlayer) + "</color> رو توی پست " +
                                  postsTitles[i] + " داری. از تعویضش مطمئنی؟");
      return;
    }
    if (D().character_AUnlocked[selectedPlayer])
      FinalConfirmSelectedCharacter(false);
    else
      ShowRentScreen();
  } else if (menuName == "Gym") {
    AddPlayerToGym(selectedPlayer);
  }
}

void TeamManagement_Script::SwapConfirmationButton() {
  if (D().character_AUnlocked[selectedPlayer])
    FinalConfirmSelectedCharacter(true);
  else
    ShowRentScreen();
}

// Puts the pick into the chosen position. With replace, its former position is emptied and not
// given to the one who made way: if 7 moves from position 2 to position 5, where 9 stood, position
// 2 ends up unset with -1 and 9 is out of the squad. The player then has to fill position 2 before
// a match.
void TeamManagement_Script::FinalConfirmSelectedCharacter(bool replace) {
  const int slot = selectedTeamPlayerSlot;
  if (slot < 0 || slot >= 7 || !ValidCharacter(selectedPlayer)) return;
  if (replace) {
    for (int i = 0; i < 7; ++i) {
      if (i == slot || !D().tp_Set[i] || D().tp_PlayerID[i] != selectedPlayer) continue;
      D().tp_Set[i] = false;
      SetSprite("PositionIcon" + std::to_string(i), "");
      ShowObj("PositionIcon" + std::to_string(i), false);
      D().tp_PlayerID[i] = -1;
    }
  }
  D().tp_Set[slot] = true;
  const std::string icon = "PositionIcon" + std::to_string(slot);
  SetSprite(icon, At(charactersSprites, selectedPlayer), true);
  ShowObj(icon, true);
  D().tp_PlayerID[slot] = selectedPlayer;
  ShowObj("SelectScreen", false);
  ShowObj("SwapScreen", false);
  const std::string button = "PositionButton" + std::to_string(slot);
  // The shrink runs from 0.1 to 0.11 seconds and the growth starts at 0.2, so the two tweens on
  // the button do not overlap.
  ScaleTo(button, {0, 0, 0}, 0.01f, 0.1f, engine::Ease::Linear, {-1, -1, -1});
  ScaleTo(button, {1, 1, 1}, 0.4f, 0.2f, engine::Ease::OutElastic, {-1, -1, -1});
  Log::Info(std::string("Slot status: ") + (D().tp_Set[slot] ? "True" : "False"));
  CheckTeamPlayersInjuryState();
  CheckRentState();
  // Comes after the rent check, so that whatever the check changes in the records is saved
  // together with the new squad.
  SaveSystem::SaveTheGame();
  swapping = false;
}

// Empties a position in memory; the change reaches the save with the next SaveTheGame. The id
// becomes 0, so read tp_Set before trusting it.
void TeamManagement_Script::RemovePlayer(int id) {
  if (id < 0 || id >= 7) return;
  D().tp_Set[id] = false;
  D().tp_PlayerID[id] = 0;
  ShowObj("PositionIcon" + std::to_string(id), false);
  const std::string button = "PositionButton" + std::to_string(id);
  ScaleTo(button, {0, 0, 0}, 0.01f, 0.1f, engine::Ease::Linear, {-1, -1, -1});
  ScaleTo(button, {1, 1, 1}, 0.4f, 0.2f, engine::Ease::OutElastic, {-1, -1, -1});
  // The rent flags belong to the position and not to the character, so they are cleared here or
  // the next player put in it would inherit them.
  S().tp_Rented[id] = false;
  S().tp_RentPaid[id] = false;
  ShowObj("RentMark" + std::to_string(id), false);
}

// Besides switching tabs it sets menuName, which decides whether a confirmed pick goes to a
// position or to a gym slot.
void TeamManagement_Script::SwitchMenusButton(int id) {
  if (id != 0 && id != 1) return;
  // The open tab wears the picked look.
  SetSprite("TeamTabButton", chScrTabSprites[id == 0 ? 1 : 0]);
  SetSprite("GymTabButton", chScrTabSprites[id == 1 ? 1 : 0]);
  if (id == 1) {
    menuName = "Gym";
    StartCoroutine(ShowGymScreen(), "ShowGymScreen");
    ShowObj("SendToGymButton", false);
  } else if (id == 0) {
    menuName = "Team";
    StartCoroutine(ShowTeamScreen(), "ShowTeamScreen");
    ShowObj("SendToGymButton", true);
  }
}

engine::Routine TeamManagement_Script::ShowTeamScreen() {
  Sfx("Button2");
  pitch_ = 1;
  ShowObj("GymTab", false);
  if (GameObject* h = G("TeamHeader")) h->transform().localScale = {0, 1, 1};
  ShowObj("TeamTab", true);
  std::vector<GameObject*> items;
  // Collects the tab's children apart from the header and the gatekeeper button, which have
  // animations of their own. The pointers are used again after several waits, so these children
  // must outlive the coroutine.
  if (GameObject* tab = G("TeamTab"))
    for (engine::Transform* t : tab->transform().children())
      if (t->gameObject() != G("TeamHeader") && t->gameObject() != G("GatekeeperButton"))
        items.push_back(t->gameObject());
  for (GameObject* g : items) g->transform().localScale = {0, 0, 0};
  if (GameObject* gk = G("GatekeeperButton")) gk->transform().localScale = {0, 0, 0};
  ScaleTo("TeamHeader", {1, 1, 1}, 0.4f, 0, engine::Ease::OutBack, {-1, -1, -1});
  co_await engine::WaitForSeconds(0.6f);
  ScaleTo("GatekeeperButton", {1, 1, 1}, 0.4f, 0, engine::Ease::OutElastic, {-1, -1, -1});
  // The gatekeeper sounds at pitch 1 and the first item at 1.05, rising by 0.05 with each pop.
  Sfx("Pop1", pitch_);
  pitch_ += 0.05f;
  co_await engine::WaitForSeconds(0.1f);
  for (GameObject* g : items) {
    Tween::Scale(g, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
    Sfx("Pop1", pitch_);
    pitch_ += 0.05f;
    co_await engine::WaitForSeconds(0.1f);
  }
}

void TeamManagement_Script::Popup(const std::string& message, bool error, bool fill) {
  StartCoroutine(ShowPopupMessage(message, error, fill));
}

// The message is taken by value because the coroutine lives on after the caller's temporary text
// is gone. With fill it also adds 30 energy to the selected character and lets the gauge catch up.
engine::Routine TeamManagement_Script::ShowPopupMessage(std::string message, bool error,
                                                        bool fill) {
  ShowObj("PopupGauge", false);
  if (GameObject* box = G("PopupBox")) box->transform().localScale = {0, 0, 0};
  // Kept in a local so that another selection made during the waits does not redirect the energy
  // or the gauge.
  const int id = selectedTeamplayerId;
  float target = 0;
  if (fill && ValidCharacter(id)) {
    ShowObj("PopupGauge", true);
    SetFill("PopupGaugeFill", D().ch_Energy[id] / 100.0f);
    popEngRnd = static_cast<int>(std::ceil(D().ch_Energy[id] / 100.0f * 100.0f));
    SetLabel("PopupGaugeNumber", std::to_string(popEngRnd));
    // The record gets the energy at once and the animation only follows it. From 42.5 it goes to
    // 72.5, a target of 0.725; from 85 it stops at 100. The gauge was set just before, so it still
    // starts from the old value.
    D().ch_Energy[id] = std::min(100.0f, D().ch_Energy[id] + 30);
    target = D().ch_Energy[id] / 100.0f;
  }
  SetLabel("PopupText", message);
  ScaleTo("PopupBox", {1, 1, 1}, 0.4f, 0, engine::Ease::OutElastic, {-1, -1, -1});
  ScaleTo("PopupBox", {0, 0, 0}, 0.4f, 1.9f, engine::Ease::InBack, {-1, -1, -1});
  Sfx(error ? "Error1" : "Upgrade1");
  if (!fill || !ValidCharacter(id)) co_return;
  co_await engine::WaitForSeconds(0.5f);
  for (;;) {
    engine::Image* gauge = I("PopupGaugeFill");
    // The loop ends when the gauge disappears or reaches the target, so fillRate must be above 0
    // for it to finish.
    if (!gauge || gauge->fillAmount >= target) break;
    gauge->SetFill(gauge->fillAmount + fillRate);
    popEngRnd = static_cast<int>(std::ceil(gauge->fillAmount * 100.0f));
    SetLabel("PopupGaugeNumber", std::to_string(popEngRnd));
    // Without a delay it still gives up one frame per step; otherwise the whole fill would happen
    // within a single frame.
    if (fillDelay > 0)
      co_await engine::WaitForSeconds(fillDelay);
    else
      co_await engine::NextFrame();
  }
  // The last step can go past the target by up to one fillRate, so bar and number are set to the
  // exact value here.
  SetFill("PopupGaugeFill", target);
  popEngRnd = static_cast<int>(std::ceil(target * 100.0f));
  SetLabel("PopupGaugeNumber", std::to_string(popEngRnd));
  StartCoroutine(EnergyBarFill(id));
  // Set once the gauge has come to rest; a popup without fill has already returned and leaves the
  // flag alone.
  canUseED = true;
  co_await engine::WaitForSeconds(0.5f);
  if (D().ch_Energy[id] >= 100) ShowObj("RemedyScreen", false);
}

void TeamManagement_Script::UpdateCurrencies() {
  // The order matches the labels Currency0 to Currency5; the coins stand first and last because
  // two labels show them.
  const int values[6] = {D().totalCoin, D().totalGem, D().totalCharacterToken, D().energyDrink,
                         D().medKit, D().totalCoin};
  for (int k = 0; k < 6; ++k) SetLabel("Currency" + std::to_string(k), std::to_string(values[k]));
}

void TeamManagement_Script::GoToSceneButton(const std::string& sceneName) {
  // Saved before loading, so that changes still held in memory are not lost with the scene.
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(sceneName);
}

void TeamManagement_Script::ShowBallTransition() {
  // Without a transition object nothing is played, and callers such as StartTheGame carry on
  // regardless.
  if (!transitionCode) return;
  transitionCode->gameObject()->SetActive(true);
  transitionCode->TransitionTestButton();
}
void TeamManagement_Script::BallTransitionOut() {
  if (!transitionCode) return;
  transitionCode->gameObject()->SetActive(true);
  transitionCode->TransitionOutTestButton();
}
void TeamManagement_Script::SceneRestart() {
  // Start loads the records again after a reload, so anything not saved here would fall back to
  // its older value.
  SaveSystem::SaveTheGame();
  engine::SceneManager::ReloadScene();
}

// Hides the named object and nothing more: the selection, menuName and swapping stay as they are.
void TeamManagement_Script::CloseOverlay(const std::string& root) {
  ShowObj(root, false);
}
