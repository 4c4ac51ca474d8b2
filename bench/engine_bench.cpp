// Engine benchmarks: cloning a template and the frame step of many idle behaviours.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

class Idle : public Behaviour {
  UC_COMPONENT(Idle, Behaviour)

public:
  float speed = 1;
  Ref<Transform> target;
  std::vector<int> weights{1, 2, 3};
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("speed", speed);
    v("target", target);
    v("weights", weights);
  }
  void Update() override {}
};

// A template of 50 objects (a root and 49 below it, a few levels deep) with 100 components,
// each holding a reference into the hierarchy, as a room or an enemy would.
struct Template {
  std::vector<std::unique_ptr<GameObject>> objects;
  GameObject* root = nullptr;
  Template() {
    for (int i = 0; i < 50; ++i) {
      objects.push_back(std::make_unique<GameObject>(nullptr, "Part" + std::to_string(i)));
      if (i > 0) objects.back()->transform().SetParent(&objects[static_cast<size_t>((i - 1) / 3)]->transform(), false);
    }
    root = objects[0].get();
    for (int i = 0; i < 100; ++i) {
      auto* idle = objects[static_cast<size_t>(i % 50)]->AddComponent<Idle>();
      idle->target = &objects[static_cast<size_t>((i * 7) % 50)]->transform();
    }
  }
};

void BM_CloneTemplate50Objects100Components(benchmark::State& state) {
  Template templateObject;
  World world;
  for (auto _ : state) {
    GameObject* copy = world.Instantiate(*templateObject.root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.Destroy(*copy);
    world.RunFrame(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CloneTemplate50Objects100Components)->Unit(benchmark::kMicrosecond);

void BM_FrameOf1000IdleBehaviours(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) world.CreateObject("Idle" + std::to_string(i))->AddComponent<Idle>();
  world.RunFrame(16'666'667);  // everything has started
  for (auto _ : state) world.RunFrame(16'666'667);
}
BENCHMARK(BM_FrameOf1000IdleBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
