// The team match through the real engine: the dice tables, the squads handed over by matchmaking,
// duels, fouls and cards, passes and shots, a whole match to its saved result, and the way back to
// the team screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/GameScenes.h"
#include "core/LeaderboardGroups.h"
#include "core/SaveSystem.h"
#include "core/TeamFormation.h"
#include "core/TeamMatchLink.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "matchmaking/Matchmaking_Script.h"
#include "teammatch/FieldPlayer_Script.h"
#include "teammatch/TeamMatch_Script.h"
#include "teammatch/TheBall_Script.h"
#include "tests/support/LookChecks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Frames.h"

namespace {

// Runs the match scene frame by frame in the real engine and checks what it leaves behind: ball
// owner, flags, counters, event log, stored records. The fixture stores a known squad before a
// scene is opened, so the match has records to read. Tests of single rules first bring the match
// to a standstill, then queue rolls in scriptedDice, which are taken front first, and start one
// coroutine by hand. Whole-match tests leave the dice to the launch seed instead. The dice tables
// are static functions, checked without a scene.
constexpr int kFps = 60;
using Action = FieldPlayer_Script::Action;

// Builds one side's values with consecutive character ids: Squad(10, 5) gives ids 10 to 16 in
// slots 0 to 6 and gatekeeper 5. Two sides whose ranges don't meet can be told apart by their
// pictures alone.
team::FormationValues Squad(int idBase, int keeper) {
  team::FormationValues v{};
  for (int k = 0; k < 7; ++k) {
    v[team::kIdsAt + k] = idBase + k;
    // The level equals the slot, so a value read from the wrong slot shows up, as in the check
    // that tp_Levels[6] is 6.
    v[team::kLevelsAt + k] = k;
    v[team::kEnergyAt + k] = 90;
    v[team::kReadinessAt + k] = 90;
  }
  v[team::kKeeperIdAt] = keeper;
  v[team::kKeeperEnergyAt] = 80;
  return v;
}

// Only the seed varies between launches; area and clock stay fixed, so two runs with one seed
// start from the same state.
test_support::Launch MatchLaunch(uint64_t seed) {
  test_support::Launch l;
  l.area = "teammatch";
  l.seed = seed;
  l.clock = engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
  return l;
}

class TeamMatchTest : public test_support::FreshEngineTest {
 public:
  TeamMatchTest() : FreshEngineTest(MatchLaunch(27)) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    Prepare();
  }
  // Starts the engine afresh with another seed and stores the squad again. Script and player
  // pointers taken before this call belong to the earlier match; fetch them again from M() or
  // QuietMatch().
  void Restart(uint64_t seed) {
    fresh_.Start(MatchLaunch(seed));
    Prepare();
  }
  // Shared by SetUp and Restart. The first-run records come first because the fields below are
  // written over them, and the save comes last so that the stored copy holds the squad too.
  void Prepare() {
    RegisterGameScenes();
    test_support::FirstRunRecords();
    Data().playerName = "بازیکن من";
    Data().playersPlayfabID = "OWN";
    // A full squad of owned characters 0-6 and gatekeeper 0, as the team screen writes it.
    for (int k = 0; k < 7; ++k) {
      Data().character_AUnlocked[k] = true;
      Data().tp_Set[k] = true;
      Data().tp_PlayerID[k] = k;
      Data().ch_Energy[k] = 90;
    }
    // The same squad as formation text, with energy 90 to agree with ch_Energy above.
    Data().teamFormation = team::WriteFormation(Squad(0, 0));
    SaveSystem::SaveTheGame();
  }

