// A tap reaches only what a finger could press: a button under a dimmer, scaled to 0, hidden or
// off screen takes no tap, from a real pointer, an input script's click or the tests' own tap
// helper, and the same tap lands once what stood in the way is gone.

#include <functional>
#include <memory>

#include <gtest/gtest-spi.h>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/runtime/InputScript.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "tests/support/UiTaps.h"

using namespace engine;

namespace {

struct Screen {
  GameObject* canvas;
  GameObject* holder;  // the button's parent
  Button* button;
  int clicks = 0;
};

void Build(Screen& s) {
  s.canvas = GameObject::Create("Canvas");
  s.canvas->AddComponent<Canvas>();
  s.holder = GameObject::Create("Panel", s.canvas);
  s.holder->transform().localPosition = {100, 40, 0};
  auto* g = GameObject::Create("OkButton", s.holder);
  s.button = g->AddComponent<Button>();
  s.button->size = {200, 80};
  s.button->AddListener([&s] { ++s.clicks; });
}

// A tap of a real pointer at the button's centre.
void PointerTap(const Screen& s) {
  Vec2 p = EventSystem::CanvasToScreen(s.button->CanvasCentre());
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
}

void ScriptClick(const std::string& name) {
  auto script = std::make_unique<InputScript>();
  script->Parse(std::to_string(Time::frameCount + 1) + " click " + name);
  Engine::SetInputScript(std::move(script));
  Engine::RunFrames(2);
}

struct Cover {
  const char* what;
  const char* blocker;  // what the refusal names
  std::function<void(Screen&)> put, lift;
};

const Cover kCovers[] = {
    {"a dimmer drawn over it", "covered by \"Dimmer\"",
     [](Screen& s) {
       auto* dim = GameObject::Create("Dimmer", s.canvas);
       dim->AddComponent<Image>()->size = {2000, 1000};
     },
     [](Screen&) { World::Get().Find("Dimmer")->SetActive(false); }},
    {"its panel scaled to 0", "zero size (\"Panel\" scaled to 0)",
     [](Screen& s) { s.holder->transform().localScale = {0, 0, 1}; },
     [](Screen& s) { s.holder->transform().localScale = {1, 1, 1}; }},
    {"its panel hidden", "inactive (\"Panel\" is hidden)",
     [](Screen& s) { s.holder->SetActive(false); }, [](Screen& s) { s.holder->SetActive(true); }},
    {"itself hidden", "inactive", [](Screen& s) { s.button->gameObject()->SetActive(false); },
     [](Screen& s) { s.button->gameObject()->SetActive(true); }},
    {"off the right edge", "off screen",
     [](Screen& s) { s.holder->transform().localPosition = {1500, 40, 0}; },
     [](Screen& s) { s.holder->transform().localPosition = {100, 40, 0}; }},
};

}  // namespace

using FingerTapTest = EngineTest;

TEST_F(FingerTapTest, ACoveredHiddenFlatOrOffScreenButtonTakesNoTapUntilItShows) {
  for (const Cover& c : kCovers) {
    SCOPED_TRACE(c.what);
    World::Get().Clear();
    Screen s;
    Build(s);
    Engine::Step();
    const Vec2 centre = EventSystem::CanvasToScreen(s.button->CanvasCentre());
    c.put(s);
    Engine::Step();

    PointerTap(s);
    EXPECT_EQ(s.clicks, 0) << "a real pointer";
    {
      test_support::ExpectRefusedTaps refused;
      Log::ClearCaptured();
      ScriptClick("OkButton");
      EXPECT_EQ(s.clicks, 0) << "a script's click";
      ASSERT_EQ(refused.lines().size(), 1u);
      EXPECT_EQ(refused.lines()[0], std::string(InputScript::kClickRefused) + " \"OkButton\" at frame " +
                                        std::to_string(Time::frameCount - 1) + ": " + c.blocker);
      EXPECT_EQ(Log::Count(InputScript::kClickRefused), 1u);
    }
    EXPECT_EQ(test_support::TapBlocker("OkButton"), c.blocker);
    EXPECT_NONFATAL_FAILURE(test_support::Click("OkButton"),
                            std::string("tap on \"OkButton\" refused: ") + c.blocker);
    EXPECT_EQ(s.clicks, 0) << "the tests' tap";

    c.lift(s);
    Engine::Step();
    // The pointer at the place the button was first seen.
    Input::QueuePointer(PointerPhase::Down, centre);
    Input::QueuePointer(PointerPhase::Up, centre);
    Engine::Step();
    EXPECT_EQ(s.clicks, 1) << "a real pointer";
    ScriptClick("OkButton");
    EXPECT_EQ(s.clicks, 2) << "a script's click";
    EXPECT_TRUE(test_support::Click("OkButton"));
    EXPECT_EQ(s.clicks, 3) << "the tests' tap";
  }
}

