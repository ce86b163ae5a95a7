/*
 * Runs the results scene: books a finished run into the save record, then presents it page by page
 * with animated count-ups. Start loads the record, starts the first page and calls DataSafety,
 * which commits only when a FinishedRun was handed over. NextPageButton moves on through
 * PresentPageElements, which locks the button and starts the page's routine; on the scores and
 * missions pages PopInElements unlocks it again. The count-ups read the run's values from the
 * shared records and zero them when done, so code that needs them later must copy them first, as
 * Start does.
 */
#include "events/FinishScene_Script.h"

#include <algorithm>
#include <string>

#include "core/PlayFab_Login_Script.h"
#include "core/FinishedRun.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "events/EventsManager_Script.h"
#include "core/MissionManager_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::WaitForSeconds;

namespace {

constexpr int kNoCharacter = 1000;  // selectedChID when no character is selected
// Upper bound for the ticking sounds, whose pitch climbs by 0.01 with each counting step.
constexpr float kMaxTickPitch = 3.5f;

// Step size of a count-up. It is never 0, so the counting loops always advance, and from 100
// upwards a count takes 100 to 199 steps: 250 gives steps of 2 and 125 rounds.
int CountRate(int amount) { return amount < 100 ? 1 : amount / 100; }

void Resource(const char* currency, int amount, const char* itemType, const char* itemId) {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                       static_cast<float>(amount), itemType, itemId);
}

// An unset event name counts as not daily.
bool IsDaily(const std::optional<std::string>& name) { return name && *name == kDailyEventName; }

}  // namespace

// Sorts a run's goals into one event name: 0 or less gives an empty string, which
// AnalyticsGoalsTracker does not send; 1 has its own singular form; 3 gives
// "Gameplay:RunGoal:3_Goals"; 6 and more share the last name.
std::string FinishScene_Script::RunGoalEvent(int goals) {
  if (goals <= 0) return "";
  if (goals == 1) return "Gameplay:RunGoal:1_Goal";
  if (goals <= 5) return "Gameplay:RunGoal:" + std::to_string(goals) + "_Goals";
  return "Gameplay:RunGoal:5 > n";
}

void FinishScene_Script::Play(const std::string& name, float pitch) {
  if (auto* audio = AudioManager_Script::instance) audio->Play(name, pitch, 1);
}

// Ignores an index outside the list and a label that is not bound, so the count-ups run through
// even when the screen lacks a text.
void FinishScene_Script::SetText(size_t index, const std::string& text) {
  if (index < scoresPageTexts.size())
    if (engine::Label* l = scoresPageTexts[index].get()) l->SetText(text);
}

// ------------------------------------------------------------------------------ scene start

void FinishScene_Script::Start() {
  SaveSystem::LoadTheGame();
  GameData& d = *SaveSystem::saveData;
  SetSelectedCharacter(d.characterID, d.skinID);
  if (auto* missions = MissionManager_Script::instance)
    std::fill(missions->activePowerup.begin(), missions->activePowerup.end(), false);
  StartCoroutine(PresentPageElements(0), "PresentPageElements");
  InvokeRepeating("ScoreRewardGlitter", [this] { ScoreRewardGlitter(); }, 1, 1);
  // Copied now because UpdateScoreInfo and UpdateGoalsInfo set the record's values back to 0 after
  // counting them up.
  gainedScore = d.currentRunScore;
  gainedGoal = SaveSystem::saveData2->currentRunGoals;

  // Has to run before the totals are written to the labels and before coinsToAdd is set: it
  // changes the totals and decides `committed`.
  DataSafety();

  const GameData& g = *SaveSystem::saveData;
  if (engine::Label* l = currencies[0].get()) l->SetText(std::to_string(g.totalCoin));
  if (engine::Label* l = currencies[1].get()) l->SetText(std::to_string(g.totalGem));
  if (GameObject* glow = chestGlow.get())
    Tween::RotateAround(glow, -360, 10).SetEase(engine::Ease::Linear).SetLoops(-1);
  // The menu counts the coins up by this; a reload keeps the value the commit left.
  if (committed) SaveSystem::saveData2->coinsToAdd = SaveSystem::saveData2->collectedCoin;
  Log::Info("Gained goals: << " + std::to_string(gainedGoal) + " >>");
  if (engine::Label* l = adTokenCounter.get()) l->SetText(std::to_string(g.adToken));
}

