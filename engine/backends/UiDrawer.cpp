#include "engine/backends/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/Screen.h"
#include "engine/text/LayoutCache.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A button's look over its image, as the usual colour-tint transition has it.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kFieldText{0.196f, 0.196f, 0.196f, 1};
constexpr float kFieldPadding = 10;  // canvas units inside a field's box

// The text module's packed colour, fully opaque: a label fades through its image, not its layout.
uint32_t OpaqueRgba(const Color& c) {
  const Rgba8 p = Rgba8::From(c);
  return static_cast<uint32_t>(p.r) << 24 | static_cast<uint32_t>(p.g) << 16 | static_cast<uint32_t>(p.b) << 8 | 0xFFu;
}

Rgba8 Alpha(float a) { return {255, 255, 255, Rgba8::From({1, 1, 1, a}).a}; }

HAlign ToHAlign(Label::Align a) {
  switch (a) {
    case Label::Align::Left: return HAlign::Left;
    case Label::Align::Right: return HAlign::Right;
    default: return HAlign::Center;
  }
}

// The last code point of a UTF-8 string (0 when empty).
char32_t LastCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
  return c;
}

bool IsLeftToRight(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c < 0x590);
}

// Where the caret goes after the last typed character, in layout units from the box's left.
float CaretX(const LayoutResult& l) {
  if (l.glyphs.empty()) return l.width;  // an empty right-to-left field starts at the right
  int last = -1;
  for (const GlyphPlacement& g : l.glyphs) last = std::max(last, g.cluster);
  float left = 1e30f, right = -1e30f;
  for (const GlyphPlacement& g : l.glyphs) {
    if (g.cluster != last) continue;
    left = std::min(left, g.x);
    right = std::max(right, g.x + g.advance);
  }
  // Persian letters and neutral characters run leftwards, Latin letters and digits rightwards.
  return IsLeftToRight(LastCodePoint(l.plainText)) ? right : left;
}

}  // namespace

Affine UiDrawer::ElementToScreen(const UIElement& e, int width, int height) {
  const float k = height / Screen::kReferenceHeight;
  const Transform& t = e.transform();
  const Vec3 p = t.position();
  const Vec3 s = t.lossyScale();
  return Affine::Translate(width / 2.0f, height / 2.0f) * Affine::Scale(k, -k) *
         Affine::Translate(p.x, p.y) * Affine::RotateDegrees(t.rotationZ()) * Affine::Scale(s.x, s.y) *
         Affine::Translate((0.5f - e.pivot.x) * e.size.x, (0.5f - e.pivot.y) * e.size.y);
}

PixelRect UiDrawer::ClipFor(const UIElement& e, int width, int height) const {
  PixelRect clip{0, 0, width, height};
  const float k = height / Screen::kReferenceHeight;
  for (const Transform* t = e.transform().parent(); t; t = t->parent()) {
    const ScrollView* v = t->gameObject()->GetComponent<ScrollView>();
    if (!v || !v->isActiveAndEnabled()) continue;
    const UIElement::Rect r = v->CanvasRect();
    const float x0 = width / 2.0f + r.x * k, x1 = width / 2.0f + (r.x + r.w) * k;
    const float y0 = height / 2.0f - (r.y + r.h) * k, y1 = height / 2.0f - r.y * k;
    clip = clip.Intersect({static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                           static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))});
  }
  return clip;
}

void UiDrawer::Draw(DrawContext& ctx) {
  Raster& r = ctx.raster;
  CollectUIInDrawOrder(elements_);
  for (UIElement* e : elements_) {
    if (!e->IsAlive()) continue;
    const Affine m = ElementToScreen(*e, r.width(), r.height());
    r.SetClip(ClipFor(*e, r.width(), r.height()));
    if (r.clip().Empty()) continue;
    if (auto* img = dynamic_cast<const Image*>(e)) {
      if (const ParticleEffect* fx = img->gameObject()->GetComponent<ParticleEffect>())
        DrawBurst(ctx, *img, *fx, m);
      else
        DrawImage(ctx, *img, m);
    }
    else if (auto* label = dynamic_cast<const Label*>(e))
      DrawLabel(ctx, *label, m);
    else if (auto* field = dynamic_cast<const InputField*>(e))
      DrawInputField(ctx, *field, m);
    else if (auto* raw = dynamic_cast<const RawImage*>(e))
      DrawRawImage(ctx, *raw, m);
    // Buttons, scroll views and touch blockers have no look of their own.
  }
}

