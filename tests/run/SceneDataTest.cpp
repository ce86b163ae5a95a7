// The run scene's data files as a designer may damage them: a scene that cannot read its data, or
// finds a value of the wrong kind, does not start (the error screen, naming the file and the
// field, stands in its place); a value that only falls back to its default says so in the log;
// and the balancing values a save file brings are used only when the developer panel's rules
// accept them.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "RunSceneFixture.h"
#include "engine/platform/Json.h"
#include "tests/support/DataCopy.h"
#include "core/TuningRules.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/ui/UIElement.h"
#include "tests/support/LookedAtSurface.h"

namespace fs = std::filesystem;
using engine::Json;
using test_support::DataCopy;

namespace {

// One row of the damage table: how a file is broken and what the failure sentence must then say.
// The row does not undo its damage; the test keeps the file's text and writes it back, so a row
// may cut, rewrite or even remove the file.
struct Damage {
  const char* name;
  const char* file;  // relative to the data folder
  std::function<void(const DataCopy&)> apply;
  const char* field;  // the field the sentence names ("" for none, null: not looked at)
  const char* problem;  // part of the sentence
};

// Built on the first call and kept for later ones. The rows go from broken text, through a file
// that is gone or holds the wrong top-level kind, to valid JSON in which one value has the wrong
// kind or a section is absent. A new row needs a problem text that is a literal part of the
// sentence, since it is searched for as a substring.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> cases = {
      {"MainSceneCutShort", "run/MainScene.json",
       [](const DataCopy& d) { d.CutAfter("run/MainScene.json", "\"lanesPos\": [[-8, 0.5"); },
       "gameLogic.lanesPos[0][2]", "is not valid JSON"},
      {"SpawnerCutShort", "run/spawner.json",
       [](const DataCopy& d) { d.CutAfter("run/spawner.json", "\"threeObsDelay\": "); },
       "spawner.threeObsDelay", "is not valid JSON"},
      {"TutorialCutShort", "run/tutorial.json",
       [](const DataCopy& d) {
         // Where the middle of the text falls depends on the file's length, so no particular field
         // can be expected. That is why this row's field is null, while the two cuts above end at
         // a known key and can name it.
         const std::string t = d.Read("run/tutorial.json");
         d.Write("run/tutorial.json", t.substr(0, t.size() / 2));
       },
       nullptr, "is not valid JSON"},
      {"MainSceneMissing", "run/MainScene.json",
       [](const DataCopy& d) { fs::remove(d.File("run/MainScene.json")); }, "",
       "cannot be read"},
      {"MainSceneNotAnObject", "run/MainScene.json",
       [](const DataCopy& d) { d.Write("run/MainScene.json", "[1, 2]"); }, "",
       "must hold an object, but holds array"},
      {"CoinValueIsText", "run/MainScene.json",
       [](const DataCopy& d) {
         // The sentence must give both the kind and the value that was found, here string "ten",
         // so a designer can search the file for it.
         d.Edit("run/MainScene.json", [](Json& j) { j["gameLogic"]["coinValue"] = "ten"; });
       },
       "gameLogic.coinValue", "must be a number, but holds string \"ten\""},
      {"TuningSpeedIsABoolean", "run/MainScene.json",
       [](const DataCopy& d) {
         // A boolean must not pass as a number: true is refused here and not read as a speed of 1.
         d.Edit("run/MainScene.json",
                [](Json& j) { j["gameLogic"]["tuning"]["generalSpeedMin"] = true; });
       },
       "gameLogic.tuning.generalSpeedMin", "must be a number, but holds boolean true"},
      {"LanePositionIsText", "run/MainScene.json",
       [](const DataCopy& d) {
         // List entries are named by their index from 0, so the second lane is reported as
         // lanesPos[1].
         d.Edit("run/MainScene.json", [](Json& j) { j["gameLogic"]["lanesPos"][1] = "middle"; });
       },
       "gameLogic.lanesPos[1]", "must be [x, y] or [x, y, z]"},
      {"SpawnerChanceIsText", "run/spawner.json",
       [](const DataCopy& d) {
         d.Edit("run/spawner.json", [](Json& j) { j["spawner"]["snowballChance"] = "often"; });
       },
       "spawner.snowballChance", "must be a number"},
      {"PieceDetectorSideIsText", "run/spawner.json",
       [](const DataCopy& d) {
         // Follows a path through two lists and down to a key, which must come out as
         // obstacles[0].detectors[0].above with both indexes in it.
         d.Edit("run/spawner.json",
                [](Json& j) { j["obstacles"][0]["detectors"][0]["above"] = "yes"; });
       },
       "obstacles[0].detectors[0].above", "must be true or false, but holds string \"yes\""},
      {"RivalSizeIsANumber", "run/spawner.json",
       [](const DataCopy& d) { d.Edit("run/spawner.json", [](Json& j) { j["rival"]["size"] = 2; }); },
       "rival.size", "must be [x, y], but holds number 2"},
      {"SpawnerSectionMissing", "run/spawner.json",
       [](const DataCopy& d) { d.Edit("run/spawner.json", [](Json& j) { j.erase("spawner"); }); },
       "spawner", "must be an object with the spawner's values"},
  };
  return cases;
}

