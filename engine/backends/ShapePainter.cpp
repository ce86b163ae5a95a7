/*
 * Turns a named shape, a size and a fill into convex polygons and hands them to the raster. Draw
 * builds an outline around the local origin, cuts it to the filled share, and Emit maps the points
 * through the matrix for Raster::FillConvex. Since that call takes convex polygons, a partial
 * radial fill is split into wedges and a ring into quads. Nothing is kept between calls.
 */
#include "engine/backends/ShapePainter.h"

#include <algorithm>
#include <numbers>
#include <cmath>

namespace engine {

namespace {

// At 0.62, a ring 100 wide has a hole 62 wide.
constexpr float kRingInner = 0.62f;  // inner radius of a ring, as a share of the outer

Vec2 OnEllipse(Vec2 radii, float angle) { return {radii.x * std::cos(angle), radii.y * std::sin(angle)}; }

// Keeps the part of a convex polygon where dot(p, n) <= limit.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float limit) {
  // Walks the edges once, keeping the corners inside and adding a point where an edge crosses the
  // limit. The result is empty when the whole polygon lies outside, and Emit then draws nothing.
  std::vector<Vec2> out;
  const size_t count = poly.size();
  for (size_t i = 0; i < count; ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % count];
    const float da = a.x * n.x + a.y * n.y - limit, db = b.x * n.x + b.y * n.y - limit;
    if (da <= 0) out.push_back(a);
    // Both signs are strict, so a corner exactly on the limit is added once, by the line above,
    // and not again as a crossing.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      // With da = -1 and db = 3, t is 0.25: the crossing lies a quarter of the way from a to b.
      const float t = da / (da - db);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

// Where the ray from the centre at `angle` leaves a convex polygon around the centre.
Vec2 RayExit(const std::vector<Vec2>& poly, float angle) {
  // For each edge this solves t * d = p + s * e with cross products: t is the distance along the
  // ray, s the place along the edge. It gives the centre itself when no edge is hit.
  const Vec2 d{std::cos(angle), std::sin(angle)};
  float best = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    const Vec2 e = q - p;
    const float den = d.x * e.y - d.y * e.x;
    // An edge parallel to the ray has no single crossing, and dividing by den would blow up.
    if (std::abs(den) < 1e-12f) continue;
    const float t = (p.x * e.y - p.y * e.x) / den;
    const float s = (p.x * d.y - p.y * d.x) / den;
    // The small slack on s lets a ray aimed right at a corner hit one of its two edges despite
    // rounding.
    if (t > best && s >= -1e-4f && s <= 1 + 1e-4f) best = t;
  }
  return d * best;
}

void Emit(Raster& r, const std::vector<Vec2>& local, const Affine& m, Rgba8 c) {
  // Clipping can leave nothing, or too few points to enclose an area.
  if (local.size() < 3) return;
  // The largest outline Draw asks for has 96 points and a cut adds at most one, so 160 leaves
  // room.
  Vec2 pts[160];
  const int n = static_cast<int>(std::min<size_t>(local.size(), 160));
  for (int i = 0; i < n; ++i) pts[i] = m.Apply(local[i]);
  r.FillConvex(pts, n, c);
}

// The angle range a radial fill covers, as counter-clockwise radians from `from` to `to`.
struct Sweep {
  float from, to;
};
Sweep RadialSweep(const FillSpec& f) {
  // With y up, the top is at pi/2. A clockwise amount of 0.25 covers 0 to pi/2, the upper right
  // quarter.
  const float top = std::numbers::pi_v<float> / 2, span = 2 * std::numbers::pi_v<float> * Clamp01(f.amount);
  return f.clockwise ? Sweep{top - span, top} : Sweep{top, top + span};
}

// A radial share of a convex polygon, in convex pieces of at most a quarter turn.
void DrawRadial(Raster& r, const std::vector<Vec2>& poly, const Affine& m, Rgba8 c, const FillSpec& f) {
  // A sweep past half a turn would make a wedge that is not convex, hence the pieces. Each is a
  // fan from the centre to the outline.
  const Sweep sweep = RadialSweep(f);
  if (sweep.to - sweep.from <= 1e-5f) return;
  std::vector<float> corners;
  for (Vec2 p : poly) corners.push_back(std::atan2(p.y, p.x));
  // An amount of 0.3 is 1.2 quarter turns, so two pieces of 54 degrees. The small subtraction
  // keeps rounding from adding a sliver to an exact number of quarters.
  const int pieces = std::max(1, static_cast<int>(std::ceil((sweep.to - sweep.from) / (std::numbers::pi_v<float> / 2) - 1e-4f)));
  const float step = (sweep.to - sweep.from) / pieces;
  std::vector<Vec2> piece;
  std::vector<float> angles;
  for (int k = 0; k < pieces; ++k) {
    const float a0 = sweep.from + k * step, a1 = a0 + step;
    angles.assign({a0, a1});
    for (float v : corners) {
      // The corner's angle brought into [a0, a0 + 2 pi).
      float t = v;
      while (t < a0) t += 2 * std::numbers::pi_v<float>;
      while (t >= a0 + 2 * std::numbers::pi_v<float>) t -= 2 * std::numbers::pi_v<float>;
      // Corners inside the piece must be among its points, or a straight chord would cut them off.
      // One exactly on a boundary is already there as a0 or a1.
      if (t > a0 && t < a1) angles.push_back(t);
    }
    // Corners were added in outline order; the fan needs them by angle to stay convex.
    std::sort(angles.begin(), angles.end());
    piece.assign({Vec2{0, 0}});
    for (float a : angles) piece.push_back(RayExit(poly, a));
    Emit(r, piece, m, c);
  }
}

void DrawRing(Raster& r, Vec2 size, const Affine& m, Rgba8 c, const FillSpec& f, int segments) {
  // A ring is not convex, so it is drawn as short quads between two ellipses. A linear fill cuts
  // each quad by the same limit, a radial one just shortens the angle range.
  const Vec2 outer{size.x / 2, size.y / 2}, inner = outer * kRingInner;
  float from = 0, to = 2 * std::numbers::pi_v<float>;
  if (f.method == Image::FillMethod::Radial360) {
    const Sweep s = RadialSweep(f);
    from = s.from;
    to = s.to;
  }
  if (to - from <= 1e-5f) return;
  // Segments shrink with the sweep to keep the same smoothness: at 32 for a full ring, a quarter
  // takes 8.
  const int n = std::max(3, static_cast<int>(std::ceil(segments * (to - from) / (2 * std::numbers::pi_v<float>))));
  std::vector<Vec2> quad;
  for (int i = 0; i < n; ++i) {
    const float a0 = from + (to - from) * i / n, a1 = from + (to - from) * (i + 1) / n;
    quad.assign({OnEllipse(inner, a0), OnEllipse(outer, a0), OnEllipse(outer, a1), OnEllipse(inner, a1)});
    if (f.method == Image::FillMethod::Horizontal)
      quad = ClipHalfPlane(quad, {1, 0}, -size.x / 2 + size.x * Clamp01(f.amount));
    else if (f.method == Image::FillMethod::Vertical)
      quad = ClipHalfPlane(quad, {0, 1}, -size.y / 2 + size.y * Clamp01(f.amount));
    Emit(r, quad, m, c);
  }
}

int SegmentsFor(Vec2 size, const Affine& m) {
  // The matrix columns' lengths give the scale of each local axis, so the count follows the size
  // on the raster, not the local size. A radius of 50 pixels gives 30 segments; 10 pixels is
  // raised to 12 and 200 is cut to 96.
  const float sx = Vec2{m.a, m.b}.Length() * size.x, sy = Vec2{m.c, m.d}.Length() * size.y;
  const float radiusPx = std::max(sx, sy) / 2;
  return std::clamp(static_cast<int>(radiusPx * 0.6f), 12, 96);
}

}  // namespace

