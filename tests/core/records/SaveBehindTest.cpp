// Saves written behind the frame: the frame hands the record's text to the writer thread and goes
// on. One frame's saves are one write, and so are the saves of frames close together, written
// once they go quiet (or a second after the first); saves made between frames are each their
// own; a ticket waited on is written at once; a failure is told on the main thread, its log line and the
// player's notice in one frame; and the engine stopping leaves the last save on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/SaveNotice.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

using engine::FileOp;

std::atomic<int> writesOfSave{0};  // renames of a new save.json into place

class SaveBehindTest : public test_support::FreshEngineTest {
 protected:
  SaveBehindTest() : FreshEngineTest({.area = "savebehind", .seed = 3}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    SaveSystem::SaveTheGame().Wait();
    CountWrites();
  }
  void TearDown() override {
    engine::FileFaults::SetHook({});
    FreshEngineTest::TearDown();
  }

  static void CountWrites(int failWith = 0, std::chrono::milliseconds slowSync = {}) {
    writesOfSave = 0;
    engine::FileFaults::SetHook([=](FileOp op, const std::filesystem::path& p) {
      if (op == FileOp::Fsync && p.filename() == "save.json.tmp" && slowSync.count() > 0)
        std::this_thread::sleep_for(slowSync);
      if (op == FileOp::Write && p.filename() == "save.json.tmp" && failWith) return failWith;
      if (op == FileOp::Rename && p.filename() == "save.json") ++writesOfSave;
      return 0;
    });
  }

  // The stored coins, read as another program would (not waiting for the writer).
  int CoinsOnDisk(const char* file = "save.json") const {
    std::ifstream in(folder() / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = engine::ParseJson(text.str());
    return doc && doc->contains("Data") ? (*doc)["Data"].value("totalCoin", -1) : -1;
  }
};

TEST_F(SaveBehindTest, AFramesSavesAreOneWriteAndSavesBetweenFramesAreEachTheirOwn) {
  std::vector<SaveTicket> tickets;
  bool saveNow = true;
  engine::Engine::AddFrameHook([&] {
    if (!std::exchange(saveNow, false)) return;
    for (int coins : {11, 12, 13}) {
      SaveSystem::saveData->totalCoin = coins;
      tickets.push_back(SaveSystem::SaveTheGame());
    }
  });
  engine::Engine::RunFrames(1);
  for (const SaveTicket& t : tickets) EXPECT_TRUE(t.Wait());
  EXPECT_EQ(writesOfSave, 1);
  EXPECT_EQ(CoinsOnDisk(), 13);

  for (int coins : {21, 22, 23}) {
    SaveSystem::saveData->totalCoin = coins;
    SaveSystem::SaveTheGame();
  }
  engine::FileWriter::Wait();
  EXPECT_EQ(writesOfSave, 4);
  EXPECT_EQ(CoinsOnDisk(), 23);
  EXPECT_EQ(CoinsOnDisk("save.json.bak"), 22);  // the save before it, whole
}

// True once the writer has made `writes` writes of the save file on its own, within two seconds.
bool WrittenBySelf(int writes) {
  for (int i = 0; i < 200 && writesOfSave < writes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return writesOfSave == writes;
}

TEST_F(SaveBehindTest, SavesOfFramesCloseTogetherAreOneWriteWhenTheyGoQuietOrASecondOn) {
  // A save every ten frames from frame 0, `count` of them, each of 101, 102... coins. The first
  // write is made at the end of frame `writtenAt`: half a second (30 frames) after the last save,
  // or a second (60 frames) after the first for a burst that does not stop, holding the coins of
  // the saves up to then.
  struct Case {
    const char* what;
    int count, writtenAt, coinsWritten;
  };
  const Case cases[] = {{"three saves", 3, 20 + 30, 103}, {"a save every ten frames", 12, 60, 107}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountWrites();
    int frame = 0;
    engine::Engine::AddFrameHook([&frame, count = c.count] {
      if (frame % 10 == 0 && frame / 10 < count) {
        SaveSystem::saveData->totalCoin = 101 + frame / 10;
        SaveSystem::SaveTheGame();
      }
      ++frame;
    });
    engine::Engine::RunFrames(c.writtenAt);
    EXPECT_EQ(writesOfSave, 0);  // nothing handed to the writer yet (and nothing waited on it)
    engine::Engine::RunFrames(1);
    EXPECT_TRUE(WrittenBySelf(1));
    EXPECT_EQ(CoinsOnDisk(), c.coinsWritten);
    engine::Engine::RunFrames(20 * 10);
    engine::FileWriter::Wait();
    EXPECT_EQ(CoinsOnDisk(), 100 + c.count);
    Relaunch(3);  // a new launch, without the hook
    SaveSystem::SaveTheGame().Wait();
  }
}

TEST_F(SaveBehindTest, ATicketWaitedOnInAFrameIsWrittenBeforeTheWaitEnds) {
  bool written = false;
  int writesSeen = -1;
  bool saveNow = true;
  engine::Engine::AddFrameHook([&] {
    if (!std::exchange(saveNow, false)) return;
    SaveSystem::saveData->totalCoin = 5;
    written = SaveSystem::SaveTheGame().Wait();
    writesSeen = writesOfSave;
  });
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(written);
  EXPECT_EQ(writesSeen, 1);
  EXPECT_EQ(CoinsOnDisk(), 5);
}

TEST_F(SaveBehindTest, AFailedSaveIsToldOnTheMainThreadItsLineAndNoticeInOneFrame) {
  CountWrites(ENOSPC);
  SaveSystem::saveData->totalCoin = 9;
  const SaveTicket ticket = SaveSystem::SaveTheGame();
  EXPECT_FALSE(ticket.Wait());
  // The writer's answer waits for the next frame; nothing was told from its thread.
  EXPECT_EQ(engine::Log::Count("could not be saved"), 0u);
  EXPECT_FALSE(save_notice::Showing());
  testing::internal::CaptureStderr();
  engine::Engine::RunFrames(1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
  EXPECT_EQ(engine::Log::Count("could not be saved"), 1u);
  EXPECT_TRUE(save_notice::Showing());
  EXPECT_NE(CoinsOnDisk(), 9);

  // The disk has room again: the next save is written and tells nothing.
  CountWrites();
  EXPECT_TRUE(SaveSystem::SaveTheGame().Wait());
  engine::Engine::RunFrames(1);
  EXPECT_EQ(engine::Log::Count("could not be saved"), 1u);
  EXPECT_EQ(CoinsOnDisk(), 9);
}

TEST_F(SaveBehindTest, StoppingTheEngineLeavesTheLastSaveOnDisk) {
  // A slow disk: the write is still under way when the engine stops.
  CountWrites(0, std::chrono::milliseconds(100));
  SaveSystem::saveData->totalCoin = 77;
  SaveSystem::SaveTheGame();
  engine::Engine::Reset();
  EXPECT_EQ(writesOfSave, 1);
  EXPECT_EQ(CoinsOnDisk(), 77);
}

}  // namespace
