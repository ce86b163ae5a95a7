/*
 * Judges a screen as its player would see it: texts in the right script, labels legible, buttons
 * apart. The checks on covering walk the elements from CollectUIInDrawOrder, where a later index
 * is drawn on top, and compare boxes in canvas units; drawn texts come from the SceneDrawer in
 * raster pixels and pass through Ink and ToCanvas first. Findings are reported as test failures,
 * while the returned counts tell the caller how much was really examined. PlayersOwnText fills a
 * shared set of names exempt from the script check, and LookSurface lends the engine a renderer
 * while it lives.
 */
#include "tests/support/LookChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/backends/Backends.h"
#include "engine/runtime/Engine.h"

#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/LookedAtSurface.h"

namespace test_support {

namespace {

// One set for the whole process, filled and emptied by PlayersOwnText; while it is empty, no label
// is exempt.
std::set<std::string>& OwnTextLabels() {
  static std::set<std::string> names;
  return names;
}

// The match is by object name, so objects sharing a listed name are all exempt.
bool PlayersOwn(const engine::Component* c) {
  return c && c->gameObject() && OwnTextLabels().count(c->gameObject()->name) > 0;
}

// An image's opacity: its own colour times its sprite's colour.
float Alpha(const engine::Image* img) {
  // The two opacities multiply: 0.5 on the image and 0.5 on the sprite give 0.25, too faint to
  // back a label, which takes 0.3.
  return img->sprite.empty() ? img->color.a
                             : img->color.a * engine::SpriteCatalog::Get().Find(img->sprite).color.a;
}

// The element can be seen: it is not clear.
bool Seen(const engine::UIElement* e) {
  if (auto* img = dynamic_cast<const engine::Image*>(e)) return Alpha(img) > 0.01f;
  if (auto* label = dynamic_cast<const engine::Label*>(e))
    return !label->text().empty() && label->color.a > 0.01f;
  if (auto* raw = dynamic_cast<const engine::RawImage*>(e)) return raw->texture && raw->color.a > 0.01f;
  // Other kinds of element count as unseen, so they neither cover nor hide anything.
  return false;
}

// Boxes that do not meet give a width or height of 0, not a negative one, so callers can test the
// size alone.
engine::UIElement::Rect Intersect(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What of `r` (an element's, or its text's) shows through the scroll views it lies in.
engine::UIElement::Rect Clipped(const engine::UIElement* e, engine::UIElement::Rect r) {
  // The walk starts at the parent, so a scroll view does not clip its own element. Nested views
  // narrow the box one after another.
  for (const engine::Transform* t = e->transform().parent(); t; t = t->parent())
    if (auto* v = t->gameObject()->GetComponent<engine::ScrollView>(); v && v->isActiveAndEnabled())
      r = Intersect(r, v->CanvasRect());
  return r;
}

// Scrolled wholly out of a view, an element comes back with no width or no height.
engine::UIElement::Rect Shown(const engine::UIElement* e) { return Clipped(e, e->CanvasRect()); }

// An element counts as inside itself, which also keeps the checks from setting it against its own
// object's other parts.
bool Inside(const engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// The nearest canvas wins, the element's own object included; null when there is none up to the
// root.
const engine::Canvas* CanvasOf(const engine::UIElement* e) {
  for (const engine::Transform* t = &e->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) return c;
  return nullptr;
}

// The ink of a drawn text on the raster: its glyphs' pen spans, from about the height of a
// capital above each baseline to a descender below it.
engine::PixelRect Ink(const engine::DrawnText& t) {
  const auto& layout = t.image->layout;
  // Without glyphs there is no ink to measure, so the whole box stands in. The size test also
  // keeps the divisions below from dividing by zero.
  if (layout.glyphs.empty() || layout.width <= 0 || layout.height <= 0) return t.box;
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& g : layout.glyphs) {
    x0 = std::min(x0, g.x);
    x1 = std::max(x1, g.x + g.advance);
    // Layout y runs downwards: a glyph of size 100 on a baseline at 100 spans 28 to 120.
    y0 = std::min(y0, g.y - 0.72f * g.size);
    y1 = std::max(y1, g.y + 0.2f * g.size);
  }
  const float kx = (t.box.x1 - t.box.x0) / layout.width, ky = (t.box.y1 - t.box.y0) / layout.height;
  // Rounded outwards so that partly inked pixels count. With a 400-unit layout drawn 200 pixels
  // wide, an ink start of 3 becomes 1.5 and then 1.
  return {t.box.x0 + static_cast<int>(std::floor(x0 * kx)), t.box.y0 + static_cast<int>(std::floor(y0 * ky)),
          t.box.x0 + static_cast<int>(std::ceil(x1 * kx)), t.box.y0 + static_cast<int>(std::ceil(y1 * ky))};
}

// Turned with a wheel or a tilt: its box is no longer the rectangle it covers.
bool Turned(const engine::UIElement* e) {
  // Subtracting the moved origin leaves only the direction of the element's x axis. A half turn
  // keeps that axis level, so it does not count as turned.
  const engine::Vec3 o = e->transform().TransformPoint({0, 0, 0});
  const engine::Vec3 x = e->transform().TransformPoint({1, 0, 0}) - o;
  return std::abs(x.y) > 1e-3f * std::abs(x.x) + 1e-6f;
}

// A round sprite covers its ellipse, not its box's corners.
bool Round(const engine::UIElement* e) {
  auto* img = dynamic_cast<const engine::Image*>(e);
  if (!img || img->sprite.empty()) return false;
  const std::string& shape = engine::SpriteCatalog::Get().Find(img->sprite).shape;
  return shape == "circle" || shape == "ring";
}

// Takes the rectangle's point nearest the centre and scales it so that the ellipse is a unit
// circle. For a circle filling 0..100 and a rectangle starting at (90, 90), both offsets are 40 /
// 50 = 0.8, the sum 1.28, so they miss although the boxes overlap. The ellipse must have a size;
// the caller runs Crosses first, which turns away anything under 1.
bool EllipseMeetsRect(const engine::UIElement::Rect& ellipse, const engine::UIElement::Rect& r) {
  const float cx = ellipse.x + ellipse.w / 2, cy = ellipse.y + ellipse.h / 2;
  const float px = std::clamp(cx, r.x, r.x + r.w), py = std::clamp(cy, r.y, r.y + r.h);
  const float dx = (px - cx) / (ellipse.w / 2), dy = (py - cy) / (ellipse.h / 2);
  return dx * dx + dy * dy < 0.9f;  // a smoothed edge's worth inside
}

// A raster box (y down) in canvas units (y up).
engine::UIElement::Rect ToCanvas(const engine::PixelRect& box) {
  // Flipping y swaps the edges: the raster's lower edge y1 gives the canvas bottom. On a screen
  // 592 high, rows 100 to 150 become 442 to 492, which keeps the height positive.
  const engine::Vec2 a = engine::EventSystem::ScreenToCanvas(
      {static_cast<float>(box.x0), static_cast<float>(engine::Screen::height - box.y1)});
  const engine::Vec2 b = engine::EventSystem::ScreenToCanvas(
      {static_cast<float>(box.x1), static_cast<float>(engine::Screen::height - box.y0)});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Shared edges count as contained, and an inner box of no size works as a point test.
bool Contains(const engine::UIElement::Rect& outer, const engine::UIElement::Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// Overlapping by more than the width of a smoothed edge (an element shrunk to nothing covers
// nothing).
bool Crosses(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b) {
  // The overlap must exceed 2 units on both axes. With one box ending at 100, another starting at
  // 99 does not cross it, while one starting at 97 does.
  constexpr float kEdge = 2;
  if (a.w < 1 || a.h < 1 || b.w < 1 || b.h < 1) return false;
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h &&
         b.y + kEdge < a.y + a.h;
}

// The canvas origin is the centre of the screen, hence the negative corner.
engine::UIElement::Rect ScreenRect() {
  const float w = engine::Screen::width / engine::Screen::canvasScale();
  const float h = engine::Screen::height / engine::Screen::canvasScale();
  return {-w / 2, -h / 2, w, h};
}

// One unit of slack on each side lets a layer pass that rounding has left slightly short.
bool CoversTheScreen(const engine::UIElement::Rect& r) {
  const float halfH = engine::Screen::height / engine::Screen::canvasScale() / 2;
  const float halfW = engine::Screen::width / engine::Screen::canvasScale() / 2;
  return r.x <= -halfW + 1 && r.y <= -halfH + 1 && r.x + r.w >= halfW - 1 && r.y + r.h >= halfH - 1;
}

}  // namespace

// Works on UTF-8 bytes. Some Persian excuses Latin letters beside it, and a text with no Latin
// letters, such as a number or an empty string, passes too.
bool PersianOrNumber(const std::string& s) {
  bool persian = false, latin = false;
  bool inTag = false;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Rich-text markup (<color=yellow>, </b>) is not read by the player.
    if (c == '<') inTag = true;
    // Markup bytes are skipped, or the letters of a colour name would count as Latin. A '<' that
    // is not closed hides the rest of the text from the check.
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) latin = true;
    // Lead bytes of U+0600..U+06FF, the Arabic block Persian is written in.
    if (c >= 0xD8 && c <= 0xDB) persian = true;
  }
  return persian || !latin;
}

void ExpectOnlyPersianLabelTexts(const engine::SceneDrawer& drawer) {
  EXPECT_FALSE(engine::SpriteCatalog::Get().drawLabels());
  for (const engine::DrawnText& d : drawer.drawnTexts()) {
    const std::string& text = d.image->text;
    // The source's name is read below only when one of these casts has succeeded, so a text
    // without a label or field fails here and goes no further.
    const bool fromLabel = dynamic_cast<const engine::Label*>(d.source) ||
                           dynamic_cast<const engine::InputField*>(d.source);
    EXPECT_TRUE(fromLabel) << "a sprite drew \"" << text << "\"";
    // What the player typed is theirs; a field's hint is the game's.
    auto* field = dynamic_cast<const engine::InputField*>(d.source);
    if (fromLabel && (!field || field->text.empty()) && !PlayersOwn(d.source)) {
      EXPECT_TRUE(PersianOrNumber(text)) << d.source->gameObject()->name << ": " << text;
    }
  }
}

// Touching edges do not overlap: 0..100 and 100..200 are apart. There is no margin as in Crosses.
bool Overlap(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

namespace {

// The draw index and the image are kept along with the box so that ExpectNoOverlappingButtons can
// look for layers drawn above the button.
struct SeenButton {
  std::string name;
  engine::UIElement::Rect box;
  size_t order;  // index in the draw order
  const engine::Image* image;
};

std::vector<SeenButton> SeenButtons(const std::vector<engine::UIElement*>& order) {
  std::vector<SeenButton> out;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* img = dynamic_cast<engine::Image*>(order[i]);
    if (!img) continue;
    auto* b = img->gameObject()->GetComponent<engine::Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
    // Leaves out buttons shrunk below half size, such as one still popping in, and those too clear
    // to see.
    if (img->transform().lossyScale().x < 0.5f || !Seen(img)) continue;
    const engine::UIElement::Rect box = Shown(img);
    if (box.w < 1 || box.h < 1) continue;  // scrolled out of its view
    // Under a dimmer or a dialog drawn over it, a button is out of the player's sight and reach.
    bool covered = false;
    for (size_t j = i + 1; j < order.size() && !covered; ++j) {
      auto* over = dynamic_cast<engine::Image*>(order[j]);
      // A button's own children, its icon for instance, are drawn over it without hiding it.
      if (!over || !over->IsAlive() || Inside(&over->transform(), &img->transform())) continue;
      if (Alpha(over) < 0.5f) continue;
      // One image must hold the whole visible box; two that hide half each do not count as cover.
      covered = Contains(over->CanvasRect(), box);
    }
    if (!covered) out.push_back({img->gameObject()->name, box, i, img});
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, engine::UIElement::Rect>> VisibleButtons() {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  std::vector<std::pair<std::string, engine::UIElement::Rect>> out;
  for (const SeenButton& b : SeenButtons(order)) out.push_back({b.name, b.box});
  return out;
}

// Returns the number of buttons compared, so a caller can tell a clean screen from one with no
// buttons on it.
size_t ExpectNoOverlappingButtons() {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  const auto buttons = SeenButtons(order);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      // SeenButtons keeps the draw order, so of the pair the one with the smaller index lies
      // beneath.
      const SeenButton& low = buttons[i];
      if (!Overlap(low.box, buttons[j].box)) continue;
      // Where a box drawn over the lower button hides it, a touch reaches only the upper one.
      const engine::UIElement::Rect both = Intersect(low.box, buttons[j].box);
      bool hidden = false;
      // The upper button's own image is passed over: it often contains the shared area, and
      // accepting it as the cover would excuse the very overlap being looked for.
      for (size_t k = low.order + 1; k < order.size() && !hidden; ++k) {
        auto* over = dynamic_cast<engine::Image*>(order[k]);
        hidden = over && over != buttons[j].image && Alpha(over) >= 0.5f &&
                 !Inside(&over->transform(), &low.image->transform()) &&
                 Contains(Shown(over), both);
      }
      EXPECT_TRUE(hidden) << low.name << " and " << buttons[j].name;
    }
  return buttons.size();
}

// Returns the focused fields examined; 0 means that nothing was checked. Only what is drawn after
// a field can cover it, and the field's own children are let through.
int ExpectFocusedFieldsUncovered() {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  int checked = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* field = dynamic_cast<engine::InputField*>(order[i]);
    if (!field || !field->isFocused() || !field->isActiveAndEnabled()) continue;
    ++checked;
    const engine::UIElement::Rect box = field->CanvasRect();
    for (size_t j = i + 1; j < order.size(); ++j) {
      engine::UIElement* e = order[j];
      if (!e->IsAlive() || !Seen(e) || Inside(&e->transform(), &field->transform())) continue;
      EXPECT_FALSE(Overlap(e->CanvasRect(), box))
          << e->gameObject()->name << " covers the field " << field->gameObject()->name;
    }
  }
  return checked;
}

// For each label in sight this looks both ways along the draw order: later elements must not cut
// into its ink, and an earlier image must lie behind it.
int ExpectLabelsReadable(const engine::SceneDrawer& drawer, bool persian) {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  int checked = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* label = dynamic_cast<engine::Label*>(order[i]);
    if (!label || !Seen(label) || !label->isActiveAndEnabled()) continue;
    const engine::DrawnText* drawn = drawer.FindDrawnText(label);
    if (!drawn || drawn->box.x1 <= drawn->box.x0 || drawn->box.y1 <= drawn->box.y0) continue;
    // The ink is used, not the label's box, because a box with empty margins would report
    // neighbours that touch no letter.
    const engine::UIElement::Rect text = Clipped(label, ToCanvas(Ink(*drawn)));
    const std::string& name = label->gameObject()->name;
    // Off the screen (a page scrolled away) or turning with a wheel: nothing to read in place.
    if (!Crosses(text, ScreenRect()) || Turned(label)) continue;
    // Hidden whole by a layer drawn over it: out of the player's sight, so nothing to read.
    bool hidden = false;
    for (size_t j = i + 1; j < order.size() && !hidden; ++j) {
      auto* over = dynamic_cast<engine::Image*>(order[j]);
      hidden = over && Seen(over) && Alpha(over) >= 0.5f && Shown(over).w >= 1 &&
               !Inside(&over->transform(), &label->transform()) && Contains(Shown(over), text);
    }
    if (hidden) continue;
    // Counted only after the skips above, so the result is the number of labels really judged.
    ++checked;
    if (persian && !PlayersOwn(label)) {
      EXPECT_TRUE(PersianOrNumber(label->text())) << name << ": " << label->text();
    }
    for (size_t j = i + 1; j < order.size(); ++j) {
      engine::UIElement* over = order[j];
      if (!Seen(over) || Inside(&over->transform(), &label->transform())) continue;
      // A dimmer's edge darkens what it meets rather than hiding it.
      const bool solid = dynamic_cast<engine::Label*>(over) ||
                         (dynamic_cast<engine::Image*>(over) &&
                          Alpha(static_cast<engine::Image*>(over)) >= 0.75f);
      const engine::UIElement::Rect r = Shown(over);
      // A label's twin of the same text drawn over it is its own shadow or outline.
      if (auto* twin = dynamic_cast<engine::Label*>(over); twin && twin->text() == label->text()) continue;
      // For a round sprite the crossing of the boxes is only the first test: its empty corners may
      // lie over the text without touching it.
      if (solid && Crosses(r, text) && (!Round(over) || EllipseMeetsRect(r, text)))
        ADD_FAILURE() << over->gameObject()->name << " is drawn over part of the label " << name
                      << " (\"" << label->text() << "\")";
    }
    const engine::Canvas* own = CanvasOf(label);
    bool backed = false;
    for (size_t j = 0; j < i; ++j) {
      auto* under = dynamic_cast<engine::Image*>(order[j]);
      if (!under || !Seen(under)) continue;
      const engine::UIElement::Rect r = under->CanvasRect();
      // Only the centre of the visible ink needs something behind it, so a text may overhang its
      // panel. Ink from x 10, 40 wide, is tested at x 30.
      if (Alpha(under) >= 0.3f && Contains(r, {text.x + text.w / 2, text.y + text.h / 2, 0, 0}))
        backed = true;
      // A dimmer: a layer over the whole screen with something drawn before it.
      const engine::Canvas* theirs = CanvasOf(under);
      // What is left is a full-screen layer of another canvas whose sorting order is not below the
      // label's: with the layer at 10, a label at 5 or 10 fails and one at 11 passes. The first
      // element drawn is exempt because there is nothing beneath it to dim.
      if (j == 0 || Alpha(under) < 0.3f || !CoversTheScreen(r) || !theirs || !own || theirs == own ||
          own->sortingOrder > theirs->sortingOrder || Inside(&label->transform(), &under->transform()))
        continue;
      ADD_FAILURE() << "the label " << name << " (\"" << label->text() << "\") shows through "
                    << under->gameObject()->name << ", a layer over the screen drawn before it";
    }
    EXPECT_TRUE(backed) << "the label " << name << " (\"" << label->text()
                        << "\") has nothing behind it";
  }
  return checked;
}

// The names replace the set instead of adding to it, and the destructor empties it, so two of
// these must not overlap in time.
PlayersOwnText::PlayersOwnText(std::set<std::string> labelNames) {
  OwnTextLabels() = std::move(labelNames);
}

PlayersOwnText::~PlayersOwnText() { OwnTextLabels().clear(); }

LookSurface::LookSurface() : surface_(std::make_unique<LookedAtSurface>(1280, 592)) {
  engine::Engine::SetRenderer(surface_.get());
}

// The engine holds a bare pointer to the surface. This body runs before the member is destroyed,
// so the pointer is withdrawn while the surface still exists.
LookSurface::~LookSurface() { engine::Engine::SetRenderer(nullptr); }

void LookSurface::Keep(const std::string& name) {
  const char* dir = std::getenv("VELKARA_LOOK_DIR");
  // Pictures are written only when the variable names a folder; otherwise this does nothing and
  // the checks run as usual.
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(engine::SaveScreenshot(surface_.get(), (std::filesystem::path(dir) / (name + ".png")).string()));
}

// The count returned is that of the buttons; the number of labels judged is dropped.
size_t ExpectThePlayersLook(const engine::SceneDrawer& drawer) {
  ExpectOnlyPersianLabelTexts(drawer);
  ExpectLabelsReadable(drawer);
  return ExpectNoOverlappingButtons();
}

}  // namespace test_support

namespace test_support {
bool DrawnInsideItsBox(const engine::SceneDrawer& drawer, const engine::Label& label) {
  const engine::DrawnText* d = drawer.FindDrawnText(&label);
  // A label that was not drawn gives false without adding a failure, so the caller has to check
  // the result.
  if (!d || !d->image) return false;
  // Canvas units to pixels by height: at half the reference height, a box 300 units wide gets 150
  // pixels. A mirrored label has a negative scale, hence the absolute values below.
  const float k = static_cast<float>(engine::Screen::height) / engine::Screen::kReferenceHeight;
  const float w = std::abs(label.size.x * label.transform().lossyScale().x) * k;
  const float h = std::abs(label.size.y * label.transform().lossyScale().y) * k;
  float widest = 0;
  for (const engine::TextLine& line : d->image->layout.lines) widest = std::max(widest, line.width);
  // Layout units to pixels: an 800-unit layout drawn 400 pixels wide gives 0.5, so a widest line
  // of 500 takes 250 pixels.
  const float s = d->image->layout.width > 0
                      ? static_cast<float>(d->box.x1 - d->box.x0) / d->image->layout.width
                      : 1.0f;
  // Width is judged by the widest line and height by the drawn box, both with 1.5 pixels of slack
  // for rounding to whole pixels.
  const bool fits = widest * s <= w + 1.5f && static_cast<float>(d->box.y1 - d->box.y0) <= h + 1.5f;
  if (!fits)
    ADD_FAILURE() << "the text of " << label.gameObject()->name << " (\"" << label.text()
                  << "\") spills over its box: " << widest * s << " x " << (d->box.y1 - d->box.y0)
                  << " in " << w << " x " << h;
  return fits;
}
}  // namespace test_support
