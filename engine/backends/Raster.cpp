/*
 * Fills polygons and blends images into a buffer of packed 32-bit pixels, within a clip rectangle
 * kept inside the buffer. FillConvex paints pixels whose centre is inside, with hard edges;
 * FillPath adds up partial coverage per row for smooth ones. DrawImage copies rows when the image
 * sits on whole pixels at scale 1 and samples it otherwise. The edge, crossing and coverage lists
 * are members reused between fills, so one raster can't serve two fills at once.
 */
#include "engine/backends/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

// The byte copies to and from images rely on this order.
static_assert(std::endian::native == std::endian::little, "pixels are packed R, G, B, A in memory");

namespace {

// Pixels are R | G << 8 | B << 16 | A << 24: the bytes R, G, B, A in memory.
constexpr uint32_t kRB = 0x00FF00FFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// Nothing is masked here, so each argument must be at most 255 or it spills into the next channel.
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

// 0..255 to 0..256, so that 255 keeps everything and 0 nothing.
inline uint32_t Weight(uint32_t a) { return a + (a >> 7); }

// `over` is a premultiplied pixel; the destination is opaque.
inline uint32_t OverOpaque(uint32_t dst, uint32_t over) {
  // An alpha of 128 has weight 129 and keeps 127/256 of the destination: 200 becomes 99.
  const uint32_t keep = 256 - Weight(over >> 24);
  // Red and blue share one multiplication: 255 * 256 still fits the 16 bits each has, so neither
  // reaches the other.
  const uint32_t rb = (((dst & kRB) * keep) >> 8) & kRB;
  const uint32_t g = (((dst >> 8) & 0xFF) * keep) >> 8;
  // The sum can't carry between channels as long as no colour in `over` exceeds its alpha, which
  // premultiplying ensures.
  return ((over & 0x00FFFFFFu) + (rb | (g << 8))) | kOpaque;
}

// Premultiplied pixel times a premultiplied tint, per channel.
inline uint32_t Modulate(uint32_t p, const uint32_t tw[4]) {
  const uint32_t r = ((p & 0xFF) * tw[0]) >> 8;
  const uint32_t g = (((p >> 8) & 0xFF) * tw[1]) >> 8;
  const uint32_t b = (((p >> 16) & 0xFF) * tw[2]) >> 8;
  const uint32_t a = ((p >> 24) * tw[3]) >> 8;
  return Pack(r, g, b, a);
}

// Keeps coordinates where integer conversion is defined, whatever a transform produced.
inline float Tame(float v) {
  // Only NaN differs from itself; it becomes 0, while infinities end at the limits.
  if (!(v == v)) return 0;
  return std::clamp(v, -1.0e6f, 1.0e6f);
}

inline bool NearInteger(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

}  // namespace

// The product applies `f` first and this transform second.
Affine Affine::operator*(const Affine& f) const {
  return {a * f.a + c * f.b,  b * f.a + d * f.b,         a * f.c + c * f.d,
          b * f.c + d * f.d,  a * f.tx + c * f.ty + tx,  b * f.tx + d * f.ty + ty};
}

Affine Affine::Inverse() const {
  const float det = Determinant();
  // A transform that flattens the plane has no inverse; the all-zero result is what SampleImage
  // tests for.
  if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::RotateDegrees(float degrees) {
  const float r = degrees * kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// Rectangles that don't meet give an inverted result, so test Empty() before using its width or
// height.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rgba8 Rgba8::From(const Color& c) {
  // ToRGBA8 has red in the top byte, the reverse of the raster's own packing.
  const uint32_t v = c.ToRGBA8();
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Old pixels are dropped for opaque black, and the clip is reset because the previous one could
// reach past the new buffer. Sizes below 1 become 1, so the buffer is never empty.
void Raster::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, kOpaque);
  ResetClip();
}

Rgba8 Raster::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
          static_cast<uint8_t>(p >> 24)};
}

ImageRGBA Raster::ToImage() const {
  ImageRGBA img;
  img.width = width_;
  img.height = height_;
  img.pixels.resize(pixels_.size() * 4);
  std::memcpy(img.pixels.data(), pixels_.data(), img.pixels.size());
  return img;
}

