#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/Png.h"
#include "engine/scene/Math.h"

namespace engine {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this after `first`.
  Affine operator*(const Affine& first) const;
  Affine Inverse() const;
  float Determinant() const { return a * d - b * c; }
  static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine RotateDegrees(float degrees);  // counter-clockwise in a y-up frame
};

// Half-open pixel rectangle, y down.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect Intersect(const PixelRect& o) const;
};

// An image ready to draw: premultiplied RGBA8 pixels packed as the raster's, and per row the
// span that holds anything visible (text images are mostly empty).
struct PremulImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  struct Row {
    int begin = 0, end = 0;
    bool opaque = false;  // every pixel of the span is opaque: the row copies as it stands
  };
  std::vector<Row> rows;
  // From a straight-alpha image (false when its pixel count does not match its size).
  static PremulImage FromStraight(const ImageRGBA& image);
  // From premultiplied RGBA8 bytes.
  static PremulImage FromPremultiplied(int width, int height, const uint8_t* rgba);
  // From premultiplied pixels packed as the raster's, taken over (width x height of them).
  static PremulImage FromPixels(int width, int height, std::vector<uint32_t>&& pixels);
};

// 8-bit colour, straight alpha.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Rgba8 From(const Color& c);
};

// The frame every back end draws into: RGBA8, rows top to bottom, pixel centres at
// (x + 0.5, y + 0.5). Opaque for a frame; cleared transparent it holds premultiplied pixels, for
// drawings kept as images. Our own scanline fill rather than SDL's software renderer, whose triangle
// path is several times too slow for a full frame of sprites.
class Raster {
 public:
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
  Rgba8 At(int x, int y) const;
  ImageRGBA ToImage() const;

  void SetClip(const PixelRect& r);
  void ResetClip();
  const PixelRect& clip() const { return clip_; }

  void Clear(Rgba8 c);
  void ClearTransparent();
  // Hands the pixels over and leaves the raster empty (1 x 1) until the next Resize.
  std::vector<uint32_t> TakePixels();
  void FillRect(const PixelRect& r, Rgba8 c);
  // A convex polygon in pixel coordinates, either winding. Polygons sharing an edge cover each
  // pixel of it once, so a shape cut into convex pieces blends without seams.
  void FillConvex(const Vec2* points, int count, Rgba8 c);
  // Anti-aliased polygons in pixel coordinates, any shape: `contours` closed outlines of
  // `sizes[i]` points each, one after another in `points`, filled by the non-zero winding rule
  // (so a reversed inner outline cuts a hole). Edges are smoothed by four samples per row and
  // exact coverage across it.
  void FillPath(const Vec2* points, const int* sizes, int contours, Rgba8 c);
  // An image through `imageToScreen` (image pixels to raster pixels), times
  // `tint` (straight alpha). Whole-pixel translations copy rows; anything else samples bilinearly.
  void DrawImage(const PremulImage& image, const Affine& imageToScreen, Rgba8 tint);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  PixelRect clip_;
  struct Edge {
    float y0, y1, x0, slope;
  };
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  struct PathEdge {
    float y0, y1, x0, slope;
    int winding;
  };
  std::vector<PathEdge> pathEdges_;
  std::vector<const PathEdge*> pathActive_;
  std::vector<std::pair<float, int>> crossings_;
  std::vector<float> coverage_;  // per pixel of a row, as differences before the running sum

  // FillPath's steps: the contours' edges into pathEdges_ (their bounds returned, empty when no
  // edge crosses a row), one sample line's spans added to coverage_, one row blended from it.
  PixelRect CollectPathEdges(const Vec2* points, const int* sizes, int contours);
  bool CoverSampleLine(float ys, size_t& next, float left, float right, float share);
  void BlendCoveredRow(int y, int colBegin, int width, Rgba8 c);
  // DrawImage's two ways: rows copied at a whole-pixel offset, or each pixel sampled through the
  // inverse of the placement. `tw` is the tint's weights; `plain` an untinted draw.
  void CopyImageRows(const PremulImage& image, int ox, int oy, bool plain, const uint32_t tw[4]);
  void SampleImage(const PremulImage& image, const Affine& imageToScreen, bool plain,
                   const uint32_t tw[4]);
};

}  // namespace engine
