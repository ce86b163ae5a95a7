#include "core/SaveSystem.h"

#include <map>
#include <mutex>
#include <set>
#include <span>
#include <type_traits>

#include "core/RecordJson.h"
#include "core/RosterDefaults.h"
#include "core/SaveNotice.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/Random.h"
#include "engine/platform/SaveFile.h"
#include "engine/scene/Singletons.h"
#include "services/backend/Sha256.h"

namespace {

using engine::Log;

// True when `json` holds at least one member of the record: an object of only foreign or no
// members is no record at all, and reading it would give a new empty one.
template <class Record>
bool HoldsRecordMembers(const engine::Json& json) {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> out;
    for (const auto& field : Record::fieldTable) out.insert(field.name);
    return out;
  }();
  for (auto it = json.begin(); it != json.end(); ++it)
    if (names.count(it.key())) return true;
  return false;
}

// What makes a parsed save file this game's save: the player record, an object with members of
// that record. Without it, a file that holds another sound record is what a first launch leaves
// when it stops before its reset; anything else is damaged, so it is set aside and the backup
// loaded instead of a first-run reset taking its place. The other records are mended one by one
// when read, as before.
engine::SaveFile::Verdict CheckSaveDocument(const engine::Json& doc) {
  using Verdict = engine::SaveFile::Verdict;
  const std::string dataKey = SaveSystem::dataKey;
  if (const auto it = doc.find(dataKey); it != doc.end()) {
    if (!it->is_object())
      return {Verdict::Damaged, "\"" + dataKey + "\" holds " + it->type_name() + ", not a record"};
    if (!HoldsRecordMembers<GameData>(*it))
      return {Verdict::Damaged, "\"" + dataKey + "\" holds none of its record's members"};
    return {};
  }
  struct Other {
    const char* key;
    bool (*holdsMembers)(const engine::Json&);
  };
  const Other others[] = {{SaveSystem::data2Key, &HoldsRecordMembers<StableGameData>},
                          {SaveSystem::cloudFileKey, &HoldsRecordMembers<GameData>},
                          {SaveSystem::dailyGoalBoardKey, &HoldsRecordMembers<LeaderboardList_Script>}};
  for (const Other& other : others) {
    const auto it = doc.find(other.key);
    if (it != doc.end() && it->is_object() && other.holdsMembers(*it))
      return {Verdict::NoRecord, "it holds no \"" + dataKey + "\" record"};
  }
  return {Verdict::Damaged, "it holds no record"};
}

[[maybe_unused]] const bool saveCheckInstalled =
    (engine::SaveFile::SetDefaultCheck(&CheckSaveDocument), true);

// The save file, read from disk on first use. A damaged file is not taken for a missing one: the
// platform sets it aside and restores the backup, so a first-run reset never lands on top of a
// player's progress.
engine::SaveFile& Store() {
  return engine::SaveFile::Default();
}

// Saves of earlier versions hold the giveaway code in clear; it is hashed as it is read, so the
// next save writes only the hash.
void KeepShopLockKeyHashed(GameData& record, const char* where) {
  if (!record.shopLockKey || record.shopLockKey->empty() ||
      backend::IsSaltedSha256(*record.shopLockKey))
    return;
  record.shopLockKey = backend::SaltedSha256(*record.shopLockKey);
  Log::Info(std::string(where) + ": the giveaway code was kept in clear and is now hashed");
}

template <class Record>
std::shared_ptr<Record> ReadRecord(const char* key) {
  const engine::Json* json = Store().Get(key);
  if (!json) return std::make_shared<Record>();
  RecordReadReport report;
  auto record = std::make_shared<Record>(RecordFromJson<Record>(*json, &report));
  if (report.notAnObject) {
    Log::Error(std::string("Save file: \"") + key + "\" holds no record; an empty one is used");
  } else if (report.mended > 0) {
    Log::Warning(std::string("Save file: ") + std::to_string(report.mended) + " member(s) of \"" +
                 key + "\" had a wrong type or length and were mended");
  }
  if constexpr (std::is_same_v<Record, GameData>) KeepShopLockKeyHashed(*record, "Save file");
  return record;
}