class SceneDataTest : public RunSceneTest {
 protected:
  // The test framework makes a new fixture object for each test, so damage done through this
  // member in one test does not carry over to the next.
  DataCopy data;
};

// Takes the rows one after another within a single test: break the file, expect the load to fail
// with the right sentence, look at the error screen, mend the file and start the scene again.
// Mending at the end of a pass matters, because the next row relies on a whole data folder.
TEST_F(SceneDataTest, EveryDamagedFileKeepsTheRunFromStartingAndNamesFileAndField) {
  for (const Damage& c : Damages()) {
    SCOPED_TRACE(c.name);
    // Must be read before the damage is applied, since afterwards the text may be cut or the file
    // gone.
    const std::string original = data.Read(c.file);
    c.apply(data);
    WriteRecords();
    // Drops the lines of earlier rows, so the log check below can be met just by this load.
    engine::Log::ClearCaptured();
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("MainScene"));
    // Used only up to the next load, after which the failure is expected to be empty.
    const std::string& why = engine::SceneManager::failure();
    EXPECT_NE(why.find(data.File(c.file).string()), std::string::npos) << why;
    // Null is tested before the first character is read. A path such as gameLogic.coinValue must
    // appear as field "gameLogic.coinValue"; an empty path means the sentence must name no field
    // at all, as with a missing file; for null neither branch runs.
    if (c.field && *c.field) {
      EXPECT_NE(why.find(std::string("field \"") + c.field + "\""), std::string::npos) << why;
    } else if (c.field) {
      EXPECT_EQ(why.find("field \""), std::string::npos) << why;
    }
    EXPECT_NE(why.find(c.problem), std::string::npos) << why;
    EXPECT_TRUE(engine::Log::Contains("Scene \"MainScene\" not started: " + why));

    // Nothing of the run is left; the error screen stands in its place with the sentence.
    engine::Engine::RunFrames(3);
    // From the second row on, the pass before has left a started run behind, so this also shows
    // that a failed load clears away the old run and does not leave it playing under the error
    // screen.
    EXPECT_EQ(GameLogic::instance, nullptr);
    EXPECT_EQ(engine::World::Get().Find("GameLogic"), nullptr);
    EXPECT_EQ(engine::World::Get().Find("ObstacleSpawner"), nullptr);
    engine::GameObject* text = engine::World::Get().Find("DataErrorText");
    // Stops the test here if the text is absent, because the next line reads through the pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Label>()->text(), why);

    // Mended, the same scene starts again and the failure is gone.
    data.Write(c.file, original);
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("MainScene"));
    EXPECT_EQ(engine::SceneManager::failure(), "");
    engine::Engine::RunFrames(1);
    EXPECT_NE(GameLogic::instance, nullptr);
    EXPECT_EQ(engine::World::Get().Find("DataErrorText"), nullptr);
  }
}