// ------------------------------------------------------------------------------ the commit

void FinishScene_Script::DataSafety() {
  const std::optional<FinishedRun> run = engine::SceneManager::TakeHandOver<FinishedRun>();
  if (!run) {
    Log::Info("Results scene: no run handed over, nothing to commit");
    return;
  }
  committed = true;

  GameData& d = *SaveSystem::saveData;
  // Noted before anything is paid. With 1000 coins in the record and 50 from the run,
  // lastCoinAmount stays 1000 while totalCoin becomes 1050.
  d.lastCoinAmount = d.totalCoin;
  d.lastGemAmount = d.totalGem;
  // Polar-bear rewards are paid with the commit, so they survive the app closing on this scene;
  // the menu still counts them up from the totals before the run.
  PayBearRewards();

  d.totalCoin += run->coins;
  Resource("Coin", run->coins, "Grind", "CoinPickup");

  const int goals = run->goals;
  d.totalGoals += goals;
  // No selection is a normal case and passes silently; any other id outside charactersGoals is
  // logged. The goals have already gone into totalGoals either way.
  if (d.selectedChID != kNoCharacter) {
    if (d.selectedChID >= 0 && d.selectedChID < static_cast<int>(d.charactersGoals.size()))
      d.charactersGoals[d.selectedChID] += goals;
    else
      Log::Warning("Selected character " + std::to_string(d.selectedChID) +
                   " has no goal count; its goals are not counted");
  }

  // Read before the backend is asked, because KeepRunGoalsInNewPeriod waits for a version
  // different from this one. Read after a change, it would make the routine wait for yet another.
  const int boardVersion = d.dailyLeaderboardVersion;
  SendLeaderboardData();
  d.dailyGoal += goals;
  if (goals >= 1) d.achievementsUpdated = false;
  if (goals > 0 && PlayFab_Login_Script::instance)
    StartCoroutine(KeepRunGoalsInNewPeriod(boardVersion, goals), "KeepRunGoalsInNewPeriod");
  Resource("Goal", goals, "Grind", "ScoringGoal");

  // The level check below compares against this total, so the run's score has to be in it first.
  if (IsDaily(d.activeEventName)) d.dailyEventTotalScore += run->score;
  CheckingActiveEventLevels(d.activeEventName.value_or(""));
  if (canSave) SaveSystem::SaveTheGame();
}

// Only starts the requests. Without a backend nothing is sent and the commit carries on with the
// record alone.
void FinishScene_Script::SendLeaderboardData() {
  const GameData& d = *SaveSystem::saveData;
  Log::Info("Daily goals: " + std::to_string(d.dailyGoal) +
            " - Daily Obs Breaks: " + std::to_string(d.brokenObs));
  PlayFab_Login_Script* backend = PlayFab_Login_Script::instance;
  if (!backend) {
    Log::Info("No backend connection: the board scores wait for the next login");
    return;
  }
  // Each call asks for the board's period and submits the score from the record when the reply
  // arrives, so the run's goals, added right after, are part of it.
  backend->UpdateDailyGoalLeaderboard();
  backend->UpdateDailyBreaksLeaderboard();
  backend->UpdateWeeklyMetersLeaderboard();
}

