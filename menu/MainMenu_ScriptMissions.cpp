// The main menu's side of the daily missions: the missions table with its bars and prize
// buttons, the prize claim, and the reroll of one slot after a rewarded advert. The screens are
// data (data/menu/screens/missions.json).
#include <string>

#include "core/AdvertRequest.h"
#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiKit.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenu_Script.h"
#include "services/ads/AdsClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

constexpr int kSlots = 3;
constexpr int kMissionsCanvasOrder = 10;

using records::S;
using records::D;

// Turns on or off the object that owns the component. An unbound handle is skipped, so a layout
// that lacks an element does not stop the rest of the screen from updating.
template <class T>
void Show(const Handle<T>& h, bool on) {
  if (T* c = h.get()) c->gameObject()->SetActive(on);
}
// Shrinks the object to nothing before activating it, so it never shows at its old size while the
// tween waits out its delay. OutBack overshoots full size slightly and then settles. A null object
// is ignored.
void PopIn(GameObject* g, float time, float delay) {
  if (!g) return;
  g->transform().localScale = {0, 0, 0};
  g->SetActive(true);
  Tween::Scale(g, {1, 1, 1}, time).SetDelay(delay).SetEase(engine::Ease::OutBack);
}
// Replaces the first {0} and the first {1} only; a pattern without a marker comes back unchanged.
// {0} is filled before {1}, so the second search also runs over the text that was just inserted.
std::string Format(std::string pattern, const std::string& a, const std::string& b = "") {
  if (auto p = pattern.find("{0}"); p != std::string::npos) pattern.replace(p, 3, a);
  if (auto p = pattern.find("{1}"); p != std::string::npos) pattern.replace(p, 3, b);
  return pattern;
}

}  // namespace

