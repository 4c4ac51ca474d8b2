/*
 * Fills a type registry with the component and asset classes of the game and of the layers below
 * it. The one function first hands the registry to the framework, rig and service layers, then
 * adds the game's own classes to the same registry, one line per class. It returns nothing and has
 * no branches, so each call makes the same registrations in the same order. A class needs both its
 * header included above and a line in the function; the header alone registers nothing.
 */
#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "framework/register_framework_types.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/charge_ai.h"
#include "game/ai/custom_obstacle.h"
#include "game/ai/cyclops.h"
#include "game/ai/fly_obstacle.h"
#include "game/ai/flying_shooting_ai.h"
#include "game/ai/leapin_enemy_ai.h"
#include "game/ai/leaping_melee_enemy.h"
#include "game/ai/melee_ai.h"
#include "game/ai/ranged_melee_leap_ai.h"
#include "game/ai/shoot_ai.h"
#include "game/ai/shoot_and_melee_ai.h"
#include "game/ai/stationary_shooting_enemy_ai.h"
#include "game/ai/strafe_shoot_ai.h"
#include "game/attacks/balistic_projectile.h"
#include "game/attacks/balistic_throw.h"
#include "game/attacks/charge_attack.h"
#include "game/attacks/fireball.h"
#include "game/attacks/laser_shot.h"
#include "game/attacks/melee_animation_events.h"
#include "game/attacks/melee_attack.h"
#include "game/attacks/projectile_attack.h"
#include "game/attacks/shuriken.h"
#include "game/attacks/shuriken_throw.h"
#include "game/attacks/spread_shot_projectile_attack.h"
#include "game/effects/aspect_ratio_setter.h"
#include "game/effects/bob.h"
#include "game/effects/disabler.h"
#include "game/effects/mesh_combiner.h"
#include "game/effects/orbit_around_target.h"
#include "game/effects/particle_disabler.h"
#include "game/effects/particle_sound.h"
#include "game/effects/play_sounds.h"
#include "game/effects/random_scale.h"
#include "game/effects/rotate.h"
#include "game/effects/timed_pooler.h"
#include "game/effects/wind_up_glow.h"
#include "game/dungeon/dungeon_map.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"
#include "game/encounters/boss_damage_handler.h"
#include "game/encounters/boss_fight_initialize.h"
#include "game/encounters/boss_health.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/encounters/enemy_counter.h"
#include "game/encounters/enemy_set.h"
#include "game/encounters/enemy_spawner.h"
#include "game/encounters/lava_damage.h"
#include "game/flow/choose_floor_menu.h"
#include "game/flow/floor_anouncement.h"
#include "game/flow/game_manager.h"
#include "game/flow/portal.h"
#include "game/flow/player_singleton.h"
#include "game/flow/return.h"
#include "game/flow/rune_description.h"
#include "game/flow/run_summary_screen.h"
#include "game/flow/powerup_screen.h"
#include "game/flow/held_runes.h"
#include "game/flow/offering_menu.h"
#include "game/flow/reward_ad_shop.h"
#include "game/flow/resume_on_close.h"
#include "game/flow/touch_rig_singleton.h"
#include "game/loot/ammo_to_give.h"
#include "game/loot/fountain.h"
#include "game/loot/pickup.h"
#include "game/loot/random_spawn.h"
#include "game/loot/spawnable_pickups.h"
#include "game/menus/game_play_tutorial.h"
#include "game/menus/menu_functions.h"
#include "game/menus/menu_main.h"
#include "game/menus/key_bindings_menu.h"
#include "game/menus/my_options_menu.h"
#include "game/menus/my_pause_menu.h"
#include "game/menus/pause.h"
#include "game/menus/policy_menu.h"
#include "game/player/apply_skill_points.h"
#include "game/player/fp_rifle_reloader.h"
#include "game/player/fp_weapon_shooter_extended.h"
#include "game/player/grenade.h"
#include "game/player/message_board.h"
#include "game/player/modify_bullet_damage.h"
#include "game/player/muzzle_flash_fix.h"
#include "game/player/my_fp_controler.h"
#include "game/player/my_player_damage_handler.h"
#include "game/player/my_weapon_switcher.h"
#include "game/player/other_ui.h"
#include "game/player/player_projectile.h"
#include "game/player/progression_bar.h"
#include "game/player/rig_button_binding.h"
#include "game/player/simple_weapon_selection.h"
#include "game/player/sniper_script.h"
#include "game/player/touch_input_bridge.h"
#include "game/player/ultra_speed_animation_modifier.h"
#include "game/player/ultra_speed_modifier.h"
#include "game/player/weapon_selector.h"
#include "game/progression/equip_menu.h"
#include "game/progression/level_up.h"
#include "game/progression/list_pager.h"
#include "game/progression/skill_effect_text.h"
#include "game/progression/upgrade_shop.h"
#include "game/progression/weapon_icons.h"
#include "game/progression/weapon_selection.h"
#include "game/progression/weapon_shop.h"
#include "game/progression/weapon_type_item_pair_dictionary.h"
#include "game/progression/weapon_type_sprite_pairs.h"
#include "rig/register_rig_types.h"
#include "services/register_service_types.h"

