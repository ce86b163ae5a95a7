// The records' JSON form: member order, exact values (floats, texts, date-times), and tolerant
// reading of old, damaged or foreign documents.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/RecordJson.h"
#include "engine/platform/Json.h"
#include "tests/core/records/RecordTestSupport.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Json;

template <class Record>
std::vector<std::string> FieldNames() {
  // Taken from the static table, so the names come in declared order without building a record.
  std::vector<std::string> names;
  for (const auto& f : Record::fieldTable) names.push_back(f.name);
  return names;
}

template <class Record>
std::vector<std::string> MemberNames(const Json& j) {
  std::vector<std::string> names;
  // Gives the keys in iteration order, which has to be the order they were added for the
  // comparison with FieldNames to mean anything.
  for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
  return names;
}

TEST(RecordJsonTest, MembersAreTheFieldsInOrder) {
  // Comparing the whole lists checks number, names and order in one go.
  EXPECT_EQ(MemberNames<GameData>(RecordToJson(GameData{})), FieldNames<GameData>());
  EXPECT_EQ(MemberNames<StableGameData>(RecordToJson(StableGameData{})),
            FieldNames<StableGameData>());
  EXPECT_EQ(MemberNames<LeaderboardList_Script>(RecordToJson(LeaderboardList_Script{})),
            FieldNames<LeaderboardList_Script>());
  // Fixed on purpose: adding or removing a field has to be a deliberate change here as well.
  EXPECT_EQ(GameData::fieldCount, 285);
  EXPECT_EQ(StableGameData::fieldCount, 169);
}

TEST(RecordJsonTest, LeaderboardRecordIsSixtyFourArraysOfTwentyThreeRows) {
  ASSERT_EQ(LeaderboardList_Script::fieldCount, 64);
  Json j = RecordToJson(LeaderboardList_Script{});
  for (const auto& f : LeaderboardList_Script::fieldTable) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.length, 23);
    ASSERT_EQ(j[f.name].size(), 23u);
    for (const auto& e : j[f.name]) {
      // A text starts as null and not as "", a flag as false, and the remaining kinds as 0.
      Json empty = f.kind == RecordFieldKind::Text   ? Json(nullptr)
                   : f.kind == RecordFieldKind::Bool ? Json(false)
                                                     : Json(0);
      EXPECT_EQ(e, empty);
    }
  }
  // Group order: daily goals (22 fields, ending in the team formation), daily breaks, weekly
  // meters.
  EXPECT_STREQ(LeaderboardList_Script::fieldTable[0].name, "dlyGlRnkNms");
  EXPECT_STREQ(LeaderboardList_Script::fieldTable[21].name, "dlyGlTeamFormationString");
  EXPECT_STREQ(LeaderboardList_Script::fieldTable[22].name, "dlyBrkRnkNms");
  EXPECT_STREQ(LeaderboardList_Script::fieldTable[43].name, "wklyMtrRnkNms");
  EXPECT_STREQ(LeaderboardList_Script::fieldTable[63].name, "wklyMtrAchievementString");
}

TEST(RecordJsonTest, FloatsAreWrittenByTheirShortestText) {
  StableGameData s;
  // As a double this float is about 0.0649999976. Writing it through a plain conversion would show
  // those digits; the writer must find the short text that still reads back to the same float.
  s.jumpPauseDuration = 0.065f;
  s.chasingDangerSpeed = 1.44f;
  s.cameraMenuYaxis = -0.3f;
  s.gravity = 75.0f;
  std::string text = engine::DumpJson(RecordToJson(s));
  // The comma belongs to the search: it proves that the number ends there and no further digits
  // follow.
  EXPECT_NE(text.find("\"jumpPauseDuration\":0.065,"), std::string::npos);
  EXPECT_NE(text.find("\"chasingDangerSpeed\":1.44,"), std::string::npos);
  EXPECT_NE(text.find("\"cameraMenuYaxis\":-0.3,"), std::string::npos);
  // A whole float keeps its ".0", so it is still recognisable as a float in the text.
  EXPECT_NE(text.find("\"gravity\":75.0,"), std::string::npos);
  // And read back to the very same floats.
  StableGameData back = RecordFromJson<StableGameData>(*engine::ParseJson(text));
  // Exact equality is intended, since the short text must not cost a single bit.
  EXPECT_EQ(back.jumpPauseDuration, 0.065f);
  EXPECT_EQ(back.chasingDangerSpeed, 1.44f);
  EXPECT_EQ(back.cameraMenuYaxis, -0.3f);
}

