/*
 * Runs one match from the opening screen to the recorded result. Awake fills icons and names,
 * Start launches the opening coroutine, and after its 2.5 seconds of waiting kickedOff lets Update
 * advance the clock. When time is up, matchOver stops the clock, but the whistle waits until the
 * ball is settled or a time limit passes; FinalWhistle then freezes play, updates the save and
 * loads the next scene. In between, the interception methods work on shared fields such as
 * ballOwner, ballPossesion and passIntrcptPnt, so those must be current before a search starts.
 */
#include "teammatch/TeamMatch_Script.h"
#include "core/Sfx.h"

#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "core/TeamAfterMatch.h"
#include "core/TeamFormation.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "teammatch/FieldPlayer_Script.h"
#include "teammatch/PitchSpace.h"
#include "teammatch/TheBall_Script.h"

using engine::Ease;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::Tween;
using engine::Vec3;
using teammatch::GroundDistance;

namespace {

constexpr float kSettleLimit = 10;  // seconds the final whistle waits for the ball to come to rest

}  // namespace

// Scripted rolls are used up from the front before the random source is touched: a queue of 10, 80
// gives 10, then 80, then random draws. Range leaves out its upper bound, so a random roll is 0 to
// 99.
int TeamMatch_Script::Dice() {
  if (!scriptedDice.empty()) {
    const int r = scriptedDice.front();
    scriptedDice.pop_front();
    return r;
  }
  return engine::Random::Range(0, 100);
}

// The frame number is part of each line, so two logs match only when the same events fall on the
// same frames.
void TeamMatch_Script::Note(const std::string& line) {
  eventLog.push_back(std::to_string(engine::Time::frameCount) + " " + line);
}

// Gives null both for a position outside 0 to 7 and for an empty slot, so one null check at the
// caller covers either case.
FieldPlayer_Script* TeamMatch_Script::PlayerAt(bool rival, int position) const {
  if (position < 0 || position >= kPositions) return nullptr;
  return rival ? rivalPlayers[position] : teamPlayers[position];
}

void TeamMatch_Script::Awake() {
  // Random pictures go in first and the squads are painted over them. Swapping these two calls
  // would replace the real squad pictures with drawn ones.
  SetRandomCharactersIcons();
  ParseRivalsStrings();
  if (GameObject* rb = redBlueScreen.get()) rb->SetActive(true);
  sameLinePass = true;
  engine::SetText(playersNameTxt, playersName);
  if (engine::Label* l = rivalsNameTxt.get()) {
    l->richText = false;  // another player's name is shown as it stands
    l->SetText(rivalsName);
  }
}

void TeamMatch_Script::Start() {
  StartCoroutine(TheVeryFirstSettings(), "TheVeryFirstSettings");
  // Score and clock are written once here because Update refreshes the clock only after kick-off.
  UpdateScores();
  UpdateClock();
}

void TeamMatch_Script::Update() {
  const bool devTools = SaveSystem::saveData2 && SaveSystem::saveData2->developerTools;
  // R restarts and B hands a ball out of turn: both only for testing.
  if (Input::GetKeyDown(KeyCode::R) && devTools) SceneRestart();
  if (Input::GetKeyDown(KeyCode::S)) SaveSystem::SaveTheGame();
  if (Input::GetKeyDown(KeyCode::B) && devTools && !matchOver)
    if (FieldPlayer_Script* p = PlayerAt(startingRival, startingPlayer)) p->BallPossesion(true);
  if (followTarget) CameraFollowTarget();

  // Time spent on the opening screen does not count, since kickedOff is set only at the end of the
  // opening coroutine.
  if (kickedOff && !matchOver) {
    matchClock += engine::Time::deltaTime;
    if (matchClock >= matchSeconds) {
      matchClock = matchSeconds;
      matchOver = true;
      gameRunning = false;
      Note("time up");
    }
    UpdateClock();
  }
  // This runs in the same frame in which time runs out, so a ball already at rest gets its whistle
  // at once.
  if (matchOver && !finalWhistle) {
    settleWait += engine::Time::deltaTime;
    if (BallSettled() || settleWait >= kSettleLimit) {
      // Set before the coroutine starts so that the next frame cannot start a second one, which
      // would count the result twice.
      finalWhistle = true;
      StartCoroutine(FinalWhistle(), "FinalWhistle");
    }
  }
}

