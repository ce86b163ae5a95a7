// Lifecycle order, build deferral, destruction, handles, persistence and scene loads.

#include "EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Shared by every Recorder and outlives each test, so the fixture empties it before a test starts.
std::vector<std::string> gEvents;

struct Recorder : Component {
  std::string id;
  // Read in Awake, so the recorded event tells whether the field was set before or after Awake
  // ran.
  int configured = 0;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  void Note(const char* what) { gEvents.push_back(id + ":" + what); }
  void Awake() override { Note(configured ? "Awake(configured)" : "Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// "The first copy survives": later copies remove themselves in Awake.
struct Keeper : Component {
  // Static, so it outlives scenes and worlds; OnDestroy has to clear it or it would dangle.
  static inline Keeper* instance = nullptr;
  void Awake() override {
    if (instance && instance != this) {
      Destroy(gameObject());
      // A later copy must leave before the lines below, or it would replace the first one and be
      // kept across loads itself.
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    // A removed copy gets OnDestroy too, and without this test it would wipe the pointer to the
    // survivor.
    if (instance == this) instance = nullptr;
  }
};
}  // namespace

class ObjectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes after the base set-up, so events recorded during that are dropped as well.
    gEvents.clear();
  }
};

TEST_F(ObjectsTest, LifecycleRunsInOrderAndUpdatesFollowCreationOrder) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject::Create("b")->AddComponent<Recorder>("b");
  Engine::RunFrames(2);
  // Awake and OnEnable run together for each object, but both Starts come before the first Update,
  // and the second frame has no Start.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                               "a:Start", "b:Start", "a:Update", "b:Update",
                                               "a:Update", "b:Update"}));
}

TEST_F(ObjectsTest, BuildDefersAwakeUntilFieldsAreSet) {
  // A prefab is a function that builds the object. Instantiate holds Awake back until it returns,
  // so configured, set after AddComponent, is already 1.
  Prefab prefab = [] {
    auto* g = GameObject::Create("Coin");
    auto* r = g->AddComponent<Recorder>("coin");
    r->configured = 1;
    return g;
  };
  GameObject* copy = Instantiate(prefab, {3, 1, 0});
  EXPECT_EQ(copy->name, "Coin(Clone)");
  EXPECT_EQ(copy->transform().position(), Vec3(3, 1, 0));
  EXPECT_EQ(gEvents.front(), "coin:Awake(configured)");
}

TEST_F(ObjectsTest, DeactivationDisablesAndStopsRoutinesButKeepsInvokes) {
  struct R : Recorder {
    using Recorder::Recorder;
    int ticks = 0, invoked = 0;
    Routine Loop() {
      // Has no end of its own, so ticks stops growing only if deactivation stops the routine.
      for (;;) {
        ++ticks;
        co_await NextFrame{};
      }
    }
  };
  auto* g = GameObject::Create("g");
  auto* r = g->AddComponent<R>("g");
  r->StartCoroutine(r->Loop());
  // Due after 0.1 s, or 6 frames. The object is switched off after 3, so the call can only come
  // while it is inactive.
  r->Invoke("later", [r] { ++r->invoked; }, 0.1f);
  Engine::RunFrames(3);
  g->SetActive(false);
  int ticks = r->ticks;
  Engine::RunFrames(10);
  EXPECT_EQ(r->ticks, ticks);
  EXPECT_EQ(r->invoked, 1);
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "g:OnDisable"), gEvents.end());
  gEvents.clear();
  g->SetActive(true);
  // Waking again brings OnEnable alone: Awake is not repeated.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"g:OnEnable"}));
}

TEST_F(ObjectsTest, InactiveChildWakesWhenActivated) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  // Must come before AddComponent, as an active object would wake the component at once.
  child->SetActive(false);
  child->AddComponent<Recorder>("child");
  EXPECT_TRUE(gEvents.empty());
  // The parent goes off first, so activating the child changes its own flag but does not yet make
  // it active in the tree.
  parent->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(gEvents.empty());  // parent still inactive
  parent->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
}

