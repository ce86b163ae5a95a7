#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine { struct ImageRGBA; }
#include "engine/tween/Tintable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Root of a screen-space interface. Children's transforms are in canvas units: origin at the
// screen's centre, y up, 592 units high (see Screen).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

// Rectangle of an interface element around its transform's position.
class UIElement : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool raycastTarget = true;

  struct Rect {
    float x, y, w, h;  // canvas units, bottom-left corner
    // Half-open, so a rect of no width or height holds no point, and two rects side by side
    // never share one.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool Empty() const { return !(w > 0) || !(h > 0); }
    Rect Intersect(const Rect& o) const;
  };
  Rect CanvasRect() const;
  Vec2 CanvasCentre() const;
  Vec2 ScreenCentre() const;  // pixels, origin bottom-left
};

class Button : public UIElement {
 public:
  bool interactable = true;
  void AddListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick_.clear(); }
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;
  bool pressed() const { return pressed_; }
  // Calls the click handlers as a tap would (does nothing when not interactable).
  void Click();
  void PointerDown();
  void PointerUp(bool inside);
  int clickCount() const { return clicks_; }

 private:
  std::vector<std::function<void()>> onClick_;
  bool pressed_ = false;
  int clicks_ = 0;
};

class Image : public UIElement, public Tintable, public Fillable {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  std::string sprite;
  engine::Color color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  void SetNativeSize();

  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
  float GetFill() const override { return fillAmount; }
  void SetFill(float f) override { fillAmount = Clamp01(f); }
};

class Label : public UIElement, public Tintable {
 public:
  enum class Align { Left, Center, Right };
  Label() { raycastTarget = false; }
  explicit Label(std::string t, float fontSize_ = 28) : Label() {
    text_ = std::move(t);
    fontSize = fontSize_;
  }
  const std::string& text() const { return text_; }
  void SetText(std::string t) {
    if (t != text_) {
      text_ = std::move(t);
      ++version_;
    }
  }
  float fontSize = 28;
  engine::Color color{1, 1, 1, 1};
  Align alignment = Align::Center;
  bool wrap = true;
  bool richText = true;
  bool rightToLeft = true;
  int version() const { return version_; }  // changes with the text: the shaped layout's key
  // A text too big for the box is drawn smaller, down to this share of fontSize, so it never
  // spills over what lies around it (a long name, a prompt's last word).
  float minFitShare = 0.45f;

  // What the drawer worked out for the current text and box (it keeps it here between frames).
  struct Fit {
    int version = -1;
    float fontSize = 0, width = 0, height = 0;
    bool wrap = false;
    float size = 0;  // the font size the text is drawn at
  };
  mutable Fit fit;

  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }

 private:
  std::string text_;
  int version_ = 0;
};

class InputField : public UIElement {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: none
  float fontSize = 28;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  bool isFocused() const { return focused_; }
  void Focus();
  void Blur();
  int caretPosition() const { return caret_; }  // in code points
  bool caretVisible() const;
  void Update() override;
  void OnDisable() override { Blur(); }

 private:
  bool focused_ = false;
  int caret_ = 0;
  float blink_ = 0;
};

class RawImage : public UIElement, public Tintable {
 public:
  std::shared_ptr<const ImageRGBA> texture;
  engine::Color color{1, 1, 1, 1};
  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
};

// Viewport with draggable content. normalizedPosition 0 shows the start, 1 the end.
class ScrollView : public UIElement {
 public:
  Handle<GameObject> content;
  bool horizontal = true;
  bool vertical = false;
  Vec2 contentSize{0, 0};
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  void Drag(Vec2 deltaCanvas);
};

// Full-screen element that swallows every touch while active.
class TouchBlocker : public UIElement {
 public:
  TouchBlocker() { size = {100000, 100000}; }
};

// Where a finger would press an element, or what stands in its way.
struct TapPoint {
  bool reachable = false;
  Vec2 screen{};        // pixels, origin bottom-left: where a finger presses it
  std::string blocker;  // when not reachable: inactive, zero size, off screen, covered by "X"
};

// Routes pointer events to the topmost element under the pointer. A press lands on an element
// as a finger's would: the element is active, has a size on screen (its parents' scale
// included), lies in the view (and inside the scroll views around it), and is the top-most
// element that takes touches at that point. Input scripts' taps go through the same test.
class EventSystem {
 public:
  static void ProcessPointer();  // frame loop, after input
  // The element a finger at that canvas point presses (nullptr outside the view).
  static UIElement* Raycast(Vec2 canvasPoint);
  // Where a tap reaches the element (for a button: a press that this button takes), or why none
  // can. Tries the centre of its visible part first, then a grid over that part.
  static TapPoint FindTapPoint(const UIElement& target);
  // The element of that name a tap is meant for, inactive ones included so a refusal can say
  // why: a reachable one before one that is not, a button before another element, an active
  // one before an inactive one. nullptr when no element has the name.
  static UIElement* FindTapTarget(const std::string& name);
  // The part of the element that is drawn: its rect inside the view and the scroll views
  // around it (canvas units; empty when nothing of it shows).
  static UIElement::Rect VisibleRect(const UIElement& e);
  static Vec2 ScreenToCanvas(Vec2 screen);
  static Vec2 CanvasToScreen(Vec2 canvas);
  static void Reset();
};

}  // namespace engine

namespace engine {
// Sets the text of the label a handle points at; a handle to nothing does nothing.
inline void SetText(const Handle<Label>& h, const std::string& text) {
  if (Label* l = h.get()) l->SetText(text);
}
// Every active element of every canvas, back to front.
void CollectUIInDrawOrder(std::vector<UIElement*>& out);
}  // namespace engine
