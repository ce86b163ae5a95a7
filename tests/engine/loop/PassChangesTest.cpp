// What a change made during a pass does to the rest of that pass: components run in creation
// order, and one switched on ahead of the pass's place runs in the same pass, one behind it in the
// next frame; one switched off, destroyed or deactivated ahead of the place does not run.

#include <functional>

#include "EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Shared log that the bodies below append to and the tests compare, order included. Being global,
// it outlives a test, so it must be cleared before each stretch of frames that is to be checked
// alone.
std::vector<std::string> gPassEvents;

// Logs each callback as "id:what@frame", then runs the hook a test has set. The entry is written
// before the hook runs, so a body's own line comes ahead of anything its change brings about.
struct Actor : Component {
  std::string id;
  std::function<void()> onUpdate;  // run once, in the frame `actAt`
  std::function<void()> onStart;
  // -1 matches no frame the tests run, so onUpdate stays idle until a test names a frame.
  int actAt = -1;
  explicit Actor(std::string i) : id(std::move(i)) {}
  void Note(const char* what) {
    gPassEvents.push_back(id + ":" + what + "@" + std::to_string(Time::frameCount));
  }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    // Update runs every frame, so without the frame check the change would be made again in the
    // next one; the case that adds a component would then add a second.
    if (Time::frameCount == actAt && onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("Late"); }
};

// Only a body for the fixed step.
struct Stepper : Component {
  std::string id;
  explicit Stepper(std::string i) : id(std::move(i)) {}
  // A frame may hold no fixed step: six frames give five steps, so the stamps can skip a frame
  // number.
  void FixedUpdate() override {
    gPassEvents.push_back(id + ":Fixed@" + std::to_string(Time::frameCount));
  }
};

// Keeps the entries that end in the suffix. Passing "@6" with its "@" matters, since a bare "6"
// would also match frame 16. The size check comes first because the unsigned subtraction after it
// would wrap for an entry shorter than the suffix.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::string& suffix) {
  std::vector<std::string> out;
  for (const std::string& e : all)
    if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e);
  return out;
}

}  // namespace

class PassChangesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gPassEvents.clear();
  }
};

