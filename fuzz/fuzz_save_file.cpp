// Any bytes as the save file (and, after "\n--\n", as its backup): the store opens it or sets it
// aside, the save records load from it whole, and saving afterwards gives a file that reads
// back.
#include <fstream>

#include "FuzzSupport.h"
#include "core/SaveSystem.h"
#include "engine/platform/SaveFile.h"

namespace {
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::FreshDataFolder();
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  engine::SaveFile& file = engine::SaveFile::Default();
  Write(file.FilePath(), parts[0]);
  if (parts.size() > 1) Write(file.BackupPath(), parts[1]);

  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData2 = std::make_shared<StableGameData>();
  SaveSystem::cloudData = std::make_shared<GameData>();
  SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  file.Load();
  SaveSystem::LoadTheGame();
  SaveSystem::LoadLocalCloudData();
  SaveSystem::LoadDailyGoalLeadeboard();
  FUZZ_CHECK(SaveSystem::saveData && SaveSystem::saveData2 && SaveSystem::cloudData &&
             SaveSystem::dailyGoalBoardList);

  SaveSystem::SaveTheGame();
  engine::SaveFile reread(dir / "save.json");
  FUZZ_CHECK(reread.Load() == engine::SaveLoadStatus::Ok);
  return 0;
}
