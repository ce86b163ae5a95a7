// The save store: records stored whole under their keys, loaded back exactly, empty records for
// missing keys, and a damaged file that never turns into a new player.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "services/backend/Sha256.h"
#include "tests/core/records/RecordTestSupport.h"

namespace {

using engine::Json;
using record_test::ReadFile;
using record_test::WriteFile;

// Takes the four records that SaveSystem holds as shared static objects through the save file and
// back, and checks them as JSON text or as raw file bytes. A test sets values in memory, saves,
// usually calls Relaunch, then loads and compares; some write the file by hand first to play an
// old or broken save. SaveTheGame and LoadTheGame cover both the player record and the stable one,
// while the cloud copy and the leaderboard have calls of their own, so the helpers need three
// calls for four records.
class SaveStoreTest : public record_test::RecordTest {
 protected:
  // Each record gets its own seed, and the player and cloud records, which share a type, also get
  // hashes of different codes, so a mix-up of their keys would show. The hashes replace whatever
  // the fill put there, because a clear code would change on load and the round trip could not
  // match.
  void FillEverything() {
    record_test::FillFullRecord(*SaveSystem::saveData, 1);
    record_test::FillFullRecord(*SaveSystem::saveData2, 2);
    record_test::FillFullRecord(*SaveSystem::cloudData, 3);
    record_test::FillFullRecord(*SaveSystem::dailyGoalBoardList, 4);
    // The giveaway code is only ever stored hashed; a code in clear is hashed on load.
    SaveSystem::saveData->shopLockKey = backend::SaltedSha256("code one");
    SaveSystem::cloudData->shopLockKey = backend::SaltedSha256("code three");
  }
  void SaveEverything() {
    SaveSystem::SaveTheGame();
    SaveSystem::SaveCloudFile();
    SaveSystem::SaveDailyGoalLearderboard();
  }
  // Loading puts new objects behind the shared pointers, so a pointer copied before this call
  // still refers to the old record.
  void LoadEverything() {
    SaveSystem::LoadTheGame();
    SaveSystem::LoadLocalCloudData();
    SaveSystem::LoadDailyGoalLeadeboard();
  }
  // Parses the file afresh on each call. The result is dereferenced unchecked, so call it only
  // once a valid save has been written.
  Json StoredDocument() { return *engine::ParseJson(ReadFile(SaveFilePath())); }
};

TEST_F(SaveStoreTest, SaveAndLoadRoundTripIsByteIdentical) {
  FillEverything();
  // The expected values are kept as text, since the records themselves are replaced below.
  const std::string gameJson = engine::DumpJson(RecordToJson(*SaveSystem::saveData));
  const std::string stableJson = engine::DumpJson(RecordToJson(*SaveSystem::saveData2));
  const std::string cloudJson = engine::DumpJson(RecordToJson(*SaveSystem::cloudData));
  const std::string boardJson = engine::DumpJson(RecordToJson(*SaveSystem::dailyGoalBoardList));
  SaveEverything();
  const std::string firstBytes = ReadFile(SaveFilePath());

  Relaunch();
  // Empty records stand in before the load, so a load that did nothing would fail the comparisons
  // instead of passing on values left in memory.
  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData2 = std::make_shared<StableGameData>();
  SaveSystem::cloudData = std::make_shared<GameData>();
  SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  LoadEverything();
  EXPECT_EQ(engine::DumpJson(RecordToJson(*SaveSystem::saveData)), gameJson);
  EXPECT_EQ(engine::DumpJson(RecordToJson(*SaveSystem::saveData2)), stableJson);
  EXPECT_EQ(engine::DumpJson(RecordToJson(*SaveSystem::cloudData)), cloudJson);
  EXPECT_EQ(engine::DumpJson(RecordToJson(*SaveSystem::dailyGoalBoardList)), boardJson);

  // Saving what was just loaded must give the same bytes, which also pins down key order and
  // number formatting, not only the values.
  SaveEverything();
  EXPECT_EQ(ReadFile(SaveFilePath()), firstBytes);
  EXPECT_EQ(engine::Log::Count("mended"), 0u);
}

TEST_F(SaveStoreTest, EachRecordLivesUnderItsKey) {
  FillEverything();
  SaveEverything();
  Json doc = StoredDocument();
  std::vector<std::string> keys;
  // Keys are collected in document order, and the vector comparison checks that order too. It
  // follows the save calls and is not alphabetical: CloudFile comes after Data2.
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Data", "Data2", "CloudFile", "DailyGoalBoard"}));
  EXPECT_EQ(doc["Data"], RecordToJson(*SaveSystem::saveData));
  EXPECT_EQ(doc["Data2"], RecordToJson(*SaveSystem::saveData2));
  EXPECT_EQ(doc["CloudFile"], RecordToJson(*SaveSystem::cloudData));
  EXPECT_EQ(doc["DailyGoalBoard"], RecordToJson(*SaveSystem::dailyGoalBoardList));
}

TEST_F(SaveStoreTest, MissingKeysGiveNewEmptyRecordsThatReplaceTheOldObjects) {
  // Holding the old pointers keeps those objects alive, so a new record cannot land at the same
  // address and the inequality checks below mean something.
  auto oldGame = SaveSystem::saveData;
  auto oldStable = SaveSystem::saveData2;
  auto oldCloud = SaveSystem::cloudData;
  auto oldBoard = SaveSystem::dailyGoalBoardList;
  oldGame->totalCoin = 99;
  LoadEverything();
  EXPECT_NE(SaveSystem::saveData, oldGame);
  EXPECT_NE(SaveSystem::saveData2, oldStable);
  EXPECT_NE(SaveSystem::cloudData, oldCloud);
  EXPECT_NE(SaveSystem::dailyGoalBoardList, oldBoard);
  EXPECT_EQ(RecordToJson(*SaveSystem::saveData), RecordToJson(GameData{}));
  EXPECT_EQ(RecordToJson(*SaveSystem::saveData2), RecordToJson(StableGameData{}));
  EXPECT_EQ(RecordToJson(*SaveSystem::cloudData), RecordToJson(GameData{}));
  EXPECT_EQ(RecordToJson(*SaveSystem::dailyGoalBoardList), RecordToJson(LeaderboardList_Script{}));
  // An empty record still has its arrays at full length, so code that indexes them needs no size
  // check after a load without data.
  EXPECT_EQ(SaveSystem::saveData->frameUnlocked.size(), 100u);
  EXPECT_EQ(SaveSystem::saveData2->ch_LevelUpRate.size(), 51u);
  EXPECT_EQ(SaveSystem::dailyGoalBoardList->dlyGlTeamFormationString.size(), 23u);
}

TEST_F(SaveStoreTest, ADamagedSaveFileLoadsTheBackupAndIsKeptAside) {
  SaveSystem::ResetAllData();
  SaveSystem::saveData->initialDataSet = true;
  SaveSystem::saveData->totalCoin = 5000;
  SaveSystem::SaveTheGame();
  SaveSystem::saveData->totalCoin = 5100;
  SaveSystem::SaveTheGame();  // the 5000-coin file is now the backup
  const std::string good = ReadFile(SaveFilePath());
  // Half of the JSON text leaves its outer object unclosed, so it cannot parse.
  const std::string damaged = good.substr(0, good.size() / 2);  // a crash in mid-write
  WriteFile(SaveFilePath(), damaged);

  Relaunch();
  SaveSystem::LoadTheGame();
  EXPECT_TRUE(SaveSystem::saveData->initialDataSet) << "no first-run reset over the progress";
  // The backup is one save behind: the 5100 coins were only in the damaged file, so 5000 come
  // back.
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 5000);
  // The copy is looked for by content, so the test does not depend on the name it is given.
  bool keptAside = false;
  for (auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path() != SaveFilePath() && ReadFile(entry.path()) == damaged) keptAside = true;
  }
  EXPECT_TRUE(keptAside);

  // The next save writes a good file again and leaves the damaged one where it was put.
  SaveSystem::SaveTheGame();
  EXPECT_EQ((*engine::ParseJson(ReadFile(SaveFilePath())))["Data"]["totalCoin"], 5000);
}

