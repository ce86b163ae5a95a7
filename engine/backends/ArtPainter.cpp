/*
 * Turns the parts of a drawing into polygon points and hands them to the raster. Draw builds one
 * matrix for the whole sprite, then walks the parts in list order, so later parts cover earlier
 * ones. For a part, FillPart asks Outline for points in the part's own frame, maps them to pixels
 * and picks a fill: gradient bands, a hard-edged rectangle or the smoothed path fill. Widths and
 * growth are in shares of the sprite's width until Outline turns them into units.
 */
#include "engine/backends/ArtPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kGradientBands = 8;

// The longer of the two transformed unit axes, so a part stretched in one direction gets enough
// segments for its larger side.
float PixelScale(const Affine& m) {
  return std::max(Vec2{m.a, m.b}.Length(), Vec2{m.c, m.d}.Length());
}

// A radius of 40 pixels gives 28 segments; the limits keep tiny circles round and huge ones
// affordable.
int Segments(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.7f), 10, 64); }

template <size_t N>
void Append(std::vector<Vec2>& out, const Vec2 (&pts)[N]) {
  for (const Vec2& p : pts) out.push_back(p);
}

// With `reverse` the angle runs backwards, which gives a ring's hole the opposite winding, so the
// non-zero fill counts zero inside it.
void Ellipse(std::vector<Vec2>& out, Vec2 centre, Vec2 radii, int n, bool reverse = false) {
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * (reverse ? n - i : i) / n;
    out.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
  }
}

