#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/LeaderboardList_Script.h"
#include "core/SaveTicket.h"
#include "core/StableGameData.h"
#include "services/backend/BackendTypes.h"

// The save store: the current records in static fields, stored whole under their keys of the
// save file ("Data", "Data2", "CloudFile", "DailyGoalBoard"), the two resets, and the cloud-save
// payload of the player record.
//
// Records are shared: a load or a reset replaces the object a field points at, and anything that
// must see the current record (a backend reply arriving frames later) reads SaveSystem::saveData
// when it runs instead of keeping the pointer. The fields start with new empty records.
class SaveSystem {
 public:
  static inline std::shared_ptr<GameData> saveData = std::make_shared<GameData>();
  static inline std::shared_ptr<StableGameData> saveData2 = std::make_shared<StableGameData>();
  static inline std::shared_ptr<GameData> resetData;  // scratch of ResetAllData
  static inline std::shared_ptr<StableGameData>
      resetData2;  // scratch of ResetAllData2; kept after it
  static inline std::shared_ptr<GameData> cloudData = std::make_shared<GameData>();
  static inline std::shared_ptr<GameData> temporaryGameData = std::make_shared<GameData>();
  static inline std::shared_ptr<LeaderboardList_Script> dailyGoalBoardList =
      std::make_shared<LeaderboardList_Script>();
  static inline std::shared_ptr<LeaderboardList_Script> resetDailyGoalBoardList;

  // Goal-festival steps (0-29) of each reward kind, ascending; together they hold each step once.
  static constexpr std::array<int, 5> coinIDs{0, 3, 7, 18, 22};
  static constexpr std::array<int, 3> gemIDs{1, 12, 24};
  static constexpr std::array<int, 10> starIDs{2, 5, 8, 11, 14, 17, 20, 23, 26, 29};
  static constexpr std::array<int, 3> ticketIDs{6, 13, 27};
  static constexpr std::array<int, 3> characterTokenIDs{4, 9, 21};
  static constexpr std::array<int, 2> multiplierIDs{10, 25};
  static constexpr std::array<int, 2> watchIDs{16, 19};
  static constexpr std::array<int, 2> heartIDs{15, 28};

  // Save file keys.
  static constexpr const char* dataKey = "Data";
  static constexpr const char* data2Key = "Data2";
  static constexpr const char* cloudFileKey = "CloudFile";
  static constexpr const char* dailyGoalBoardKey = "DailyGoalBoard";

  // Largest JSON text a cloud payload may decompress to; a player record is a few tens of KB.
  static constexpr size_t maxCloudPayloadTextBytes = 4u << 20;

  // Stores saveData under "Data", then saveData2 under "Data2", in one write of the save file.
  // The ticket answers whether the file was written; whoever acts on the save (acknowledges a
  // purchase, spends a server token) waits on it and acts on the answer.
  static SaveTicket SaveTheGame();
  // Replaces saveData and saveData2 by the stored records; a missing key gives a new empty record.
  static void LoadTheGame();
  static SaveTicket SaveCloudFile();        // cloudData under "CloudFile"
  static void LoadLocalCloudData();         // cloudData from "CloudFile", or a new empty record
  static void ReplaceDownloadedFile();      // saveData from "CloudFile", or a new empty record
  static SaveTicket SaveDailyGoalLearderboard();  // dailyGoalBoardList under "DailyGoalBoard"
  static void LoadDailyGoalLeadeboard();    // from "DailyGoalBoard", or a new empty record
  // A new empty board record becomes resetDailyGoalBoardList and dailyGoalBoardList, and is stored.
  static void ResetLeaderboardData();

  // The first-run player record: built in resetData, made saveData, stored under "Data" only.
  static void ResetAllData();
  // The balancing defaults: built in resetData2 (which keeps pointing at it), made saveData2 and
  // stored under "Data2". The caller sets stableDataIsSet on the new record.
  static void ResetAllData2();
  // Draws the goal-festival step amounts into resetData and writes the step kinds into resetData2
  // (a scratch balancing record is made when none was built in this process).
  static void GoalFestRewards();

  // True when the device reports any network reachability.
  static bool InternetCheck();

  // Text -> UTF-8 bytes -> one gzip member -> standard Base64 with padding, no line breaks.
  static std::string CompressString(std::string_view text);
  // The reverse; nullopt (with the reason in `error`) for text that is not Base64, not gzip, or
  // larger than maxCloudPayloadTextBytes once decompressed.
  static std::optional<std::string> DecompressString(std::string_view compressedBase64,
                                                     std::string* error = nullptr);

  // The cloud payload ("SaveFile" user data) of a record: compact JSON in field order, compressed.
  // The upload sends BuildCloudPayload(*temporaryGameData).
  static std::string BuildCloudPayload(const GameData& record);
  // A payload back into a new record; null, with the reason logged, when it does not decode,
  // decompress or parse. Missing members keep the empty record's values.
  static std::shared_ptr<GameData> ReadCloudPayload(std::string_view payload);

  // True when newData's save id differs from saveData's (null equals only null). When they are
  // equal, aligns and stores cloudData's id so later logins skip the download.
  static bool CanOverrideReceivedCloudSaveData(const GameData& newData);
  // Handles the "SaveFile" text of a download: a copy with another save id becomes cloudData
  // (stored) and marks saveData.conflictingFiles. A payload that cannot be read changes nothing.
  static void CheckReceivedCloudSaveData(std::string_view saveFileText);
  // Download outcomes, as the backend client's GetUserData callbacks.
  static void OnDataLoadSuccessfull(const backend::UserDataResult& result);
  static void OnDataLoadError(const backend::BackendError& error);

  // Cloud transfers (SaveSystemCloud.cpp). The upload sends temporaryGameData as "SaveFile",
  // only while saveData.cloudFileOverwritePermit is set; the payload is fixed at the call.
  static void SaveDataOnCloud();
  // Reads the player's user data and compares its "SaveFile" with the local save id.
  static void LoadDataFromCloud();
  // Upload outcomes.
  static void OnDataSavedSuccessfull(const backend::UpdateUserDataResult& result);
  static void OnDataSavedError(const backend::BackendError& error);
};