// Cutting the clip to the raster is what lets the fills index pixels without bounds checks of
// their own.
void Raster::SetClip(const PixelRect& r) { clip_ = r.Intersect({0, 0, width_, height_}); }
void Raster::ResetClip() { clip_ = {0, 0, width_, height_}; }

// The colour's alpha is ignored: the frame has to be opaque for OverOpaque to hold.
void Raster::Clear(Rgba8 c) {
  std::fill(pixels_.begin(), pixels_.end(), Pack(c.r, c.g, c.b, 255));
}

// For building up an image with transparency through the fills. DrawImage leaves the pixels it
// touches at alpha 255, so it doesn't preserve transparency.
void Raster::ClearTransparent() { std::fill(pixels_.begin(), pixels_.end(), 0u); }

std::vector<uint32_t> Raster::TakePixels() {
  std::vector<uint32_t> out = std::move(pixels_);
  // Leaves a valid one-pixel raster behind; Resize is needed before the next real drawing.
  Resize(1, 1);
  return out;
}

namespace {
// Source-over of a straight colour with weight `w` (0..256) on a premultiplied pixel, two
// channels at a time. On an opaque pixel the alpha stays exactly 255 (255 * keep + 255 * w is
// 255 * 256), so a frame stays opaque; on a clear one it builds up as premultiplied alpha.
inline uint32_t Blend(uint32_t d, uint32_t rb, uint32_t ga, uint32_t keep) {
  const uint32_t orb = (((d & kRB) * keep + rb) >> 8) & kRB;
  const uint32_t oga = ((((d >> 8) & kRB) * keep + ga) >> 8) & kRB;
  return orb | (oga << 8);
}

// Works out the products of colour and weight once, so that a run of pixels needs only Blend.
struct Span {
  uint32_t solid;            // the colour when opaque
  uint32_t rb, ga, keep;     // premultiplied by weight, for blending
  bool opaque;
  explicit Span(Rgba8 c) {
    const uint32_t w = Weight(c.a);
    opaque = c.a == 255;
    solid = Pack(c.r, c.g, c.b, 255);
    rb = (c.r | (static_cast<uint32_t>(c.b) << 16)) * w;
    // Alpha is blended as a channel whose source value is 255. Alpha 128 on a clear pixel has
    // weight 129 and stores 255 * 129 >> 8 = 128.
    ga = (c.g | (255u << 16)) * w;
    keep = 256 - w;
  }
  void Fill(uint32_t* p, int n) const {
    if (opaque) {
      std::fill_n(p, n, solid);
      return;
    }
    for (int i = 0; i < n; ++i) p[i] = Blend(p[i], rb, ga, keep);
  }
};
}  // namespace

void Raster::FillRect(const PixelRect& r, Rgba8 c) {
  if (c.a == 0) return;
  const PixelRect box = r.Intersect(clip_);
  if (box.Empty()) return;
  const Span span(c);
  for (int y = box.y0; y < box.y1; ++y)
    span.Fill(pixels_.data() + static_cast<size_t>(y) * width_ + box.x0, box.x1 - box.x0);
}

