#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "game/common/enums.h"

namespace game {

struct EnemySpawnWithWeight {
  static constexpr const char* kTypeName = "EnemySpawnWithWeight";
  int weight = 1;
  engine::Ref<engine::GameObject> enemy;  // a template
  EnemyType enemyType = EnemyType::Ground;
  void Fields(engine::FieldVisitor& v) {
    v("weight", weight, engine::Range(0, 1000000));
    v("enemy", enemy);
    v("enemyType", enemyType);
  }
};

// A named set of enemy kinds with their weights and how each moves, for whatever calls enemies in.
class EnemySet : public engine::DataAsset {
  UC_ASSET(EnemySet, engine::DataAsset, "data")

public:
  std::vector<EnemySpawnWithWeight> enemySet;
  void Fields(engine::FieldVisitor& v) override { v("enemySet", enemySet); }
  // An empty set, or an entry that names no enemy, is a problem of the asset.
  void OnEnable() override {
    ClearProblems();
    if (enemySet.empty()) ReportProblem("enemySet", "the set names no enemy");
    for (size_t i = 0; i < enemySet.size(); ++i) {
      if (!enemySet[i].enemy) ReportProblem("enemySet[" + std::to_string(i) + "].enemy", "names no enemy template");
    }
  }
};

// Where a spawner brings one enemy in, and which.
struct EnemySpawn {
  static constexpr const char* kTypeName = "EnemySpawn";
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::GameObject> enemyType;  // a template
  void Fields(engine::FieldVisitor& v) {
    v("spawnPoint", spawnPoint);
    v("enemyType", enemyType);
  }
};

}  // namespace game
