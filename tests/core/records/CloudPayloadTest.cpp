// The cloud-save payload: Base64 of one gzip member of the UTF-8 JSON of the player record, read
// back tolerantly; and the handling of a downloaded copy (same save, another save, bad data).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "tests/core/records/RecordTestSupport.h"

namespace {

using engine::Json;
using record_test::ReadFile;
using record_test::WriteFile;

// Adds nothing to the shared fixture. The tests write through SaveSystem::saveData and cloudData
// at once, so the base class must have both records in place before a test body runs.
class CloudPayloadTest : public record_test::RecordTest {};

// The Base64 alphabet and up to two '=' at the end. Checked by hand: std::regex recurses once
// per character and runs out of stack on a long payload in a sanitizer build.
bool IsBase64Text(const std::string& s) {
  size_t end = s.size();
  // Strips at most two '=' and stops at the start of the text, so "" passes with end at 0. A third
  // '=' stays inside the checked part and fails there, because '=' is not in the alphabet.
  for (int pad = 0; pad < 2 && end > 0 && s[end - 1] == '='; ++pad) --end;
  for (size_t i = 0; i < end; ++i) {
    const char c = s[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '/';
    if (!ok) return false;
  }
  return true;
}

TEST_F(CloudPayloadTest, DecompressUndoesCompress) {
  GameData full;
  record_test::FillFullRecord(full);
  // The texts go from no bytes at all, through multi-byte letters and an emoji, to a whole record
  // and a run of 1,048,576 'x' whose multi-byte tail would show a cut at the end.
  const std::string texts[] = {
      "",
      "a",
      "کاربر شماره ۴۵۶۷۸",
      "اتصال به اینترنت را بررسی کنید! mixed with Latin, digits 123 and ✓ 🏆",
      engine::DumpJson(RecordToJson(full)),
      std::string(1 << 20, 'x') + "پایان",
  };
  for (const std::string& t : texts) {
    // Forty bytes keep the megabyte text out of failure messages. The cut counts bytes and may
    // split a letter, which matters little in a label.
    SCOPED_TRACE(t.substr(0, 40));
    std::string packed = SaveSystem::CompressString(t);
    EXPECT_TRUE(IsBase64Text(packed));
    // Base64 turns three bytes into four characters and pads the last group, so a length that is
    // no multiple of four means the padding was dropped.
    EXPECT_EQ(packed.size() % 4, 0u);
    auto unpacked = SaveSystem::DecompressString(packed);
    // Must stop the test here: the next line dereferences the optional.
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(*unpacked, t);
  }
}

TEST_F(CloudPayloadTest, CompressedBytesAreOneGzipMember) {
  auto bytes = engine::Base64Decode(SaveSystem::CompressString("سلام"));
  ASSERT_TRUE(bytes.has_value());
  // A gzip member has a 10-byte header and an 8-byte trailer, so 18 bytes is the least it can
  // take; this also guards the indexing below.
  ASSERT_GE(bytes->size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0x1f);
  // Where char is signed, 0x8b would read as -117 and not equal 139 without the cast.
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0x8b);
  EXPECT_EQ((*bytes)[2], 8);  // deflate
}

// Runs a shell pipeline; the standard tools stand in for whatever reads the payload elsewhere.
bool RunShell(const std::string& command) {
  // A pipeline's status is that of its last command. For "base64 | gzip" this reports gzip's
  // result, and a failing base64 shows up only through what gzip makes of its output.
  return std::system(command.c_str()) == 0;
}

TEST_F(CloudPayloadTest, PayloadDecodesWithStandardTools) {
  // Both tools must be found, with their paths discarded; otherwise the test is skipped, not
  // failed.
  if (!RunShell("command -v base64 >/dev/null 2>&1 && command -v gzip >/dev/null 2>&1")) {
    GTEST_SKIP() << "base64 and gzip are not installed";
  }
  GameData record;
  record_test::FillFullRecord(record);
  record.playerName = "کاربر شماره ۱۲۳۴۵";
  const std::string payload = SaveSystem::BuildCloudPayload(record);
  EXPECT_EQ(payload.find('\n'), std::string::npos);

  auto in = folder / "payload.txt", out = folder / "payload.json";
  WriteFile(in, payload);
  // The single quotes keep a folder name with spaces together as one shell word.
  ASSERT_TRUE(RunShell("base64 -d '" + in.string() + "' | gzip -dc > '" + out.string() + "'"));
  const std::string text = ReadFile(out);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
  EXPECT_EQ(text.find('\n'), std::string::npos) << "no indentation";

  Json parsed = Json::parse(text);  // a plain JSON parser, not the game's reader
  ASSERT_TRUE(parsed.is_object());
  std::vector<std::string> members;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) members.push_back(it.key());
  // Has to hold before the loop, which uses the member's index to read gameDataRows. Comparing by
  // index also relies on Json iterating members in document order.
  ASSERT_EQ(members.size(), std::size(gameDataRows));
  for (size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i], gameDataRows[i].name) << i;
  EXPECT_EQ(parsed["playerName"], "کاربر شماره ۱۲۳۴۵");
  EXPECT_EQ(parsed, RecordToJson(record));
}