TEST_F(SaveStoreTest, AGiveawayCodeKeptInClearIsHashedOnLoadAndNeverWrittenAgain) {
  // A save of an earlier version: the code in clear in the game record and in the cloud copy.
  Json doc = Json::object();
  Json data = RecordToJson(GameData{});
  data["shopLockKey"] = "gfest52817k7#q";
  data["totalCoin"] = 321;
  doc["Data"] = data;
  // The same data goes under both keys, so each load has to hash its own record.
  doc["CloudFile"] = data;
  WriteFile(SaveFilePath(), engine::DumpJson(doc));

  Relaunch();
  SaveSystem::LoadTheGame();
  SaveSystem::LoadLocalCloudData();
  for (const GameData* record : {SaveSystem::saveData.get(), SaveSystem::cloudData.get()}) {
    ASSERT_TRUE(record->shopLockKey);
    EXPECT_TRUE(backend::IsSaltedSha256(*record->shopLockKey)) << *record->shopLockKey;
    EXPECT_TRUE(backend::MatchesSaltedSha256(*record->shopLockKey, "gfest52817k7#q"));
    // A code one digit off must not match.
    EXPECT_FALSE(backend::MatchesSaltedSha256(*record->shopLockKey, "gfest52818k7#q"));
  }
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 321);
  EXPECT_TRUE(engine::Log::Contains("the giveaway code was kept in clear and is now hashed"));

  // Both saves are needed before the search: it covers the whole file, and the cloud copy there
  // stays in clear until SaveCloudFile rewrites it.
  SaveSystem::SaveTheGame();
  SaveSystem::SaveCloudFile();
  EXPECT_EQ(ReadFile(SaveFilePath()).find("gfest52817"), std::string::npos);
  // A hashed code is read as it is, and an absent or empty one stays so.
  const std::string hashed = *SaveSystem::saveData->shopLockKey;
  Relaunch();
  SaveSystem::LoadTheGame();
  // An equal string shows the stored hash was not hashed a second time.
  EXPECT_EQ(SaveSystem::saveData->shopLockKey, hashed);
  for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
    SaveSystem::saveData->shopLockKey = none;
    SaveSystem::SaveTheGame();
    Relaunch();
    SaveSystem::LoadTheGame();
    EXPECT_EQ(SaveSystem::saveData->shopLockKey, none);
  }
}

