/*
 * Renders the current world into a raster in two passes: sprites and particle bursts first, then
 * the UI over them, with one DrawContext shared by both. Each object's transform becomes an affine
 * map composed with the camera's, so painters receive a single local-to-pixel placement. The list
 * of drawn texts is rebuilt by each Draw, and the text, art and UI helpers get their end-of-frame
 * call only after both passes.
 */
#include "engine/backends/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr Rgba8 kNoCamera{0, 0, 0, 255};
constexpr int kBurstDots = 12;

// The object's local frame to world units: its origin and where its x and y axes go.
Affine ObjectToWorld(const Transform& t) {
  // Transforming the origin and two unit points, then subtracting the origin, recovers the map's
  // columns; z is dropped. An object at (5, 2) scaled by 2 sends (1, 0) to (7, 2), so its x axis
  // is (2, 0).
  const Vec3 o = t.TransformPoint({0, 0, 0});
  const Vec3 ex = t.TransformPoint({1, 0, 0}) - o, ey = t.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// The search starts at the object itself and climbs through its parents, so the innermost live,
// enabled group wins.
const SortingGroup* NearestGroup(const GameObject* g) {
  for (; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
    for (auto& c : g->components())
      if (auto* s = dynamic_cast<const SortingGroup*>(c.get()); s && s->IsAlive() && s->enabled())
        return s;
  return nullptr;
}

// Tests the bounding box of the four transformed corners, with the sprite centred on its local
// origin. The test errs towards drawing: a rotated sprite whose box only overlaps a corner of the
// raster is kept.
bool OffScreen(const Affine& m, Vec2 size, int w, int h) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 c : {Vec2{-size.x / 2, -size.y / 2}, Vec2{size.x / 2, -size.y / 2},
                 Vec2{-size.x / 2, size.y / 2}, Vec2{size.x / 2, size.y / 2}}) {
    const Vec2 p = m.Apply(c);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return x1 < 0 || y1 < 0 || x0 > w || y0 > h;
}

}  // namespace

void SceneDrawer::CollectSpritesInDrawOrder(std::vector<SpriteRenderer*>& out) {
  struct Item {
    // For a grouped sprite, primary is the group's order and secondary its own. A group of order 3
    // holding sprites 0 and 9 gives (3, 0) and (3, 9), so an ungrouped sprite of order 4, stored
    // as (4, 0), draws over both.
    int layer, primary, secondary;
    SpriteRenderer* sprite;
  };
  // Kept between calls to reuse its capacity, hence the clear.
  static thread_local std::vector<Item> items;
  items.clear();
  for (Component* c : World::Get().components()) {
    auto* s = dynamic_cast<SpriteRenderer*>(c);
    if (!s || !s->IsAlive() || !s->isActiveAndEnabled()) continue;
    if (const SortingGroup* g = NearestGroup(s->gameObject()))
      items.push_back({SortingLayerIndex(g->sortingLayer), g->sortingOrder, s->sortingOrder, s});
    else
      items.push_back({SortingLayerIndex(s->sortingLayer), s->sortingOrder, 0, s});
  }
  // The world lists components in creation order, which a stable sort keeps for ties.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.primary != b.primary) return a.primary < b.primary;
    return a.secondary < b.secondary;
  });
  out.clear();
  for (const Item& i : items) out.push_back(i.sprite);
}

Affine SceneDrawer::WorldToScreen(int width, int height) {
  const Camera* cam = Camera::main;
  if (!cam) return {};
  // The floor keeps the division below away from zero and negative sizes.
  const float size = cam->orthographicSize > 1e-6f ? cam->orthographicSize : 1e-6f;
  // orthographicSize is half the visible height: 5 on a raster 1000 pixels high gives 1000 / 10 =
  // 100 pixels per unit.
  const float ppu = height / (2 * size);
  const Vec3 at = cam->renderPosition();
  const float turn = cam->transform().rotationZ() + cam->renderRotationZ();
  // Applied right to left: camera to the origin, its turn undone, scaled with y flipped, then
  // centred. At 100 pixels per unit on a 2000 x 1000 raster, a point one unit above an unturned
  // camera lands at (1000, 400).
  return Affine::Translate(width / 2.0f, height / 2.0f) * Affine::Scale(ppu, -ppu) *
         Affine::RotateDegrees(-turn) * Affine::Translate(-at.x, -at.y);
}

