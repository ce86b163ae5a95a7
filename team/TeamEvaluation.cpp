// The squad's evaluation before a match (energy, readiness, stat means and style, cards and
// injuries), the match button and the match start.
#include <cmath>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;
using namespace teamrecords;
namespace tc = teamcolors;

namespace {

// Replaces the first "{0}" in the pattern with v; a pattern without one comes back unchanged. The
// 3 is the length of "{0}", so with v = "12" the text "{0} left" becomes "12 left".
std::string Fill0(const std::string& pattern, const std::string& v) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, v);
  return s;
}

// True for a list that was built and came out empty. A list with no value yet is not empty here,
// so StartButtonStatus counts a squad whose lists were never built as unfit, and FinalReview gives
// it mark 2.
bool Empty(const std::optional<std::string>& list) {
  return list.has_value() && list->empty();
}

}  // namespace

void TeamManagement_Script::EvaluateTeamButton() {
  StartCoroutine(EvaluateTheTeam(), "EvaluateTheTeam");
}

// Counts the filled positions, waits out the scan sweep, then either stops with a popup or fills
// the panel. The squad check has to come before the sums: they index the saved arrays with
// tp_PlayerID and gk_ID unchecked, and an emptied position can hold -1. Stopping early leaves
// canStartTheGame and the lists as the previous evaluation set them.
engine::Routine TeamManagement_Script::EvaluateTheTeam() {
  playersset = 0;
  for (int k = 0; k < 7; ++k)
    if (D().tp_Set[k]) ++playersset;
  if (D().gk_Set) ++playersset;
  co_await engine::NextFrame();
  // The backdrop is cleared here because the fade at the end adds to whatever alpha it finds.
  if (auto* bg = I("EvalBg")) bg->color = {0, 0, 0, 0};
  ShowObj("EvalScreen", false);
  // In order, testingValues gives the panel's start height, its end height, the slide time and the
  // alpha gained per second.
  const float startY = At(testingValues, 0, 0.0f), endY = At(testingValues, 1, 0.0f),
              slide = At(testingValues, 2, 0.5f), gain = At(testingValues, 3, 1.0f);
  if (GameObject* wave = G("ScanWave")) {
    wave->transform().localPosition.x = -300;
    Tween::MoveLocalX(wave, 1600, 1);
  }
  if (GameObject* panel = G("EvalSlide")) panel->transform().localPosition.y = startY;
  // The result is taken off the count made above, so a full squad of 8 with one removal drops to 7
  // and fails the check below.
  playersset -= RemoveAboveLevelLimit();
  // Lasts as long as the one-second sweep of ScanWave. SquadComplete reads the records after this
  // wait, so a change made meanwhile is noticed.
  co_await engine::WaitForSeconds(1);
  // Only filled positions are counted; a position emptied by a move counts as unset.
  if (playersset != 8 || !SquadComplete()) {
    Popup("توی همه پست ها بازیکن بذار", true);
    SaveSystem::SaveTheGame();
    co_return;
  }
  TeamEnergyMath();
  TeamReadinessMath();
  GetTeamAverageStats();
  CheckTeamPenalties();
  CheckTeamInjuries();
  ShowObj("EvalScreen", true);
  if (GameObject* panel = G("EvalSlide"))
    Tween::MoveLocalY(panel, endY, slide).SetEase(engine::Ease::OutQuad);
  // Has to follow the four checks, since it reads the name lists and the banned and injured levels
  // they have just set; run earlier, it would judge the previous squad.
  StartButtonStatus();
  // A gain of 0 or less would never finish the fade: it ends at once.
  while (gain > 0) {
    // Looked up again on each pass because a frame goes by between them. With a gain of 1 the
    // alpha reaches 0.5 after about half a second at any frame rate.
    engine::Image* bg = I("EvalBg");
    if (!bg) break;
    bg->color = {0, 0, 0, bg->color.a + gain * engine::Time::deltaTime};
    if (bg->color.a >= 0.5f) break;
    co_await engine::NextFrame();
  }
  SaveSystem::SaveTheGame();
}