  static void Frames(int n) { engine::Engine::RunFrames(n); }
  // Adding 0.5 rounds to the nearest frame rather than cutting the fraction off: 2.6 s becomes 156
  // frames.
  static void Seconds(float s) { Frames(static_cast<int>(s * kFps + 0.5f)); }
  static TeamMatch_Script* M() {
    return engine::World::Get().FindObjectOfType<TeamMatch_Script>(true);
  }
  static void OpenMatch(std::optional<TeamMatchSquads> squads = std::nullopt) {
    // The hand-over has to be set before the load that receives it. Without squads nothing is
    // handed over, and the match opens as it does when matchmaking did not lead to it.
    if (squads) engine::SceneManager::SetNextHandOver(std::any(*squads));
    engine::SceneManager::LoadSceneNow(kTeamMatchSceneName);
    Frames(1);
  }
  // A match standing still: opened, the opening over, nobody deciding on his own.
  static TeamMatch_Script* QuietMatch() {
    OpenMatch();
    TeamMatch_Script* m = M();
    // Runs past the 2.5 s opening so that the kick-off has already happened; frozen earlier, the
    // match could still kick off in the middle of a test.
    Seconds(2.6f);
    m->gameRunning = false;
    m->kickedOff = false;  // the clock holds
    // Whatever the kick-off set going is called off.
    m->theBall->StopAllCoroutines();
    // Stopping the coroutines leaves their flags as they stood in mid-flight, so the ball's state
    // and the contact state are put back by hand.
    m->theBall->ballState = "Stop";
    m->theBall->shotInPlay = false;
    m->theBall->ballIntercepted = false;
    m->contactHappening = m->duelRunning = false;
    m->contactSideA = m->contactSideB = nullptr;
    // Slots 0 to 6 are the field players and 7 the gatekeeper, on both sides.
    for (int k = 0; k < 8; ++k) {
      for (FieldPlayer_Script* p : {m->teamPlayers[k], m->rivalPlayers[k]}) {
        // A decision or pass runs as a coroutine on the player himself, so stopping those of the
        // ball is not enough.
        p->StopAllCoroutines();
        p->BallPossesion(false);
        p->SetOpponentState(false);
        p->decisionMade = false;
        // Back to the home position, so that distances don't depend on where the kick-off had
        // moved him.
        p->SetPitch(p->originalPosition);
      }
    }
    // Emptied last, so that a test's counts cover its own events and not those of the kick-off.
    m->eventLog.clear();
    engine::Log::ClearCaptured();
    m->manualTimeScale = 0.1f;
    return m;
  }
  static void PressKey(engine::KeyCode k) { test_support::TapKey(k); }
  static int Count(const std::vector<std::string>& log, const std::string& word) {
    int n = 0;
    // Adds 0 or 1 per entry: an entry containing the word twice still counts once.
    for (const auto& l : log) n += l.find(word) != std::string::npos;
    return n;
  }
  // Plays until the match has left for the team screen (or the frame limit).
  static void PlayToTheEnd(int limitSeconds = 400) {
    for (int s = 0; s < limitSeconds; ++s) {
      Seconds(1);
      if (engine::SceneManager::activeSceneName() != kTeamMatchSceneName) return;
    }
  }
};

// ---- The dice tables ----

TEST(TeamMatchDice, DecisionTableByLineRollAndChallenge) {
  struct Case {
    int position, r;
    bool challenge;
    Action want;
  };
  // The rows sit on both sides of each threshold. A defender (0, 1) passes at 34, shoots at 35 and
  // 69, and duels at 70. With nobody to challenge, a duel roll falls back: for a defender to a
  // pass at 74 and a shot at 75, for the middle line (2 to 4) to a pass, for a forward to a shot.
  const Case cases[] = {
      {0, 34, true, Action::Pass},   {0, 35, true, Action::Shoot}, {1, 69, true, Action::Shoot},
      {0, 70, true, Action::Duel},   {0, 70, false, Action::Pass}, {0, 74, false, Action::Pass},
      {1, 75, false, Action::Shoot}, {1, 75, true, Action::Duel},  {2, 29, true, Action::Pass},
      {3, 30, true, Action::Shoot},  {4, 59, true, Action::Shoot}, {2, 60, true, Action::Duel},
      {3, 99, false, Action::Pass},  {5, 29, true, Action::Shoot}, {6, 30, true, Action::Duel},
      {5, 99, false, Action::Shoot}, {7, 0, true, Action::Pass},   {7, 99, true, Action::Pass},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldPlayer_Script::Decide(c.position, c.r, c.challenge), c.want)
        << "position " << c.position << " roll " << c.r;
  // A forward never passes, the gatekeeper never shoots or duels.
  for (int r = 0; r < 100; ++r) {
    for (bool ch : {true, false}) {
      EXPECT_NE(FieldPlayer_Script::Decide(5, r, ch), Action::Pass);
      EXPECT_EQ(FieldPlayer_Script::Decide(7, r, ch), Action::Pass);
    }
  }
}

TEST(TeamMatchDice, ShotResultsAndLines) {
  // The key is the pair of rolls. The first picks the band: 0 to 19, 20 to 49, 50 to 79, 80 and
  // up. The second matters in the 50 to 79 band, where 10 gives result 2 and 60 gives result 3.
  const std::map<std::pair<int, int>, int> cases = {
      {{0, 0}, 0}, {{19, 0}, 0}, {{20, 0}, 1}, {{49, 0}, 1}, {{50, 10}, 2},
      {{79, 60}, 3}, {{80, 0}, 4}, {{99, 0}, 4}};
  for (const auto& [in, want] : cases)
    EXPECT_EQ(FieldPlayer_Script::ShotResult(in.first, in.second), want) << in.first;
  const int lines[8] = {0, 0, 1, 1, 1, 2, 2, 2};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(FieldPlayer_Script::LineOf(p), lines[p]);
}

