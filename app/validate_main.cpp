// undercroft-validate: loads every content file (scenes, templates, assets) and lists every
// problem, one per line, so a content change can be checked before the game runs it. It also
// tells what content may write: the type reference, one type, JSON Schemas for editors.

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_check.h"
#include "app/content_location.h"
#include "app/content_schema.h"
#include "app/flag_parser.h"
#include "app/floor_scene_check.h"
#include "app/mods.h"
#include "app/name_suggestions.h"
#include "app/type_reference.h"
#include "engine/content/content_library.h"
#include "engine/content/suggestion.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

namespace {

// The table of flags in main decides what is accepted, so a flag added or changed there has to be
// changed here too.
constexpr const char* kUsage =
    "usage: undercroft-validate [flags]\n"
    "Checks Undercroft's content: loads every scene, template and asset of the content folder and\n"
    "lists every problem with its file, object path and field.\n"
    "\n"
    "flags (--flag value and --flag=value both work):\n"
    "  --content DIR          the content folder to check (default: the one beside the program,\n"
    "                         ../share/undercroft/content; a build folder links it to the source's)\n"
    "  --mod DIR              check the content with this mod laid over it, file by file (may be\n"
    "                         repeated, later ones win); problems in a mod's files name the mod\n"
    "  --types [NAME]         list every type content may name with its fields; with NAME, that one\n"
    "                         type with its defaults, ranges and enumeration values\n"
    "  --markdown             with --types, print the type tables of content/README.md\n"
    "  --update-readme FILE   rewrite the generated type tables of FILE (content/README.md)\n"
    "  --schema DIR           write JSON Schemas of the content files into DIR, for editors\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "The game's stored settings are not read; they live in the first of --data-dir DIR (of the game),\n"
    "$UNDERCROFT_DATA_DIR, $XDG_DATA_HOME/undercroft, ~/.local/share/undercroft.\n"
    "\n"
    "exit status:\n"
    "  0   the content has no error (warnings: floors the game plays anyway), or the listing was written\n"
    "  1   the content has problems\n"
    "  2   the content folder, a type or a file named on the command line could not be used\n"
    "  64  bad command line\n";

// Only a count of exactly 1 takes the singular, so none reads as "0 errors".
std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Returns the exit status, so a caller can report and leave in one statement. The message goes to
// the error stream, while problems found in content are listed on standard output.
int Fail(const std::string& message) {
  std::cerr << "undercroft-validate: " << message << "\n";
  return 2;
}

// The new text is complete before the file is opened for writing, so a file that cannot be read or
// lacks the markers is left as it was.
int UpdateReadme(const app::TypeReference& types, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot read " + file);
  std::stringstream text;
  text << in.rdbuf();
  auto updated = app::ReplaceTypeTables(text.str(), app::TypeTablesMarkdown(types));
  if (!updated) return Fail(file + " has no generated type tables (the marker lines are missing)");
  // The same file is opened again for writing next, so the reader lets go of it first.
  in.close();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *updated;
  // Buffered text may fail only when it reaches the disk; flushing first lets the check below see
  // that failure.
  out.flush();
  if (!out) return Fail("cannot write " + file);
  std::cout << "updated the type tables of " << file << "\n";
  return 0;
}

// Gathers the errors of opening and of checking into one list, prints them, and ends with a
// summary line. Only errors decide between 0 and 1; a missing folder or unusable mods return 2
// before any content is loaded.
int Validate(const std::string& contentDir, const std::vector<std::string>& modFolders) {
  std::error_code ec;
  // With the error code argument, a path that cannot be examined counts as no folder instead of
  // throwing.
  if (!std::filesystem::is_directory(contentDir, ec)) return Fail("no content folder at " + contentDir);
  std::string problem;
  const auto mods = app::FindMods(modFolders, "", problem);
  if (!mods) return Fail(problem);
  if (!mods->empty()) std::cout << "mods laid over the content: " << app::ModsText(*mods) << "\n";
  std::vector<engine::ContentError> errors;
  std::unique_ptr<engine::ContentLibrary> library = engine::ContentLibrary::Open(contentDir, errors, app::Overlays(*mods));
  app::ContentCheck check;
  // Without a library `check` stays as constructed, and the result rests on the errors that Open
  // reported.
  if (library) {
    check = app::CheckContent(*library);
    errors.insert(errors.end(), check.errors.begin(), check.errors.end());
  }
  for (const engine::ContentError& e : errors) std::cout << e.ToString() << "\n";
  // Floors the builder plays anyway, as the game does: said, and no reason to fail.
  for (const engine::ContentError& w : check.warnings) std::cout << app::WarningLine(w) << "\n";

  const engine::ContentLibrary::Counts& counts = check.checked;
  const std::string checked = Plural(counts.scenes, "scene", "scenes") + ", " +
                              Plural(counts.templates, "template", "templates") + ", " +
                              Plural(counts.assets, "asset", "assets");
  // Warnings are only mentioned: two of them give "content OK: ... (2 warnings)" and still status
  // 0.
  const std::string warned = check.warnings.empty() ? "" : " (" + Plural(check.warnings.size(), "warning", "warnings") + ")";
  if (errors.empty()) {
    std::cout << "content OK: " << checked << warned << "\n";
    return 0;
  }
  // One error and two warnings read "content has 1 error and 2 warnings", followed by what was
  // checked and where.
  const std::string alsoWarned = check.warnings.empty() ? "" : " and " + Plural(check.warnings.size(), "warning", "warnings");
  std::cout << "content has " << Plural(errors.size(), "error", "errors") << alsoWarned << " (checked " << checked << " in "
            << contentDir << ")\n";
  return 1;
}

}  // namespace

