// The first-run tutorial through the real run scene: the six steps in order with their levels,
// events and prompts, the failure path of each step, the movement reminder, the end with the
// saved flag and the obstacle ramp, the tuning given back afterwards, a process that ends in
// the middle of the tutorial, and the whole tutorial played on the keys on the real track, with
// its texts on one line each and clear of the buttons.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "tests/run/Autopilot.h"
#include "tests/run/RunSceneFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLayout.h"
#include "run/RunTemplates.h"
#include "run/TutorialManager_Script.h"
#include "tests/support/UiTaps.h"

using namespace engine;

namespace {

using test_support::Shown;

}  // namespace

class TutorialTest : public RunSceneTest {
 protected:
  // A new player's first run, started; the spawner stays off unless a test wants obstacles.
  GameLogic& FirstRun(bool spawner = false,
                      const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    GameLogic& gl = OpenRun([&](GameData& g, StableGameData& s) {
      g.tutorialPassed = false;
      if (edit) edit(g, s);
    });
    if (!spawner)
      if (auto* sp = gl.obsSpawnerScript.get()) sp->SetEnabled(false);
    gl.StartButton();
    RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
    return gl;
  }
  TutorialManager_Script& Tut(GameLogic& gl) { return *gl.tutorialManager.get(); }
  // Runs until the tutorial reaches `step`; returns the game seconds it took, or -1.
  float RunToStep(GameLogic& gl, int step, int limitFrames = 60 * 60) {
    const float t0 = Time::time;
    if (RunUntil([&] { return Tut(gl).tutorialStep >= step; }, limitFrames) < 0) return -1;
    return Time::time - t0;
  }
  std::vector<std::string> TutorialEvents() const {
    std::vector<std::string> out;
    for (const std::string& e : *analyticsEvents)
      if (e.rfind("Tutorial:", 0) == 0) out.push_back(e);
    return out;
  }
  GameData Stored() {
    GameData keep = *SaveSystem::saveData;
    StableGameData keep2 = *SaveSystem::saveData2;
    SaveSystem::LoadTheGame();
    GameData out = *SaveSystem::saveData;
    *SaveSystem::saveData = keep;
    *SaveSystem::saveData2 = keep2;
    return out;
  }
};