TEST(RecordJsonTest, NonFiniteFloatsAreNeverWritten) {
  // A NaN or infinity would come out as JSON null; the file must stay a record of numbers.
  StableGameData s;
  // Covers NaN and both infinities, in scalar fields and in an array entry, as the two may be
  // written by different paths.
  s.gravity = std::numeric_limits<float>::quiet_NaN();
  s.jumpPower = std::numeric_limits<float>::infinity();
  s.ch_LevelUpRate[3] = -std::numeric_limits<float>::infinity();
  Json j = RecordToJson(s);
  EXPECT_EQ(j["gravity"], 0.0);
  EXPECT_EQ(j["jumpPower"], 0.0);
  EXPECT_EQ(j["ch_LevelUpRate"][3], 0.0);
  RecordReadReport report;
  RecordFromJson<StableGameData>(*engine::ParseJson(engine::DumpJson(j)), &report);
  // Zero mended values show that the written document holds nothing the reader had to replace.
  EXPECT_EQ(report.mended, 0);
}

TEST(RecordJsonTest, TextsKeepNullApartFromEmptyAndCarryPersian) {
  GameData d;
  // Null, "" and real text are three different states, tried both in single fields and in the
  // entries of an array.
  d.saveFileID = std::nullopt;
  d.playerName = "";
  d.profilePicString = "کاربر شماره ۱۲۳۴ \"quoted\"\n";
  d.ch_skinString[0] = "";
  d.ch_skinString[1] = std::nullopt;
  // Commas inside a text must not split it into several entries.
  d.ch_skinString[2] = "۱,۲,۳";
  Json j = RecordToJson(d);
  EXPECT_TRUE(j["saveFileID"].is_null());
  EXPECT_EQ(j["playerName"], "");
  GameData back = RecordFromJson<GameData>(*engine::ParseJson(engine::DumpJson(j)));
  EXPECT_EQ(back.saveFileID, std::nullopt);
  EXPECT_EQ(back.playerName, std::optional<std::string>(""));
  EXPECT_EQ(back.profilePicString, d.profilePicString);
  EXPECT_EQ(back.ch_skinString[0], std::optional<std::string>(""));
  EXPECT_EQ(back.ch_skinString[1], std::nullopt);
  EXPECT_EQ(back.ch_skinString[2], d.ch_skinString[2]);
}

TEST(RecordJsonTest, DateTimesKeepTicksKindAndOffset) {
  // The cases span the minimum, a date-time without a given kind, UTC, local offsets on both sides
  // of zero, and the maximum. Added ticks test the last decimals: 1 ms is 10,000 ticks, so 1 ms
  // and 9 ticks is .0010009 of a second.
  const DateTime cases[] = {
      DateTime{},
      DateTime::FromParts(2026, 12, 26, 6, 24, 19),
      DateTime::FromParts(2026, 12, 26, 6, 24, 19, 0, DateTimeKind::Utc).AddTicks(1234567),
      DateTime::FromParts(2025, 3, 21, 0, 0, 0, 1, DateTimeKind::Local, 210).AddTicks(9),
      DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Local, -300),
      DateTime::FromTicks(DateTime::MaxTicks),
  };
  for (const DateTime& t : cases) {
    SCOPED_TRACE(t.ToIso8601());
    GameData d;
    // Each value goes through a single field and through an array entry, in two record types.
    d.banLiftTime = t;
    StableGameData s;
    s.gymEndTime[5] = t;
    GameData d2 = RecordFromJson<GameData>(*engine::ParseJson(engine::DumpJson(RecordToJson(d))));
    StableGameData s2 =
        RecordFromJson<StableGameData>(*engine::ParseJson(engine::DumpJson(RecordToJson(s))));
    for (const DateTime& back : {d2.banLiftTime, s2.gymEndTime[5]}) {
      EXPECT_EQ(back.ticks, t.ticks);
      EXPECT_EQ(back.kind, t.kind);
      // The ticks alone would not be enough: two local times with equal ticks but different
      // offsets are different moments.
      EXPECT_EQ(back.offsetMinutes, t.offsetMinutes);
    }
  }
  GameData d;
  d.luckyWheelClock = DateTime::FromParts(2026, 12, 26, 6, 24, 19, 0, DateTimeKind::Local, 210);
  // All seven decimals are written even when they are zero, and 210 minutes become +03:30.
  EXPECT_EQ(RecordToJson(d)["luckyWheelClock"], "2026-12-26T06:24:19.0000000+03:30");
}