// The mean covers eight energies, the seven players and the gatekeeper, hence the factor 0.125:
// seven at 80 and a keeper at 40 sum to 600 and give 75. A name is also listed for an energy under
// 10, and one listed name is enough to block the match however high the mean is.
void TeamManagement_Script::TeamEnergyMath() {
  ShowObj("LowEnergyAlert", false);
  float sum = 0;
  lowEngrPlr = std::string();
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    sum += D().ch_Energy[id];
    if (D().ch_Energy[id] < 10) *lowEngrPlr += " - " + NameFA(id) + " ";
  }
  const int gk = D().gk_ID;
  sum += D().gk_Energy[gk];
  if (D().gk_Energy[gk] < 10) {
    const auto* k = Keeper(gk);
    *lowEngrPlr += " - " + (k ? k->nameFA : std::string()) + " ";
  }
  enrgT = sum * 0.125f;
  // The cast drops the fraction for the label, so 49.9 reads 49, while enrgT keeps it for the bar
  // and for the limit of 50 in FinalReview.
  SetLabel("EnergyPercentText", "% " + std::to_string(static_cast<int>(enrgT)));
  SetFill("TeamEnergyBar", enrgT / 100.0f);
  if (!lowEngrPlr->empty()) ShowObj("LowEnergyAlert", true);
}

// Leaves the gatekeeper out, so the divisor is 7 here and not 8. The division is between integers:
// a sum of 500 gives 71. Readiness is a whole number, so "at most 9" is the same limit as "under
// 10".
void TeamManagement_Script::TeamReadinessMath() {
  ShowObj("LowReadinessAlert", false);
  int sum = 0;
  lowRdyPlr = std::string();
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    sum += D().ch_Readiness[id];
    if (D().ch_Readiness[id] <= 9) *lowRdyPlr += " - " + NameFA(id) + " ";
  }
  readyT = sum / 7;
  SetLabel("ReadyPercentText", "% " + std::to_string(readyT));
  SetFill("TeamReadinessBar", readyT / 100.0f);
  if (!lowRdyPlr->empty()) ShowObj("LowReadinessAlert", true);
}

// Adds up nine stats over the seven players, each taken at the player's saved level, then shows
// the means and passes three shares of the total to TeamFormation.
void TeamManagement_Script::GetTeamAverageStats() {
  statsAverage.fill(0);
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    const auto* p = Player(id);
    // A position without a character record adds nothing, yet the means below still divide by 7.
    if (!p) continue;
    const auto s = p->StatsAt(D().ch_Level[id]);
    statsAverage[0] += s[kShootPower];
    statsAverage[1] += s[kShootPercision];
    statsAverage[2] += s[kSpeed];
    statsAverage[3] += s[kQuickness];
    statsAverage[4] += s[kPassPercision];
    statsAverage[5] += s[kDefencePower];
    statsAverage[6] += s[kDrible];
    statsAverage[7] += s[kPassIntercept];
    statsAverage[8] += s[kShootIntercept];
  }
  // The sum is cut to a whole number before the integer division, so 523.6 gives 523 / 7 = 74.
  auto mean = [&](int i) { return std::to_string(static_cast<int>(statsAverage[i]) / 7); };
  SetLabel("StatsFirstRow",
           mean(0) + "\n" + mean(1) + "\n" + mean(2) + "\n" + mean(3) + "\n" + mean(4));
  SetLabel("StatsSecondRow", mean(5) + "\n" + mean(6) + "\n" + mean(7) + "\n" + mean(8));
  float total = 0;
  for (int i = 0; i < 9; ++i) total += statsAverage[i];
  // Zero stats give no shares: the bars empty and the style text stays as it was.
  if (!(total > 0)) {
    for (int i = 0; i < 3; ++i) SetFill("FormationBar" + std::to_string(i), 0);
    return;
  }
  // The nine sums fall into three groups of three with none used twice, so a + b + c comes to 1
  // apart from rounding. Group sums of 2000, 1750 and 1250 out of 5000 give 0.4, 0.35 and 0.25. A
  // stat moved between groups must leave its old one.
  const float a = (statsAverage[2] + statsAverage[5] + statsAverage[8]) / total;
  const float b = (statsAverage[4] + statsAverage[6] + statsAverage[7]) / total;
  const float c = (statsAverage[0] + statsAverage[1] + statsAverage[3]) / total;
  // The fills are running totals, not single shares: 0.4, 0.35 and 0.25 fill the bars to 0.4, 0.75
  // and 1.
  SetFill("FormationBar0", a);
  SetFill("FormationBar1", a + b);
  SetFill("FormationBar2", 1);
  TeamFormation(a, b, c);
}

