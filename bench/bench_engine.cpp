// One frame of a busy scene: 300 objects with 3 components, 100 colliders, 50 routines, 50 tweens,
// with the objects streaming past the player so there are contacts (enters and exits) in every
// stretch of the run. BM_FrameVsHandLoop runs the engine frame, a plain C++ loop doing the same
// work, and that loop reaching its Update bodies through a call per component (through a pointer,
// and as a virtual Update), side by side, and reports the medians and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr int kObjects = 300;
constexpr int kColliders = 99;  // and the player's: 100
constexpr int kRoutines = 50;
constexpr int kTweens = 50;
constexpr float kWrapAt = -20.0f;  // an object past the player comes round again
constexpr float kLoopLength = 120.0f;
constexpr float kTweenRise = 0.5f;
constexpr float kTweenSeconds = 2.0f;
constexpr float kBeatSeconds = 0.1f;

// ---- the engine scene ---------------------------------------------------------------------------

struct Mover : Component {
  float speed = 1;
  void Update() override {
    float& x = transform().localPosition.x;
    x -= speed * Time::deltaTime;
    if (x < kWrapAt) x += kLoopLength;
  }
};
struct Counter : Component {
  int n = 0;
  void Update() override { ++n; }
};
struct Pulse : Component {
  int beats = 0;
  Routine Beat() {
    for (;;) {
      ++beats;
      co_await WaitForSeconds(kBeatSeconds);
    }
  }
};
struct Toucher : Component {
  long enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D&) override { ++enters; }
  void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

Toucher* BuildScene() {
  auto* player = GameObject::Create("player");
  player->AddComponent<Rigidbody2D>();
  player->AddComponent<BoxCollider2D>(Vec2{1, 2});
  auto* toucher = player->AddComponent<Toucher>();
  for (int i = 0; i < kObjects; ++i) {
    auto* g = GameObject::Create("obj");
    g->transform().localPosition = {static_cast<float>(i % 60) * 2.0f, static_cast<float>(i / 60), 0};
    g->AddComponent<Mover>();
    g->AddComponent<Counter>();
    auto* p = g->AddComponent<Pulse>();
    if (i < kColliders) g->AddComponent<BoxCollider2D>(Vec2{1, 1});
    if (i < kRoutines) p->StartCoroutine(p->Beat());
    if (i >= 50 && i < 50 + kTweens)
      Tween::MoveY(g, g->transform().localPosition.y + kTweenRise, kTweenSeconds)
          .SetLoops(-1, LoopType::PingPong);
  }
  return toucher;
}

Toucher* OpenScene() {
  Engine::Reset();
  EngineOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "velkara-bench-engine";
  Engine::Init(o);
  Toucher* t = BuildScene();
  Engine::RunFrames(5);
  return t;
}

// The workload is the one named, or the reason it is not.
std::string SceneProblem(const Toucher& t, long entersBefore) {
  if (World::Get().ObjectCount() != kObjects + 1) return "objects were lost";
  if (Scheduler::Get().RunningCount() != kRoutines) return "routines stopped";
  if (Tween::ActiveCount() != kTweens) return "tweens stopped";
  if (t.enters <= entersBefore) return "no contact in a stretch of frames";
  return {};
}

// ---- the same work as a plain loop -------------------------------------------------------------

struct HandObject {
  float x, y;
  float speed = 1;
  int n = 0;
  // routine
  bool beating = false;
  int beats = 0;
  double beatDue = 0;
  // tween
  bool tweening = false;
  float fromY = 0, toY = 0;
  double elapsed = 0;
  bool forward = true;
  // collider
  bool collider = false;
  bool touching = false;
};

// The two Update bodies as functions, for the variant of the loop that reaches them the one way a
// component system can: a call per component, in creation order, through a pointer to the body.
using Body = void (*)(HandObject&, float);
void MoveBody(HandObject& o, float dt) {
  o.x -= o.speed * dt;
  if (o.x < kWrapAt) o.x += kLoopLength;
}
void CountBody(HandObject& o, float) { ++o.n; }

// The same two bodies as components of their own, each reached through a virtual Update in
// creation order: the loop the engine's per-component order is measured against.
struct HandComponent {
  explicit HandComponent(HandObject& o) : object(o) {}
  virtual ~HandComponent() = default;
  virtual void Update(float dt) = 0;
  HandObject& object;
};
struct HandMover final : HandComponent {
  using HandComponent::HandComponent;
  void Update(float dt) override { MoveBody(object, dt); }
};
struct HandCounter final : HandComponent {
  using HandComponent::HandComponent;
  void Update(float dt) override { CountBody(object, dt); }
};

enum class HandUpdates { Inlined, ThroughPointers, Virtual };

struct HandScene {
  std::vector<HandObject> objects;
  std::vector<std::pair<HandObject*, Body>> calls;          // ThroughPointers
  std::vector<std::unique_ptr<HandComponent>> components;   // Virtual
  HandUpdates updates = HandUpdates::Inlined;
  double time = 0, accumulator = 0;
  long enters = 0, exits = 0;

  explicit HandScene(HandUpdates how = HandUpdates::Inlined) : updates(how) {
    objects.resize(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      HandObject& o = objects[i];
      o.x = static_cast<float>(i % 60) * 2.0f;
      o.y = static_cast<float>(i / 60);
      o.collider = i < kColliders;
      o.beating = i < kRoutines;
      if (i >= 50 && i < 50 + kTweens) {
        o.tweening = true;
        o.fromY = o.y;
        o.toY = o.y + kTweenRise;
      }
    }
    for (HandObject& o : objects) {
      calls.emplace_back(&o, &MoveBody);
      calls.emplace_back(&o, &CountBody);
      components.push_back(std::make_unique<HandMover>(o));
      components.push_back(std::make_unique<HandCounter>(o));
    }
  }