// A record as last put under a key, with its text (none until the first put).
template <class Record>
struct Kept {
  Record record;
  std::optional<std::string> text;
};

template <class Record>
std::map<std::string, Kept<Record>, std::less<>>& KeptRecords() {
  static std::map<std::string, Kept<Record>, std::less<>> kept;
  return kept;
}

template <class Record>
void PutRecord(const char* key, const std::shared_ptr<Record>& record) {
  if (!record) {
    Log::Warning(std::string("Save file: no record to store under \"") + key + "\"");
    return;
  }
  // Written as text straight from the fields. The record and its text as last put under the key
  // are kept, so a record that did not change is not written out again; the store still compares
  // the text, so a store cleared or reopened since gets it again.
  Kept<Record>& kept = KeptRecords<Record>()[key];
  if (!kept.text || !record->SameFieldsAs(kept.record)) {
    kept.record = *record;  // assignment keeps the arrays' storage
    if (!kept.text) kept.text.emplace();
    RecordToText(kept.record, *kept.text);
  }
  Store().SetText(key, *kept.text);
}

// What the writer thread had to say about saves, waiting for the main thread: the log lines and
// whether the player is to be told.
struct WriterNews {
  std::mutex mutex;
  std::vector<std::string> lines;
  bool failed = false;
};
WriterNews& News() {
  static WriterNews* news = new WriterNews();  // never destroyed: the writer may finish at exit
  return *news;
}

// On the main thread: the writer's lines logged (stderr and the log), and the notice shown for a
// save that failed, in the same frame. `showNotice` is false when the scene is being torn down.
void TellWriterNews(bool showNotice) {
  std::vector<std::string> lines;
  bool failed = false;
  {
    WriterNews& news = News();
    std::lock_guard lock(news.mutex);
    lines.swap(news.lines);
    failed = std::exchange(news.failed, false);
  }
  for (const std::string& line : lines) Log::Report(line);
  if (failed && showNotice) save_notice::Show();
}

// What is left to tell when the engine is reset is logged before the log closes.
[[maybe_unused]] const bool newsFlushedAtReset =
    (engine::Singletons::Register(&News(), [] { TellWriterNews(false); }), true);

// The save file is written on the writer thread; the frame only builds its text. A save that
// fails is reported on the main thread (log, stderr and the notice on screen) and the next save
// tries again. The ticket finishes once the news is queued, so whoever waits on it and then
// reports its own line does so with the failure already on its way.
SaveTicket WriteStore() {
  std::shared_ptr<SaveTicket::Completion> completion;
  SaveTicket ticket = SaveTicket::Open(completion);
  Store().SaveBehind([completion](const engine::SaveFile::Outcome& outcome) {
    if (!outcome.reports.empty() || !outcome.written) {
      {
        WriterNews& news = News();
        std::lock_guard lock(news.mutex);
        news.lines.insert(news.lines.end(), outcome.reports.begin(), outcome.reports.end());
        news.failed = news.failed || !outcome.written;
      }
      engine::MainThread::Post([] { TellWriterNews(true); });
    }
    completion->Finish(outcome.written);
  });
  return ticket;
}

int DrawInclusive(int low, int high) {
  return engine::Random::Range(low, high + 1);
}

struct SlotKind {
  int kind;
  std::span<const int> steps;
};

// The reward kinds in the order the festival draws walk them (tickets, kind 4, before character
// tokens, kind 3), so a seeded draw repeats.
constexpr int coinKind = 0, gemKind = 1, starKind = 2, characterTokenKind = 3, ticketKind = 4,
              multiplierKind = 5, watchKind = 6, heartKind = 7;