TEST_F(CloudPayloadTest, PayloadWithMissingMembersKeepsTheEmptyRecordsValues) {
  // Four members stand for a whole record: two plain values, an array that is too short and a null
  // where an array belongs.
  Json j = Json::object();
  j["saveFileID"] = "ABCDEFGH";
  j["totalCoin"] = 900;
  j["consumableAmount"] = Json::array({1, 2, 3});
  j["ch_Energy"] = nullptr;
  auto record = SaveSystem::ReadCloudPayload(SaveSystem::CompressString(engine::DumpJson(j)));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->saveFileID, std::optional<std::string>("ABCDEFGH"));
  EXPECT_EQ(record->totalCoin, 900);
  // The three given entries stay in front and seven zeros bring the array to its length of ten.
  EXPECT_EQ(record->consumableAmount, (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(record->ch_Energy, std::vector<float>(50, 0.0f));
  EXPECT_EQ(record->luckyWheelAdPoints, 0);
  // An absent text stays null and does not become "".
  EXPECT_FALSE(record->playerName.has_value());
}

TEST_F(CloudPayloadTest, ACopyFromAnotherInstallationWaitsInCloudData) {
  SaveSystem::saveData->saveFileID = "AAAAAAAA";
  GameData other;
  other.saveFileID = "BBBBBBBB";
  other.totalCoin = 12345;
  SaveSystem::CheckReceivedCloudSaveData(SaveSystem::BuildCloudPayload(other));
  EXPECT_TRUE(SaveSystem::saveData->conflictingFiles);
  // The download goes into cloudData; the running game's own record keeps its id.
  EXPECT_EQ(SaveSystem::saveData->saveFileID, std::optional<std::string>("AAAAAAAA"));
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, std::optional<std::string>("BBBBBBBB"));
  EXPECT_EQ(SaveSystem::cloudData->totalCoin, 12345);
  EXPECT_TRUE(engine::Log::Contains("A different save file Exists   Cloud save file ID: BBBBBBBB"));
  // Stored under "CloudFile" for the menu's choice in a later launch.
  Relaunch();
  // Reads the copy back from storage, so 12345 below shows that the whole record was stored and
  // not just its id.
  SaveSystem::LoadLocalCloudData();
  EXPECT_EQ(SaveSystem::cloudData->totalCoin, 12345);
}

TEST_F(CloudPayloadTest, TheSameSaveIsIgnoredAndItsIdAligned) {
  SaveSystem::saveData->saveFileID = "AAAAAAAA";
  // A stale id that matches neither side, so the alignment below has something to correct.
  SaveSystem::cloudData->saveFileID = "ZZZZZZZZ";
  GameData mine;
  mine.saveFileID = "AAAAAAAA";
  // A marker: cloudData must still show 0 coins afterwards, which proves that the id was set
  // without copying the rest of the download.
  mine.totalCoin = 1;
  SaveSystem::CheckReceivedCloudSaveData(SaveSystem::BuildCloudPayload(mine));
  EXPECT_FALSE(SaveSystem::saveData->conflictingFiles);
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, std::optional<std::string>("AAAAAAAA"));
  EXPECT_EQ(SaveSystem::cloudData->totalCoin, 0) << "the download is not adopted";
  EXPECT_TRUE(engine::Log::Contains("mismatch between local clouddata and savedata resolved"));
  // The corrected id has to outlive the launch too, so it is read again from storage.
  Relaunch();
  SaveSystem::LoadLocalCloudData();
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, std::optional<std::string>("AAAAAAAA"));
}

TEST_F(CloudPayloadTest, SaveIdsCompareExactlyWithNullEqualOnlyToNull) {
  struct Case {
    std::optional<std::string> local, cloud;
    bool differs;
  };
  // Null and "" count as different ids in both directions, and letter case matters.
  const Case cases[] = {{std::nullopt, std::nullopt, false},
                        {std::nullopt, std::string(""), true},
                        {std::string(""), std::nullopt, true},
                        {std::string("ABCDEFGH"), std::string("abcdefgh"), true},
                        {std::string("ABCDEFGH"), std::string("ABCDEFGH"), false}};
  for (const Case& c : cases) {
    SaveSystem::saveData->saveFileID = c.local;
    GameData received;
    received.saveFileID = c.cloud;
    // The result is true exactly when the ids differ. The message prints null as <null> to tell it
    // from an empty id.
    EXPECT_EQ(SaveSystem::CanOverrideReceivedCloudSaveData(received), c.differs)
        << c.local.value_or("<null>") << " vs " << c.cloud.value_or("<null>");
  }
}