// Each run does one job. Help and version are answered before any type is registered; after that
// the first match wins, in the order --update-readme, --schema, --types, and a plain check when
// none of them is given.
int main(int argc, char** argv) {
  using V = app::KnownFlag::Value;
  const std::vector<app::KnownFlag> flags = {
      {"--content", V::Required, "a folder"}, {"--types", V::Optional, "a type name"},
      {"--markdown"},                         {"--update-readme", V::Required, "a file"},
      {"--schema", V::Required, "a folder"},  {"--help"},
      {"--version"},                          {"--mod", V::Required, "a folder"},
  };
  std::string error;
  auto parsed = app::ParseFlags(std::vector<std::string>(argv + 1, argv + argc), flags, error);
  // This rule spans two flags, so it is tested after parsing. Dropping the parsed result sends it
  // down the same path as any other bad command line.
  if (parsed && parsed->Has("--markdown") && !parsed->Has("--types")) {
    error = std::string("--markdown goes with --types") + app::kSeeHelp;
    parsed.reset();
  }
  if (!parsed) {
    std::cerr << "undercroft-validate: " << error << "\n";
    return app::kExitBadCommandLine;
  }
  if (parsed->Has("--help")) {
    std::cout << kUsage;
    return 0;
  }
  if (parsed->Has("--version")) {
    std::cout << "undercroft-validate " UC_VERSION "\n";
    return 0;
  }

  // Collect does not read this global registry, since it fills one of its own for each layer.
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());

  if (const std::string* file = parsed->Value("--update-readme")) return UpdateReadme(app::TypeReference::Collect(), *file);
  if (const std::string* folder = parsed->Value("--schema")) {
    if (!app::WriteContentSchemas(*folder, error)) return Fail(error);
    std::cout << "wrote the content schemas into " << *folder << "\n";
    return 0;
  }
  // The name is optional: --types alone gives an empty string, which selects the whole list below.
  // With --markdown the tables are printed whole, and a name given as well is ignored.
  if (const std::string* name = parsed->Value("--types")) {
    const app::TypeReference types = app::TypeReference::Collect();
    if (parsed->Has("--markdown")) {
      std::cout << app::TypeTablesMarkdown(types);
    } else if (name->empty()) {
      app::PrintTypeList(types, std::cout);
    } else if (const app::TypeInfo* type = types.Find(*name)) {
      app::PrintType(*type, std::cout);
    } else {
      // The suggestion is drawn from components, assets and records alike, the same groups that
      // Find searches.
      return Fail("no type named \"" + *name + "\"" + engine::DidYouMean(*name, types.AllNames()));
    }
    return 0;
  }
  // The default folder is worked out only when --content is absent. Mods count only here; the jobs
  // above return without looking at --mod.
  return Validate(parsed->Value("--content") ? *parsed->Value("--content") : app::DefaultContentDir(), parsed->Values("--mod"));
}
