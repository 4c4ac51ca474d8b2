/*
 * Runs a table of templates through game::FillWeaponStats and compares the whole returned text, so
 * a placeholder left standing and a stray change to other text both fail.
 */
#include <gtest/gtest.h>

#include "game/progression/weapon_stats.h"

namespace {

TEST(WeaponStats, PlaceholdersAreFilledAndAnythingElseIsLeftAsWritten) {
  game::WeaponStats stats;
  stats.damage = 6;
  stats.pellets = 8;
  stats.rounds = 8;
  struct Case {
    const char* text;
    game::WeaponStats stats;
    const char* filled;
  };
  game::WeaponStats endless = stats;
  endless.endless = true;
  game::WeaponStats fractional = stats;
  // 7.5 keeps its decimal in the filled text, while the damage of 6 above prints without any.
  fractional.damage = 7.5f;
  const Case cases[] = {
      {"{pellets} pellets: Damage {damage} x {pellets}\nShells {rounds}", stats, "8 pellets: Damage 6 x 8\nShells 8"},
      {"Rounds {rounds}", endless, "Rounds unlimited"},
      {"Damage {damage}", fractional, "Damage 7.5"},
      {"{unknown} {damage", stats, "{unknown} {damage"},
      {"", stats, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::FillWeaponStats(c.text, c.stats), c.filled) << c.text;
}

}  // namespace