// The change is made from b, the middle of three, so a stands for what the pass has gone by and c
// for what is still ahead. The expected lists cover both the Update and the LateUpdate pass, as a
// change too late for the first can still be in time for the second.
TEST_F(PassChangesTest, AChangeDuringUpdateReachesOnlyWhatIsStillAhead) {
  struct Scene {
    Actor* a;
    Actor* b;
    Actor* c;
  };
  struct Case {
    const char* what;
    // Either function may be null, meaning nothing is done at that point; both are tested before
    // use.
    std::function<void(Scene&)> before;  // after two frames
    std::function<void(Scene&)> inB;     // in b's Update of the frame that follows
    // Compared whole and in order. When a is disabled from b, thatFrame keeps a:Update, which had
    // already run, but has no a:Late.
    std::vector<std::string> thatFrame;
    std::vector<std::string> nextFrame;
  };
  // Enabling a from b misses Update, which is past a, yet reaches LateUpdate of the same frame.
  // The added d sits on b's object but runs after c, because the order follows the creation of
  // components, not of objects; its Start comes ahead of every Update of the next frame.
  const std::vector<Case> cases = {
      {"nothing changes", nullptr, nullptr,
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
      {"a later one disabled", nullptr, [](Scene& s) { s.c->SetEnabled(false); },
       {"a:Update", "b:Update", "a:Late", "b:Late"},
       {"a:Update", "b:Update", "a:Late", "b:Late"}},
      {"an earlier one disabled", nullptr, [](Scene& s) { s.a->SetEnabled(false); },
       {"a:Update", "b:Update", "c:Update", "b:Late", "c:Late"},
       {"b:Update", "c:Update", "b:Late", "c:Late"}},
      {"a later one enabled", [](Scene& s) { s.c->SetEnabled(false); },
       [](Scene& s) { s.c->SetEnabled(true); },
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
      {"an earlier one enabled", [](Scene& s) { s.a->SetEnabled(false); },
       [](Scene& s) { s.a->SetEnabled(true); },
       {"b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
      {"a later object activated", [](Scene& s) { s.c->gameObject()->SetActive(false); },
       [](Scene& s) { s.c->gameObject()->SetActive(true); },
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
      {"a later object deactivated", nullptr,
       [](Scene& s) { s.c->gameObject()->SetActive(false); },
       {"a:Update", "b:Update", "a:Late", "b:Late"},
       {"a:Update", "b:Update", "a:Late", "b:Late"}},
      {"a later object destroyed", nullptr, [](Scene& s) { Destroy(s.c->gameObject()); },
       {"a:Update", "b:Update", "a:Late", "b:Late"},
       {"a:Update", "b:Update", "a:Late", "b:Late"}},
      {"its own object switched off and on again", nullptr,
       [](Scene& s) {
         // Off and on inside b's own Update must neither run b a second time nor move it behind c.
         s.b->gameObject()->SetActive(false);
         s.b->gameObject()->SetActive(true);
       },
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
      {"a new one added: it starts next frame, then runs",
       nullptr,
       [](Scene& s) { s.b->gameObject()->AddComponent<Actor>("d"); },
       {"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"},
       {"d:Start", "a:Update", "b:Update", "c:Update", "d:Update", "a:Late",
        "b:Late", "c:Late", "d:Late"}},
  };
  // Drops the frame stamp, so one expected list serves both rounds: the change falls in frame 3
  // without settling and in frame 6 with it.
  auto plain = [] {
    std::vector<std::string> out;
    for (const std::string& e : gPassEvents) out.push_back(e.substr(0, e.find('@')));
    return out;
  };
  // Each case right after the earlier change, and again with frames between them (what was
  // switched off has then left the pass lists altogether).
  for (int settle : {0, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (settle ? ", some frames after the setting" : ""));
      // Each case needs a fresh engine, or the objects of the case before would add their own
      // entries.
      Engine::Reset();
      // A braced list is evaluated left to right, so the components are made as a, b, c. The
      // expected lists rest on that order.
      Scene s{GameObject::Create("a")->AddComponent<Actor>("a"),
              GameObject::Create("b")->AddComponent<Actor>("b"),
              GameObject::Create("c")->AddComponent<Actor>("c")};
      // Gets the Start calls out of the way, so the compared frames hold only Update and
      // LateUpdate.
      Engine::RunFrames(2);
      if (c.before) c.before(s);
      Engine::RunFrames(settle);
      // Set after the settling frames, so that it names the very next Step: with a count of 2
      // here, b acts in frame 3.
      s.b->actAt = Time::frameCount + 1;
      // The references to c and s hold for both steps below, which run inside this iteration.
      if (c.inB) s.b->onUpdate = [&] { c.inB(s); };
      gPassEvents.clear();
      Engine::Step();
      EXPECT_EQ(plain(), c.thatFrame);
      gPassEvents.clear();
      Engine::Step();
      EXPECT_EQ(plain(), c.nextFrame);
    }
  }
}

// Start is a pass of its own, ahead of Update. When s is made first, its Start enables w while the
// pass has yet to reach it, so w starts and updates in frame 1. When w is made first, the pass has
// gone by, so w has no entry until frame 2, where it again updates ahead of s.
TEST_F(PassChangesTest, StartReachesWhatBecomesReadyAheadOfItInTheSamePass) {
  struct Case {
    const char* what;
    bool waiterFirst;  // the disabled component was made before the one that enables it
    std::vector<std::string> expected;  // two frames, LateUpdate left out
  };
  const Case cases[] = {
      {"enabled by an earlier one's Start: starts in the same pass", false,
       {"s:Start@1", "w:Start@1", "s:Update@1", "w:Update@1", "s:Update@2", "w:Update@2"}},
      {"enabled by a later one's Start: starts next frame", true,
       {"s:Start@1", "s:Update@1", "w:Start@2", "w:Update@2", "s:Update@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also starts the frame count over, which the stamps @1 and @2 in both cases depend on.
    Engine::Reset();
    gPassEvents.clear();
    Actor* waiter = nullptr;
    // Creation order is the only difference between the cases; everything after it is the same.
    if (c.waiterFirst) waiter = GameObject::Create("w")->AddComponent<Actor>("w");
    Actor* starter = GameObject::Create("s")->AddComponent<Actor>("s");
    if (!c.waiterFirst) waiter = GameObject::Create("w")->AddComponent<Actor>("w");
    // Done before any frame has run, so w cannot have started by itself.
    waiter->SetEnabled(false);
    starter->onStart = [waiter] { waiter->SetEnabled(true); };
    Engine::RunFrames(2);
    std::vector<std::string> seen;
    for (const std::string& e : gPassEvents)
      if (e.find(":Late") == std::string::npos) seen.push_back(e);
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(PassChangesTest, AStartedComponentWaitsWhileInactiveAndStartsOnceWhenActive) {
  // Made under an inactive parent: no Start, no Update, however many frames pass.
  auto* parent = GameObject::Create("parent");
  // Switched off before the child is made, so the component has not been active for a moment. Only
  // the parent's state holds it back; the child itself is never switched off.
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  Actor* a = child->AddComponent<Actor>("a");
  Engine::RunFrames(30);
  EXPECT_TRUE(gPassEvents.empty());
  parent->SetActive(true);
  // Thirty frames have passed, so Start comes in frame 31, together with the first Update and
  // LateUpdate.
  Engine::RunFrames(1);
  EXPECT_EQ(gPassEvents, (std::vector<std::string>{"a:Start@31", "a:Update@31", "a:Late@31"}));
  gPassEvents.clear();
  // Neither the component's switch nor the parent's brings a second Start, and toggling between
  // frames costs no Update: frame 32 holds just the two usual entries.
  a->SetEnabled(false);
  a->SetEnabled(true);
  parent->SetActive(false);
  parent->SetActive(true);
  Engine::RunFrames(1);
  EXPECT_EQ(gPassEvents, (std::vector<std::string>{"a:Update@32", "a:Late@32"}));
}

TEST_F(PassChangesTest, FixedStepsRunOnlyEnabledBodiesInCreationOrder) {
  Stepper* first = GameObject::Create("f")->AddComponent<Stepper>("f");
  GameObject::Create("g")->AddComponent<Stepper>("g");
  // With steps of 0.02 s and frames of 1/60 s, a step falls due every 1.2 frames; the fifth lands
  // in frame 6, which therefore holds one entry from f and one from g.
  Engine::RunFrames(6);  // 0.1 s: five fixed steps
  EXPECT_EQ(Only(gPassEvents, "@6").size(), 2u);
  const auto all = gPassEvents;
  ASSERT_EQ(all.size() % 2, 0u);
  // Entries come in pairs, f then g, because a step reaches every body before the next step
  // begins. Writing i + 1 < size keeps the bound right for an empty log too, where size - 1 would
  // wrap.
  for (size_t i = 0; i + 1 < all.size(); i += 2) {
    EXPECT_EQ(all[i].substr(0, 2), "f:");
    EXPECT_EQ(all[i + 1].substr(0, 2), "g:");
  }
  gPassEvents.clear();
  first->SetEnabled(false);
  Engine::RunFrames(6);
  for (const std::string& e : gPassEvents) EXPECT_EQ(e.substr(0, 2), "g:") << e;
  gPassEvents.clear();
  first->SetEnabled(true);
  Engine::RunFrames(6);
  // Enabled last, f still runs ahead of g: it returns to its creation place, not to the end.
  // front() needs a log with entries, which the steps in these six frames supply.
  EXPECT_EQ(gPassEvents.front().substr(0, 2), "f:");
}

namespace {

// Bodies reached three ways: an override the frame calls directly, one it can only reach through
// the virtual call (private), and one inherited from a script base, overridden again lower down.
struct PublicBody : Component {
  std::string id;
  explicit PublicBody(std::string i) : id(std::move(i)) {}
  void Update() override { gPassEvents.push_back(id + ":public"); }
};
// Access is checked on the type the call is made through, so a private override still runs when
// called as a Component. This is also the one body here with a LateUpdate.
class PrivateBody : public Component {
 public:
  explicit PrivateBody(std::string i) : id(std::move(i)) {}

 private:
  std::string id;
  void Update() override { gPassEvents.push_back(id + ":private"); }
  void LateUpdate() override { gPassEvents.push_back(id + ":private-late"); }
};
struct BaseBody : Component {
  std::string id;
  explicit BaseBody(std::string i) : id(std::move(i)) {}
  void Update() override { gPassEvents.push_back(id + ":base"); }
};
// Takes over both the constructor and Update, so it logs ":base" under its own id.
struct InheritsBody : BaseBody {
  using BaseBody::BaseBody;
};
struct ReplacesBody : BaseBody {
  using BaseBody::BaseBody;
  void Update() override { gPassEvents.push_back(id + ":replaced"); }
};
// Overrides nothing, so it must leave no gap or entry between its neighbours 2 and 3.
struct NoBody : Component {
  int frames = 0;
};

}  // namespace

// The ids number the logging components in creation order across both objects, so a right order
// reads 1 to 5, followed by 1 and 5 for LateUpdate.
TEST_F(PassChangesTest, EveryKindOfBodyRunsItsOwnCodeInCreationOrder) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<PrivateBody>("1");
  a->AddComponent<PublicBody>("2");
  a->AddComponent<NoBody>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<InheritsBody>("3");
  b->AddComponent<ReplacesBody>("4");
  auto* late = b->AddComponent<PrivateBody>("5");
  Engine::RunFrames(1);
  EXPECT_EQ(gPassEvents, (std::vector<std::string>{"1:private", "2:public", "3:base", "4:replaced",
                                               "5:private", "1:private-late", "5:private-late"}));
  // Switched off and on again, each keeps its own body and its place.
  late->SetEnabled(false);
  // Takes out 1 and 2 through their object, while 5 goes by its own switch. What is left has no
  // LateUpdate, so the frame ends after 4.
  a->SetActive(false);
  gPassEvents.clear();
  Engine::RunFrames(1);
  EXPECT_EQ(gPassEvents, (std::vector<std::string>{"3:base", "4:replaced"}));
  a->SetActive(true);
  late->SetEnabled(true);
  gPassEvents.clear();
  Engine::RunFrames(1);
  EXPECT_EQ(gPassEvents, (std::vector<std::string>{"1:private", "2:public", "3:base", "4:replaced",
                                               "5:private", "1:private-late", "5:private-late"}));
}