TEST(TeamMatchDice, BezierEndsAndFlightsOfNoLength) {
  const engine::Vec3 a{0, 0, 0}, c{2, 3, 0}, b{4, 0, 2};
  // Exact equality holds at both ends, because the other two points are weighted with zero there.
  EXPECT_EQ(TheBall_Script::CalculateBezierPoint(0, a, c, b), a);
  EXPECT_EQ(TheBall_Script::CalculateBezierPoint(1, a, c, b), b);
  const engine::Vec3 mid = TheBall_Script::CalculateBezierPoint(0.5f, a, c, b);
  // At the halfway point the weights are 0.25, 0.5 and 0.25, so the height is 0.5 * 3 = 1.5.
  EXPECT_FLOAT_EQ(mid.y, 1.5f);
  // Zero distance or speed: the whole flight in one step, never infinity or NaN.
  EXPECT_EQ(TheBall_Script::FlightStep(0, 8, 1 / 60.0f), 1);
  EXPECT_EQ(TheBall_Script::FlightStep(5, 0, 1 / 60.0f), 1);
  // The step is the share of the flight covered in one frame: 8 * 0.25 / 8 = 0.25.
  EXPECT_NEAR(TheBall_Script::FlightStep(8, 8, 0.25f), 0.25f, 1e-6);
}

TEST_F(TeamMatchTest, UniqueNumbersAreDistinctAndARangeTooSmallGivesNone) {
  // The draw is random, so one round without a duplicate would prove little.
  for (int round = 0; round < 20; ++round) {
    const std::vector<int> ids = TeamMatch_Script::GenerateUniqueRandomNumbers(8, 1, 19);
    ASSERT_EQ(ids.size(), 8u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 8u);
    for (int id : ids) EXPECT_TRUE(id >= 1 && id <= 19);
  }
  // The range 1 to 4 includes both ends and holds four values; asking for five must return an
  // empty list instead of searching on for a fifth.
  EXPECT_TRUE(TeamMatch_Script::GenerateUniqueRandomNumbers(5, 1, 4).empty());
  EXPECT_TRUE(engine::Log::Contains("cannot generate more unique numbers available in the range"));
}

// ---- The squads and the opening ----

TEST_F(TeamMatchTest, SquadsHandedOverPaintTheSidesAndThePlayKicksOff) {
  TeamMatchSquads s;
  // Ids 1 to 7 against 10 to 16, and keepers 2 against 5: swapped sides or an index off by one
  // would show a wrong picture.
  s.playersString = team::WriteFormation(Squad(1, 2));
  s.rivalsString = team::WriteFormation(Squad(10, 5));
  s.playersName = "بازیکن من";
  s.rivalsName = "<size=500>rival";
  OpenMatch(s);
  TeamMatch_Script* m = M();
  for (int k = 0; k < 7; ++k) {
    // A character id is used directly as the index into the sprites, so slot k of this side shows
    // sprite 1 + k.
    EXPECT_EQ(m->teamCharactersIcons[k].get()->sprite, m->charactersSprites[1 + k]);
    EXPECT_EQ(m->rivalCharactersIcons[k].get()->sprite, m->charactersSprites[10 + k]);
  }
  // Slot 7 takes its picture from the gatekeepers' own list, indexed by keeper id.
  EXPECT_EQ(m->teamCharactersIcons[7].get()->sprite, m->gatekeepersSprites[2]);
  EXPECT_EQ(m->rivalCharactersIcons[7].get()->sprite, m->gatekeepersSprites[5]);
  EXPECT_EQ(m->tp_Levels[6], 6);
  EXPECT_EQ(m->rivalsNameTxt.get()->text(), "<size=500>rival");
  EXPECT_FALSE(m->rivalsNameTxt.get()->richText) << "another player's name is not markup";

  // The opening screen stands 2.5 s; then play starts with the ball at one player.
  EXPECT_TRUE(m->redBlueScreen.get()->activeSelf());
  EXPECT_FALSE(m->gameRunning);
  Seconds(2.6f);
  EXPECT_FALSE(m->redBlueScreen.get()->activeSelf());
  EXPECT_TRUE(m->gameRunning);
  ASSERT_NE(m->ballOwner, nullptr);
  EXPECT_TRUE(m->ballOwner->hasBall);
  int holders = 0;
  // Counts the flag over all sixteen players; ballOwner alone would not reveal a second player who
  // still believes he has the ball.
  for (int k = 0; k < 8; ++k) holders += m->teamPlayers[k]->hasBall + m->rivalPlayers[k]->hasBall;
  EXPECT_EQ(holders, 1);
}