// The result points into drawn_, so it must not be held past the next Draw.
const DrawnText* SceneDrawer::FindDrawnText(const Component* source) const {
  for (const DrawnText& d : drawn_)
    if (d.source == source) return &d;
  return nullptr;
}

void SceneDrawer::Draw(Raster& raster) {
  drawn_.clear();
  raster.ResetClip();
  DrawContext ctx{raster, texts_, drawn_, &art_};
  DrawWorld(ctx);
  raster.ResetClip();
  ui_.Draw(ctx);
  raster.ResetClip();
  texts_.EndFrame();
  art_.EndFrame();
  ui_.EndFrame();
}

void SceneDrawer::DrawWorld(DrawContext& ctx) {
  Raster& r = ctx.raster;
  const Camera* cam = Camera::main;
  if (!cam || !cam->IsAlive() || !cam->isActiveAndEnabled()) {
    // Only the world pass ends here; Draw still puts the UI over the black frame.
    r.Clear(kNoCamera);
    return;
  }
  Rgba8 bg = Rgba8::From(cam->backgroundColor);
  bg.a = 255;
  r.Clear(bg);
  const Affine view = WorldToScreen(r.width(), r.height());
  CollectSpritesInDrawOrder(sprites_);
  for (SpriteRenderer* s : sprites_) {
    if (s->color.a <= 0) continue;
    Affine m = view * ObjectToWorld(s->transform());
    // Multiplied on the right, the flip acts in the sprite's own frame, mirroring it about its
    // centre before it is turned and placed.
    if (s->flipX || s->flipY) m = m * Affine::Scale(s->flipX ? -1.0f : 1.0f, s->flipY ? -1.0f : 1.0f);
    if (OffScreen(m, s->size, r.width(), r.height())) continue;
    DrawSpriteVisual(ctx, s->sprite, s->size, m, s->color, {}, s);
  }
  DrawParticles(ctx, view);
}

// A burst of dots flying out from the effect's object and fading, while it plays.
void SceneDrawer::DrawParticles(DrawContext& ctx, const Affine& view) {
  for (ParticleEffect* p : World::Get().FindObjectsOfType<ParticleEffect>()) {
    if (!p->isPlaying() || !p->isActiveAndEnabled()) continue;
    const float duration = p->duration > 0 ? p->duration : 1;
    float t = p->age() / duration;
    // Looping keeps the fraction only, so 2.5 durations become 0.5; a one-shot past 1 is skipped
    // below.
    if (p->loop) t -= std::floor(t);
    if (t < 0 || t > 1) continue;
    Color c = p->startColor;
    if (auto* s = p->gameObject()->GetComponent<SpriteRenderer>())
      c = Multiply(SpriteCatalog::Get().Find(s->sprite).color, s->color);
    c.a *= 1 - t;
    const Affine m = view * ObjectToWorld(p->transform());
    for (int i = 0; i < kBurstDots; ++i) {
      // Dots sit 30 degrees apart, and an odd play count shifts the ring by half a step, 15
      // degrees.
      const float angle = 6.2831853f * (i + 0.5f * (p->playCount() % 2)) / kBurstDots;
      const float reach = 0.2f + 0.9f * t;
      const Affine dot = m * Affine::Translate(std::cos(angle) * reach, std::sin(angle) * reach);
      ShapePainter::Draw(ctx.raster, "circle", {0.16f, 0.16f}, dot, Rgba8::From(c));
    }
  }
}

}  // namespace engine

namespace engine {

void SceneDrawer::ReleaseKept() {
  texts_.Clear();
  art_.Clear();
}

}  // namespace engine