// The counterpart to the damaged rows: with the copy left untouched, the load must succeed and log
// no fault. Without it, a reader that complained about good data could go unnoticed.
TEST_F(SceneDataTest, TheShippedDataStartsTheRunWithoutAFault) {
  WriteRecords();
  engine::Log::ClearCaptured();
  EXPECT_TRUE(engine::SceneManager::LoadSceneNow("MainScene"));
  EXPECT_FALSE(engine::Log::Contains("Data file fault"));
}

TEST_F(SceneDataTest, AValueThatFallsBackToItsDefaultSaysSoOnce) {
  // Here the scene does start. The line is the part of the log text to be counted, and check looks
  // at the value the started run really uses, so a message without the matching correction fails
  // too.
  struct Fallback {
    const char* name;
    std::function<void(const DataCopy&)> apply;
    const char* line;
    std::function<void(GameLogic&)> check;
  };
  const std::vector<Fallback> cases = {
      {"ColdSurfacesMoreLikelyThanWarm",
       [](const DataCopy& d) {
         // With 90 for cold and 40 for warm the order is wrong, so the cold chance comes down to
         // the warm one and both end at 40.
         d.Edit("run/spawner.json", [](Json& j) {
           j["spawner"]["coldSurfChance"] = 90;
           j["spawner"]["warmSurfChance"] = 40;
         });
       },
       "Spawner data: coldSurfChance 90 above warmSurfChance 40, using the warm one",
       [](GameLogic& gl) { EXPECT_EQ(gl.obsSpawnerScript.get()->coldSurfChance, 40); }},
      {"ObstacleIndexPastTheList",
       [](const DataCopy& d) {
         // The expected line stops before the list's length, and the check reads that length from
         // the spawner, so adding obstacles to the data does not break this case.
         d.Edit("run/spawner.json", [](Json& j) { j["spawner"]["obstacleIndexMax"] = 500; });
       },
       "Spawner data: obstacleIndexMin/Max 0/500 outside the",
       [](GameLogic& gl) {
         auto* s = gl.obsSpawnerScript.get();
         // The limit falls back to the number of obstacles, which is one past the last index.
         EXPECT_EQ(s->obstacleIndexMax, static_cast<int>(s->obstacles.size()));
       }},
      {"DangerSignWithoutDuration",
       [](const DataCopy& d) {
         // The other two durations stay valid, so one line is logged and the exact count below
         // holds. The zero becomes 0.1.
         d.Edit("run/spawner.json",
                [](Json& j) { j["spawner"]["dangerSignsDuration"] = Json::array({0, 1, 1}); });
       },
       "Spawner data: a danger sign duration 0.000000 is not above 0, using 0.1",
       [](GameLogic& gl) {
         EXPECT_FLOAT_EQ(gl.obsSpawnerScript.get()->dangerSignsDuration[0], 0.1f);
       }},
      {"NoGroundPieces",
       [](const DataCopy& d) {
         // A count of 0 lies below the range 1..1000 and is raised to its lower end, so there is
         // still a ground tile to find.
         d.Edit("run/MainScene.json", [](Json& j) { j["ground"]["count"] = 0; });
       },
       "Data value: ground.count 0 is outside 1..1000, using 1",
       [](GameLogic&) { EXPECT_NE(engine::World::Get().Find("GroundTile"), nullptr); }},
      {"FlasherColourNotAColour",
       [](const DataCopy& d) {
         // A bad entry is replaced and not dropped: the list must still hold five colours.
         d.Edit("run/MainScene.json", [](Json& j) { j["gameLogic"]["flasherColors"][2] = "blue"; });
       },
       "colour \"blue\" is not #RRGGBB or #RRGGBBAA, using the default",
       [](GameLogic& gl) { EXPECT_EQ(gl.flasherColors.size(), 5u); }},
  };
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.name);
    DataCopy fresh;  // each case on an undamaged copy
    c.apply(fresh);
    WriteRecords();
    engine::Log::ClearCaptured();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainScene")) << engine::SceneManager::failure();
    engine::Engine::RunFrames(1);
    // The checks below take the run by reference, so a null pointer has to end the test first.
    ASSERT_NE(GameLogic::instance, nullptr);
    // An exact count, where a plain search would also accept a line logged twice.
    EXPECT_EQ(engine::Log::Count(c.line), 1u) << c.line;
    c.check(*GameLogic::instance);
    // A second start of the same scene does not repeat the line.
    engine::Log::ClearCaptured();
    engine::SceneManager::LoadSceneNow("MainScene");
    EXPECT_EQ(engine::Log::Count(c.line), 0u);
  }
}

