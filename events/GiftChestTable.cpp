/*
 * Turns a JSON table of chest contents into checked rows and rolls a chest's prizes from them.
 * FromJson reads the rows in goal order, with Range and ReadCell checking the numbers, and
 * collects faults as text instead of throwing the whole table away. LoadShipped runs it on the
 * shipped document and treats even one fault as a failure. Roll finds its row through RowFor and
 * takes its numbers from the caller's draw function, relying on what was checked during reading:
 * ranges in order, amounts not negative, bands inside the draw.
 */
#include "events/GiftChestTable.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"

namespace {

using engine::Json;

void Fault(std::vector<std::string>* errors, const std::string& what) {
  if (errors) errors->push_back(what);
}

// [a, b] with a <= b, or nothing.
std::optional<std::pair<int, int>> Range(const Json& v) {
  // A plain number becomes a range of one value: 3 reads as 3 to 3.
  if (v.is_number_integer()) return std::pair{v.get<int>(), v.get<int>()};
  if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer() &&
      v[0].get<int>() <= v[1].get<int>())
    return std::pair{v[0].get<int>(), v[1].get<int>()};
  return std::nullopt;
}

std::optional<GiftChestTable::Cell> ReadCell(const Json& j, const std::string& where,
                                             std::vector<std::string>* errors) {
  if (!j.is_object()) {
    Fault(errors, where + " is not an object");
    return std::nullopt;
  }
  GiftChestTable::Cell c;
  if (auto it = j.find("set"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 0) {
      Fault(errors, where + ": \"set\" is not a whole number of 0 or more");
      return std::nullopt;
    }
    c.set = it->get<int>();
  }
  if (auto it = j.find("add"); it != j.end()) {
    // c.set tests whether a value is present, not whether it is nonzero, so {"set": 0, "add": 1}
    // is refused too.
    if (!it->is_number_integer() || it->get<int>() < 0 || c.set) {
      Fault(errors, where + ": \"add\" is not a whole number of 0 or more, or comes with \"set\"");
      return std::nullopt;
    }
    c.add = it->get<int>();
  }
  // Read before the bands, because they are checked against these limits. Without "draw" the cell
  // keeps 0 to 100, which is 101 possible numbers.
  if (auto it = j.find("draw"); it != j.end()) {
    auto r = Range(*it);
    if (!r) {
      Fault(errors, where + ": \"draw\" is not a range");
      return std::nullopt;
    }
    c.drawFrom = r->first;
    c.drawTo = r->second;
  }
  const Json& bands = engine::data::List(j, "bands");
  if (bands.is_array()) {
    for (const Json& b : bands) {
      GiftChestTable::Band band;
      auto r = b.is_object() ? Range(engine::data::Child(b, "r")) : std::nullopt;
      const bool assign = b.is_object() && b.contains("set");
      const bool adds = b.is_object() && b.contains("add");
      // The test holds when exactly one of the two keys is there; a band with both or neither gets
      // no amount and ends in the fault below.
      auto amount = (assign != adds) ? Range(b.at(assign ? "set" : "add")) : std::nullopt;
      if (!r || !amount || amount->first < 0 || r->first < c.drawFrom || r->second > c.drawTo) {
        Fault(errors, where +
                          ": a band needs \"r\" inside the draw and one amount (\"set\" or "
                          "\"add\") of 0 or more");
        return std::nullopt;
      }
      band.rFrom = r->first;
      band.rTo = r->second;
      band.assign = assign;
      band.amountMin = amount->first;
      band.amountMax = amount->second;
      c.bands.push_back(band);
    }
  }
  return c;
}

}  // namespace