TEST_F(TutorialTest, AFirstRunGoesThroughStepsAToFInOrderAndSavesThePassedFlagAtTheEnd) {
  GameLogic& gl = FirstRun();
  TutorialManager_Script& t = Tut(gl);
  ChasingDanger_Script& chase = *gl.chasingDanger_Script.get();
  EXPECT_EQ(t.tutorialStep, 0);

  // Step A: everything held, the chase meter capped at 10, then the lane-change page at half speed.
  Engine::RunFrames(2);
  EXPECT_EQ(gl.movementControlLevel, 0);
  EXPECT_EQ(gl.obstacleControlLevel, 0);
  EXPECT_EQ(gl.health, 10);
  EXPECT_FLOAT_EQ(gl.generalSpeed, 10.6f);
  EXPECT_FALSE(gl.speedIncreaseAllowed);
  EXPECT_FALSE(gl.coinsAllowed);
  EXPECT_TRUE(chase.chaseLimit);
  EXPECT_FLOAT_EQ(chase.chaseLimitAmount, 10);
  ASSERT_GT(RunUntil([&] { return Time::timeScale == 0.5f; }, 200), 0);
  EXPECT_EQ(t.uiAnimation->currentState(), "StepA");
  EXPECT_TRUE(Shown(Handle<GameObject>(World::Get().Find("LanePrompt"))));
  ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 1; }, 60 * 9), 0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(t.uiAnimation->currentState(), "Return");
  EXPECT_FALSE(Shown(Handle<GameObject>(World::Get().Find("LanePrompt"))));
  ASSERT_GT(RunUntil([&] { return t.activateSaftyTimer; }, 60 * 3), 0);
  EXPECT_EQ(gl.obstacleControlLevel, 1);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleSpawnMethod, 0);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleIndexMax, 0);
  EXPECT_FLOAT_EQ(gl.obstacleSpawnTime, 0.7f);
  // Without a hit, step A ends 8 s later.
  EXPECT_NEAR(RunToStep(gl, 1), 8, 0.05f);
  EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"Tutorial:Step_A:Completed"});

  // Step B: the jump button pops in with its hint and the arrow blinks 7 times.
  EXPECT_EQ(gl.obstacleControlLevel, 0);
  ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 2; }, 60 * 3), 0);
  EXPECT_TRUE(Shown(t.buttonsInfo[0]));
  EXPECT_EQ(t.buttonsInfo[0]->text(), "با این دکمه از روی موانع بپر");
  EXPECT_TRUE(Shown(t.jumpButton));
  int blinks = 0;
  bool wasOn = false;
  ASSERT_GT(RunUntil(
                [&] {
                  const bool on = Shown(t.jumpBtnArrow);
                  blinks += on && !wasOn;
                  wasOn = on;
                  return t.activateSaftyTimer;
                },
                60 * 6),
            0);
  EXPECT_EQ(blinks, 7);
  EXPECT_FALSE(Shown(t.buttonsInfo[0]));
  EXPECT_EQ(gl.obsSpawnerScript->obstacleSpawnMethod, 2);
  EXPECT_NEAR(RunToStep(gl, 2), 7, 0.05f);

  // Step C: the slide button and its hint, the slide obstacles.
  ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 3; }, 60 * 4), 0);
  EXPECT_EQ(t.buttonsInfo[0]->text(), "با این دکمه از زیر موانع رد شو");
  EXPECT_TRUE(Shown(t.slideButton));
  ASSERT_GT(RunUntil([&] { return t.activateSaftyTimer; }, 60 * 6), 0);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleIndexMin, 2);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleIndexMax, 3);
  EXPECT_NEAR(RunToStep(gl, 3), 7, 0.05f);

  // Step D: the buttons go, the balls close in up to 75, the camera pans and zooms, then the dash.
  EXPECT_FALSE(Shown(t.jumpButton));
  EXPECT_FALSE(Shown(t.slideButton));
  EXPECT_FLOAT_EQ(chase.chaseLimitAmount, 75);
  EXPECT_FLOAT_EQ(chase.meterDecreaseRate, 10);
  const float size = Camera::main->orthographicSize;
  float minX = 0, minSize = size;
  ASSERT_GT(RunUntil(
                [&] {
                  minX = std::min(minX, Camera::main->transform().position().x);
                  minSize = std::min(minSize, Camera::main->orthographicSize);
                  return gl.movementControlLevel == 4;
                },
                60 * 12),
            0);
  EXPECT_EQ(t.uiAnimation->triggerHistory().back(), "StepB");
  EXPECT_TRUE(gl.canDash);
  EXPECT_GE(gl.dashMeterAmount, gl.dashMeterMax);
  EXPECT_LE(chase.chaseMeterAmount, 75.0f);
  Press(KeyCode::D);
  EXPECT_EQ(t.tutorialStep, 4);
  Engine::RunFrames(60 * 4);
  EXPECT_LE(minX, -5.0f);
  EXPECT_LE(minSize, 4.5f);
  EXPECT_FLOAT_EQ(Camera::main->transform().position().x, 0);
  EXPECT_FLOAT_EQ(Camera::main->orthographicSize, size);

  // Step E: nine coins fill the meter.
  ASSERT_GT(RunUntil([&] { return gl.coinsAllowed; }, 60 * 10), 0);
  EXPECT_EQ(gl.dashMeterMax, 9);
  EXPECT_EQ(gl.obstacleRewardChance, 80);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleSpawnMethod, 4);
  EXPECT_EQ(gl.movementControlLevel, 3);
  Engine::RunFrames(60);
  gl.FillingDashMeter(9);
  EXPECT_EQ(t.tutorialStep, 5);

  // Step F: the two hints, then the dash opens the end.
  ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 4; }, 60 * 10), 0);
  EXPECT_EQ(t.dashBtnInfo[0]->text(), "میتونی دوباره از شتاب استفاده کنی");
  Press(KeyCode::D);
  EXPECT_EQ(t.tutorialStep, 6);
  EXPECT_EQ(gl.health, 2);
  EXPECT_EQ(gl.movementControlLevel, 6);
  EXPECT_FALSE(chase.chaseLimit);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleSpawnMethod, 1);
  EXPECT_EQ(gl.obsSpawnerScript->obstacleIndexMax, 5);

  // 3 s later the flag is set under the control screen, and saved 6 s after that.
  EXPECT_GT(RunUntil([&] { return SaveSystem::saveData->tutorialPassed; }, 60 * 4), 170);
  EXPECT_LT(chase.chaseMeterAmount, 5.0f);  // drained at the end
  EXPECT_TRUE(Shown(t.controlSchemeScreen));
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_FALSE(Stored().tutorialPassed);
  ASSERT_GT(RunUntil([&] { return Stored().tutorialPassed; }, 60 * 16), 0);
  EXPECT_FALSE(Shown(t.controlSchemeScreen));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(gl.playerScript_A->vulnarable);
  EXPECT_EQ(TutorialEvents(),
            (std::vector<std::string>{"Tutorial:Step_A:Completed", "Tutorial:Step_B:Completed",
                                      "Tutorial:Step_C:Completed", "Tutorial:Step_D:Completed",
                                      "Tutorial:Step_E:Completed", "Tutorial:Step_F:Completed"}));

  // The obstacle ramp: power-ups after 6 s, key items 10 s later, sliding rivals 10 s after that.
  EXPECT_EQ(gl.obstacleControlLevel, 1);
  EXPECT_NEAR(RunUntil([&] { return gl.obstacleControlLevel == 2; }, 60 * 7) / 60.0f, 6, 0.05f);
  EXPECT_NEAR(RunUntil([&] { return gl.obstacleControlLevel == 3; }, 60 * 11) / 60.0f, 10, 0.05f);
  EXPECT_NEAR(RunUntil([&] { return gl.obstacleControlLevel == 6; }, 60 * 11) / 60.0f, 10, 0.05f);
}

