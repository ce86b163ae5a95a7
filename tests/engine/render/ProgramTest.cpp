// The velkara program's drawing options: screenshots with no display, quiet headless runs, the
// fallback to a headless run where no display is, and the options' own rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/CommandLine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

// Runs the program with no display and no sound device in sight.
test_support::ProgramRun RunProgram(const std::vector<std::string>& args,
                                    const std::filesystem::path& dir) {
  // The folder must exist before the run, because the output file out.txt is placed straight in
  // it.
  std::filesystem::create_directories(dir);
  return test_support::RunProgram(args, dir / "out.txt", [] {
    // With these four unset, the tester's own desktop session or SDL settings cannot decide
    // whether a window or a sound device is found.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  });
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, so no temporary folder is made when there is no program to
    // run.
    if (!std::filesystem::exists(test_support::ProgramPath())) GTEST_SKIP() << "velkara is not built next to the tests";
    dir_ = test_support::NewTempFolder("program");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Data() const { return (dir_ / "data").string(); }
  std::filesystem::path dir_;
};

void ExpectNothingAlarming(const std::string& output) {
  // The search is case-sensitive, so the first letters are left off: "rror" finds both "Error" and
  // "error", and "arning" both spellings of "warning".
  for (const char* word : {"rror", "ALSA", "arning", "fail", "not available"})
    EXPECT_EQ(output.find(word), std::string::npos) << word << " in:\n" << output;
}

TEST_F(ProgramTest, HeadlessScreenshotWithoutADisplay) {
  const std::string shot = (dir_ / "shot.png").string();
  // No --frames is given, yet the output must say that 5 frames ran: the screenshot frame also
  // ends the run.
  const test_support::ProgramRun r = RunProgram({"--headless", "--screenshot", shot, "--screenshot-frame", "5", "--seed", "1",
                            "--data-dir", Data()},
                           dir_);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("screenshot of frame 5"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ran 5 frames"), std::string::npos) << r.output;
  ExpectNothingAlarming(r.output);
  auto bytes = ReadWholeFile(shot);
  ASSERT_TRUE(bytes);
  auto png = DecodePng(*bytes);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 1280);
  EXPECT_EQ(png->height, 592);
}

TEST_F(ProgramTest, RunsQuietlyWithNoDisplayOrSoundDevice) {
  // The second case has no --headless, so it asks for a window and has to fall back. It runs last,
  // and its explanation must be in the log that is read after the loop.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
    std::vector<std::string> args = extra;
    // "--data-dir" has to stay last in this list, since the folder pushed next is its value.
    for (const char* a : {"--frames", "30", "--seed", "1", "--data-dir"}) args.push_back(a);
    args.push_back(Data());
    const test_support::ProgramRun r = RunProgram(args, dir_);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
    ExpectNothingAlarming(r.output);
  }
  // Asked for a window with no display: one calm line in the log says why it ran headless.
  auto log = ReadWholeFile(dir_ / "data" / "velkara.log");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("No window (no DISPLAY or WAYLAND_DISPLAY): running headless."), std::string::npos) << *log;
}

TEST_F(ProgramTest, ScreenshotMistakesAreReported) {
  // Frame 50 can never come in a run of 10 frames. Such a contradiction between options ends with
  // code 2, while a screenshot that fails to be written, below, ends with code 1.
  const test_support::ProgramRun late = RunProgram({"--screenshot", (dir_ / "a.png").string(), "--screenshot-frame", "50", "--frames",
                               "10", "--data-dir", Data()},
                              dir_);
  EXPECT_EQ(late.code, 2);
  EXPECT_NE(late.output.find("after the last frame"), std::string::npos) << late.output;
  // The parent folders do not exist and the closing slash makes the path name a folder, so no file
  // can be created there.
  const test_support::ProgramRun unwritable = RunProgram({"--screenshot", (dir_ / "no" / "such" / "dir" / "x.png").string() + "/",
                                     "--screenshot-frame", "2", "--data-dir", Data()},
                                    dir_);
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.output.find("could not be written"), std::string::npos) << unwritable.output;
}

// A screenshot implies a headless run, but a frame limit alone does not: {"--frames", "10"} still
// asks for a window.
TEST(CommandLineDrawing, WindowUnlessHeadlessOrAScreenshot) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
  };
  const Case cases[] = {{{}, false},
                        {{"--headless"}, true},
                        {{"--screenshot", "x.png"}, true},
                        {{"--frames", "10"}, false}};
  for (const Case& c : cases) {
    std::string err;
    auto cmd = ParseCommandLine(c.args, err);
    ASSERT_TRUE(cmd) << err;
    // The empty argument list is a case of its own, so the message must not read args[0]
    // unchecked.
    EXPECT_EQ(cmd->engine.headless, c.headless) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

}  // namespace
