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
  int errors = 1;    // the lines it prints in all: a typo may break what builds on it too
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
    EXPECT_NE(check.out.find("content has " + std::to_string(typo.errors) + " error"), std::string::npos) << check.output;
  }
  fs::remove_all(base);
}

// Names the loader alone would accept, met by the game only when the call fires.
TEST(RunTimeNames, AnOperationCalledByNameThatNoReceiverDeclaresIsRefused) {
  ExpectEachRefused({
      {"an operation an enemy's swing clip calls", "animation/enemies/ghoul_melee.json",
       R"("operation": "DoMeleeAttack")", R"("operation": "DoMeleAttack")",
       "content/animation/enemies/ghoul_melee.json: events[2].operation: no behaviour of the object playing the clip "
       "has an operation \"DoMeleAttack\" (played by \"Ghoul\" of content/templates/enemies/ghoul.json) (did you "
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
      {"a part a clip moves", "animation/enemies/bone_colossus_ranged.json", R"("path": "Body/Arm")",
       R"("path": "Body/Arn")",
       "content/animation/enemies/bone_colossus_ranged.json: curves[0].path: no part \"Body/Arn\" under the object "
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

// An enemy kind's controller builds on the shared one: what it replaces or leaves out must name a
// state or clip of that base, and the clips it ends up with are checked against the kind's own
// behaviours, while a clip that several kinds share is checked against each of them.
TEST(RunTimeNames, AKindsOverrideOfTheSharedEnemyControllerIsResolvedAgainstItsBase) {
  ExpectEachRefused({
      {"a state whose clip a kind replaces", "animation/enemies/imp.json", R"("state": "RangeAttack")",
       R"("state": "RangeAtack")",
       "content/animation/enemies/imp.json: clips[2].state: the base \"enemies/enemy\" has no state \"RangeAtack\" "
       "(did you mean \"RangeAttack\"?)",
       2},  // and the imp would throw with the base's cast, which calls what an imp has not
      {"a clip of the base a kind replaces", "animation/enemies/imp.json", R"("original": "enemies/melee_heavy")",
       R"("original": "enemies/melee_haevy")",
       "content/animation/enemies/imp.json: clips[1].original: no state of the base \"enemies/enemy\" plays a clip "
       "\"enemies/melee_haevy\" (did you mean \"enemies/melee_heavy\"?)"},
      {"a state a kind leaves out", "animation/enemies/husk.json", R"("Leap")", R"("Laep")",
       "content/animation/enemies/husk.json: withoutStates[1]: the base \"enemies/enemy\" has no state \"Laep\" (did "
       "you mean \"Leap\"?)",
       2},  // and the husk would keep a leap that strikes with what it has not
      {"a base that is not a controller", "animation/enemies/imp.json", R"("controller": "enemies/enemy")",
       R"("controller": "enemies/idle")",
       "content/animation/enemies/imp.json: controller: asset \"enemies/idle\" is a AnimationClip, not a "
       "AnimatorController",
       2},  // and so it has no states to play
      {"a clip four kinds share", "animation/enemies/melee_quick.json", R"("operation": "DoMeleeAttack")",
       R"("operation": "DoMeleAttack")",
       "content/animation/enemies/melee_quick.json: events[2].operation: no behaviour of the object playing the clip "
       "has an operation \"DoMeleAttack\" (played by \"Cultist\" of content/templates/enemies/cultist.json) (did you "
       "mean \"DoMeleeAttack\"?)",
       4},  // once for each kind that plays it: the cultist, the eye, the imp and the archer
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
