// The gift chest's contents table as shipped: every row against the designers' table as written
// in their notation, by seeded rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "events/GiftChestTable.h"

namespace {

// One column of the designers' table, read from its notation:
//   "none" | "3" | "+1" | "1 if r <= 9 (r 1-100)" | "3; replaced by 3-6 if r <= 19"
//   | "+1; +2 more if r <= 24, +1 more if 25 <= r <= 34" | "5; +4-6 if r <= 22, +5-8 if 23 <= r <=
//   32"
struct Column {
  // Stays false for "none", which means that a roll leaves the amount alone.
  bool touched = false;
  // Tells "+1" from "1". Odds can ignore it, because adding to nothing and assigning give the same
  // amount on a first roll.
  bool plainAdds = false;
  int plain = 0;
  // Both ends count, so the default draw has 101 values. The "(r 1-100)" suffix narrows it to 100.
  int drawFrom = 0, drawTo = 100;
  // Both pairs include their ends. With `assign` the drawn amount takes the place of the plain
  // one, otherwise it is added to it.
  struct Band {
    int from, to;
    bool assign;
    int min, max;
  };
  std::vector<Band> bands;
};

// "+4-5" / "4-6" / "+1" / "1" -> (adds, min, max)
void Amount(std::string a, bool& adds, int& min, int& max) {
  adds = !a.empty() && a[0] == '+';
  if (adds) a = a.substr(1);
  // The sign is already cut off, so a dash can only separate the two ends of a range. Without one,
  // both ends are the same number.
  const size_t dash = a.find('-');
  min = std::stoi(a.substr(0, dash));
  max = dash == std::string::npos ? min : std::stoi(a.substr(dash + 1));
}

// Gives one piece more than there are separators, so text without any comes back whole as a single
// piece. `by` must not be empty, or the search would match at the same place forever.
std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find(by, start)) != std::string::npos; start = at + by.size())
    out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));
  return out;
}

// Takes the text apart from the outside in: the draw suffix, the plain amount before "; ", then
// the bands between commas. "2; +2 if r <= 9, +1 if 10 <= r <= 34" becomes plain 2 with +2 for 0
// to 9 and +1 for 10 to 34.
Column Parse(std::string text) {
  Column c;
  if (text == "none") return c;
  c.touched = true;
  const std::string oneToHundred = " (r 1-100)";
  // The length is compared first because the sizes are unsigned, and the subtraction would wrap
  // round for a shorter text.
  if (text.size() > oneToHundred.size() &&
      text.compare(text.size() - oneToHundred.size(), oneToHundred.size(), oneToHundred) == 0) {
    c.drawFrom = 1;
    text.resize(text.size() - oneToHundred.size());
  }
  // A text such as "4-6 if r <= 14" has no plain part. All of it is then read as bands and plain
  // stays 0, which is what a miss gives.
  std::string chances = text;
  if (auto parts = Split(text, "; "); parts.size() == 2) {
    // A plain amount is a single number, so the upper end that Amount also returns is dropped.
    int max = 0;
    Amount(parts[0], c.plainAdds, c.plain, max);
    chances = parts[1];
  } else if (text.find(" if ") == std::string::npos) {
    int max = 0;
    Amount(text, c.plainAdds, c.plain, max);
    return c;
  }
  for (std::string band : Split(chances, ", ")) {
    Column::Band b{};
    const size_t at = band.find(" if ");
    std::string amount = band.substr(0, at);
    const std::string condition = band.substr(at + 4);
    bool replaced = false;
    if (amount.rfind("replaced by ", 0) == 0) {
      // 12 is the length of "replaced by ".
      amount = amount.substr(12);
      replaced = true;
    }
    if (const size_t more = amount.find(" more"); more != std::string::npos) amount.resize(more);
    bool adds = false;
    Amount(amount, adds, b.min, b.max);
    // An amount without a plus sign is assigned even without the words "replaced by", as in "1 if
    // r <= 9".
    b.assign = replaced || !adds;
    if (condition.rfind("r <= ", 0) == 0) {
      // An open lower end starts where the draw starts, so the suffix must have been read before.
      // "r <= 9" covers ten values of 101 by default, but nine of 100 with the suffix.
      b.from = c.drawFrom;
      b.to = std::stoi(condition.substr(5));
    } else {  // "A <= r <= B"
      const auto sides = Split(condition, " <= r <= ");
      b.from = std::stoi(sides[0]);
      b.to = std::stoi(sides[1]);
    }
    c.bands.push_back(b);
  }
  return c;
}