void MainMenu_Script::BuildMissionsScreens() {
  // The filled list doubles as the "already built" mark. Without this check a second call would
  // create another canvas and append the same elements again.
  if (!missionScrLmnts.empty()) return;
  GameObject* canvas = engine::ui::MakeCanvas("MissionsCanvas", kMissionsCanvasOrder);
  const engine::ui::Screen screen = engine::ui::Screen::Load("menu/screens/missions.json", canvas);
  CurrenciesAddup_Script* c = currencyScript.get();
  // Wraps a menu action for a button. The click holds a handle rather than a bare pointer and
  // looks the menu up when it fires, so a click that outlives the menu does nothing.
  auto call = [m = Handle<MainMenu_Script>(this)](std::function<void(MainMenu_Script&)> fn) {
    return [m, fn] {
      if (auto* menu = m.get()) fn(*menu);
    };
  };
  // The same wrapper for the companion object: the handle is resolved at each click, and the
  // action is skipped if nothing is there.
  auto callCompanion = [h = Handle<CurrenciesAddup_Script>(c)](
                           std::function<void(CurrenciesAddup_Script&)> fn) {
    return [h, fn] {
      if (auto* comp = h.get()) fn(*comp);
    };
  };
  // The order matters. OpenMissionsTable and CloseMissionsTable treat element 0 as the whole
  // screen and the later ones as parts to pop in, one after another. Names the layout lacks are
  // left out of the list.
  for (const char* name : {"MissionsScreen", "MissionRow0", "MissionRow1", "MissionRow2",
                           "CloseMissionsButton"})
    if (GameObject* g = screen.Obj(name)) missionScrLmnts.push_back(g);
  // The three slots live in separately named fields, so these arrays of pointers let the loop
  // below bind them by slot number. UpdateMissionsScreen builds the same tables, and the slot
  // order must match in both.
  std::array<std::array<Handle<engine::Label>, 2>*, 3> details{
      &missionOneDetails, &missionTwoDetails, &missionThreeDetails};
  std::array<Handle<engine::Label>*, 3> progs{&missionOneProg, &missionTwoProg, &missionThreeProg};
  std::array<Handle<engine::Image>*, 3> barImgs{&missionOneBar, &missionTwoBar, &missionThreeBar};
  std::array<Handle<engine::Image>*, 3> icons{&prizeIconA, &prizeIconB, &prizeIconC};
  std::array<Handle<engine::Label>*, 3> amounts{&prizeAmountA, &prizeAmountB, &prizeAmountC};
  std::array<Handle<GameObject>*, 3> prizeButtons{&prizeButtonA, &prizeButtonB, &prizeButtonC};
  for (int s = 0; s < kSlots; ++s) {
    // The slot number is the suffix of each element name in the layout: slot 1 binds MissionText1,
    // MissionBar1, PrizeButton1 and so on.
    const std::string n = std::to_string(s);
    screen.Bind((*details[s])[0], "MissionText" + n);
    screen.Bind((*details[s])[1], "MissionTextB" + n);
    screen.Bind(*progs[s], "MissionProg" + n);
    screen.Bind(*barImgs[s], "MissionBar" + n);
    screen.Bind(*icons[s], "PrizeIcon" + n);
    screen.Bind(*amounts[s], "PrizeAmount" + n);
    screen.Bind(*prizeButtons[s], "PrizeButton" + n);
    screen.Bind(switchButtons[s], "SwitchButton" + n);
    screen.Bind(bars[s], "MissionBarBg" + n);
    screen.Bind(msnBgs[s], "MissionRow" + n);
    // The slot is captured by value, so each button keeps its own number after the loop has moved
    // on.
    screen.OnClick("PrizeButton" + n, call([s](MainMenu_Script& m) { m.ReceiveMissionPrize(s); }));
    screen.OnClick("SwitchButton" + n, call([s](MainMenu_Script& m) { m.AdButton(s); }));
  }
  screen.OnClick("CloseMissionsButton", call([](MainMenu_Script& m) { m.CloseMissionsTable(); }));
  screen.Bind(adMessageObjs[0], "AdMessageScreen");
  screen.Bind(adMessageObjs[1], "AdMessageBox");
  screen.Bind(adMessageTxt[0], "AdMessageText");
  screen.Bind(adMessageTxt[1], "AdMessageTextB");
  screen.OnClick("CloseAdButton", call([](MainMenu_Script& m) { m.CloseAdScreen(); }));
  // The missions badge's number sits on the badge the hub builder made.
  if (GameObject* alert = missionsAlert.get()) {
    if (auto* label = alert->GetComponentInChildren<engine::Label>(true)) {
      msnAlertTxt = label;
    } else {
      msnAlertTxt = engine::ui::MakeLabel("MissionsAlertNumber", alert, {0, 0, 0}, {30, 30}, "0", 18);
    }
  }
  // Developer controls: the clock's fast-forward and the roll at once.
  screen.OnClick("SetNewMissionsButton", call([](MainMenu_Script& m) { m.SetNewMissions(); }));
  screen.OnClick("FastforwardMissionsButton",
                 callCompanion([](CurrenciesAddup_Script& cs) { cs.FastforwardMissionsTimer(); }));
  for (const char* name : {"SetNewMissionsButton", "FastforwardMissionsButton"})
    if (GameObject* g = screen.Obj(name)) developingTools.push_back(g);
  // Everything below fills or calls the companion, so it is skipped without one. The menu's own
  // bindings above are complete by this point.
  if (!c) return;
  for (const char* name : {"UnclaimedScreen", "UnclaimedTable", "UnclaimedRow0", "UnclaimedRow1",
                           "UnclaimedRow2", "ClaimUnclaimedButton"})
    if (GameObject* g = screen.Obj(name)) c->unclaimedScrLmnts.push_back(g);
  for (int s = 0; s < kSlots; ++s) {
    const std::string n = std::to_string(s);
    screen.Bind(c->msnRewardsObjs[s], "UnclaimedRow" + n);
    screen.Bind(c->unclaimedAmounts[s], "UnclaimedAmount" + n);
    screen.Bind(c->unclaimedIcons[s], "UnclaimedIcon" + n);
  }
  screen.OnClick("ClaimUnclaimedButton",
                 callCompanion([](CurrenciesAddup_Script& cs) { cs.ClaimMissionsRewards(); }));
  // Touching the missions button counts as noticing the new missions.
  if (GameObject* b = missionsButton.get())
    if (auto* button = b->GetComponent<engine::Button>())
      button->AddListener(
          callCompanion([](CurrenciesAddup_Script& cs) { cs.NewMissionsNoticed(); }));
}

