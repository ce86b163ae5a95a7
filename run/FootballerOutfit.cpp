#include "run/FootballerOutfit.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/ChangeOutfit_Script.h"
#include "engine/render/SpriteCatalog.h"

using namespace engine;

namespace {

bool Same(const Color& a, const Color& b) {
  auto q = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  return q(a.r) == q(b.r) && q(a.g) == q(b.g) && q(a.b) == q(b.b);
}

// The figure's fixed colours that stand for kit: the shorts, their seam and the boots.
const Color kShorts{0xF5 / 255.0f, 0xF5 / 255.0f, 0xF5 / 255.0f, 1};
const Color kShortsSeam{0xBD / 255.0f, 0xBD / 255.0f, 0xBD / 255.0f, 1};
const Color kBoots{0x1B / 255.0f, 0x1B / 255.0f, 0x1B / 255.0f, 1};

ArtColor Fixed(const Color& c, float alpha) {
  ArtColor a;
  a.kind = ArtColor::Kind::Fixed;
  a.fixed = {c.r, c.g, c.b, alpha};
  return a;
}

Color Darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A drawn part's colour in the kit: body-coloured parts take `base`, the shorts and the boots
// their own colours; skin and everything else stays.
ArtColor Recolour(const ArtColor& c, const Color& base, const Color& shorts, const Color& boots) {
  if (c.kind == ArtColor::Kind::Base) return Fixed(c.Resolve(base), c.Resolve(base).a);
  if (Same(c.fixed, kShorts)) return Fixed(shorts, c.fixed.a);
  if (Same(c.fixed, kShortsSeam)) return Fixed(Darker(shorts, 0.75f), c.fixed.a);
  if (Same(c.fixed, kBoots)) return Fixed(boots, c.fixed.a);
  return c;
}

void DressFrame(ArtFrame& frame, const FootballerOutfit::Kit& kit) {
  // Each frame of the figure draws its body-coloured parts in one order: the back sleeve, the
  // back shin, the front shin, the torso, its stripe and the front sleeve; the back boot comes
  // before the front one. A frame drawn otherwise is dressed in the shirt's colour throughout.
  int bodyParts = 0;
  for (const ArtPart& p : frame) bodyParts += p.color.kind == ArtColor::Kind::Base;
  const Color byOrder[6] = {kit.leftSleeve, kit.leftSock, kit.rightSock,
                            kit.shirt,      kit.shirt,    kit.rightSleeve};
  int bodyIndex = 0, boots = 0;
  for (ArtPart& p : frame) {
    Color base = kit.shirt;
    if (p.color.kind == ArtColor::Kind::Base) {
      if (bodyParts == 6) base = byOrder[bodyIndex];
      ++bodyIndex;
    }
    Color boot = kit.leftBoot;
    if (p.color.kind == ArtColor::Kind::Fixed && Same(p.color.fixed, kBoots))
      boot = boots++ == 0 ? kit.leftBoot : kit.rightBoot;
    p.color = Recolour(p.color, base, kit.shorts, boot);
    if (p.gradient) p.color2 = Recolour(p.color2, base, kit.shorts, boot);
    if (p.outlined) p.outline = Recolour(p.outline, base, kit.shorts, boot);
  }
}

std::string Hex(const Color& c) {
  char buf[8];
  auto q = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", q(c.r), q(c.g), q(c.b));
  return buf;
}

}  // namespace

SpriteArt FootballerOutfit::Dress(const SpriteArt& figure, const Kit& kit) {
  SpriteArt dressed = figure;
  for (ArtFrame& f : dressed.frames) DressFrame(f, kit);
  for (auto& [state, frames] : dressed.states)
    for (ArtFrame& f : frames) DressFrame(f, kit);
  return dressed;
}

void FootballerOutfit::LateUpdate() {
  SpriteRenderer* r = body.get();
  ChangeOutfit_Script* o = outfit.get();
  if (!r || !o) return;
  SpriteCatalog& catalog = SpriteCatalog::Get();
  const SpriteInfo& figure = catalog.Find(figureSprite);
  if (!figure.art) return;  // a figure without a drawing keeps its plain sprite
  auto colour = [&](int position) { return catalog.Find(o->PartSprite(position)).color; };
  // Outfit positions: 0 right arm, 1 chest, 2 left arm, 5 hip, 7-8 socks, 9-10 shoes.
  const Kit kit{colour(1), colour(2), colour(0), colour(5),
                colour(8), colour(7), colour(10), colour(9)};
  const std::string name = figureSprite + "@" + Hex(kit.shirt) + Hex(kit.leftSleeve) +
                           Hex(kit.rightSleeve) + Hex(kit.shorts) + Hex(kit.leftSock) +
                           Hex(kit.rightSock) + Hex(kit.leftBoot) + Hex(kit.rightBoot);
  if (name == dressedAs_) return;
  if (!catalog.Find(name).art) {
    SpriteInfo info = figure;
    info.color = kit.shirt;
    info.art = std::make_shared<SpriteArt>(Dress(*figure.art, kit));
    catalog.Add(name, std::move(info));
  }
  r->sprite = name;
  dressedAs_ = name;
}
