// Input scripts, taps routed to buttons, blockers, text fields, and command-line options.

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/runtime/CommandLine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

using namespace engine;

namespace {
// Gives a button 200 by 80 centred on pos, so one at x 0 reaches from -100 up to 100. The listener
// keeps the clicks pointer, so the counter must outlive the button's last tap.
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
  // Notes the frames on which Space goes down or up, not those on which it is held, so one long
  // hold still leaves a single entry in each list.
  struct Keys : Component {
    std::vector<int> downs, ups;
    void Update() override {
      if (Input::GetKeyDown(KeyCode::Space)) downs.push_back(Time::frameCount);
      if (Input::GetKeyUp(KeyCode::Space)) ups.push_back(Time::frameCount);
    }
  };
  auto* keys = GameObject::Create("keys")->AddComponent<Keys>();
  auto script = std::make_unique<InputScript>();
  // Comment lines and skipped lines count in the line numbers: "bogus line" is the fifth line,
  // which is the number the log check below looks for. The unknown key name on the sixth is the
  // second error.
  script->Parse("# comment\n5 key press Space\n10 click PlayButton\n12 key down Space\n"
                "bogus line\n13 key up NoSuchKey\n20 key up Space\n");
  EXPECT_EQ(script->errors(), 2);
  // The engine takes ownership of the script here, so errors() has to be read before the move.
  Engine::SetInputScript(std::move(script));
  Engine::RunFrames(30);
  // "press" on frame 5 is a down on 5 and an up on 6, while the separate down and up keep Space
  // held from 12 to 20.
  EXPECT_EQ(keys->downs, (std::vector<int>{5, 12}));
  EXPECT_EQ(keys->ups, (std::vector<int>{6, 20}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Log::Contains("input script line 5 skipped"));
}

// Each line alone: kept as its events, or skipped with one log line that says why. Frame numbers
// stop at kMaxFrame, so a press's release (a frame later) and every number the parser reads fit
// in an int; a line that says more than its event is refused rather than half taken.
TEST_F(InputUiTest, ScriptLinesAreKeptWholeOrSkippedWithAReason) {
  using Kind = InputScript::Event::Kind;
  // Built from the constant, so the rows at the limit and one past it still test the edge if the
  // limit changes.
  const std::string maxFrame = std::to_string(InputScript::kMaxFrame);
  struct Case {
    std::string line;
    std::vector<int> frames;  // of the events kept; empty when the line is skipped
    std::string why;          // part of the log line of a skipped line
  };
  // The first two rows stand on either side of the largest int: 2147483647 can be stored but its
  // release could not, and 2147483648 cannot be stored at all. Both must end in the same refusal,
  // as must the row just one above kMaxFrame.
  const Case cases[] = {
      {"2147483647 key press W", {}, "out of range"},
      {"2147483648 key down W", {}, "out of range"},
      {"99999999999999999999999 key down W", {}, "out of range"},
      {std::string(5000, '7') + " key down W", {}, "out of range"},
      {"5 key down W " + std::string(5000, 'x'), {}, "unexpected"},
      {std::to_string(InputScript::kMaxFrame + 1) + " key down W", {}, "out of range"},
      {maxFrame + " key press W", {InputScript::kMaxFrame, InputScript::kMaxFrame + 1}, ""},
      {"0 key down W", {0}, ""},
      {"-1 key down W", {}, "frame number expected"},
      {"+5 key down W", {}, "frame number expected"},
      {"5x key down W", {}, "frame number expected"},
      {"5 key down W now", {}, "unexpected \"now\""},
      {"5 key press W W", {}, "unexpected \"W\""},
      {"5 click PlayButton twice", {}, "unexpected \"twice\""},
      {"5 pointer down 1 2 3", {}, "unexpected \"3\""},
      {"5 pointer 1 up 1 2 3", {}, "unexpected \"3\""},
      {"5 key down W   # a comment", {5}, ""},
      {"5 pointer down nan 2", {}, "pointer x y expected"},
      {"5 pointer down 1 inf", {}, "pointer x y expected"},
      {"5 pointer down 1e99 2", {}, "pointer x y expected"},
      {"5 pointer 10 down 1 2", {}, "pointer number 10 out of range"},
      {"5 pointer 99999999999 down 1 2", {}, "out of range"},
      {"5 pointer 2 press 1 2", {}, "pointer down, move or up expected"},
      {"5 text two words # and a hash", {5}, ""},
  };
  // Each row gets its own script, so the line number in the log is 1 whatever the row's place in
  // the table. The trace is cut to 60 characters because some rows are thousands long.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    Log::ClearCaptured();
    InputScript script;
    script.Parse(c.line + "\n");
    std::vector<int> frames;
    for (const InputScript::Event& e : script.events()) frames.push_back(e.frame);
    EXPECT_EQ(frames, c.frames);
    // A row without frames stands for a skipped line, which counts as exactly one error; a kept
    // line must count none, even when it gives two events as "key press" does.
    EXPECT_EQ(script.errors(), c.frames.empty() ? 1 : 0);
    if (!c.why.empty()) {
      EXPECT_TRUE(Log::Contains("input script line 1 skipped: "));
      EXPECT_TRUE(Log::Contains(c.why));
    }
    // The rows with 5000 characters are what this guards: a bad word is quoted in the log, but
    // only in part.
    for (const auto& logged : Log::Captured()) EXPECT_LT(logged.text.size(), 160u);  // words cut
  }