// Each row is filled from its leftmost to its rightmost crossing, so a concave outline would have
// its notches filled in. Points may run in either direction.
void Raster::FillConvex(const Vec2* pts, int count, Rgba8 c) {
  if (count < 3 || c.a == 0 || clip_.Empty()) return;
  edges_.clear();
  float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
  for (int i = 0; i < count; ++i) {
    Vec2 p = {Tame(pts[i].x), Tame(pts[i].y)};
    Vec2 q = {Tame(pts[(i + 1) % count].x), Tame(pts[(i + 1) % count].y)};
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    // Level edges never cross a row's centre line, and their slope would divide by zero.
    if (p.y == q.y) continue;
    // Ordered by y, so two polygons sharing this edge compute the same crossings.
    if (p.y > q.y || (p.y == q.y && p.x > q.x)) std::swap(p, q);
    edges_.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y)});
  }
  // A row counts when its centre lies in [minY, maxY). From 2.3 to 5.5 that is rows 2 to 4; row 5,
  // with its centre at exactly 5.5, is left to the shape below.
  const int rowBegin = std::max(clip_.y0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int rowEnd = std::min(clip_.y1, static_cast<int>(std::ceil(maxY - 0.5f)));
  if (rowEnd <= rowBegin) return;
  // Edges enter the active list as the rows reach them; a convex polygon has two at a time.
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const Span span(c);
  size_t next = 0;
  active_.clear();
  for (int y = rowBegin; y < rowEnd; ++y) {
    // Crossings are taken at the row's centre line.
    const float yc = y + 0.5f;
    while (next < edges_.size() && edges_[next].y0 <= yc) active_.push_back(&edges_[next++]);
    float xl = std::numeric_limits<float>::max(), xr = std::numeric_limits<float>::lowest();
    size_t keep = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      const Edge& e = *active_[i];
      // An edge covers its upper end but not its lower one, so a corner shared by two edges is met
      // once.
      if (yc >= e.y1) continue;  // finished: dropped
      active_[keep++] = active_[i];
      if (yc < e.y0) continue;
      const float x = e.x0 + (yc - e.y0) * e.slope;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    active_.resize(keep);
    // Also skips rows without crossings, where xl and xr still hold their starting extremes.
    if (!(xl < xr)) continue;
    // The same half-open rule across: a centre exactly on the left side is in, on the right side
    // out. Polygons that share an edge therefore neither overlap nor leave a gap, which
    // translucent fills need.
    const int x0 = std::max(clip_.x0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int x1 = std::min(clip_.x1, static_cast<int>(std::ceil(xr - 0.5f)));
    if (x1 > x0) span.Fill(pixels_.data() + static_cast<size_t>(y) * width_ + x0, x1 - x0);
  }
}

// Gathers the sloping edges of all contours into pathEdges_ and returns the clipped pixel box
// around them. `pts` holds the contours one after another, `sizes` their point counts.
PixelRect Raster::CollectPathEdges(const Vec2* pts, const int* sizes, int contours) {
  pathEdges_.clear();
  float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
  float minY = minX, maxY = maxX;
  int base = 0;
  for (int k = 0; k < contours; ++k) {
    const int n = sizes[k];
    for (int i = 0; i < n; ++i) {
      Vec2 p = {Tame(pts[base + i].x), Tame(pts[base + i].y)};
      // The modulo closes the contour within its own points.
      Vec2 q = {Tame(pts[base + (i + 1) % n].x), Tame(pts[base + (i + 1) % n].y)};
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
      if (p.y == q.y) continue;
      // The direction is noted before the ends are swapped: +1 for an edge towards larger y, -1
      // for the other way. Summing these tells inside from hole.
      int winding = 1;
      if (p.y > q.y) {
        std::swap(p, q);
        winding = -1;
      }
      pathEdges_.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y), winding});
    }
    base += n;
  }
  if (pathEdges_.empty()) return {};
  PixelRect box;
  // Rounded outwards, unlike in FillConvex, because pixels that are only partly covered count
  // here.
  box.y0 = std::max(clip_.y0, static_cast<int>(std::floor(minY)));
  box.y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY)));
  box.x0 = std::max(clip_.x0, static_cast<int>(std::floor(minX)));
  box.x1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxX)));
  return box;
}