// Prepares the missions for the menu: builds the screen if needed, copies the day's mission ids,
// redraws, and clears the tracker's per-run state. The screens must be built before
// UpdateMissionsScreen, which draws through the handles bound there.
void MainMenu_Script::MissionsRelatedStuff() {
  BuildMissionsScreens();
  if (auto* tracker = MissionManager_Script::instance) tracker->goalCount = 0;
  for (int s = 0; s < kSlots; ++s) {
    msnIds[s] = S().currentDayMissions[s];
    const int id = msnIds[s];
    // Looks up the storage index by mission id. An id outside the table, such as a negative one,
    // falls back to the slot's own number instead of reading past the end.
    storageId[s] = id >= 0 && id < static_cast<int>(S().storageID.size()) ? S().storageID[id] : s;
  }
  UpdateMissionsScreen();
  if (auto* tracker = MissionManager_Script::instance) {
    // Power-up and situation flags left from a run are dropped here, so they do not stay set on
    // the tracker while the menu is open.
    std::fill(tracker->activePowerup.begin(), tracker->activePowerup.end(), false);
    tracker->rainy = tracker->chasing = tracker->hasTheBall = tracker->hasSnowball =
        tracker->bearPresent = tracker->dashing = false;
  }
}

// Redraws all three slots from the save record and counts the prizes waiting to be claimed. It
// changes no saved data, so it can be called again after any change to the missions.
void MainMenu_Script::UpdateMissionsScreen() {
  const auto& d2 = S();
  std::array<std::array<Handle<engine::Label>, 2>*, 3> details{
      &missionOneDetails, &missionTwoDetails, &missionThreeDetails};
  std::array<Handle<engine::Label>*, 3> progs{&missionOneProg, &missionTwoProg, &missionThreeProg};
  std::array<Handle<engine::Image>*, 3> barImgs{&missionOneBar, &missionTwoBar, &missionThreeBar};
  std::array<Handle<engine::Image>*, 3> icons{&prizeIconA, &prizeIconB, &prizeIconC};
  std::array<Handle<engine::Label>*, 3> amounts{&prizeAmountA, &prizeAmountB, &prizeAmountC};
  std::array<Handle<GameObject>*, 3> prizeButtons{&prizeButtonA, &prizeButtonB, &prizeButtonC};
  int claimable = 0;
  for (int s = 0; s < kSlots; ++s) {
    const int id = d2.currentDayMissions[s];
    // Two kinds of index meet here: missionWon is indexed by mission id, while the prize, progress
    // and reroll arrays are indexed by slot. An id out of range is drawn as a mission not yet won.
    const bool idOk = id >= 0 && id < static_cast<int>(d2.missionWon.size());
    SetText(*amounts[s], std::to_string(d2.missionPrizeAmount[s]));
    Show(*amounts[s], true);
    const int kind = d2.missionPrizeType[s];
    const std::string prizeSprite =
        kind >= 0 && kind < static_cast<int>(tokensSprites.size()) ? tokensSprites[kind] : "";
    if (auto* icon = icons[s]->get()) icon->sprite = prizeSprite;
    if (idOk && d2.missionWon[id]) {
      // A won mission can no longer be swapped and needs no bar. It shows either its prize button
      // or, once the prize is taken, a check mark.
      Show(switchButtons[s], false);
      Show(bars[s], false);
      if (auto* bg = msnBgs[s].get()) bg->sprite = msnBgSprites[1];
      if (d2.missionPrizeReceived[s]) {
        Show(*prizeButtons[s], false);
        Show(*amounts[s], false);
        // Replaces the prize sprite set a few lines above, so this must come after it. A later
        // redraw with a new mission puts the prize sprite and the amount back.
        if (auto* icon = icons[s]->get()) icon->sprite = checkMark;
      } else {
        Show(*prizeButtons[s], true);
        ++claimable;
      }
    } else {
      // The swap button stays hidden once the slot's reroll is used; ChangeMissionButton sets that
      // flag.
      Show(switchButtons[s], !d2.missionRerollUsed[s]);
      if (auto* bg = msnBgs[s].get()) bg->sprite = msnBgSprites[0];
      Show(bars[s], true);
      Show(*prizeButtons[s], false);
    }
    const std::string text = d2.firstString[s].value_or("");
    SetText((*details[s])[0], text);
    SetText((*details[s])[1], text);
    // A purged slot has no target yet; its bar stays empty.
    const int target = d2.secondInt[s];
    // The casts keep the fraction: 2 of 5 fills 0.4, where whole-number division would give 0. The
    // test for a positive target also prevents a division by zero.
    if (auto* bar = barImgs[s]->get())
      bar->SetFill(target > 0 ? static_cast<float>(d2.firstInt[s]) / static_cast<float>(target)
                              : 0.0f);
    SetText(*progs[s], engine::FractionText(
                           "<color=yellow>" + std::to_string(d2.firstInt[s]) + "</color>",
                           std::to_string(target)));
  }
  // The badge shows only while a won prize is unclaimed. At zero it is hidden, and its old number
  // is left alone because nobody sees it.
  Show(missionsAlert, claimable > 0);
  if (claimable > 0) SetText(msnAlertTxt, std::to_string(claimable));
}