TEST_F(TutorialTest, AHitInEachStepResetsItsSafetyCountSendsItsFailedEventAndCostsNoLife) {
  struct Case {
    int step;
    const char* failed;  // nullptr: no failed event for that step
  };
  for (const Case c : {Case{0, "Tutorial:Step_A:Failed"}, Case{1, "Tutorial:Step_B:Failed"},
                       Case{2, "Tutorial:Step_C:Failed"}, Case{3, "Tutorial:Step_D:Failed"},
                       Case{4, nullptr}, Case{5, nullptr}}) {
    SCOPED_TRACE(c.step);
    TearDown();
    SetUp();
    GameLogic& gl = FirstRun();
    TutorialManager_Script& t = Tut(gl);
    if (c.step > 0) {
      ASSERT_GE(RunToStep(gl, std::min(c.step, 3)), 0);
    }
    if (c.step >= 4) {  // past step D by its dash, and into F by the meter
      ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 4; }, 60 * 15), 0);
      Press(KeyCode::D);
      ASSERT_GT(RunUntil([&] { return gl.coinsAllowed; }, 60 * 10), 0);
      if (c.step == 5) gl.FillingDashMeter(9);
    } else {
      ASSERT_GT(RunUntil([&] { return t.activateSaftyTimer || c.step == 3; }, 60 * 20), 0);
      Engine::RunFrames(90);
    }
    ASSERT_EQ(t.tutorialStep, c.step);
    gl.playerScript_A->vulnarable = true;
    RunTemplates::Spawn("Barrier", gl.activeLane, gl.player_Script->transform().position().x + 1);
    ASSERT_LT(t.saftyTimer, 6.6f);
    ASSERT_GT(RunUntil([&] { return t.saftyTimer > 6.6f; }, 120), 0) << "no hit";
    EXPECT_EQ(gl.health, 10);
    EXPECT_EQ(t.tutorialStep, c.step);  // the step goes on: it must be run again without a hit
    EXPECT_FALSE(gl.gameOver);
    if (c.failed) {
      EXPECT_TRUE(Sent(c.failed));
    } else {
      EXPECT_EQ(SentWithPrefix("Tutorial:Step_"), c.step == 4 ? 4 : 5) << "no failed event";
    }
    if (c.step <= 2) {
      // The count starts again: the step does not end before 7 s without a hit.
      const float took = RunToStep(gl, c.step + 1);
      EXPECT_GE(took, 6.9f);
      EXPECT_LE(took, 7.1f);
    }
  }
}