// A refused script click fails the running test by itself: no test has to look for it.
TEST_F(FingerTapTest, ARefusedScriptClickFailsTheTest) {
  Screen s;
  Build(s);
  s.holder->SetActive(false);
  EXPECT_NONFATAL_FAILURE(ScriptClick("OkButton"), "tap refused on \"OkButton\"");
  EXPECT_NONFATAL_FAILURE(ScriptClick("NoSuchButton"), "\"NoSuchButton\" at frame");
  EXPECT_EQ(s.clicks, 0);
}

// A tap goes where a finger can reach the button: past a panel that covers only part of it, and
// not through a panel's edge into the neighbour (edges are half open, and a rect without size
// holds no point, not even its centre).
TEST_F(FingerTapTest, ATapFindsTheUncoveredPartAndEdgesAreHalfOpen) {
  Screen s;
  Build(s);
  auto* half = GameObject::Create("HalfCover", s.canvas);
  half->transform().localPosition = {50, 40, 0};  // over the button's left half
  half->AddComponent<Image>()->size = {100, 80};
  Engine::Step();
  PointerTap(s);  // its centre is on the cover's edge: the cover's right edge is not its own
  EXPECT_EQ(s.clicks, 1);
  half->transform().localPosition = {80, 40, 0};
  Engine::Step();
  PointerTap(s);
  EXPECT_EQ(s.clicks, 1) << "the cover holds the centre now";
  EXPECT_TRUE(test_support::Click("OkButton"));  // the right part is still free
  EXPECT_EQ(s.clicks, 2);

  UIElement::Rect flat{10, 10, 0, 0};
  EXPECT_FALSE(flat.Contains({10, 10}));
  UIElement::Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 5}));
  EXPECT_FALSE(r.Contains({5, 10}));

  // A button of no size takes no tap on its centre.
  s.button->size = {0, 0};
  half->SetActive(false);
  Engine::Step();
  PointerTap(s);
  EXPECT_EQ(s.clicks, 2);
  EXPECT_EQ(test_support::TapBlocker("OkButton"), "zero size");
}

// A button inside a scroll view is reached only where the view shows it.
TEST_F(FingerTapTest, AButtonScrolledOutOfItsViewTakesNoTap) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* view = GameObject::Create("List", canvas);
  auto* sv = view->AddComponent<ScrollView>();
  sv->size = {300, 100};
  auto* content = GameObject::Create("Content", view);
  sv->content = content;
  auto* g = GameObject::Create("FarButton", content);
  g->transform().localPosition = {400, 0, 0};
  int clicks = 0;
  auto* b = g->AddComponent<Button>();
  b->size = {100, 80};
  b->AddListener([&] { ++clicks; });
  Engine::Step();
  EXPECT_EQ(test_support::TapBlocker("FarButton"), "outside its scroll view");
  content->transform().localPosition = {-300, 0, 0};
  Engine::Step();
  EXPECT_TRUE(test_support::Click("FarButton"));
  EXPECT_EQ(clicks, 1);
}