// The spans inside the path (non-zero winding) on the line y = ys, each added to coverage_ at
// `share` with its partly covered end pixels; true when one was.
bool Raster::CoverSampleLine(float ys, size_t& next, float left, float right, float share) {
  while (next < pathEdges_.size() && pathEdges_[next].y0 <= ys) pathActive_.push_back(&pathEdges_[next++]);
  crossings_.clear();
  // Finished edges are squeezed out while the list is walked, so later sample lines don't see
  // them.
  size_t keep = 0;
  for (size_t i = 0; i < pathActive_.size(); ++i) {
    const PathEdge& e = *pathActive_[i];
    if (ys >= e.y1) continue;
    pathActive_[keep++] = pathActive_[i];
    if (ys < e.y0) continue;
    crossings_.push_back({e.x0 + (ys - e.y0) * e.slope, e.winding});
  }
  pathActive_.resize(keep);
  if (crossings_.size() < 2) return false;
  // The winding sum below makes sense only from left to right.
  std::sort(crossings_.begin(), crossings_.end());
  bool any = false;
  int wind = 0;
  float start = 0;
  for (const auto& [x, w] : crossings_) {
    const int before = wind;
    wind += w;
    // A span opens when the sum leaves zero and closes when it returns. Overlapping contours in
    // the same direction run 1, 2, 1, 0 and give one span; a reversed inner contour brings the sum
    // to 0 and leaves a hole.
    if (before == 0 && wind != 0) start = x;
    if (before != 0 && wind == 0) {
      // Positions become offsets into the box, with parts outside it cut off, so the indices stay
      // within coverage_.
      const float xa = std::clamp(start, left, right) - left;
      const float xb = std::clamp(x, left, right) - left;
      if (xb <= xa) continue;
      any = true;
      const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
      const float fa = xa - ia, fb = xb - ib;
      // coverage_ stores changes, not values. With share 0.25, a span from 1.25 to 3.5 adds 0.1875
      // and 0.0625 at 1 and 2 and takes 0.125 off at 3 and 4; the running sum is 0.1875, 0.25,
      // 0.125, 0 for pixels 1 to 4.
      coverage_[ia] += share * (1 - fa);
      coverage_[ia + 1] += share * fa;
      coverage_[ib] -= share * (1 - fb);
      coverage_[ib + 1] -= share * fb;
    }
  }
  return any;
}

// The row's pixels blended by the running sum of coverage_, which is left all zero.
void Raster::BlendCoveredRow(int y, int colBegin, int width, Rgba8 c) {
  const Span solid(c);
  const uint32_t weight = Weight(c.a);
  uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_ + colBegin;
  float cover = 0;
  int runStart = -1;  // a run of fully covered pixels, filled in one go
  // Runs one step past the last pixel so that a full run touching the right edge is still filled.
  for (int x = 0; x <= width; ++x) {
    cover += coverage_[x];
    coverage_[x] = 0;
    // Slightly below 1, since four float shares may not add up exactly.
    const bool full = x < width && cover > 0.999f;
    if (full) {
      if (runStart < 0) runStart = x;
      continue;
    }
    if (runStart >= 0) {
      solid.Fill(row + runStart, x - runStart);
      runStart = -1;
    }
    // Under about 1/255 nothing would show; this also drops rounding leftovers after a span's end.
    if (x >= width || cover < 0.004f) continue;
    // Coverage scales the colour's weight: half a pixel of an opaque colour gives 256 * 0.5 = 128.
    const uint32_t a = static_cast<uint32_t>(cover * weight);
    if (a == 0) continue;
    row[x] = Blend(row[x], (c.r | (static_cast<uint32_t>(c.b) << 16)) * a, (c.g | (255u << 16)) * a,
                   256 - a);
  }
  coverage_[width] = 0;
  // The loop stops at `width`, but a span ending on the right edge also writes this slot.
  coverage_[width + 1] = 0;
}

// Fills by the non-zero rule, so contours may be concave, overlap or cut holes. Four sample lines
// per row each bring a quarter of the coverage; along a line the covered width is measured in
// fractions of a pixel.
void Raster::FillPath(const Vec2* pts, const int* sizes, int contours, Rgba8 c) {
  if (c.a == 0 || clip_.Empty() || contours <= 0) return;
  const PixelRect box = CollectPathEdges(pts, sizes, contours);
  if (box.Empty()) return;
  // CoverSampleLine takes edges in with a moving index and stops at the first that starts later,
  // so they must be in order of their upper end.
  std::sort(pathEdges_.begin(), pathEdges_.end(),
            [](const PathEdge& a, const PathEdge& b) { return a.y0 < b.y0; });
  const int width = box.x1 - box.x0;
  // Two spare slots: a span ending at the right edge writes at `width` and `width` + 1.
  coverage_.assign(static_cast<size_t>(width) + 2, 0.0f);
  const float left = static_cast<float>(box.x0), right = static_cast<float>(box.x1);
  constexpr int kSamples = 4;
  constexpr float kShare = 1.0f / kSamples;
  // Carried across all sample lines, which must therefore run from top to bottom.
  size_t next = 0;
  pathActive_.clear();
  for (int y = box.y0; y < box.y1; ++y) {
    bool any = false;
    for (int s = 0; s < kSamples; ++s)
      any |= CoverSampleLine(y + (s + 0.5f) * kShare, next, left, right, kShare);
    // Without a span, coverage_ is still all zero and the row can be left alone.
    if (any) BlendCoveredRow(y, box.x0, width, c);
  }
}