GiftChestTable GiftChestTable::FromJson(const Json& doc, std::vector<std::string>* errors) {
  GiftChestTable t;
  const Json& chests = engine::data::List(doc, "chests");
  if (!chests.is_array()) {
    Fault(errors, "no \"chests\" list");
    return t;
  }
  if (chests.size() != kChests)
    Fault(errors, "the table lists " + std::to_string(chests.size()) + " chests, not 5");
  for (size_t i = 0; i < chests.size() && i < kChests; ++i) {
    // Each chest names its letter ("A" to "E"); the messages say which chest is at fault.
    const std::string chestName =
        "chest " + engine::data::Str(chests[i], "chest", std::to_string(i + 1));
    const Json& rows = engine::data::List(chests[i], "rows");
    if (!rows.is_array()) {
      Fault(errors, chestName + " has no rows");
      continue;
    }
    for (const Json& r : rows) {
      Row row;
      row.goals = engine::data::Int(r, "goals", -1);
      const std::string where = chestName + ", " + std::to_string(row.goals) + " goals";
      auto coins = Range(engine::data::Child(r, "coins"));
      // The number of rows kept so far is the goal count the next row must have, which lets RowFor
      // use goals as an index. With goals 0, 1, 3 the third row fails, since 3 is not 2.
      const int expected = static_cast<int>(t.chests_[i].size());
      if (row.goals != expected || !coins || coins->first < 0) {
        Fault(errors, where + ": rows go by goals 0, 1, 2 ... and each has a coin range");
        break;  // a gap would give the following counts the wrong row
      }
      row.coinsMin = coins->first;
      row.coinsMax = coins->second;
      bool ok = true;
      for (auto [key, cell] : {std::pair{"gems", &row.gems}, std::pair{"tokens", &row.tokens},
                               std::pair{"tickets", &row.tickets}}) {
        if (!r.contains(key) || r.at(key).is_null()) continue;
        *cell = ReadCell(r.at(key), where + " " + key, errors);
        // The loop goes on after a bad cell, so faults in the other columns are reported too
        // before the row is dropped.
        ok = ok && cell->has_value();
      }
      if (!ok) break;
      t.chests_[i].push_back(std::move(row));
    }
  }
  return t;
}

GiftChestTable GiftChestTable::LoadShipped() {
  std::vector<std::string> errors;
  const std::string relative = "events/gift_chests.json";
  GiftChestTable t = FromJson(engine::data::Load(relative), &errors);
  for (const std::string& e : errors) engine::Log::Warning("Gift chest table: " + e);
  // A table that does not read as written would hand out prizes nobody chose: the results
  // scene does not start with it.
  if (!errors.empty())
    engine::data::Fail({engine::Engine::DataPath(relative).string(), {}, "has a chest table that does not read: " + errors.front()});
  return t;
}

const GiftChestTable::Row* GiftChestTable::RowFor(int level, int goals) const {
  if (level < 1 || level > kChests) return nullptr;
  const std::vector<Row>& rows = chests_[level - 1];
  if (rows.empty()) return nullptr;
  // Negative goals are raised to 0 before the cast, which would otherwise make them a huge index
  // and pick the last row. With four rows, 7 goals give min(7, 3), the row at index 3.
  const size_t index = std::min(static_cast<size_t>(std::max(goals, 0)), rows.size() - 1);
  return &rows[index];
}

bool GiftChestTable::Roll(int level, int goals, ChestContents& held, const Draw& draw) const {
  const Row* row = RowFor(level, goals);
  if (!row) return false;
  held.coins = draw(row->coinsMin, row->coinsMax);
  auto apply = [&draw](const std::optional<Cell>& cell, int& value) {
    if (!cell) return;
    if (cell->set) value = *cell->set;
    if (cell->add) value += *cell->add;
    if (cell->bands.empty()) return;
    // The plain part is already applied here, so it stays when no band holds r. A cell without
    // bands has returned above and uses up no draw.
    const int r = draw(cell->drawFrom, cell->drawTo);
    for (const Band& b : cell->bands) {
      if (r < b.rFrom || r > b.rTo) continue;
      const int amount = b.amountMin == b.amountMax ? b.amountMin : draw(b.amountMin, b.amountMax);
      // With 2 held and a plain add of 1, a band amount of 4 gives 7 when added but 4 when
      // assigned, which discards the earlier 3.
      value = b.assign ? amount : value + amount;
      return;
    }
  };
  apply(row->gems, held.gems);
  apply(row->tokens, held.tokens);
  apply(row->tickets, held.tickets);
  return true;
}
