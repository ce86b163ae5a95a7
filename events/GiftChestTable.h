#pragma once
// The run gift chest's contents table (data/events/gift_chests.json): for each chest A to E one
// row per goal count, the last row also serving higher counts. A row fixes the coins as a range
// and describes each of the other columns (gems, character tokens, tickets) as an optional plain
// part (assigned, or added to what the chest already holds) and an optional chance: a number r
// drawn from the cell's range, and the first band holding r assigns or adds its amount.
//
//   {"chests": [{"chest": "A", "rows": [
//      {"goals": 0, "coins": [75, 84],
//       "gems": {"draw": [1, 100], "bands": [{"r": [1, 9], "set": 1}]}}, ...]}, ...]}
//
// A cell may be {"set": 3} or {"add": 1}, and a band's amount a number or a range [min, max].
// Columns left out are untouched by the roll.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"

// What a chest holds, in the order coins, gems, character tokens, tickets.
struct ChestContents {
  int coins = 0;
  int gems = 0;
  int tokens = 0;
  int tickets = 0;
  bool operator==(const ChestContents&) const = default;
};

class GiftChestTable {
 public:
  static constexpr int kChests = 5;

  struct Band {
    int rFrom = 0, rTo = 0;  // r in [rFrom, rTo]
    bool assign = false;     // true: the amount replaces the held one; false: it is added
    int amountMin = 0, amountMax = 0;
  };
  struct Cell {
    std::optional<int> set;  // plain part, assigned
    std::optional<int> add;  // plain part, added
    int drawFrom = 0, drawTo = 100;
    std::vector<Band> bands;  // empty: no chance number is drawn
  };
  struct Row {
    int goals = 0;
    int coinsMin = 0, coinsMax = 0;
    std::optional<Cell> gems, tokens, tickets;
  };

  // Draws a whole number in [from, to], both ends included.
  using Draw = std::function<int(int from, int to)>;

  // Builds the table from a document; rows or cells that break the rules are left out and each
  // fault is described in `errors`.
  static GiftChestTable FromJson(const engine::Json& doc,
                                 std::vector<std::string>* errors = nullptr);
  // data/events/gift_chests.json; faults are logged.
  static GiftChestTable LoadShipped();

  // The row of chest `level` (1 to 5) for `goals`; null when the chest has no rows or the level
  // is out of range.
  const Row* RowFor(int level, int goals) const;
  // Rolls chest `level` for `goals` into `held` (coins replaced, other columns as the cells say).
  // False, and `held` untouched, when there is no such chest.
  bool Roll(int level, int goals, ChestContents& held, const Draw& draw) const;

  const std::array<std::vector<Row>, kChests>& chests() const { return chests_; }

 private:
  std::array<std::vector<Row>, kChests> chests_;  // rows in ascending goal order
};
