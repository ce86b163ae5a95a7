// The program as a player or a script starts it, headless, on a data folder with a damaged scene
// data file. A cut file is found by the start-up check of every data file: the program ends with
// exit code 1 and one line on stderr naming the file and the field where reading stops. A value
// of the wrong kind is found by the scene that reads it: the scene does not start, and the
// program ends with exit code 1 and one line naming the scene, the file and the field, whether
// the damaged scene is the first or one opened later in the run of frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/Engine.h"
#include "tests/support/DataCopy.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using test_support::DataCopy;

struct ProgramExit {
  int code = -1;
  std::string err;
};

ProgramExit RunProgram(const fs::path& dataCopy, const fs::path& folder, const std::string& args) {
  const fs::path errFile = folder / "stderr.txt";
  const std::string cmd = "VELKARA_DATA='" + dataCopy.string() + "' '" VELKARA_PROGRAM "' " +
                          args + " --data-dir '" + folder.string() + "' >/dev/null 2>'" +
                          errFile.string() + "'";
  const int status = std::system(cmd.c_str());
  ProgramExit out;
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = test_support::ReadFile(errFile);
  return out;
}

TEST(SceneDataProgramTest, HeadlessTheProgramEndsWithTheSentenceWhenTheRunCannotStart) {
  struct Case {
    const char* name;
    const char* start;  // the scene the program opens
    int frames;
    const char* file;
    const char* after;
    const char* field;
  };
  const Case cuts[] = {
      {"MainScene", "MainScene", 30, "run/MainScene.json", "\"lanesPos\": [[-8, 0.5",
       "gameLogic.lanesPos[0][2]"},
      {"Spawner", "MainScene", 30, "run/spawner.json", "\"threeObsDelay\": ",
       "spawner.threeObsDelay"},
      {"StartSettings", "Starting_Scene", 30, "startup.json", "\"charLevelIncreaseRate\": [",
       "charLevelIncreaseRate[0]"},
      {"MissionValues", "MainScene", 30, "missions.json", "\"messageTexts\": [",
       "messageTexts[0]"},
      {"MenuValues", "Starting_Scene", 900, "menu/main_menu.json", "\"musicNames\": [",
       "musicNames[0]"},
  };
  for (const Case& c : cuts) {
    SCOPED_TRACE(c.name);
    DataCopy data;
    data.CutAfter(c.file, c.after);
    test_support::TempFolder folder("program");
    const ProgramExit o = RunProgram(data.path(), folder.path,
                                 "--headless --offline --seed 2 --frames " +
                                     std::to_string(c.frames) + " --scene " + c.start);
    EXPECT_EQ(o.code, 1);
    // One line: the file, the field and the problem, before any scene is opened.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.rfind("velkara: the program did not start: the data file ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(data.File(c.file).string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(std::string("field \"") + c.field + "\""), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("is not valid JSON"), std::string::npos) << o.err;
  }

  struct WrongKind {
    const char* name;
    const char* start;  // the scene the program opens
    const char* scene;  // the one that does not start
    int frames;
    const char* file;
    const char* value;  // as written in the shipped file
    const char* field;
  };
  const WrongKind wrongKinds[] = {
      {"MainScene", "MainScene", "MainScene", 30, "run/MainScene.json", "\"lanesPos\": [[-8, 0.5",
       "gameLogic.lanesPos[0]"},
      {"Spawner", "MainScene", "MainScene", 30, "run/spawner.json", "\"threeObsDelay\": ",
       "spawner.threeObsDelay"},
      // A scene opened later in the run of frames: the loading bar's main menu, whose mailbox
      // reads its download limits.
      {"MenuAfterTheStart", "Starting_Scene", "MainMenu_Scene", 900, "mailbox/mailbox.json",
       "\"connectTimeoutMs\": 5000", "download.connectTimeoutMs"},
  };
  for (const WrongKind& c : wrongKinds) {
    SCOPED_TRACE(c.name);
    DataCopy data;
    std::string text = data.Read(c.file);
    const auto at = text.find(c.value);
    ASSERT_NE(at, std::string::npos) << c.value;
    // The value's first number becomes a text.
    const auto digit = text.find_first_of("-0123456789", at + std::string(c.value).find(':'));
    text.replace(digit, text.find_first_of(",]}", digit) - digit, "\"x\"");
    data.Write(c.file, text);
    test_support::TempFolder folder("program");
    const ProgramExit o = RunProgram(data.path(), folder.path,
                                 "--headless --offline --seed 2 --frames " +
                                     std::to_string(c.frames) + " --scene " + c.start);
    EXPECT_EQ(o.code, 1);
    // One line: the scene, the file, the field and the problem.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.rfind(std::string("velkara: the scene \"") + c.scene +
                              "\" did not start: the data file ",
                          0),
              0u)
        << o.err;
    EXPECT_NE(o.err.find(data.File(c.file).string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(std::string("field \"") + c.field + "\""), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("but holds"), std::string::npos) << o.err;
  }
  // The shipped data plays its frames and ends well.
  test_support::TempFolder folder("program");
  const ProgramExit ok = RunProgram(engine::Engine::DataPath(), folder.path,
                                "--headless --offline --seed 2 --scene MainScene --frames 30");
  EXPECT_EQ(ok.code, 0) << ok.err;
}

}  // namespace