void Raster::DrawImage(const PremulImage& img, const Affine& m, Rgba8 tint) {
  if (img.width <= 0 || img.height <= 0 || tint.a == 0 || clip_.Empty()) return;
  // An image whose buffers are shorter than its stated size is ignored rather than read past its
  // end.
  if (img.pixels.size() < static_cast<size_t>(img.width) * img.height ||
      img.rows.size() < static_cast<size_t>(img.height))
    return;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const uint32_t ta = Weight(tint.a);
  // The tint is premultiplied like the pixels: white at alpha 128 gives 129 in all four weights,
  // which fades colour and alpha together.
  const uint32_t tw[4] = {Weight(tint.r) * ta >> 8, Weight(tint.g) * ta >> 8,
                          Weight(tint.b) * ta >> 8, ta};

  // Whole-pixel placement at scale 1: straight row copies.
  if (std::abs(m.a - 1) < 1e-4f && std::abs(m.d - 1) < 1e-4f && std::abs(m.b) < 1e-4f &&
      std::abs(m.c) < 1e-4f && NearInteger(m.tx) && NearInteger(m.ty)) {
    CopyImageRows(img, static_cast<int>(std::round(Tame(m.tx))),
                  static_cast<int>(std::round(Tame(m.ty))), plain, tw);
    return;
  }
  SampleImage(img, m, plain, tw);
}

// Copies the image with its top-left corner at (ox, oy), which may lie outside the clip.
void Raster::CopyImageRows(const PremulImage& img, int ox, int oy, bool plain, const uint32_t tw[4]) {
  const uint32_t* src = img.pixels.data();
  const PixelRect box = PixelRect{ox, oy, ox + img.width, oy + img.height}.Intersect(clip_);
  for (int y = box.y0; y < box.y1; ++y) {
    const PremulImage::Row row = img.rows[y - oy];
    // Row bounds leave out the clear pixels at both ends, so wide empty margins cost nothing.
    const int x0 = std::max(box.x0, ox + row.begin), x1 = std::min(box.x1, ox + row.end);
    if (x1 <= x0) continue;
    // Skips the source columns cut off on the left: with ox = -5 and x0 = 0 reading starts at
    // column 5.
    const uint32_t* s = src + static_cast<size_t>(y - oy) * img.width + (x0 - ox);
    uint32_t* d = pixels_.data() + static_cast<size_t>(y) * width_ + x0;
    // A plain copy is right only when no pixel needs blending or tinting.
    if (plain && row.opaque) {
      std::memcpy(d, s, static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    for (int x = 0, n = x1 - x0; x < n; ++x) {
      uint32_t p = s[x];
      if ((p >> 24) == 0) continue;
      if (!plain) p = Modulate(p, tw);
      d[x] = OverOpaque(d[x], p);
    }
  }
}

// Walks the destination pixels and maps each centre back into the image, so enlarging leaves no
// holes.
void Raster::SampleImage(const PremulImage& img, const Affine& m, bool plain, const uint32_t tw[4]) {
  const Affine inv = m.Inverse();
  if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{static_cast<float>(img.width), 0},
                      Vec2{0, static_cast<float>(img.height)},
                      Vec2{static_cast<float>(img.width), static_cast<float>(img.height)}}) {
    Vec2 p = m.Apply(corner);
    minX = std::min(minX, Tame(p.x));
    maxX = std::max(maxX, Tame(p.x));
    minY = std::min(minY, Tame(p.y));
    maxY = std::max(maxY, Tame(p.y));
  }
  const PixelRect box = PixelRect{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                                  static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))}
                            .Intersect(clip_);
  const uint32_t* src = img.pixels.data();
  const int w = img.width, h = img.height;
  // Bilinear inside the image, clamped at its edges so a stretched picture keeps its border.
  auto texel = [&](int x, int y) -> uint32_t {
    return src[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
  };
  for (int y = box.y0; y < box.y1; ++y) {
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = box.x0; x < box.x1; ++x) {
      const Vec2 uv = inv.Apply({x + 0.5f, y + 0.5f});
      // Written as a negation so that NaN coordinates are skipped as well.
      if (!(uv.x >= 0 && uv.y >= 0 && uv.x < w && uv.y < h)) continue;
      const float u = uv.x - 0.5f, v = uv.y - 0.5f;  // texel centres sit at half-pixel positions
      // floor, not a cast: near the left edge u can be -0.5, which has to give column -1 for the
      // fraction to come out right; texel clamps the column.
      const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      const uint32_t fx = static_cast<uint32_t>((u - u0) * 256), fy = static_cast<uint32_t>((v - v0) * 256);
      // The last weight takes what rounding lost, so the four add up to 256 and an even area keeps
      // its value. With fx = fy = 100 they are 95, 60, 60 and 41.
      const uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8, w10 = (fx * (256 - fy)) >> 8;
      const uint32_t w01 = ((256 - fx) * fy) >> 8, w11 = 256 - w00 - w10 - w01;
      const uint32_t t00 = texel(u0, v0), t10 = texel(u0 + 1, v0);
      const uint32_t t01 = texel(u0, v0 + 1), t11 = texel(u0 + 1, v0 + 1);
      if ((t00 | t10 | t01 | t11) == 0) continue;
      const uint32_t rb = (((t00 & kRB) * w00 + (t10 & kRB) * w10 + (t01 & kRB) * w01 +
                            (t11 & kRB) * w11) >> 8) & kRB;
      // Green and alpha were moved down a byte first, so the weights' factor of 256 puts them back
      // in place without a final shift.
      const uint32_t ag = ((((t00 >> 8) & kRB) * w00 + ((t10 >> 8) & kRB) * w10 +
                            ((t01 >> 8) & kRB) * w01 + ((t11 >> 8) & kRB) * w11)) & ~kRB;
      uint32_t p = rb | ag;
      if ((p >> 24) == 0) continue;
      if (!plain) p = Modulate(p, tw);
      row[x] = OverOpaque(row[x], p);
    }
  }
}

