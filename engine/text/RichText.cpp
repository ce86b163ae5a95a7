/*
 * Turns text with colour and size tags into plain text plus runs of one colour and size each.
 * ParseRichText() scans for '<', lets ReadTag() judge what stands up to the '>', and either
 * changes a stack or keeps the '<' as text. The tops of the two stacks, or the defaults when they
 * are empty, style whatever text comes next. No input is rejected: what ReadTag() does not know
 * stays visible.
 */
#include "engine/text/RichText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// The names the label tags understand, with the usual rich-text values.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000FFu},       {"green", 0x00FF00FFu},   {"blue", 0x0000FFFFu},
    {"yellow", 0xFFFF00FFu},    {"white", 0xFFFFFFFFu},   {"black", 0x000000FFu},
    {"orange", 0xFF8000FFu},    {"cyan", 0x00FFFFFFu},    {"aqua", 0x00FFFFFFu},
    {"magenta", 0xFF00FFFFu},   {"fuchsia", 0xFF00FFFFu}, {"grey", 0x808080FFu},
    {"gray", 0x808080FFu},      {"purple", 0xA020F0FFu},  {"lime", 0x00FF00FFu},
    {"brown", 0xA52A2AFFu},     {"silver", 0xC0C0C0FFu},  {"navy", 0x000080FFu},
    {"teal", 0x008080FFu},      {"maroon", 0x800000FFu},  {"olive", 0x808000FFu},
    {"lightblue", 0xADD8E6FFu},
}};

constexpr size_t kMaxTagLength = 64;
constexpr float kMaxSize = 1000.0f;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The length check keeps a single quote character from counting as both opener and closer.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s = Trim(s.substr(1, s.size() - 2));
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<float> ParseSize(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  float size = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must use up the whole value, so "40px" is no size.
  if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan". The range is checked before tagScale is applied, so it
  // bounds the written size, not the drawn one.
  if (!std::isfinite(size) || size <= 0 || size > kMaxSize) return std::nullopt;
  return size;
}

enum class TagKind { None, OpenColor, CloseColor, OpenSize, CloseSize };

struct Tag {
  TagKind kind = TagKind::None;
  uint32_t rgba = 0;
  float size = 0;
};

// `inner` is what stands between '<' and '>'.
Tag ReadTag(std::string_view inner) {
  inner = Trim(inner);
  if (!inner.empty() && inner.front() == '/') {
    std::string_view name = Trim(inner.substr(1));
    if (EqualsIgnoreCase(name, "color")) return {TagKind::CloseColor};
    if (EqualsIgnoreCase(name, "size")) return {TagKind::CloseSize};
    // Any other closer, such as "</b>", comes back as None and stays in the text.
    return {};
  }
  size_t eq = inner.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view name = Trim(inner.substr(0, eq));
  std::string_view value = inner.substr(eq + 1);
  if (EqualsIgnoreCase(name, "color")) {
    if (auto rgba = ParseColor(Unquote(value))) return {TagKind::OpenColor, *rgba, 0};
  } else if (EqualsIgnoreCase(name, "size")) {
    if (auto size = ParseSize(value)) return {TagKind::OpenSize, 0, *size};
  }
  return {};
}

}  // namespace

std::optional<uint32_t> ParseColor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    // Six digits get full alpha: "#FFAE00" becomes 0xFFAE00FF. Eight digits already end in their
    // alpha.
    return hex.size() == 6 ? ((v << 8) | 0xFFu) : v;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(value, named.name)) return named.rgba;
  }
  return std::nullopt;
}

RichText ParseRichText(std::string_view source, uint32_t defaultRgba, float defaultSize,
                       float tagScale) {
  RichText out;
  out.plain.reserve(source.size());
  std::vector<uint32_t> colors;
  std::vector<float> sizes;

  auto currentColor = [&] { return colors.empty() ? defaultRgba : colors.back(); };
  auto currentSize = [&] { return sizes.empty() ? defaultSize : sizes.back(); };
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    uint32_t rgba = currentColor();
    float size = currentSize();
    if (!out.runs.empty() && out.runs.back().rgba == rgba && out.runs.back().size == size) {
      out.runs.back().text.append(piece);  // a tag that changed nothing splits no run
      out.plain.append(piece);
      return;
    }
    // The offset is the length of plain before this piece goes in, so the run must be pushed
    // before plain grows: "a<color=red>b" gives runs at offsets 0 and 1.
    out.runs.push_back({std::string(piece), out.plain.size(), rgba, size});
    out.plain.append(piece);
  };

  size_t i = 0;
  while (i < source.size()) {
    size_t open = source.find('<', i);
    if (open == std::string_view::npos) {
      append(source.substr(i));
      break;
    }
    append(source.substr(i, open - i));
    // The tag ends at the first '>', unless another '<' comes first (then this '<' is text).
    size_t limit = std::min(source.size(), open + 1 + kMaxTagLength);
    size_t close = std::string_view::npos;
    for (size_t j = open + 1; j < limit; ++j) {
      if (source[j] == '>') {
        close = j;
        break;
      }
      // In "a <b<color=red>" the first '<' stays text and the scan meets the real tag next.
      if (source[j] == '<') break;
    }
    Tag tag;
    if (close != std::string_view::npos) tag = ReadTag(source.substr(open + 1, close - open - 1));
    switch (tag.kind) {
      case TagKind::None:
        // Only the '<' itself is taken as text; the scan resumes right after it, and append()
        // joins what follows to the same run.
        append(source.substr(open, 1));
        i = open + 1;
        continue;
      case TagKind::OpenColor:
        colors.push_back(tag.rgba);
        break;
      case TagKind::CloseColor:
        if (!colors.empty()) colors.pop_back();
        break;
      case TagKind::OpenSize:
        // Sizes are absolute, not relative to the enclosing tag: 40 at tagScale 0.5 pushes 20. The
        // default size is left unscaled.
        sizes.push_back(tag.size * tagScale);
        break;
      case TagKind::CloseSize:
        if (!sizes.empty()) sizes.pop_back();
        break;
    }
    // Reached only for a recognised tag, so close is a real position here.
    i = close + 1;
  }
  return out;
}

}  // namespace engine
