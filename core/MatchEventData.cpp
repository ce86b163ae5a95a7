/*
 * Builds a MatchEventData from a JSON document and answers lookups and scoring questions about it.
 * FromJson starts from the defaults of the struct and overrides them list by list; a list of the
 * wrong length is padded, cut, partly used or left at its default, so the indices that callers
 * draw stay valid. Shipped keeps one such table for the whole process. Country guards the ids that
 * come from records, and FlagOf and NameOf go through it. The remaining functions hold no state.
 */
#include "core/MatchEventData.h"

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"

using engine::Color;
using engine::Log;
namespace data = engine::data;

namespace {

// All or nothing: three amounts give {0, 0, 0, 0}, not three rewards and a gap. The exact size
// test also keeps the copy inside the four-element array.
std::array<int, 4> Rewards(const engine::Json& j, const char* key) {
  std::array<int, 4> out{};
  const std::vector<int> list = data::Ints(j, key);  // an entry of the wrong kind is refused
  if (list.size() != 4) {
    Log::Error(std::string("Match event data: ") + key + " needs 4 amounts; paying 0");
    return out;
  }
  std::copy(list.begin(), list.end(), out.begin());
  return out;
}

}  // namespace

MatchEventData MatchEventData::FromJson(const std::string& relative) {
  MatchEventData m;
  const engine::Json doc = data::Load(relative);
  if (const engine::Json& list = data::List(doc, "countries"); list.is_array()) {
    for (const engine::Json& c : list) {
      MatchCountry country;
      country.name = data::Str(c, "name", "");
      country.flag = data::Str(c, "flag", "");
      country.shirt = data::ColorAt(c, "shirt", Color::white());
      country.pants = data::ColorAt(c, "pants", Color::white());
      country.socks = data::ColorAt(c, "socks", Color::white());
      m.countries.push_back(country);
    }
  }
  // A country's id is its position in the list, so padding goes on the end: 29 entries leave ids
  // 29 and 30 blank, and 33 lose their last two. An entry left out of the middle moves each later
  // country down by one id.
  if (m.countries.size() != kCountryCount) {
    Log::Error("Match event data: " + std::to_string(m.countries.size()) +
               " countries, 31 needed; the table is cut or filled with blank entries");
    m.countries.resize(kCountryCount, MatchCountry{"", "", Color::white(), Color::white(),
                                                   Color::white()});
  }
  // The lengths arrive as floats and are truncated, so 180.9 becomes 180. The list is taken only
  // as a whole.
  const std::vector<float> times = data::Floats(doc, "matchTimes");
  if (times.size() == 3) {
    for (int i = 0; i < 3; ++i) m.matchTimes[i] = static_cast<int>(times[i]);
  } else {
    Log::Error("Match event data: matchTimes needs 3 lengths; keeping 180 s");
  }
  const std::vector<float> gate = data::Floats(doc, "distanceToGate");
  if (gate.size() == 4) {
    for (int i = 0; i < 4; ++i) m.distanceToGate[i] = static_cast<int>(gate[i]);
  } else {
    Log::Error("Match event data: distanceToGate needs 4 distances; keeping the built-in ones");
  }
  for (const std::string& hex : data::Strings(doc, "rivalDefaultColors"))
    m.rivalDefaultColors.push_back(data::ColorOf(hex, Color::white()));
  // A longer list is kept in full; three colours become those three plus two whites.
  if (m.rivalDefaultColors.size() < 5) {
    Log::Error("Match event data: rivalDefaultColors needs 5 colours; the missing ones are white");
    m.rivalDefaultColors.resize(5, Color::white());
  }
  m.placeRewards[0] = Rewards(doc, "firstPlaceRewards");
  m.placeRewards[1] = Rewards(doc, "secondPlaceRewards");
  m.placeRewards[2] = Rewards(doc, "thirdPlaceRewards");
  const std::vector<std::string> texts = data::Strings(doc, "matchDescription");
  // A wrong count still uses what fits here: two texts fill entries 0 and 1 and leave the rest
  // empty, and a fifth is ignored.
  for (size_t i = 0; i < m.matchDescription.size() && i < texts.size(); ++i)
    m.matchDescription[i] = texts[i];
  if (texts.size() != 4) Log::Error("Match event data: matchDescription needs 4 texts");
  const std::vector<std::string> trophies = data::Strings(doc, "finalTrophySprites");
  if (trophies.size() == 3)
    for (size_t i = 0; i < 3; ++i) m.finalTrophySprites[i] = trophies[i];
  return m;
}

// The first call loads the file and later calls return the same constant object, so a later change
// to the file is not picked up.
const MatchEventData& MatchEventData::Shipped() {
  static const MatchEventData table = FromJson("events/match_event.json");
  return table;
}

// The result points into `countries` and must not outlive the table or a change to that vector.
const MatchCountry* MatchEventData::Country(int id) const {
  if (id < 0 || id >= static_cast<int>(countries.size())) {
    Log::Warning("Match event: no country " + std::to_string(id));
    return nullptr;
  }
  return &countries[id];
}

const std::string& MatchEventData::FlagOf(int id) const {
  // Static because a reference is returned; a local string would be gone before the caller read
  // it.
  static const std::string none;
  const MatchCountry* c = Country(id);
  return c ? c->flag : none;
}

const std::string& MatchEventData::NameOf(int id) const {
  static const std::string none;
  const MatchCountry* c = Country(id);
  return c ? c->name : none;
}

// The tests run upwards and the first match decides: 7 gets past 3 and 6, is below 9, and gives
// place 2.
int MatchEventData::PlaceForPoints(int points) {
  if (points < 3) return 4;
  if (points < 6) return 3;
  if (points < 9) return 2;
  return 1;
}

const char* MatchEventData::PlaceText(int place) {
  switch (place) {
    case 1: return "مقام اول";
    case 2: return "مقام دوم";
    case 3: return "مقام سوم";
    case 4: return "مقام آخر";
    default: return "";
  }
}

// Outside 0-3 `word` and `colour` keep what the caller put there, so the return value has to be
// tested before they are used.
bool MatchEventData::ResultWord(int result, std::string& word, Color& colour) {
  switch (result) {
    case 0: word = "نامشخص"; colour = {1, 1, 1, 1}; return true;
    case 1: word = "مساوی"; colour = {1, 0.92156863f, 0.015686275f, 1}; return true;
    case 2: word = "باخت"; colour = {1, 0, 0, 1}; return true;
    case 3: word = "بُرد"; colour = {0, 1, 0, 1}; return true;
    default: return false;
  }
}

bool RecordIndexOk(size_t size, int i, const char* what) {
  if (i >= 0 && static_cast<size_t>(i) < size) return true;
  Log::Warning(std::string("Record index out of range: ") + what + " " + std::to_string(i));
  return false;
}

// The entry is read only after the index check has passed, so an empty vector simply gives
// `fallback`.
int RecordInt(const std::vector<int>& values, int i, int fallback, const char* what) {
  return RecordIndexOk(values.size(), i, what) ? values[i] : fallback;
}
