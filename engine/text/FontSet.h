#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

// Fonts in fallback order: each character is drawn with the first font that has it (Persian
// letters from Noto Sans Arabic, Latin letters and brackets from Noto Sans). Main thread only.
class FontSet {
 public:
  FontSet();  // empty: layouts made with it have no glyphs
  explicit FontSet(const std::vector<std::string>& paths);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The labels' fonts, found on first use (see DefaultFontPaths).
  static FontSet& Default();
  // Noto Sans Arabic and Noto Sans from fonts-noto-core; failing those, DejaVu Sans or the first
  // font found under /usr/share/fonts. Empty when the machine has none.
  static std::vector<std::string> DefaultFontPaths();

  // Replaces the fonts with those of `paths` that open; files that do not open are skipped. When
  // none opens, one log line says so and the set stays empty. Returns !Empty().
  bool Load(const std::vector<std::string>& paths);

  bool Empty() const { return fonts_.empty(); }
  int Count() const { return static_cast<int>(fonts_.size()); }
  const Font* Get(int fontId) const;
  int FontIdOf(FT_Face shapeFace) const;  // -1 when not one of ours

  // The font for `codePoint`: the first that has it. Characters common to several fonts (spaces,
  // digits, punctuation) stay with `previousFont` when it has them, so a Latin word and its
  // spaces shape as one run. -1 only when the set is empty.
  int FontFor(char32_t codePoint, int previousFont) const;

  // Changes with every Load, so caches can tell their layouts are stale.
  uint64_t Generation() const { return generation_; }

 private:
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  uint64_t generation_ = 0;
};

}  // namespace engine