// Covers a board period that changes after the commit. Once the version differs from the one noted
// there, the run's goals are added to dailyGoal again, since the first addition belonged to the
// old period, and the result is saved and sent. While the version stays the same, nothing is
// added, so 4 goals count once.
engine::Routine FinishScene_Script::KeepRunGoalsInNewPeriod(int versionAtCommit, int goals) {
  co_await engine::WaitUntil(
      [versionAtCommit] { return SaveSystem::saveData->dailyLeaderboardVersion != versionAtCommit; });
  GameData& d = *SaveSystem::saveData;
  d.dailyGoal += goals;
  Log::Info("New daily-goal period: this run's " + std::to_string(goals) +
            " goals start it, daily goals " + std::to_string(d.dailyGoal));
  if (canSave) SaveSystem::SaveTheGame();
  if (PlayFab_Login_Script* backend = PlayFab_Login_Script::instance)
    backend->SendDailyGoalLeaderboard();
}

// Recomputes each level from the event's total score. Levels at 1000 and 3000 with a total of 2500
// give one reached and one not, so the event stays incomplete. Other events are ignored, and so is
// a daily event that is neither started nor in its last chance.
void FinishScene_Script::CheckingActiveEventLevels(const std::string& eventName) {
  if (eventName != kDailyEventName) return;
  GameData& d = *SaveSystem::saveData;
  if (!d.dailyEventStarted && !d.scoreLastChance) {
    Log::Info("--- DAILY EVENT HAS FINISHED ---");
    return;
  }
  int reached = 0, notReached = 0;
  // The flags and the scores are separate lists; the shorter one limits the loop so that neither
  // is read past its end.
  const size_t levels = std::min(d.dailyEventLevelCompleted.size(), d.dailyEventLevelsScore.size());
  for (size_t i = 0; i < levels; ++i) {
    const bool done = d.dailyEventTotalScore >= d.dailyEventLevelsScore[i];
    d.dailyEventLevelCompleted[i] = done;
    ++(done ? reached : notReached);
  }
  Log::Info("Completed Levels: " + std::to_string(reached) +
            "And incompleted levels: " + std::to_string(notReached));
  // Requiring at least one reached level keeps an empty level list from counting as a completed
  // event.
  if (notReached == 0 && reached > 0) {
    d.dailyEventCompleted = true;
    Log::Info("--- DAILY EVENT COMPLETED ---");
  }
}

// Adds no score itself: DataSafety has already put the run into dailyEventTotalScore. For the
// daily event it sets the current score back to 0, then checks the levels for whichever event is
// named.
void FinishScene_Script::AddingRunScoreToTheEventTotalScore(const std::string& eventName) {
  if (eventName == kDailyEventName) SaveSystem::saveData->activeEventCurrentScore = 0;
  CheckingActiveEventLevels(eventName);
}

// ------------------------------------------------------------------------------ pages

engine::Routine FinishScene_Script::PresentPageElements(int pageID) {
  // Blocks further presses while the page changes; EnableNextPageButton lifts this.
  canPressButton = false;
  if (GameObject* b = nextPageBTN.get())
    Tween::Scale(b, {0, 0, 0}, 0.3f).SetEase(engine::Ease::InElastic);
  Play("DoublePop");
  co_await engine::NextFrame{};
  switch (pageID) {
    case 0: StartCoroutine(ShowScoresPage(0), "ShowScoresPage"); break;
    case 1: StartCoroutine(ShowMissionsPage(1), "ShowMissionsPage"); break;
    case 2:
      if (giftSecondMethod)
        StartCoroutine(ShowOffersPageB(2), "ShowOffersPageB");
      else
        StartCoroutine(ShowOffersPage(2), "ShowOffersPage");
      break;
    default: break;
  }
}

