/*
 * Converts between the outfit text and its eleven ids. Parse is strict and returns all ids or
 * none; what Write makes of non-negative ids, Parse reads back unchanged.
 */
#include "core/OutfitString.h"

#include <charconv>

namespace outfit {

std::optional<PartIds> Parse(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  PartIds ids{};
  const std::string& s = *text;
  size_t start = 0;
  for (int k = 0; k < kParts; ++k) {
    // The last piece runs to the end of the text, so a twelfth id leaves a comma in it and fails
    // the ptr != last test.
    const size_t end = k + 1 < kParts ? s.find(',', start) : s.size();
    if (end == std::string::npos || end == start) return std::nullopt;
    int v = 0;
    const char* first = s.data() + start;
    const char* last = s.data() + end;
    if (*first < '0' || *first > '9') return std::nullopt;  // no blanks or signs
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    ids[k] = v;
    start = end + 1;
  }
  return ids;
}

std::string Write(const PartIds& ids) {
  std::string s;
  for (int k = 0; k < kParts; ++k) {
    if (k) s += ',';
    s += std::to_string(ids[k]);
  }
  return s;
}

std::string DefaultString(int characterID) {
  PartIds ids;
  ids.fill(characterID);
  return Write(ids);
}

}  // namespace outfit
