// The in-run display through the real scene: prompts, hearts, the card and rival-goal alert, the
// revive offer's timeline, scenery change, counters, the mission banner and the goal feedback;
// and what a screenshot of the prompts and the revive offer shows.
#include <cmath>
#include <cstdlib>

#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/text/TextLayout.h"
#include "core/MissionManager_Script.h"
#include "run/PostGoalEffects_Script.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"
#include "tests/run/RunSceneFixture.h"
#include "engine/text/NumberText.h"
#include "tests/support/LookedAtSurface.h"

using engine::Engine;
using engine::GameObject;

namespace {

// Frame counts below are seconds times this, so the timings hold for a step of 1/60 s per frame.
constexpr int kFps = 60;

// Gives -1 for a missing object, a scale no check here expects, so the test fails with a value
// instead of crashing on null.
float ScaleOf(GameObject* g) {
  return g ? g->transform().localScale.x : -1;
}

// Frames (relative to `from`) at which `name` was played.
std::vector<int> PlayFrames(const std::string& name, int from) {
  // Offsets make timings readable: with `from` at 500, a play at frame 542 comes out as 42. Plays
  // before `from` are dropped, so a sound used earlier in the test does not count.
  std::vector<int> out;
  for (const auto& e : engine::Audio::Recorded())
    if (e.kind == engine::SoundEvent::Kind::Play && e.name == name && e.frame >= from)
      out.push_back(e.frame - from);
  return out;
}

// Walks the record backwards and skips events that are not plays. The result is empty when nothing
// has been played.
std::string LastSound() {
  const auto& rec = engine::Audio::Recorded();
  for (auto it = rec.rbegin(); it != rec.rend(); ++it)
    if (it->kind == engine::SoundEvent::Kind::Play) return it->name;
  return {};
}

class DisplayTest : public RunSceneTest {
 protected:
  // Dereferences the manager without a check, so the run must be open before this is called.
  UI_Manager& Ui(GameLogic& gl) { return *gl.uiManager.get(); }
};

struct PromptRow {
  int id;
  const char* text;
  const char* icon;  // promptIconSprites entry shown, or null when the icon is left as it was
  bool glow;
  const char* sound;
};

TEST_F(DisplayTest, EveryPromptShowsItsIconTextGlowAndSoundThenShrinksAway) {
  // Each row sits at the index equal to its prompt id; the check after the loop relies on that
  // when it reads `rows[10]`.
  const PromptRow rows[] = {
      {0, "کافی نداری", "PromptIconWatch", false, "Error1"},
      {1, "کافی نداری", "PromptIconMultiplier", false, "Error1"},
      {2, "کافی نداری", "PromptIconHeart", false, "Error1"},
      {3, "آهنربا", "PromptIconMagnet", true, "Upgrade1"},
      {4, "سپر محافظ", "PromptIconShield", true, "Upgrade1"},
      {5, "سکه دوبرابر", "PromptIconCoinX2", true, "Upgrade1"},
      {6, "+ 120", "PromptIconCoin", true, "Upgrade1"},
      {7, "+ 3", "PromptIconGem", true, "Upgrade1"},
      {8, "+ 2", "PromptIconToken", true, "Upgrade1"},
      {9, "+ 1", "PromptIconTicket", true, "Upgrade1"},
      {10, "سپر <color=red>از بین رفت!</color>", "PromptIconShield", false, "Error1"},
  };
  GameLogic& gl = OpenRun();
  // Prompts 6 to 9 print these amounts, so they are set before the first prompt: 120 becomes "+
  // 120" in row 6.
  Snowball_Script& snow = *gl.snowballScript.get();
  snow.bearCoinReward = 120;
  snow.bearGemReward = 3;
  snow.bearTokenReward = 2;
  snow.bearTicketReward = 1;
  UI_Manager& ui = Ui(gl);
  for (const PromptRow& r : rows) {
    SCOPED_TRACE("prompt " + std::to_string(r.id));
    ui.PromptBoxShowsUp(r.id);
    // No frame has run since the call, so sound, text, icon and glow must all be set inside it;
    // the growth from scale 0 is what takes time.
    EXPECT_EQ(LastSound(), r.sound);
    // The label may carry invisible direction marks; they are removed here so the table can hold
    // plain text. Colour tags stay, as in row 10.
    EXPECT_EQ(engine::WithoutDirectionMarks(ui.promptText->text()), r.text);
    EXPECT_EQ(ui.promptIcon->sprite, r.icon);
    EXPECT_EQ(ui.spinningGlow->activeSelf(), r.glow);
    EXPECT_EQ(ScaleOf(ui.promptBox.get()), 0);
    Engine::RunFrames(kFps);  // grown by 0.4 s, still up until 1.4 s
    EXPECT_NEAR(ScaleOf(ui.promptBox.get()), 1, 0.01f);
    EXPECT_NEAR(ScaleOf(ui.shieldBreakSign.get()), r.id == 10 ? 1 : 0, 0.01f);
    Engine::RunFrames(kFps);  // shrunk away after 1.4 s + 0.4 s
    EXPECT_NEAR(ScaleOf(ui.promptBox.get()), 0, 0.01f);
  }
  // Outside the table: no icon or text change, the sound by the sign of the id.
  ui.PromptBoxShowsUp(-1);
  EXPECT_EQ(LastSound(), "Error1");
  ui.PromptBoxShowsUp(11);
  EXPECT_EQ(LastSound(), "Upgrade1");
  // Still the text of prompt 10, the last one in the table, because neither -1 nor 11 wrote a new
  // one.
  EXPECT_EQ(ui.promptText->text(), rows[10].text);
}

TEST_F(DisplayTest, HeartsFollowTheLivesOneFrameLater) {
  // `shown` is the count the display last drew and `health` the new one. On a loss the hearts from
  // `health` up to `shown - 1` turn black; on a gain those from `shown` up to `health - 1` pop
  // white.
  struct Case {
    int shown, health;
    std::vector<int> black;   // hearts that turn black
    std::vector<int> popped;  // hearts that pop white
    int shownAfter;
  };
  // For example 2 to 0 blackens hearts 0 and 1, and 1 to 2 pops heart 1 alone. In the last case a
  // health of 3 is refused: no heart changes, the count stays at 1 and a message is logged.
  const Case cases[] = {
      {2, 1, {1}, {}, 1},    {2, 0, {0, 1}, {}, 0}, {1, 0, {0}, {}, 0}, {0, 1, {}, {0}, 1},
      {0, 2, {}, {0, 1}, 2}, {1, 2, {}, {1}, 2},    {2, 2, {}, {}, 2},  {1, 3, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.health));
    GameLogic& gl = OpenRun();
    UI_Manager& ui = Ui(gl);
    // Grey is neither the black nor the white tested below, so a heart that the update leaves
    // alone matches neither colour.
    for (auto& h : ui.hearts) h->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
    ui.livesLastAmnt = c.shown;
    gl.health = c.health;
    ui.UpdateLives();
    EXPECT_EQ(ui.livesLastAmnt, c.shown) << "nothing happens before the next frame";
    // 33 frames, a little over half a second, cover the frame of delay and the colour change that
    // follows it.
    Engine::RunFrames(kFps / 2 + 3);
    for (int i = 0; i < 3; ++i) {
      const bool black = std::count(c.black.begin(), c.black.end(), i) > 0;
      const bool popped = std::count(c.popped.begin(), c.popped.end(), i) > 0;
      const engine::Color col = ui.hearts[i]->color;
      // Compares both ways: a listed heart must be black, and an unlisted one must not be.
      EXPECT_EQ(col == (engine::Color{0, 0, 0, 1}), black) << "heart " << i;
      EXPECT_EQ(col == engine::Color::white(), popped) << "heart " << i;
    }
    EXPECT_EQ(ui.livesLastAmnt, c.shownAfter);
    if (c.health >= 3) {
      EXPECT_TRUE(engine::Log::Contains("Can't Show Health As Hearts!"));
    }
  }
}

