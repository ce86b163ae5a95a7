#pragma once
// What a character is, by its Unicode general category: enough to tell whether a text shows
// anything readable.
namespace engine::text {

// A letter (any script) or a digit (any kind of number).
bool IsLetterOrDigit(char32_t c);
// A combining mark, drawn on the character before it.
bool IsCombiningMark(char32_t c);
// A code point Unicode keeps out of text for good (U+FDD0..U+FDEF and the last two of each plane).
bool IsNoncharacter(char32_t c);

}  // namespace engine::text
