// The panel's text entries: each of the sixteen tuning values applied to its record and saved,
// and every kind of refused entry leaving both records as they were.
#include <cmath>

#include "PanelTestSupport.h"
#include "controlpanel/PanelEntries.h"
#include "engine/platform/Json.h"

namespace {

struct ApplyCase {
  const char* name;
  const char* text;
  double expected;
};

// One accepted entry per value: ints at 1 or more, floats above 1.0.
const ApplyCase kApplied[] = {
    {"yellowCardLimit", "3", 3},
    {"keyItemAppearChance", "1", 1},
    {"rivalWithBallChance", "40", 40},
    {"boosterAppearChance", "75", 75},
    {"obstacleRewardChance", "10", 10},
    {"health", "4", 4},
    {"reviveChance", "2", 2},
    {"dashMeterMax", "25", 25},
    {"keyItemSpawnTime", "1.5", 1.5},
    {"boosterSpawnTime", "33.25", 33.25},
    {"generalSpeedMax", "24", 24},
    {"generalSpeedMin", "12.5", 12.5},
    {"speedIncraseInterval", "45", 45},
    {"diffLevelSpeedIncrease", "8", 8},
    {"speedIncreaseAmount", "2.5", 2.5},
    {"laneSwitchSpeed", "14", 14},
};

double Value(const TuningValue& v, GameData& d, StableGameData& s) {
  if (const int* i = TuningInt(v, d, s)) return *i;
  if (const float* f = TuningFloat(v, d, s)) return *f;
  return std::nan("");
}

const TuningValue& ByName(const std::string& name) {
  for (const TuningValue& v : kTuningValues)
    if (name == v.name) return v;
  ADD_FAILURE() << name;
  return kTuningValues[0];
}

}  // namespace

TEST(PanelEntriesTest, EveryTuningValueReachesItsRecordFieldThroughTheFieldTable) {
  GameData d;
  StableGameData s;
  for (const TuningValue& v : kTuningValues) {
    const bool found = v.isInt ? TuningInt(v, d, s) != nullptr : TuningFloat(v, d, s) != nullptr;
    EXPECT_TRUE(found) << v.name;
  }
  // The table's record is the right one: dashMeterMax lives in the player record.
  EXPECT_EQ(TuningInt(ByName("dashMeterMax"), d, s), &d.dashMeterMax);
  EXPECT_EQ(TuningFloat(ByName("laneSwitchSpeed"), d, s), &s.laneSwitchSpeed);
  // A name of the wrong type is not taken for another member.
  EXPECT_EQ(FieldByName<float>(s, "yellowCardLimit"), nullptr);
  EXPECT_EQ(FieldByName<int>(s, "noSuchField"), nullptr);
}

