#include "tests/support/UiTaps.h"

#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"

namespace test_support {

namespace {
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
      if (text.rfind(engine::InputScript::kClickRefused, 0) == 0) NoteRefusedTap(std::string(text));
    });
  }
};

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

ExpectRefusedTaps::ExpectRefusedTaps() : outer_(Expecting()) { Expecting() = this; }
ExpectRefusedTaps::~ExpectRefusedTaps() { Expecting() = outer_; }

engine::UIElement* TapTarget(const std::string& name) {
  return engine::EventSystem::FindTapTarget(name);
}

std::string TapBlocker(const engine::UIElement& e) {
  engine::TapPoint tap = engine::EventSystem::FindTapPoint(e);
  return tap.reachable ? "" : tap.blocker;
}

std::string TapBlocker(const std::string& name) {
  engine::UIElement* e = TapTarget(name);
  return e ? TapBlocker(*e) : "no such element";
}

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

void CallHandler(const std::string& name) {
  engine::Button* button = nullptr;
  for (engine::GameObject* g : engine::World::Get().objects()) {
    if (!g->IsAlive() || g->name != name) continue;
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