TEST_F(DisplayTest, CardsAndRivalGoalsAlertWithTheirTextColourAndWhistle) {
  // A rival goal has no `sprite` because it shows the ball icon in place of the card picture.
  struct Case {
    bool card;
    int mistakes;
    const char* text;
    engine::Color color;
    const char* sound;
    const char* sprite;
  };
  // These fractions are 235/255 and 4/255, written out because the colour is compared with ==.
  const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
  const Case cases[] = {
      {true, 1, "کارت زرد!", yellow, "ShortWhistle", "YellowCard"},
      {true, 2, "کارت قرمز!", {1, 0, 0, 1}, "LongWhistle", "RedCard"},
      {false, 1, "گل برای حریف", yellow, "ShortWhistle", nullptr},
  };
  GameLogic& gl = StartRun();
  UI_Manager& ui = Ui(gl);
  GameObject* box = ui.cardMessageBox.get();
  // Taken before the first alert moves the box, so each case can check that it comes back to the
  // same height.
  const engine::Vec3 home = box->transform().localPosition;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int start = engine::Time::frameCount;
    ui.StartCoroutine(ui.CardAndRivalGoalAlert(c.card, c.mistakes));
    // 12 frames are the 0.2 s wait. The slide needs 18 and gets 20, which leaves two spare.
    Engine::RunFrames(12 + 20);  // 0.2 s, then the 0.3 s slide
    EXPECT_EQ(ui.cardMessage->text(), c.text);
    EXPECT_EQ(ui.cardMessage->color, c.color);
    // Counting from `start` matters because the first and third cases use the same whistle;
    // without it the third would find two.
    EXPECT_EQ(PlayFrames(c.sound, start).size(), 1u);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_NEAR(box->transform().localPosition.y, ui._TargetPosition.y, 0.5f);
    EXPECT_EQ(ui.cardImage->gameObject()->activeSelf(), c.card);
    EXPECT_EQ(ui.ballIcon->activeSelf(), !c.card);
    if (c.sprite) {
      EXPECT_EQ(ui.cardImage->sprite, c.sprite);
    }
    // The box stays for 1.3 s and leaves in 0.5 s, about 108 frames, plus a few for rounding.
    Engine::RunFrames(static_cast<int>((1.3f + 0.5f) * kFps) + 4);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_NEAR(box->transform().localPosition.y, home.y, 0.5f);
    Engine::RunFrames(3 * kFps);  // the pulse routine ends
  }
}

