// The players' window under a private X server: real X key and button events reach the scene,
// the letter-box is undone for taps, typed text reaches a focused field, and closing the window
// ends the loop (and the program with 0). Skipped when Xvfb is not installed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "XvfbSession.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SdlWindow.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

struct KeyProbe : Component {
  int spaceDowns = 0, spaceUps = 0;
  void Update() override {
    spaceDowns += Input::GetKeyDown(KeyCode::Space);
    spaceUps += Input::GetKeyUp(KeyCode::Space);
  }
};

class WindowTest : public test_support::FreshEngineTest {
 protected:
  WindowTest() : FreshEngineTest({.area = "window", .headless = false}) {}
  void SetUp() override {
    std::string why;
    xvfb_ = std::make_unique<XvfbSession>();
    if (!xvfb_->Start(why)) GTEST_SKIP() << why;
    if (const char* d = std::getenv("DISPLAY")) oldDisplay_ = d;
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    FreshEngineTest::SetUp();
    dir_ = folder();
  }
  void TearDown() override {
    Engine::SetRenderer(nullptr);
    window_.reset();
    FreshEngineTest::TearDown();
    if (oldDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", oldDisplay_.c_str(), 1);
    xvfb_.reset();
  }

  // Frames until `done` holds (or about four seconds); false when the window was closed first.
  bool Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 800; ++i) {
      if (done()) return true;
      if (!window_->PumpEvents()) return false;
      Engine::Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // The players' window on the private display, drawing the frames; null when none opened.
  SdlWindow* OpenWindow() {
    CommandLine cmd;
    cmd.engine.headless = false;
    window_ = CreateBackends(cmd);
    auto* w = dynamic_cast<SdlWindow*>(window_.get());
    if (w) Engine::SetRenderer(w);
    return w;
  }

  void PumpFrames(int n) {
    const int until = Time::frameCount + n;
    Pump([&] { return Time::frameCount >= until; });
  }

  std::unique_ptr<XvfbSession> xvfb_;
  std::unique_ptr<RenderBackend> window_;
  std::string oldDisplay_;
  std::filesystem::path dir_;
};

TEST_F(WindowTest, KeysTapsAndTextReachTheSceneAndClosingEndsTheLoop) {
  SdlWindow* w = OpenWindow();
  ASSERT_NE(w, nullptr) << "no window opened on " << xvfb_->display();
  EXPECT_FALSE(Application::isHeadless);

  GameObject::Create("Main Camera")->AddComponent<Camera>();
  auto* probe = GameObject::Create("Probe")->AddComponent<KeyProbe>();
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* buttonGo = GameObject::Create("PlayButton", canvas);
  buttonGo->transform().localPosition = {-300, 0, 0};
  buttonGo->AddComponent<Image>()->size = {200, 100};
  auto* button = buttonGo->AddComponent<Button>();
  button->size = {200, 100};
  auto* fieldGo = GameObject::Create("Name", canvas);
  fieldGo->transform().localPosition = {300, 0, 0};
  auto* field = fieldGo->AddComponent<InputField>();
  field->size = {300, 80};

  unsigned long xw = 0;
  ASSERT_TRUE(Pump([&] { return (xw = xvfb_->FindWindow("Velkara")) != 0; }));
  ASSERT_NE(xw, 0u);
  xvfb_->Focus(xw);
  PumpFrames(10);

  // A key press, down and up.
  xvfb_->Key(xw, "space", true);
  EXPECT_TRUE(Pump([&] { return probe->spaceDowns == 1; }));
  xvfb_->Key(xw, "space", false);
  EXPECT_TRUE(Pump([&] { return probe->spaceUps == 1; }));

  // A tap at the button's centre: the window is the game's area at 1280 x 592.
  EXPECT_EQ(Screen::width, 1280);
  EXPECT_EQ(Screen::height, 592);
  xvfb_->Button(xw, 340, 296, true);
  EXPECT_TRUE(Pump([&] { return button->pressed(); }));
  xvfb_->Button(xw, 340, 296, false);
  EXPECT_TRUE(Pump([&] { return button->clickCount() == 1; }));

  // Taller than the game: bars above and below; the tap is mapped through them.
  SDL_SetWindowSize(SDL_GetWindowFromID(w->windowId()), 1000, 700);
  EXPECT_TRUE(Pump([] { return Screen::width == 1000; }));
  EXPECT_EQ(Screen::height, 463);  // 1000 / (1280 / 592), rounded
  EXPECT_EQ(w->viewport().y, (700 - 463) / 2);
  const int bx = static_cast<int>(500 - 300 * 463 / 592.0f), by = 350;
  xvfb_->Button(xw, bx, by, true);
  Pump([&] { return button->pressed(); });
  xvfb_->Button(xw, bx, by, false);
  EXPECT_TRUE(Pump([&] { return button->clickCount() == 2; }));
  // In the bar above the game nothing is hit.
  xvfb_->Button(xw, bx, 40, true);
  PumpFrames(5);
  xvfb_->Button(xw, bx, 40, false);
  PumpFrames(5);
  EXPECT_EQ(button->clickCount(), 2);

  // Typing into a focused field.
  field->Focus();
  EXPECT_TRUE(Pump([] { return SDL_IsTextInputActive() == SDL_TRUE; }));
  xvfb_->Key(xw, "a", true);
  xvfb_->Key(xw, "a", false);
  EXPECT_TRUE(Pump([&] { return field->text == "a"; })) << "\"" << field->text << "\"";

  // The close button ends the loop.
  xvfb_->Close(xw);
  EXPECT_FALSE(Pump([] { return false; }));
}

// A touch screen's fingers, as SDL delivers them: each is a pointer of its own (ids of any size
// become pointers 0, 1, 2 ...), placed from the window's normalised coordinates, so three buttons
// are held at once; the mouse SDL makes of a finger is not a second press.
TEST_F(WindowTest, FingersArePointersOfTheirOwn) {
  SdlWindow* w = OpenWindow();
  ASSERT_NE(w, nullptr) << "no window opened on " << xvfb_->display();
  struct PointerProbe : Component {
    std::vector<std::pair<int, PointerPhase>> seen;
    void Update() override {
      for (const PointerEvent& e : Input::pointerEvents()) seen.emplace_back(e.pointer, e.phase);
    }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  std::vector<Button*> buttons;
  for (float x : {-300.0f, 0.0f, 300.0f}) {
    auto* g = GameObject::Create("B" + std::to_string(static_cast<int>(x)), canvas);
    g->transform().localPosition = {x, 0, 0};
    auto* b = g->AddComponent<Button>();
    b->size = {200, 100};
    buttons.push_back(b);
  }
  ASSERT_TRUE(Pump([&] { return Screen::width == 1280 && Screen::height == 592; }));
  const uint32_t id = w->windowId();
  auto finger = [id](uint32_t type, int64_t fingerId, float canvasX) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = (640 + canvasX) / 1280;
    e.tfinger.y = 0.5f;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = id;
    SDL_PushEvent(&e);
  };
  const int64_t ids[] = {9000000000LL, 5, 77};
  finger(SDL_FINGERDOWN, ids[0], -300);
  finger(SDL_FINGERDOWN, ids[1], 0);
  finger(SDL_FINGERDOWN, ids[2], 300);
  EXPECT_TRUE(Pump(
      [&] { return buttons[0]->pressed() && buttons[1]->pressed() && buttons[2]->pressed(); }));
  const std::vector<std::pair<int, PointerPhase>> downs = {
      {0, PointerPhase::Down}, {1, PointerPhase::Down}, {2, PointerPhase::Down}};
  EXPECT_EQ(probe->seen, downs);

  // The middle finger lifts: its button is tapped, the others stay held; the mouse SDL makes of
  // a finger is ignored.
  SDL_Event synth{};
  synth.type = SDL_MOUSEBUTTONDOWN;
  synth.button.which = SDL_TOUCH_MOUSEID;
  synth.button.button = SDL_BUTTON_LEFT;
  synth.button.windowID = id;
  synth.button.x = 640;
  synth.button.y = 296;
  SDL_PushEvent(&synth);
  finger(SDL_FINGERUP, ids[1], 0);
  EXPECT_TRUE(Pump([&] { return buttons[1]->clickCount() == 1; }));
  EXPECT_TRUE(buttons[0]->pressed());
  EXPECT_TRUE(buttons[2]->pressed());
  EXPECT_EQ(probe->seen.back(), std::make_pair(1, PointerPhase::Up));
  PumpFrames(3);
  EXPECT_FALSE(buttons[1]->pressed());

  // A new finger takes the free pointer; a move follows its finger.
  finger(SDL_FINGERDOWN, 4242, 0);
  EXPECT_TRUE(Pump([&] { return buttons[1]->pressed(); }));
  EXPECT_EQ(probe->seen.back(), std::make_pair(1, PointerPhase::Down));
  finger(SDL_FINGERMOTION, ids[2], 310);
  EXPECT_TRUE(Pump([&] { return probe->seen.back() == std::make_pair(2, PointerPhase::Move); }));
  finger(SDL_FINGERUP, ids[0], -300);
  finger(SDL_FINGERUP, ids[2], 310);
  finger(SDL_FINGERUP, 4242, 0);
  EXPECT_TRUE(Pump([&] {
    return buttons[0]->clickCount() == 1 && buttons[1]->clickCount() == 2 &&
           buttons[2]->clickCount() == 1;
  }));
}

// The program itself: opens its window, and exits 0 when the window is closed.
TEST_F(WindowTest, ProgramExitsCleanlyWhenItsWindowIsClosed) {
  const std::filesystem::path program = test_support::ProgramPath();
  ASSERT_FALSE(program.empty());
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "velkara is not built next to the tests";
  const std::filesystem::path out = dir_ / "out.txt";
  std::filesystem::create_directories(dir_);
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string data = (dir_ / "data").string();
    freopen(out.c_str(), "w", stdout);
    dup2(fileno(stdout), 2);
    execl(program.c_str(), "velkara", "--data-dir", data.c_str(), "--seed", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  unsigned long xw = 0;
  // Generous limits: under a loaded parallel test run (or ASan) start-up can take seconds.
  for (int i = 0; i < 3000 && !(xw = xvfb_->FindWindow("Velkara")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(xw, 0u) << "the program opened no window";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  xvfb_->Key(xw, "space", true);
  xvfb_->Key(xw, "space", false);
  xvfb_->Close(xw);
  int status = -1;
  for (int i = 0; i < 3000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // SDL may replace its first X window while it sets up the renderer, so a close sent to
    // the first one is lost: look the window up again and ask again.
    if (i % 100 == 99) {
      if (unsigned long again = xvfb_->FindWindow("Velkara")) xw = again;
      xvfb_->Close(xw);
    }
    if (i == 2999) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the program did not end after its window was closed";
    }
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("ALSA"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("rror"), std::string::npos) << text.str();
}

}  // namespace