  InputScript pointers;
  pointers.Parse(
      "7 pointer 2 down 640 296\n8 pointer 9 move 1 2\n9 pointer up 3 4\n"
      "10 text a # b\n");
  // Stops the test on a wrong count, since the checks below read four events through a bare
  // pointer.
  ASSERT_EQ(pointers.events().size(), 4u);
  const InputScript::Event* e = pointers.events().data();
  EXPECT_EQ(e[0].kind, Kind::PointerDown);
  EXPECT_EQ(e[0].pointer, 2);
  EXPECT_EQ(e[0].x, 640);
  EXPECT_EQ(e[1].kind, Kind::PointerMove);
  EXPECT_EQ(e[1].pointer, 9);
  EXPECT_EQ(e[2].kind, Kind::PointerUp);
  EXPECT_EQ(e[2].pointer, 0);  // no number: the first pointer, as before
  // In a text line the hash belongs to the text, while after a key command it starts a comment.
  EXPECT_EQ(e[3].arg, "a # b");
}

// Fingers are pointers of their own: each presses and lets go of its button alone, a finger's
// second down without an up lets go of what it held, and the mouse state follows pointer 0.
TEST_F(InputUiTest, EachPointerHoldsItsOwnButton) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int clicksA = 0, clicksB = 0;
  Button* a = MakeButton(canvas, "A", {-300, 0, 0}, &clicksA);
  Button* b = MakeButton(canvas, "B", {300, 0, 0}, &clicksB);
  // The centres are 600 apart and each button is 200 wide, so a press on one cannot touch the
  // other.
  const Vec2 pa = a->ScreenCentre(), pb = b->ScreenCentre();
  Input::QueuePointer(PointerPhase::Down, pa, 0);
  Input::QueuePointer(PointerPhase::Down, pb, 3);
  // Queued events take effect in the next step. With no up queued, both buttons stay pressed after
  // it, which is the state the following checks need.
  Engine::Step();
  EXPECT_TRUE(a->pressed());
  EXPECT_TRUE(b->pressed());
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition().x, pa.x);  // pointer 3 does not move the mouse
  Input::QueuePointer(PointerPhase::Up, pb, 3);
  Engine::Step();
  EXPECT_TRUE(a->pressed());
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(clicksB, 1);
  // Pointer 3 came up, but pointer 0 is still down on A, so the mouse button must still read as
  // held.
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Pointer 0 goes down on B without having come up from A: A is let go, not tapped.
  Input::QueuePointer(PointerPhase::Down, pb, 0);
  Engine::Step();
  EXPECT_FALSE(a->pressed());
  EXPECT_TRUE(b->pressed());
  Input::QueuePointer(PointerPhase::Up, pb, 0);
  Engine::Step();
  // A's press ended without an up over A, so it counts no click. B has two: one from pointer 3 and
  // one from pointer 0.
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 2);
  // Pointers past the last are dropped, not routed.
  Input::QueuePointer(PointerPhase::Down, pa, Input::kMaxPointers);
  // Valid pointer numbers run from 0 to kMaxPointers - 1, so these two are the nearest bad ones on
  // either side. An empty event list shows they were dropped before any button could see them.
  Input::QueuePointer(PointerPhase::Down, pa, -1);
  Engine::Step();
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_FALSE(a->pressed());
}