void MainMenu_Script::OpenMissionsTable() {
  UpdateMissionsScreen();
  if (missionScrLmnts.empty()) {
    Log::Info("Missions table is not available in this build");
    return;
  }
  // The parts are shrunk before the screen is switched on, so none of them appears at full size
  // ahead of its own pop.
  for (size_t i = 1; i < missionScrLmnts.size(); ++i)
    if (GameObject* g = missionScrLmnts[i].get()) g->transform().localScale = {0, 0, 0};
  Show(missionScrLmnts[0], true);
  for (size_t i = 1; i < missionScrLmnts.size(); ++i) {
    // Each part starts a tenth of a second after the one before, and its sound rises with it: part
    // 1 pops at 0.1 s with pitch 1.1, part 4 at 0.4 s with pitch 1.4.
    const float delay = 0.1f * static_cast<float>(i);
    PopIn(missionScrLmnts[i].get(), 0.4f, delay);
    Invoke(
        "MissionPop" + std::to_string(i), [delay] { Sfx("Pop1", 1 + delay); }, delay);
  }
}

void MainMenu_Script::CloseMissionsTable() {
  Sfx("Button1");
  if (!missionScrLmnts.empty()) Show(missionScrLmnts[0], false);
}

// Pays out the prize of one slot. The parameter is a slot from 0 to 2, not a mission id; the
// mission id is read from the day's list. Unwon and already claimed missions are refused with a
// message before anything is credited.
void MainMenu_Script::ReceiveMissionPrize(int id) {
  if (id < 0 || id >= kSlots) return;
  CurrenciesAddup_Script* c = currencyScript.get();
  auto& d2 = S();
  const int mission = d2.currentDayMissions[id];
  const bool won = mission >= 0 && mission < static_cast<int>(d2.missionWon.size()) &&
                   d2.missionWon[mission];
  if (!won) {
    if (c) c->PromptMessagePopup("هنوز ماموریت رو انجام ندادی", true);
    return;
  }
  if (d2.missionPrizeReceived[id]) {
    if (c) c->PromptMessagePopup("جایزه رو قبلا دریافت کردی", true);
    return;
  }
  const int amount = d2.missionPrizeAmount[id];
  std::string word;
  switch (d2.missionPrizeType[id]) {
    case 0:
      D().totalCoin += amount;
      word = "سکه";
      break;
    case 1:
      D().totalGem += amount;
      word = "الماس";
      break;
    case 2:
      D().totalCharacterToken += amount;
      word = "توکن";
      break;
    default:
      break;
  }
  // The slot is marked before the save, so the credit and the mark are stored together and a
  // second press stops at the check above.
  d2.missionPrizeReceived[id] = true;
  SaveSystem::SaveTheGame();
  UpdateMissionsScreen();
  if (c)
    c->PromptMessagePopup(
        Format("<size=65><color=yellow> {0} </size> {1} </color> برنده شدی", std::to_string(amount),
               word),
        false);
  // The counters are rewritten from the record whichever currency was paid, so the menu shows the
  // new totals at once.
  SetText(currencies[0], std::to_string(D().totalCoin));
  SetText(currencies[1], std::to_string(D().totalGem));
  SetText(characterTokenCounter, std::to_string(D().totalCharacterToken));
}