void FinishScene_Script::EnableNextPageButton() {
  canPressButton = true;
  if (GameObject* b = nextPageBTN.get()) {
    b->SetActive(true);
    Tween::Scale(b, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
  Play("Pop1");
}

// Scales a page's parts up one after another, then releases the next-page button. Entry 0 is the
// page's root and is left out. The scores page has four panels after it: pitches 1.0 to 1.3, four
// pauses of 0.15 s and the closing 0.5 s, so about 1.1 s until the button returns. The list is
// taken by value, so the routine keeps its own copy across its waits.
engine::Routine FinishScene_Script::PopInElements(std::vector<Handle<GameObject>> elements) {
  float pitch = 1.0f;
  bool any = false;
  for (size_t i = 1; i < elements.size(); ++i) {
    GameObject* e = elements[i].get();
    // A part that no longer exists is skipped without a pause or a sound, so it leaves no gap in
    // the rhythm.
    if (!e) continue;
    if (any) co_await WaitForSeconds(0.15f);
    any = true;
    Tween::Scale(e, {1, 1, 1}, 0.25f).SetEase(engine::Ease::OutBack);
    Play("Pop1", pitch);
    pitch += 0.1f;
  }
  if (any) co_await WaitForSeconds(0.15f);
  co_await WaitForSeconds(0.5f);
  EnableNextPageButton();
}

namespace {
// Prepares the parts that PopInElements scales up. It runs before the root is shown, otherwise
// they would appear at full size for a moment.
void ShrinkFromSecond(const std::vector<Handle<GameObject>>& elements) {
  for (size_t i = 1; i < elements.size(); ++i)
    if (GameObject* e = elements[i].get()) e->transform().localScale = {0, 0, 0};
}
void ShowFirst(const std::vector<Handle<GameObject>>& elements, bool on) {
  if (!elements.empty())
    if (GameObject* root = elements[0].get()) root->SetActive(on);
}
}  // namespace

engine::Routine FinishScene_Script::ShowScoresPage(int /*pageID*/) {
  ShrinkFromSecond(scoresPageElements);
  co_await WaitForSeconds(0.5f);
  ShowFirst(scoresPageElements, true);
  // The three count-ups run side by side with the panels popping in; each first waits half a
  // second of its own.
  StartCoroutine(UpdateCoinsInfo(), "UpdateCoinsInfo");
  StartCoroutine(UpdateGoalsInfo(), "UpdateGoalsInfo");
  StartCoroutine(UpdateScoreInfo(), "UpdateScoreInfo");
  co_await PopInElements(scoresPageElements);
}

engine::Routine FinishScene_Script::ShowMissionsPage(int /*pageID*/) {
  ShrinkFromSecond(missionsPageElements);
  ShowFirst(scoresPageElements, false);
  ShowFirst(missionsPageElements, true);
  co_await PopInElements(missionsPageElements);
}

// ------------------------------------------------------------------------------ count-ups

engine::Routine FinishScene_Script::UpdateCoinsInfo() {
  co_await WaitForSeconds(0.5f);
  const int coins = SaveSystem::saveData2->collectedCoin;
  const int rate = CountRate(coins);
  if (coins > 0) coinSFX.Play();
  int shown = 0;
  while (shown < coins) {
    if (coinSFX.pitch < kMaxTickPitch) coinSFX.pitch += 0.01f;
    shown += rate;
    // The last step can overshoot: 101 rounds would be needed for no amount under 200, but 250
    // with steps of 2 and 251 differ, so the shown value is capped at the real one.
    SetText(0, std::to_string(std::min(shown, coins)));
    co_await WaitForSeconds(0.01f);
  }
  coinSFX.Stop();
  SetText(0, std::to_string(coins));
  // Start has copied the amount into coinsToAdd for a committed run, so the menu can still count
  // it up after this reset.
  SaveSystem::saveData2->collectedCoin = 0;
}

engine::Routine FinishScene_Script::UpdateGoalsInfo() {
  co_await WaitForSeconds(0.5f);
  const int goals = SaveSystem::saveData2->currentRunGoals;
  engine::Label* label = scoresPageTexts.size() > 1 ? scoresPageTexts[1].get() : nullptr;
  // One goal every 0.2 s, each popping the label up from nothing. With 0 goals the loop is skipped
  // and the label keeps its text.
  for (int i = 1; i <= goals; ++i) {
    SetText(1, std::to_string(i));
    if (label) {
      label->gameObject()->transform().localScale = {0, 0, 0};
      Tween::Scale(label->gameObject(), {1, 1, 1}, 0.2f).SetEase(engine::Ease::OutElastic);
    }
    co_await WaitForSeconds(0.2f);
  }
  SaveSystem::saveData2->currentRunGoals = 0;
  Log::Info("Gained goals: << " + std::to_string(goals) + " >>");
}

engine::Routine FinishScene_Script::UpdateScoreInfo() {
  co_await WaitForSeconds(0.5f);
  const GameData& d = *SaveSystem::saveData;
  const int target = d.targetScore;
  const bool hasTarget = !d.noTargetScore;
  if (hasTarget) {
    SetText(5, std::to_string(target));
    currentEventScore = d.activeEventCurrentScore;
  }
  // The meter is hidden without a target, and also when the daily event is active but neither
  // started nor in its last chance.
  const bool meterShown =
      hasTarget && !(IsDaily(d.activeEventName) && !d.dailyEventStarted && !d.scoreLastChance);
  if (GameObject* m = scoreMeter.get()) m->SetActive(meterShown);

  const int score = d.currentRunScore;
  const int rate = CountRate(score);
  if (score > 0) scoreSFX.Play();
  int shown = 0;
  while (shown < score) {
    if (scoreSFX.pitch < kMaxTickPitch) scoreSFX.pitch += 0.01f;
    shown += rate;
    const int v = std::min(shown, score);
    SetText(4, std::to_string(v));
    if (hasTarget) {
      // A target of 0 (a required score under 10) counts as reached.
      const float fill = target > 0 ? static_cast<float>(v + currentEventScore) / target : 1.0f;
      if (engine::Image* img = scoreMeterImage.get()) img->SetFill(fill);
      // What is missing after this run's share and the score from before. With target 1000, 200
      // from before and 300 counted so far, 500 are left and the meter stands at 0.5.
      const int left = target - v - currentEventScore;
      SetText(5, left > 0 ? std::to_string(left) : "0");
    }
    co_await WaitForSeconds(0.01f);
  }
  scoreSFX.Stop();

  GameData& g = *SaveSystem::saveData;
  const std::string eventName = g.activeEventName.value_or("");
  // From here the run's score belongs to the event's current score. Each branch below then zeroes
  // currentRunScore, so that a later visit does not add the same run again.
  g.activeEventCurrentScore += g.currentRunScore;
  SetText(4, std::to_string(g.currentRunScore));
  SetText(5, std::to_string(g.targetScore - g.activeEventCurrentScore));
  if (g.noTargetScore) {
    g.currentRunScore = 0;
  } else if (g.activeEventCurrentScore < g.targetScore) {
    // Written before the call below, which for the daily event zeroes the score this text is
    // worked out from.
    SetText(5, std::to_string(g.targetScore - g.activeEventCurrentScore));
    AddingRunScoreToTheEventTotalScore(eventName);
    SaveSystem::saveData->currentRunScore = 0;
  } else {
    SetText(5, "0");
    // Entry 4 is the target panel, after the root and the coins, goals and score panels. It
    // shrinks for 0.4 s, and the reward message takes over after the same wait.
    if (scoresPageElements.size() > 4)
      if (GameObject* panel = scoresPageElements[4].get())
        Tween::Scale(panel, {0, 0, 0}, 0.4f).SetEase(engine::Ease::InBack);
    GameObject* message = scoreRewardMessage.get();
    if (message) message->transform().localScale = {0, 0, 0};
    AddingRunScoreToTheEventTotalScore(eventName);
    SaveSystem::saveData->currentRunScore = 0;
    co_await WaitForSeconds(0.4f);
    // Looked up again through the handle, since the object may have been destroyed during the
    // wait.
    if ((message = scoreRewardMessage.get())) {
      message->SetActive(true);
      Tween::Scale(message, {1.15f, 1.15f, 1.15f}, 0.4f).SetEase(engine::Ease::OutElastic);
    }
  }
}

// Counts the top bar up to totals that already contain the amounts given. With a total of 1250 and
// 250 new coins it starts at 1000 and climbs by 2. An amount larger than the total starts at 0.
engine::Routine FinishScene_Script::UpdateCurrencies(int coin, int gem) {
  const GameData& d = *SaveSystem::saveData;
  const int coinTotal = d.totalCoin, gemTotal = d.totalGem;
  int shownCoin = std::max(0, coinTotal - coin);
  int shownGem = std::max(0, gemTotal - gem);
  const int coinRate = CountRate(coin), gemRate = CountRate(gem);
  auto show = [this](int c, int g) {
    if (engine::Label* l = currencies[0].get()) l->SetText(std::to_string(c));
    if (engine::Label* l = currencies[1].get()) l->SetText(std::to_string(g));
  };
  show(shownCoin, shownGem);
  while (shownCoin < coinTotal || shownGem < gemTotal) {
    co_await WaitForSeconds(0.01f);
    if (shownCoin < coinTotal) shownCoin = std::min(coinTotal, shownCoin + coinRate);
    if (shownGem < gemTotal) shownGem = std::min(gemTotal, shownGem + gemRate);
    show(shownCoin, shownGem);
  }
  show(coinTotal, gemTotal);
}

// ------------------------------------------------------------------------------ navigation

void FinishScene_Script::NextPageButton() {
  if (!canPressButton) return;
  Play("Button2");
  if (activePageID < 2) {
    activePageID += missionsAvailable ? 1 : 2;
    StartCoroutine(PresentPageElements(activePageID), "PresentPageElements");
    return;
  }
  StableGameData& s = *SaveSystem::saveData2;
  s.autoPlay = false;
  SaveSystem::saveData->gameIsRunning = false;
  if (s.coinsToAdd > 0 || s.gemsToAdd > 0) s.currenciesDelayUpdate = true;
  Log::Info("No More Page To Turn");
  GoToSceneButton();
}

// Moves the pending bear rewards into the totals and clears them. The clearing makes a second call
// harmless: DataSafety pays them, and GoToSceneButton then finds only zeros.
void FinishScene_Script::PayBearRewards() {
  GameData& d = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  d.totalGem += s.bearGemReward;
  d.totalCharacterToken += s.bearTokenReward;
  d.plantedKickTicket += s.bearTicketReward;
  s.bearGemReward = s.bearTokenReward = s.bearTicketReward = 0;
}

void FinishScene_Script::GoToSceneButton() {
  GameData& d = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  s.mainMenuMusic = false;
  s.destinationScene = std::string("MainMenu_Scene");
  // Normally paid with the commit already; a visit that committed nothing pays what is left.
  PayBearRewards();
  // Saved after the payment and before the scene changes, so the record on disk holds the rewards
  // as paid and no longer pending.
  if (canSave) SaveSystem::SaveTheGame();
  canPressButton = false;
  // With more than one session the way leads through the loading scene, otherwise straight to the
  // menu; destinationScene is set in both cases.
  engine::SceneManager::LoadScene(d.gameSessions > 1 ? "Loading_Scene" : "MainMenu_Scene");
}

void FinishScene_Script::SceneRestart() {
  if (canSave) SaveSystem::SaveTheGame();
  engine::SceneManager::ReloadScene();
}

// ------------------------------------------------------------------------------ milestones

void FinishScene_Script::AnalyticsGoalsTracker() {
  const std::string event = RunGoalEvent(gainedGoal);
  if (!event.empty()) analytics::Client().NewDesignEvent(event);
}

namespace {
// Sends one event per multiple of ten up to 100, each once, as long as its flag stays set. A total
// of 35 with no flags set sends 10, 20 and 30 and marks entries 0 to 2. The flags live in the save
// record, but this does not save it; a shorter list ends the loop early.
void TenByTen(int total, std::vector<bool>& sent, const std::string& prefix) {
  for (int k = 1; k <= 10 && k <= static_cast<int>(sent.size()); ++k) {
    if (total >= 10 * k && !sent[k - 1]) {
      sent[k - 1] = true;
      analytics::Client().NewDesignEvent(prefix + std::to_string(10 * k) + "_Goals");
    }
  }
}
}  // namespace

void FinishScene_Script::AnalyticsTotalGoalsTracker() {
  GameData& d = *SaveSystem::saveData;
  TenByTen(d.totalGoals, d.totalGoalsTenByTen, "Gameplay:TotalGoals:");
}

void FinishScene_Script::AnalyticsTotalSnowyGoalsTracker() {
  GameData& d = *SaveSystem::saveData;
  TenByTen(d.snowyTotalGoals, d.totalSnowyGoalsTenByTen, "Gameplay:TotalSnowyGoals:");
}

// ------------------------------------------------------------------------------ decorations

void FinishScene_Script::Update() {
  // Scaled by the frame time, so the shines turn 40 degrees a second at any frame rate.
  const float turn = -40.0f * engine::Time::deltaTime;
  for (const Handle<GameObject>& shine : chestsShines)
    if (GameObject* g = shine.get()) g->transform().localRotationZ += turn;

  const bool developer = SaveSystem::saveData2->developerTools;
  if (!developer) return;  // the keys below only test the scene
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) SceneRestart();
  if (engine::Input::GetKeyDown(engine::KeyCode::G)) {
    ++gainedGoal;
    Log::Info("GOALS: " + std::to_string(gainedGoal));
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Q))
    StartCoroutine(ShowChestContent(giftSecondMethod ? 1 : 0), "ShowChestContent");
}

