#include "controlpanel/PanelEntries.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

std::string TuningText(const TuningValue& v, GameData& player, StableGameData& stable) {
  if (const int* i = TuningInt(v, player, stable)) return std::to_string(*i);
  if (const float* f = TuningFloat(v, player, stable)) return FloatText(*f);
  return "?";
}

std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

namespace {

// The entry in plain ASCII: trimmed, Persian/Arabic-Indic digits and the Arabic decimal sign
// mapped. Other non-ASCII text is kept as it is and fails the parse.
std::string Normalised(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c == 0xDB || c == 0xD9) && i + 1 < text.size()) {
      const unsigned char n = static_cast<unsigned char>(text[i + 1]);
      // U+06F0..U+06F9 (DB B0..B9), U+0660..U+0669 (D9 A0..A9), U+066B (D9 AB)
      if (c == 0xDB && n >= 0xB0 && n <= 0xB9) {
        out += static_cast<char>('0' + (n - 0xB0));
        ++i;
        continue;
      }
      if (c == 0xD9 && n >= 0xA0 && n <= 0xA9) {
        out += static_cast<char>('0' + (n - 0xA0));
        ++i;
        continue;
      }
      if (c == 0xD9 && n == 0xAB) {
        out += '.';
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  const auto blank = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
  };
  size_t b = 0, e = out.size();
  while (b < e && blank(out[b])) ++b;
  while (e > b && blank(out[e - 1])) --e;
  out = out.substr(b, e - b);
  // from_chars takes only '-': a lone leading '+' before a digit or point goes.
  if (out.size() > 1 && out[0] == '+' &&
      (std::isdigit(static_cast<unsigned char>(out[1])) || out[1] == '.'))
    out.erase(0, 1);
  return out;
}

template <class T>
EntryError Parse(std::string_view text, T& out) {
  const std::string s = Normalised(text);
  if (s.empty()) return EntryError::Empty;
  // A second sign ("+-1", "--1") is not a number.
  if (s[0] == '+' || (s.size() > 1 && s[0] == '-' && (s[1] == '-' || s[1] == '+')))
    return EntryError::NotANumber;
  T value{};
  const char* first = s.data();
  const char* last = s.data() + s.size();
  std::from_chars_result res;
  if constexpr (std::is_same_v<T, float>) {
    // from_chars reads "inf" and "nan" and hexadecimal-free general forms; only digits, a point,
    // a sign and an exponent make an entry here.
    for (char ch : s)
      if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' ||
            ch == 'E'))
        return EntryError::NotANumber;
    res = std::from_chars(first, last, value, std::chars_format::general);
  } else {
    res = std::from_chars(first, last, value, 10);
  }
  if (res.ec == std::errc::result_out_of_range) return EntryError::OutOfRange;
  if (res.ec != std::errc() || res.ptr != last) return EntryError::NotANumber;
  if constexpr (std::is_same_v<T, float>) {
    if (!std::isfinite(value)) return EntryError::OutOfRange;
  }
  out = value;
  return EntryError::None;
}

}  // namespace

EntryError ParseIntEntry(std::string_view text, int& out) {
  return Parse<int>(text, out);
}

EntryError ParseFloatEntry(std::string_view text, float& out) {
  return Parse<float>(text, out);
}