TEST_F(DisplayTest, UnderSlowMotionTheAlertSlidesInAtRealSpeedButStaysInGameTime) {
  GameLogic& gl = StartRun();
  UI_Manager& ui = Ui(gl);
  // At a tenth of the speed, the 0.2 s wait takes 2 s of real time, which is the 120 frames below.
  // A slide in game time would need another 180 frames, so reaching the target in 20 proves that
  // it uses real time.
  engine::Time::timeScale = 0.1f;
  ui.StartCoroutine(ui.CardAndRivalGoalAlert(true, 0));
  Engine::RunFrames(120 + 20);  // 0.2 s of game time, then 0.3 s of real time
  GameObject* box = ui.cardMessageBox.get();
  EXPECT_NEAR(box->transform().localPosition.y, ui._TargetPosition.y, 0.5f);
  // The 1.3 s stay lasts 13 real seconds at this scale, so after 10 the box must not have left
  // yet.
  Engine::RunFrames(10 * kFps);  // 10 s real = 1 s game: still up
  EXPECT_TRUE(box->activeSelf());
  EXPECT_NEAR(box->transform().localPosition.y, ui._TargetPosition.y, 0.5f);
}

TEST_F(DisplayTest, TheReviveOfferBuildsUpItsEightPartsOnItsTimeline) {
  GameLogic& gl = StartRun();
  UI_Manager& ui = Ui(gl);
  const int start = engine::Time::frameCount;
  ui.StartCoroutine(ui.ShowReviveScreen());
  // The coroutine runs up to its first wait inside `StartCoroutine`, so the screen is up and its
  // parts are shrunk before a frame passes.
  EXPECT_TRUE(ui.reviveScreen->activeSelf());
  EXPECT_EQ(ScaleOf(ui.reviveScreenElements[0].get()), 0);
  EXPECT_EQ(ui.reviveScreenElements[1]->transform().localScale.x, 0);
  EXPECT_EQ(ui.reviveScreenElements[1]->transform().localScale.y, 1)
      << "a width part keeps its height";
  // 120 frames reach past the last sound, due at frame 96, so the parts have finished growing.
  Engine::RunFrames(2 * kFps);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(ui.reviveScreenElements[i]->transform().localScale.x, 1, 0.01f) << i;
  // Sounds at 0, 0.7, 0.9, 1.3, 1.5 and 1.6 s (a frame of rounding either way).
  const std::vector<int> pops = PlayFrames("Pop1", start);
  const std::vector<int> clicks = PlayFrames("Click1", start);
  // The counts are asserted first because the loops below index both lists.
  ASSERT_EQ(pops.size(), 4u);
  ASSERT_EQ(clicks.size(), 2u);
  // The seconds times 60, split by sound: pops at 0, 0.7, 1.3 and 1.5 s, clicks at 0.9 and 1.6 s.
  const int wantPops[] = {0, 42, 78, 90}, wantClicks[] = {54, 96};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pops[i], wantPops[i], 2) << "pop " << i;
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(clicks[i], wantClicks[i], 2) << "click " << i;
}