TEST_F(TutorialTest, TheMovementReminderShowsAtMostTwiceInStepEAndNeverAfterTheEnd) {
  GameLogic& gl = FirstRun();
  TutorialManager_Script& t = Tut(gl);
  ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 4; }, 60 * 60), 0);
  Press(KeyCode::D);
  ASSERT_GT(RunUntil([&] { return t.reminderAllowed; }, 60 * 10), 0);
  auto reminders = [&] {
    const auto& h = t.uiAnimation->triggerHistory();
    return std::count(h.begin(), h.end(), std::string("StepC"));
  };
  // A lane change puts the reminder off.
  Engine::RunFrames(60 * 5);
  Press(KeyCode::W);
  Engine::RunFrames(60 * 5);
  EXPECT_EQ(reminders(), 0);
  Engine::RunFrames(60 * 2);
  EXPECT_EQ(reminders(), 1);
  EXPECT_TRUE(Shown(Handle<GameObject>(World::Get().Find("LaneReminder"))));
  Engine::RunFrames(60 * 30);
  EXPECT_EQ(reminders(), 2);

  // A fresh run whose reminder is pending when step F switches it off: it stays off.
  TearDown();
  SetUp();
  GameLogic& gl2 = FirstRun();
  TutorialManager_Script& t2 = Tut(gl2);
  ASSERT_GT(RunUntil([&] { return gl2.movementControlLevel == 4; }, 60 * 60), 0);
  Press(KeyCode::D);
  ASSERT_GT(RunUntil([&] { return t2.reminderAllowed; }, 60 * 10), 0);
  Engine::RunFrames(60 * 6 + 5);  // the first reminder shows; it would come back 6 s later
  ASSERT_EQ(std::count(t2.uiAnimation->triggerHistory().begin(),
                       t2.uiAnimation->triggerHistory().end(), std::string("StepC")),
            1);
  gl2.FillingDashMeter(9);
  ASSERT_GT(RunUntil([&] { return gl2.movementControlLevel == 4; }, 60 * 10), 0);
  Press(KeyCode::D);
  Engine::RunFrames(60 * 40);
  EXPECT_FALSE(t2.reminderAllowed);
  EXPECT_EQ(std::count(t2.uiAnimation->triggerHistory().begin(),
                       t2.uiAnimation->triggerHistory().end(), std::string("StepC")),
            1);
}

TEST_F(TutorialTest, TheEndGivesBackTheRunsOwnTuningTalentTwoDiscountIncluded) {
  struct Case {
    const char* name;
    int talent;
  };
  for (const Case c : {Case{"no talent", 0}, Case{"talent 2", 2}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GameLogic& gl = FirstRun(false, [&](GameData& g, StableGameData& s) {
      g.talentID = c.talent;
      s.obstacleRewardChance = 47;
      s.chasingDangerSpeed = 1.44f;
    });
    const int meterBefore = gl.dashMeterMax;
    const GameData& g = *SaveSystem::saveData;
    EXPECT_EQ(
        meterBefore,
        g.dashMeterMax - (c.talent == 2 ? SaveSystem::saveData2->talentDashMeterDiscount : 0));
    ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 4; }, 60 * 60), 0);
    Press(KeyCode::D);
    ASSERT_GT(RunUntil([&] { return gl.coinsAllowed; }, 60 * 10), 0);
    EXPECT_EQ(gl.dashMeterMax, 9);
    gl.FillingDashMeter(9);
    ASSERT_GT(RunUntil([&] { return gl.movementControlLevel == 4; }, 60 * 10), 0);
    Press(KeyCode::D);
    ASSERT_GT(RunUntil([&] { return SaveSystem::saveData->tutorialPassed; }, 60 * 4), 0);
    EXPECT_EQ(gl.dashMeterMax, meterBefore);
    EXPECT_EQ(gl.obstacleRewardChance, 47);
    EXPECT_FLOAT_EQ(gl.chasingDanger_Script->meterDecreaseRate, 1.44f);
  }
}