const std::array<SlotKind, 8>& SlotKinds() {
  static const std::array<SlotKind, 8> kinds{{
      {coinKind, SaveSystem::coinIDs},
      {gemKind, SaveSystem::gemIDs},
      {starKind, SaveSystem::starIDs},
      {ticketKind, SaveSystem::ticketIDs},
      {characterTokenKind, SaveSystem::characterTokenIDs},
      {multiplierKind, SaveSystem::multiplierIDs},
      {watchKind, SaveSystem::watchIDs},
      {heartKind, SaveSystem::heartIDs},
  }};
  return kinds;
}

void WriteStepKinds(StableGameData& record) {
  for (const SlotKind& k : SlotKinds()) {
    for (int step : k.steps) {
      record.goalFestVipRewardID[step] = k.kind;
      record.goalFestNormalRewardID[step] = k.kind;
    }
  }
}

}  // namespace

SaveTicket SaveSystem::SaveTheGame() {
  PutRecord(dataKey, saveData);
  PutRecord(data2Key, saveData2);
  return WriteStore();
}

void SaveSystem::LoadTheGame() {
  saveData = ReadRecord<GameData>(dataKey);
  saveData2 = ReadRecord<StableGameData>(data2Key);
}

SaveTicket SaveSystem::SaveCloudFile() {
  PutRecord(cloudFileKey, cloudData);
  return WriteStore();
}

void SaveSystem::LoadLocalCloudData() {
  cloudData = ReadRecord<GameData>(cloudFileKey);
}

void SaveSystem::ReplaceDownloadedFile() {
  saveData = ReadRecord<GameData>(cloudFileKey);
}

SaveTicket SaveSystem::SaveDailyGoalLearderboard() {
  PutRecord(dailyGoalBoardKey, dailyGoalBoardList);
  return WriteStore();
}

void SaveSystem::LoadDailyGoalLeadeboard() {
  dailyGoalBoardList = ReadRecord<LeaderboardList_Script>(dailyGoalBoardKey);
}

void SaveSystem::ResetLeaderboardData() {
  resetDailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  dailyGoalBoardList = resetDailyGoalBoardList;
  SaveDailyGoalLearderboard();
}

void SaveSystem::ResetAllData() {
  resetData = std::make_shared<GameData>();
  ApplyListedFirstRunValues(*resetData);
  GoalFestRewards();
  resetData->playerName = "کاربر شماره " + std::to_string(DrawInclusive(1111, 99999));
  saveData = resetData;
  PutRecord(dataKey, saveData);
  WriteStore();
  Log::Info("<< ALL DATA RESET >>");
}

void SaveSystem::ResetAllData2() {
  resetData2 = std::make_shared<StableGameData>();
  StableGameData& r = *resetData2;
  ApplyListedDefaults(r);
  for (int i = 0; i < RosterDefaults::entryCount; ++i) {
    r.characterName[i] = RosterDefaults::characterNames[i];
  }
  r.purgeReportListTime = engine::DeviceClock::Now().AddDays(7);
  WriteStepKinds(r);
  saveData2 = resetData2;
  PutRecord(data2Key, saveData2);
  WriteStore();
  Log::Info("<< ALL STABLE DATA RESET >>");
}

void SaveSystem::GoalFestRewards() {
  if (!resetData) resetData = std::make_shared<GameData>();
  // Only the start-up balancing reset builds resetData2; a developer reset in a later launch
  // finds none, and the kinds it writes are the same ones that reset wrote.
  if (!resetData2) resetData2 = std::make_shared<StableGameData>();
  GameData& amounts = *resetData;
  StableGameData& kinds = *resetData2;
  for (const SlotKind& k : SlotKinds()) {
    size_t next = 0;
    for (int step = 0; step < 30 && next < k.steps.size(); ++step) {
      if (step != k.steps[next]) continue;
      kinds.goalFestVipRewardID[step] = k.kind;
      kinds.goalFestNormalRewardID[step] = k.kind;
      int vip = 1, normal = 1;
      switch (k.kind) {
        case coinKind:
          vip = DrawInclusive(60, 79);
          normal = DrawInclusive(30, 49);
          break;
        case gemKind:
        case ticketKind:
          vip = DrawInclusive(1, 2);
          break;
        case starKind:
          vip = 2;
          break;
        case characterTokenKind:
          vip = DrawInclusive(12, 20);
          normal = DrawInclusive(7, 9);
          break;
        default:
          break;
      }
      amounts.goalFestVipRewardAmount[step] = vip;
      amounts.goalFestNormalRewardAmount[step] = normal;
      ++next;
    }
  }
}

