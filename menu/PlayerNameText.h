#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text rules of a display name the player types in the name-change screen.
struct PlayerNameText {
  // Leading and trailing blanks (Unicode spaces, and a half-space at either end) removed.
  static std::string Trim(std::string_view utf8);
  // Length in UTF-16 code units: a code point at or above U+10000 counts 2, any other 1.
  static int Utf16Length(std::string_view utf8);
  // True for text that is not UTF-8, or holds a control character, a zero-width character or a
  // direction mark. The Persian half-space (U+200C) between letters is allowed: names need it.
  static bool HasForbiddenCharacter(std::string_view utf8);
  // The text as the banned-word test sees it: Arabic and Persian forms of one letter (yeh, kaf,
  // heh, alef, waw) and of the digits made one, and the marks that change no letter (tatweel,
  // vowel marks, half-space) left out. Latin letters keep their case.
  static std::string FoldForWordTest(std::string_view utf8);
  // The listed words found in the name under that folding, in list order.
  static std::vector<std::string> MatchedWords(std::string_view name,
                                               const std::vector<std::string>& words);
};