TEST_F(TeamMatchTest, AnUnreadableSquadKeepsDrawnPictures) {
  TeamMatchSquads s;
  // Three values are too few for a formation, and the rival's text is absent altogether: two ways
  // for a squad to be unusable.
  s.playersString = "1,2,3";
  s.rivalsString = std::nullopt;
  OpenMatch(s);
  TeamMatch_Script* m = M();
  std::set<std::string> pics;
  // The set drops duplicates, so its size equals the number of different pictures.
  for (int k = 0; k < 8; ++k) pics.insert(m->teamCharactersIcons[k].get()->sprite);
  EXPECT_EQ(pics.size(), 8u) << "eight distinct drawn pictures";
  EXPECT_TRUE(m->playersRawData.empty());
}

// ---- Passes ----

TEST_F(TeamMatchTest, AFailedPassLeavesTheBallWithThePasserWhoDecidesAgain) {
  TeamMatch_Script* m = QuietMatch();
  FieldPlayer_Script* keeper = m->teamPlayers[7];
  keeper->BallPossesion(true);
  // Decision (any roll: a gatekeeper passes), then the pass roll of 80: no flight.
  m->scriptedDice = {10, 80};
  // Rules out a same-line pass, so that the roll after the decision settles whether this pass
  // succeeds.
  m->sameLinePass = false;
  // Started by hand, because no player begins a decision while gameRunning is false.
  keeper->StartCoroutine(keeper->TakingAction());
  Seconds(1);
  EXPECT_EQ(m->ballOwner, keeper);
  EXPECT_FALSE(keeper->decisionMade) << "he decides again";
  EXPECT_EQ(m->theBall->ballState, "Stop");
  EXPECT_EQ(Count(m->eventLog, "failed pass P7"), 1);
  // Play on: the next check starts a new decision at once.
  m->scriptedDice = {10, 10, 60};  // decision, pass roll that succeeds, flat ball
  m->gameRunning = true;
  // Joins the end of the queue, so it is the fourth roll taken, after the three above.
  m->scriptedDice.push_back(99);  // nobody chases it
  // Goes one frame at a time and stops as soon as another player has the ball, so the receiver
  // gets no time to play it on. The owner may be null during the flight, hence the first test. The
  // limit is 240 frames.
  for (int f = 0; f < 4 * kFps && (!m->ballOwner || m->ballOwner == keeper); ++f) Frames(1);
  m->gameRunning = false;
  // The ">" keeps the earlier "failed pass P7" entry, still in the log, out of the count.
  EXPECT_EQ(Count(m->eventLog, "pass P7>"), 1);
  ASSERT_NE(m->ballOwner, nullptr);
  EXPECT_NE(m->ballOwner, keeper);
  EXPECT_FALSE(m->ballOwner->rivalPlayer);
  EXPECT_TRUE(m->ballOwner->position == 0 || m->ballOwner->position == 1 ||
              m->ballOwner->position == 4);
}

TEST_F(TeamMatchTest, ASameLinePassIsNeverFollowedByAnother) {
  TeamMatch_Script* m = QuietMatch();
  FieldPlayer_Script* d0 = m->teamPlayers[0];
  d0->BallPossesion(true);
  // True allows a pass along the line. Such a pass clears the flag, and a pass to the next line
  // sets it again, which the two checks of the flag below follow.
  m->sameLinePass = true;
  m->scriptedDice = {0, 90, 90};  // same-line roll, pass roll ignored (a mate), flat
  // Starting the pass itself skips the decision, so no decision roll stands at the front of the
  // queue.
  d0->StartCoroutine(d0->PassTheBall());
  Seconds(2);
  EXPECT_EQ(m->ballOwner, m->teamPlayers[1]) << "his one same-line mate";
  EXPECT_FALSE(m->sameLinePass);
  // The mate's pass now goes to the next line whatever the dice say.
  FieldPlayer_Script* d1 = m->teamPlayers[1];
  m->scriptedDice = {0, 0, 90};
  d1->StartCoroutine(d1->PassTheBall());
  Seconds(3);
  ASSERT_NE(m->ballOwner, nullptr);
  // Position 2 or higher means that the ball has left the back line, which holds only 0 and 1.
  EXPECT_GE(m->ballOwner->position, 2);
  EXPECT_TRUE(m->sameLinePass);
}

