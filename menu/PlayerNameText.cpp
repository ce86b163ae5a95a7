#include "menu/PlayerNameText.h"

#include <optional>

namespace {

constexpr char32_t kHalfSpace = 0x200C;  // zero-width non-joiner, the Persian half-space

// The code points of well-formed UTF-8; nullopt for anything else (overlong forms, surrogates,
// truncated sequences).
std::optional<std::u32string> Decode(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) return std::nullopt;
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) Encode(cp, out);
  return out;
}

bool IsBlank(char32_t c) {
  return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsForbidden(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // control characters
  switch (c) {
    case 0x00AD:  // soft hyphen
    case 0x061C:  // Arabic letter mark
    case 0x180E:  // Mongolian vowel separator
    case 0x200B:  // zero-width space
    case 0x200D:  // zero-width joiner
    case 0x200E:  // left-to-right mark
    case 0x200F:  // right-to-left mark
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFEFF:  // zero-width no-break space
      return true;
    default:
      break;
  }
  return (c >= 0x202A && c <= 0x202E) ||  // embeddings and overrides
         (c >= 0x2060 && c <= 0x2064) ||  // word joiner and invisible operators
         (c >= 0x2066 && c <= 0x2069);    // isolates
}

// One form per letter for the banned-word test; 0 drops the code point.
char32_t Fold(char32_t c) {
  switch (c) {
    case 0x064A:      // Arabic yeh
    case 0x0649:      // alef maksura
    case 0x0626:      // yeh with hamza
      return 0x06CC;  // Persian yeh
    case 0x0643:      // Arabic kaf
      return 0x06A9;  // Persian keheh
    case 0x0629:      // teh marbuta
    case 0x06C0:      // heh with yeh
    case 0x06C1:      // heh goal
    case 0x06D5:      // ae
      return 0x0647;  // heh
    case 0x0622:      // alef with madda
    case 0x0623:      // alef with hamza above
    case 0x0625:      // alef with hamza below
    case 0x0671:      // alef wasla
      return 0x0627;  // alef
    case 0x0624:      // waw with hamza
      return 0x0648;  // waw
    case 0x0640:      // tatweel
    case kHalfSpace:
    case 0x0670:  // superscript alef
      return 0;
    default:
      break;
  }
  if (c >= 0x064B && c <= 0x065F) return 0;                    // vowel marks
  if (c >= 0x0660 && c <= 0x0669) return U'0' + (c - 0x0660);  // Arabic-Indic digits
  if (c >= 0x06F0 && c <= 0x06F9) return U'0' + (c - 0x06F0);  // Persian digits
  return c;
}

}  // namespace

std::string PlayerNameText::Trim(std::string_view utf8) {
  auto cps = Decode(utf8);
  if (!cps) return std::string(utf8);  // refused later as a whole
  size_t b = 0, e = cps->size();
  while (b < e && (IsBlank((*cps)[b]) || (*cps)[b] == kHalfSpace)) ++b;
  while (e > b && (IsBlank((*cps)[e - 1]) || (*cps)[e - 1] == kHalfSpace)) --e;
  return Encode(cps->substr(b, e - b));
}

int PlayerNameText::Utf16Length(std::string_view utf8) {
  int n = 0;
  // Counted from the lead bytes, so text that is not UTF-8 still gets a length.
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

bool PlayerNameText::HasForbiddenCharacter(std::string_view utf8) {
  auto cps = Decode(utf8);
  if (!cps) return true;
  for (char32_t c : *cps)
    if (IsForbidden(c)) return true;
  return false;
}

std::string PlayerNameText::FoldForWordTest(std::string_view utf8) {
  auto cps = Decode(utf8);
  if (!cps) return std::string(utf8);
  std::string out;
  for (char32_t c : *cps)
    if (char32_t f = Fold(c)) Encode(f, out);
  return out;
}

std::vector<std::string> PlayerNameText::MatchedWords(std::string_view name,
                                                      const std::vector<std::string>& words) {
  const std::string folded = FoldForWordTest(name);
  std::vector<std::string> found;
  for (const std::string& w : words) {
    const std::string fw = FoldForWordTest(w);
    if (!fw.empty() && folded.find(fw) != std::string::npos) found.push_back(w);
  }
  return found;
}
