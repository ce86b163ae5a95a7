// One frame of a busy scene: 300 objects with 3 components, 100 colliders, 50 routines, 50 tweens.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
struct Mover : Component {
  float speed = 1;
  void Update() override { transform().localPosition.x -= speed * Time::deltaTime; }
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
      co_await WaitForSeconds(0.1f);
    }
  }
};

void BuildScene() {
  auto* player = GameObject::Create("player");
  player->AddComponent<Rigidbody2D>();
  player->AddComponent<BoxCollider2D>(Vec2{1, 2});
  for (int i = 0; i < 300; ++i) {
    auto* g = GameObject::Create("obj");
    g->transform().localPosition = {static_cast<float>(i % 60) * 2.0f, static_cast<float>(i / 60), 0};
    g->AddComponent<Mover>();
    g->AddComponent<Counter>();
    auto* p = g->AddComponent<Pulse>();
    if (i < 99) g->AddComponent<BoxCollider2D>(Vec2{1, 1});
    if (i < 50) p->StartCoroutine(p->Beat());
    if (i >= 50 && i < 100) Tween::MoveY(g, 10, 1000.0f);
  }
}
}  // namespace

static void BM_Frame(benchmark::State& state) {
  Engine::Reset();
  EngineOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "velkara-bench-engine";
  Engine::Init(o);
  BuildScene();
  Engine::RunFrames(5);
  for (auto _ : state) Engine::Step();
  state.counters["objects"] = static_cast<double>(World::Get().ObjectCount());
  Engine::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
