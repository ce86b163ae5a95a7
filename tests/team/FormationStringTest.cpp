// The team formation string: the reader's strictness, the round trip of squads through the
// writer, the scene's one-part-per-frame writer, and a short run of the fuzz body.
#include <random>

#include "TeamTestSupport.h"
#include "core/TeamFormation.h"
#include "fuzz/TeamFormationFuzzBody.h"

namespace {

// Builds 45 values in the string's order: seven each of character ids, levels, injuries,
// penalties, energies and readiness, then the gatekeeper's id, level and energy. Ids run on from
// the seed modulo 19, so the seven always differ: seed 123 gives 123 % 19 = 9 and ids 10 to 16.
team::FormationValues Squad(int seed) {
  // The raw generator output is fixed by the C++ standard, so a seed gives the same squad on every
  // platform; the draws must keep their order for that to hold.
  std::mt19937 r(seed);
  team::FormationValues v{};
  for (int k = 0; k < 7; ++k) {
    v[k] = 1 + (seed + k) % 19;
    v[7 + k] = static_cast<int>(r() % 51);
    v[14 + k] = static_cast<int>(r() % 8);
    v[21 + k] = static_cast<int>(r() % 5);
    v[28 + k] = static_cast<int>(r() % 101);
    v[35 + k] = static_cast<int>(r() % 101);
  }
  v[42] = static_cast<int>(r() % 40);
  v[43] = static_cast<int>(r() % 51);
  v[44] = static_cast<int>(r() % 101);
  return v;
}

}  // namespace

TEST(FormationString, SquadsRoundTripThroughTheWrittenForm) {
  for (int seed : {0, 1, 7, 19, 123, 4096}) {
    SCOPED_TRACE(seed);
    const auto v = Squad(seed);
    const std::string s = team::WriteFormation(v);
    // 45 values need 44 commas, with none after the last.
    EXPECT_EQ(std::count(s.begin(), s.end(), ','), 44);
    EXPECT_NE(s.back(), ',');
    // Compares an optional with a plain value, so a refused string fails here as well as a wrong
    // number.
    EXPECT_EQ(team::ParseFormation(s), v);
  }
  team::FormationValues extremes{};
  // -1 is the id a moved character leaves behind, and 2147483647 is the largest 32-bit int; the
  // refused list below goes one past it.
  extremes[0] = -1;
  extremes[44] = 2147483647;
  EXPECT_EQ(team::ParseFormation(team::WriteFormation(extremes)), extremes);
}

TEST(FormationString, AnythingButFortyFiveIntegersIsRefused) {
  const std::string good = team::WriteFormation(Squad(3));
  // The first entries break the count or the edges of the string, the later ones swap the first
  // value for a malformed one. A leading space or plus sign is refused too, although common
  // readers such as strtol accept both. The last entry has an empty field in the middle.
  const std::vector<std::string> bad = {
      "",
      good + ",",
      good + ",5",
      good.substr(0, good.rfind(',')),
      "," + good,
      " " + good,
      good + " ",
      "+" + good,
      "1.5" + good.substr(good.find(',')),
      "--1" + good.substr(good.find(',')),
      "-" + good.substr(good.find(',')),
      "2147483648" + good.substr(good.find(',')),
      "x" + good.substr(good.find(',')),
      good.substr(0, good.find(',')) + ",," + good.substr(good.find(',') + 1),
  };
  for (const auto& s : bad) EXPECT_FALSE(team::ParseFormation(s).has_value()) << s;
}

TEST(FormationString, ShortFuzzRunNeverCrashes) {
  const std::vector<std::string> seeds = {team::WriteFormation(Squad(1)),
                                          team::WriteFormation(team::FormationValues{}), "1,2,3",
                                          ""};
  // Commas appear three times to be drawn more often, since they decide the field count; the last
  // two bytes lie outside ASCII.
  const std::string alphabet = "0123456789,,,-+ .\xd9\xff";
  // The fixed seed makes every run try the same 20000 inputs, so a failure can be repeated.
  std::mt19937 random(2026);
  for (int n = 0; n < 20000; ++n) {
    std::string s = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may be one past the end: an insertion then appends, and a deletion does
      // nothing.
      const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      if (random() % 2)
        s.insert(at, 1, alphabet[random() % alphabet.size()]);
      else if (at < s.size())
        s.erase(at, 1);
    }
    FuzzTeamFormation(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
}

class FormationWriterTest : public TeamTest {};

TEST_F(FormationWriterTest, TheWriterTakesSixFramesAndRoundsEnergiesUp) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    for (int k = 0; k < 7; ++k) {
      const int c = k + 1;
      d.ch_Level[c] = k * 7;
      d.ch_Injury[c] = k;
      d.ch_Penalties[c] = k % 5;
      // Fractions just above a whole number tell rounding up from rounding to nearest: 72.2 must
      // become 73, and the gatekeeper's 40.1 must become 41.
      d.ch_Energy[c] = 72.2f + k;
      d.ch_Readiness[c] = 50 + k;
    }
    d.gk_Level[2] = 9;
    d.gk_Energy[2] = 40.1f;
  });
  Open();
  Team()->StringifyTeamButton();
  EXPECT_EQ(Data().teamFormation.value_or("<none>"), "");
  Frames(4);
  EXPECT_EQ(Data().teamFormation.value_or("<none>"), "");
  Frames(4);
  const auto v = team::ParseFormation(Data().teamFormation.value_or(""));
  ASSERT_TRUE(v.has_value()) << Data().teamFormation.value_or("");
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ((*v)[k], k + 1);
    EXPECT_EQ((*v)[7 + k], k * 7);
    EXPECT_EQ((*v)[14 + k], k);
    EXPECT_EQ((*v)[21 + k], k % 5);
    EXPECT_EQ((*v)[28 + k], 73 + k);
    EXPECT_EQ((*v)[35 + k], 50 + k);
  }
  EXPECT_EQ((*v)[42], 2);
  EXPECT_EQ((*v)[43], 9);
  EXPECT_EQ((*v)[44], 41);
  EXPECT_TRUE(Logged("Team Formation String: " + *Data().teamFormation));
  EXPECT_EQ(Team()->decoder->teamString, *Data().teamFormation);

  // The test panel reads it back onto its labels: level, injury, penalty, energy, readiness.
  Team()->decoder->ParseButton();
  Frames(120);
  EXPECT_EQ(Team()->decoder->charactersIds[3], 4);
  // Position 3 holds character 4: level 3 * 7 = 21, injury 3, penalty 3, energy 75.2 rounded up to
  // 76, readiness 53.
  EXPECT_EQ(Text("DecodeDetails3"), "21\n3\n3\n76\n53");
  EXPECT_TRUE(Logged("GK Level: 9  GK Energy: 41"));
}

TEST_F(FormationWriterTest, AnIncompleteSquadWritesNothing) {
  EditStored([](GameData& d, StableGameData& s) {
    FitSquad(d, s);
    d.tp_Set[4] = false;
    d.tp_PlayerID[4] = -1;  // emptied by a move
  });
  Open();
  Team()->StringifyTeamButton();
  Frames(10);
  // Both an unset and an empty string count as nothing written.
  EXPECT_FALSE(Data().teamFormation.has_value() && !Data().teamFormation->empty());
  EXPECT_EQ(Popup(), "توی همه پست ها بازیکن بذار");
  // A string the panel cannot read leaves it as it was.
  Team()->decoder->teamString = "1,2,3";
  Team()->decoder->ParseButton();
  Frames(30);
  // Three values are too few, and none of them may be kept as a partial result.
  EXPECT_TRUE(Team()->decoder->rawData.empty());
}