void TeamManagement_Script::TeamFormation(float a, float b, float c) {
  std::string style;
  const double bd = b;
  if (a >= 0.3f && a <= 0.33f && c >= 0.3f && c <= 0.33f && bd >= 0.3 && bd <= 0.33) {
    style = "بالانس";
  } else if (a > b) {
    style = a > c ? "دفاعی" : c > a ? "تهاجمی" : "دفاعی،تهاجمی";
  } else if (a > c) {
    style = b > a ? "تکنیکی" : "دفاعی،تکنیکی";
  } else {
    style = b > c ? "تکنیکی" : c > b ? "تهاجمی" : "تکنیکی،تهاجمی";
  }
  SetLabels("FormationText", 2, "ترکیب تیم: <color=yellow>" + style + "</color>");
}

// Sorts the seven players by card count: 1 is yellow, 2 or more is red. The outcome is kept in
// banned as 0 for none, 1 for yellow and 2 for red, and the gatekeeper is not part of it.
void TeamManagement_Script::CheckTeamPenalties() {
  banned = 0;
  ylwCardPlayers = std::string();
  redCardPlayers = std::string();
  int y = 0, r = 0;
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    if (D().ch_Penalties[id] == 1) {
      *ylwCardPlayers += " " + NameFA(id) + " -";
      ++y;
    } else if (D().ch_Penalties[id] >= 2) {
      *redCardPlayers += " " + NameFA(id) + " -";
      ++r;
    }
  }
  engine::Color colour = tc::kGreen;
  int mark = 0;
  // One red outranks any number of yellows: with 1 red and 3 yellows banned is 2 and the text
  // counts 1. The yellow names stay in their own list.
  if (r == 0 && y == 0) {
    SetLabels("TeamPenaltiesText", 2, "هیچکدوم از بازیکن هات جریمه ندارن");
  } else if (r == 0) {
    banned = 1;
    colour = tc::kYellow;
    mark = 1;
    SetLabel("TeamPenaltiesText0",
             Fill0("<color=yellow>{0}<size=45></size></color> بازیکن کارت زرد دارن. مراقب باش!",
                   std::to_string(y)));
    SetLabel("TeamPenaltiesText1",
             Fill0("<color=yellow>{0}<size=45></size></color> بازیکن کارت زرد دارن. مرااقب باش!",
                   std::to_string(y)));
  } else {
    banned = 2;
    colour = tc::kRed;
    mark = 2;
    SetLabels("TeamPenaltiesText", 2,
              Fill0("باید <color=yellow><size=45>{0}</size></color> بازیکن رو تعویض کنی",
                    std::to_string(r)));
  }
  SetTint("PenaltiesFrame0", colour);
  SetTint("PenaltiesFrame1", colour);
  // The mark is an index into penaltyInjurySprites, which the injury check and FinalReview share,
  // so its first three entries must stay in the order fine, warning, blocked.
  SetSprite("PenaltyMark", At(penaltyInjurySprites, mark));
}

