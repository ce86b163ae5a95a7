// The main menu controller: creation, the start-up sequence, badges, the ban notice, the board
// prize screen, the per-frame checks and the keys. The goal-festival bar and the developer bot
// boards are in MainMenu_ScriptGoalFest.cpp, the profile panel and navigation in
// MainMenu_ScriptProfile.cpp.
#include "menu/MainMenu_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager_Script.h"
#include "core/MenuSocialLink.h"
#include "core/GameTimer_Script.h"
#include "core/SaveSystem.h"
#include "engine/scene/Singletons.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "core/MenuEventsLink.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MenuBackend.h"
#include "menu/MenuLinks.h"
#include "core/MissionManager_Script.h"
#include "services/analytics/JsonLinesAnalytics.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::Vec3;

namespace {

using records::D;
using records::S;



// Sets the object to scale 0 and grows it to `to`.
void PopIn(GameObject* g, float to, float duration, float delay, engine::Ease ease) {
  // A null object is accepted, so callers can pass a handle's pointer straight in.
  if (!g) return;
  // The scale drops to 0 at once, before the delay starts, so the object stays invisible while it
  // waits to grow.
  g->transform().localScale = {0, 0, 0};
  Tween::Scale(g, {to, to, to}, duration).SetDelay(delay).SetEase(ease);
}


const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}

// The server time the clock keeper holds, when one has arrived.
const engine::DateTime* KnownServerTime() {
  // The result points into the clock keeper itself and is null until a server time has arrived, so
  // callers test it before use and should not store it.
  GameTimer_Script* timer = GameTimer_Script::instance;
  return timer && timer->serverTimeUpdated ? &timer->serverTime : nullptr;
}

