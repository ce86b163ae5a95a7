/*
 * Turns the short texts that travel between players into values, and builds the player's own
 * picture text. The integer lists go through one strict splitter, ParseIntList, and Fixed then
 * cuts the result to the length a format needs. Winners lists are read as JSON, and remote names
 * are decoded from UTF-8 code point by code point before hidden marks are dropped. The list
 * readers share no state and answer bad text with an empty optional, so a caller gets either a
 * complete value or none.
 */
#include "core/ProfileFormats.h"

#include <charconv>
#include <limits>

#include "core/GameData.h"
#include "engine/platform/Json.h"

std::optional<std::vector<int>> ParseIntList(std::string_view text, int minCount) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // An empty text, a doubled comma or a trailing comma gives an empty piece and fails the whole
    // list. The longest int, "-2147483648", has 11 characters, so 12 cuts off no ordinary number.
    if (piece.empty() || piece.size() > 12) return std::nullopt;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    if (*first == '-' && piece.size() == 1) return std::nullopt;
    if (*first == '+') return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // ec refuses values outside int, such as 2147483648; ptr short of last refuses leftovers, as
    // in "12x" or "1 ".
    if (ec != std::errc() || ptr != last) return std::nullopt;
    values.push_back(value);
    // Far more pieces than any format uses is not a string this game wrote.
    if (values.size() > 64) return std::nullopt;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(values.size()) < minCount) return std::nullopt;
  return values;
}

namespace {
// The copy loop can index the list without a test because ParseIntList has already refused fewer
// than N values; values past N are dropped.
template <size_t N>
std::optional<std::array<int, N>> Fixed(std::string_view text) {
  auto list = ParseIntList(text, static_cast<int>(N));
  if (!list) return std::nullopt;
  std::array<int, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = (*list)[i];
  return out;
}
}  // namespace

std::optional<std::array<int, kProfileFieldCount>> ParseProfileString(std::string_view text) {
  return Fixed<kProfileFieldCount>(text);
}

std::optional<std::array<int, kAchievementFieldCount>> ParseAchievementsString(
    std::string_view text) {
  return Fixed<kAchievementFieldCount>(text);
}

// The order here must stay that of profile_pos, since readers of the parsed string pick its values
// by position.
std::string BuildProfilePicString(const GameData& d) {
  const int values[kProfileFieldCount] = {d.ppFrame,     d.ppCenterSign, d.numberOfColors,
                                          d.ppColors[0], d.ppColors[1],  d.ppColors[2],
                                          d.patternID,   d.verticalPp,   d.hasPattern};
  std::string out;
  for (int i = 0; i < kProfileFieldCount; ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

std::optional<std::vector<PlayerSnapshot>> ParseWinnersList(std::string_view json,
                                                            std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<PlayerSnapshot>> {
    if (error) *error = why;
    return std::nullopt;
  };
  // A winners list is three short records; anything far larger is not one.
  if (json.size() > (1u << 16)) return fail("winners list too long");
  engine::Json doc = engine::Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_array()) return fail("not a JSON array");
  std::vector<PlayerSnapshot> out;
  for (const engine::Json& e : doc) {
    if (!e.is_object()) return fail("an entry is not an object");
    PlayerSnapshot s;
    auto text = [&](const char* key, std::optional<std::string>& field) {
      auto it = e.find(key);
      if (it == e.end() || it->is_null()) return true;
      if (!it->is_string()) return false;
      field = it->get<std::string>();
      return true;
    };
    auto number = [&](const char* key, int& field) {
      auto it = e.find(key);
      if (it == e.end() || it->is_null()) return true;
      if (!it->is_number_integer()) return false;
      const auto v = it->get<int64_t>();
      // Checked at 64 bits before narrowing, so 3000000000 fails the list instead of wrapping to a
      // negative score.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      field = static_cast<int>(v);
      return true;
    };
    if (!text("PlayerId", s.PlayerId) || !text("DisplayName", s.DisplayName) ||
        !number("Score", s.Score) || !number("Rank", s.Rank))
      return fail("an entry has a member of the wrong type");
    // Entries past the third are still type-checked above, so a bad fourth one fails the list
    // although it would not be kept.
    if (static_cast<int>(out.size()) < kMaxWinners) out.push_back(std::move(s));
  }
  return out;
}

namespace {
constexpr char32_t kHalfSpace = 0x200C;  // zero-width non-joiner, the Persian half-space

// Code points never shown in another player's name: controls, zero-width and direction marks,
// the byte-order mark and the line/paragraph separators.
bool Hidden(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
  if (c == 0xAD || c == 0x061C || c == 0xFEFF) return true;
  // This range includes the half-space U+200C, so PlainRemoteName has to decide on that one
  // separately.
  if (c >= 0x200B && c <= 0x200F) return true;
  if (c >= 0x2028 && c <= 0x202E) return true;
  if (c >= 0x2060 && c <= 0x206F) return true;
  if (c >= 0xFFF9 && c <= 0xFFFB) return true;
  return false;
}
}  // namespace

std::optional<std::string> PlainRemoteName(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const std::string& s = *name;
  // The valid code points with their bytes, broken UTF-8 skipped.
  struct Cp {
    char32_t c;
    size_t at;
    int len;
  };
  std::vector<Cp> cps;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb >> 6) != 0x2) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. Bytes C0 AF decode to
    // 0x2F, below 0x80, so this overlong form is refused.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // Only one byte is skipped, so good characters behind a broken lead byte survive: E2 41 42
      // still yields "AB".
      ++i;
      continue;
    }
    cps.push_back({c, i, len});
    i += static_cast<size_t>(len);
  }
  // The Persian half-space between two letters is part of the name ("علی‌رضا"); anywhere else
  // it is hidden like any other zero-width mark.
  auto letter = [](char32_t c) { return c != ' ' && c != kHalfSpace && !Hidden(c); };
  std::string out;
  int kept = 0;
  char32_t last = 0;
  for (size_t k = 0; k < cps.size() && kept < kMaxShownNameLength; ++k) {
    const char32_t c = cps[k].c;
    bool show = !Hidden(c);
    if (c == kHalfSpace) {
      size_t next = k + 1;
      while (next < cps.size() && Hidden(cps[next].c) && cps[next].c != kHalfSpace) ++next;
      // last is the last character shown, so of two half-spaces in a row only the second passes.
      // With 24 kept the mark is dropped, leaving the 25th place to the letter after it.
      show = letter(last) && next < cps.size() && letter(cps[next].c) &&
             kept + 1 < kMaxShownNameLength;
    }
    if (!show) continue;
    out.append(s, cps[k].at, static_cast<size_t>(cps[k].len));
    last = c;
    ++kept;
  }
  return out;
}