TEST_F(ObjectsTest, DestroyIsDeferredButHandlesReadNullAtOnce) {
  auto* g = GameObject::Create("enemy");
  auto* child = GameObject::Create("part", g);
  auto* r = g->AddComponent<Recorder>("enemy");
  Handle<GameObject> hg(g), hchild(child);
  Handle<Recorder> hr(r);
  // Lets Start and Update run first, so that after the clear the list can hold teardown events
  // only.
  Engine::Step();
  gEvents.clear();
  Destroy(g);
  // The handles of the object, its child and its component all read null at once, though the
  // objects themselves stay until the end of the frame.
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hchild);
  EXPECT_EQ(hr.get(), nullptr);
  EXPECT_TRUE(gEvents.empty());  // callbacks at the end of the frame
  EXPECT_EQ(World::Get().Find("enemy"), nullptr);
  Engine::Step();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"enemy:OnDisable", "enemy:OnDestroy"}));
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(ObjectsTest, DelayedDestroyWaitsGameTime) {
  auto* g = GameObject::Create("fx");
  Handle<GameObject> h(g);
  Destroy(g, 0.5f);
  // Half a second is 30 frames, so the object must live through the 29th and be gone after the
  // 30th.
  Engine::RunFrames(29);
  EXPECT_TRUE(h);
  Engine::RunFrames(1);
  EXPECT_FALSE(h);
}

TEST_F(ObjectsTest, FindByTagSeesActiveObjectsOnly) {
  auto* a = GameObject::Create("a");
  a->tag = "Player";
  auto* b = GameObject::Create("b");
  b->tag = "Player";
  b->SetActive(false);
  EXPECT_EQ(World::Get().FindWithTag("Player"), a);
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("Player").size(), 1u);
  Destroy(a);
  // b still has the tag, but it is inactive, so nothing is found once a is destroyed.
  EXPECT_EQ(World::Get().FindWithTag("Player"), nullptr);
}

TEST_F(ObjectsTest, SceneLoadAtEndOfFrameKeepsTheFirstPersistentCopy) {
  int builds = 0;
  // The builder runs on every load and makes a new keeper each time, which is what puts the second
  // copy up against the first.
  SceneManager::Register("One", [&] {
    ++builds;
    GameObject::Create("keeper")->AddComponent<Keeper>();
    GameObject::Create("local");
  });
  SceneManager::LoadSceneNow("One");
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene("One");
  EXPECT_EQ(SceneManager::activeSceneName(), "One");
  EXPECT_NE(World::Get().Find("local"), nullptr);  // still the old scene this frame
  Engine::Step();
  // The load comes at the end of the first step, and the extra keeper's own Destroy is deferred
  // too, so a second step lets it finish before the count.
  Engine::Step();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Keeper::instance, first);
  int keepers = 0, locals = 0;
  for (GameObject* g : World::Get().objects()) {
    keepers += g->name == "keeper";
    locals += g->name == "local";
  }
  EXPECT_EQ(keepers, 1);
  // The old "local" went with its scene and the new build made another; two would mean the old
  // scene was not cleared.
  EXPECT_EQ(locals, 1);
  SceneManager::LoadScene("Nope");
  EXPECT_TRUE(Log::Contains("no scene named \"Nope\""));
}

TEST_F(ObjectsTest, TransformsComposeThroughParents) {
  auto* p = GameObject::Create("p");
  p->transform().localPosition = {10, 0, 0};
  p->transform().localScale = {2, 2, 1};
  p->transform().localRotationZ = 90;
  auto* c = GameObject::Create("c", p);
  c->transform().localPosition = {1, 0, 0};
  // Scale, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2)
  // and moves to (10, 2).
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // With true the world placement is kept, so the parent's effect passes into the local values: y
  // becomes 2 and the scale 2.
  c->transform().SetParent(nullptr, true);
  EXPECT_NEAR(c->transform().localPosition.y, 2, 1e-5);
  EXPECT_NEAR(c->transform().localScale.x, 2, 1e-5);
}