bool ShapePainter::IsKnownShape(const std::string& s) {
  return s == "rect" || s == "circle" || s == "roundrect" || s == "triangle" || s == "diamond" ||
         s == "ring";
}

std::vector<Vec2> ShapePainter::Outline(const std::string& shape, Vec2 size, int segments) {
  const float hx = size.x / 2, hy = size.y / 2;
  std::vector<Vec2> out;
  if (shape == "circle" || shape == "ring") {
    for (int i = 0; i < segments; ++i) out.push_back(OnEllipse({hx, hy}, 2 * std::numbers::pi_v<float> * i / segments));
  } else if (shape == "triangle") {
    out = {{-hx, -hy}, {hx, -hy}, {0, hy}};
  } else if (shape == "diamond") {
    out = {{0, -hy}, {hx, 0}, {0, hy}, {-hx, 0}};
  } else if (shape == "roundrect") {
    // A 100 by 40 box gets corners of radius 10.
    const float rad = 0.25f * std::min(std::abs(size.x), std::abs(size.y));
    const int perCorner = std::clamp(segments / 8, 3, 12);
    // The centres start at the lower right and go counter-clockwise, matching the arcs' start
    // angles of -90, 0, 90 and 180 degrees. Reordering one without the other would cross the
    // outline.
    const Vec2 centres[4] = {{hx - rad, -hy + rad}, {hx - rad, hy - rad}, {-hx + rad, hy - rad}, {-hx + rad, -hy + rad}};
    for (int k = 0; k < 4; ++k) {
      const float start = -std::numbers::pi_v<float> / 2 + k * std::numbers::pi_v<float> / 2;
      // Both ends of the arc are included; the straight sides come from joining one corner's last
      // point to the next one's first.
      for (int i = 0; i <= perCorner; ++i)
        out.push_back(centres[k] + OnEllipse({rad, rad}, start + (std::numbers::pi_v<float> / 2) * i / perCorner));
    }
  } else {
    out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  }
  return out;
}