// The part's outline (or two, for a ring) in its own frame, in the sprite's units (`box` is the
// sprite's size; widths and growth are shares of its width), grown by `grow` on every side.
void Outline(const ArtPart& p, Vec2 box, float grow, float radiusPx, std::vector<Vec2>& pts,
             std::vector<int>& sizes) {
  // `pts` may already hold points, so contour sizes are counted from here.
  const size_t start = pts.size();
  const float unit = std::abs(box.x);
  grow *= unit;
  const float hx = std::abs(p.size.x * box.x) / 2 + grow, hy = std::abs(p.size.y * box.y) / 2 + grow;
  const int seg = Segments(radiusPx);
  switch (p.kind) {
    case ArtPart::Kind::Rect:
      Append(pts, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
      break;
    case ArtPart::Kind::RoundRect: {
      // `corner` is a share of the shorter side, and the cap at half that side keeps opposite
      // corners from crossing. With hx = hy = 50, corner 0.1 and no growth, r is 10.
      const float r = std::min(std::min(hx, hy), p.corner * std::min(hx, hy) * 2 + grow);
      const int per = std::clamp(seg / 4, 3, 12);
      const Vec2 c[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
      // Quarter arcs counterclockwise from the lower right corner (y up); the straight sides come
      // from joining the end of one arc to the start of the next.
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= per; ++i) {
          const float a = -kPi / 2 + k * kPi / 2 + (kPi / 2) * i / per;
          pts.push_back({c[k].x + r * std::cos(a), c[k].y + r * std::sin(a)});
        }
      break;
    }
    case ArtPart::Kind::Circle:
      Ellipse(pts, {0, 0}, {hx, hy}, seg);
      break;
    case ArtPart::Kind::Ring: {
      Ellipse(pts, {0, 0}, {hx, hy}, seg);
      sizes.push_back(static_cast<int>(pts.size() - start));
      const size_t inner = pts.size();
      // Growing a ring narrows its hole, down to a point at zero; a negative radius would open it
      // again.
      const float ix = std::max(0.0f, std::abs(p.size.x * box.x) / 2 * p.ringInner - grow);
      const float iy = std::max(0.0f, std::abs(p.size.y * box.y) / 2 * p.ringInner - grow);
      Ellipse(pts, {0, 0}, {ix, iy}, seg, true);
      sizes.push_back(static_cast<int>(pts.size() - inner));
      // Both contours have recorded their sizes, so the shared push at the end must not run.
      return;
    }
    case ArtPart::Kind::Triangle:
      Append(pts, {{-hx, -hy}, {hx, -hy}, {0, hy}});
      break;
    case ArtPart::Kind::Diamond:
      Append(pts, {{0, -hy}, {hx, 0}, {0, hy}, {-hx, 0}});
      break;
    case ArtPart::Kind::Poly: {
      Vec2 mid{0, 0};
      for (Vec2 q : p.points) mid = mid + Vec2{q.x * box.x, q.y * box.y};
      // The floor of 1 avoids a division by zero for a polygon without points.
      mid = mid * (1.0f / std::max<size_t>(1, p.points.size()));
      for (Vec2 u : p.points) {
        const Vec2 q{u.x * box.x, u.y * box.y};
        const Vec2 d = q - mid;
        const float len = d.Length();
        // Corners move away from the average point by `grow`; one lying on that average has no
        // direction and stays put.
        pts.push_back(len > 1e-6f ? q + d * (grow / len) : q);
      }
      break;
    }
    case ArtPart::Kind::Line: {
      // A capsule from `from` to `to`.
      const Vec2 from{p.from.x * box.x, p.from.y * box.y}, to{p.to.x * box.x, p.to.y * box.y};
      const Vec2 d = to - from;
      const float len = d.Length();
      const float r = p.width * unit / 2 + grow;
      // With both ends at the same place the angle falls back to 0, and the two half circles form
      // a round dot.
      const float base = len > 1e-6f ? std::atan2(d.y, d.x) : 0;
      const int per = std::clamp(seg / 2, 4, 16);
      for (int i = 0; i <= per; ++i) {
        const float a = base - kPi / 2 + kPi * i / per;
        pts.push_back({to.x + r * std::cos(a), to.y + r * std::sin(a)});
      }
      for (int i = 0; i <= per; ++i) {
        const float a = base + kPi / 2 + kPi * i / per;
        pts.push_back({from.x + r * std::cos(a), from.y + r * std::sin(a)});
      }
      break;
    }
  }
  sizes.push_back(static_cast<int>(pts.size() - start));
}

// Keeps the part of a convex polygon with lo <= y <= hi.
std::vector<Vec2> Band(const std::vector<Vec2>& poly, float lo, float hi) {
  // Clips against one horizontal line: sign 1 keeps what lies at or below `limit`, -1 what lies at
  // or above. A point on the line is kept as it is and adds no crossing, so it isn't doubled.
  auto clip = [](const std::vector<Vec2>& in, float limit, float sign) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < in.size(); ++i) {
      const Vec2 a = in[i], b = in[(i + 1) % in.size()];
      const float da = sign * (a.y - limit), db = sign * (b.y - limit);
      if (da <= 0) out.push_back(a);
      // The crossing is found by linear share: da = -1 and db = 3 put it a quarter of the way from
      // a to b.
      if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
  };
  return clip(clip(poly, hi, 1), lo, -1);
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Quarter turns count too, since they also leave a rectangle's sides along the pixel grid.
bool AxisAligned(const Affine& m) {
  return (std::abs(m.b) < 1e-5f && std::abs(m.c) < 1e-5f) || (std::abs(m.a) < 1e-5f && std::abs(m.d) < 1e-5f);
}

void FillPart(Raster& r, const ArtPart& p, Vec2 box, const Affine& m, float grow, Color c,
              const Color* bottom) {
  const Rgba8 top = Rgba8::From(c);
  // A gradient is skipped only when both ends are clear, so a fade from nothing to a colour still
  // draws.
  if (top.a == 0 && (!bottom || Rgba8::From(*bottom).a == 0)) return;
  // Kept between calls to reuse their memory, one set per thread; they hold nothing that outlives
  // a call.
  static thread_local std::vector<Vec2> local, screen;
  static thread_local std::vector<int> sizes;
  local.clear();
  sizes.clear();
  const float radiusPx =
      PixelScale(m) * std::max(std::abs(p.size.x * box.x), std::abs(p.size.y * box.y)) / 2;
  Outline(p, box, grow, radiusPx, local, sizes);
  screen.resize(local.size());
  for (size_t i = 0; i < local.size(); ++i) screen[i] = m.Apply(local[i]);
  // Bands need a single convex contour. A ring has two and a free polygon may be concave, so both
  // go on to the path fill in the first colour.
  if (bottom && p.kind != ArtPart::Kind::Ring && p.kind != ArtPart::Kind::Poly) {
    // A gradient in bands; the bands share edges, so the plain fill leaves no seams.
    const float hy = std::abs(p.size.y * box.y) / 2 + grow * std::abs(box.x);
    for (int k = 0; k < kGradientBands; ++k) {
      // Bands are cut from the top down in the part's frame, so the gradient turns with the part.
      // With hy = 40 the first covers 40 to 30 and takes the mix at 1/16.
      const float hi = hy - 2 * hy * k / kGradientBands, lo = hy - 2 * hy * (k + 1) / kGradientBands;
      std::vector<Vec2> band = Band(local, lo, hi);
      if (band.size() < 3) continue;
      for (Vec2& q : band) q = m.Apply(q);
      r.FillConvex(band.data(), static_cast<int>(band.size()),
                   Rgba8::From(Mix(c, *bottom, (k + 0.5f) / kGradientBands)));
    }
    return;
  }
  if (p.kind == ArtPart::Kind::Rect && AxisAligned(m)) {
    r.FillConvex(screen.data(), static_cast<int>(screen.size()), top);  // already pixel-sharp
    return;
  }
  r.FillPath(screen.data(), sizes.data(), static_cast<int>(sizes.size()), top);
}

}  // namespace