// The chance of each amount on a first roll (nothing held).
std::map<int, double> Odds(const Column& c) {
  std::map<int, double> odds;
  const int base = c.plain;
  if (c.bands.empty()) {
    odds[base] = 1;
    return odds;
  }
  // The share of one value of r, with both ends of the draw counted.
  const double perR = 1.0 / (c.drawTo - c.drawFrom + 1);
  for (int r = c.drawFrom; r <= c.drawTo; ++r) {
    const Column::Band* hit = nullptr;
    // The first band that holds r wins and the rest are not looked at.
    for (const auto& b : c.bands)
      if (r >= b.from && r <= b.to) {
        hit = &b;
        break;
      }
    if (!hit) {
      // A value outside every band gives just the plain amount, which is 0 for a column without
      // one.
      odds[base] += perR;
      continue;
    }
    // The share of r is split evenly over the band's amounts. For "3; replaced by 3-6 if r <= 19",
    // the 20 hits give each of 3 to 6 a share of 5/101. The 81 misses also give 3, which brings it
    // to 86/101, so shares have to be summed per amount.
    const double perAmount = perR / (hit->max - hit->min + 1);
    for (int a = hit->min; a <= hit->max; ++a) odds[hit->assign ? a : base + a] += perAmount;
  }
  return odds;
}

struct Row {
  int chest;
  int goals;
  // Both ends can come up and every amount between them is equally likely. The three texts below
  // are in the notation that Parse reads.
  int coinsMin, coinsMax;
  const char* gems;
  const char* tokens;
  const char* tickets;
};

// The designers' table, as they wrote it.
const Row kTable[] = {
    {1, 0, 75, 84, "1 if r <= 9 (r 1-100)", "none", "none"},
    {1, 1, 95, 104, "1 if r <= 14 (r 1-100)", "none", "none"},
    {1, 2, 115, 129, "1 if r <= 19 (r 1-100)", "none", "none"},
    {2, 0, 95, 104, "1 if r <= 14 (r 1-100)", "none", "none"},
    {2, 1, 115, 129, "1 if r <= 24 (r 1-100)", "4-6 if r <= 14", "none"},
    {2, 2, 140, 159, "+1; +1 more if r <= 29", "5-8 if r <= 24", "none"},
    {2, 3, 185, 199, "+1; +2 more if r <= 24, +1 more if 25 <= r <= 34",
     "3; +4-5 if r <= 19, +6-8 if 20 <= r <= 29", "none"},
    {3, 0, 130, 144, "+1; +1 more if r <= 24", "3; replaced by 3-6 if r <= 19", "none"},
    {3, 1, 150, 169, "+1; +1 more if r <= 34", "3; +7-9 if r <= 19", "none"},
    {3, 2, 170, 184, "2; +1 if r <= 24", "3; +4-6 if r <= 19, +5-8 if 20 <= r <= 29",
     "1; +1 if r <= 4"},
    {3, 3, 200, 219, "2; +1 if r <= 34", "5; +7-9 if r <= 24, +8-11 if 25 <= r <= 29",
     "1; +2 if r <= 4, +1 if 5 <= r <= 19"},
    {3, 4, 215, 239, "2; +2 if r <= 4, +1 if 5 <= r <= 39",
     "7; +7-9 if r <= 27, +8-11 if 28 <= r <= 32", "1; +2 if r <= 6, +1 if 7 <= r <= 22"},
    {4, 0, 150, 169, "+1; +1 more if r <= 34", "3; +7-9 if r <= 19", "1; +1 if r <= 4"},
    {4, 1, 175, 194, "2; +1 if r <= 27", "5; +4-6 if r <= 22, +5-8 if 23 <= r <= 32",
     "1; +1 if r <= 9"},
    {4, 2, 215, 239, "2; +2 if r <= 9, +1 if 10 <= r <= 34",
     "7; +8-11 if r <= 27, +10-12 if 28 <= r <= 32", "1; +2 if r <= 9, +1 if 10 <= r <= 34"},
    {4, 3, 235, 264, "2; +2 if r <= 19, +1 if 20 <= r <= 49",
     "10; +9-11 if r <= 31, +10-12 if 32 <= r <= 37", "2; +2 if r <= 3, +1 if 4 <= r <= 14"},
    {4, 4, 240, 289, "3; +2 if r <= 14, +1 if 15 <= r <= 39",
     "13; +9-11 if r <= 34, +10-12 if 35 <= r <= 39", "2; +2 if r <= 5, +1 if 6 <= r <= 19"},
    {4, 5, 260, 314, "3; +2 if r <= 19, +1 if 20 <= r <= 44",
     "16; +9-11 if r <= 39, +10-12 if 40 <= r <= 49", "2; +2 if r <= 7, +1 if 8 <= r <= 24"},
    {5, 0, 175, 194, "2; +1 if r <= 27", "5; +4-6 if r <= 22, +5-8 if 23 <= r <= 32",
     "1; +1 if r <= 9"},
    {5, 1, 225, 249, "2; +2 if r <= 11, +1 if 12 <= r <= 36",
     "11; +10-19 if r <= 28, +15-19 if 29 <= r <= 34", "1; +2 if r <= 10, +1 if 11 <= r <= 31"},
    {5, 2, 248, 277, "2; +2 if r <= 21, +1 if 22 <= r <= 52",
     "7; +9-12 if r <= 33, +11-13 if 34 <= r <= 38", "2; +2 if r <= 4, +1 if 5 <= r <= 16"},
    {5, 3, 265, 309, "3; +2 if r <= 19, +1 if 20 <= r <= 49",
     "16; +10-12 if r <= 37, +12-15 if 38 <= r <= 44", "2; +2 if r <= 7, +1 if 8 <= r <= 24"},
    {5, 4, 290, 339, "3; +2 if r <= 25, +1 if 26 <= r <= 49",
     "18; +10-12 if r <= 44, +11-13 if 45 <= r <= 54", "3; +2 if r <= 2, +1 if 3 <= r <= 19"},
    {5, 5, 315, 359, "3; +2 if r <= 34, +1 if 35 <= r <= 59", "20; +13-16 if r <= 59",
     "3; +2 if r <= 5, +1 if 6 <= r <= 24"},
};