void ShapePainter::Draw(Raster& r, const std::string& shape, Vec2 size, const Affine& m, Rgba8 c,
                        const FillSpec& f) {
  if (c.a == 0 || size.x == 0 || size.y == 0) return;
  // The amount counts only when a fill method is set.
  if (f.method != Image::FillMethod::None && f.amount <= 0) return;
  const int segments = SegmentsFor(size, m);
  if (shape == "ring") {
    DrawRing(r, size, m, c, f, segments);
    return;
  }
  std::vector<Vec2> poly = Outline(shape, size, segments);
  switch (f.method) {
    case Image::FillMethod::None:
      break;
    case Image::FillMethod::Horizontal:
      // For a width of 100 and an amount of 0.25 the limit is -25, which keeps the left quarter.
      poly = ClipHalfPlane(poly, {1, 0}, -size.x / 2 + size.x * Clamp01(f.amount));
      break;
    case Image::FillMethod::Vertical:
      poly = ClipHalfPlane(poly, {0, 1}, -size.y / 2 + size.y * Clamp01(f.amount));
      break;
    case Image::FillMethod::Radial360:
      // A full turn goes out as one whole polygon, with no inner edges between wedges.
      if (f.amount < 1) {
        DrawRadial(r, poly, m, c, f);
        return;
      }
      break;
  }
  Emit(r, poly, m, c);
}

void ShapePainter::DrawBorder(Raster& r, Vec2 size, const Affine& m, Rgba8 c, float px) {
  // Dividing by the axis scales turns raster pixels into local units: 3 pixels at scale 2 are 1.5
  // units. The check below keeps a flattened matrix from dividing by zero.
  const float ux = Vec2{m.a, m.b}.Length(), uy = Vec2{m.c, m.d}.Length();
  if (ux <= 0 || uy <= 0) return;
  const float hx = std::abs(size.x) / 2, hy = std::abs(size.y) / 2;
  // Capped at half the box, so opposite sides of a small box meet in the middle and do not
  // overlap.
  const float tx = std::min(hx, px / ux), ty = std::min(hy, px / uy);
  const std::vector<Vec2> sides[4] = {
      {{-hx, -hy}, {hx, -hy}, {hx, -hy + ty}, {-hx, -hy + ty}},
      {{-hx, hy - ty}, {hx, hy - ty}, {hx, hy}, {-hx, hy}},
      {{-hx, -hy + ty}, {-hx + tx, -hy + ty}, {-hx + tx, hy - ty}, {-hx, hy - ty}},
      {{hx - tx, -hy + ty}, {hx, -hy + ty}, {hx, hy - ty}, {hx - tx, hy - ty}},
  };
  // The upright strips stop short of the top and bottom ones, so no corner is painted twice.
  for (const auto& s : sides) Emit(r, s, m, c);
}

}  // namespace engine