TEST_F(TeamMatchTest, AFlightOfNoLengthEndsAtOnce) {
  TeamMatch_Script* m = QuietMatch();
  TheBall_Script* b = m->theBall;
  // With rivalTarget false, the target 3 means position 3 of the player's own side, who must own
  // the ball at the end.
  m->passTarget = 3;
  m->rivalTarget = false;
  // Start, end and control point coincide, so the curve has no length. FlightStep then returns 1
  // and the flight is over in a single step.
  b->ballStartPoint = b->ballEndPoint = b->curvePoint = m->teamPlayers[3]->pitch();
  b->distance = 0;
  m->contactHappening = true;  // nobody chases it
  b->StartCoroutine(b->BallCurvedMovement(false));
  // Two frames are enough only if the flight ends at once; a step of zero would leave the ball
  // moving.
  Frames(2);
  EXPECT_EQ(b->ballState, "Stop");
  // Dividing zero by zero would give NaN, which spreads into the ball's position and fails here.
  EXPECT_TRUE(std::isfinite(b->ballPitch.x) && std::isfinite(b->ballPitch.y));
  EXPECT_EQ(m->ballOwner, m->teamPlayers[3]);
}

// ---- Bans, substitutes and the draw of a free player ----

TEST_F(TeamMatchTest, TheFreePlayerDrawIsEvenAmongTheFreeAndEnds) {
  TeamMatch_Script* m = QuietMatch();
  const std::vector<int> list{2, 3, 4};
  m->teamPlayerBan[3] = true;
  std::map<int, int> seen;
  // The draw returns an index into the list, not a position: index 2 means position 4. With nobody
  // free it returns -1, which must not be used as an index.
  for (int k = 0; k < 600; ++k) ++seen[list[m->SelectNoBanCharacter(0, list, false)]];
  EXPECT_EQ(seen.count(3), 0u);
  // 600 draws between two free players give about 300 each, with a standard deviation near 12, so
  // 60 is a wide margin. It still catches a banned player's share going to one neighbour, which
  // would give 400 and 200.
  EXPECT_NEAR(seen[2], 300, 60);
  EXPECT_NEAR(seen[4], 300, 60);
  m->teamPlayerBan[2] = m->teamPlayerBan[4] = true;
  EXPECT_EQ(m->SelectNoBanCharacter(0, list, false), -1) << "no free player: no endless draw";
}

TEST_F(TeamMatchTest, ABallForASentOffPlayerGoesToHisSubstituteAndACycleEnds) {
  TeamMatch_Script* m = QuietMatch();
  m->rivalPlayers[3]->banned = true;
  m->rivalPlayers[3]->BallPossesion(true);
  // The substitute is read from the sent-off player's own field, so the test does not depend on
  // which position that is.
  EXPECT_EQ(m->ballOwner, m->rivalPlayers[m->rivalPlayers[3]->substitute]);
  EXPECT_FALSE(m->rivalPlayers[3]->hasBall);
  EXPECT_TRUE(engine::Log::Contains("the ball is given to his substitute"));
  // Substitutes that point at each other, all sent off: the walk stops and a free player has it.
  m->ballOwner->BallPossesion(false);
  for (int p : {0, 1}) m->teamPlayers[p]->banned = true;
  // 0 points to 1 and 1 back to 0. Following substitutes without a limit would never end.
  m->teamPlayers[0]->substitute = 1;
  m->teamPlayers[1]->substitute = 0;
  m->teamPlayers[0]->BallPossesion(true);
  ASSERT_NE(m->ballOwner, nullptr);
  EXPECT_FALSE(m->ballOwner->banned);
  EXPECT_FALSE(m->ballOwner->rivalPlayer);
}

// ---- Duels, fouls and cards ----

TEST_F(TeamMatchTest, DuelDiceDecideWinLossOrFoul) {
  struct Case {
    int roll;
    const char* note;
  };
  // The rolls sit on the edges of the bands: below 30 the holder wins, 30 to 59 he loses the ball,
  // from 60 it is a foul.
  for (const Case c : {Case{29, "duel won"}, Case{30, "duel lost"}, Case{59, "duel lost"},
                       Case{60, "foul by"}}) {
    // Each roll gets a match of its own; otherwise log entries and contact state of the last duel
    // would reach the next one.
    Restart(27);
    TeamMatch_Script* m = QuietMatch();
    FieldPlayer_Script* holder = m->teamPlayers[3];
    holder->BallPossesion(true);
    // Set beforehand, so that finding it false after a win or a foul shows that the duel cleared
    // it and the holder may decide again.
    holder->decisionMade = true;
    m->scriptedDice = {c.roll, 99};  // the duel, then no card
    m->StartCoroutine(m->Confrontation());
    // Long enough for a win or loss to be settled, while a foul is still between its whistle at 1
    // s and its restart at 6 s.
    Seconds(2.5f);
    EXPECT_EQ(Count(m->eventLog, c.note), 1) << c.roll;
    // QuietMatch cleared both contact sides, so a rival here was chosen by the confrontation
    // itself.
    ASSERT_NE(m->contactSideB, nullptr);
    if (c.roll < 30) {
      EXPECT_EQ(m->ballOwner, holder);
      EXPECT_FALSE(holder->decisionMade);
      // The winner can't be challenged again straight away.
      EXPECT_FALSE(holder->canBeChallenged);
    } else if (c.roll < 60) {
      ASSERT_NE(m->ballOwner, nullptr);
      EXPECT_TRUE(m->ballOwner->rivalPlayer) << "the rival took it";
      EXPECT_FALSE(holder->hasBall);
    } else {
      // The foul's fixed timeline: whistle at 1 s, back home at 3 s, play again at 6 s.
      EXPECT_TRUE(m->contactHappening);
      // 2.5 s plus 4 s makes 6.5 s, just past the restart at 6 s.
      Seconds(4);
      EXPECT_FALSE(m->contactHappening);
      EXPECT_EQ(m->ballOwner, holder);
      EXPECT_FALSE(holder->decisionMade);
      EXPECT_TRUE(engine::Log::Contains("Ball owner gets a free kick"));
      EXPECT_TRUE(engine::Log::Contains("No card this time"));
    }
    EXPECT_TRUE(engine::Log::Contains("THEY MEET!!"));
  }
}

