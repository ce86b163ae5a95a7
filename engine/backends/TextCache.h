#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backends/Raster.h"
#include "engine/text/TextLayout.h"

namespace engine {

// A text shaped once (through the text module's shared layout cache) and drawn into an image
// once, kept while it is drawn. An entry unused for a couple of seconds is let go.
struct TextImage {
  std::string text;
  TextStyle style;
  float scale = 1;       // image pixels per layout unit
  LayoutResult layout;   // in the style's units
  PremulImage pixels;    // the layout box's top-left at (pad, pad)
  int pad = 0;
  int lastUsed = 0;
};

class TextCache {
 public:
  static constexpr int kKeepFrames = 120;

  const TextImage& Get(std::string_view text, const TextStyle& style, float scale);
  // Called once a frame: forgets what was not drawn lately.
  void EndFrame();
  void Clear();
  size_t Size() const { return entries_.size(); }
  size_t Misses() const { return misses_; }

 private:
  std::unordered_multimap<size_t, std::unique_ptr<TextImage>> entries_;
  int frame_ = 0;
  size_t misses_ = 0;
};

// The layout's glyphs drawn at `scale` into a new image with `pad` pixels around the layout box.
PremulImage RasteriseLayout(const LayoutResult& layout, float scale, int& pad);

}  // namespace engine
