#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/backends/Raster.h"
#include "engine/render/SpriteArt.h"

namespace engine {

// Still drawings (backdrops, stands, panels, icons, each pose of a figure) rasterised once per
// size and colour into an image, then copied each frame: their parts cost far more to fill
// every frame than to blit.
// Only drawings that stay the same from frame to frame qualify (no spin, coin turn or bob), drawn
// unrotated; the box's edges land on whole pixels, so tiles laid edge to edge meet without seams.
class ArtCache {
 public:
  // Draws the frame from the cache and returns true, or returns false (nothing drawn) when the
  // drawing does not qualify or is too small on screen to be worth keeping.
  bool TryDraw(Raster& raster, const SpriteArt& art, const ArtFrame& frame, Vec2 size,
               const Affine& toScreen, const Color& base);
  // Drops images not drawn for a while.
  void EndFrame();
  // Drops every image.
  void Clear();
  size_t images() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

  static constexpr int kMinArea = 16 * 16;       // smaller drawings are cheap to fill directly
  static constexpr int kMaxSide = 4096;          // larger ones fill directly too
  static constexpr size_t kMaxBytes = 12u << 20;  // all cached images together
  static constexpr int kKeepFrames = 60;

 private:
  // The drawing's frame, its colour, its whole-pixel box and which way its axes point.
  using Key = std::tuple<const ArtFrame*, uint32_t, int, int, int>;
  struct Entry {
    PremulImage image;
    int padLeft = 0, padTop = 0;  // where the box's top-left corner sits in the image
    uint64_t lastUsed = 0;
  };
  std::map<Key, Entry> entries_;
  std::map<Key, uint64_t> seen_;  // sizes met once, by the frame they were met in
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  Raster scratch_;  // where an image is filled before it is taken over
  // Makes room for `bytes` more by letting go of images not drawn this frame or the last, the
  // longest unused first (a zoom leaves a trail of sizes never drawn again); false if it cannot.
  bool MakeRoom(size_t bytes);
};

// The local box (units of `size`, y up, centred) that holds every part of a frame drawn at
// `size`, outlines included; parts may reach past the sprite's own box.
void ArtFrameBounds(const ArtFrame& frame, Vec2 size, Vec2* low, Vec2* high);

}  // namespace engine
