/*
 * Draws still sprite art from ready-made images instead of painting its parts each time. TryDraw
 * returns false when the art is unsuitable, off the raster or not yet worth keeping, and the
 * caller must then draw it another way. On a hit, or after painting a new image, it copies the
 * image at whole pixels. EndFrame must run once per frame, because both the keeping and the
 * dropping of images are measured in its frame count.
 */
#include "engine/backends/ArtCache.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/ArtPainter.h"

namespace engine {

namespace {

constexpr int kEdgePx = 2;  // room for the smoothed edge past the outermost part

void Extend(Vec2 p, Vec2* low, Vec2* high) {
  low->x = std::min(low->x, p.x);
  low->y = std::min(low->y, p.y);
  high->x = std::max(high->x, p.x);
  high->y = std::max(high->y, p.y);
}

}  // namespace

// The corners start inverted so that the first point replaces both; an empty frame would leave
// them so and gets zeros at the end.
void ArtFrameBounds(const ArtFrame& frame, Vec2 size, Vec2* low, Vec2* high) {
  *low = {1e30f, 1e30f};
  *high = {-1e30f, -1e30f};
  // Outlines and line widths are fractions of the width alone: 0.05 at a width of 200 is 10 units.
  const float unit = std::abs(size.x);
  for (const ArtPart& p : frame) {
    const float grow = p.outlined ? p.outlineWidth * unit : 0;
    // A part turns about its own position, so the rotation is applied before the translation.
    const Affine place = Affine::Translate(p.at.x * size.x, p.at.y * size.y) *
                         (p.rotation != 0 ? Affine::RotateDegrees(p.rotation) : Affine{});
    auto square = [&](Vec2 c, float hx, float hy) {
      for (Vec2 d : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}})
        Extend(place.Apply(c + d), low, high);
    };
    switch (p.kind) {
      case ArtPart::Kind::Poly:
        for (Vec2 q : p.points) square({q.x * size.x, q.y * size.y}, grow, grow);
        break;
      case ArtPart::Kind::Line: {
        const float r = p.width * unit / 2 + grow;
        square({p.from.x * size.x, p.from.y * size.y}, r, r);
        square({p.to.x * size.x, p.to.y * size.y}, r, r);
        break;
      }
      default:
        square({0, 0}, std::abs(p.size.x * size.x) / 2 + grow, std::abs(p.size.y * size.y) / 2 + grow);
        break;
    }
  }
  if (frame.empty()) *low = *high = {0, 0};
}

