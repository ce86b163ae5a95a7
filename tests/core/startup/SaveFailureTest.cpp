// Saves that fail while the game runs are seen: one line on stderr and in the log per failed
// save, a short notice on screen for the player, and the next save tries again. The program
// itself reports a file size limit as a failed save instead of dying of it, and says so when its
// log file cannot be opened.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "tests/support/ProgramRun.h"
#include "core/SaveNotice.h"
#include "engine/platform/Files.h"
#include "engine/ui/UIElement.h"

namespace {

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string NoticeText() {
  engine::GameObject* text = engine::World::Get().Find("SaveNoticeText");
  auto* label = text ? text->GetComponent<engine::Label>() : nullptr;
  return label ? label->text() : std::string();
}

}  // namespace

TEST_F(StartupTest, FailedSavesAreReportedAndShownAndTheNextSaveTriesAgain) {
  RunStartScene(700);
  const std::string before = test_support::ReadFile(dir_ / "save.json");

  Launch(2);
  engine::FileFaults::SetHook([](engine::FileOp op, const std::filesystem::path& p) {
    return op == engine::FileOp::Write && p.filename() == "save.json.tmp" ? ENOSPC : 0;
  });
  testing::internal::CaptureStderr();
  engine::SceneManager::LoadSceneNow(kStartingSceneName);
  // Into the main menu; the notice is up in the frame each failure is reported. The file is
  // written behind the frames, so the last saves' answers are waited for and heard in a frame.
  size_t failed = 0;
  int lastFailure = -1;
  std::string shown;
  auto frame = [&] {
    engine::Engine::RunFrames(1);
    const size_t now = engine::Log::Count("could not be saved");
    if (now == failed) return;
    failed = now;
    lastFailure = engine::Time::frameCount;
    EXPECT_TRUE(save_notice::Showing());
    shown = NoticeText();
  };
  for (int i = 0; i < 700 && engine::SceneManager::activeSceneName() != "MainMenu_Scene"; ++i) frame();
  engine::FileWriter::Wait();
  frame();
  const std::string err = testing::internal::GetCapturedStderr();
  engine::FileFaults::SetHook({});

  ASSERT_GE(failed, 1u);
  EXPECT_EQ(CountOf(err, "could not be saved"), failed) << err;
  EXPECT_EQ(CountOf(err, "\n"), CountOf(err, "[Error]")) << err;
  EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
  EXPECT_EQ(CountOf(test_support::ReadFile(dir_ / "velkara.log"), "could not be saved"), failed);
  EXPECT_EQ(test_support::ReadFile(dir_ / "save.json"), before);
  EXPECT_EQ(shown, "بازی ذخیره نشد؛ دوباره تلاش می‌کنیم.");

  // Four seconds after the last failure the notice is gone, also across the scene change.
  engine::Engine::RunFrames(std::max(0, lastFailure + 4 * 60 - 10 - engine::Time::frameCount));
  EXPECT_TRUE(save_notice::Showing());
  engine::Engine::RunFrames(20);
  EXPECT_FALSE(save_notice::Showing());
  EXPECT_EQ(engine::World::Get().Find("SaveNoticeText"), nullptr);

  // The disk has room again: the next save goes through, and nothing is shown.
  Data().totalCoin = 777;
  testing::internal::CaptureStderr();
  SaveSystem::SaveTheGame();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SaveFileJson()["Data"]["totalCoin"], 777);
  EXPECT_FALSE(save_notice::Showing());
}

namespace {

// A headless run of the program on `data`, with files limited to `fileLimit` bytes (0: none).
test_support::ProgramRun RunProgram(const std::filesystem::path& data, rlim_t fileLimit,
                                    const std::filesystem::path& out) {
  return test_support::RunProgram(
      {"--headless", "--frames", "60", "--seed", "1", "--clock", "2026-03-10T09:30:00+03:30",
       "--data-dir", data.string()},
      out, [fileLimit] {
        if (fileLimit > 0) {
          // The output file itself stays under the limit: it is opened before and only written a
          // little.
          const rlimit limit{fileLimit, fileLimit};
          setrlimit(RLIMIT_FSIZE, &limit);
        }
      });
}

}  // namespace

TEST(SaveFailureProgram, FileSizeLimitAndUnopenableLogAreReportedNotFatal) {
  if (!std::filesystem::exists(test_support::ProgramPath())) GTEST_SKIP() << "velkara is not built next to the tests";
  test_support::TempFolder dir("savefail");
  struct Case {
    const char* what;
    rlim_t fileLimit;
    bool logIsAFolder;
    const char* expected;
  };
  const Case cases[] = {
      // The first save is larger than this; the log lines past it are lost, the save is reported.
      {"file size limit", 4096, false, "could not be saved"},
      {"log file that cannot be opened", 0, true, "Cannot open the log file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = dir.path / c.what;
    std::filesystem::create_directories(data);
    if (c.logIsAFolder) {
      // A folder in the log's place, and one in the place of the previous session's log.
      std::filesystem::create_directories(data / "velkara.log" / "x");
      std::filesystem::create_directories(data / "velkara.log.old" / "x");
    }
    const test_support::ProgramRun r = RunProgram(data, c.fileLimit, dir.path / "out.txt");
    EXPECT_TRUE(r.exited) << r.output;
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ran 60 frames"), std::string::npos) << r.output;
  }
}
