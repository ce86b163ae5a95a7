/*
 * Loads a font file for shaping and for drawing glyphs. It opens the file twice, so resizing the
 * raster face never disturbs the shaping face, which stays at kShapePixels. Members are set once
 * every step has succeeded; after a failure the handles stay null, GlyphFor gives 0 and Bitmap
 * gives null. Rendered glyphs are cached by index and size.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Font::Font(FT_Library library, std::string path) : path_(std::move(path)) {
  if (library == nullptr) return;
  FT_Face shape = nullptr;
  FT_Face raster = nullptr;
  if (FT_New_Face(library, path_.c_str(), 0, &shape) != 0) return;
  if (FT_New_Face(library, path_.c_str(), 0, &raster) != 0 || !FT_IS_SCALABLE(shape) ||
      FT_Set_Pixel_Sizes(shape, 0, kShapePixels) != 0) {
    if (raster) FT_Done_Face(raster);
    FT_Done_Face(shape);
    return;
  }
  // Made once: HarfBuzz keeps its parsed tables and shaping plans with the font.
  hb_font_t* font = hb_ft_font_create_referenced(shape);
  // HarfBuzz reports a failed creation with its shared empty font, so a null test alone would miss
  // it.
  if (font == nullptr || font == hb_font_get_empty()) {
    FT_Done_Face(raster);
    FT_Done_Face(shape);
    return;
  }
  // Unhinted, so advances scale exactly from the shaping size to every run's size.
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
  shapeFont_ = font;
  shapeFace_ = shape;
  rasterFace_ = raster;
  if (shape->family_name) family_ = shape->family_name;
  const float upem = shape->units_per_EM > 0 ? static_cast<float>(shape->units_per_EM) : 1000.0f;
  ascender_ = static_cast<float>(shape->ascender) / upem;
  // FreeType's descender is normally negative, below the baseline: -200 in a 1000-unit em is
  // stored as 0.2.
  descender_ = static_cast<float>(-shape->descender) / upem;
  lineHeight_ = std::max(static_cast<float>(shape->height) / upem, ascender_ + descender_);
}

Font::~Font() {
  if (shapeFont_) hb_font_destroy(shapeFont_);
  if (rasterFace_) FT_Done_Face(rasterFace_);
  if (shapeFace_) FT_Done_Face(shapeFace_);
}

uint32_t Font::GlyphFor(char32_t codePoint) const {
  if (!shapeFace_) return 0;
  return FT_Get_Char_Index(shapeFace_, static_cast<FT_ULong>(codePoint));
}

const GlyphBitmap* Font::Bitmap(uint32_t glyphIndex, float pixelSize) const {
  // Written as a negation so that NaN is rejected too.
  if (!rasterFace_ || !(pixelSize > 0) || pixelSize > 4096) return nullptr;
  const int size26_6 = static_cast<int>(std::lround(pixelSize * 64.0f));
  // Glyph index in the high half, size in 64ths of a pixel in the low: 12.5 pixels gives 800.
  // Sizes that round to the same 64th share a bitmap.
  const uint64_t key = (static_cast<uint64_t>(glyphIndex) << 32) | static_cast<uint32_t>(size26_6);
  auto found = bitmaps_.find(key);
  if (found != bitmaps_.end()) return found->second.get();

  std::unique_ptr<GlyphBitmap> bitmap;
  if (rasterSize26_6_ != size26_6) {
    // 72 dpi makes a point a pixel, so fractional pixel sizes survive.
    if (FT_Set_Char_Size(rasterFace_, 0, size26_6, 72, 72) == 0) rasterSize26_6_ = size26_6;
  }
  // If the size could not be set, the face still has its former size, so nothing is rendered.
  if (rasterSize26_6_ == size26_6 &&
      FT_Load_Glyph(rasterFace_, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(rasterFace_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = rasterFace_->glyph;
    const FT_Bitmap& src = slot->bitmap;
    bitmap = std::make_unique<GlyphBitmap>();
    bitmap->left = slot->bitmap_left;
    bitmap->top = slot->bitmap_top;
    // A glyph without pixels, such as a space, still gets an entry, with its offsets but an empty
    // alpha buffer.
    if (src.pixel_mode == FT_PIXEL_MODE_GRAY && src.buffer != nullptr) {
      bitmap->width = static_cast<int>(src.width);
      bitmap->height = static_cast<int>(src.rows);
      bitmap->alpha.resize(static_cast<size_t>(bitmap->width) * bitmap->height);
      for (int row = 0; row < bitmap->height; ++row) {
        // Rows in the source are `pitch` bytes apart, which may differ from the width; the copy is
        // packed tight.
        const unsigned char* line = src.buffer + static_cast<ptrdiff_t>(row) * src.pitch;
        std::memcpy(bitmap->alpha.data() + static_cast<size_t>(row) * bitmap->width, line,
                    static_cast<size_t>(bitmap->width));
      }
    }
  }
  // A failed glyph is remembered as null so it is not retried every frame.
  const GlyphBitmap* result = bitmap.get();
  bitmaps_.emplace(key, std::move(bitmap));
  return result;
}

}  // namespace engine