TEST(RecordJsonTest, AFullRecordSurvivesARoundTrip) {
  GameData d;
  // Different seeds shift which fields get null, "" or a given kind of date-time from one record
  // to the next.
  record_test::FillFullRecord(d, 3);
  StableGameData s;
  record_test::FillFullRecord(s, 5);
  LeaderboardList_Script b;
  record_test::FillFullRecord(b, 7);
  auto roundTrip = [](const auto& record) {
    using R = std::remove_cvref_t<decltype(record)>;
    std::string text = engine::DumpJson(RecordToJson(record));
    RecordReadReport report;
    R back = RecordFromJson<R>(*engine::ParseJson(text), &report);
    // Equal text alone could hide a problem, so the counts must also show that nothing was absent
    // or replaced.
    EXPECT_EQ(report.missing, 0);
    EXPECT_EQ(report.mended, 0);
    // Compares the second text with the first, which covers every field without needing an
    // equality operator on the records.
    EXPECT_EQ(engine::DumpJson(RecordToJson(back)), text);
  };
  roundTrip(d);
  roundTrip(s);
  roundTrip(b);
}

// One damaged or foreign member per case, read into a player record.
struct TolerantCase {
  const char* what;
  // Edits the JSON of a full record before it is read.
  std::function<void(Json&)> change;
  std::function<void(const GameData&)> check;
  // How many of the record's members the document lacks; an absent array counts once, however long
  // it is.
  int missing;
  // How many values the reader had to replace or adjust. An array that is padded, cut or renewed
  // counts once, while bad entries count one by one.
  int mended;
};

