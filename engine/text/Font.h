#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// FreeType's handles, declared as FreeType itself declares them.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct hb_font_t;

namespace engine {

// A glyph's coverage bitmap at one pixel size.
struct GlyphBitmap {
  int left = 0;  // from the pen position to the bitmap's left column
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // width * height coverage values, rows top to bottom
};

// One font file. It keeps two FreeType faces: one fixed at a large size for shaping (so a layout
// is computed once in unhinted units and scaled per run) with its HarfBuzz font made once, and
// one re-sized for rasterising.
class Font {
 public:
  // Pixel size at which text is shaped; advances are scaled from it to each run's size.
  static constexpr int kShapePixels = 256;

  Font(FT_Library library, std::string path);  // check Valid() afterwards
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Valid() const { return shapeFont_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& FamilyName() const { return family_; }

  bool HasChar(char32_t codePoint) const { return GlyphFor(codePoint) != 0; }
  uint32_t GlyphFor(char32_t codePoint) const;  // the nominal (unshaped) glyph, 0 when missing

  // Vertical metrics per pixel of font size (multiply by the size in pixels).
  float Ascender() const { return ascender_; }    // above the baseline, positive
  float Descender() const { return descender_; }  // below the baseline, positive
  float LineHeight() const { return lineHeight_; }

  FT_Face ShapeFace() const { return shapeFace_; }
  hb_font_t* ShapeFont() const { return shapeFont_; }

  // The glyph's bitmap at `pixelSize`, rendered once and kept; null when FreeType fails.
  const GlyphBitmap* Bitmap(uint32_t glyphIndex, float pixelSize) const;
  size_t CachedBitmapCount() const { return bitmaps_.size(); }

 private:
  std::string path_;
  std::string family_;
  FT_Face shapeFace_ = nullptr;
  FT_Face rasterFace_ = nullptr;
  hb_font_t* shapeFont_ = nullptr;
  float ascender_ = 0;
  float descender_ = 0;
  float lineHeight_ = 0;
  mutable int rasterSize26_6_ = 0;
  mutable std::unordered_map<uint64_t, std::unique_ptr<GlyphBitmap>> bitmaps_;
};

}  // namespace engine