// Draws the error screen on a software surface of 1280 by 592 and compares the box of each text
// with the window, so a long sentence that runs over an edge is caught.
TEST_F(SceneDataTest, TheErrorScreenShowsTheSentenceOnTheWindow) {
  data.CutAfter("run/spawner.json", "\"threeObsDelay\": ");
  WriteRecords();
  test_support::LookedAtSurface surface(1280, 592);
  engine::Engine::SetRenderer(&surface);
  engine::SceneManager::LoadSceneNow("MainScene");
  engine::Engine::RunFrames(2);
  // The surface is a local object, so the engine has to let go of it before the test ends. The
  // texts it recorded can still be read afterwards.
  engine::Engine::SetRenderer(nullptr);
  // Every text of the screen is drawn inside the window.
  int drawn = 0;
  for (const auto& t : surface.drawer().drawnTexts()) {
    ++drawn;
    EXPECT_GE(t.box.x0, 0);
    EXPECT_LE(t.box.x1, 1280);
    EXPECT_GE(t.box.y0, 0);
    EXPECT_LE(t.box.y1, 592);
  }
  // The count keeps the loop above from passing when nothing was drawn at all.
  EXPECT_EQ(drawn, 3);
  // Optional output for looking at the screen by eye: the variable names a folder, and without it
  // no picture is written. Neither outcome changes the result of the test.
  if (const char* keep = std::getenv("VELKARA_SHOTS")) {
    const engine::Raster& r = surface.frame();
    engine::ImageRGBA img;
    img.width = r.width();
    img.height = r.height();
    // Pixels are appended row by row from y 0, four bytes each, which gives 1280 * 592 * 4 =
    // 3031040 bytes. Alpha is written as 255, so the picture is opaque whatever the frame holds
    // there.
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const engine::Rgba8 p = r.At(x, y);
        img.pixels.insert(img.pixels.end(), {p.r, p.g, p.b, 255});
      }
    if (auto png = engine::EncodePng(img))
      std::ofstream(fs::path(keep) / "data_error.png", std::ios::binary) << *png;
  }
}

// ---------------------------------------------------------------- balancing values from a save