TEST_F(TeamMatchTest, CardsYellowThenRedAndOneRedPerLine) {
  TeamMatch_Script* m = QuietMatch();
  FieldPlayer_Script* r2 = m->rivalPlayers[2];
  FieldPlayer_Script* r3 = m->rivalPlayers[3];
  // Puts the player where the card routine looks for the offender and queues exactly one roll, so
  // no roll is left over for the next call.
  const auto card = [&](FieldPlayer_Script* who, int roll) {
    m->contactSideB = who;
    m->scriptedDice = {roll};
    m->RedCardYellowCard();
  };
  card(r2, 85);
  EXPECT_FALSE(r2->yellowCard) << "85 and above: no card";
  // 84 is the highest roll that still brings a card.
  card(r2, 84);
  EXPECT_TRUE(r2->yellowCard);
  EXPECT_FALSE(r2->banned);
  card(r2, 0);
  EXPECT_TRUE(r2->banned) << "a second yellow sends him off";
  EXPECT_TRUE(m->rivalPlayerBan[2]);
  EXPECT_TRUE(m->RivalBansPerLine[1]);
  EXPECT_FLOAT_EQ(m->rivalCharactersIcons[2].get()->color.a, 0.3f);
  EXPECT_EQ(Count(m->eventLog, "red R2"), 1);
  // The same line: yellow cards only, never a second red.
  card(r3, 0);
  card(r3, 0);
  EXPECT_TRUE(r3->yellowCard);
  EXPECT_FALSE(r3->banned);
  EXPECT_FALSE(m->rivalPlayerBan[3]);
  EXPECT_TRUE(engine::Log::Contains("there is already a banned player on this line"));
  // Another line may still lose a player; the player's side is untouched.
  card(m->rivalPlayers[0], 0);
  card(m->rivalPlayers[0], 0);
  EXPECT_TRUE(m->rivalPlayers[0]->banned);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(m->teamPlayerBan[k]);
}

// ---- Shots ----

TEST_F(TeamMatchTest, ShotResultsMoveTheShootersCountersAndTheBall) {
  struct Case {
    int result;
    int counter;
    int receiver;  // position on the defending side
  };
  // Results 2 and 3 add to the same counter and differ in who gets the rebound, defender 0 or
  // defender 1. After the others the rival gatekeeper has the ball.
  for (const Case c : {Case{0, 0, 7}, Case{1, 1, 7}, Case{2, 2, 0}, Case{3, 2, 1}, Case{4, 3, 7}}) {
    Restart(5);
    TeamMatch_Script* m = QuietMatch();
    FieldPlayer_Script* f = m->teamPlayers[5];
    f->BallPossesion(true);
    m->scriptedDice = {99};  // nobody stops the forward's shot
    // The result is passed in directly, so the only roll queued is the one for stopping the shot.
    m->theBall->StartCoroutine(m->theBall->ShootTheBall(f->pitch(), true, c.result));
    // Until the shot is settled (a goal or an out gives play back to the keeper, who would go on).
    for (int fr = 0; fr < 8 * kFps && (m->theBall->shotInPlay || m->theBall->ballState != "Stop" ||
                                       !m->ballOwner);
         ++fr) {
      Frames(1);
      // Held down after every frame, since settling the shot can switch play on again and the
      // receiver would then move the ball before the checks.
      m->gameRunning = false;
    }
    EXPECT_EQ(m->playersScores[c.counter], 1) << c.result;
    for (int k = 0; k < 4; ++k) {
      if (k != c.counter) {
        EXPECT_EQ(m->playersScores[k], 0) << c.result;
      }
    }
    EXPECT_EQ(m->rivalsScores, (std::array<int, 4>{0, 0, 0, 0}));
    ASSERT_NE(m->ballOwner, nullptr) << c.result;
    EXPECT_TRUE(m->ballOwner->rivalPlayer);
    EXPECT_EQ(m->ballOwner->position, c.receiver) << c.result;
    EXPECT_FALSE(m->theBall->shotInPlay);
    EXPECT_FALSE(m->theBall->shootingBall.get()) << "the shot ball is gone";
    std::string want;
    // Builds the label's text, one counter to a line: for counter 2 it is 0, 0, 1, 0, each
    // followed by a line break.
    for (int k = 0; k < 4; ++k) want += (k == c.counter ? "1" : "0") + std::string("\n");
    EXPECT_EQ(m->scoresTxt[0].get()->text(), want);
  }
}