// At rest means that somebody holds a stopped ball with no shot in play and no duel running.
// Without a ball object this stays false, and the whistle comes from kSettleLimit instead.
bool TeamMatch_Script::BallSettled() const {
  return theBall && theBall->ballState == "Stop" && !theBall->shotInPlay && !duelRunning &&
         ballOwner != nullptr;
}

void TeamMatch_Script::UpdateClock() {
  if (matchOver) {
    engine::SetText(clockTxt, "پایان بازی");
    return;
  }
  // A length of zero or less counts as fully played, which avoids the division. With matchSeconds
  // 150, matchMinutes 90 and 75 seconds played, share is 0.5 and the board shows minute 45;
  // fractions of a minute are cut off.
  const float share = matchSeconds > 0 ? matchClock / matchSeconds : 1;
  const int minute = std::clamp(static_cast<int>(share * matchMinutes), 0, matchMinutes);
  engine::SetText(clockTxt, "دقیقه " + std::to_string(minute));
}

void TeamMatch_Script::SceneRestart() {
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

// Draws without putting back: each chosen value is erased from the pool, so none can repeat.
// Returns an empty list when the range holds fewer than count values, so callers must check the
// size.
std::vector<int> TeamMatch_Script::GenerateUniqueRandomNumbers(int count, int min, int max) {
  // Widened to long long so that the size of a very wide range does not overflow int.
  if (count < 0 || static_cast<long long>(max) - min + 1 < count) {
    Log::Warning("cannot generate more unique numbers available in the range");
    return {};
  }
  std::vector<int> left;
  for (int v = min; v <= max; ++v) left.push_back(v);
  std::vector<int> out;
  for (int k = 0; k < count; ++k) {
    const int at = engine::Random::Range(0, static_cast<int>(left.size()));
    out.push_back(left[at]);
    left.erase(left.begin() + at);
  }
  return out;
}

void TeamMatch_Script::SetRandomCharactersIcons() {
  const auto paint = [this](PerPosition<engine::Handle<engine::SpriteRenderer>>& icons) {
    // Each side draws separately, so a picture can appear once on both sides but not twice on one.
    // Index 0 is outside the drawn range, and an index past the sprite list leaves that icon as it
    // was.
    const std::vector<int> ids = GenerateUniqueRandomNumbers(kPositions, 1, 19);
    for (int k = 0; k < kPositions && k < static_cast<int>(ids.size()); ++k)
      if (auto* r = icons[k].get(); r && ids[k] < static_cast<int>(charactersSprites.size()))
        r->sprite = charactersSprites[ids[k]];
  };
  paint(teamCharactersIcons);
  paint(rivalCharactersIcons);
}

// The outputs are written only after the text has parsed. On false they keep their old values, and
// the caller leaves that side's drawn pictures in place. An absent string is accepted silently,
// while a malformed one is logged.
bool TeamMatch_Script::ReadSquad(const std::optional<std::string>& text, std::vector<int>& raw,
                                 std::array<int, 7>& ids, std::array<int, 7>& levels,
                                 std::array<int, 7>& injuries, std::array<int, 7>& penalties,
                                 std::array<int, 7>& energy, std::array<int, 7>& readiness,
                                 int& keeper) {
  if (!text) return false;
  const auto values = team::ParseFormation(*text);
  if (!values) {
    Log::Warning("a squad string that is not a team formation: pictures are drawn instead");
    return false;
  }
  raw.assign(values->begin(), values->end());
  // The parsed values lie in blocks of seven, one block per attribute, so index k means the same
  // squad member in all six arrays.
  for (int k = 0; k < 7; ++k) {
    ids[k] = (*values)[team::kIdsAt + k];
    levels[k] = (*values)[team::kLevelsAt + k];
    injuries[k] = (*values)[team::kInjuriesAt + k];
    penalties[k] = (*values)[team::kPenaltiesAt + k];
    energy[k] = (*values)[team::kEnergyAt + k];
    readiness[k] = (*values)[team::kReadinessAt + k];
  }
  keeper = (*values)[team::kKeeperIdAt];
  return true;
}

// Squad entries 0 to 6 go to the same icon slots and the keeper goes to slot 7, taken from a
// separate sprite list. An id outside its list, such as the initial keeper id of -1, leaves the
// picture already there.
void TeamMatch_Script::ParseRivalsStrings() {
  const auto paint = [this](PerPosition<engine::Handle<engine::SpriteRenderer>>& icons,
                            const std::array<int, 7>& ids, int keeper) {
    for (int k = 0; k < 7; ++k)
      if (auto* r = icons[k].get();
          r && ids[k] >= 0 && ids[k] < static_cast<int>(charactersSprites.size()))
        r->sprite = charactersSprites[ids[k]];
    if (auto* r = icons[7].get();
        r && keeper >= 0 && keeper < static_cast<int>(gatekeepersSprites.size()))
      r->sprite = gatekeepersSprites[keeper];
  };
  if (ReadSquad(playersString, playersRawData, tp_Ids, tp_Levels, tp_Injuries, tp_Penalties,
                tp_Energy, tp_Readiness, tp_KeeperId))
    paint(teamCharactersIcons, tp_Ids, tp_KeeperId);
  if (ReadSquad(rivalsString, rivalsRawData, rp_Ids, rp_Levels, rp_Injuries, rp_Penalties,
                rp_Energy, rp_Readiness, rp_KeeperId))
    paint(rivalCharactersIcons, rp_Ids, rp_KeeperId);
}

engine::Routine TeamMatch_Script::TheVeryFirstSettings() {
  SaveSystem::LoadTheGame();
  SaveSystem::LoadDailyGoalLeadeboard();
  co_await engine::WaitForSeconds(1);
  // The closing animation gets 1.5 seconds before its screen is switched off.
  if (auto* a = redblueAnim.get()) a->SetTrigger("End");
  co_await engine::WaitForSeconds(1.5f);
  if (GameObject* rb = redBlueScreen.get()) rb->SetActive(false);
  // Kick-off: play starts with the ball at a player drawn over both sides.
  gameRunning = true;
  kickedOff = true;
  Sfx("ShortWhistle");
  // Possession is handed out before the log line below, which names the ball owner.
  RandomBallPosseion();
  Note("kick-off " + PlayerTag(ballOwner));
}

// Gives the ball to the current pass target, then reads ballOwner afresh so the two flags land on
// whoever holds it after the handover. With received false, that holder can neither be challenged
// nor make the pass that canSlPass allows.
void TeamMatch_Script::SetBallOwner(bool received) {
  if (FieldPlayer_Script* p = PlayerAt(rivalTarget, passTarget)) p->BallPossesion(true);
  if (FieldPlayer_Script* holder = ballOwner) {
    holder->canBeChallenged = received;
    holder->canSlPass = received;
  }
  if (theBall) theBall->ballIntercepted = false;
}

// Possession is cleared on all sixteen slots before one player gets it, so no earlier holder keeps
// it. The draw covers positions 0 to 7, the keeper's slot included.
void TeamMatch_Script::RandomBallPosseion() {
  for (int k = 0; k < kPositions; ++k) {
    if (teamPlayers[k]) teamPlayers[k]->BallPossesion(false);
    if (rivalPlayers[k]) rivalPlayers[k]->BallPossesion(false);
  }
  const int position = engine::Random::Range(0, kPositions);
  const bool rival = engine::Random::Range(0, 2) == 1;
  if (FieldPlayer_Script* p = PlayerAt(rival, position)) p->BallPossesion(true);
}

void TeamMatch_Script::OnScreenMessage(const std::string& msg) {
  engine::SetText(message, msg);
  GameObject* popup = onscreenMessage.get();
  if (!popup) return;
  // Starting from zero lets the pop-up grow again even if an earlier message is still showing. The
  // shrink is delayed by 1.5 seconds, well after the 0.4 second growth has ended.
  popup->transform().localScale = {0, 0, 0};
  Tween::Scale(popup, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  Tween::Scale(popup, {0, 0, 0}, 0.4f).SetDelay(1.5f).SetEase(Ease::InBack);
}

void TeamMatch_Script::SwitchCameraFollow() {
  followTarget = !followTarget;
  if (!followTarget) {
    // Switching following off also recentres the camera and clears the smoothed target, so
    // following later resumes from the centre. The camera keeps its z, which is its distance from
    // the pitch.
    camTarget = {};
    if (auto* c = cam.get()) {
      Vec3& p = c->gameObject()->transform().localPosition;
      p = {0, 0, p.z};
    }
  }
}

void TeamMatch_Script::CameraFollowTarget() {
  if (!theBall) return;
  // Closes a fraction of the remaining gap each frame: with camSpeed 2 and a frame of 0.02
  // seconds, 4 percent. The clamp stops a long frame from overshooting the goal.
  const float f = engine::Clamp01(engine::Time::deltaTime * camSpeed);
  // The camera aims at half the ball's x, so a ball at 8 draws it towards 4 and the middle of the
  // pitch stays nearer to view.
  const Vec3 goal{0.5f * theBall->ballPitch.x, 0, 0};
  camTarget = camTarget + (goal - camTarget) * f;
  // A top view looks at a point by standing over it.
  if (auto* c = cam.get()) {
    Vec3& p = c->gameObject()->transform().localPosition;
    p = {camTarget.x, camTarget.z, p.z};
  }
}

void TeamMatch_Script::MarkInterceptPoint(Vec3 p1, Vec3 p2) {
  ballPathMidway = (p1 + p2) * 0.5f;
  ballPathMidway.y = 0;
  // distancePercent is the share of the way from p1 to p2: at 25, a pass from x 0 to x 8 is marked
  // at x 2.
  const float t = engine::Clamp01(distancePercent / 100);
  passIntrcptPnt = p1 + (p2 - p1) * t;
  // During a contact the opponent and contact point stay fixed. Otherwise the opponent is searched
  // first, because FindContactPoint uses the one just chosen.
  if (!contactHappening) {
    FindClosestOpponent();
    FindContactPoint();
  }
}

// Picks, among the rivals the ball owner faces, the one nearest to passIntrcptPnt, skipping banned
// positions and empty slots. On equal distances the earlier entry in facingRivals wins.
void TeamMatch_Script::FindClosestOpponent() {
  FieldPlayer_Script* holder = ballOwner;
  if (!holder) return;
  const bool otherSide = ballPossesion == "Player";
  FieldPlayer_Script* best = nullptr;
  float bestDistance = 0;
  for (int pos : holder->facingRivals) {
    if (pos < 0 || pos >= kPositions || BansOf(otherSide)[pos]) continue;
    FieldPlayer_Script* p = PlayerAt(otherSide, pos);
    if (!p) continue;
    const float d = GroundDistance(p->pitch(), passIntrcptPnt);
    if (!best || d < bestDistance) best = p, bestDistance = d;
  }
  // With no candidate the previous activeOpponent stays in place.
  if (!best) return;
  // The old opponent loses its mark before the new one gets it, so the two are not marked
  // together.
  if (activeOpponent && activeOpponent != best) {
    activeOpponent->activeOpponent = false;
    activeOpponent->SetCircleColor();
  }
  activeOpponent = best;
  best->SetOpponentState(true);
}

void TeamMatch_Script::FindContactPoint() {
  if (ballOwner && activeOpponent)
    contactPoint = (ballOwner->pitch() + activeOpponent->pitch()) * 0.5f;
}

// Searches the second line facing the shooter, on the side without possession, for the player
// nearest to passIntrcptPnt. Returns -1 when there is none, and secondIntercepter then keeps its
// earlier value, so callers should go by the result.
int TeamMatch_Script::FindSecondIntercepter() {
  const bool shooterRival = ballPossesion == "Rival";
  FieldPlayer_Script* shooter = PlayerAt(shooterRival, shooterId);
  if (!shooter) return -1;
  const bool defending = !shooterRival;
  std::vector<int> candidates;
  std::string ids, distances;
  for (int pos : shooter->rivalsSecondLine)
    if (pos >= 0 && pos < kPositions && !BansOf(defending)[pos] && PlayerAt(defending, pos))
      candidates.push_back(pos);
  int best = -1;
  float bestDistance = 0;
  for (int pos : candidates) {
    const float d = GroundDistance(PlayerAt(defending, pos)->pitch(), passIntrcptPnt);
    ids += std::to_string(pos) + " ";
    distances += std::to_string(d) + " ";
    if (best < 0 || d < bestDistance) best = pos, bestDistance = d;
  }
  Log::Info("Candids IDs:  " + ids);
  Log::Info("Closest Player: " + ids + "/ " + distances);
  if (best >= 0) secondIntercepter = best;
  return best;
}

// The result is an index into list, not a position. For list 4, 5, 6 with 5 banned, the free
// indices are 0 and 2, and a result of 2 means position 6. The first parameter is ignored.
int TeamMatch_Script::SelectNoBanCharacter(int /*min*/, const std::vector<int>& list, bool rival) {
  // Drawn evenly among the players still on the pitch, so the draw always ends.
  std::vector<int> free;
  for (int k = 0; k < static_cast<int>(list.size()); ++k)
    if (list[k] >= 0 && list[k] < kPositions && !BansOf(rival)[list[k]]) free.push_back(k);
  if (free.empty()) return -1;
  return free[engine::Random::Range(0, static_cast<int>(free.size()))];
}

void TeamMatch_Script::MovementPermission(bool allow) {
  for (int k = 0; k < kPositions; ++k) {
    if (teamPlayers[k]) teamPlayers[k]->MovePermission(allow);
    if (rivalPlayers[k]) rivalPlayers[k]->MovePermission(allow);
  }
}

void TeamMatch_Script::UpdateScores() {
  // Puts one counter on each line, in array order: 2, 1, 0, 3 becomes four lines with the goals on
  // top.
  const auto lines = [](const std::array<int, 4>& c) {
    std::string s;
    for (int v : c) s += std::to_string(v) + "\n";
    return s;
  };
  engine::SetText(scoresTxt[0], "");
  engine::SetText(scoresTxt[1], "");
  engine::SetText(scoresTxt[0], lines(playersScores));
  engine::SetText(scoresTxt[1], lines(rivalsScores));
  engine::SetText(playersGoalsTxt, std::to_string(playersScores[0]));
  engine::SetText(rivalsGoalsTxt, std::to_string(rivalsScores[0]));
}

engine::Routine TeamMatch_Script::FinalWhistle() {
  // Every player and the ball stop where they are.
  for (int k = 0; k < kPositions; ++k)
    for (FieldPlayer_Script* p : {teamPlayers[k], rivalPlayers[k]})
      if (p) {
        // Coroutines, delayed calls and the current run are separate sources of movement, so each
        // is stopped.
        p->StopAllCoroutines();
        p->CancelInvoke();
        p->StopRun();
      }
  if (theBall) theBall->StopAllCoroutines();
  MovementPermission(false);
  gameRunning = false;
  UpdateClock();
  Sfx("LongWhistle");
  OnScreenMessage("پایان بازی");

  // Copied before the pause, so the score handed to the next scene is the one counted into the
  // records.
  const int goalsFor = PlayersGoals(), goalsAgainst = RivalsGoals();
  GameData& d = *SaveSystem::saveData;
  d.matchesPlayed += 1;
  if (goalsFor > goalsAgainst) {
    d.matchesWon += 1;
    // A win also earns a cup; a loss or a tie changes only its own counter besides matchesPlayed.
    d.cups += 1;
  } else if (goalsFor < goalsAgainst) {
    d.matchesLost += 1;
  } else {
    d.matchesTied += 1;
  }
  // What the match cost goes into the same save as its result: never one without the other.
  team::SpendSquadEnergy(d);
  team::RestTheBench(d, team::LoadAfterMatchRules());
  // Saved before the three-second pause, so leaving during the pause does not lose the result.
  SaveSystem::SaveTheGame();
  Note("final " + std::to_string(goalsFor) + "-" + std::to_string(goalsAgainst));
  Log::Info("Team match over: " + std::to_string(goalsFor) + " - " + std::to_string(goalsAgainst));
  co_await engine::WaitForSeconds(3);
  engine::SceneManager::LoadScene(afterMatchScene, TeamMatchPlayed{goalsFor, goalsAgainst});
}