void UiDrawer::DrawImage(DrawContext& ctx, const Image& img, const Affine& m) {
  Color tint = img.color;
  if (const Button* b = img.gameObject()->GetComponent<Button>()) {
    if (!b->interactable)
      tint = Multiply(tint, kDisabledTint);
    else if (b->pressed())
      tint = Multiply(tint, kPressedTint);
  }
  Vec2 size = img.size;
  const SpriteInfo& info = SpriteCatalog::Get().Find(img.sprite);
  if (img.preserveAspect && info.nativeSize.x > 0 && info.nativeSize.y > 0 && size.y != 0) {
    const float aspect = info.nativeSize.x / info.nativeSize.y;
    if (std::abs(size.x / size.y) > aspect)
      size.x = std::copysign(std::abs(size.y) * aspect, size.x);
    else
      size.y = std::copysign(std::abs(size.x) / aspect, size.y);
  }
  const FillSpec fill{img.fillMethod, img.fillAmount, img.fillClockwise};
  if (img.sprite.empty()) {
    // No sprite: a plain box in the image's colour.
    ShapePainter::Draw(ctx.raster, "rect", size, m, Rgba8::From(tint), fill);
    return;
  }
  DrawSpriteVisual(ctx, img.sprite, size, m, tint, fill, &img);
}

// The largest font size, from the label's own down to its minimum share, at which its text stays
// inside its box: no line wider than the box, the lines no taller than it. Sized runs (<size=N>)
// shrink in the same proportion, or a text with a big number in it could never fit.
static float FittedFontSize(const Label& label, TextStyle style) {
  const float w = std::abs(label.size.x), h = std::abs(label.size.y);
  Label::Fit& f = label.fit;
  if (f.version == label.version() && f.fontSize == label.fontSize && f.width == w &&
      f.height == h && f.wrap == label.wrap)
    return f.size;
  f = {label.version(), label.fontSize, w, h, label.wrap, label.fontSize};
  if (w <= 0 || h <= 0 || label.fontSize <= 0) return f.size;
  auto fits = [&](float size) {
    style.fontSize = size;
    style.tagScale = size / label.fontSize;
    const LayoutResult& l = LayoutCache::Shared().Get(label.text(), style);
    float widest = 0;
    for (const TextLine& line : l.lines) widest = std::max(widest, line.width);
    return widest <= w + 0.5f && l.height <= h + 0.5f;
  };
  if (fits(label.fontSize)) return f.size;
  const float floor = std::clamp(label.minFitShare, 0.1f, 1.0f);
  for (float k = 0.95f; k > floor; k -= 0.05f) {
    if (fits(label.fontSize * k)) return f.size = label.fontSize * k;
  }
  return f.size = label.fontSize * floor;
}

// An image that carries a particle effect is that effect's particle: while the effect plays,
// copies of it fly out from the element's centre to its edge, shrinking and fading; otherwise it
// is not drawn at all.
void UiDrawer::DrawBurst(DrawContext& ctx, const Image& img, const ParticleEffect& fx,
                         const Affine& m) {
  if (!fx.isPlaying() || !fx.isActiveAndEnabled()) return;
  const float duration = fx.duration > 0 ? fx.duration : 1;
  float t = fx.age() / duration;
  if (fx.loop) t -= std::floor(t);
  if (t < 0 || t > 1) return;
  constexpr int kParticles = 10;
  const Vec2 half{std::abs(img.size.x) / 2, std::abs(img.size.y) / 2};
  const float piece = 0.35f * (1 - 0.5f * t);
  Color tint = img.color;
  tint.a *= 1 - t;
  const FillSpec whole{};
  for (int i = 0; i < kParticles; ++i) {
    const float angle = 6.2831853f * (i + 0.5f * (fx.playCount() % 2)) / kParticles;
    const float reach = 0.15f + 0.85f * t;
    const Affine at = m * Affine::Translate(std::cos(angle) * reach * half.x,
                                            std::sin(angle) * reach * half.y);
    const Vec2 size{img.size.x * piece, img.size.y * piece};
    if (img.sprite.empty())
      ShapePainter::Draw(ctx.raster, "circle", size, at, Rgba8::From(tint));
    else
      DrawSpriteVisual(ctx, img.sprite, size, at, tint, whole, &img);
  }
}