namespace game {

// The base of a class decides which call it gets. Classes declared with UC_COMPONENT on a
// Behaviour, such as WeaponShop, go through AddComponent; classes declared with UC_ASSET on a
// DataAsset, such as WeaponIcons, go through AddAsset. When a class changes its base, its line
// here has to change with it.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  // The layers the game stands on, so one call registers all that content may name above the engine.
  fw::RegisterFrameworkTypes(registry);
  // The lower layers each list their own types, so a new rig or service class belongs in that
  // layer's function and needs no line here.
  rig::RegisterRigTypes(registry);
  services::RegisterServiceTypes(registry);
  // Game flow
  registry.AddComponent<GameManager>();
  // The group headings sort the list for the reader and have no effect on the calls; a new class
  // goes under the subject it belongs to.
  registry.AddComponent<PlayerSingleton>();
  registry.AddComponent<TouchRigSingleton>();
  registry.AddComponent<RuneDescription>();
  registry.AddComponent<PowerupScreen>();
  registry.AddComponent<HeldRunes>();
  registry.AddComponent<OfferingMenu>();
  registry.AddComponent<RewardAdShop>();
  registry.AddComponent<ResumeOnClose>();
  registry.AddComponent<Portal>();
  registry.AddComponent<Return>();
  registry.AddComponent<ChooseFloorMenu>();
  registry.AddComponent<FloorAnouncement>();
  registry.AddComponent<RunSummaryScreen>();
  // Menus and the tutorial
  registry.AddComponent<MenuMain>();
  registry.AddComponent<MyOptionsMenu>();
  registry.AddComponent<KeyBindingsMenu>();
  registry.AddComponent<MyPauseMenu>();
  registry.AddComponent<Pause>();
  registry.AddComponent<MenuFunctions>();
  registry.AddComponent<PolicyMenu>();
  registry.AddComponent<GamePlayTutorial>();
  // Dungeon
  registry.AddComponent<DungeonMap>();
  registry.AddComponent<SlidingDoor>();
  // Encounters
  registry.AddComponent<Area>();
  registry.AddComponent<EnemyDamageHandler>();
  // An asset among components: the groups follow the subject, not the kind, so check the call on
  // each line when moving or copying one.
  registry.AddAsset<EnemySet>();
  registry.AddComponent<BossFightInitialize>();
  registry.AddComponent<BossHealth>();
  registry.AddComponent<BossDamageHandler>();
  registry.AddComponent<EnemySpawner>();
  registry.AddComponent<EnemyCounter>();
  registry.AddComponent<LavaDamage>();
  // Pickups and loot
  registry.AddAsset<AmmoToGive>();
  // The loot group mixes both kinds as well: the assets come first, and the components start at
  // Pickup.
  registry.AddAsset<HowMuchForPickup>();
  registry.AddAsset<SpawnablePickups>();
  registry.AddComponent<Pickup>();
  registry.AddComponent<RandomSpawn>();
  registry.AddComponent<Fountain>();
  // Player and HUD
  registry.AddComponent<MyFpControler>();
  registry.AddComponent<MyPlayerDamageHandler>();
  registry.AddComponent<TouchInputBridge>();
  registry.AddComponent<OtherUI>();
  registry.AddComponent<MessageBoard>();
  registry.AddComponent<ProgressionBar>();
  registry.AddComponent<RigButtonBinding>();
  registry.AddComponent<ApplySkillPoints>();
  // Weapon selection and the player's weapons
  registry.AddComponent<MyWeaponSwitcher>();
  registry.AddComponent<WeaponSelector>();
  registry.AddComponent<SimpleWeaponSelection>();
  registry.AddComponent<FPWeaponShooter_Extended>();
  registry.AddComponent<FPRifleReloader>();
  // The weapon shop depends on this class and on Grenade below: for a projectile without a bullet,
  // weapon_stats.cpp finds either component on it and follows its explosion object to get the
  // {damage} number.
  registry.AddComponent<PlayerProjectile>();
  registry.AddComponent<Grenade>();
  registry.AddComponent<SniperScript>();
  registry.AddComponent<MuzzleFlashFix>();
  registry.AddComponent<ModifyBulletDamage>();
  registry.AddComponent<UltraSpeedModifier>();
  registry.AddComponent<UltraSpeedAnimationModifier>();
  // Skills, the weapon shop and the loadout
  registry.AddComponent<UpgradeShop>();
  // The loadout and skill classes are independent lines; UpgradeShop, for one, keeps the chosen
  // skill and price itself and refers to its panels as plain game objects.
  registry.AddComponent<LevelUp>();
  registry.AddComponent<SkillEffectText>();
  registry.AddComponent<WeaponShop>();
  // WeaponShop works through this component: it collects the pages below its own object by this
  // type, and reads the weapon, picture, description and price from the page on show. A page
  // without it is passed over and leaves the earlier choice in place.
  registry.AddComponent<WeaponSelection>();
  // WeaponShop holds this panel as a plain game object and only switches it on or off, so the two
  // classes do not include each other's headers in the shop's code.
  registry.AddComponent<EquipMenu>();
  registry.AddComponent<ListPager>();
  // Keyed by the item type's name as a string, unlike the two assets below, which are keyed by the
  // WeaponTypes value.
  registry.AddAsset<WeaponIcons>();
  // GameManager's weaponDictionary gives the shop its map from weapon type to item type, from
  // which the bank behind {rounds} is taken. The WeaponTypeItemPair entries have no line of their
  // own; they are reached through the asset's weaponTypeItemPairs field.
  registry.AddAsset<WeaponTypeItemPairDictionary>();
  // Easy to mix up with the asset above: both name their members weaponTypeItemPairs and
  // weaponIconsDictionary, but this one maps a weapon type to a picture and that one to an item
  // type.
  registry.AddAsset<WeaponTypeSpritePairs>();
  // Enemy AI
  registry.AddComponent<AIStateMachine>();
  registry.AddComponent<MeleeAI>();
  registry.AddComponent<ShootAI>();
  registry.AddComponent<ShootAndMeleeAI>();
  registry.AddComponent<ChargeAI>();
  // The template argument has to match the class name exactly as its header declares it, unusual
  // spellings included, as with BalisticThrow and MyFpControler. Content may refer to types by
  // name, so a rename reaches further than this line.
  registry.AddComponent<LeapinEnemyAI>();
  registry.AddComponent<RangedMeleeLeapAI>();
  registry.AddComponent<FlyingShootingAI>();
  registry.AddComponent<StationaryShootingEnemyAI>();
  registry.AddComponent<StrafeShootAI>();
  registry.AddComponent<LeapingMeleeEnemy>();
  registry.AddComponent<Cyclops>();
  registry.AddComponent<CustomObstacle>();
  registry.AddComponent<FlyObstacle>();
  // Enemy attacks
  registry.AddComponent<MeleeAnimationEvents>();
  registry.AddComponent<MeleeAttack>();
  registry.AddComponent<ChargeAttack>();
  registry.AddComponent<Fireball>();
  registry.AddComponent<BalisticThrow>();
  registry.AddComponent<BalisticProjectile>();
  registry.AddComponent<LaserShot>();
  registry.AddComponent<ProjectileAttack>();
  registry.AddComponent<SpreadShotProjectileAttack>();
  registry.AddComponent<ShurikenThrow>();
  registry.AddComponent<Shuriken>();
  // Scene effects
  registry.AddComponent<AspectRatioSetter>();
  registry.AddComponent<Bob>();
  registry.AddComponent<Disabler>();
  registry.AddComponent<MeshCombiner>();
  registry.AddComponent<OrbitAroundTarget>();
  registry.AddComponent<ParticleDisabler>();
  registry.AddComponent<ParticleSound>();
  registry.AddComponent<PlaySounds>();
  registry.AddComponent<RandomScale>();
  registry.AddComponent<Rotate>();
  registry.AddComponent<WindUpGlow>();
  registry.AddComponent<TimedPooler>();
}

}  // namespace game