TEST_F(DisplayTest, TheSceneryChangeSwapsTheScenesAndTellsTheMissions) {
  GameLogic& gl = StartRun([](GameData&, StableGameData& s) {
    // Mission 21 counts in slot 0 and mission 22 in slot 1, so each arrival shows up in its own
    // `firstInt`. A target of 5 keeps a single arrival from winning the mission.
    s.activeMission[21] = true;
    s.storageID[21] = 0;
    s.secondInt[0] = 5;
    s.activeMission[22] = true;
    s.storageID[22] = 1;
    s.secondInt[1] = 5;
  });
  // Two bare objects replace the scene's own environments, stadium first and snowy second, so the
  // swap can be read from their active flags.
  GameObject* stadium = GameObject::Create("StadiumScenery");
  GameObject* snowy = GameObject::Create("SnowyScenery");
  snowy->SetActive(false);
  gl.environments = {stadium, snowy};
  UI_Manager& ui = Ui(gl);
  ui.StartCoroutine(ui.ScenaryTransition("Snowy"));
  EXPECT_TRUE(ui.snowTransition->activeSelf());
  // After 46 frames the scenes have been swapped but the arrival is not counted yet; that comes
  // within the next 75 frames, by which time the transition is gone too.
  Engine::RunFrames(46);
  EXPECT_FALSE(stadium->activeSelf());
  EXPECT_TRUE(snowy->activeSelf());
  EXPECT_EQ(SaveSystem::saveData2->firstInt[0], 0);
  Engine::RunFrames(75);
  EXPECT_FALSE(ui.snowTransition->activeSelf());
  EXPECT_EQ(SaveSystem::saveData2->firstInt[0], 1) << "reached the snowy land";

  // Set by hand so the return to the stadium has something to clear. The flag must drop in the
  // call itself, before a frame runs.
  MissionManager_Script::instance->hasSnowball = true;
  ui.StartCoroutine(ui.ScenaryTransition("Stadium"));
  EXPECT_FALSE(MissionManager_Script::instance->hasSnowball);
  Engine::RunFrames(2 * kFps);
  EXPECT_TRUE(stadium->activeSelf());
  EXPECT_FALSE(snowy->activeSelf());
  EXPECT_EQ(SaveSystem::saveData2->firstInt[1], 1) << "back at the stadium";
  // An unknown scenery name must start neither transition.
  ui.StartCoroutine(ui.ScenaryTransition("Moon"));
  EXPECT_FALSE(ui.snowTransition->activeSelf());
  EXPECT_FALSE(ui.stadiumTransition->activeSelf());
}