TEST(RecordJsonTest, ReadingMendsWhatItCannotTake) {
  GameData full;
  record_test::FillFullRecord(full);
  // Known values that are not zero, so a field that was emptied cannot be mistaken for one that
  // was kept.
  full.totalCoin = 4321;
  full.consumableAmount.assign(10, 9);
  const TolerantCase cases[] = {
      {"missing member keeps the new record's value",
       [](Json& j) {
         j.erase("totalCoin");
         j.erase("consumableAmount");
       },
       [](const GameData& d) {
         EXPECT_EQ(d.totalCoin, 0);
         EXPECT_EQ(d.consumableAmount, std::vector<int>(10, 0));
       },
       2, 0},
      {"null array is a new array at its length", [](Json& j) { j["consumableAmount"] = nullptr; },
       [](const GameData& d) { EXPECT_EQ(d.consumableAmount, std::vector<int>(10, 0)); }, 0, 1},
      {"array of the wrong type is a new array", [](Json& j) { j["ch_Energy"] = "full"; },
       [](const GameData& d) { EXPECT_EQ(d.ch_Energy, std::vector<float>(50, 0.0f)); }, 0, 1},
      {"short array is padded",
       [](Json& j) {
         // Two entries are kept and eight zeros added, yet this counts as one mended value.
         j["consumableAmount"] = Json::array({5, 6});
       },
       [](const GameData& d) {
         EXPECT_EQ(d.consumableAmount, (std::vector<int>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
       },
       0, 1},
      {"long array is cut to its length",
       [](Json& j) {
         // ppColors has three entries, so 4 and 5 are dropped and the first three stay.
         j["ppColors"] = Json::array({1, 2, 3, 4, 5});
       },
       [](const GameData& d) {
         EXPECT_EQ(d.ppColors, (std::vector<int>{1, 2, 3}));
       },
       0, 1},
      {"empty array of text is padded with nulls",
       [](Json& j) { j["ch_skinString"] = Json::array(); },
       [](const GameData& d) {
         ASSERT_EQ(d.ch_skinString.size(), 50u);
         EXPECT_FALSE(d.ch_skinString[49].has_value());
       },
       0, 1},
      {"a bad entry is emptied, the others stay",
       [](Json& j) {
         j["consumableAmount"][1] = "x";
         // A nonzero number is not taken for true; the entry becomes false and the other 99 are
         // untouched. With the text above it makes two mended values.
         j["character_AUnlocked"][3] = 1;
       },
       [](const GameData& d) {
         EXPECT_EQ(d.consumableAmount, (std::vector<int>{9, 0, 9, 9, 9, 9, 9, 9, 9, 9}));
         EXPECT_FALSE(d.character_AUnlocked[3]);
         EXPECT_EQ(d.character_AUnlocked.size(), 100u);
       },
       0, 2},
      {"text in a number, a number in a flag, an object in a text",
       [](Json& j) {
         // Digits inside a text are not converted, so "4321" gives 0 and not the number, even
         // though the field held 4321 before.
         j["totalCoin"] = "4321";
         j["reported"] = 1;
         j["playerName"] = Json::object();
       },
       [](const GameData& d) {
         EXPECT_EQ(d.totalCoin, 0);
         EXPECT_FALSE(d.reported);
         EXPECT_FALSE(d.playerName.has_value());
       },
       0, 3},
      {"integers beyond 32 bits are refused, whole floats taken",
       [](Json& j) {
         // 4294967296 is 2 to the power 32; cutting it to 32 bits would quietly give 0, so the
         // count of mended values is what shows the refusal. 2.5 is refused for its fraction. 12.0
         // and the lowest int are accepted, which leaves two mended values.
         j["totalCoin"] = 4294967296LL;
         j["totalGem"] = 12.0;
         j["adToken"] = 2.5;
         j["medKit"] = -2147483648LL;
       },
       [](const GameData& d) {
         EXPECT_EQ(d.totalCoin, 0);
         EXPECT_EQ(d.totalGem, 12);
         EXPECT_EQ(d.adToken, 0);
         // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
         // cannot be spelled as one int literal.
         EXPECT_EQ(d.medKit, -2147483647 - 1);
       },
       0, 2},
      {"integers in a float field, huge floats refused",
       [](Json& j) {
         // An integer is a valid float and is not counted, whereas 1e300 lies beyond the largest
         // float, about 3.4e38, and becomes 0. Hence one mended value.
         j["dailyEventBarStartingValue"] = 3;
         j["gk_Energy"][0] = 1e300;
       },
       [](const GameData& d) {
         EXPECT_EQ(d.dailyEventBarStartingValue, 3.0f);
         EXPECT_EQ(d.gk_Energy[0], 0.0f);
       },
       0, 1},
      {"malformed date-time is the minimum",
       [](Json& j) {
         // Both a text that is no date and a number end as tick 0, each counted once.
         j["banLiftTime"] = "yesterday";
         j["adLimitClock"] = 5;
       },
       [](const GameData& d) {
         EXPECT_EQ(d.banLiftTime.ticks, 0);
         EXPECT_EQ(d.adLimitClock.ticks, 0);
       },
       0, 2},
      {"members in another order and unknown members",
       [](Json& j) {
         Json reordered = Json::object();
         // Put in front, so the reader meets a member it does not know before all others. Neither
         // this nor the reversed order may add to the counts.
         reordered["fromANewerVersion"] = true;
         for (auto it = j.rbegin(); it != j.rend(); ++it) reordered[it.key()] = it.value();
         j = reordered;
       },
       [](const GameData& d) {
         EXPECT_EQ(d.totalCoin, 4321);
         EXPECT_EQ(d.consumableAmount, std::vector<int>(10, 9));
       },
       0, 0},
  };
  for (const TolerantCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so one case's damage does not reach the next.
    Json j = RecordToJson(full);
    c.change(j);
    RecordReadReport report;
    GameData d = RecordFromJson<GameData>(j, &report);
    c.check(d);
    EXPECT_EQ(report.missing, c.missing);
    EXPECT_EQ(report.mended, c.mended);
    // Damaged members must not be reported as a document that is no object at all.
    EXPECT_FALSE(report.notAnObject);
    // Whatever came in, every array has its listed length.
    Json back = RecordToJson(d);
    for (const auto& f : GameData::fieldTable) {
      if (f.length) {
        EXPECT_EQ(back[f.name].size(), static_cast<size_t>(f.length)) << f.name;
      }
    }
  }
}

TEST(RecordJsonTest, ANonObjectIsANewRecord) {
  // All four texts are valid JSON, so parsing succeeds and the dereference below is sound; what
  // they lack is an object at the top.
  for (const char* text : {"null", "[1,2,3]", "\"Data\"", "42"}) {
    SCOPED_TRACE(text);
    RecordReadReport report;
    GameData d = RecordFromJson<GameData>(*engine::ParseJson(text), &report);
    EXPECT_TRUE(report.notAnObject);
    // Compared as text with a new record, so no value from the foreign document can have slipped
    // in.
    EXPECT_EQ(engine::DumpJson(RecordToJson(d)), engine::DumpJson(RecordToJson(GameData{})));
  }
}

}  // namespace

// The save writes records as text straight from their fields: it must be the writer's text byte
// for byte, for full records and for the values the writer treats specially.
TEST(RecordJsonTest, TextFromTheFieldsIsTheWritersText) {
  // Takes the slower path through a Json value as the reference, so the direct writer has to match
  // its escapes, number texts and member order.
  auto same = [](const auto& record, const char* what) {
    EXPECT_EQ(RecordToText(record), engine::DumpJson(RecordToJson(record))) << what;
  };
  GameData d;
  same(d, "a new player record");
  record_test::FillFullRecord(d, 3);
  same(d, "a full player record");
  StableGameData s;
  record_test::FillFullRecord(s, 5);
  same(s, "a full balancing record");
  LeaderboardList_Script b;
  record_test::FillFullRecord(b, 7);
  same(b, "a full board record");

  // These exercise the escaping: quotes, backslashes, control characters, a four-byte letter and
  // damaged UTF-8. The NUL text needs its length of 12 spelled out, since the constructor would
  // otherwise stop at the zero byte.
  const std::vector<std::string> texts = {
      "",
      "\"quoted\" and \\back\\",
      std::string("controls \x01\x08\t\n\x0b\x0c\r\x1f\x7f end"),
      std::string("nul \0 inside", 12),
      "\xD8\xA8\xD8\xA7\xD8\xB2\xDB\x8C\xDA\xA9\xD9\x86 \xF0\x9F\x98\x80",
      "damaged \xC3 \xFF\xFE tail \xE2\x82",
      "overlong \xC0\xAF and surrogate \xED\xA0\x80",
  };
  for (const std::string& t : texts) {
    GameData r;
    r.playerName = t;
    // As a label the text ends at its first NUL, but the record holds all of it.
    same(r, t.c_str());
  }
  // Includes negative zero, values that need an exponent, the largest and the smallest positive
  // float, and two that are not finite. 16777217 cannot be held in a float's 24 significant bits
  // and is stored as 16777216.
  const std::vector<float> floats = {0.0f,  -0.0f, 0.065f, 1.44f, 1e20f, -3.5e-8f, 123456789.0f,
                                     16777217.0f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  for (float f : floats) {
    StableGameData r;
    record_test::FillFullRecord(r, 2);
    r.ForEachField([&](const char*, auto& field) {
      // Single fields get the value and array entries its negative, so one pass covers both signs.
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, float>) field = f;
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::vector<float>>)
        for (auto& e : field) e = -f;
    });
    same(r, std::to_string(f).c_str());
  }
  // A sweep over the float range in both signs (tiny, huge, subnormal, NaN payloads) and over
  // whole and quarter numbers, enough floats that texts kept for earlier ones are replaced.
  StableGameData sweep;
  size_t slot = 0;
  // Collects floats in one array and compares whole records only when its last slot has been
  // written, then starts again at slot 0. That saves a full comparison for every float.
  auto put = [&](float f, const char* what) {
    sweep.ch_LevelUpRate[slot++] = f;
    if (slot < sweep.ch_LevelUpRate.size()) return;
    slot = 0;
    same(sweep, what);
  };
  // The counter is 64 bits wide because a 32-bit one would wrap round and never pass the limit. A
  // step of 65537 * 7 = 458,759 gives 9,363 patterns, and being odd it changes the lowest bits
  // along with the exponent.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10001 * 7)
    put(std::bit_cast<float>(static_cast<uint32_t>(bits)), "a sweep of float bits");
  // Runs from -750 to 750 in quarters, so every fourth value is whole and the others end in .25,
  // .5 or .75.
  for (int i = -3000; i <= 3000; ++i) put(static_cast<float>(i) * 0.25f, "quarter floats");
  // Covers the full decimal range of a float: 1e-45 rounds to the smallest subnormal, and 1e38 is
  // the last power of ten below the maximum.
  for (int e = -45; e <= 38; ++e) put(std::pow(10.0f, static_cast<float>(e)), "powers of ten");

  GameData extremes;
  extremes.ForEachField([&](const char*, auto& field) {
    // The lowest int has no positive counterpart, so a writer that negates first and then prints
    // digits would overflow here. The arrays take the highest int, which puts both ends into one
    // comparison.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int>)
      field = std::numeric_limits<int>::min();
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::vector<int>>)
      for (auto& e : field) e = std::numeric_limits<int>::max();
  });
  same(extremes, "int extremes");
}