void UiDrawer::DrawLabel(DrawContext& ctx, const Label& label, const Affine& m) {
  if (label.text().empty() || label.color.a <= 0) return;
  TextStyle style;
  style.fontSize = label.fontSize;
  style.color = OpaqueRgba(label.color);
  style.align = ToHAlign(label.alignment);
  style.rightToLeft = label.rightToLeft;
  style.richText = label.richText;
  style.boxWidth = label.wrap ? std::abs(label.size.x) : 0;
  style.fontSize = FittedFontSize(label, style);
  if (label.fontSize > 0) style.tagScale = style.fontSize / label.fontSize;
  const float scale = ctx.raster.height() / Screen::kReferenceHeight;
  const TextImage& text = ctx.texts.Get(label.text(), style, scale);
  const float w = std::abs(label.size.x), h = std::abs(label.size.y);
  float ox = 0;
  if (!label.wrap) {
    if (label.alignment == Label::Align::Center) ox = (w - text.layout.width) / 2;
    if (label.alignment == Label::Align::Right) ox = w - text.layout.width;
  }
  const float oy = (h - text.layout.height) / 2;  // centred vertically, overflowing evenly
  const Affine layoutToBox = Affine::Translate(-w / 2 + ox, h / 2 - oy) * Affine::Scale(1, -1);
  DrawTextImage(ctx, text, m * layoutToBox, Alpha(label.color.a), &label);
}

void UiDrawer::DrawInputField(DrawContext& ctx, const InputField& field, const Affine& m) {
  Raster& r = ctx.raster;
  const Vec2 size{std::abs(field.size.x), std::abs(field.size.y)};
  if (!field.gameObject()->GetComponent<Image>()) {
    // A field without an image of its own still shows where to tap.
    ShapePainter::Draw(r, "rect", size, m, Rgba8{250, 250, 250, 255});
    ShapePainter::DrawBorder(r, size, m, Rgba8{120, 120, 120, 255}, 1.5f);
  }
  const bool empty = field.text.empty();
  if (empty && field.placeholder.empty() && !field.caretVisible()) return;
  TextStyle style;
  style.fontSize = field.fontSize;
  style.color = OpaqueRgba(kFieldText);
  style.align = HAlign::Right;
  style.richText = false;  // what the player types is shown as typed
  const float scale = r.height() / Screen::kReferenceHeight;
  const TextImage& text = ctx.texts.Get(empty ? field.placeholder : field.text, style, scale);
  const float inner = std::max(0.0f, size.x - 2 * kFieldPadding);
  // Right-aligned; a text longer than the field keeps its end (the left, in Persian) in view.
  const float ox = text.layout.width <= inner ? size.x - kFieldPadding - text.layout.width : kFieldPadding;
  const float oy = (size.y - text.layout.height) / 2;
  const Affine layoutToBox = Affine::Translate(-size.x / 2 + ox, size.y / 2 - oy) * Affine::Scale(1, -1);

  const PixelRect outer = r.clip();
  const Vec2 a = m.Apply({-size.x / 2 + kFieldPadding / 2, size.y / 2}), b = m.Apply({size.x / 2 - kFieldPadding / 2, -size.y / 2});
  r.SetClip(outer.Intersect({static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
                             static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))}));
  if (!(empty && field.placeholder.empty()))
    DrawTextImage(ctx, text, m * layoutToBox, Alpha(empty ? 0.5f : 1.0f), &field);
  if (field.caretVisible()) {
    const float x = empty ? size.x - kFieldPadding : ox + CaretX(text.layout);
    const float caretH = field.fontSize * 1.2f;
    const Affine caret = m * Affine::Translate(-size.x / 2 + x, 0);
    ShapePainter::Draw(r, "rect", {2, caretH}, caret, Rgba8::From(kFieldText));
  }
  r.SetClip(outer);
}

void UiDrawer::DrawRawImage(DrawContext& ctx, const RawImage& raw, const Affine& m) {
  const Vec2 size = raw.size;
  const ImageRGBA* src = raw.texture.get();
  if (!src || src->width <= 0 || src->height <= 0 ||
      src->pixels.size() != static_cast<size_t>(src->width) * src->height * 4) {
    ShapePainter::Draw(ctx.raster, "rect", size, m, Rgba8::From(raw.color));  // no texture: white
    return;
  }
  Texture& t = textures_[src];
  if (t.source.lock().get() != src || t.premultiplied.width != src->width ||
      t.premultiplied.height != src->height) {
    t.source = raw.texture;
    t.premultiplied = PremulImage::FromStraight(*src);
  }
  t.lastUsed = frame_;
  // Image rows run downwards; the box's y runs up.
  const Affine imageToBox = Affine::Translate(-size.x / 2, size.y / 2) *
                            Affine::Scale(size.x / src->width, -size.y / src->height);
  ctx.raster.DrawImage(t.premultiplied, m * imageToBox, Rgba8::From(raw.color));
}

void UiDrawer::EndFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired() || frame_ - it->second.lastUsed > TextCache::kKeepFrames)
      it = textures_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