bool OnboardingHoldsDailyEvent() {
  // Exactly 44 still holds the event back; once onboarding is over the playing time no longer
  // matters.
  return D().onboarding && D().playingTime <= 44;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void MainMenu_Script::Awake() {
  // Record sets are created only where none is held, so data kept from an earlier visit to the
  // menu survives a scene reload.
  engine::SetSingleton(instance, this);
  if (!SaveSystem::saveData) {
    SaveSystem::saveData = std::make_shared<GameData>();
    Log::Info("A new save file is generated");
  }
  if (!SaveSystem::saveData2) {
    SaveSystem::saveData2 = std::make_shared<StableGameData>();
    Log::Info("A new save '2' file is generated");
  }
  if (!SaveSystem::resetData) {
    SaveSystem::resetData = std::make_shared<GameData>();
    Log::Info("A new reset data is generated");
  }
  if (!SaveSystem::resetData2) {
    SaveSystem::resetData2 = std::make_shared<StableGameData>();
    Log::Info("A new reset data is generated");
  }
  engine::Application::targetFrameRate = 60;
}

void MainMenu_Script::OnDestroy() {
  // The pointer is cleared only if it still names this object; otherwise an old menu destroyed
  // late would wipe out a newer one that has already registered.
  if (instance == this) instance = nullptr;
}

void MainMenu_Script::Step(const char* name) {
  // The name is recorded before its step runs, so the last entry of the trace shows where a
  // start-up stopped.
  startupTrace_.emplace_back(name);
  Log::Debug(std::string("Main menu start-up: ") + name);
}

void MainMenu_Script::Start() {
  // The records must be loaded first, because the later groups decide from them what to show,
  // start or hide. The counters and badges of the last group come after the steps that may change
  // those records.
  StartWithRecords();
  StartChecks();
  StartPlayerAndEvents();
  StartScreen();
}

void MainMenu_Script::StartWithRecords() {
  CurrenciesAddup_Script* companion = currencyScript.get();
  Step("HideCharacterTemplate");
  Show(characterTemplate, false);

  Step("LoadRecords");
  // Everything below this point reads the loaded records; a step moved above it would see the
  // values from before loading.
  SaveSystem::LoadTheGame();
  SaveSystem::LoadLocalCloudData();
  SaveSystem::LoadDailyGoalLeadeboard();

  Step("UpdateProfilePics");
  UpdateProfilePics();

  Step("PurgeReportList");
  PurgeReportList();

  Step("MissionsRelatedStuff");
  MissionsRelatedStuff();

  Step("StoreScroll");
  S().storeScorll = 0;

  Step("CloudSaveButton");
  // The upload is tried again at each menu start until the record says that cloud saving is
  // complete.
  if (!D().cloudSaveComplete) CloudSaveButton();

  Step("Analytics");
  {
    auto* client = dynamic_cast<analytics::JsonLinesAnalytics*>(&analytics::Client());
    // A client of another type counts as ready, because the cast then gives null. One that is not
    // yet initialized is started instead, and the poll check is not made in this pass.
    if (!client || client->initialized()) {
      if (companion) companion->CheckForPollAvailability();
    } else {
      analytics::Client().Initialize();
    }
  }
}

void MainMenu_Script::StartChecks() {
  CurrenciesAddup_Script* companion = currencyScript.get();
  Step("CheckForUpdates");
  // This runs as a coroutine because it waits four seconds in the middle; the remaining steps go
  // on meanwhile.
  StartCoroutine(CheckForUpdates(), "CheckForUpdates");

  Step("ShowNewVersionInfo");
  ShowNewVersionInfo();

  Step("AchievementsAndBanLift");
  // Both calls depend on the login, so without one they are skipped for this visit rather than
  // queued.
  if (menu_backend::LoggedIn()) {
    CheckForAchievementsUpdate();
    menu_backend::CheckBanLift();
  } else {
    Log::Info("PlayFab not logged in: achievements and ban lift wait for the next visit");
  }

  Step("CheckForLeaderboardPrizes");
  CheckForLeaderboardPrizes();

  Step("ConflictingProfile");
  if (companion) companion->StartCoroutine(companion->ConflictingProfile(), "ConflictingProfile");

  Step("GameNotRunning");
  D().gameIsRunning = false;
  // The time scale is global, so it is set back to 1 whatever value the previous scene left.
  engine::Time::timeScale = 1;

  Step("SnowyLandAvailability");
  SnowyLandAvailability();

  Step("CheckCurrenciesToAdd");
  CheckCurrenciesToAdd();

  Step("MusicManager");
  MusicManager();

  Step("BanLiftSafety");
  // This follows loading because it compares the recorded lift time with the server's.
  BanLiftSafety();
}

void MainMenu_Script::StartPlayerAndEvents() {
  MenuEventsLink* events = eventManager.get();
  Step("SetSelectedCharacter");
  SetSelectedCharacter(D().characterID, D().skinID);

  Step("ScoreLastChance");
  D().scoreLastChance = false;

  Step("TurnFloor");
  if (GameObject* floor = floorImage.get())
    Tween::RotateAround(floor, -360, 10).SetEase(engine::Ease::Linear).SetLoops(-1);

  Step("CheckGoalFestivalAvailability");
  if (events)
    events->StartGoalFestivalCheck();

  Step("CheckOnboardingStatus");
  CheckOnboardingStatus();

  Step("BlockingInteraction");
  BlockingInteraction();

  Step("CheckDailyEventStatus");
  CheckDailyEventStatus();

  Step("MissionTrackerFlags");
  if (MissionManager_Script* tracker = MissionManager_Script::instance) {
    tracker->stadium = false;
    tracker->snowy = false;
    tracker->SpecifiedCharacter();
  }

  Step("SetupSelectedEvent");
  // The active event is named in the record before the event manager is told to set it up.
  D().activeEventName = std::string(kDailyEventName);
  // The handle is read again rather than reusing the pointer taken at the top, since several steps
  // have run in between.
  if ((events = eventManager.get())) {
    events->SetupSelectedEvent(kDailyEventName);
    events->SettingEventsLevelsScore();
    events->CheckMatchEventStatus();
  }
}

void MainMenu_Script::StartScreen() {
  Step("UpdateAlerts");
  UpdateAlerts();

  Step("PulsingAlertSigns");
  // The first pulse comes after one second and then one each second. The ban countdown is
  // refreshed by the same tick, so changing the interval changes both.
  InvokeRepeating(
      "PulsingAlertSigns", [this] { PulsingAlertSigns(); }, 1, 1);

  Step("UpdateGoalFestBar");
  StartCoroutine(UpdateGoalFestBar(), "UpdateGoalFestBar");

  Step("OnboardingGates");
  // These two methods hide buttons and never show any, so after onboarding they are skipped and
  // the buttons stay as the scene set them.
  if (D().onboarding) {
    ButtonsAvailabilityCheck();
    EventsAvailability();
  }

  Step("DevToolsMethod");
  DevToolsMethod();

  Step("TokenCounters");
  SetText(adTokenCounter, std::to_string(D().adToken));
  SetText(characterTokenCounter, std::to_string(D().totalCharacterToken));

  Step("MailButton");
  Show(mailButton, D().tutorialPassed);

  Step("SpecialMessage");
  SetText(specialMessage, S().specialmessage.value_or(""));

  Step("BanNotice");
  // The notice needs two conditions: it was not dismissed before, tested here, and the player is
  // reported, tested inside BanNoticeButton.
  if (!S().banNoticed) BanNoticeButton(0);
}

// ---------------------------------------------------------------------------------------------
// Start-up steps

void MainMenu_Script::UpdateProfilePics() {
  bool drawn = false;
  for (const auto& view : playerProfilepics)
    if (auto* v = dynamic_cast<ProfilePicView*>(view.get())) {
      v->UpdateProfilePic(0);
      drawn = true;
    }
  if (!drawn) Log::Debug("Main menu: no profile-picture view to redraw");
}

void MainMenu_Script::PurgeReportList() {
  const engine::DateTime* server = KnownServerTime();
  // Without a server time nothing is purged; the device clock is deliberately no substitute here.
  // A purge time equal to the server time counts as due.
  if (!server || S().purgeReportListTime > *server) return;
  // The entries are emptied but the list keeps its length, so its slots can still be addressed by
  // index.
  std::fill(S().reportedPlyers.begin(), S().reportedPlyers.end(), std::nullopt);
  // The next purge is counted from now, not from the missed date: one that was due ten days ago is
  // next due in seven days.
  S().purgeReportListTime = server->AddDays(7);
  Log::Info("New Purge Date: " + S().purgeReportListTime.ToIso8601());
}

void MainMenu_Script::CloudSaveButton() {
  // Leaving here, before the saving flag is set and the circle starts, keeps the screen free of a
  // save that will not happen.
  if (!D().cloudFileOverwritePermit) {
    Log::Info("Cloud save not permitted: the cloud copy may not be overwritten yet");
    return;
  }
  menu_backend::SetSaving(true);
  if (CurrenciesAddup_Script* companion = currencyScript.get())
    companion->StartCoroutine(companion->CloudSavingProcess(), "CloudSavingProcess");
  SaveSystem::temporaryGameData = SaveSystem::saveData;
  menu_backend::SaveDataOnCloud();
}

engine::Routine MainMenu_Script::CheckForUpdates() {
  if (!D().newVersionAvailable || D().newVersionAnnounced) co_return;
  // The flag is set before the first wait, so starting the check again during those four seconds
  // does not open the screen twice.
  D().newVersionAnnounced = true;
  for (const auto& label : updateDetails) SetText(label, D().newVersionDetails.value_or(""));
  // The close button is shrunk before the screen appears, which keeps the player on the notice
  // until the wait below is over.
  if (GameObject* close = closeUpdateScreenBtn.get()) close->transform().localScale = {0, 0, 0};
  Show(updateScreen, true);
  PopIn(updateTable.get(), 1, 0.5f, 0, engine::Ease::OutBack);
  co_await engine::WaitForSeconds(4);
  Sfx("Pop1");
  // The handle is read again after the wait, because the button may have gone in the meantime.
  if (GameObject* close = closeUpdateScreenBtn.get())
    Tween::Scale(close, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
}

void MainMenu_Script::ShowNewVersionInfo() {
  if (S().updateNo2Introduced) return;
  Show(newVersionScreen, true);
  PopIn(newVersionTable.get(), 1, 0.5f, 0, engine::Ease::OutBack);
  Sfx("Button2");
  // The four seconds before closing is possible come from the tween's delay here, so this method
  // needs no coroutine.
  PopIn(newVersionCloseBtn.get(), 1, 0.4f, 4, engine::Ease::OutElastic);
  S().updateNo2Introduced = true;
  analytics::Client().NewDesignEvent("GameUpdate:Version:1");
}

void MainMenu_Script::CloseUpdateScreen() {
  Sfx("Button1");
  Show(updateScreen, false);
}

void MainMenu_Script::CloseNewVersionScreen() {
  Sfx("Button1");
  Show(newVersionScreen, false);
}

void MainMenu_Script::CheckForAchievementsUpdate() {
  if (!D().achievementsUpdated && menu_backend::ConnectionExists())
    menu_backend::UpdateAchievements();
}

void MainMenu_Script::CheckForLeaderboardPrizes() {
  // A board has a prize when at least one of its places is above 0; an empty list gives none.
  auto any = [](const std::vector<int>& places) {
    return std::any_of(places.begin(), places.end(), [](int p) { return p > 0; });
  };
  dailyGPrize = any(D().dailyGoalPrize);
  weeklyGPrize = any(D().weeklyGoalPrize);
  dailyBPrize = any(D().dailyBreaksPrize);
  weeklyMPrize = any(D().weeklyMetersPrize);
  // The order must match the first four entries of lbScreenElements, since the same index is used
  // for both below.
  const bool boards[4] = {dailyGPrize, weeklyGPrize, dailyBPrize, weeklyMPrize};
  // Boards are counted, not places: one board with three prized places adds 1 to the badge.
  const int k = static_cast<int>(std::count(std::begin(boards), std::end(boards), true));
  hasPrize = k > 0;
  if (k == 0) {
    Log::Info("No Leaderboard prize");
    Show(alertSigns[5], false);
    return;
  }
  Sfx("Victory3");
  // All parts are shrunk before the screen is shown, so none flashes at full size before its turn.
  for (const auto& e : lbScreenElements)
    if (GameObject* g = e.get()) g->transform().localScale = {0, 0, 0};
  if (GameObject* t = lbPrizeTable.get()) t->transform().localScale = {0, 0, 0};
  Show(lbPrizeScreen, true);
  if (GameObject* t = lbPrizeTable.get())
    Tween::Scale(t, {1, 1, 1}, 0.5f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
  // The layout positions are read once, before anything is moved. Reading them on a later run
  // would take the shifted places for the original ones.
  if (!lbPrizeSlotsRead) {
    for (int b = 0; b < 4; ++b)
      if (GameObject* g = lbScreenElements[b].get()) lbPrizeSlots[b] = g->transform().localPosition;
    lbPrizeSlotsRead = true;
  }
  // Each prized board delays the next part. With boards 0 and 2 prized they appear at 0.7 s and
  // 1.0 s, and the close button at 1.3 s.
  float d = 0.7f;
  int slot = 0;
  for (int b = 0; b < 4; ++b) {
    if (!boards[b]) continue;
    // The prized boards stand one under another from the top, without the gaps of the others.
    if (GameObject* g = lbScreenElements[b].get()) {
      // Slots advance only for boards that are shown, so with boards 0 and 2 prized, board 2 takes
      // slot 1.
      g->transform().localPosition = lbPrizeSlots[slot++];
      Tween::Scale(g, {1, 1, 1}, 0.4f).SetDelay(d).SetEase(engine::Ease::OutBack);
    }
    d += b == 3 ? 0.4f : 0.3f;
  }
  if (GameObject* g = lbScreenElements[4].get())
    Tween::Scale(g, {1, 1, 1}, 0.4f).SetDelay(d).SetEase(engine::Ease::OutBack);
  // Sign 5 goes with number label 4; the two lists do not share an index here as they do for the
  // other badges.
  ShowBadge(5, 4, k);
}

void MainMenu_Script::CloseLeaderboardPrizeScreen() {
  Sfx("Button1");
  Show(lbPrizeScreen, false);
}

void MainMenu_Script::SnowyLandAvailability() {
  if (D().snowyTest) {
    D().snowyPermited = true;
    Log::Info("Snowy permit granted");
    return;
  }
  // A permit once given is kept, so the goal count is not asked again. Three goals are enough; two
  // are not.
  if (D().snowyPermited) return;
  if (D().totalGoals >= 3) {
    D().snowyPermited = true;
    Log::Info("Snowy permit granted");
  } else {
    Log::Info("Snowy Requrements not met");
  }
}

void MainMenu_Script::CheckCurrenciesToAdd() {
  CurrenciesAddup_Script* companion = currencyScript.get();
  // While coins are waiting, the counter is left to the companion's coroutine. The total is
  // written directly when nothing waits or there is no companion to animate it.
  if (S().coinsToAdd > 0 && companion)
    companion->StartCoroutine(companion->SpawnCoin(S().coinsToAdd), "SpawnCoin");
  else
    SetText(currencies[0], std::to_string(D().totalCoin));
  if (S().gemsToAdd > 0 && companion)
    companion->StartCoroutine(companion->SpawnGem(), "SpawnGem");
  else
    SetText(currencies[1], std::to_string(D().totalGem));
  // Tokens and tickets have no direct write here; the token counter is filled later by
  // StartScreen.
  if (S().characterTokenToAdd > 0 && companion)
    companion->StartCoroutine(companion->SpawnCharacterToken(), "SpawnCharacterToken");
  if (S().ticketToAdd > 0 && companion)
    companion->StartCoroutine(companion->SpawnTicket(), "SpawnTicket");
}

void MainMenu_Script::MusicManager() {
  AudioManager_Script* audio = AudioManager_Script::instance;
  // Counting starts at 1, so the first entry of musicNames is not stopped. An empty list simply
  // ends the loop.
  for (size_t i = 1; i < musicNames.size(); ++i)
    if (audio) audio->Stop(musicNames[i]);
  // The flag keeps the menu music from being started a second time on top of itself when the menu
  // is entered again.
  if (!S().mainMenuMusic) {
    Sfx("Music1", 1, 0.12f);
    S().mainMenuMusic = true;
  }
  if (audio) audio->Stop("Anthemora");
}

void MainMenu_Script::BanLiftSafety() {
  const engine::DateTime* server = KnownServerTime();
  // This acts only on a known server time, so moving the device clock forward does not end a ban.
  if (!server || engine::PlayerPrefs::GetInt("BanLiftSafety", 0) != 1) return;
  // The preference is cleared only together with the ban; if the lift time has not come, the check
  // stays armed for the next visit.
  if (D().reported && D().banLiftTime <= *server) {
    D().reported = false;
    engine::PlayerPrefs::SetInt("BanLiftSafety", 0);
  }
}

void MainMenu_Script::SetSelectedCharacter(int charID, int sknID) {
  // Skin 1 picks list B and skin 2 list C; any other number falls to list A, with a warning if it
  // is outside 0 to 2.
  const std::vector<engine::Prefab>* list = sknID == 1   ? &charactersB
                                            : sknID == 2 ? &charactersC
                                                         : &charactersA;
  if (sknID < 0 || sknID > 2) Log::Warning("Main menu: unknown skin " + std::to_string(sknID));
  // A record from another device may name a character or skin this build has no figure for.
  if (charID < 0 || charID >= static_cast<int>(list->size()) || !(*list)[charID]) {
    Log::Warning("Main menu: no figure for character " + std::to_string(charID) + " skin " +
                 std::to_string(sknID) + "; skin A shown");
    list = &charactersA;
    // The character is kept if list A has it, and otherwise becomes 0. For example, character 3 in
    // skin 2 without a figure is shown as character 3 in skin A.
    if (charID < 0 || charID >= static_cast<int>(list->size()) || !(*list)[charID]) charID = 0;
  }
  // This last test covers an empty list A or an empty first entry, where the menu goes on without
  // a figure.
  if (list->empty() || !(*list)[charID]) return;
  GameObject* tmpl = characterTemplate.get();
  engine::Transform* parent = tmpl ? tmpl->transform().parent() : nullptr;
  // The figure takes the hidden template's place and parent; without a template it goes to the
  // origin with no parent.
  const Vec3 at = tmpl ? tmpl->transform().localPosition : Vec3{};
  GameObject* figure = engine::Instantiate((*list)[charID], at, parent);
  theCharacter = figure;
  charAnim = figure ? figure->GetComponent<engine::Animator>() : nullptr;
}

void MainMenu_Script::CheckOnboardingStatus() {
  MenuEventsLink* events = eventManager.get();
  if (!events) return;
  // During onboarding both counts are needed, at least 4 sessions and at least 3 goals. Afterwards
  // the check starts regardless of them.
  if (!D().onboarding || (D().gameSessions > 3 && D().totalGoals > 2))
    events->StartPlantedKickCheck();
}

void MainMenu_Script::BlockingInteraction() {
  Show(touchBlocker, true);
  // The blocker lifts by itself after blockerTime, so taps made while the start-up steps settle do
  // not reach the buttons.
  Invoke(
      "HideTouchBlocker", [this] { Show(touchBlocker, false); }, blockerTime);
}

void MainMenu_Script::CheckDailyEventStatus() {
  if (D().dailyEventStarted || OnboardingHoldsDailyEvent()) return;
  if (MenuEventsLink* events = eventManager.get()) events->ActivateDailyEvent();
}

void MainMenu_Script::ButtonsAvailabilityCheck() {
  if (!D().tutorialPassed)
    for (auto* b : {&dailyEventButton, &matchEventButton, &goalFestEventButton, &shopButton,
                    &upgradeMenuButton, &plantedKickButton, &characterButton, &leaderboardButton,
                    &missionsButton})
      Show(*b, false);
  // Conflicting save files hide the missions button even when the tutorial is passed.
  if (D().conflictingFiles) Show(missionsButton, false);
}

void MainMenu_Script::EventsAvailability() {
  const GameData& d = D();
  // Each button has its own threshold. With playing time 60, 3 goals and 4 sessions, only the
  // match button is hidden here, since it needs a fifth session.
  if (d.playingTime <= 44) Show(dailyEventButton, false);
  if (d.totalGoals < 3 || d.gameSessions <= 4) Show(matchEventButton, false);
  if (d.totalGoals < 2 || d.gameSessions <= 1) Show(goalFestEventButton, false);
  if (d.gameSessions < 4 || d.totalGoals < 3) Show(plantedKickButton, false);
}

void MainMenu_Script::DevToolsMethod() {
  for (const auto& tool : developingTools) Show(tool, S().developerTools);
}

// ---------------------------------------------------------------------------------------------
// Badges and the ban notice

void MainMenu_Script::ShowBadge(int sign, int numberLabel, int count) {
  Show(alertSigns[sign], count > 0);
  // A negative numberLabel means a sign without a number. A count of 0 hides the sign but still
  // writes the number.
  if (numberLabel >= 0) SetText(alertNumbers[numberLabel], std::to_string(count));
}

void MainMenu_Script::UpdateAlerts() {
  GameData& d = D();
  int daily = 0;
  // At most ten levels are looked at. The reward list is read at the same index, so it must be at
  // least as long as the part of the completed list that is walked.
  for (size_t i = 0; i < d.dailyEventLevelCompleted.size() && i < 10; ++i)
    if (d.dailyEventLevelCompleted[i] && !d.dailyEventLevelRewardReceived[i]) ++daily;
  d.dailyEventAlerts = daily;
  ShowBadge(0, 0, daily);

  int match = 0;
  // The event's state adds at most 1, however many of its conditions hold, and news adds another,
  // so this badge shows 0, 1 or 2. A finished event with its ceremony over still counts while a
  // reward is unclaimed.
  if (d.matchEventCanStart || ((d.matchEventFinished || d.matchEventCompleted) &&
                               (!d.matchEventEndCeremonyFinished || d.matchEventUnclaimedReward)))
    ++match;
  if (d.matchEventMatchNews) ++match;
  d.matchEventAlerts = match;
  ShowBadge(2, 2, match);

  ShowBadge(3, 3, d.luckyWheelOpen ? 1 : 0);
}

void MainMenu_Script::PulsingAlertSigns() {
  // Scaling does not activate anything, so signs hidden by ShowBadge stay hidden while they pulse.
  for (const auto& sign : alertSigns) PopIn(sign.get(), 1.3f, 0.4f, 0, engine::Ease::OutElastic);
  if (D().reported) {
    // Counted against the server time once it is known, else the device's clock; a lift time
    // already passed reads 0 until the lift is confirmed.
    const engine::DateTime* server = KnownServerTime();
    const engine::DateTime now = server ? *server : engine::DeviceClock::UtcNow();
    const double left = std::max(0.0, D().banLiftTime.TotalSecondsSince(now));
    const long long s = static_cast<long long>(left);
    // Days, hours and minutes are cut down, not rounded: 93784 seconds left reads 1 day, 2 hours
    // and 3 minutes, and the last 4 seconds are dropped.
    SetText(banTimer, "رفع محدودیت: " + std::to_string(s / 86400) + " روز و " +
                          std::to_string(s % 86400 / 3600) + "ساعت و " +
                          std::to_string(s % 3600 / 60) + "دقیقه");
  }
  PopIn(missionsAlert.get(), 1, 0.4f, 0, engine::Ease::OutElastic);
}

void MainMenu_Script::BanNoticeButton(int id) {
  // 0 opens the notice for a reported player and 1 dismisses it; other values do nothing.
  if (id == 0) {
    if (!D().reported) return;
    GameObject* notice = banNotice.get();
    if (!notice) return;
    notice->transform().localScale = {0, 0, 0};
    notice->SetActive(true);
    Tween::Scale(notice, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
  } else if (id == 1) {
    // The dismissal is saved at once, so StartScreen does not open the notice again on the next
    // visit.
    S().banNoticed = true;
    Show(banNotice, false);
    SaveSystem::SaveTheGame();
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void MainMenu_Script::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Developer switch: left Shift held for 3 s in all during this visit.
  if (!devlock && Input::GetKey(KeyCode::LeftShift)) {
    // Releasing the key does not reset the sum, so holding it for 2 s and later for 1 s reaches a
    // threshold of 3 s.
    devUnlockBar += engine::Time::deltaTime;
    if (devUnlockBar >= devSwitchTime) {
      // The lock limits the switch to one flip per visit; without it, a key still held would flip
      // the setting again on the next frame.
      devlock = true;
      S().developerTools = !S().developerTools;
      Sfx("Error1");
      Log::Info(std::string("Develover Tools: ") + TrueFalse(S().developerTools));
      SaveSystem::SaveTheGame();
      DevToolsMethod();
    }
  }

  DailyEventTimeChecker();

  // Keys. While a text field has focus the input system reports no keys here.
  if (Input::GetKeyDown(KeyCode::Space)) RandomLeaderboardData();
  if (Input::GetKeyDown(KeyCode::R)) SceneRestart();
  if (Input::GetKeyDown(KeyCode::L)) {
    SaveSystem::SaveTheGame();
    Log::Info(">> SAVE COMPLETED <<");
  }
  // The keys above work without developer tools; those below need them. A new developer key
  // belongs after this line.
  if (!S().developerTools) return;
  if (Input::GetKeyDown(KeyCode::T)) {
    D().tutorialPassed = !D().tutorialPassed;
    Log::Info(D().tutorialPassed ? ">> tutorial   COMPLETED <<" : ">> tutorial NOT completed <<");
    SaveSystem::SaveTheGame();
  }
  if (Input::GetKeyDown(KeyCode::P)) {
    // The clock is set ten seconds ahead of the device's time, replacing whatever was left to
    // wait.
    D().plantedKickClock = engine::DeviceClock::Now().AddSeconds(10);
    Log::Info(">> PLANTED KICK TIMER FAST FORWARD <<");
    SaveSystem::SaveTheGame();
  }
  if (Input::GetKeyDown(KeyCode::X)) {
    SaveSystem::ResetAllData();
    SaveSystem::ResetLeaderboardData();
    Log::Info(">> ALL DATA RESET <<");
  }
  if (Input::GetKeyDown(KeyCode::G)) {
    D().goalFestNewGoals += 1;
    Log::Info("New Goals: <<" + std::to_string(D().goalFestNewGoals) + ">>");
    // The first counter always grows, while the menu's own counter grows only as long as fewer
    // than goalFestSteps rewards are unlocked.
    if (D().goalFestAlertRewardsUnlocked < goalFestSteps) {
      D().goalFestMainMenuGoalCounter += 1;
      Log::Info("New Main Menu Goals: <<" + std::to_string(D().goalFestMainMenuGoalCounter) + ">>");
    } else {
      Log::Info(">> NO MORE ROOM FOR GOALS <<");
    }
    SaveSystem::SaveTheGame();
  }
  if (Input::GetKeyDown(KeyCode::M)) {
    D().goalFestMainMenuGoalCounter = 0;
    Log::Info("New Goals: <<" + std::to_string(D().goalFestNewGoals) + ">>");
    SaveSystem::SaveTheGame();
  }
}

void MainMenu_Script::DailyEventTimeChecker() {
  if (!canRestartDailyEvent || D().dailyEventStarted) return;
  // The flag is used up before the onboarding test, so a held-back event is not tried again on
  // each frame, only when the flag is set anew.
  canRestartDailyEvent = false;
  if (!OnboardingHoldsDailyEvent())
    if (MenuEventsLink* events = eventManager.get()) events->ActivateDailyEvent();
  UpdateAlerts();
  Log::Info("DAILY EVENT JUST GOT STARTED");
}

// ---------------------------------------------------------------------------------------------
// Developer tools and utilities

void MainMenu_Script::SceneRestart() {
  // Saving comes first because Start loads the records again after the reload, and unsaved changes
  // could be lost.
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

std::string MainMenu_Script::CompressString(const std::string& text) {
  return SaveSystem::CompressString(text);
}

std::string MainMenu_Script::DecompressString(const std::string& compressedBase64) {
  std::string error;
  auto text = SaveSystem::DecompressString(compressedBase64, &error);
  // A failed decompression gives an empty string, which the caller cannot tell from an empty text;
  // the reason goes to the log alone.
  if (!text) {
    Log::Warning("Main menu: text not decompressed: " + error);
    return {};
  }
  return *text;
}

// ---------------------------------------------------------------------------------------------
// Count-up after rewards paid in the menu

engine::Routine MainMenu_Script::UpdateCurrencies(int coin, int gem) {
  const int totalCoin = D().totalCoin, totalGem = D().totalGem;
  // The totals already contain the reward, so counting starts below them and never under 0: a
  // reward of 250 in a total of 1000 starts at 750.
  int c = std::max(0, totalCoin - coin);
  int g = std::max(0, totalGem - gem);
  // Large rewards take about a hundred ticks: 250 counts in steps of 2, which is 125 ticks. Below
  // 100 the step is 1, since the division would give 0 and the loop would never end.
  const int coinStep = coin > 99 ? coin / 100 : 1;
  const int gemStep = gem > 99 ? gem / 100 : 1;
  // The lower start leads; a counter with nothing to count never leads while the other has
  // something, or the other would jump straight to its total.
  bool gemsLead = c < g;
  // With no coins to add to a total of 500, and 20 gems in a total of 100, the starts are 500 and
  // 80. The comparison picks the coins, and this line hands the lead to the gems.
  if (coin <= 0 && gem > 0) gemsLead = true;
  if (gem <= 0 && coin > 0) gemsLead = false;
  // From here the loop works on the leading and the following counter by reference, so one loop
  // serves both orders.
  int& lead = gemsLead ? g : c;
  int& other = gemsLead ? c : g;
  const int leadTotal = gemsLead ? totalGem : totalCoin;
  const int otherTotal = gemsLead ? totalCoin : totalGem;
  const int leadStep = gemsLead ? gemStep : coinStep;
  const int otherStep = gemsLead ? coinStep : gemStep;
  const auto& leadLabel = currencies[gemsLead ? 1 : 0];
  const auto& otherLabel = currencies[gemsLead ? 0 : 1];
  // The leader alone decides when the loop ends. It may pass its total: a reward of 350 in steps
  // of 3 takes 117 ticks and ends 1 too high until the writes below correct it.
  while (lead < leadTotal) {
    lead += leadStep;
    SetText(leadLabel, std::to_string(lead));
    if (other < otherTotal) {
      other += otherStep;
      SetText(otherLabel, std::to_string(other));
    } else {
      SetText(otherLabel, std::to_string(otherTotal));
    }
    co_await engine::WaitForSeconds(0.01f);
  }
  // The totals are read again, which corrects any overshoot, brings a lagging counter to its end
  // and includes changes made during the count.
  SetText(currencies[0], std::to_string(D().totalCoin));
  SetText(currencies[1], std::to_string(D().totalGem));
}

void MainMenu_Script::OpenMailbox() {
  Sfx("Button1");
  // A mailbox that is missing or of another type fails the cast, and the tap then leaves only a
  // log line.
  if (auto* box = dynamic_cast<MailboxLink*>(mailbox.get()))
    box->OpenMailScreen();
  else
    Log::Info("Mailbox is not available in this build");
}

void MainMenu_Script::ShowCurrencyTotals() {
  // The labels are set straight from the record without counting up, unlike UpdateCurrencies, and
  // the character tokens are included.
  SetText(currencies[0], std::to_string(D().totalCoin));
  SetText(currencies[1], std::to_string(D().totalGem));
  SetText(characterTokenCounter, std::to_string(D().totalCharacterToken));
}