  static bool Overlap(const HandObject& o) {
    // The player: a 1 x 2 box at the origin; each object: a 1 x 1 box.
    return o.x - 0.5f < 0.5f && -0.5f < o.x + 0.5f && o.y - 0.5f < 1.0f && -1.0f < o.y + 0.5f;
  }

  void Frame() {
    const float dt = static_cast<float>(Time::kFrameSeconds);
    time += Time::kFrameSeconds;
    accumulator += Time::kFrameSeconds;
    while (accumulator + 1e-9 >= Time::fixedDeltaTime) {
      accumulator -= Time::fixedDeltaTime;
      for (HandObject& o : objects) {
        if (!o.collider) continue;
        const bool now = Overlap(o);
        if (now && !o.touching) ++enters;
        if (!now && o.touching) ++exits;
        o.touching = now;
      }
    }
    if (updates == HandUpdates::Virtual) {
      for (auto& c : components) c->Update(dt);
    } else if (updates == HandUpdates::ThroughPointers) {
      for (auto& [o, body] : calls) body(*o, dt);
    } else {
      for (HandObject& o : objects) {
        o.x -= o.speed * dt;
        if (o.x < kWrapAt) o.x += kLoopLength;
        ++o.n;
      }
    }
    for (HandObject& o : objects) {
      if (!o.beating || time < o.beatDue) continue;
      ++o.beats;
      o.beatDue = time + kBeatSeconds;
    }
    for (HandObject& o : objects) {
      if (!o.tweening) continue;
      o.elapsed += dt;
      if (o.elapsed + 1e-6 >= kTweenSeconds) {
        o.elapsed = std::max(0.0, o.elapsed - kTweenSeconds);
        o.y = o.forward ? o.toY : o.fromY;
        o.forward = !o.forward;
        continue;
      }
      const float k = static_cast<float>(o.elapsed / kTweenSeconds);
      const float e = o.forward ? k : 1 - k;
      o.y = o.fromY + (o.toY - o.fromY) * e;
    }
  }
};

constexpr int kCheckEvery = 2048;

void BM_Frame(benchmark::State& state) {
  Toucher* t = OpenScene();
  long entersBefore = t->enters;
  long frames = 0;
  for (auto _ : state) {
    Engine::Step();
    if (++frames % kCheckEvery == 0) {
      if (auto why = SceneProblem(*t, entersBefore); !why.empty()) {
        state.SkipWithError(why.c_str());
        break;
      }
      entersBefore = t->enters;
    }
  }
  state.counters["objects"] = static_cast<double>(World::Get().ObjectCount());
  state.counters["enters_per_frame"] =
      frames ? static_cast<double>(t->enters) / static_cast<double>(frames) : 0;
  Engine::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_HandLoop(benchmark::State& state) {
  HandScene scene;
  for (auto _ : state) {
    scene.Frame();
    benchmark::DoNotOptimize(scene.objects.data());
  }
  state.counters["enters_per_frame"] =
      static_cast<double>(scene.enters) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Batches of engine frames, hand-loop frames, frames of the hand loop calling its Update bodies
// through pointers and frames of it calling a virtual Update per component, in turn; the medians
// of the per-frame times. `ratio` is engine / the inlined hand loop (kept for reference);
// `ratio_to_calls` is engine / the loop with the pointer calls; `ratio_to_virtual` is engine /
// the loop calling a virtual Update per component in creation order, the measure of any design
// that keeps that order (target: 1.2 or less).
void BM_FrameVsHandLoop(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 1000;
  Toucher* t = OpenScene();
  HandScene hand, viaCalls(HandUpdates::ThroughPointers), viaVirtual(HandUpdates::Virtual);
  std::vector<double> engineUs, handUs, callsUs, virtualUs;
  auto runHand = [](HandScene& scene) {
    for (int i = 0; i < kBatch; ++i) {
      scene.Frame();
      benchmark::DoNotOptimize(scene.objects.data());
    }
  };
  for (auto _ : state) {
    const long entersBefore = t->enters;
    const long handEnters = hand.enters, callEnters = viaCalls.enters,
               virtualEnters = viaVirtual.enters;
    auto a = Clock::now();
    for (int i = 0; i < kBatch; ++i) Engine::Step();
    auto b = Clock::now();
    runHand(hand);
    auto c = Clock::now();
    runHand(viaCalls);
    auto d = Clock::now();
    runHand(viaVirtual);
    auto e = Clock::now();
    if (auto why = SceneProblem(*t, entersBefore); !why.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
    if (hand.enters <= handEnters || viaCalls.enters <= callEnters ||
        viaVirtual.enters <= virtualEnters) {
      state.SkipWithError("a hand loop had no contact in a stretch of frames");
      break;
    }
    engineUs.push_back(std::chrono::duration<double, std::micro>(b - a).count() / kBatch);
    handUs.push_back(std::chrono::duration<double, std::micro>(c - b).count() / kBatch);
    callsUs.push_back(std::chrono::duration<double, std::micro>(d - c).count() / kBatch);
    virtualUs.push_back(std::chrono::duration<double, std::micro>(e - d).count() / kBatch);
  }
  const double e = Median(engineUs), h = Median(handUs), k = Median(callsUs),
               v = Median(virtualUs);
  state.counters["engine_us"] = e;
  state.counters["hand_us"] = h;
  state.counters["calls_us"] = k;
  state.counters["ratio"] = h > 0 ? e / h : 0;
  state.counters["virtual_us"] = v;
  state.counters["ratio_to_calls"] = k > 0 ? e / k : 0;
  state.counters["ratio_to_virtual"] = v > 0 ? e / v : 0;
  Engine::Reset();
}
BENCHMARK(BM_FrameVsHandLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