TEST_F(SaveStoreTest, RecordsReadFromTheFileAreBroughtToTheirLengths) {
  Json doc = Json::object();
  Json data = RecordToJson(GameData{});
  // Four kinds of misfit follow: an array too short, a null in place of an array, a member left
  // out, and an array where a whole record belongs.
  data["consumableAmount"] = Json::array({1, 2});  // an older or hand-edited file
  data["ch_Energy"] = nullptr;
  data["totalCoin"] = 250;
  Json data2 = RecordToJson(StableGameData{});
  data2.erase("ch_LevelUpRate");
  data2["reportedPlyers"] = Json::array({"abc"});
  doc["Data"] = data;
  doc["Data2"] = data2;
  doc["DailyGoalBoard"] = Json::array();
  WriteFile(SaveFilePath(), engine::DumpJson(doc));
  Relaunch();

  SaveSystem::LoadTheGame();
  SaveSystem::LoadDailyGoalLeadeboard();
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 250);
  // The two stored entries keep their places and zeros fill the rest up to ten.
  EXPECT_EQ(SaveSystem::saveData->consumableAmount,
            (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SaveSystem::saveData->ch_Energy.size(), 50u);
  EXPECT_EQ(SaveSystem::saveData2->ch_LevelUpRate.size(), 51u);
  // This has to stop the test on failure, as the next line reads entry 0.
  ASSERT_EQ(SaveSystem::saveData2->reportedPlyers.size(), 100u);
  EXPECT_EQ(SaveSystem::saveData2->reportedPlyers[0], std::optional<std::string>("abc"));
  EXPECT_EQ(SaveSystem::dailyGoalBoardList->dlyGlGoals.size(), 23u);
  EXPECT_TRUE(engine::Log::Contains("member(s) of \"Data\""));
  EXPECT_TRUE(engine::Log::Contains("\"DailyGoalBoard\" holds no record"));
}

TEST_F(SaveStoreTest, CloudFileAndBoardOperations) {
  // ReplaceDownloadedFile takes the stored cloud copy as the player record.
  SaveSystem::cloudData->saveFileID = "QWERTYUI";
  SaveSystem::cloudData->totalGem = 77;
  // ReplaceDownloadedFile reads the stored copy, so the cloud record must be saved first.
  SaveSystem::SaveCloudFile();
  SaveSystem::ReplaceDownloadedFile();
  EXPECT_EQ(SaveSystem::saveData->saveFileID, std::optional<std::string>("QWERTYUI"));
  EXPECT_EQ(SaveSystem::saveData->totalGem, 77);
  // The player record is an object of its own, so later changes to it do not reach the cloud copy.
  EXPECT_NE(SaveSystem::saveData, SaveSystem::cloudData);

  SaveSystem::dailyGoalBoardList->dlyGlRnkNms[0] = "بازیکن";
  SaveSystem::SaveDailyGoalLearderboard();
  SaveSystem::ResetLeaderboardData();
  // After a reset the board and the reset template are one object, so a change to either shows in
  // both until a load separates them.
  EXPECT_EQ(SaveSystem::dailyGoalBoardList, SaveSystem::resetDailyGoalBoardList);
  EXPECT_FALSE(SaveSystem::dailyGoalBoardList->dlyGlRnkNms[0].has_value());
  // The reset has already overwritten the named board in the file, with no save call in between.
  EXPECT_EQ(StoredDocument()["DailyGoalBoard"], RecordToJson(LeaderboardList_Script{}));
  SaveSystem::LoadDailyGoalLeadeboard();
  EXPECT_NE(SaveSystem::dailyGoalBoardList, SaveSystem::resetDailyGoalBoardList);
  EXPECT_FALSE(SaveSystem::dailyGoalBoardList->dlyGlRnkNms[0].has_value());
}

TEST_F(SaveStoreTest, SavingKeepsTheOtherKeys) {
  SaveSystem::dailyGoalBoardList->wklyMtrMeters[22] = 12;
  SaveSystem::SaveDailyGoalLearderboard();
  SaveSystem::saveData->totalCoin = 8;
  // This second save writes other keys than the first and must carry the board over, not start the
  // file anew.
  SaveSystem::SaveTheGame();
  Relaunch();
  SaveSystem::LoadDailyGoalLeadeboard();
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::dailyGoalBoardList->wklyMtrMeters[22], 12);
  EXPECT_EQ(SaveSystem::saveData->totalCoin, 8);
}

}  // namespace