GiftChestTable Shipped() {
  auto text = engine::ReadWholeFile(engine::Engine::DataPath("events/gift_chests.json"), 1 << 20);
  EXPECT_TRUE(text.has_value());
  // If the file can't be read or parsed, the failure is recorded and an empty object is used
  // instead, so the empty optional is never read.
  auto doc = text ? engine::ParseJson(*text) : std::nullopt;
  EXPECT_TRUE(doc.has_value());
  std::vector<std::string> errors;
  GiftChestTable t = GiftChestTable::FromJson(doc ? *doc : engine::Json::object(), &errors);
  // The message is only built when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return t;
}

// The returned function keeps a reference to `rng`, which must outlive it, and each draw moves the
// caller's generator on. Both ends of the range can be drawn.
GiftChestTable::Draw Seeded(std::mt19937& rng) {
  return [&rng](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
}

}  // namespace

// 100,000 first rolls of each row: every amount is one the row can give, and each amount comes up
// as often as the row's odds say, within 0.005 (at least five standard errors at this count).
TEST(GiftChestTableTest, EveryRowGivesItsSetsAtItsOdds) {
  constexpr int kRolls = 100000;
  constexpr double kTolerance = 0.005;
  const GiftChestTable table = Shipped();
  // A fixed seed makes a failure repeat with the same rolls.
  std::mt19937 rng(20260310);
  const auto draw = Seeded(rng);
  for (const Row& row : kTable) {
    SCOPED_TRACE("chest " + std::to_string(row.chest) + ", " + std::to_string(row.goals) +
                 " goals");
    const Column columns[3] = {Parse(row.gems), Parse(row.tokens), Parse(row.tickets)};
    // One tally per kind, in the order coins, gems, tokens, tickets. The odds and the names below
    // use the same order.
    std::map<int, int> seen[4];
    for (int i = 0; i < kRolls; ++i) {
      // Starts empty for every roll, because the expected odds only hold when nothing is held yet.
      ChestContents held;
      ASSERT_TRUE(table.Roll(row.chest, row.goals, held, draw));
      ++seen[0][held.coins];
      ++seen[1][held.gems];
      ++seen[2][held.tokens];
      ++seen[3][held.tickets];
    }
    std::map<int, double> odds[4];
    for (int c = row.coinsMin; c <= row.coinsMax; ++c)
      odds[0][c] = 1.0 / (row.coinsMax - row.coinsMin + 1);
    // Coins take place 0, so the three parsed columns move up by one. A column marked "none" must
    // give 0 every time.
    for (int k = 0; k < 3; ++k)
      odds[k + 1] = columns[k].touched ? Odds(columns[k]) : std::map<int, double>{{0, 1.0}};
    const char* names[4] = {"coins", "gems", "tokens", "tickets"};
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(names[k]);
      // This direction finds amounts the row can't give. The loop after it starts from the
      // expected amounts, so one that never came up counts as 0 and fails if its odds exceed the
      // tolerance.
      for (const auto& [value, count] : seen[k])
        EXPECT_TRUE(odds[k].count(value) && odds[k].at(value) > 0) << "unexpected " << value;
      for (const auto& [value, p] : odds[k]) {
        const double observed =
            seen[k].count(value) ? static_cast<double>(seen[k].at(value)) / kRolls : 0.0;
        EXPECT_NEAR(observed, p, kTolerance) << "amount " << value;
      }
    }
  }
}

