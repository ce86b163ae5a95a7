/*
 * Drives the game's screens from tests by name, as a player would: it finds an element, asks the
 * event system for a point where a touch reaches it, queues pointer events there and steps the
 * engine. Failures go to the running test through ADD_FAILURE, and a log listener turns taps
 * refused inside input scripts into failures too, unless an ExpectRefusedTaps is alive to collect
 * them. ScrollIntoView drags a scroll view until an element's centre shows, which a later tap may
 * need, while CallHandler skips touch input altogether.
 */
#include "tests/support/UiTaps.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"

namespace test_support {

namespace {
// Returns a reference to the pointer, so the constructor and destructor below can assign through
// it; null means that no refusal is expected.
ExpectRefusedTaps*& Expecting() {
  static ExpectRefusedTaps* current = nullptr;
  return current;
}

// Every test program: a refused input-script tap fails the test that is running.
class RefusedTapListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override { Install(); }
  void OnTestStart(const ::testing::TestInfo&) override { Install(); }
  static void Install() {
    engine::Log::SetListener([](engine::LogLevel, std::string_view text) {
      // With start position 0, rfind can match only at the beginning, so a line that merely
      // mentions the text further on is ignored.
      if (text.rfind(engine::InputScript::kClickRefused, 0) == 0) NoteRefusedTap(std::string(text));
    });
  }
};

// The initialiser runs during static initialisation, which registers the listener without any call
// from a test's main. Append hands ownership of the listener to GoogleTest.
const bool kListenerInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RefusedTapListener);
  return true;
}();
}  // namespace

void NoteRefusedTap(const std::string& line) {
  if (ExpectRefusedTaps* e = Expecting()) {
    e->lines_.push_back(line);
    return;
  }
  ADD_FAILURE() << line;
}

// Expectations nest: with A alive and then B, refused taps go to B alone, and to A again once B is
// gone. They must therefore end in reverse order of creation, as local variables do.
ExpectRefusedTaps::ExpectRefusedTaps() : outer_(Expecting()) { Expecting() = this; }
ExpectRefusedTaps::~ExpectRefusedTaps() { Expecting() = outer_; }

engine::UIElement* TapTarget(const std::string& name) {
  return engine::EventSystem::FindTapTarget(name);
}

std::string TapBlocker(const engine::UIElement& e) {
  engine::TapPoint tap = engine::EventSystem::FindTapPoint(e);
  return tap.reachable ? "" : tap.blocker;
}

// A missing element gives a non-empty answer too, so Press keeps stepping for one that has yet to
// appear.
std::string TapBlocker(const std::string& name) {
  engine::UIElement* e = TapTarget(name);
  return e ? TapBlocker(*e) : "no such element";
}

// An unreachable element fails the test with nothing queued and no frame stepped; otherwise both
// halves of the tap are queued before the single step.
bool Tap(const engine::UIElement& e, const std::string& name) {
  engine::TapPoint tap = engine::EventSystem::FindTapPoint(e);
  if (!tap.reachable) {
    ADD_FAILURE() << "tap on \"" << name << "\" refused: " << tap.blocker;
    return false;
  }
  engine::Input::QueuePointer(engine::PointerPhase::Down, tap.screen);
  engine::Input::QueuePointer(engine::PointerPhase::Up, tap.screen);
  engine::Engine::Step();
  return true;
}

bool Click(const std::string& name) {
  engine::UIElement* e = TapTarget(name);
  if (!e) {
    ADD_FAILURE() << "tap on \"" << name << "\" refused: no such element";
    return false;
  }
  return Tap(*e, name);
}

// Steps at most `limit` frames while the element is missing or covered. Running out is not
// reported here: Click then makes the final attempt and records the failure with its reason.
bool Press(const std::string& name, int limit) {
  for (int i = 0; i < limit && !TapBlocker(name).empty(); ++i) engine::Engine::Step();
  return Click(name);
}