TEST_F(TeamMatchTest, APostWhoseDefenderIsSentOffReboundsToTheOther) {
  TeamMatch_Script* m = QuietMatch();
  // Both the side's list and the player's own flag are set, as a real sending-off leaves them.
  m->rivalPlayerBan[0] = true;
  m->rivalPlayers[0]->banned = true;
  FieldPlayer_Script* f = m->teamPlayers[6];
  f->BallPossesion(true);
  m->scriptedDice = {99};
  // Result 2 would send the rebound to defender 0, as the table of the previous test shows; with
  // him gone it must reach defender 1.
  m->theBall->StartCoroutine(m->theBall->ShootTheBall(f->pitch(), true, 2));
  Seconds(5);
  ASSERT_NE(m->ballOwner, nullptr);
  EXPECT_EQ(m->ballOwner, m->rivalPlayers[1]);
}

// ---- A whole match ----

struct Played {
  // Copied out of the match, because the second run restarts the engine before the two are
  // compared.
  std::vector<std::string> log;
  int goalsFor, goalsAgainst;
};

TEST_F(TeamMatchTest, AWholeMatchPlaysToASavedResultAndTheSameSeedPlaysItAgain) {
  const auto play = [&](uint64_t seed) {
    Restart(seed);
    TeamMatchSquads s;
    s.playersString = team::WriteFormation(Squad(0, 0));
    s.rivalsString = team::WriteFormation(Squad(8, 3));
    OpenMatch(s);
    TeamMatch_Script* m = M();
    Played p;
    // Steps by whole seconds, so it stops within a second of the whistle, while the match scene is
    // still open and m can be read. The limit of 400 s keeps a match that never ends from hanging
    // the test.
    for (int sec = 0; sec < 400 && !m->finalWhistle; ++sec) Seconds(1);
    EXPECT_TRUE(m->finalWhistle);
    p.log = m->eventLog;
    p.goalsFor = m->PlayersGoals();
    p.goalsAgainst = m->RivalsGoals();
    return p;
  };
  const Played a = play(11);
  // What a match is made of.
  for (const char* what : {"kick-off", "pass ", "duel ", "shot ", "time up", "final "})
    EXPECT_GT(Count(a.log, what), 0) << what;

  // The result in the stored records, then the way back to the team screen.
  const GameData stored = Stored();
  EXPECT_EQ(stored.matchesPlayed, 1);
  // Exactly one of the three outcomes is counted; the lines below tie it to the goals.
  EXPECT_EQ(stored.matchesWon + stored.matchesLost + stored.matchesTied, 1);
  EXPECT_EQ(stored.matchesWon, a.goalsFor > a.goalsAgainst ? 1 : 0);
  EXPECT_EQ(stored.matchesLost, a.goalsFor < a.goalsAgainst ? 1 : 0);
  EXPECT_EQ(stored.cups, a.goalsFor > a.goalsAgainst ? 1 : 0);
  // Its cost is in the same save: the squad tired by 10 to 20 each at the whistle.
  for (int k = 0; k < 7; ++k) {
    // The squad started at 90, so a cost of 10 to 20 leaves 70 to 80.
    EXPECT_LE(stored.ch_Energy[k], 80) << k;
    EXPECT_GE(stored.ch_Energy[k], 70) << k;
  }
  Seconds(4);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "TeamManagementScene");
  Seconds(5);
  EXPECT_TRUE(engine::Log::Contains("TEAM PLAYER")) << "the after-match update ran";
  // Read again after the team screen has run its update: a cost charged a second time there would
  // lower these energies.
  const GameData after = Stored();
  for (int k = 0; k < 7; ++k)
    EXPECT_FLOAT_EQ(after.ch_Energy[k], stored.ch_Energy[k]) << "the team screen only shows it";

  const Played b = play(11);
  // Comparing the whole log catches a run that took another course and still ended with the same
  // score.
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.goalsFor, b.goalsFor);
  EXPECT_EQ(a.goalsAgainst, b.goalsAgainst);
}

