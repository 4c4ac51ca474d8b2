/*
 * Compares the scene, layer and tag names the code declares with those the project defines and
 * returns an error for each one missing, scenes first, then layers, then tags. An empty result
 * means all were found.
 */
#include "app/code_name_check.h"

#include <string>

#include "engine/content/content_library.h"
#include "engine/content/suggestion.h"

namespace app {

std::vector<engine::ContentError> CheckNamesUsedByCode(const engine::ContentLibrary& content,
                                                       const engine::TypeRegistry::NamesUsedByCode& names) {
  std::vector<engine::ContentError> errors;
  const std::string file = content.DisplayPath("project.json");
  const engine::ProjectSettings& project = content.project();
  auto missing = [&](const char* field, const std::string& what, const std::string& name,
                     const std::vector<std::string>& defined) {
    errors.push_back({file, field,
                      "the game " + what + " \"" + name + "\", which \"" + field + "\" does not define" +
                          engine::DidYouMean(name, defined)});
  };
  const std::vector<std::string> scenes = content.sceneNames();
  for (const std::string& scene : names.scenes) {
    if (!content.HasScene(scene)) missing("scenes", "loads the scene", scene, scenes);
  }
  // Unnamed layers are dropped from the suggestions only: "Default", "", "Enemy" offers Default
  // and Enemy, while the lookup below still uses the project's full list.
  std::vector<std::string> layers;
  for (const std::string& layer : project.layers) {
    if (!layer.empty()) layers.push_back(layer);
  }
  for (const std::string& layer : names.layers) {
    // Only a negative result means not found; 0 is a layer like the others.
    if (project.NameToLayer(layer) < 0) missing("layers", "looks up the layer", layer, layers);
  }
  for (const std::string& tag : names.tags) {
    if (!project.HasTag(tag)) missing("tags", "looks up the tag", tag, project.tags);
  }
  return errors;
}

}  // namespace app
