#pragma once

// Small worlds for engine tests: a scene source whose scenes are built by test code, and a
// behaviour that writes what the engine calls on it into a shared log.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine::testing {

class CodeScenes : public SceneSource {
public:
  std::map<std::string, std::function<void(World&)>, std::less<>> scenes;

  bool HasScene(std::string_view name) const override { return scenes.count(name) > 0; }
  void BuildScene(std::string_view name, World& world, std::vector<ContentError>&) override {
    scenes.find(name)->second(world);
  }
};

class Recorder : public Behaviour {
  UC_COMPONENT(Recorder, Behaviour)

public:
  // What every recorder saw, in order; tests clear it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override { Write("Update"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }

private:
  void Write(const char* what) { Log().push_back(gameObject().name() + "." + what); }
};

inline constexpr int64_t kFrame60 = 16'666'667;

}  // namespace engine::testing
