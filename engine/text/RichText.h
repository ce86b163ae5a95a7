#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Colours are packed 0xRRGGBBAA throughout the text module.
constexpr uint32_t kWhiteRgba = 0xFFFFFFFFu;

// One stretch of plain text with a single colour and size.
struct RichRun {
  std::string text;
  size_t offset = 0;  // byte offset of `text` in RichText::plain
  uint32_t rgba = kWhiteRgba;
  float size = 0;  // pixels
};

struct RichText {
  std::string plain;          // the text with the tags taken out
  std::vector<RichRun> runs;  // in text order, covering `plain` exactly, no empty runs
};

// Parses `<color=name|#RRGGBB|#RRGGBBAA>` ... `</color>` and `<size=N>` ... `</size>`.
// The game's texts nest these wrongly at times ("<color=yellow><size=40>5</color></size>"), so
// each tag kind keeps its own stack: a closer ends the latest open tag of its own kind, whatever
// opened in between. A closer with nothing open is dropped; a tag left open runs to the end.
// Anything else in angle brackets (unknown names, bad values, a lone '<') stays as text.
// Every <size=N> is taken as N x tagScale (a text drawn smaller to fit its box shrinks its
// sized runs alike). Never throws.
RichText ParseRichText(std::string_view source, uint32_t defaultRgba, float defaultSize,
                       float tagScale = 1.0f);

// "yellow", "#FFAE00", "#00FFFD80" (case-insensitive); nullopt for anything else.
std::optional<uint32_t> ParseColor(std::string_view value);

}  // namespace engine
