// undercroft-validate: loads every content file (scenes, templates, assets) and lists every
// problem, one per line, so a content change can be checked before the game runs it.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/content_location.h"
#include "engine/content/content_library.h"
#include "engine/content/field_loader.h"
#include "engine/core/type_registry.h"
#include "engine/reflect/field_list.h"
#include "game/register_game_types.h"

namespace {

constexpr const char* kUsage =
    "usage: undercroft-validate [--content DIR] [--types]\n"
    "  Loads every scene, template and asset of the content folder and lists every problem.\n"
    "  --content DIR   the content folder to check (default: the installed one beside the program, else " UC_CONTENT_DIR ")\n"
    "  --types         list every component and asset type content may name, with its fields\n"
    "  --help          this text\n"
    "Exit status: 0 when the content has no problem, 1 when it has, 2 for a bad command line.\n";

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void PrintFields(const std::vector<engine::FieldEntry>& fields) {
  for (const engine::FieldEntry& f : fields) {
    if (f.flags & engine::kFieldState) continue;  // run-time state is not written in content
    std::cout << "  " << f.name << ": " << f.type->name;
    if (f.range) std::cout << ", " << engine::DescribeRange(*f.range);
    std::cout << "\n";
  }
}

// What a modder may write, straight from the types' own declarations.
void PrintTypes() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  std::cout << "components:\n";
  for (const std::string& name : registry.ComponentNames()) {
    std::cout << name << "\n";
    PrintFields(engine::ListFields(*registry.CreateComponent(name)));
  }
  std::cout << "assets:\n";
  for (const std::string& name : registry.AssetNames()) {
    std::cout << name << "\n";
    PrintFields(engine::ListFields(*registry.CreateAsset(name)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = app::DefaultContentDir();
  bool listTypes = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--types") {
      listTypes = true;
    } else if (arg == "--content") {
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
        std::cerr << "undercroft-validate: --content needs a folder\n" << kUsage;
        return 2;
      }
      contentDir = argv[++i];
    } else if (arg.starts_with("--content=")) {
      contentDir = std::string(arg.substr(10));
      if (contentDir.empty()) {
        std::cerr << "undercroft-validate: --content needs a folder\n" << kUsage;
        return 2;
      }
    } else {
      std::cerr << "undercroft-validate: unknown argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
  }

  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  if (listTypes) {
    PrintTypes();
    return 0;
  }

  std::vector<engine::ContentError> errors;
  std::unique_ptr<engine::ContentLibrary> library = engine::ContentLibrary::Open(contentDir, errors);
  engine::ContentLibrary::Counts counts;
  if (library) {
    std::vector<engine::ContentError> more = library->ValidateAll();
    errors.insert(errors.end(), more.begin(), more.end());
    counts = library->counts();
  }
  for (const engine::ContentError& e : errors) std::cout << e.ToString() << "\n";

  const std::string checked = Plural(counts.scenes, "scene", "scenes") + ", " +
                              Plural(counts.templates, "template", "templates") + ", " +
                              Plural(counts.assets, "asset", "assets");
  if (errors.empty()) {
    std::cout << "content OK: " << checked << "\n";
    return 0;
  }
  std::cout << "content has " << Plural(errors.size(), "error", "errors") << " (checked " << checked << " in "
            << contentDir << ")\n";
  return 1;
}
