#pragma once

// Finding and tapping a screen's elements by name, as a player's finger does, for every test
// folder. A fixture takes them in by deriving from `test_support::ScreenDriver`.
//
//   Click("PlayButton")        a finger's tap: pointer down and up where a finger reaches the
//                              element (the engine's own hit test), then one frame. When no
//                              finger could press it the test fails, naming the element and
//                              what stands in the way (inactive, zero size, off screen, covered
//                              by "X"), and nothing is tapped.
//   TapBlocker("PlayButton")   what stands in the way of that tap ("" when a finger reaches it).
//   CallHandler("PlayButton")  calls the button's handlers directly, wherever it is: for tests
//                              of a handler's logic only. It is not a tap, and shows nothing
//                              about whether a player can reach the button.
//
// Refused input-script taps: every test program fails the running test on the log line of a
// `click NAME` that a finger could not press (engine::InputScript::kClickRefused). A test that
// means to see a refusal holds an `ExpectRefusedTaps` while it happens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

namespace test_support {

// The element a tap on that name is meant for (as an input script's click finds it: inactive
// ones included, a reachable one first); nullptr when none has the name.
engine::UIElement* TapTarget(const std::string& name);
// What stands in the way of a finger's tap on the element; "" when one reaches it.
std::string TapBlocker(const engine::UIElement& e);
std::string TapBlocker(const std::string& name);
// A finger's tap on the element (pointer down and up, one frame stepped); false, with a test
// failure naming `name` and what is in the way, when none can press it.
bool Tap(const engine::UIElement& e, const std::string& name);
bool Click(const std::string& name);
// A player who waits: steps frames (at most `limit`) until a finger can press the element (a
// blocker lifted, a panel's tween far enough), then taps it; fails as Click does if it never can.
bool Press(const std::string& name, int limit);
// Drags the scroll view around the element with a finger until the element's centre shows in
// it (a scroll view's content is reached that way); false when it has no scroll view or the drag
// cannot bring it in.
bool ScrollIntoView(const std::string& name);
// The button's handlers called directly (not a tap); fails the test when there is no button.
void CallHandler(const std::string& name);

// A refused input-script tap: collected by the ExpectRefusedTaps held, else a test failure.
void NoteRefusedTap(const std::string& line);

// While one is held, refused input-script taps are collected here instead of failing the test.
class ExpectRefusedTaps {
 public:
  ExpectRefusedTaps();
  ~ExpectRefusedTaps();
  ExpectRefusedTaps(const ExpectRefusedTaps&) = delete;
  ExpectRefusedTaps& operator=(const ExpectRefusedTaps&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  friend void NoteRefusedTap(const std::string& line);
  std::vector<std::string> lines_;
  ExpectRefusedTaps* outer_;
};

// Whether the object a test holds a handle to (or a component's object) is active in the
// hierarchy (it may still be covered, scaled away or off screen).
inline bool Shown(const engine::Handle<engine::GameObject>& h) { return h.get() && h->activeInHierarchy(); }
template <class T>
bool Shown(const engine::Handle<T>& h) {
  return h.get() && h->gameObject()->activeInHierarchy();
}

// Static helpers for fixtures: Find, Shown, Text, Click, TapBlocker, CallHandler.
struct ScreenDriver {
  // The active object of that name.
  static engine::GameObject* Find(const std::string& name);
  // Active in the hierarchy (it may still be covered, scaled away or off screen).
  static bool Shown(const std::string& name);
  // The text of the label on the object, or else of the first label under it ("<none>").
  static std::string Text(const std::string& name);
  // The same of an object or label the test holds a handle to.
  static bool Shown(const engine::Handle<engine::GameObject>& h) { return test_support::Shown(h); }
  static std::string Text(const engine::Handle<engine::Label>& h) {
    return h.get() ? h->text() : "<none>";
  }
  static bool Click(const std::string& name) { return test_support::Click(name); }
  static bool Press(const std::string& name, int limit = 600) { return test_support::Press(name, limit); }
  static std::string TapBlocker(const std::string& name) { return test_support::TapBlocker(name); }
  static bool Tappable(const std::string& name) { return test_support::TapBlocker(name).empty(); }
  static void CallHandler(const std::string& name) { test_support::CallHandler(name); }
};

}  // namespace test_support
