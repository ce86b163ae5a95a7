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

void Button::PointerUp(bool inside) {
  bool was = pressed_;
  pressed_ = false;
  if (!was) return;
  if (onPointerUp) onPointerUp();
  if (inside) Click();
}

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

static size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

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

void InputField::Blur() {
  if (!focused_) return;
  focused_ = false;
  Input::SetTextFocus(false);
  if (onEndEdit) onEndEdit(text);
}

bool InputField::caretVisible() const { return focused_ && blink_ < 0.5f; }

void InputField::Update() {
  if (!focused_) return;
  blink_ += Time::unscaledDeltaTime;
  if (blink_ >= 1) blink_ -= 1;
  bool changed = false;
  if (!Input::textTyped().empty()) {
    std::string add = Input::textTyped();
    // Control characters never enter a field.
    add.erase(std::remove_if(add.begin(), add.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              add.end());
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
  caret_ = static_cast<int>(Utf8Length(text));
  if (changed && onValueChanged) onValueChanged(text);
  if (Input::RawKeyDown(KeyCode::Return) || Input::RawKeyDown(KeyCode::Escape)) Blur();
}

static float ContentExtent(const ScrollView& v, bool horiz) {
  float view = horiz ? v.size.x : v.size.y;
  float content = horiz ? v.contentSize.x : v.contentSize.y;
  return std::max(0.0f, content - view);
}

float ScrollView::horizontalNormalizedPosition() const {
  GameObject* c = content.get();
  float ext = ContentExtent(*this, true);
  if (!c || ext <= 0) return 0;
  return Clamp01(-c->transform().localPosition.x / ext);
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
  if (GameObject* c = content.get()) c->transform().localPosition.x = -Clamp01(v) * ContentExtent(*this, true);
}

float ScrollView::verticalNormalizedPosition() const {
  GameObject* c = content.get();
  float ext = ContentExtent(*this, false);
  if (!c || ext <= 0) return 0;
  return Clamp01(c->transform().localPosition.y / ext);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  if (GameObject* c = content.get()) c->transform().localPosition.y = Clamp01(v) * ContentExtent(*this, false);
}

void ScrollView::Drag(Vec2 d) {
  GameObject* c = content.get();
  if (!c) return;
  Vec3& p = c->transform().localPosition;
  if (horizontal) p.x = std::clamp(p.x + d.x, -ContentExtent(*this, true), 0.0f);
  if (vertical) p.y = std::clamp(p.y + d.y, 0.0f, ContentExtent(*this, false));
}

// --- draw order and pointer routing ---

static void Walk(GameObject* g, std::vector<UIElement*>& out) {
  if (!g->activeSelf() || !g->IsAlive()) return;
  for (auto& c : g->components())
    if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->IsAlive() && e->enabled())
      out.push_back(e);
  for (Transform* ch : g->transform().children()) Walk(ch->gameObject(), out);
}

void CollectUIInDrawOrder(std::vector<UIElement*>& out) {
  out.clear();
  std::vector<Canvas*> canvases = World::Get().FindObjectsOfType<Canvas>();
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

Vec2 EventSystem::ScreenToCanvas(Vec2 s) {
  float k = Screen::canvasScale();
  return {(s.x - Screen::width / 2.0f) / k, (s.y - Screen::height / 2.0f) / k};
}

Vec2 EventSystem::CanvasToScreen(Vec2 c) {
  float k = Screen::canvasScale();
  return {c.x * k + Screen::width / 2.0f, c.y * k + Screen::height / 2.0f};
}

UIElement* EventSystem::Raycast(Vec2 p) {
  std::vector<UIElement*> all;
  CollectUIInDrawOrder(all);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    UIElement* e = *it;
    if (!e->raycastTarget) continue;
    if (dynamic_cast<TouchBlocker*>(e)) return e;
    if (e->CanvasRect().Contains(p)) return e;
  }
  return nullptr;
}

namespace {
// What each pointer holds between its down and its up: fingers press buttons independently.
struct PointerState {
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
template <class T>
T* InParents(GameObject* g) {
  return g ? g->GetComponentInParent<T>() : nullptr;
}
}  // namespace

void EventSystem::Reset() {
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
      UIElement* hit = Raycast(p);
      GameObject* g = hit ? hit->gameObject() : nullptr;
      // A tap outside a focused field ends its editing.
      for (InputField* f : World::Get().FindObjectsOfType<InputField>())
        if (f->isFocused() && f->gameObject() != g) f->Blur();
      s.downAt = s.last = p;
      s.dragging = false;
      s.scroll = InParents<ScrollView>(g);
      s.pressed = nullptr;
      if (auto* f = g ? g->GetComponent<InputField>() : nullptr) {
        f->Focus();
      } else if (Button* b = InParents<Button>(g); b && b->interactable && b->isActiveAndEnabled()) {
        s.pressed = b;
        b->PointerDown();
      }
    } else if (e.phase == PointerPhase::Move) {
      if (ScrollView* v = s.scroll.get()) {
        if (!s.dragging && (p - s.downAt).Length() > 8) {
          s.dragging = true;
          if (Button* b = s.pressed.get()) b->PointerUp(false);  // a drag is not a tap
          s.pressed = nullptr;
        }
        if (s.dragging) v->Drag(p - s.last);
      }
      s.last = p;
    } else {
      if (Button* b = s.pressed.get()) {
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