TEST_F(RunSceneTest, BalancingValuesTheRulesRefuseGiveWayToTheFirstRunValues) {
  // The edit goes into the records before the scene loads. After that, check reads what the run
  // uses and stored reads what the record still holds. The two differ on purpose: a saved minimum
  // speed of -3 gives a run at 11, while the record stays at -3.
  struct Case {
    const char* name;
    std::function<void(GameData&, StableGameData&)> edit;
    const char* line;
    std::function<void(GameLogic&)> check;
    std::function<void(const GameData&, const StableGameData&)> stored;
  };
  const std::vector<Case> cases = {
      {"NegativeMinimumSpeed", [](GameData&, StableGameData& s) { s.generalSpeedMin = -3; },
       "Balancing value generalSpeedMin -3 from the records is refused; the first-run value 11 "
       "is used for this run",
       [](GameLogic& gl) { EXPECT_FLOAT_EQ(gl.generalSpeedMin, 11); },
       [](const GameData&, const StableGameData& s) { EXPECT_FLOAT_EQ(s.generalSpeedMin, -3); }},
      {"NoGravity", [](GameData&, StableGameData& s) { s.gravity = 0; },
       "Balancing value gravity 0 from the records is refused; the first-run value 75 is used "
       "for this run",
       [](GameLogic& gl) { EXPECT_FLOAT_EQ(gl.playerScript_A.get()->gravity, 75); },
       [](const GameData&, const StableGameData& s) { EXPECT_FLOAT_EQ(s.gravity, 0); }},
      {"MinimumAboveMaximum",
       [](GameData&, StableGameData& s) {
         // Two values that contradict each other are refused as a pair with one line. Replacing
         // the maximum alone would leave 30 above 19, still the wrong way round, so both go back
         // to 11 and 19.
         s.generalSpeedMin = 30;
         s.generalSpeedMax = 20;
       },
       "Balancing values generalSpeedMin 30 above generalSpeedMax 20 from the records are "
       "refused; the first-run values 11 and 19 are used for this run",
       [](GameLogic& gl) {
         EXPECT_FLOAT_EQ(gl.generalSpeedMin, 11);
         EXPECT_FLOAT_EQ(gl.generalSpeedMax, 19);
       },
       [](const GameData&, const StableGameData& s) { EXPECT_FLOAT_EQ(s.generalSpeedMax, 20); }},
      {"NoDashMeter", [](GameData& g, StableGameData&) { g.dashMeterMax = 0; },
       "Balancing value dashMeterMax 0 from the records is refused; the first-run value 18 is "
       "used for this run",
       [](GameLogic& gl) { EXPECT_EQ(gl.dashMeterMax, 18); },
       [](const GameData& g, const StableGameData&) { EXPECT_EQ(g.dashMeterMax, 0); }},
      {"LongJumpPause", [](GameData&, StableGameData& s) { s.jumpPauseDuration = 2; },
       "Balancing value jumpPauseDuration 2 from the records is refused; the first-run value "
       "0.065 is used for this run",
       [](GameLogic& gl) { EXPECT_FLOAT_EQ(gl.playerScript_A.get()->jumpPauseDuration, 0.065f); },
       [](const GameData&, const StableGameData& s) { EXPECT_FLOAT_EQ(s.jumpPauseDuration, 2); }},
      {"AcceptedValuesStand", [](GameData&, StableGameData& s) { s.generalSpeedMin = 12.5f; },
       "", [](GameLogic& gl) { EXPECT_FLOAT_EQ(gl.generalSpeedMin, 12.5f); },
       [](const GameData&, const StableGameData& s) { EXPECT_FLOAT_EQ(s.generalSpeedMin, 12.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the start, because the lines to be counted are written while StartRun opens
    // the scene.
    engine::Log::ClearCaptured();
    GameLogic& gl = StartRun(c.edit);
    // An empty line marks the accepted case, where no refusal may be logged.
    if (*c.line)
      EXPECT_EQ(engine::Log::Count(c.line), 1u) << c.line;
    else
      EXPECT_FALSE(engine::Log::Contains("from the records is refused"));
    c.check(gl);
    // The run plays forward and a jump comes down.
    PlayerBody_Script& body = *gl.playerScript_A.get();
    const int before = gl.score;
    // Shows that the replaced values are playable: the jump must leave the ground and land within
    // 180 frames. RunUntil gives -1 when the limit runs out, so a result above 0 means the player
    // came down.
    Press(engine::KeyCode::Space);
    EXPECT_TRUE(body.isJumping);
    EXPECT_GT(RunUntil([&] { return body.isGrounded; }, 180), 0);
    EXPECT_GT(gl.generalSpeed, 0);
    EXPECT_GE(gl.score, before);
    // The record keeps what it holds, in memory and in the save file.
    c.stored(Data(), Data2());
    c.stored(Stored(), StoredStable());
    // Forgets this run, so that if the next case fails to open its scene, OpenRun sees null and
    // not a pointer left from this one.
    GameLogic::instance = nullptr;
  }
}

}  // namespace