TEST_F(TutorialTest, APassedPlayerGetsNoTutorialAndTheObstacleRangeMayGrow) {
  GameLogic& gl = OpenRun();
  gl.StartButton();
  RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  EXPECT_EQ(Tut(gl).tutorialStep, 6);
  EXPECT_TRUE(gl.obsSpawnerScript->difficultyIncreaseAllowed);
  Engine::RunFrames(60 * 3);
  EXPECT_EQ(gl.movementControlLevel, 6);
  EXPECT_EQ(gl.obstacleControlLevel, 6);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(TutorialEvents().empty());
}

TEST_F(TutorialTest, AProcessEndedMidTutorialStartsItAgainAtTheNextRunAndKeepsTheRest) {
  GameLogic& gl = FirstRun(false, [](GameData& g, StableGameData&) {
    g.totalCoin = 321;
    g.totalGem = 12;
  });
  ASSERT_GE(RunToStep(gl, 2, 60 * 120), 0);
  SaveSystem::SaveTheGame();  // whatever the run saved by now
  // The process ends here: a new one reads the save file.
  Relaunch(2);
  GameLogic::instance = nullptr;
  SaveSystem::LoadTheGame();
  EXPECT_FALSE(SaveSystem::saveData->tutorialPassed);
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 321);
  EXPECT_EQ(SaveSystem::saveData->totalGem, 12);

  RegisterGameScenes();
  SceneManager::LoadSceneNow("MainScene");
  Engine::RunFrames(1);
  GameLogic* again = GameLogic::instance;
  ASSERT_NE(again, nullptr);
  again->StartButton();
  RunUntil([&] { return again->gameState == GameState::Playing; }, 400);
  EXPECT_EQ(again->tutorialManager->tutorialStep, 0);
  ASSERT_GT(RunUntil([&] { return Time::timeScale == 0.5f; }, 200), 0);
  EXPECT_EQ(again->tutorialManager->uiAnimation->currentState(), "StepA");
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 321);
}

// The whole tutorial on the real track, played with the keys: the spawner's ranges and lane rules
// of each step leave a way through, and the coins of step E fill the dash meter.
TEST_F(TutorialTest, APlayerOnTheKeysGetsThroughEveryStepOnTheRealTrack) {
  GameLogic& gl = FirstRun(true);
  TutorialManager_Script& t = Tut(gl);
  Autopilot pilot;
  std::vector<int> steps{t.tutorialStep};
  int lowestHealth = 10;
  const int took = RunUntil(
      [&] {
        pilot.Step();
        if (t.tutorialStep != steps.back()) steps.push_back(t.tutorialStep);
        if (t.tutorialStep > 0 && t.tutorialStep < 6)
          lowestHealth = std::min(lowestHealth, gl.health);
        // The stored flag follows the record's (read back only once the record has it).
        return (SaveSystem::saveData->tutorialPassed && Stored().tutorialPassed) || gl.gameOver;
      },
      60 * 240);
  ASSERT_GT(took, 0) << "stuck in step " << t.tutorialStep;
  EXPECT_FALSE(gl.gameOver);
  EXPECT_EQ(lowestHealth, 10) << "a hit in the steps costs no life";
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  std::vector<std::string> completed;
  for (const std::string& e : TutorialEvents())
    if (e.find(":Completed") != std::string::npos) completed.push_back(e);
  EXPECT_EQ(completed,
            (std::vector<std::string>{"Tutorial:Step_A:Completed", "Tutorial:Step_B:Completed",
                                      "Tutorial:Step_C:Completed", "Tutorial:Step_D:Completed",
                                      "Tutorial:Step_E:Completed", "Tutorial:Step_F:Completed"}));
  EXPECT_GE(gl.coinsCollected, 9);
}

