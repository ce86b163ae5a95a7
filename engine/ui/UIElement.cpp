/*
 * Works out where interface elements lie on the canvas and turns pointer events into button
 * presses, text focus and scrolling. The draw order comes from walking the canvases; its reverse
 * gives the touch targets, which both real presses and the tap search go through, so the two agree
 * on what is on top. What each pointer holds between its down and its up lives in one shared
 * array. A focused input field reads typed text in its own Update, apart from the pointer path.
 */
#include "engine/ui/UIElement.h"

#include <algorithm>
#include <array>

#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// The scale's sign is dropped so a mirrored element keeps a positive size; rotation plays no part.
// A 100 by 50 element at the origin with scale (-2, 1) and a centred pivot gives {-100, -50 / 2,
// 200, 50}.
UIElement::Rect UIElement::CanvasRect() const {
  const Transform& t = transform();
  Vec3 p = t.position();
  Vec3 s = t.lossyScale();
  float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Vec2 UIElement::CanvasCentre() const {
  Rect r = CanvasRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

Vec2 UIElement::ScreenCentre() const { return EventSystem::CanvasToScreen(CanvasCentre()); }

void Button::PointerDown() {
  if (!interactable) return;
  pressed_ = true;
  if (onPointerDown) onPointerDown();
}

// The flag is cleared before any handler runs, and an up without an accepted down does nothing.
// onPointerUp is called for a release outside or a cancelled press too; just a release inside goes
// on to Click.
void Button::PointerUp(bool inside) {
  bool was = pressed_;
  pressed_ = false;
  if (!was) return;
  if (onPointerUp) onPointerUp();
  if (inside) Click();
}

// Checked again here because a down or up handler may have disabled or hidden the button since the
// press. The count rises even when no handler is attached.
void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  ++clicks_;
  auto handlers = onClick_;  // a handler may change the list
  for (auto& h : handlers) h();
}

void Image::SetNativeSize() {
  const SpriteInfo& info = SpriteCatalog::Get().Find(sprite);
  size = info.nativeSize;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// one.
static size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Drops continuation bytes from the end until a lead or plain byte has gone too, so 61 C3 A9
// becomes 61 and no half character is left.
static void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = s.back();
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

void InputField::Focus() {
  if (focused_) return;
  focused_ = true;
  caret_ = static_cast<int>(Utf8Length(text));
  blink_ = 0;
  Input::SetTextFocus(true);
}

// The focus flag is cleared before onEndEdit, so a handler that blurs or disables this field comes
// back here and returns at once.
void InputField::Blur() {
  if (!focused_) return;
  focused_ = false;
  Input::SetTextFocus(false);
  if (onEndEdit) onEndEdit(text);
}

// Shown for the first half of each one-second cycle. Focus restarts the cycle, so the caret is
// visible straight away.
bool InputField::caretVisible() const { return focused_ && blink_ < 0.5f; }

void InputField::Update() {
  if (!focused_) return;
  // Unscaled time keeps the caret blinking when the game's time scale is zero.
  blink_ += Time::unscaledDeltaTime;
  if (blink_ >= 1) blink_ -= 1;
  bool changed = false;
  if (!Input::textTyped().empty()) {
    std::string add = Input::textTyped();
    // Control characters never enter a field.
    add.erase(std::remove_if(add.begin(), add.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              add.end());
    // Adds one whole code point per turn, its length read from the lead byte. The limit is tested
    // before each one, so with a limit of 5 and 4 already in the field, typing "abc" adds just
    // "a".
    for (size_t i = 0; i < add.size();) {
      size_t len = 1;
      unsigned char c = add[i];
      if (c >= 0xF0) len = 4;
      else if (c >= 0xE0) len = 3;
      else if (c >= 0xC0) len = 2;
      if (characterLimit > 0 && static_cast<int>(Utf8Length(text)) >= characterLimit) break;
      text += add.substr(i, len);
      i += len;
      changed = true;
    }
  }
  if (Input::RawKeyDown(KeyCode::Backspace) && !text.empty()) {
    PopCodePoint(text);
    changed = true;
  }
  // Edits happen at the end of the text, so the caret belongs there; recounting also covers text
  // set from outside.
  caret_ = static_cast<int>(Utf8Length(text));
  if (changed && onValueChanged) onValueChanged(text);
  // Comes after onValueChanged, so the last edit is announced before onEndEdit.
  if (Input::RawKeyDown(KeyCode::Return) || Input::RawKeyDown(KeyCode::Escape)) Blur();
}

// How far the content can travel: 1000 units of content in a 400 unit view give 600. Content that
// fits gives 0, never a negative, which the divisions and clamps below rely on.
static float ContentExtent(const ScrollView& v, bool horiz) {
  float view = horiz ? v.size.x : v.size.y;
  float content = horiz ? v.contentSize.x : v.contentSize.y;
  return std::max(0.0f, content - view);
}

// Content moves left to show its end, so x runs from 0 to minus the extent: with an extent of 600,
// x = -300 gives 0.5. No extent gives 0 and avoids a division by zero.
float ScrollView::horizontalNormalizedPosition() const {
  GameObject* c = content.get();
  float ext = ContentExtent(*this, true);
  if (!c || ext <= 0) return 0;
  return Clamp01(-c->transform().localPosition.x / ext);
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
  if (GameObject* c = content.get()) c->transform().localPosition.x = -Clamp01(v) * ContentExtent(*this, true);
}

// With y up, content moves upward to show its end, so the sign is the opposite of the horizontal
// one.
float ScrollView::verticalNormalizedPosition() const {
  GameObject* c = content.get();
  float ext = ContentExtent(*this, false);
  if (!c || ext <= 0) return 0;
  return Clamp01(c->transform().localPosition.y / ext);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  if (GameObject* c = content.get()) c->transform().localPosition.y = Clamp01(v) * ContentExtent(*this, false);
}

// Moves the content by the finger's own movement and stops at both ends. An axis whose content
// fits is held at 0.
void ScrollView::Drag(Vec2 d) {
  GameObject* c = content.get();
  if (!c) return;
  Vec3& p = c->transform().localPosition;
  if (horizontal) p.x = std::clamp(p.x + d.x, -ContentExtent(*this, true), 0.0f);
  if (vertical) p.y = std::clamp(p.y + d.y, 0.0f, ContentExtent(*this, false));
}

// --- draw order and pointer routing ---

static void Walk(GameObject* g, std::vector<UIElement*>& out) {
  // An inactive object hides its whole subtree, while a disabled element drops just itself. An
  // object's elements go in before its children's, so children and later siblings lie on top.
  if (!g->activeSelf() || !g->IsAlive()) return;
  for (auto& c : g->components())
    if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->IsAlive() && e->enabled())
      out.push_back(e);
  for (Transform* ch : g->transform().children()) Walk(ch->gameObject(), out);
}

void CollectUIInDrawOrder(std::vector<UIElement*>& out) {
  out.clear();
  std::vector<Canvas*> canvases = World::Get().FindObjectsOfType<Canvas>();
  // The stable sort keeps canvases of equal sortingOrder in the order they were found, so they do
  // not swap places through sorting.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    // A canvas nested in another is drawn by its parent's walk.
    Transform* p = c->transform().parent();
    bool nested = false;
    for (; p; p = p->parent())
      if (p->gameObject()->GetComponent<Canvas>()) nested = true;
    if (!nested && c->isActiveAndEnabled()) Walk(c->gameObject(), out);
  }
}

// Moves the origin from the bottom-left corner to the centre, then divides by the scale: at width
// 1280 and scale 2, pixel x = 1280 becomes 320. CanvasToScreen is the exact inverse, so change
// them together.
Vec2 EventSystem::ScreenToCanvas(Vec2 s) {
  float k = Screen::canvasScale();
  return {(s.x - Screen::width / 2.0f) / k, (s.y - Screen::height / 2.0f) / k};
}

Vec2 EventSystem::CanvasToScreen(Vec2 c) {
  float k = Screen::canvasScale();
  return {c.x * k + Screen::width / 2.0f, c.y * k + Screen::height / 2.0f};
}

// Rects that do not meet get a width or height of 0, not a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0.
UIElement::Rect UIElement::Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

static UIElement::Rect ViewRect() {
  Vec2 lo = EventSystem::ScreenToCanvas({0, 0});
  Vec2 hi = EventSystem::ScreenToCanvas({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UIElement::Rect EventSystem::VisibleRect(const UIElement& e) {
  UIElement::Rect r = e.CanvasRect();
  if (r.Empty()) return {r.x, r.y, 0, 0};
  r = r.Intersect(ViewRect());
  // The walk starts at the parent, so a scroll view is not clipped by itself. Nested scroll views
  // each cut the rect further.
  for (const Transform* t = e.transform().parent(); t && !r.Empty(); t = t->parent()) {
    const ScrollView* v = t->gameObject()->GetComponent<ScrollView>();
    if (v && v->isActiveAndEnabled()) r = r.Intersect(v->CanvasRect());
  }
  return r;
}

namespace {
// The elements that take touches, front to back, with the part of each a finger can touch.
struct TouchTarget {
  UIElement* e;
  UIElement::Rect area;
  bool everywhere;  // a touch blocker: the whole view
};
std::vector<TouchTarget> TouchTargets() {
  std::vector<UIElement*> all;
  CollectUIInDrawOrder(all);
  std::vector<TouchTarget> out;
  // Walking the draw order backwards puts the front-most element first, so HitAt can stop at its
  // first match.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    UIElement* e = *it;
    if (!e->raycastTarget) continue;
    // A blocker's own rect is not used, so neither its position nor a surrounding scroll view
    // limits it. Scaled to 0 on either axis, it blocks nothing.
    if (dynamic_cast<TouchBlocker*>(e)) {
      Vec3 s = e->transform().lossyScale();
      if (s.x != 0 && s.y != 0) out.push_back({e, {}, true});
      continue;
    }
    UIElement::Rect r = EventSystem::VisibleRect(*e);
    if (!r.Empty()) out.push_back({e, r, false});
  }
  return out;
}
UIElement* HitAt(const std::vector<TouchTarget>& targets, Vec2 p) {
  // Tested first, because a blocker would otherwise accept points outside the view.
  if (!ViewRect().Contains(p)) return nullptr;
  for (const TouchTarget& t : targets)
    if (t.everywhere || t.area.Contains(p)) return t.e;
  return nullptr;
}
template <class T>
T* InParents(GameObject* g) {
  return g ? g->GetComponentInParent<T>() : nullptr;
}
// Whether a press on `hit` is a press on `target`: a button takes the presses of its own drawing
// and of its children that are not buttons of their own; another element those on itself and
// its children.
bool Reaches(const UIElement* hit, const UIElement& target) {
  if (!hit) return false;
  // The nearest button upward from the hit must be the target, which is the same rule
  // ProcessPointer uses to choose whom to press.
  if (const auto* b = dynamic_cast<const Button*>(&target))
    return InParents<Button>(hit->gameObject()) == b;
  for (const Transform* t = &hit->transform(); t; t = t->parent())
    if (t == &target.transform()) return true;
  return false;
}
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

UIElement* EventSystem::Raycast(Vec2 p) { return HitAt(TouchTargets(), p); }

// The checks run from hidden to covered, and the first that fails gives the reason. Later ones
// rely on the earlier: the grid, for one, needs a visible area that is not empty.
TapPoint EventSystem::FindTapPoint(const UIElement& target) {
  TapPoint out;
  if (!target.IsAlive() || !target.isActiveAndEnabled()) {
    // Name the object that hides it when that is not the element itself.
    const GameObject* off = nullptr;
    // The loop does not stop at the first match, so the outermost hidden object is named, the one
    // that has to be shown first.
    for (const Transform* t = &target.transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) off = t->gameObject();
    out.blocker = off && off != target.gameObject() ? "inactive (" + Quoted(off->name) + " is hidden)"
                                                    : "inactive";
    return out;
  }
  std::vector<UIElement*> drawn;
  CollectUIInDrawOrder(drawn);
  if (std::find(drawn.begin(), drawn.end(), &target) == drawn.end()) {
    out.blocker = "inactive (on no shown canvas)";
    return out;
  }
  if (target.CanvasRect().Empty()) {
    const GameObject* flat = nullptr;
    for (const Transform* t = &target.transform(); t; t = t->parent())
      if (t->localScale.x == 0 || t->localScale.y == 0) flat = t->gameObject();
    out.blocker = flat ? "zero size (" + Quoted(flat->name) + " scaled to 0)" : "zero size";
    return out;
  }
  const UIElement::Rect area = VisibleRect(target);
  if (area.Empty()) {
    // The unclipped rect tells the two cases apart: if it meets the view, it was a scroll view
    // that cut the rest away.
    out.blocker = target.CanvasRect().Intersect(ViewRect()).Empty() ? "off screen"
                                                                    : "outside its scroll view";
    return out;
  }
  const std::vector<TouchTarget> targets = TouchTargets();
  // The centre first, then a grid over the visible part, inset from its edges.
  std::vector<Vec2> points{{area.x + area.w / 2, area.y + area.h / 2}};
  constexpr int kGrid = 7;
  // Samples the middle of each cell, so no point lies on an edge: a width of 70 gives offsets 5,
  // 15, up to 65.
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i)
      points.push_back({area.x + area.w * (i + 0.5f) / kGrid, area.y + area.h * (j + 0.5f) / kGrid});
  UIElement* first = nullptr;
  for (Vec2 p : points) {
    UIElement* hit = HitAt(targets, p);
    if (Reaches(hit, target)) {
      out.reachable = true;
      out.screen = CanvasToScreen(p);
      return out;
    }
    // Keeps the first element found in the way, which is the one over the centre if anything is
    // there.
    if (!first) first = hit;
  }
  out.blocker = first ? "covered by " + Quoted(first->gameObject()->name) : "takes no touches";
  return out;
}

UIElement* EventSystem::FindTapTarget(const std::string& name) {
  UIElement* best = nullptr;
  int bestRank = -1;
  for (GameObject* g : World::Get().objects()) {
    if (!g->IsAlive() || g->name != name) continue;
    for (auto& c : g->components()) {
      auto* e = dynamic_cast<UIElement*>(c.get());
      if (!e || !e->IsAlive()) continue;
      // Ranks: 7 for an active button a tap reaches, 3 for another active button, 2 for an
      // inactive button, 1 for another active element, 0 for the rest. The reach test runs for
      // active buttons alone. On a tie the first one found stays.
      int rank = (dynamic_cast<Button*>(e) ? 2 : 0) + (e->isActiveAndEnabled() ? 1 : 0);
      if (rank >= 3 && FindTapPoint(*e).reachable) rank += 4;
      if (rank > bestRank) {
        best = e;
        bestRank = rank;
      }
    }
  }
  return best;
}

namespace {
// What each pointer holds between its down and its up: fingers press buttons independently.
struct PointerState {
  // Both can be held at once: a press on a button inside a scroll view stays undecided until the
  // finger lifts or drags.
  Handle<Button> pressed;
  Handle<ScrollView> scroll;
  Vec2 downAt{}, last{};
  bool dragging = false;
};
using PointerStates = std::array<PointerState, Input::kMaxPointers>;
PointerStates& PS() {
  static PointerStates s;
  return s;
}
}  // namespace

void EventSystem::Reset() {
  // Forgets what each pointer holds without calling PointerUp, so no handler runs.
  PS() = PointerStates{};
}

void EventSystem::ProcessPointer() {
  for (const PointerEvent& e : Input::pointerEvents()) {
    if (e.pointer < 0 || e.pointer >= Input::kMaxPointers) continue;
    PointerState& s = PS()[static_cast<size_t>(e.pointer)];
    Vec2 p = ScreenToCanvas(e.position);
    if (e.phase == PointerPhase::Down) {
      // A second down without an up (a lost release) lets go of what the pointer held, untapped.
      if (Button* held = s.pressed.get()) held->PointerUp(false);
      // Looked up after the release above, so it sees any change that the handler made to the
      // interface.
      UIElement* hit = Raycast(p);
      GameObject* g = hit ? hit->gameObject() : nullptr;
      // A tap outside a focused field ends its editing.
      for (InputField* f : World::Get().FindObjectsOfType<InputField>())
        if (f->isFocused() && f->gameObject() != g) f->Blur();
      s.downAt = s.last = p;
      s.dragging = false;
      s.scroll = InParents<ScrollView>(g);
      s.pressed = nullptr;
      // A field must be on the hit object itself and comes before a button; a button may also be
      // an ancestor of the hit.
      if (auto* f = g ? g->GetComponent<InputField>() : nullptr) {
        f->Focus();
      } else if (Button* b = InParents<Button>(g); b && b->interactable && b->isActiveAndEnabled()) {
        s.pressed = b;
        b->PointerDown();
      }
    } else if (e.phase == PointerPhase::Move) {
      if (ScrollView* v = s.scroll.get()) {
        // Small shakes of a finger stay a tap: the press turns into a drag past 8 canvas units
        // from where it began.
        if (!s.dragging && (p - s.downAt).Length() > 8) {
          s.dragging = true;
          if (Button* b = s.pressed.get()) b->PointerUp(false);  // a drag is not a tap
          s.pressed = nullptr;
        }
        // Uses the step since the last event, not since the down, so the content does not jump
        // when the drag starts.
        if (s.dragging) v->Drag(p - s.last);
      }
      s.last = p;
    } else {
      if (Button* b = s.pressed.get()) {
        // The hit is found anew, so a press released elsewhere, or over something that has since
        // covered the button, is not a click.
        UIElement* hit = Raycast(p);
        Button* under = InParents<Button>(hit ? hit->gameObject() : nullptr);
        b->PointerUp(under == b);
      }
      s.pressed = nullptr;
      s.scroll = nullptr;
      s.dragging = false;
    }
  }
}

}  // namespace engine