TEST_F(DisplayTest, TheStartMovesTheCountersInAndShowsTheDashCoinsOnlyAfterTheTutorial) {
  GameLogic& gl = OpenRun();
  UI_Manager& ui = Ui(gl);
  // Read before the start, because the start moves this counter up by 100.
  const float coinY = ui.totalCoinsCounter->transform().localPosition.y;
  gl.StartButton();
  EXPECT_EQ(ScaleOf(ui.goalCounter.get()), 0);
  // 62 frames, just over a second: the coin counter has arrived while the goal counter is still
  // waiting.
  Engine::RunFrames(kFps + 2);
  EXPECT_FALSE(ui.totalCurrencies->activeSelf());
  EXPECT_NEAR(ui.totalCoinsCounter->transform().localPosition.y, coinY + 100, 0.5f);
  EXPECT_EQ(ScaleOf(ui.goalCounter.get()), 0) << "the goal counter pops at 1.8 s";
  Engine::RunFrames(kFps);  // 2 s after the scene started
  EXPECT_TRUE(ui.dashCoinCounter->activeSelf());
  // The label counts down what is missing from the dash meter: a maximum of 10 with 4 filled would
  // read 6.
  EXPECT_EQ(ui.dashCoinTxt->text(), std::to_string(gl.dashMeterMax - gl.dashMeterAmount));
  Engine::RunFrames(30);
  EXPECT_NEAR(ScaleOf(ui.goalCounter.get()), 1, 0.01f);
  EXPECT_NEAR(ScaleOf(ui.scoreCounter.get()), 1, 0.01f);

  // Three seconds is later than the moment the first run had its dash coins up, so a hidden
  // counter here is withheld and not merely late.
  GameLogic& first = OpenRun([](GameData& g, StableGameData&) { g.tutorialPassed = false; });
  Engine::RunFrames(3 * kFps);
  EXPECT_FALSE(Ui(first).dashCoinCounter->activeSelf());
}

TEST_F(DisplayTest, TheNameLabelShowsThePlayersNameAsItOpens) {
  // Mixes letters with Persian digits; the label is compared directly, so the name must arrive
  // unchanged.
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.playerName = "کاربر شماره ۴۲"; });
  Engine::RunFrames(10);
  EXPECT_EQ(Ui(gl).playerNameText->text(), "کاربر شماره ۴۲");
}

TEST_F(DisplayTest, AMissionWonInTheRunShowsItsBannerInRealTime) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData& s) {
    g.missionsPerDay = 3;  // what every launch sets
    // Mission 12 sits in slot 1 with a target of 1, so a single dash wins it. The same slot picks
    // the banner's text in `messageTexts[1]`.
    s.activeMission[12] = true;
    s.storageID[12] = 1;
    s.currentDayMissions[1] = 12;
    s.secondInt[1] = 1;
  });
  GameObject* banner = gl.missionMessage.get();
  ASSERT_NE(banner, nullptr);
  EXPECT_NEAR(banner->transform().localPosition.y, gl.missionTxtPos[0].y, 0.5f);
  const int start = engine::Time::frameCount;
  // With game time stopped, any part of the banner that waited on scaled time would never move.
  engine::Time::timeScale = 0;  // paused, the banner still plays
  MissionManager_Script::instance->DashTriggerMissions();
  const std::string text = MissionManager_Script::instance->messageTexts[1];
  EXPECT_EQ(gl.missionText[0]->text(), text);
  EXPECT_EQ(gl.missionText[1]->text(), text);
  EXPECT_EQ(LastSound(), "Heal2");
  Engine::RunFrames(kFps);
  EXPECT_NEAR(banner->transform().localPosition.y, gl.missionTxtPos[1].y, 0.5f);
  EXPECT_NEAR(ScaleOf(gl.missionCheckmark.get()), 0, 0.01f) << "the check mark waits 1 s";
  const std::vector<int> pickups = PlayFrames("Pickup1", start);
  ASSERT_EQ(pickups.size(), 1u);
  // The pickup sound comes with the check mark, one second after the win. The mark is therefore
  // still at 0 here, full at two seconds, and the banner is home again at three.
  EXPECT_NEAR(pickups[0], kFps, 1);
  Engine::RunFrames(kFps);
  EXPECT_NEAR(ScaleOf(gl.missionCheckmark.get()), 1, 0.01f);
  Engine::RunFrames(kFps + 5);
  EXPECT_NEAR(banner->transform().localPosition.y, gl.missionTxtPos[0].y, 0.5f);
}