// What the tutorial writes on screen stays readable through a whole keyboard run: every text fits
// its line, and no action button shown at the same time lies over a text that is shown.
TEST_F(TutorialTest, ItsTextsFitTheirLinesAndNoButtonCoversThem) {
  for (const bool swipe : {false, true}) {
    SCOPED_TRACE(swipe ? "full-swipe control" : "on-screen buttons");
    TearDown();
    SetUp();
    GameLogic& gl =
        FirstRun(true, [&](GameData&, StableGameData& s) { s.fullSwipeControl = swipe; });
    TutorialManager_Script& t = Tut(gl);
    const std::vector<std::string> names{
        "LanePromptText",     "LanePromptKeys",     "DashPromptText",     "DashPromptHint",
        "LaneReminderText",   "ButtonsInfo0",       "ButtonsInfo1",       "DashBtnInfo0",
        "DashBtnInfo1",       "ControlSchemeTitle", "ControlSchemeLanes", "ControlSchemeJump",
        "ControlSchemeSlide", "ControlSchemeDash"};
    std::vector<Label*> labels;
    for (Label* l : World::Get().FindObjectsOfType<Label>(true))
      if (std::find(names.begin(), names.end(), l->gameObject()->name) != names.end())
        labels.push_back(l);
    ASSERT_EQ(labels.size(), names.size());
    auto buttonRect = [](const Handle<GameObject>& h) -> std::optional<UIElement::Rect> {
      GameObject* g = h.get();
      if (!g || !g->activeInHierarchy() || g->transform().localScale.x < 0.99f) return std::nullopt;
      if (auto* e = g->GetComponent<Button>()) return e->CanvasRect();
      if (auto* e = g->GetComponent<Image>()) return e->CanvasRect();
      return std::nullopt;
    };
    std::set<std::string> seen, wrapped, covered;
    // A label's lines are laid out once for each text, size and width it shows with.
    std::map<std::tuple<std::string, float, float>, LayoutResult> layouts;
    auto layoutOf = [&](const Label& l) -> const LayoutResult& {
      const auto key = std::make_tuple(l.text(), static_cast<float>(l.fontSize), l.size.x);
      auto it = layouts.find(key);
      if (it == layouts.end()) {
        TextStyle style;
        style.fontSize = l.fontSize;
        style.boxWidth = l.size.x;
        it = layouts.emplace(key, LayoutText(l.text(), style)).first;
      }
      return it->second;
    };
    Autopilot pilot;
    RunUntil(
        [&] {
          pilot.Step();
          const std::vector<std::optional<UIElement::Rect>> buttons{
              buttonRect(t.jumpButton), buttonRect(t.slideButton), buttonRect(gl.dashButton)};
          for (Label* l : labels) {
            const std::string& name = l->gameObject()->name;
            const LayoutResult& layout = layoutOf(*l);
            if (layout.lines.size() > 1) wrapped.insert(name + ": " + l->text());
            if (!l->gameObject()->activeInHierarchy() || l->text().empty()) continue;
            if (l->gameObject()->transform().localScale.x < 0.99f) continue;
            seen.insert(name);
            // Where the glyphs are: the line's width at the label's alignment.
            const UIElement::Rect r = l->CanvasRect();
            const float w = layout.lines.empty() ? r.w : std::min(r.w, layout.lines[0].width);
            const float x = l->alignment == Label::Align::Right    ? r.x + r.w - w
                            : l->alignment == Label::Align::Center ? r.x + (r.w - w) / 2
                                                                   : r.x;
            for (const auto& b : buttons)
              if (b && x < b->x + b->w && b->x < x + w && r.y < b->y + b->h && b->y < r.y + r.h)
                covered.insert(name + ": " + l->text());
          }
          return (SaveSystem::saveData->tutorialPassed && Stored().tutorialPassed) || gl.gameOver;
        },
        60 * 240);
    EXPECT_TRUE(wrapped.empty()) << *wrapped.begin();
    EXPECT_TRUE(covered.empty()) << *covered.begin();
    const std::string layout = swipe ? "1" : "0";
    for (const std::string& must :
         {std::string("LanePromptText"), std::string("DashPromptText"), "ButtonsInfo" + layout,
          "DashBtnInfo" + layout, std::string("ControlSchemeJump")})
      EXPECT_TRUE(seen.count(must)) << must << " never shown";
  }
}