// Works like the card check with other limits: 1 to 6 is a yellow injury, exactly 7 is red, and
// other values count as fit.
void TeamManagement_Script::CheckTeamInjuries() {
  injured = 0;
  ylwInjuryPlayers = std::string();
  redInjuryPlayers = std::string();
  int y = 0, r = 0;
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    const int inj = D().ch_Injury[id];
    if (inj >= 1 && inj <= 6) {
      *ylwInjuryPlayers += " " + NameFA(id) + " -";
      ++y;
    } else if (inj == 7) {
      *redInjuryPlayers += " " + NameFA(id) + " -";
      ++r;
    }
  }
  engine::Color colour = tc::kGreen;
  int mark = 0;
  if (r == 0 && y == 0) {
    SetLabels("TeamInjuryText", 2, "هیچکدوم از بازیکن هات مصدوم نیستن");
  } else if (r == 0) {
    injured = 1;
    colour = tc::kYellow;
    mark = 1;
    SetLabels("TeamInjuryText", 2,
              Fill0("<color=yellow><size=45>{0}</size></color> بازیکن مصدوم توی تیم داری!",
                    std::to_string(y)));
  } else {
    injured = 2;
    colour = tc::kRed;
    mark = 2;
    SetLabels("TeamInjuryText", 2,
              Fill0("باید <color=yellow><size=45>{0}</size></color> بازیکن رو تعویض کنی",
                    std::to_string(r)));
  }
  SetTint("InjuriesFrame0", colour);
  SetTint("InjuriesFrame1", colour);
  SetSprite("InjuryMark", At(penaltyInjurySprites, mark));
}

// Level 1 in banned or injured does not block the match, and neither does a low team mean: a squad
// averaging 40 energy with nobody under 10 may still play.
void TeamManagement_Script::StartButtonStatus() {
  const bool unfit = banned == 2 || injured == 2 || !Empty(lowEngrPlr) || !Empty(lowRdyPlr);
  SetSprite("MatchButton", At(matchBtnSprites, unfit ? 3 : 1));
  canStartTheGame = !unfit;
}

// The id picks both the place and the text of the message: 0 cards, 1 injuries, 2 energy, 3
// readiness. Another id keeps the old place and text, but the box still pops up.
void TeamManagement_Script::EvaluateScreenMessage(int id) {
  GameObject* box = G("EvalMsgBox");
  if (!box) return;
  box->transform().localScale = {0, 0, 0};
  auto place = [&](const std::string& at) {
    if (GameObject* g = G(at)) box->transform().localPosition = g->transform().localPosition;
  };
  // The limits are tested from the top down, so the first match wins: 75 is good, 74 is medium, 49
  // is low and 29 is weak.
  auto tier = [](const std::string& title, float v) {
    const std::string head = "<size=50>" + title + "</size>\n";
    if (v >= 75) return head + "<color=green><size=55>خوب</size></color>";
    if (v >= 50) return head + "<color=green><size=55>متوسط</size></color>";
    if (v >= 30) return head + "<color=yellow><size=55>پایین</size></color>";
    return head + "<color=red><size=55>ضعیف</size></color>";
  };
  std::string text;
  bool set = true;
  switch (id) {
    case 0:
      place("PenaltiesFrame0");
      // Red names come before yellow ones. A list with no value passes the !Empty test, which is
      // why value_or is needed to read it.
      text = !Empty(redCardPlayers)   ? redCardPlayers.value_or("")
             : !Empty(ylwCardPlayers) ? ylwCardPlayers.value_or("")
                                      : "هیچکدوم از بازیکن هایی که توی ترکیب تیم داری محرومیت یا کارت زرد ندارن";
      break;
    case 1:
      place("InjuriesFrame0");
      text = !Empty(redInjuryPlayers)   ? redInjuryPlayers.value_or("")
             : !Empty(ylwInjuryPlayers) ? ylwInjuryPlayers.value_or("")
                                        : "هیچکدوم از بازیکن هایی که توی ترکیب تیم داری مصدومیت ندارن";
      break;
    case 2:
      place("TeamEnergyBar");
      // Names of exhausted players take the place of the team's tier, so one player at 8 is shown
      // even when the mean is 80.
      text = !Empty(lowEngrPlr) ? "<color=yellow><size=45>انرژی زیر 10 درصد:</size></color>\n<size=40>" +
                                      lowEngrPlr.value_or("") + "</size>"
                                : tier("سطح انرژی تیم:", enrgT);
      break;
    case 3:
      place("TeamReadinessBar");
      text = !Empty(lowRdyPlr) ? "<color=yellow><size=45>آمادگی زیر 10 درصد:</size></color>\n<size=40>" +
                                     lowRdyPlr.value_or("") + "</size>"
                               : tier("سطح آمادگی تیم:", static_cast<float>(readyT));
      break;
    default: set = false;
  }
  if (set) SetLabels("EvalMsgText", 2, text);
  Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
  // The delay runs alongside the opening tween, so the box stands fully open for about 1.6
  // seconds.
  Tween::Scale(box, {0, 0, 0}, 0.4f).SetDelay(2).SetEase(engine::Ease::InBack);
}