// Puts the sparkle back at the start of the meter and sends it to the end. The run takes 1 s, the
// same as the interval Start repeats this with, so one run follows another.
void FinishScene_Script::ScoreRewardGlitter() {
  GameObject* sparkle = glitterElements[0].get();
  GameObject* from = glitterElements[1].get();
  GameObject* to = glitterElements[2].get();
  if (!sparkle || !from || !to) return;
  sparkle->transform().SetPosition(from->transform().position());
  Tween::Move(sparkle, to->transform().position(), 1);
}

// Replaces the shown figure. The old one is destroyed and all three handles are cleared before the
// lookup, so an unknown character or skin leaves the spot empty instead of pointing at a destroyed
// object. The skin picks the list, 0 to 2 for A to C, and the character id is the index in it.
void FinishScene_Script::SetSelectedCharacter(int charID, int sknID) {
  if (GameObject* old = theCharacter.get()) engine::Destroy(old);
  theCharacter = nullptr;
  characterTransform = nullptr;
  characterAnim = nullptr;
  const std::vector<engine::Prefab>* models = sknID == 0   ? &charactersA
                                              : sknID == 1 ? &charactersB
                                              : sknID == 2 ? &charactersC
                                                           : nullptr;
  if (!models || charID < 0 || charID >= static_cast<int>(models->size()) || !(*models)[charID]) {
    Log::Warning("No model for character " + std::to_string(charID) + " skin " +
                 std::to_string(sknID));
    return;
  }
  GameObject* spot = characterSpot.get();
  GameObject* model = engine::Instantiate((*models)[charID], {0, 0, 0}, spot ? &spot->transform() : nullptr);
  if (!model) return;
  theCharacter = model;
  characterTransform = model;
  characterAnim = model->GetComponentInChildren<engine::Animator>();
  if (engine::Animator* a = characterAnim.get()) a->SetInteger("Default", engine::Random::Range(0, 3));
}
