#include "app/content_check.h"

#include <algorithm>
#include <string>

#include "app/bound_name_check.h"
#include "app/floor_scene_check.h"
#include "app/name_suggestions.h"
#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace app {

namespace {

size_t ObjectCount(engine::GameObject& root) {
  size_t count = 0;
  std::vector<engine::Transform*> pending{&root.transform()};
  while (!pending.empty()) {
    engine::Transform* t = pending.back();
    pending.pop_back();
    ++count;
    pending.insert(pending.end(), t->children().begin(), t->children().end());
  }
  return count;
}

}  // namespace

ContentCheck CheckContent(engine::ContentLibrary& content) {
  ContentCheck result;
  // Scenes are built before every template is loaded; their problems are merged after the
  // templates', so one that a scene only repeats from a template it places is named once, there.
  BoundNameCheck inScenes(content);
  std::vector<engine::ContentError>& errors = result.errors;
  errors = content.ValidateAll([&](const std::string& file, engine::World& world) { inScenes.CheckScene(file, world); });
  result.checked = content.counts();
  // A template placed inside another holds fewer objects than the one that places it: checked
  // smallest first, a problem is named in the template that writes it.
  struct Template {
    std::string file;
    engine::GameObject* root;
    size_t objects;
  };
  std::vector<Template> templates;
  content.ForEachTemplate([&](const std::string& file, engine::GameObject& root) {
    templates.push_back({file, &root, ObjectCount(root)});
  });
  std::stable_sort(templates.begin(), templates.end(), [](const Template& a, const Template& b) { return a.objects < b.objects; });
  BoundNameCheck names(content);
  for (const Template& t : templates) names.CheckHierarchy(t.file, *t.root);
  names.Merge(inScenes);
  errors.insert(errors.end(), names.errors().begin(), names.errors().end());
  SuggestNearestNames(errors, content.root());
  result.warnings = CheckFloorScenes(content);
  return result;
}

std::string WarningLine(const engine::ContentError& warning) { return "warning: " + warning.ToString(); }

void PrintGameWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
  if (warnings.empty()) return;
  for (const std::string& w : warnings) err << "undercroft: warning: " << w << "\n";
  err << "undercroft: the floors have " << warnings.size()
      << " problem(s); they are built anyway, leaving out what they cannot use\n";
}

}  // namespace app
