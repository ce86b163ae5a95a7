/*
 * Draws sprites and texts for the frame and records where the texts landed. DrawSpriteVisual looks
 * up the sprite, draws its art through the cache or directly, or else its plain shape, and then
 * may add a label sized to the sprite's pixels. Labels go through DrawTextImage, which blits the
 * cached text image and appends its box to `drawn`.
 */
#include "engine/backends/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/backends/ArtPainter.h"
#include "engine/loop/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/text/LayoutCache.h"

namespace engine {

namespace {

constexpr float kMaxLabelPx = 22;
constexpr float kMinLabelPx = 7;
constexpr float kMinPlaceholderPx = 10;
constexpr float kMeasurePx = 16;

// The animator driving a sprite: on its object or the nearest ancestor with one.
const Animator* AnimatorOf(const Component* source) {
  // A disabled animator doesn't end the search; the walk goes on to the parents.
  if (!source) return nullptr;
  for (const GameObject* g = source->gameObject(); g;
       g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
    if (const Animator* a = g->GetComponent<Animator>(); a && a->isActiveAndEnabled()) return a;
  return nullptr;
}

bool Unrotated(const Affine& m) { return std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f; }

}  // namespace

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void DrawTextImage(DrawContext& ctx, const TextImage& text, const Affine& layoutToScreen, Rgba8 tint,
                   const Component* source) {
  const float inv = text.scale > 0 ? 1 / text.scale : 1;
  // Read right to left: drop the image's padding, undo its pixel scale, then place it. With scale
  // 2 and pad 3, image pixel (23, 3) is layout point (10, 0).
  Affine m = layoutToScreen * Affine::Scale(inv, inv) *
             Affine::Translate(-static_cast<float>(text.pad), -static_cast<float>(text.pad));
  if (Unrotated(m) && std::abs(m.a - 1) < 1e-3f && std::abs(m.d - 1) < 1e-3f) {
    // Rounding the position lets DrawImage copy rows instead of blending neighbouring pixels.
    m = Affine::Translate(std::round(m.tx), std::round(m.ty));
  }
  ctx.raster.DrawImage(text.pixels, m, tint);

  // Bounds of the four mapped corners, so a rotated text still gets an upright box; the padding is
  // left out.
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  for (Vec2 c : {Vec2{0, 0}, Vec2{text.layout.width, 0}, Vec2{0, text.layout.height},
                 Vec2{text.layout.width, text.layout.height}}) {
    const Vec2 p = layoutToScreen.Apply(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))); };
  // Only the address of `text` is stored, so the image must stay alive as long as `drawn` is read.
  ctx.drawn.push_back({&text, {px(x0), px(y0), px(x1), px(y1)}, source});
}

void DrawSpriteVisual(DrawContext& ctx, const std::string& sprite, Vec2 size, const Affine& toScreen,
                      const Color& tint, const FillSpec& fill, const Component* source) {
  const SpriteInfo& info = SpriteCatalog::Get().Find(sprite);
  const Color color = Multiply(info.color, tint);
  const Rgba8 fillColor = Rgba8::From(color);
  if (fillColor.a == 0) return;
  // A drawing when the sprite has one; partly filled images (bars, timers) keep their shape.
  const ArtFrame* frame = nullptr;
  if (info.art && fill.method == Image::FillMethod::None) {
    const Animator* anim = AnimatorOf(source);
    frame = anim ? info.art->FrameFor(anim->currentState(), anim->stateTime(), Time::time)
                 : info.art->FrameFor("", 0, Time::time);
  }
  if (frame) {
    // TryDraw draws nothing when it returns false, so the direct drawing can't double the sprite.
    if (!ctx.art || !ctx.art->TryDraw(ctx.raster, *info.art, *frame, size, toScreen, color))
      ArtPainter::Draw(ctx.raster, *info.art, *frame, size, toScreen, color, Time::time);
  } else
    ShapePainter::Draw(ctx.raster, info.shape, size, toScreen, fillColor, fill);
  // Unknown names go on regardless of the label setting, as their placeholder needs its name.
  if (info.known && !SpriteCatalog::Get().drawLabels()) return;

  // Lengths of the mapped axes give the size in pixels even when the sprite is rotated.
  const float wPx = Vec2{toScreen.a, toScreen.b}.Length() * std::abs(size.x);
  const float hPx = Vec2{toScreen.c, toScreen.d}.Length() * std::abs(size.y);
  if (!info.known) {
    if (wPx >= 6 && hPx >= 6)
      ShapePainter::DrawBorder(ctx.raster, size, toScreen, Rgba8{40, 0, 40, fillColor.a},
                               std::max(1.0f, std::min(wPx, hPx) * 0.06f));
  }
  const std::string& text = info.known ? info.label : sprite;
  if (text.empty() || wPx < 4 || hPx < 4) return;

  // Sized to the sprite on screen: as large as fits, never larger than a caption.
  TextStyle style;
  style.align = HAlign::Center;
  style.richText = false;
  style.rightToLeft = info.known;  // table labels are Persian; placeholder names are ids
  style.fontSize = kMeasurePx;
  // Width is measured once at 16 and scaled in proportion. A 100 by 40 pixel sprite with measured
  // width 64 allows 16.8 by height and 22 by width, which rounds to 17.
  const float measured = LayoutCache::Shared().Get(text, style).width;
  float fontPx = std::min(kMaxLabelPx, hPx * 0.42f);
  if (measured > 0) fontPx = std::min(fontPx, wPx * 0.88f * kMeasurePx / measured);
  // Placeholder names may outgrow their sprite; this floor also keeps them above the cut-off
  // below.
  if (!info.known) fontPx = std::max(fontPx, kMinPlaceholderPx);
  fontPx = std::round(fontPx);
  if (fontPx < kMinLabelPx) return;
  style.fontSize = fontPx;
  const float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
  // Dark text on light colours, white on dark: yellow has luminance 0.886, blue 0.114.
  style.color = (!info.known || lum > 0.6f) ? 0x202020FFu : 0xFFFFFFFFu;
  const TextImage& img = ctx.texts.Get(text, style, 1);

  // Only the centre goes through `toScreen`, so the label stays upright and unscaled on a rotated
  // sprite.
  const Vec2 centre = toScreen.Apply({0, 0});
  const Affine at = Affine::Translate(centre.x - img.layout.width / 2, centre.y - img.layout.height / 2);
  DrawTextImage(ctx, img, at, Rgba8{255, 255, 255, fillColor.a}, source);
}

}  // namespace engine