// The rightmost matrix acts on a point first: squeeze, then spin, then bob, and `toScreen` last.
// The sprite thus narrows along its own x axis and bobs along its unspun y axis.
void ArtPainter::Draw(Raster& r, const SpriteArt& art, const ArtFrame& frame, Vec2 size,
                      const Affine& toScreen, const Color& base, float time) {
  if (base.a <= 0) return;
  Affine m = toScreen;
  if (art.bob != 0) m = m * Affine::Translate(0, art.bob * size.y * std::sin(time * 2 * kPi));
  // Reducing the angle to one turn keeps it precise as `time` grows; 90 degrees a second after 10
  // seconds becomes 180.
  if (art.spin != 0) m = m * Affine::RotateDegrees(std::fmod(art.spin * time, 360.0f));
  if (art.squeeze != 0) {
    const float turn = std::cos(time * art.squeeze * 2 * kPi);
    // The width follows the cosine but stops at 0.12, so the sprite never collapses to a line when
    // edge-on.
    m = m * Affine::Scale(std::max(0.12f, std::abs(turn)), 1);
  }
  for (const ArtPart& p : frame) {
    // Rotation is applied before the move to `at`, so a part turns about its own origin.
    const Affine pm = m * Affine::Translate(p.at.x * size.x, p.at.y * size.y) *
                      (p.rotation != 0 ? Affine::RotateDegrees(p.rotation) : Affine{});
    // The grown shape goes down first; the part drawn over it leaves a rim. A width of 0.02 on a
    // sprite 100 units wide adds 2 units per side.
    if (p.outlined && p.outlineWidth > 0) FillPart(r, p, size, pm, p.outlineWidth, p.outline.Resolve(base), nullptr);
    const Color c = p.color.Resolve(base);
    if (p.gradient) {
      const Color c2 = p.color2.Resolve(base);
      FillPart(r, p, size, pm, 0, c, &c2);
    } else {
      FillPart(r, p, size, pm, 0, c, nullptr);
    }
  }
}

}  // namespace engine
