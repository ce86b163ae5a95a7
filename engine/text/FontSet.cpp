/*
 * Finds the system fonts for labels, opens them through FreeType and answers which of them draws a
 * character. Default() feeds DefaultFontPaths() into Load(), which keeps the fonts that open in
 * the given order; that position is the font id used by Get(), FontIdOf() and FontFor(). Load()
 * drops the old fonts, so ids, Font pointers and layouts taken before it no longer hold, and
 * generation_ tells caches so.
 */
#include "engine/text/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kArabicFiles[] = {"NotoSansArabic-Regular.ttf",
                                        "NotoNaskhArabic-Regular.ttf"};
constexpr const char* kLatinFiles[] = {"NotoSans-Regular.ttf"};
constexpr const char* kLastResort = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontRoot = "/usr/share/fonts";

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Spaces, punctuation and joiners any font may draw; they follow the font of the text before
// them. Digits are not among them: they always come from the first font, so numbers look alike.
bool IsCommon(char32_t c) {
  if (c < 0x80) {
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  }
  // No-break space, general punctuation (the U+2066 and U+2069 isolates and the zero-width joiners
  // included) and combining accents, so an accent stays in the font of its base letter when that
  // font has it.
  return c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x0300 && c <= 0x036F);
}

std::string FirstFontUnder(const std::string& root) {
  std::error_code ec;
  std::vector<std::string> found;
  auto it = std::filesystem::recursive_directory_iterator(
      root, std::filesystem::directory_options::skip_permission_denied, ec);
  // Stops at the end or at the first error; what was found until then still counts.
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto& entry = *it;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if ((ext == ".ttf" || ext == ".otf") && entry.is_regular_file(ec)) {
      found.push_back(entry.path().string());
    }
    // Caps the work on a machine with very many fonts; the sort then picks among those found so
    // far.
    if (found.size() >= 4096) break;
  }
  if (found.empty()) return {};
  std::sort(found.begin(), found.end());  // the same font on every run
  return found.front();
}

}  // namespace

FontSet::FontSet() = default;

FontSet::FontSet(const std::vector<std::string>& paths) {
  Load(paths);
}

FontSet::~FontSet() {
  // The faces belong to the library, so the fonts must go before FT_Done_FreeType.
  fonts_.clear();
  if (library_) FT_Done_FreeType(library_);
}

FontSet& FontSet::Default() {
  static FontSet* set = [] {
    auto* s = new FontSet();  // never destroyed: labels may draw during static teardown
    s->Load(DefaultFontPaths());
    return s;
  }();
  return *set;
}

std::vector<std::string> FontSet::DefaultFontPaths() {
  std::vector<std::string> paths;
  auto addFirst = [&](const auto& names) {
    for (const char* name : names) {
      std::string path = std::string(kNotoDir) + name;
      if (IsFile(path)) {
        paths.push_back(path);
        return true;
      }
    }
    return false;
  };
  // Arabic goes in first: FontFor() takes the first font that has a character, so digits come from
  // it when it has them.
  const bool arabic = addFirst(kArabicFiles);
  const bool latin = addFirst(kLatinFiles);
  if (!arabic || !latin) {
    // DejaVu joins behind whichever Noto font was found; the directory scan runs only when there
    // is nothing at all.
    if (IsFile(kLastResort)) {
      paths.push_back(kLastResort);
    } else if (paths.empty()) {
      std::string any = FirstFontUnder(kFontRoot);
      if (!any.empty()) paths.push_back(any);
    }
    if (!arabic && !paths.empty()) {
      Log::Warning("Text: Noto Sans Arabic not found (fonts-noto-core); Persian labels use " +
                   paths.front());
    }
  }
  return paths;
}

bool FontSet::Load(const std::vector<std::string>& paths) {
  fonts_.clear();
  // Counted up even when nothing opens, because the old fonts are gone either way.
  ++generation_;
  if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  if (library_) {
    for (const std::string& path : paths) {
      auto font = std::make_unique<Font>(library_, path);
      if (font->Valid()) fonts_.push_back(std::move(font));
    }
  }
  if (fonts_.empty()) {
    Log::Error(paths.empty() ? std::string("Text: no font found (install fonts-noto-core); "
                                           "labels show no text")
                             : "Text: no font could be opened (first tried " + paths.front() +
                                   "); labels show no text");
  }
  return !fonts_.empty();
}

const Font* FontSet::Get(int fontId) const {
  if (fontId < 0 || fontId >= Count()) return nullptr;
  return fonts_[static_cast<size_t>(fontId)].get();
}

int FontSet::FontIdOf(FT_Face shapeFace) const {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i]->ShapeFace() == shapeFace) return static_cast<int>(i);
  }
  return -1;
}

int FontSet::FontFor(char32_t codePoint, int previousFont) const {
  if (fonts_.empty()) return -1;
  // A space after a Latin word, with previousFont 1, stays in font 1 although font 0 may have a
  // space too; a letter or digit skips this and searches from font 0.
  if (previousFont >= 0 && previousFont < Count() && IsCommon(codePoint) &&
      fonts_[static_cast<size_t>(previousFont)]->HasChar(codePoint)) {
    return previousFont;
  }
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i]->HasChar(codePoint)) return static_cast<int>(i);
  }
  return 0;  // nobody has it: the first font's missing-glyph box shows where it was
}

}  // namespace engine
