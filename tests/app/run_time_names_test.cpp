#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";
const std::string kGame = UC_BINARY_DIR "/app/undercroft";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the first `from` in `file` with `to`; false when the file does not hold it.
bool ReplaceOnce(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return true;
}

struct Typo {
  const char* what;
  const char* file;  // under content/
  const char* from;
  const char* to;
  const char* said;  // what the validator prints for it, file, object path, field and suggestion
};

// A copy of the shipped content with one name mistyped, for each typo in turn: the validator refuses
// it with the file, the object path, the field and the nearest valid name.
void ExpectEachRefused(const std::vector<Typo>& typos) {
  const fs::path base = FreshTempDir("uc_run_time_names_");
  ASSERT_FALSE(base.empty());
  for (const Typo& typo : typos) {
    SCOPED_TRACE(typo.what);
    const fs::path content = base / "content";
    fs::remove_all(content);
    fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
    ASSERT_TRUE(ReplaceOnce(content / typo.file, typo.from, typo.to)) << typo.file << " holds no " << typo.from;

    ProcessResult check = RunProcess(kValidator, {"--content", content.string()});
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.out.find(typo.said), std::string::npos) << check.output;
    EXPECT_NE(check.out.find("content has 1 error"), std::string::npos) << check.output;
  }
  fs::remove_all(base);
}

// Names the loader alone would accept, met by the game only when the call fires.
TEST(RunTimeNames, AnOperationCalledByNameThatNoReceiverDeclaresIsRefused) {
  ExpectEachRefused({
      {"an operation an enemy's swing clip calls", "animation/enemies/cultist_melee.json",
       R"("operation": "DoMeleeAttack")", R"("operation": "DoMeleAttack")",
       "content/animation/enemies/cultist_melee.json: events[2].operation: no behaviour of the object playing the clip "
       "has an operation \"DoMeleAttack\" (played by \"Cultist\" of content/templates/enemies/cultist.json) (did you "
       "mean \"DoMeleeAttack\"?)"},
      {"a shop button's operation", "templates/ui/weapon_shop.json", R"("operation": "PreviousPage")",
       R"("operation": "PreviousPagex")",
       "content/templates/ui/weapon_shop.json: WeaponShop/WeaponMenu/Previous/Button.onClick[0].operation: no ListPager "
       "of \"WeaponShop/WeaponMenu/List\" has an operation \"PreviousPagex\" (did you mean \"PreviousPage\"?)"},
      {"a button of a scene's own menu", "scenes/spawn_room.json", R"("operation": "ContinuePressed")",
       R"("operation": "ContinuePresed")",
       "content/scenes/spawn_room.json: MainMenu/ButtonGroup/CONTINUE/Button.onClick[0].operation: no MenuMain of "
       "\"MainMenu\" has an operation \"ContinuePresed\" (did you mean \"ContinuePressed\"?)"},
      {"a slider's operation", "templates/ui/menus/options.json", R"("operation": "SensitivityChanged")",
       R"("operation": "SensitivityChange")",
       "content/templates/ui/menus/options.json: Options/Panel/Sensitivity/Slider.onValueChanged[0].operation: no "
       "MyOptionsMenu of \"Options\" has an operation \"SensitivityChange\" (did you mean \"SensitivityChanged\"?)"},
      {"a toggle's operation", "templates/ui/menus/options.json", R"("operation": "ToggleSound")",
       R"("operation": "ToggleSoud")",
       "content/templates/ui/menus/options.json: Options/Panel/Sound/Toggle.onValueChanged[0].operation: no "
       "MyOptionsMenu of \"Options\" has an operation \"ToggleSoud\" (did you mean \"ToggleSound\"?)"},
      {"a slider bound to an operation that cannot take its value", "templates/ui/menus/options.json",
       R"("operation": "SensitivityChanged")", R"("operation": "SelectControlScheme")",
       "content/templates/ui/menus/options.json: Options/Panel/Sensitivity/Slider.onValueChanged[0]: "
       "MyOptionsMenu.SelectControlScheme takes a bool, but the widget passes a float and the binding gives no argument of its "
       "own"},
      {"a button's argument of the wrong kind", "templates/ui/upgrade_shop.json",
       R"("operation": "SetSkillToIncrease", "intArgument": 3)", R"("operation": "SetSkillToIncrease", "textArgument": "3")",
       ".onClick[0]: UpgradeShop.SetSkillToIncrease takes an int, but the binding gives textArgument"},
      {"a rig button's bound component", "templates/ui/hud.json", R"("component": "OtherUI", "operation": "WeaponSelectPressed")",
       R"("component": "OtherUl", "operation": "WeaponSelectPressed")",
       "content/templates/ui/hud.json: HUD/OtherUI/RigButtonBinding.onPressed[0].component: no OtherUl on "
       "\"HUD/OtherUI\" (did you mean \"OtherUI\"?)"},
      {"an object's own operation", "templates/ui/hud.json", R"("component": "GameObject", "operation": "SetActive")",
       R"("component": "GameObject", "operation": "SetActiv")",
       "content/templates/ui/hud.json: HUD/OtherUI/RigButtonBinding.onPressed[1].operation: an object's own operation "
       "is \"SetActive\", not \"SetActiv\" (did you mean \"SetActive\"?)"},
  });
}

