// Input scripts, taps routed to buttons, blockers, text fields, and command-line options.

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/loop/CommandLine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

using namespace engine;

namespace {
Button* MakeButton(GameObject* canvas, const std::string& name, Vec3 pos, int* clicks) {
  auto* g = GameObject::Create(name, canvas);
  g->transform().localPosition = pos;
  auto* b = g->AddComponent<Button>();
  b->size = {200, 80};
  b->AddListener([clicks] { ++*clicks; });
  return b;
}
}  // namespace

using InputUiTest = EngineTest;

TEST_F(InputUiTest, ScriptDrivesKeysAndTaps) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int clicks = 0;
  MakeButton(canvas, "PlayButton", {100, 50, 0}, &clicks);
  struct Keys : Component {
    std::vector<int> downs, ups;
    void Update() override {
      if (Input::GetKeyDown(KeyCode::Space)) downs.push_back(Time::frameCount);
      if (Input::GetKeyUp(KeyCode::Space)) ups.push_back(Time::frameCount);
    }
  };
  auto* keys = GameObject::Create("keys")->AddComponent<Keys>();
  auto script = std::make_unique<InputScript>();
  script->Parse("# comment\n5 key press Space\n10 click PlayButton\n12 key down Space\n"
                "bogus line\n13 key up NoSuchKey\n20 key up Space\n");
  EXPECT_EQ(script->errors(), 2);
  Engine::SetInputScript(std::move(script));
  Engine::RunFrames(30);
  EXPECT_EQ(keys->downs, (std::vector<int>{5, 12}));
  EXPECT_EQ(keys->ups, (std::vector<int>{6, 20}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Log::Contains("input script line 5 skipped"));
}

// A press needs the frame after its own for the release: on the last frame number there is none,
// so the line is refused instead of wrapping the release round to a negative frame.
TEST_F(InputUiTest, APressOnTheLastFrameNumberIsABadLine) {
  InputScript script;
  script.Parse("2147483647 key press Space\n2147483646 key press Space\n2147483647 key up Space\n");
  EXPECT_EQ(script.errors(), 1);
  ASSERT_EQ(script.events().size(), 3u);
  for (const InputScript::Event& e : script.events()) EXPECT_GE(e.frame, 2147483646);
}

TEST_F(InputUiTest, TopmostElementTakesTheTapAndBlockersSwallowIt) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int under = 0, over = 0;
  Button* a = MakeButton(canvas, "Under", {0, 0, 0}, &under);
  MakeButton(canvas, "Over", {50, 0, 0}, &over);
  Vec2 overlap = EventSystem::CanvasToScreen({60, 0});
  Input::QueuePointer(PointerPhase::Down, overlap);
  Input::QueuePointer(PointerPhase::Up, overlap);
  Engine::Step();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  auto* blocker = GameObject::Create("Blocker", canvas);
  blocker->AddComponent<TouchBlocker>();
  Vec2 p = EventSystem::CanvasToScreen({-80, 0});  // only the lower button is here
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  EXPECT_EQ(under, 0);
  blocker->SetActive(false);
  a->interactable = false;
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  EXPECT_EQ(under, 0);
  a->interactable = true;
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  EXPECT_EQ(under, 1);
}

TEST_F(InputUiTest, FocusedFieldTakesTypingAndHidesKeysFromTheGame) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* g = GameObject::Create("Name", canvas);
  auto* f = g->AddComponent<InputField>();
  f->characterLimit = 4;
  std::string ended;
  f->onEndEdit = [&](const std::string& t) { ended = t; };
  Vec2 p = f->ScreenCentre();
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  ASSERT_TRUE(f->isFocused());
  Input::QueueText("علی\x01رضا");
  Input::QueueKey(KeyCode::W, true);
  Engine::Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_EQ(f->text, "علیر");  // limit of four letters, control character dropped
  Input::QueueKey(KeyCode::Backspace, true);
  Engine::Step();
  EXPECT_EQ(f->text, "علی");
  Input::QueueKey(KeyCode::Return, true);
  Engine::Step();
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "علی");
}

TEST_F(InputUiTest, SameSeedAndInputGiveTheSameLog) {
  auto run = [](uint64_t seed) {
    Engine::Reset();
    Random::InitState(seed);
    Log::ClearCaptured();
    struct Dice : Component {
      void Update() override {
        if (Input::GetKeyDown(KeyCode::R))
          Log::Info("roll " + std::to_string(Random::Range(0, 100)) + " at " +
                    std::to_string(Time::frameCount));
      }
    };
    GameObject::Create("dice")->AddComponent<Dice>();
    auto script = std::make_unique<InputScript>();
    script->Parse("3 key press R\n9 key press R\n15 key press R\n");
    Engine::SetInputScript(std::move(script));
    Engine::RunFrames(20);
    std::vector<std::string> lines;
    for (auto& e : Log::Captured()) lines.push_back(e.text);
    return lines;
  };
  auto a = run(42), b = run(42), c = run(43);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(CommandLine, OptionsAndClearErrors) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "700", "--seed", "1", "--data-dir", "/tmp/x"}, true, ""},
      {{"--clock", "2026-12-26T09:00:00.0000000+03:30"}, true, ""},
      {{"--frames"}, false, "needs a value"},
      {{"--frames", "-3"}, false, "whole number"},
      {{"--seed", "abc"}, false, "--seed"},
      {{"--clock", "yesterday"}, false, "ISO 8601"},
      {{"--bogus"}, false, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string err;
    auto r = ParseCommandLine(c.args, err);
    EXPECT_EQ(r.has_value(), c.ok) << c.args[0];
    if (!c.ok) {
      EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
    }
  }
  std::string err;
  auto r = ParseCommandLine({"--frames", "700", "--seed", "1", "--scene", "MainScene"}, err);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->frames, 700);
  EXPECT_EQ(r->engine.seed, 1u);
  EXPECT_EQ(r->scene, "MainScene");
  auto t = ParseCommandLine({"--clock", "2026-12-26T09:00:00.0000000+03:30"}, err);
  EXPECT_EQ(t->engine.clock->offsetMinutes, 210);
}