bool ArtCache::TryDraw(Raster& raster, const SpriteArt& art, const ArtFrame& frame, Vec2 size,
                       const Affine& m, const Color& base) {
  // Spin, squeeze and bob change the picture over time, so one stored image cannot stand for it.
  if (art.spin != 0 || art.squeeze != 0 || art.bob != 0 || frame.empty()) return false;
  // Rotation or skew would need resampling; only scaling, flipping and moving are handled.
  if (std::abs(m.b) > 1e-4f || std::abs(m.c) > 1e-4f || size.x == 0 || size.y == 0) return false;
  const Vec2 a = m.Apply({-size.x / 2, -size.y / 2}), b = m.Apply({size.x / 2, size.y / 2});
  const float fx0 = std::min(a.x, b.x), fx1 = std::max(a.x, b.x);
  const float fy0 = std::min(a.y, b.y), fy1 = std::max(a.y, b.y);
  // Written as a negated test so that NaN fails too, and the rounding below stays within int.
  if (!(fx0 > -1e6f && fx1 < 1e6f && fy0 > -1e6f && fy1 < 1e6f)) return false;
  // Whole-pixel edges: a tile's right edge and its neighbour's left edge round alike.
  const int x0 = static_cast<int>(std::lround(fx0)), x1 = static_cast<int>(std::lround(fx1));
  const int y0 = static_cast<int>(std::lround(fy0)), y1 = static_cast<int>(std::lround(fy1));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long>(w) * h < kMinArea)
    return false;
  // Off the raster: nothing to draw, and nothing worth keeping.
  const PixelRect clip = raster.clip();
  if (x1 + w < clip.x0 || x0 - w > clip.x1 || y1 + h < clip.y0 || y0 - h > clip.y1) return false;

  // The pixel sizes are positive and have lost any mirroring, so the four signs are kept as bits
  // of the key.
  const int axes = (m.a < 0 ? 1 : 0) | (size.x < 0 ? 2 : 0) | (m.d < 0 ? 4 : 0) | (size.y < 0 ? 8 : 0);
  // The frame is known by its address, so it must stay in place and unchanged while its image is
  // held.
  const Key key{&frame, base.ToRGBA8(), w, h, axes};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // A size seen once may be a tween passing through; kept from its second frame on.
    auto [seen, fresh] = seen_.try_emplace(key, frame_);
    // A repeat in the same frame or the next one goes on to paint; a longer gap starts the wait
    // again.
    if (fresh || seen->second + 1 < frame_) {
      seen->second = frame_;
      return false;
    }
    const float sx = (m.a < 0 ? -1.0f : 1.0f) * w / std::abs(size.x) * (size.x < 0 ? -1.0f : 1.0f);
    const float sy = (m.d < 0 ? -1.0f : 1.0f) * h / std::abs(size.y) * (size.y < 0 ? -1.0f : 1.0f);
    Vec2 lo, hi;
    ArtFrameBounds(frame, size, &lo, &hi);
    const float ex0 = std::min(sx * lo.x, sx * hi.x), ex1 = std::max(sx * lo.x, sx * hi.x);
    const float ey0 = std::min(sy * lo.y, sy * hi.y), ey1 = std::max(sy * lo.y, sy * hi.y);
    // Extra pixels for parts beyond the sprite's box: with a width of 32 and art reaching 18.5
    // left of centre, 2.5 rounds up to 3 and the edge makes it 5.
    auto pad = [](float reach) { return std::max(0, static_cast<int>(std::ceil(reach)) + kEdgePx); };
    Entry e;
    e.padLeft = pad(-ex0 - w / 2.0f);
    e.padTop = pad(-ey0 - h / 2.0f);
    const int iw = w + e.padLeft + pad(ex1 - w / 2.0f), ih = h + e.padTop + pad(ey1 - h / 2.0f);
    const size_t bytes = static_cast<size_t>(iw) * ih * 4;
    // Room is made before painting, so a refusal costs no drawing.
    if (iw > kMaxSide * 2 || ih > kMaxSide * 2 || !MakeRoom(bytes)) return false;
    scratch_.Resize(iw, ih);
    scratch_.ClearTransparent();
    // Puts the sprite's centre past the padding, so its box starts at padLeft, padTop.
    const Affine toImage{sx, 0, 0, sy, e.padLeft + w / 2.0f, e.padTop + h / 2.0f};
    ArtPainter::Draw(scratch_, art, frame, size, toImage, base, 0);
    e.image = PremulImage::FromPixels(iw, ih, scratch_.TakePixels());
    seen_.erase(key);
    bytes_ += bytes;
    it = entries_.emplace(key, std::move(e)).first;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  // Taking the padding off again lands the box on x0, y0 with no scaling.
  raster.DrawImage(e.image, Affine::Translate(static_cast<float>(x0 - e.padLeft),
                                              static_cast<float>(y0 - e.padTop)),
                   {255, 255, 255, 255});
  return true;
}

// Drops the least recently used images first, but none used in this frame or the last; if only
// those remain it refuses, which avoids repainting them in turn.
bool ArtCache::MakeRoom(size_t bytes) {
  if (bytes > kMaxBytes) return false;
  while (bytes_ + bytes > kMaxBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed + 1 < frame_ &&
          (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == entries_.end()) return false;
    bytes_ -= oldest->second.image.pixels.size() * 4;
    entries_.erase(oldest);
  }
  return true;
}

void ArtCache::Clear() {
  entries_.clear();
  seen_.clear();
  bytes_ = 0;
  scratch_ = Raster();
}

// The count advances first, so the ages below are measured from the frame about to begin.
void ArtCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kKeepFrames < frame_) {
      // Must match the bytes added when the image was stored, or the total drifts from what is
      // held.
      bytes_ -= it->second.image.pixels.size() * 4;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = it->second + 2 < frame_ ? seen_.erase(it) : std::next(it);
}

}  // namespace engine