TEST(PanelEntriesTest, ReadsWhatADeveloperTypes) {
  struct IntCase {
    const char* text;
    EntryError error;
    int value;
  } ints[] = {
      {"7", EntryError::None, 7},
      {" 12 ", EntryError::None, 12},
      {"+5", EntryError::None, 5},
      {"-3", EntryError::None, -3},
      {"۱۲", EntryError::None, 12},
      {"٣", EntryError::None, 3},
      {"", EntryError::Empty, 0},
      {"   ", EntryError::Empty, 0},
      {"abc", EntryError::NotANumber, 0},
      {"1.5", EntryError::NotANumber, 0},
      {"12a", EntryError::NotANumber, 0},
      {"--1", EntryError::NotANumber, 0},
      {"+-1", EntryError::NotANumber, 0},
      {"0x10", EntryError::NotANumber, 0},
      {"99999999999", EntryError::OutOfRange, 0},
  };
  for (const auto& c : ints) {
    int v = -99;
    EXPECT_EQ(ParseIntEntry(c.text, v), c.error) << c.text;
    if (c.error == EntryError::None) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  struct FloatCase {
    const char* text;
    EntryError error;
    float value;
  } floats[] = {
      {"1.5", EntryError::None, 1.5f},      {"0.5", EntryError::None, 0.5f},
      {"20", EntryError::None, 20},         {"1e1", EntryError::None, 10},
      {"2.5e+1", EntryError::None, 25},     {"۱٫۵", EntryError::None, 1.5f},
      {"", EntryError::Empty, 0},           {"1,5", EntryError::NotANumber, 0},
      {"inf", EntryError::NotANumber, 0},   {"nan", EntryError::NotANumber, 0},
      {"1.2.3", EntryError::NotANumber, 0}, {"1e400", EntryError::OutOfRange, 0},
  };
  for (const auto& c : floats) {
    float v = -99;
    EXPECT_EQ(ParseFloatEntry(c.text, v), c.error) << c.text;
    if (c.error == EntryError::None) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(PanelTest, EachEntryIsAppliedToItsFieldAndSavedByTheSaveButton) {
  for (const ApplyCase& c : kApplied) {
    SCOPED_TRACE(c.name);
    OpenPanel();
    const engine::Json before = CurrentJson();
    Type(c.name, c.text);
    Click("ApplyButton");
    const TuningValue& v = ByName(c.name);
    EXPECT_DOUBLE_EQ(Value(v, Data(), Data2()), c.expected);
    EXPECT_EQ(Text(std::string(c.name) + "Text"), v.isInt ? c.text : FloatText(c.expected));
    EXPECT_EQ(FieldText(c.name), "0") << "fields go back to the keep text";
    // Only that field changed, and the apply itself stored nothing.
    engine::Json after = CurrentJson();
    const char* record = v.record == TuningRecord::Player ? "Data" : "Data2";
    after[record][c.name] = before[record][c.name];
    EXPECT_EQ(Diff(after, before), "");
    EXPECT_EQ(StoredJson()[record][c.name], before[record][c.name]);
    Click("SaveButton");
    GameData stored = Stored();
    StableGameData stored2 = StoredStable();
    EXPECT_DOUBLE_EQ(Value(v, stored, stored2), c.expected);
  }
}

TEST_F(PanelTest, AllSixteenAppliedTogetherInOnePress) {
  OpenPanel();
  for (const ApplyCase& c : kApplied) Type(c.name, c.text);
  Click("ApplyButton");
  for (const ApplyCase& c : kApplied)
    EXPECT_DOUBLE_EQ(Value(ByName(c.name), Data(), Data2()), c.expected) << c.name;
}

TEST_F(PanelTest, KeepTextsAndRefusedEntriesLeaveTheRecordsUnchanged) {
  struct Refused {
    const char* name;
    const char* text;
    bool message;  // a refusal the panel reports (a keep text is not one)
  } cases[] = {
      {"yellowCardLimit", "0", false},                // the keep text
      {"health", "-2", false},                        // below the threshold: kept
      {"generalSpeedMax", "0.5", false},              // a speed of 1.0 or less: kept
      {"laneSwitchSpeed", "1", false},                // exactly 1.0: kept
      {"keyItemAppearChance", "abc", true},           // not a number
      {"dashMeterMax", "", true},                     // empty
      {"reviveChance", "2.5", true},                  // not an integer
      {"obstacleRewardChance", "99999999999", true},  // beyond an int
      {"boosterSpawnTime", "inf", true},              // the save file cannot hold it
      {"keyItemSpawnTime", "1e39", true},             // beyond a float
      {"generalSpeedMin", "25", true},                // above the maximum (19)
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = \"" + c.text + "\"");
    OpenPanel();
    const engine::Json before = CurrentJson();
    // An accepted entry in the same press is not applied either when another is refused.
    if (std::string(c.name) != "yellowCardLimit") Type("yellowCardLimit", "5");
    Type(c.name, c.text);
    Click("ApplyButton");
    if (c.message) {
      EXPECT_EQ(Diff(CurrentJson(), before), "");
      EXPECT_NE(Text("StatusText"), "");
      // The player reads the row by its Persian caption, never by the record's name.
      const std::string status = Text("StatusText");
      EXPECT_EQ(status.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                std::string::npos)
          << status;
      if (std::string(c.name) != "generalSpeedMin")
        EXPECT_EQ(status.rfind(Text(std::string(c.name) + "Caption") + " ", 0), 0u) << status;
      EXPECT_EQ(FieldText(c.name), c.text) << "a refused entry stays for mending";
      EXPECT_EQ(PlayCount("Error1"), 1);
    } else {
      engine::Json expected = before;
      if (std::string(c.name) != "yellowCardLimit") expected["Data2"]["yellowCardLimit"] = 5;
      EXPECT_EQ(Diff(CurrentJson(), expected), "");
    }
    Click("SaveButton");
    const char* record = ByName(c.name).record == TuningRecord::Player ? "Data" : "Data2";
    EXPECT_EQ(StoredJson()[record][c.name], before[record][c.name]);
  }
}

TEST_F(PanelTest, TheSpeedBoundsAreAppliedTogetherOrNotAtAll) {
  OpenPanel();
  // Both raised together: the new minimum sits below the new maximum.
  Type("generalSpeedMax", "30");
  Type("generalSpeedMin", "25");
  Click("ApplyButton");
  EXPECT_FLOAT_EQ(Data2().generalSpeedMax, 30);
  EXPECT_FLOAT_EQ(Data2().generalSpeedMin, 25);
  // A maximum under the kept minimum is refused with the rest of the press.
  Type("generalSpeedMax", "20");
  Type("laneSwitchSpeed", "12");
  Click("ApplyButton");
  EXPECT_FLOAT_EQ(Data2().generalSpeedMax, 30);
  EXPECT_FLOAT_EQ(Data2().laneSwitchSpeed, 10);
  EXPECT_TRUE(Logged("above generalSpeedMax"));
}

TEST_F(PanelTest, SaveButtonSetsBothBearTimesOrNeither) {
  OpenPanel();
  EXPECT_EQ(FieldText("ShortTimeInput"), "40");
  EXPECT_EQ(FieldText("LongTimeInput"), "50");
  Type("ShortTimeInput", "30");
  Type("LongTimeInput", "70.5");
  Click("SaveButton");
  EXPECT_FLOAT_EQ(StoredStable().bearTimeShort, 30);
  EXPECT_FLOAT_EQ(StoredStable().bearTimeLong, 70.5f);
  EXPECT_TRUE(Logged("Timed Bear: True   bear short: 30   bear long: 70.5"));

  // A bad second time: the first is not set either, and nothing is saved.
  Type("ShortTimeInput", "35");
  Type("LongTimeInput", "long");
  Data().totalCoin = 999;
  Click("SaveButton");
  EXPECT_FLOAT_EQ(Data2().bearTimeShort, 30);
  EXPECT_FLOAT_EQ(Data2().bearTimeLong, 70.5f);
  EXPECT_NE(Stored().totalCoin, 999);
  EXPECT_NE(Text("StatusText"), "");
}