TEST_F(DisplayTest, GoalsLaunchTheirFireworkAndTheGoalTalentsPayAfterASecond) {
  // Talent 6 is the one that pays 20 coins for a goal, the amount checked on the label and in the
  // coin count.
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.talentID = 6; });
  auto* fx = engine::World::Get().FindObjectOfType<PostGoalEffects_Script>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->talentRewardAmount->text(), engine::SignedText(20, true));
  const int coins = gl.coinsCollected;
  fx->SpawnPostGoalFX(0);  // no firework, the talent still pays
  EXPECT_EQ(fx->spawnedFX.get(), nullptr);
  // Two frames past the one second after which the reward is paid.
  Engine::RunFrames(kFps + 2);
  EXPECT_EQ(gl.coinsCollected, coins + 20);
  EXPECT_TRUE(fx->talentGoalReward->activeSelf());
  Engine::RunFrames(2 * kFps);
  EXPECT_FALSE(fx->talentGoalReward->activeSelf());

  // Launched one after another without a frame between, so `spawnedFX` must point at the newest
  // firework each time.
  for (auto [goals, sprite] : {std::pair{1, "FireworkSmall"}, std::pair{2, "FireworkMedium"},
                               std::pair{5, "FireworkLarge"}}) {
    fx->SpawnPostGoalFX(goals);
    GameObject* fw = fx->spawnedFX.get();
    ASSERT_NE(fw, nullptr);
    EXPECT_EQ(fw->GetComponent<engine::SpriteRenderer>()->sprite, sprite);
  }
  EXPECT_EQ(fx->uiAnimator->triggerHistory().back(), "Goal");
  // Each firework drifts left with the run and is gone past x = -40.
  engine::Handle<GameObject> last = fx->spawnedFX;
  // The higher speed carries the firework past the limit within the two seconds below.
  gl.generalSpeed = 40;
  Engine::RunFrames(2 * kFps);
  EXPECT_EQ(last.get(), nullptr);
  fx->FailedShotUIFX();
  EXPECT_EQ(fx->uiAnimator->triggerHistory().back(), "Fail");
}

// ---- screenshots ----

// Counts pixels inside a canvas rectangle (centre and half sizes in canvas units) that differ
// from the pixel at the rectangle's left edge: the drawn text and icon over the box.
int InkPixels(const engine::ImageRGBA& img, float cx, float cy, float hw, float hh) {
  // Canvas units map one to one to pixels, with the origin at the middle of a 1280 by 592 picture.
  // A centre of 100 with a half width of 130 gives columns 610 to 869. The rectangle is not
  // clipped, so it must lie inside the picture.
  const int x0 = static_cast<int>(640 + cx - hw), x1 = static_cast<int>(640 + cx + hw);
  // Canvas y grows upwards and picture rows grow downwards, hence the minus: a centre of 50 with a
  // half height of 30 gives rows 216 to 275.
  const int y0 = static_cast<int>(296 - cy - hh), y1 = static_cast<int>(296 - cy + hh);
  auto at = [&](int x, int y) { return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4]; };
  // Two pixels in from the edge at mid height. This spot must be bare box, since the other pixels
  // are measured against it.
  const uint8_t* ref = at(x0 + 2, (y0 + y1) / 2);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = at(x, y);
      // The three channel differences are summed, so slight shading does not count as ink: 20 in
      // each channel gives 60 and is ignored, 21 in each gives 63 and counts.
      if (std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 60) ++n;
    }
  return n;
}