// A part a clip moves is met only when the clip plays (and then silently); the names of fields are
// met as they load.
TEST(RunTimeNames, APartAClipMovesAndTheNamesFieldsHoldAreResolved) {
  ExpectEachRefused({
      {"a part a clip moves", "animation/enemies/bone_colossus_melee.json", R"("path": "Body/Arm")",
       R"("path": "Body/Arn")",
       "content/animation/enemies/bone_colossus_melee.json: curves[0].path: no part \"Body/Arn\" under the object "
       "playing the clip (played by \"BoneColossus\" of content/templates/enemies/bosses/bone_colossus.json) (did you "
       "mean \"Body/Arm\"?)"},
      {"the scene the game starts in", "project.json", R"("firstScene": "SpawnRoom")", R"("firstScene": "SpawnRom")",
       "content/project.json: firstScene: the first scene \"SpawnRom\" is not listed in \"scenes\" (did you mean "
       "\"SpawnRoom\"?)"},
      {"an object's tag", "templates/enemies/enemy_base.json", R"("tag": "Enemy")", R"("tag": "Enemmy")",
       "content/templates/enemies/enemy_base.json: EnemyBase: tag \"Enemmy\" is not in project.json (did you mean "
       "\"Enemy\"?)"},
      {"an object's layer", "templates/enemies/enemy_base.json", R"("layer": "Enemy")", R"("layer": "Enemi")",
       "content/templates/enemies/enemy_base.json: EnemyBase: layer \"Enemi\" is not in project.json (did you mean "
       "\"Enemy\"?)"},
      {"a template a field names", "templates/enemies/husk.json", R"("template": "fx/bone_shard")",
       R"("template": "fx/bone_shrad")",
       "content/templates/enemies/husk.json: Husk/EnemyDamageHandler.goreBit: template \"fx/bone_shrad\" not found (looked "
       "for content/templates/fx/bone_shrad.json) (did you mean \"fx/bone_shard\"?)"},

  });
}

// The game runs the validator's check before it starts: the same typo keeps it from starting, named
// the same way, before any frame runs.
TEST(RunTimeNames, TheGameRefusesWhatTheValidatorRefuses) {
  const fs::path base = FreshTempDir("uc_run_time_names_game_");
  ASSERT_FALSE(base.empty());
  const fs::path content = base / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  ASSERT_TRUE(ReplaceOnce(content / "templates/ui/weapon_shop.json", R"("operation": "PreviousPage")",
                          R"("operation": "PreviousPagex")"));
  ProcessResult run = RunProcess(kGame, {"--headless", "--frames", "2", "--content", content.string(), "--data-dir",
                                         (base / "data").string()},
                                 {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.err.find("WeaponShop/WeaponMenu/Previous/Button.onClick[0].operation: no ListPager"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.out.find("ran 2 frames"), std::string::npos) << run.output;
  fs::remove_all(base);
}

// Content that is nothing but a template name tens of thousands of characters long: the validator
// names the problem and ends, as with any other bad name.
TEST(RunTimeNames, AHugeTemplateNameIsReportedNotACrash) {
  const fs::path base = FreshTempDir("uc_run_time_names_long_");
  ASSERT_FALSE(base.empty());
  const fs::path content = base / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  const std::string name = "props/" + std::string(50'000, 'b');
  std::ofstream(content / "templates" / "zz_long.json") << R"({"children": [{"template": ")" << name << R"("}]})";
  ProcessResult check = RunProcess(kValidator, {"--content", content.string()});
  EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 2000);
  EXPECT_NE(check.out.find("content/templates/zz_long.json: "), std::string::npos) << check.output.substr(0, 2000);
  EXPECT_NE(check.out.find("content has 1 error"), std::string::npos) << check.output.substr(0, 2000);
  fs::remove_all(base);
}

}  // namespace
