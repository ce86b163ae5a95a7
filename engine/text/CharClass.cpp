/*
 * Sorts code points into readable characters, combining marks and noncharacters. The first two
 * tests switch on the general category from HarfBuzz's default Unicode functions; the last is
 * plain arithmetic.
 */
#include "engine/text/CharClass.h"

#include <hb.h>

namespace engine::text {

namespace {
hb_unicode_general_category_t Category(char32_t c) {
  return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}
}  // namespace

bool IsLetterOrDigit(char32_t c) {
  switch (Category(c)) {
    case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
    case HB_UNICODE_GENERAL_CATEGORY_LETTER_NUMBER:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

bool IsCombiningMark(char32_t c) {
  switch (Category(c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool IsNoncharacter(char32_t c) {
  // The mask drops the lowest bit and the plane number, so 0x1FFFE and 0x1FFFF both reduce to
  // 0xFFFE. The upper bound keeps out values beyond Unicode's range.
  return (c >= 0xFDD0 && c <= 0xFDEF) || ((c & 0xFFFE) == 0xFFFE && c <= 0x10FFFF);
}

}  // namespace engine::text