TEST(GiftChestTableTest, RowsByGoalsLevelsAndRepeatedRolls) {
  const GiftChestTable table = Shipped();
  // Chests count from 1 and the list from 0. The five chests have 3, 4, 5, 6 and 6 rows, one per
  // goal count starting at 0.
  for (int chest = 1; chest <= 5; ++chest)
    EXPECT_EQ(table.chests()[chest - 1].size(),
              chest <= 2 ? (chest == 1 ? 3u : 4u) : (chest == 3 ? 5u : 6u));
  // Goals past the last row use it.
  EXPECT_EQ(table.RowFor(2, 7), table.RowFor(2, 3));
  EXPECT_EQ(table.RowFor(5, 40), table.RowFor(5, 5));
  // Goals below zero fall back to the first row.
  EXPECT_EQ(table.RowFor(1, -3), table.RowFor(1, 0));
  // No chest below 1 or above 5: nothing rolled, nothing touched.
  std::mt19937 rng(1);
  const auto draw = Seeded(rng);
  for (int level : {0, 6, -1}) {
    // Starting from 7 instead of 0 shows both a reset and an addition, either of which would break
    // the rule that a refused roll leaves the contents alone.
    ChestContents held{7, 7, 7, 7};
    EXPECT_FALSE(table.Roll(level, 2, held, draw));
    EXPECT_EQ(held, (ChestContents{7, 7, 7, 7}));
  }

  // The edge rows as the designers sum them up.
  for (int i = 0; i < 2000; ++i) {
    ChestContents a;
    table.Roll(1, 0, a, draw);
    EXPECT_GE(a.coins, 75);
    EXPECT_LE(a.coins, 84);
    EXPECT_LE(a.gems, 1);
    EXPECT_EQ(a.tokens + a.tickets, 0);
    ChestContents e;
    table.Roll(5, 5, e, draw);
    EXPECT_GE(e.coins, 315);
    EXPECT_LE(e.coins, 359);
    EXPECT_GE(e.gems, 3);
    EXPECT_LE(e.gems, 5);
    EXPECT_GE(e.tokens, 20);
    // The plain 20 and the top of the band, 16, make 36.
    EXPECT_LE(e.tokens, 36);
    EXPECT_GE(e.tickets, 3);
    EXPECT_LE(e.tickets, 5);
  }

  // A second roll of the same chest: coins are drawn again, the added amounts grow, the
  // assigned ones start over.
  for (int i = 0; i < 200; ++i) {
    // The same contents go through both rolls, which is what sets added and assigned amounts
    // apart.
    ChestContents held;
    table.Roll(2, 2, held, draw);  // gems "+1; +1 more if r <= 29"
    const ChestContents first = held;
    table.Roll(2, 2, held, draw);
    EXPECT_GE(held.coins, 140);
    EXPECT_LE(held.coins, 159);
    // Each roll adds 1 gem, or 2 when r is at most 29, so the second roll gains 1 or 2 over the
    // first.
    EXPECT_GE(held.gems, first.gems + 1);
    EXPECT_LE(held.gems, first.gems + 2);
    ChestContents c;
    table.Roll(3, 2, c, draw);  // gems "2; +1 if r <= 24"
    table.Roll(3, 2, c, draw);
    // The plain 2 is assigned anew, so two rolls still end at 2 or 3. If it were added, they would
    // reach at least 4.
    EXPECT_GE(c.gems, 2);
    EXPECT_LE(c.gems, 3);
  }
}

TEST(GiftChestTableTest, FaultyRowsAreReportedAndLeftOut) {
  // The faults in order: a coin range whose end is below its start, a missing row for 1 goal, a
  // band reaching beyond the draw, and a column that both sets and adds.
  const auto doc = engine::ParseJson(R"({"chests": [
      {"rows": [{"goals": 0, "coins": [10, 5]}]},
      {"rows": [{"goals": 0, "coins": [1, 2]}, {"goals": 2, "coins": [1, 2]}]},
      {"rows": [{"goals": 0, "coins": [1, 2], "gems": {"bands": [{"r": [0, 200], "add": 1}]}}]},
      {"rows": [{"goals": 0, "coins": [1, 2], "gems": {"set": 1, "add": 1}}]}
  ]})");
  ASSERT_TRUE(doc.has_value());
  std::vector<std::string> errors;
  const GiftChestTable t = GiftChestTable::FromJson(*doc, &errors);
  EXPECT_EQ(errors.size(), 5u);  // one per fault and the missing fifth chest
  EXPECT_TRUE(t.chests()[0].empty());
  EXPECT_EQ(t.chests()[1].size(), 1u);  // the gap at 1 goal ends the chest
  EXPECT_TRUE(t.chests()[2].empty());
  EXPECT_TRUE(t.chests()[3].empty());
  // Only the row for 0 goals is left in this chest, so 5 goals use it as the last row.
  EXPECT_EQ(t.RowFor(2, 5), &t.chests()[1][0]);
}