bool SaveSystem::InternetCheck() {
  return engine::Network::IsReachable();
}

std::string SaveSystem::CompressString(std::string_view text) {
  return engine::Base64Encode(engine::GzipCompress(text));
}

std::optional<std::string> SaveSystem::DecompressString(std::string_view compressedBase64,
                                                        std::string* error) {
  auto compressed = engine::Base64Decode(compressedBase64);
  if (!compressed) {
    if (error) *error = "not Base64 text";
    return std::nullopt;
  }
  std::string why;
  auto text = engine::GzipDecompress(*compressed, maxCloudPayloadTextBytes, &why);
  if (!text) {
    if (error) *error = "does not decompress (" + why + ")";
    return std::nullopt;
  }
  return text;
}

std::string SaveSystem::BuildCloudPayload(const GameData& record) {
  return CompressString(engine::DumpJson(RecordToJson(record)));
}

std::shared_ptr<GameData> SaveSystem::ReadCloudPayload(std::string_view payload) {
  std::string error;
  auto text = DecompressString(payload, &error);
  if (!text) {
    Log::Error("Cloud save file could not be read: " + error);
    return nullptr;
  }
  auto json = engine::ParseJson(*text, &error);
  if (!json) {
    Log::Error("Cloud save file could not be read: not JSON (" + error + ")");
    return nullptr;
  }
  if (!json->is_object()) {
    Log::Error("Cloud save file could not be read: it holds no record");
    return nullptr;
  }
  RecordReadReport report;
  auto record = std::make_shared<GameData>(RecordFromJson<GameData>(*json, &report));
  if (report.mended > 0) {
    Log::Warning("Cloud save file: " + std::to_string(report.mended) +
                 " member(s) had a wrong type or length and were mended");
  }
  KeepShopLockKeyHashed(*record, "Cloud save file");
  return record;
}

bool SaveSystem::CanOverrideReceivedCloudSaveData(const GameData& newData) {
  if (!saveData) saveData = std::make_shared<GameData>();
  if (newData.saveFileID != saveData->saveFileID) return true;
  Log::Info("mismatch between local clouddata and savedata resolved");
  if (!cloudData) cloudData = std::make_shared<GameData>();
  cloudData->saveFileID = saveData->saveFileID;
  SaveCloudFile();
  return false;
}

void SaveSystem::CheckReceivedCloudSaveData(std::string_view saveFileText) {
  std::shared_ptr<GameData> received = ReadCloudPayload(saveFileText);
  if (!received) {
    Log::Info("received file is null");
    return;
  }
  if (CanOverrideReceivedCloudSaveData(*received)) {
    Log::Info("A different save file Exists   Cloud save file ID: " +
              received->saveFileID.value_or(""));
    saveData->conflictingFiles = true;
    cloudData = received;
    SaveCloudFile();
  }
}

void SaveSystem::OnDataLoadSuccessfull(const backend::UserDataResult& result) {
  Log::Info("M_LoadData_FromCloud => successfull");
  auto it = result.data.find("SaveFile");
  if (it != result.data.end()) {
    Log::Info("PlayFab: Load Successful");
    CheckReceivedCloudSaveData(it->second.value);
  } else {
    Log::Info("this user has no save file on the cloud");
    if (!saveData) saveData = std::make_shared<GameData>();
    saveData->cloudFileOverwritePermit = true;
  }
}

void SaveSystem::OnDataLoadError(const backend::BackendError& error) {
  Log::Warning("PlayFab: Load GameData Error => " + error.errorMessage);
}