// Sends the press one of three ways: an unfit squad to FinalReview, a fit one to the match, or to
// the rent screen when CheckRents returns false. startingMatch, set by StartTheGame, makes further
// presses do nothing.
void TeamManagement_Script::StartButtonMethod() {
  if (startingMatch) return;
  if (!canStartTheGame) {
    StartCoroutine(FinalReview(), "FinalReview");
    return;
  }
  // A fit evaluation stays valid across later changes, but never for an incomplete squad.
  if (!SquadComplete()) {
    Popup("توی همه پست ها بازیکن بذار", true);
    return;
  }
  if (CheckRents())
    StartCoroutine(StartTheGame(), "StartTheGame");
  else if (gkInfoScript)
    gkInfoScript->StartCoroutine(gkInfoScript->ShowPayRentScreen(), "ShowPayRentScreen");
}

engine::Routine TeamManagement_Script::StartTheGame() {
  startingMatch = true;
  ShowBallTransition();
  StartCoroutine(StringifyTeamFormation(), "StringifyTeamFormation");
  // Leaves time for the transition and for the formation writer, which needs six frames.
  // GoToSceneButton saves before it loads, so the finished string goes into that save.
  co_await engine::WaitForSeconds(3);
  GoToSceneButton("MatchMakingScene");
}

engine::Routine TeamManagement_Script::FinalReview() {
  // A filled red list gives 2, a filled yellow list or a low mean gives 1, otherwise 0. Energy and
  // readiness have no yellow list, so they pass an empty string and rely on the mean: nobody
  // listed and a mean of 45 gives 1.
  auto mark = [&](const std::optional<std::string>& red, const std::optional<std::string>& yellow,
                  bool low) { return !Empty(red) ? 2 : low || !Empty(yellow) ? 1 : 0; };
  const int marks[4] = {mark(lowEngrPlr, std::string(), enrgT < 50),
                        mark(lowRdyPlr, std::string(), readyT < 50),
                        mark(redCardPlayers, ylwCardPlayers, false),
                        mark(redInjuryPlayers, ylwInjuryPlayers, false)};
  for (int k = 0; k < 4; ++k) {
    const std::string n = "FinalMark" + std::to_string(k);
    SetSprite(n, At(penaltyInjurySprites, marks[k]));
    // The marks are shrunk before the screen opens, so that they can pop in one at a time in the
    // loop below.
    if (GameObject* g = G(n)) g->transform().localScale = {0, 0, 0};
  }
  if (GameObject* g = G("FinalReviewBox")) g->transform().localScale = {0, 0, 0};
  ShowObj("FinalReviewScreen", true);
  ScaleTo("FinalReviewBox", {1, 1, 1}, 0.5f, 0, engine::Ease::OutBack, {-1, -1, -1});
  co_await engine::WaitForSeconds(0.7f);
  const float waits[3] = {0.3f, 0.15f, 0.3f};
  for (int k = 0; k < 4; ++k) {
    ScaleTo("FinalMark" + std::to_string(k), {2, 2, 2}, 0.4f, 0, engine::Ease::OutElastic,
            {-1, -1, -1});
    Sfx("Pop1");
    if (k < 3) co_await engine::WaitForSeconds(waits[k]);
  }
}