// Decodes the UTF-8 sequence that starts at byte `i`, taking its length from the lead byte. The
// bytes D8 A2 give (0x18 << 6) | 0x22 = U+0622. `i` must be at the start of a complete sequence;
// neither is checked.
char32_t CodePointAt(const std::string& t, size_t i) {
  // Unsigned, so bytes from 0x80 up do not turn negative and pass the one-byte test.
  const unsigned char c = t[i];
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) return ((c & 0x1F) << 6) | (t[i + 1] & 0x3F);
  if ((c & 0xF0) == 0xE0) return ((c & 0x0F) << 12) | ((t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
  return ((c & 0x07) << 18) | ((t[i + 1] & 0x3F) << 12) | ((t[i + 2] & 0x3F) << 6) |
         (t[i + 3] & 0x3F);
}

// The label reads right to left (its first letter drawn rightmost) and its letters join (some
// letter is drawn in a joined form rather than standing alone).
void ExpectJoinedRightToLeft(const engine::Label& label) {
  engine::TextStyle style;
  style.fontSize = label.fontSize;
  const engine::LayoutResult r = engine::LayoutText(label.text(), style);
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_GT(r.glyphs.size(), 1u) << label.text();
  size_t first = 0;
  float maxX = 0;
  int joined = 0;
  const engine::Font* arabic = engine::FontSet::Default().Get(0);
  for (size_t i = 0; i < r.glyphs.size(); ++i) {
    const auto& g = r.glyphs[i];
    // `cluster` is the byte offset of the glyph's letter in `plainText`, so 0 marks the first
    // letter wherever it was drawn.
    if (g.cluster == 0) first = i;
    maxX = std::max(maxX, g.x);
    const char32_t c = CodePointAt(r.plainText, static_cast<size_t>(g.cluster));
    // `GlyphFor` gives the letter's standalone glyph, so a different index means that shaping
    // chose a joined form. Glyph indexes compare only within one font, hence the test for font 0.
    if (c >= 0x0600 && c <= 0x06FF && g.fontId == 0 && g.glyphIndex != arabic->GlyphFor(c))
      ++joined;
  }
  EXPECT_FLOAT_EQ(r.glyphs[first].x, maxX) << label.text() << ": the first letter is not rightmost";
  EXPECT_GT(joined, 0) << label.text() << ": every letter stands in its isolated form";
}

TEST_F(DisplayTest, ScreenshotsShowEveryPromptAndTheReviveOfferWithJoinedRightToLeftText) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 2; });
  Quiet(gl);
  gl.snowballScript->bearCoinReward = 250;
  UI_Manager& ui = Ui(gl);
  // The size must agree with the centre of 640 and 296 built into `InkPixels`.
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  const char* keep = std::getenv("VELKARA_DISPLAY_SHOTS");  // a folder to keep the pictures in
  // Reads the picture back from disk and decodes it, so the checks see what the saved file holds.
  // On failure it returns an empty image.
  auto shoot = [&](const std::string& name) {
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(engine::SaveScreenshot(&surface, file));
    if (keep)
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    // Reads at most 16 MiB.
    auto bytes = engine::ReadWholeFile(file, 16u << 20);
    auto png = bytes ? engine::DecodePng(*bytes) : std::nullopt;
    EXPECT_TRUE(png.has_value());
    return png ? *png : engine::ImageRGBA{};
  };
  // The text's position is relative to its box, so the two are added to find it on the canvas.
  const engine::Vec3 box = ui.promptBox->transform().localPosition;
  const engine::Vec3 text = ui.promptText->transform().localPosition;
  for (int id = 0; id <= 10; ++id) {
    SCOPED_TRACE("prompt " + std::to_string(id));
    ui.PromptBoxShowsUp(id);
    // 40 frames are 0.67 s: the box is fully grown at 0.4 s and starts to shrink at 1.4 s.
    Engine::RunFrames(40);
    const engine::ImageRGBA img = shoot("prompt-" + std::to_string(id));
    // An empty image has no pixels for `InkPixels` to index.
    if (img.width != 1280) continue;
    EXPECT_GT(InkPixels(img, box.x + text.x, box.y + text.y, 130, 30), 150) << "no text drawn";
    if (id < 6 || id > 9) ExpectJoinedRightToLeft(*ui.promptText.get());  // 6-9 are "+ n"
    // With the 40 before, 110 frames or 1.83 s, just past the 1.8 s at which the box is gone, so
    // the next prompt starts from a hidden box.
    Engine::RunFrames(70);
  }
  gl.StartCoroutine(gl.Death("Health", "playerBody", false), "Death");
  // `RunUntil` gives a positive number when the condition came true in time, here within 300
  // frames.
  ASSERT_GT(RunUntil([&] { return ui.reviveScreen->activeSelf(); }, 5 * kFps), 0);
  // The offer builds up for 1.6 s, so two seconds show it complete.
  Engine::RunFrames(2 * kFps);
  const engine::ImageRGBA img = shoot("revive-offer");
  const engine::Vec3 screen = ui.reviveScreen->transform().localPosition;
  // These parts carry a label of their own, which is looked up and checked below.
  for (int i : {0, 3, 4}) {
    GameObject* part = ui.reviveScreenElements[i].get();
    const engine::Vec3 p = part->transform().localPosition;
    EXPECT_GT(InkPixels(img, screen.x + p.x, screen.y + p.y, 100, 25), 100) << "revive part " << i;
    engine::Label* label = part->GetComponentInChildren<engine::Label>();
    ASSERT_NE(label, nullptr);
    ExpectJoinedRightToLeft(*label);
  }
  // The engine holds the address of `surface`, a local, so it is taken back before the surface
  // goes out of scope.
  Engine::SetRenderer(nullptr);
}

}  // namespace
