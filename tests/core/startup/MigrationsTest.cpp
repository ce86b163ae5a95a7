// The data migrations on a stored player whose save lacks one migration's flag: that migration
// runs once at the next launch, the others do not, and the launch after changes nothing.
#include <functional>

#include "StartupTestSupport.h"
#include "core/RosterDefaults.h"
#include "core/StartupConfig.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"

namespace {

// Values no migration writes; each migration's case checks that the others leave theirs alone.
void WriteMarkers(GameData& d, StableGameData& s) {
  d.snowyDiffLevel = 3;             // migration 1
  s.character_A_Price[12] = 999;    // migration 1
  d.playerName = "Keeper";          // migration 2
  s.generalSpeedMax = 33;           // migration 2 (balancing reset)
  s.bearTimeShort = 5;              // migration 2
  d.ch_Energy[3] = 10;              // migration 3
  d.gymMaxSlot = 5;                 // migration 3
  s.characterName[17] = "old 17";   // migration 3
  s.characterName[20] = "old 20";   // migration 4
  d.character_AUnlocked[3] = true;  // counted by the VIP recount of 3 and 4
  d.vipCharacterToken = 2;
  d.vipTicketsWon = 0;
}

struct MigrationCase {
  const char* name;
  bool GameData::*flag;
  std::function<void(const GameData&, const StableGameData&)> applied;
  // balancingReset: migration 2 ran, so the balancing record's markers are defaults again.
  std::function<void(const GameData&, const StableGameData&, bool balancingReset)> notApplied;
};

const MigrationCase kCases[] = {
    {"1", &GameData::updateNo1ValuesSet,
     [](const GameData& d, const StableGameData& s) {
       EXPECT_EQ(d.snowyDiffLevel, 1);
       EXPECT_EQ(d.bearDiffLevel, 1);
       EXPECT_EQ(s.character_A_Price[12], 15000);
       EXPECT_EQ(s.character_A_TokenType[14], 2);
     },
     [](const GameData& d, const StableGameData& s, bool balancingReset) {
       EXPECT_EQ(d.snowyDiffLevel, 3);
       if (!balancingReset) {
         EXPECT_EQ(s.character_A_Price[12], 999);
       }
     }},
    {"2", &GameData::updateNo2ValuesSet,
     [](const GameData& d, const StableGameData& s) {
       ASSERT_TRUE(d.playerName.has_value());
       EXPECT_TRUE(IsDrawnPlayerName(*d.playerName));
       EXPECT_EQ(s.generalSpeedMax, 19.0f);  // the balancing defaults again
       EXPECT_TRUE(s.stableDataIsSet);
       EXPECT_EQ(s.bearTimeShort, 40.0f);
       EXPECT_EQ(s.bearTimeLong, 50.0f);
       EXPECT_EQ(s.talentPowerupsChance, 10);
       EXPECT_TRUE(d.timedBear);
       EXPECT_EQ(d.profilePicString, "0,0,1,1,1,1,0,0,0");
       EXPECT_EQ(s.character_A_Price[16], 1);
       EXPECT_EQ(s.character_A_TokenType[16], 4);
       EXPECT_EQ(s.characterName[15], RosterDefaults::characterNames[15]);
       EXPECT_EQ(engine::PlayerPrefs::GetInt("BanLiftSafety", -1), 0);
       // This launch's forced balancing values survive the reset.
       for (int i = 0; i < StartupConfig::levelUpRateCount; ++i)
         EXPECT_FLOAT_EQ(s.ch_LevelUpRate[i], StartupConfig::Shipped().charLevelIncreaseRate[i]);
       EXPECT_EQ(s.specialmessage, std::optional<std::string>(""));
     },
     [](const GameData& d, const StableGameData& s, bool) {
       EXPECT_EQ(d.playerName, std::optional<std::string>("Keeper"));
       EXPECT_EQ(s.generalSpeedMax, 33.0f);
       EXPECT_EQ(s.bearTimeShort, 5.0f);
     }},
    {"3", &GameData::updateNo3ValuesSet,
     [](const GameData& d, const StableGameData& s) {
       EXPECT_EQ(d.ch_skinString[7], "7,7,7,7,7,7,7,7,7,7,7");
       EXPECT_EQ(d.ch_skinString[0], "0,0,0,0,0,0,0,0,0,0,0");
       EXPECT_EQ(d.ch_skinString[49], "49,49,49,49,49,49,49,49,49,49,49");
       EXPECT_EQ(d.gymMaxSlot, 2);
       EXPECT_EQ(d.ch_Energy[3], 100.0f);
       EXPECT_EQ(d.ch_Readiness[4], 100);
       EXPECT_EQ(s.characterName[17], RosterDefaults::characterNames[17]);
       EXPECT_EQ(d.vipTicketsWon, 3);  // skin A of entry 3 owned, plus two tokens
     },
     [](const GameData& d, const StableGameData& s, bool balancingReset) {
       EXPECT_EQ(d.ch_Energy[3], 10.0f);
       EXPECT_EQ(d.gymMaxSlot, 5);
       if (!balancingReset) {
         EXPECT_EQ(s.characterName[17], "old 17");
       }
     }},
    {"4", &GameData::updateNo4ValuesSet,
     [](const GameData& d, const StableGameData& s) {
       EXPECT_EQ(s.characterName[20], RosterDefaults::characterNames[20]);
       EXPECT_EQ(d.vipTicketsWon, 3);
     },
     [](const GameData&, const StableGameData& s, bool balancingReset) {
       if (!balancingReset) {
         EXPECT_EQ(s.characterName[20], "old 20");
       }
     }},
};

}  // namespace