TEST_F(TeamMatchTest, FoulsAndCardsHappenOverMatches) {
  int fouls = 0, goals = 0;
  // A single match may pass without a foul or a goal, so the counts are summed over three; fixed
  // seeds keep the outcome repeatable.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    Restart(seed);
    OpenMatch();
    TeamMatch_Script* m = M();
    for (int sec = 0; sec < 400 && !m->finalWhistle; ++sec) Seconds(1);
    fouls += Count(m->eventLog, "foul by");
    goals += Count(m->eventLog, "goal ");
    EXPECT_EQ(m->clockTxt.get()->text(), "پایان بازی");
  }
  EXPECT_GT(fouls, 0);
  EXPECT_GT(goals, 0);
}

// ---- Keys ----

TEST_F(TeamMatchTest, KeyBGivesTheFirstBallOnlyWithDeveloperTools) {
  OpenMatch();
  TeamMatch_Script* m = M();
  // Pressed one frame after opening, long before the 2.5 s opening ends, so no kick-off has given
  // anyone the ball.
  PressKey(engine::KeyCode::B);
  EXPECT_EQ(m->ballOwner, nullptr);
  SaveSystem::saveData2->developerTools = true;
  // Chooses the side and position the key will give the ball to, so the owner can be checked
  // exactly.
  m->startingRival = true;
  m->startingPlayer = 4;
  PressKey(engine::KeyCode::B);
  EXPECT_EQ(m->ballOwner, m->rivalPlayers[4]);
  // S saves the records.
  SaveSystem::saveData->cups = 9;
  PressKey(engine::KeyCode::S);
  EXPECT_EQ(Stored().cups, 9);
}

// ---- From matchmaking into the match ----

TEST_F(TeamMatchTest, MatchmakingNextStartsTheMatchWithBothSquads) {
  SaveSystem::LoadDailyGoalLeadeboard();
  auto& b = *SaveSystem::dailyGoalBoardList;
  // Every row carries the same squad, so the pictures below are known whichever rival matchmaking
  // picks. Only the number after "bot" and "ID" differs.
  for (int row = 0; row < 20; ++row) {
    SetText(b, DailyGoalGroup().names, row, "bot" + std::to_string(row));
    SetText(b, DailyGoalGroup().ids, row, "ID" + std::to_string(row));
    SetText(b, &LeaderboardList_Script::dlyGlTeamFormationString, row,
            team::WriteFormation(Squad(10, 4)));
  }
  SaveSystem::SaveDailyGoalLearderboard();
  engine::SceneManager::LoadSceneNow(kMatchMakingSceneName);
  // Leaves the loop as soon as the match scene is active, with 30 s as the limit.
  for (int sec = 0; sec < 30 && engine::SceneManager::activeSceneName() != kTeamMatchSceneName;
       ++sec)
    Seconds(1);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), kTeamMatchSceneName);
  TeamMatch_Script* m = M();
  // rfind from index 0 can match only at the start, so this tests the prefix and leaves the row
  // number open.
  EXPECT_EQ(m->rivalsName.rfind("bot", 0), 0u);
  EXPECT_EQ(m->playersName, "بازیکن من");
  EXPECT_EQ(m->rivalCharactersIcons[0].get()->sprite, m->charactersSprites[10]);
  EXPECT_EQ(m->rivalCharactersIcons[7].get()->sprite, m->gatekeepersSprites[4]);
  // The player's own side comes from the squad stored by Prepare, ids 0 to 6, so slot 6 shows
  // sprite 6.
  EXPECT_EQ(m->teamCharactersIcons[6].get()->sprite, m->charactersSprites[6]);
}

}  // namespace

// The match as a player sees it, drawn: the opening, then play with its messages, counters and
// top bar; every text Persian or a number on something behind it, no two buttons over each other.
TEST_F(TeamMatchTest, TheMatchAsDrawn) {
  test_support::LookSurface look;
  OpenMatch();
  // One second in, the opening screen, which stands for 2.5 s, is still up.
  Seconds(1);
  {
    SCOPED_TRACE("the opening");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("teammatch-opening");
  }
  // The times add up: the match is looked at about 11, 31 and 61 s after it opened.
  for (float t : {10.f, 20.f, 30.f}) {
    Seconds(t);
    SCOPED_TRACE("in play");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("teammatch-play");
  }
}