TEST_F(InputUiTest, TopmostElementTakesTheTapAndBlockersSwallowIt) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int under = 0, over = 0;
  Button* a = MakeButton(canvas, "Under", {0, 0, 0}, &under);
  MakeButton(canvas, "Over", {50, 0, 0}, &over);
  // Under covers x from -100 to 100 and Over from -50 to 150, so 60 lies in both. Over was created
  // later and is drawn on top, so it alone gets the click.
  Vec2 overlap = EventSystem::CanvasToScreen({60, 0});
  Input::QueuePointer(PointerPhase::Down, overlap);
  Input::QueuePointer(PointerPhase::Up, overlap);
  Engine::Step();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  auto* blocker = GameObject::Create("Blocker", canvas);
  blocker->AddComponent<TouchBlocker>();
  // At x -80 the tap is left of Over's edge at -50, so only the blocker can be what keeps it from
  // Under.
  Vec2 p = EventSystem::CanvasToScreen({-80, 0});  // only the lower button is here
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  EXPECT_EQ(under, 0);
  blocker->SetActive(false);
  // The blocker is switched off in the same step, leaving interactable as the one reason for the
  // tap to fail. The last tap, at the same point, then shows that the point itself was good.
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
  // Holds a reference to ended, which is declared in the test so that it is still there when
  // Return fires the callback.
  f->onEndEdit = [&](const std::string& t) { ended = t; };
  Vec2 p = f->ScreenCentre();
  Input::QueuePointer(PointerPhase::Down, p);
  Input::QueuePointer(PointerPhase::Up, p);
  Engine::Step();
  // Typing goes to the focused field, so without focus none of the checks below would mean
  // anything.
  ASSERT_TRUE(f->isFocused());
  // Seven characters are sent: three letters, a control character and three more letters. Dropping
  // the control character and stopping at four leaves the first three and one of the second group.
  // In UTF-8 these letters take two bytes each, so a limit counted in bytes would keep only two.
  Input::QueueText("علی\x01رضا");
  Input::QueueKey(KeyCode::W, true);
  Engine::Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_EQ(f->text, "علیر");  // limit of four letters, control character dropped
  // Takes away one whole letter, both of its bytes, and so leaves valid text.
  Input::QueueKey(KeyCode::Backspace, true);
  Engine::Step();
  EXPECT_EQ(f->text, "علی");
  // Return ends the edit: the field loses focus and the callback receives the final text.
  Input::QueueKey(KeyCode::Return, true);
  Engine::Step();
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "علی");
}

TEST_F(InputUiTest, SameSeedAndInputGiveTheSameLog) {
  // Plays one whole run from a fresh engine and returns the lines it logged. Captured lines are
  // cleared after the reset, so nothing from the run before can enter the comparison.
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
  // One line for each press, on frames 3, 9 and 15. Those frames are the same in all the runs, so
  // only the rolls can make the log of seed 43 differ from that of seed 42.
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// Parsing needs no world, so this is a plain test without the engine fixture.
TEST(CommandLine, OptionsAndClearErrors) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // Only a fragment of the message is compared, so its wording can change as long as it still
    // names the problem.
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
    // Fresh for each row, so a message left by an earlier failure cannot satisfy a later one.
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
  // The offset +03:30 is kept in minutes: 3 * 60 + 30 = 210.
  EXPECT_EQ(t->engine.clock->offsetMinutes, 210);
}
