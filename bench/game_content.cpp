/*
 * Builds one content library on first use and draws every world's options and every template
 * lookup from that same instance.
 */
#include "bench/game_content.h"

#include <memory>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

namespace bench {

engine::ContentLibrary& GameContent() {
  // The static's initializer runs once, on the first call, and registers the engine's and the
  // game's types before the folder is opened.
  static std::unique_ptr<engine::ContentLibrary> content = [] {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    std::vector<engine::ContentError> errors;
    return engine::ContentLibrary::Open(UC_CONTENT_DIR, errors);
  }();
  return *content;
}

engine::WorldOptions GameWorldOptions(uint64_t seed) {
  engine::WorldOptions options;
  options.seed = seed;
  options.scenes = &GameContent();
  options.project = GameContent().project();
  return options;
}

engine::GameObject* GameTemplate(const char* name) {
  std::vector<engine::ContentError> errors;
  return GameContent().GetTemplate(name, errors);
}

}  // namespace bench