TEST_F(CloudPayloadTest, APayloadThatCannotBeReadChangesNothing) {
  // 8,388,608 spaces before "{}" are legal JSON that packs very small, so it is the size that must
  // get this payload refused, not its syntax.
  const std::string bomb = SaveSystem::CompressString(std::string(8u << 20, ' ') + "{}");
  const std::string full = SaveSystem::BuildCloudPayload(GameData{});
  struct Case {
    const char* what;
    std::string payload;
  };
  // The cut-off case halves the payload and rounds down to a multiple of four: a length of 1004
  // gives 502, then 500. The text therefore still decodes as Base64 and the failure comes from the
  // gzip data.
  const Case cases[] = {
      {"not Base64", "%%% not base64 %%%"},
      {"Base64 of bytes that are not gzip", engine::Base64Encode("plain text, no gzip")},
      {"cut-off gzip", full.substr(0, full.size() / 2 / 4 * 4)},
      {"gzip of text that is not JSON", SaveSystem::CompressString("{\"totalCoin\": 5,")},
      {"JSON that is not a record", SaveSystem::CompressString("[1,2,3]")},
      {"JSON null", SaveSystem::CompressString("null")},
      {"decompresses past a sane size", bomb},
      {"empty text", ""},
  };
  SaveSystem::saveData->saveFileID = "AAAAAAAA";
  SaveSystem::saveData->totalCoin = 10;
  SaveSystem::cloudData->saveFileID = "CCCCCCCC";
  // The pointers are kept as well as the contents, because swapping in an equal new record would
  // also count as a change.
  const auto game = SaveSystem::saveData;
  const auto cloud = SaveSystem::cloudData;
  const Json gameBefore = RecordToJson(*game), cloudBefore = RecordToJson(*cloud);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, messages logged for an earlier case would satisfy the checks of the next one.
    engine::Log::ClearCaptured();
    SaveSystem::CheckReceivedCloudSaveData(c.payload);
    EXPECT_EQ(SaveSystem::saveData, game);
    EXPECT_EQ(SaveSystem::cloudData, cloud);
    EXPECT_EQ(RecordToJson(*game), gameBefore);
    EXPECT_EQ(RecordToJson(*cloud), cloudBefore);
    EXPECT_TRUE(engine::Log::Contains("Cloud save file could not be read"));
    EXPECT_TRUE(engine::Log::Contains("received file is null"));
    // Works only if the test starts without a save file, so nothing before this loop may store
    // one.
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "nothing was stored";
  }
}

TEST_F(CloudPayloadTest, DownloadOutcomes) {
  // No cloud save yet: uploads may now replace it.
  backend::UserDataResult noSave;
  // The answer holds user data but no "SaveFile" entry, which is what makes it a user without a
  // cloud save.
  noSave.data["ProfilePic"].value = "0,0,1,1,1,1,0,0,0";
  SaveSystem::OnDataLoadSuccessfull(noSave);
  EXPECT_TRUE(SaveSystem::saveData->cloudFileOverwritePermit);
  EXPECT_TRUE(engine::Log::Contains("M_LoadData_FromCloud => successfull"));
  EXPECT_TRUE(engine::Log::Contains("this user has no save file on the cloud"));

  // A cloud save: compared, and here it is another installation's.
  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData->saveFileID = "AAAAAAAA";
  GameData other;
  other.saveFileID = "BBBBBBBB";
  backend::UserDataResult withSave;
  withSave.data["SaveFile"].value = SaveSystem::BuildCloudPayload(other);
  SaveSystem::OnDataLoadSuccessfull(withSave);
  EXPECT_TRUE(engine::Log::Contains("PlayFab: Load Successful"));
  EXPECT_TRUE(SaveSystem::saveData->conflictingFiles);
  // A conflict must not grant the permit, or an upload could replace the other installation's save
  // before a choice is made.
  EXPECT_FALSE(SaveSystem::saveData->cloudFileOverwritePermit);

  engine::Log::ClearCaptured();
  // Taken after the conflict, so the error path is shown to leave that state alone and do no more
  // than log.
  const Json before = RecordToJson(*SaveSystem::saveData);
  SaveSystem::OnDataLoadError(
      backend::BackendError::Make(backend::BackendErrorCode::ConnectionError, "timeout"));
  EXPECT_TRUE(engine::Log::Contains("PlayFab: Load GameData Error => timeout"));
  EXPECT_EQ(RecordToJson(*SaveSystem::saveData), before);
}

TEST_F(CloudPayloadTest, InternetCheckFollowsTheDevice) {
  // Both states are tried, so a constant answer fails. The order leaves the network reachable at
  // the end.
  engine::Network::SetReachable(false);
  EXPECT_FALSE(SaveSystem::InternetCheck());
  engine::Network::SetReachable(true);
  EXPECT_TRUE(SaveSystem::InternetCheck());
}

}  // namespace