bool ScrollIntoView(const std::string& name) {
  using engine::Vec2;
  engine::UIElement* e = TapTarget(name);
  if (!e) return false;
  engine::ScrollView* view = nullptr;
  // The search starts at the parent and stops at the nearest scroll view, so an element that is
  // itself a scroll view is moved within the one around it.
  for (engine::Transform* t = e->transform().parent(); t && !view; t = t->parent())
    view = t->gameObject()->GetComponent<engine::ScrollView>();
  if (!view || !view->isActiveAndEnabled()) return false;
  for (int drag = 0; drag < 40; ++drag) {
    const engine::UIElement::Rect area = engine::EventSystem::VisibleRect(*view);
    if (area.Empty()) return false;
    const Vec2 mid{area.x + area.w / 2, area.y + area.h / 2};
    const Vec2 c = e->CanvasCentre();
    // The stroke that would bring the element's centre to the middle of the view; an axis the view
    // does not scroll stays 0.
    Vec2 want{view->horizontal ? mid.x - c.x : 0, view->vertical ? mid.y - c.y : 0};
    const engine::UIElement::Rect shown = engine::EventSystem::VisibleRect(*e);
    // The centre being visible is enough; the edges may still be cut off.
    if (!shown.Empty() && shown.Contains(c)) return true;
    // One stroke of at most 40 % of the view, centred on it.
    want.x = std::clamp(want.x, -0.4f * area.w, 0.4f * area.w);
    // In a view 500 high, an element 900 away from the middle is cut to a stroke of 200, running
    // from 100 on one side of the middle to 100 on the other; the next pass measures again.
    want.y = std::clamp(want.y, -0.4f * area.h, 0.4f * area.h);
    if (std::abs(want.x) < 1 && std::abs(want.y) < 1) return false;  // at the end of the view
    const Vec2 from{mid.x - want.x / 2, mid.y - want.y / 2};
    // The stroke has to begin on something inside this same view, or the drag would go to whatever
    // lies on top.
    const engine::UIElement* hit = engine::EventSystem::Raycast(from);
    if (!hit || hit->gameObject()->GetComponentInParent<engine::ScrollView>() != view) {
      ADD_FAILURE() << "cannot drag the scroll view of \"" << name << "\": covered by \""
                    << (hit ? hit->gameObject()->name : std::string("nothing")) << "\"";
      return false;
    }
    const engine::Vec3 before = view->content.get() ? view->content->transform().localPosition : engine::Vec3{};
    engine::Input::QueuePointer(engine::PointerPhase::Down, engine::EventSystem::CanvasToScreen(from));
    // Four even moves: a stroke of 200 passes through 50, 100, 150 and 200.
    for (int k = 1; k <= 4; ++k)
      engine::Input::QueuePointer(engine::PointerPhase::Move,
                                  engine::EventSystem::CanvasToScreen({from.x + want.x * k / 4, from.y + want.y * k / 4}));
    engine::Input::QueuePointer(engine::PointerPhase::Up,
                                engine::EventSystem::CanvasToScreen({from.x + want.x, from.y + want.y}));
    engine::Engine::Step();
    const engine::Vec3 after = view->content.get() ? view->content->transform().localPosition : engine::Vec3{};
    // Content that did not move means another drag would gain nothing. A view without content
    // compares two equal defaults and ends here after its first drag.
    if (after.x == before.x && after.y == before.y) return false;
  }
  return false;
}

void CallHandler(const std::string& name) {
  engine::Button* button = nullptr;
  for (engine::GameObject* g : engine::World::Get().objects()) {
    if (!g->IsAlive() || g->name != name) continue;
    // The first match is kept until an active one turns up, and a later active one replaces it: of
    // inactive A, active B and active C, C is called. With no active match, the first is called.
    if (auto* b = g->GetComponent<engine::Button>(); b && (!button || b->isActiveAndEnabled()))
      button = b;
  }
  if (!button) {
    ADD_FAILURE() << "no button \"" << name << "\" to call";
    return;
  }
  button->Click();
}

engine::GameObject* ScreenDriver::Find(const std::string& name) {
  return engine::World::Get().Find(name);
}

bool ScreenDriver::Shown(const std::string& name) {
  engine::GameObject* g = Find(name);
  return g && g->activeInHierarchy();
}

std::string ScreenDriver::Text(const std::string& name) {
  engine::GameObject* g = Find(name);
  if (!g) return "<none>";
  auto* l = g->GetComponent<engine::Label>();
  if (!l) l = g->GetComponentInChildren<engine::Label>(true);
  return l ? l->text() : "<none>";
}

}  // namespace test_support
