// The main menu's goal-festival bar and its developer bot boards.
#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "menu/MainMenu_Script.h"

using engine::GameObject;
using engine::Log;
using engine::Random;
using engine::Tween;

namespace {

using records::D;


// Goals step `s` needs; the last step's need once every step is done. A record without the step
// table (zeros) still needs one goal per step, so a goal never completes more than one step.
int StepNeed(int s) {
  const auto& needs = D().goalFestAlertBarNextAmnt;
  // Returning here keeps the clamp below valid: an empty table would give it an upper limit of -1,
  // under its lower limit of 0.
  if (needs.empty()) return 1;
  const int index = std::clamp(s, 0, static_cast<int>(needs.size()) - 1);
  return std::max(1, needs[index]);
}

// The divisor is at least 1, so a record with no maximum yet cannot divide by zero, and the result
// stays within 0 to 1: 3 of 4 gives 0.75, 5 of 4 gives 1.
float BarFill(int amount, int maximum) {
  return std::clamp(static_cast<float>(amount) / static_cast<float>(std::max(1, maximum)), 0.0f,
                    1.0f);
}

// r(a, b) of the bot tables: a whole number from a to b inclusive.
int Draw(int a, int b) {
  return Random::Range(a, b + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Goal-festival bar

engine::Routine MainMenu_Script::GoalFestFill(float target) {
  // The fill climbs by a fixed amount each frame, not by elapsed time, so an empty bar needs 34
  // frames to reach 1 at 0.03 a frame. It only animates upwards: a bar already at or above the
  // target goes straight to the last SetFill.
  engine::Image* bar = goalFestBar.get();
  while (bar && bar->fillAmount < target) {
    bar->SetFill(std::min(target, bar->fillAmount + goalFestFillPerFrame));
    co_await engine::NextFrame{};
    // The handle is read again after the wait because the bar may have been destroyed in the
    // meantime; the loop then ends.
    bar = goalFestBar.get();
  }
  if (bar) bar->SetFill(target);
}

// Shows nothing when no goals are waiting or all steps are done. The label is put back at its
// parent's origin with zero scale before it is switched on, so it grows from nothing while it
// moves to the target. UpdateGoalFestBar hides it again once the balls have landed.
void MainMenu_Script::ShowGoalsPlus(int n, int s) {
  engine::Label* plus = goalsNumberText.get();
  if (n <= 0 || s >= goalFestSteps || !plus) return;
  GameObject* g = plus->gameObject();
  g->transform().localPosition = {0, 0, 0};
  g->transform().localScale = {0, 0, 0};
  plus->SetText(engine::SignedText(n, true));
  g->SetActive(true);
  Tween::Scale(g, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  if (GameObject* target = textTarget.get()) Tween::Move(g, target->transform().position(), 0.15f);
}

// Purely visual: a missing spawn point or prefab skips the ball, and the goal is still counted by
// UpdateGoalFestBar. The random offset of up to 30 units each way keeps balls launched in quick
// succession from covering each other.
void MainMenu_Script::FlyGoalBall() {
  GameObject* spawn = ballSpawnAndTargetPoints[0].get();
  GameObject* target = ballSpawnAndTargetPoints[1].get();
  if (!spawn || onscreenSpawnedObjs.empty() || !onscreenSpawnedObjs[0]) return;
  const float x = Random::Range(-30.0f, 30.0f);
  const float y = Random::Range(-30.0f, 30.0f);
  GameObject* ball = engine::Instantiate(onscreenSpawnedObjs[0], {x, y, 0}, &spawn->transform());
  if (!ball) return;
  ball->transform().localScale = {0, 0, 0};
  Tween::Scale(ball, {0.75f, 0.75f, 0.75f}, 0.4f).SetEase(engine::Ease::OutElastic);
  if (target)
    Tween::Move(ball, target->transform().position(), 0.65f).SetDelay(0.6f).SetEase(engine::Ease::InBack);
  // The lifetime matches the flight: 0.6 s of delay plus 0.65 s of movement is 1.25 s, so the ball
  // vanishes as it arrives.
  engine::Destroy(ball, 1.25f);
}

// Runs after the fill has reached 1 and the step is already booked, so it changes only what is
// shown, not the record.
void MainMenu_Script::CelebrateGoalFestStep() {
  if (GameObject* icon = goalFestBallIcon.get()) {
    icon->transform().localScale = {0.7f, 0.7f, 0.7f};
    Tween::Scale(icon, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutElastic);
  }
  if (GameObject* point = ballSpawnAndTargetPoints[1].get(); point && particleFX)
    if (GameObject* fx = engine::Instantiate(particleFX, {0, 0, 0}, &point->transform())) {
      fx->transform().localScale = {55, 55, 55};
      engine::Destroy(fx, 1);
    }
  Sfx("DoublePop");
  ShowBadge(1, 1, D().goalFestAlerts);
  // Emptied here because GoalFestFill only climbs: from a full bar, the next step's first goal
  // would snap down to its place instead of growing from zero.
  if (engine::Image* bar = goalFestBar.get()) bar->SetFill(0);
}

// Badge 1: the steps booked since the last visit, else the rewards unlocked and not taken.
void MainMenu_Script::ShowGoalFestBadge() {
  if (D().goalFestAlerts > 0) {
    ShowBadge(1, 1, D().goalFestAlerts);
    return;
  }
  // Unlocked flags {1, 1, 1} with received flags {1, 0, 0} give 2. The loop stops at the shorter
  // of the two lists, so records of unequal length are never read past their end.
  int waiting = 0;
  const GameData& d = D();
  for (size_t i = 0;
       i < d.goalFestNormalRewardUnlocked.size() && i < d.goalFestNormalRewardReceived.size() &&
       i < static_cast<size_t>(goalFestSteps);
       ++i)
    if (d.goalFestNormalRewardUnlocked[i] && !d.goalFestNormalRewardReceived[i]) ++waiting;
  ShowBadge(1, 1, waiting);
}

engine::Routine MainMenu_Script::UpdateGoalFestBar() {
  // A copy taken before the counting starts: it fixes the number on the label and the number of
  // balls, while the record's own counter is run down to zero further on.
  const int n = D().goalFestMainMenuGoalCounter;
  int s = D().goalFestAlertRewardsUnlocked;

  ShowGoalsPlus(n, s);

  // The current step.
  goalFestAllowed = s < goalFestSteps;
  // The need is worked out afresh on each run, so a changed step table takes effect on a step
  // already begun. With every step done, the last step's need is used.
  D().goalFestAlertBarMaxAmnt = StepNeed(goalFestAllowed ? s : goalFestSteps - 1);
  if (engine::Image* bar = goalFestBar.get())
    bar->SetFill(BarFill(D().goalFestAlerBarAmnt, D().goalFestAlertBarMaxAmnt));

  if (goalFestAllowed) {
    // One flying ball per goal.
    float p = 0;
    // Balls leave 0.15 s apart, and the second sound argument rises with each: 1.0, 1.1, 1.2 and
    // so on.
    for (int i = 0; i < n; ++i) {
      FlyGoalBall();
      Sfx("Pop1", 1 + p);
      p += 0.1f;
      co_await engine::WaitForSeconds(0.15f);
    }

    // The last ball left 0.15 s ago, so this wait brings it to 1.25 s, the moment it lands; only
    // then does the bar start to move.
    co_await engine::WaitForSeconds(1.1f);
    if (engine::Label* plus = goalsNumberText.get()) plus->gameObject()->SetActive(false);

    // The goals go onto the bar one at a time. A completed step is booked in the record the
    // moment its last goal is counted, so leaving the menu during the fill cannot lose it.
    while (D().goalFestMainMenuGoalCounter > 0) {
      // The goal leaves the counter and joins the bar with no wait in between, so an interrupted
      // fill neither loses it nor counts it twice; goals not yet reached stay in the counter.
      // Example: with 1 on the bar, a need of 3 and 4 goals waiting, the second goal completes the
      // step and the last two go towards the next one.
      D().goalFestMainMenuGoalCounter -= 1;
      D().goalFestAlerBarAmnt += 1;
      const bool completes = D().goalFestAlerBarAmnt >= D().goalFestAlertBarMaxAmnt;
      if (completes) {
        D().goalFestAlerBarAmnt = 0;
        s = ++D().goalFestAlertRewardsUnlocked;
        D().goalFestAlertBarMaxAmnt = StepNeed(s);
        D().goalFestAlerts += 1;
      }
      // A completed step has already had its amount set to 0, so BarFill would give an empty bar
      // here; the target is set to 1 to show the step filling up.
      const float target =
          completes ? 1.0f : BarFill(D().goalFestAlerBarAmnt, D().goalFestAlertBarMaxAmnt);
      co_await GoalFestFill(target);
      if (!completes) continue;
      CelebrateGoalFestStep();
      // After the last step there is nothing left to fill, so goals still waiting are dropped.
      if (s >= goalFestSteps) {
        D().goalFestMainMenuGoalCounter = 0;
        break;
      }
    }

    D().goalFestMainMenuGoalCounter = 0;
    co_await engine::NextFrame{};

    // A bar left full (a smaller need than before) starts the step again.
    if (D().goalFestAlerBarAmnt >= D().goalFestAlertBarMaxAmnt) {
      D().goalFestAlerBarAmnt = 0;
      D().goalFestAlertBarMaxAmnt = StepNeed(std::min(s, goalFestSteps - 1));
    }
  }

  ShowGoalFestBadge();

  // The routine's only save, reached after all the waits, so it covers the counted goals, the
  // booked steps and the new need together.
  SaveSystem::SaveTheGame();
}

// ---------------------------------------------------------------------------------------------
// Developer bot boards

std::vector<int> MainMenu_Script::GenerateUniqueRandomNumbers(int count, int min, int max) {
  // Both ends belong to the range: 1 to 19 holds 19 numbers, enough for the 7 that RandomFormation
  // asks for. Asking for more than the range holds returns an empty list.
  if (max - min + 1 < count) {
    Log::Warning("cannot generate more unique numbers available in the range");
    return {};
  }
  std::vector<int> pool;
  for (int v = min; v <= max; ++v) pool.push_back(v);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    // Each number drawn is taken out of the pool, so none can come twice. The check above
    // guarantees that the pool is not empty at any draw.
    const int at = Random::Range(0, static_cast<int>(pool.size()));
    out.push_back(pool[at]);
    pool.erase(pool.begin() + at);
  }
  return out;
}

namespace {

std::string RandomPlayerId() {
  static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  std::string id;
  for (int k = 0; k < 10; ++k) id += chars[Random::Range(0, static_cast<int>(chars.size()))];
  return id;
}

}  // namespace

// With an empty list that half of the name is empty, so two empty lists give a single space. The
// conditional yields a temporary string, which the const reference keeps alive until the return.
std::string MainMenu_Script::RandomName() const {
  const std::string& first =
      firstNames.empty() ? std::string()
                         : firstNames[Random::Range(0, static_cast<int>(firstNames.size()))];
  const std::string& last = lastNames.empty()
                                ? std::string()
                                : lastNames[Random::Range(0, static_cast<int>(lastNames.size()))];
  return first + " " + last;
}

// The row's names, ids, looks and team on the three boards, drawn in this order.
void MainMenu_Script::FillRandomRow(LeaderboardList_Script& board, size_t i) {
  // The caller limits the row index by the lengths of the three name columns alone, so the other
  // columns used here have to be at least as long.
  board.dlyGlRnkNms[i] = RandomName();
  board.dlyBrkRnkNms[i] = RandomName();
  board.wklyMtrRnkNms[i] = RandomName();
  board.dlyGlPlyrID[i] = RandomPlayerId();
  board.dlyBrkPlyrID[i] = RandomPlayerId();
  board.wklyMtrPlyrID[i] = RandomPlayerId();
  // Each of the three boards' fields drawn in turn, or set alike.
  auto draw3 = [i](auto& a, auto& b, auto& c, int from, int to) {
    a[i] = Draw(from, to);
    b[i] = Draw(from, to);
    c[i] = Draw(from, to);
  };
  auto set3 = [i](auto& a, auto& b, auto& c, int value) { a[i] = b[i] = c[i] = value; };
  draw3(board.dlyGlClrA, board.dlyGlClrB, board.dlyGlClrC, 0, 7);
  draw3(board.dlyBrkClrA, board.dlyBrkClrB, board.dlyBrkClrC, 0, 7);
  draw3(board.wklyMtrClrA, board.wklyMtrClrB, board.wklyMtrClrC, 0, 7);
  draw3(board.nmbOfClrs, board.dlyBrkNmbOfClrs, board.wklyMtrNmbOfClrs, 1, 3);
  // The draw is made once, before the call, so all three boards get the same value; draw3 draws
  // separately for each column.
  set3(board.isVertical, board.dlyBrkIsVertical, board.wklyMtrIsVertical, Draw(0, 99) < 50 ? 1 : 0);
  if (Draw(0, 99) < 50) {
    set3(board.hasPattern, board.dlyBrkHasPattern, board.wklyMtrHasPattern, 1);
    draw3(board.dlyGlPtrn, board.dlyBrkPtrn, board.wklyMtrPtrn, 1, 24);
  } else {
    // The pattern columns are left as they were; just the flag is cleared.
    set3(board.hasPattern, board.dlyBrkHasPattern, board.wklyMtrHasPattern, 0);
  }
  draw3(board.dlyGlPpFrm, board.dlyBrkPpFrm, board.wklyMtrPpFrm, 1, 25);
  draw3(board.dlyGlCntrSgn, board.dlyBrkCntrSgn, board.wklyMtrCntrSgn, 1, 36);
  draw3(board.dlyGlGoals, board.dlyBrkBreaks, board.wklyMtrMeters, 3, 25);
  draw3(board.dlyGlTtlGoal, board.dlyBrkTtlGoal, board.wklyMtrTtlGoal, 50, 250);
  draw3(board.dlyGlSnwGoal, board.dlyBrkSnwGoal, board.wklyMtrSnwGoal, 2, 20);
  draw3(board.dlyGlGldTrphy, board.dlyBrkGldTrphy, board.wklyMtrGldTrphy, 0, 9);
  draw3(board.dlyGlGldMdl, board.dlyBrkGldMdl, board.wklyMtrGldMdl, 0, 9);
  board.dlyGlTeamFormationString[i] = RandomFormation();
}

// The row's made-up team: six groups of seven, each ending in ",", then the gatekeeper.
std::string MainMenu_Script::RandomFormation() {
  // The parts are members that outlive the call and are built up with +=, so without this each row
  // would also carry the teams of the rows before it.
  std::fill(threads.begin(), threads.end(), std::string());
  for (int id : GenerateUniqueRandomNumbers(7, 1, 19)) threads[0] += std::to_string(id) + ",";
  // Inclusive limits for groups 1 to 5. Unlike group 0, these may repeat a number.
  const int ranges[5][2] = {{0, 49}, {0, 7}, {0, 4}, {25, 100}, {25, 100}};
  for (int group = 0; group < 5; ++group)
    for (int k = 0; k < 7; ++k)
      threads[group + 1] += std::to_string(Draw(ranges[group][0], ranges[group][1])) + ",";
  // With no comma at the end, the string holds 45 numbers: six groups of seven, then these three.
  threads[6] = std::to_string(Draw(0, 3)) + "," + std::to_string(Draw(0, 49)) + "," +
               std::to_string(Draw(25, 100));
  std::string formation;
  for (const std::string& part : threads) formation += part;
  return formation;
}

void MainMenu_Script::RandomLeaderboardData() {
  LeaderboardList_Script& board = *SaveSystem::dailyGoalBoardList;
  Log::Info("Length of the array: " + std::to_string(board.dlyGlRnkNms.size()));
  Log::Info("Length of the array: " + std::to_string(board.dlyBrkRnkNms.size()));
  Log::Info("Length of the array: " + std::to_string(board.wklyMtrRnkNms.size()));
  // At most 23 rows are filled, fewer if any of the three name columns is shorter.
  const size_t rows = std::min({board.dlyGlRnkNms.size(), board.dlyBrkRnkNms.size(),
                                board.wklyMtrRnkNms.size(), size_t{23}});
  for (size_t i = 0; i < rows; ++i) FillRandomRow(board, i);
  // Drawn without regard to the row count and limited when used: with 10 rows, a draw of 15 logs
  // row 9.
  const int shownName = Draw(0, 19), shownTeam = Draw(0, 19);
  Log::Info(
      "Random name created: " +
      board.dlyGlRnkNms[std::min<size_t>(shownName, rows ? rows - 1 : 0)].value_or("") +
      "    Team Formation: " +
      board.dlyGlTeamFormationString[std::min<size_t>(shownTeam, rows ? rows - 1 : 0)].value_or(
          ""));
  SaveSystem::SaveDailyGoalLearderboard();
}