// Starts the swap of one slot's mission. The path is request, show, reward, then
// ChangeMissionButton; in test mode the advert is skipped and the swap happens directly.
void MainMenu_Script::AdButton(int id) {
  if (id < 0 || id >= kSlots) return;
  auto* tracker = MissionManager_Script::instance;
  if (tracker && tracker->testMode) {
    ChangeMissionButton(id);
    return;
  }
  if (blocked) return;  // one advert at a time
  Sfx("Ding1");
  SetText(adMessageTxt[0], "درحال پردازش...");
  SetText(adMessageTxt[1], "درحال پردازش...");
  // Set before the request goes out and cleared by each of the reply handlers below. While it is
  // set, further presses are ignored and CloseAdScreen refuses to close the message.
  blocked = true;
  Show(adMessageObjs[0], true);
  PopIn(adMessageObjs[1].get(), 0.5f, 0);
  // The slot is remembered on the menu because the reward arrives later, in a callback that reads
  // it from here.
  adButtonId = id;
  // Replies reach the menu only while it is open; a later one is dropped and logged.
  static const adverts::Owner kOwner{"Missions advert", "the menu closed"};
  // Shared by request and show errors. It clears the lock but leaves the message on screen, so the
  // player can read it and close it with CloseAdScreen.
  auto failed = [](MainMenu_Script& m, const std::string& what, const std::string& message) {
    Log::Info("Missions advert " + what + ": " + message);
    m.blocked = false;
    Sfx("Error1");
    SetText(m.adMessageTxt[0], "درخواست <color=red>ناموفق</color>");
    SetText(m.adMessageTxt[1], "درخواست <color=red>ناموفق</color>");
    PopIn(m.adMessageObjs[1].get(), 0.5f, 0);
  };
  adverts::Request<MainMenu_Script>(
      this, kOwner, adZoneID_A,
      {[failed](MainMenu_Script& m, const std::string& response) {
         m.responseId = response;
         adverts::Show<MainMenu_Script>(
             &m, kOwner, response,
             {nullptr,
              [](MainMenu_Script& mm, const ads::AdModel&) {
                // The results scene refuses its advert at 0; the count never goes below that.
                auto& limit = SaveSystem::saveData2->finishSceneAdLimit;
                limit = std::max(0, limit - 1);
                mm.blocked = false;
                Show(mm.adMessageObjs[0], false);
                mm.ChangeMissionButton(mm.adButtonId);
                Sfx("Ding1");
              },
              [](MainMenu_Script& mm, const ads::AdModel&) {
                // This ending frees the button and hides the message without swapping the mission
                // or lowering the advert limit.
                mm.blocked = false;
                Show(mm.adMessageObjs[0], false);
              },
              [failed](MainMenu_Script& mm, const std::string& message) {
                failed(mm, "show error", message);
              }});
       },
       [failed](MainMenu_Script& m, const std::string& message) {
         failed(m, "request error", message);
       }});
}

// Swaps the mission of one slot, saves, and then refreshes the table. Without a tracker nothing is
// changed or saved and the reroll is not used up.
void MainMenu_Script::ChangeMissionButton(int id) {
  if (id < 0 || id >= kSlots) return;
  auto* tracker = MissionManager_Script::instance;
  if (!tracker) {
    Log::Warning("Missions: no tracker to reroll slot " + std::to_string(id));
    return;
  }
  tracker->ChangeSingleMission(id, true, 0);
  // Test mode leaves the flag clear, so the same slot can be rerolled repeatedly.
  if (!tracker->testMode) S().missionRerollUsed[id] = true;
  // Saved at once: a watched advert is never lost to a closed game.
  SaveSystem::SaveTheGame();
  // The redraw comes first, at 0.1 s, and the table is opened again at 0.2 s, which replays the
  // pops with the new mission in place.
  Invoke(
      "RefreshMissions", [this] { UpdateMissionsScreen(); }, 0.1f);
  Invoke(
      "ReopenMissions", [this] { OpenMissionsTable(); }, 0.2f);
}

void MainMenu_Script::CloseAdScreen() {
  if (blocked) {
    Log::Info("AD Video Showing....");
    return;
  }
  Show(adMessageObjs[0], false);
}

void MainMenu_Script::SetNewMissions() {
  if (auto* tracker = MissionManager_Script::instance) tracker->SelectAndSetNewMissions();
  UpdateMissionsScreen();
}