// Expects bytes in R, G, B, A order with colours already multiplied by alpha; they are copied, so
// the caller keeps its buffer.
PremulImage PremulImage::FromPremultiplied(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  std::memcpy(pixels.data(), rgba, pixels.size() * 4);
  return FromPixels(width, height, std::move(pixels));
}

// Takes over `pixels` and records the drawn extent of each row for CopyImageRows. If the count
// doesn't match the size, an empty image is returned and the vector is left untouched.
PremulImage PremulImage::FromPixels(int width, int height, std::vector<uint32_t>&& pixels) {
  PremulImage out;
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return out;
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  out.rows.resize(height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * width;
    int b = 0, e = width;
    while (b < e && (row[b] >> 24) == 0) ++b;
    while (e > b && (row[e - 1] >> 24) == 0) --e;
    // A wholly clear row ends with both bounds at `width`, so it isn't opaque and the copy skips
    // it.
    bool opaque = b < e;
    for (int x = b; x < e && opaque; ++x) opaque = (row[x] >> 24) == 255;
    out.rows[y] = {b, e, opaque};
  }
  return out;
}

// Multiplies colours by alpha on a copy of the pixels; a size mismatch gives an empty image.
PremulImage PremulImage::FromStraight(const ImageRGBA& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return {};
  std::vector<uint8_t> p = image.pixels;
  for (size_t i = 0; i + 3 < p.size(); i += 4) {
    const uint32_t a = p[i + 3];
    if (a == 255) continue;
    const uint32_t w = Weight(a);
    // A value of 200 at alpha 128 becomes 200 * 129 >> 8 = 100.
    p[i] = static_cast<uint8_t>((p[i] * w) >> 8);
    p[i + 1] = static_cast<uint8_t>((p[i + 1] * w) >> 8);
    p[i + 2] = static_cast<uint8_t>((p[i + 2] * w) >> 8);
  }
  return FromPremultiplied(image.width, image.height, p.data());
}

}  // namespace engine