TEST_F(StartupTest, EachMigrationRunsOnceOnASaveThatLacksItsFlag) {
  for (const MigrationCase& m : kCases) {
    SCOPED_TRACE(std::string("migration ") + m.name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Launch();
    RunStartScene(700);  // a stored player with every migration applied

    Launch();
    SaveSystem::LoadTheGame();
    WriteMarkers(*SaveSystem::saveData, *SaveSystem::saveData2);
    (*SaveSystem::saveData).*m.flag = false;
    engine::PlayerPrefs::SetInt("BanLiftSafety", 1);
    SaveSystem::SaveTheGame();

    Launch(3);
    RunStartScene(700);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
    SaveSystem::LoadTheGame();
    const GameData& d = *SaveSystem::saveData;
    const StableGameData& s = *SaveSystem::saveData2;
    EXPECT_TRUE(d.*m.flag);
    m.applied(d, s);
    const bool balancingReset = m.flag == &GameData::updateNo2ValuesSet;
    for (const MigrationCase& other : kCases)
      if (&other != &m) other.notApplied(d, s, balancingReset);
    EXPECT_EQ(engine::Log::Count("<< ALL STABLE DATA RESET >>"), balancingReset ? 1u : 0u);

    // The launch after applies nothing more.
    const engine::Json stored = SaveFileJson();
    Launch(4);
    RunStartScene(700);
    engine::Json again = SaveFileJson();
    again["Data"]["shopLockKey"] = stored["Data"]["shopLockKey"];
    EXPECT_EQ(again["Data"], stored["Data"]);
    EXPECT_EQ(again["Data2"], stored["Data2"]);
  }
}

TEST_F(StartupTest, MigrationThreeIsReappliedOnlyWhenItsFlagIsCleared) {
  RunStartScene(700);
  Launch();
  SaveSystem::LoadTheGame();
  SaveSystem::saveData->ch_Energy[0] = 1;
  SaveSystem::SaveTheGame();
  Launch();
  RunStartScene(700);
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::saveData->ch_Energy[0], 1.0f);  // flag set: the migration is skipped
}
