/*
 * Checks how an inventory holds unit banks, loose units and plain items, first with item types
 * made in code and then with types and a player loaded from content files. The early tests give
 * items to a bare object and look at counts and return values. The later ones share a fixture that
 * opens the content library, and end with a loaded scene in which the player reloads and shoots,
 * so the counts also pass through the weapon code.
 */
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "framework/register_framework_types.h"
#include "player_fixture.h"

namespace {

using namespace fwtest;

TEST(Inventory, UnitBanksTakeUnitsUpToTheirCapacity) {
  PlayerWorld w;
  auto* inventory = w.world.CreateObject("Pack")->AddComponent<fw::Inventory>();
  AssetRef<fw::ItemType> pistol = BankType("weapons/Pistol", 12);
  ASSERT_TRUE(inventory->TryGiveUnitBank(pistol, 9));
  fw::ItemInstance* bank = inventory->GetUnitBank("Pistol");
  ASSERT_NE(bank, nullptr) << "an item type is named after its file, folders left out";
  EXPECT_EQ(bank->capacity(), 12);

  // 9 + 5 would be 14, so the bank stops at 12 and still reports success: a partial fill counts as
  // taken.
  EXPECT_TRUE(bank->TryGiveUnits(5));
  EXPECT_EQ(bank->count, 12) << "adding units fills up to the capacity";
  EXPECT_FALSE(bank->TryGiveUnits(1)) << "a full bank takes no more";
  EXPECT_FALSE(bank->TryGiveUnits(0));
  // Asking for more than the bank holds takes nothing, which is why the 12 units are still there
  // for the next call.
  EXPECT_FALSE(bank->TryRemoveUnits(13));
  EXPECT_TRUE(bank->TryRemoveUnits(12));
  EXPECT_EQ(bank->count, 0);

  EXPECT_FALSE(inventory->TryGiveUnitBank(pistol, 3)) << "a weapon is carried once";
  EXPECT_FALSE(inventory->TryGiveUnitBank(AssetRef<fw::ItemType>(Units("Rounds")), 3)) << "loose units are no bank";
  EXPECT_TRUE(inventory->TryGiveUnitBank(BankType("Shotgun01", 8), 20));
  EXPECT_EQ(inventory->GetUnitBank("Shotgun01")->count, 20) << "a bank may be given more than its capacity";
  // A negative amount does not refuse the bank; it arrives with a count of zero.
  EXPECT_TRUE(inventory->TryGiveUnitBank(BankType("Revolver", 6), -4));
  EXPECT_EQ(inventory->GetUnitBank("Revolver")->count, 0);
}

TEST(Inventory, AnEndlessBankFiresWithoutEmptying) {
  PlayerWorld w;
  auto* inventory = w.world.CreateObject("Pack")->AddComponent<fw::Inventory>();
  AssetRef<fw::ItemType> laser = BankType("LaserPistol", 999);
  // The flag belongs to the bank type, not to the base type the reference holds. A cast to a
  // reference throws if the type is something else, so a wrong type cannot go unnoticed.
  dynamic_cast<fw::UnitBankType&>(*laser).endless = true;
  ASSERT_TRUE(inventory->TryGiveUnitBank(laser, 2));
  fw::ItemInstance* bank = inventory->GetUnitBank("LaserPistol");
  for (int shot = 0; shot < 5000; ++shot) ASSERT_TRUE(bank->TryRemoveUnits(1)) << "shot " << shot;
  EXPECT_EQ(bank->count, 2);
  EXPECT_FALSE(bank->TryRemoveUnits(3)) << "it still fires only what it holds at once";
}

TEST(Inventory, GivesItemsInOrderAndCountsLooseUnits) {
  PlayerWorld w;
  auto* inventory = w.world.CreateObject("Pack")->AddComponent<fw::Inventory>();
  auto rounds = Units("Rounds");
  // Shares ownership with rounds, so the counts asked for below with *rounds concern the very type
  // object that was given.
  AssetRef<fw::ItemType> roundsRef{std::shared_ptr<fw::ItemType>(rounds)};
  auto key = std::make_shared<fw::ItemType>();
  key->SetAssetName("Key");
  EXPECT_TRUE(inventory->TryGiveItem(BankType("Shotgun01", 8)));
  EXPECT_TRUE(inventory->TryGiveItem(roundsRef));
  EXPECT_TRUE(inventory->TryGiveUnits(roundsRef, 4));
  EXPECT_TRUE(inventory->TryGiveItem(AssetRef<fw::ItemType>(key)));
  EXPECT_TRUE(inventory->TryGiveItem(BankType("LaserPistol", 50)));

  EXPECT_EQ(inventory->GetUnitBank("Shotgun01")->count, 8) << "a weapon given as an item comes full";
  EXPECT_EQ(inventory->GetUnitCount(*rounds), 5) << "one loose unit, then four more on the same pile";
  EXPECT_TRUE(inventory->HaveItem("Key"));
  std::vector<std::string> banks;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) banks.push_back(bank->name());
  EXPECT_EQ(banks, (std::vector<std::string>{"Shotgun01", "LaserPistol"})) << "banks in the order given";
  // Loose units behave unlike a bank here: asking for 9 of 5 removes the 5 and returns that
  // number, where a bank would refuse.
  EXPECT_EQ(inventory->TryRemoveUnits(*rounds, 9), 5);
  inventory->Clear();
  EXPECT_TRUE(inventory->items.empty());
}

// A content author adds an item type as a file under items/, and a player template names it.
class ContentPlayer : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs again for each test of the fixture, so registering the same types in the global
    // registry must bear repeating.
    RegisterEngineTypes(TypeRegistry::Global());
    fw::RegisterFrameworkTypes(TypeRegistry::Global());
    library = ContentLibrary::Open(UC_SOURCE_DIR "/tests/framework/data/content", errors);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use library
    // without a null check. The message tests for an empty list first because front() needs an
    // element.
    ASSERT_NE(library, nullptr) << (errors.empty() ? "" : errors.front().ToString());
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  }
  std::vector<ContentError> errors;
  std::unique_ptr<ContentLibrary> library;
};

TEST_F(ContentPlayer, ItemTypesLoadFromTheirFilesAndRefuseBadNumbers) {
  auto pistol = library->GetAsset<fw::UnitBankType>("weapons/Pistol", errors);
  ASSERT_NE(pistol, nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(pistol->name(), "Pistol");
  EXPECT_EQ(pistol->capacity, 12);
  ASSERT_TRUE(pistol->unitType);
  EXPECT_EQ(pistol->unitType->name(), "PistolRounds");

  // The list was empty until here, so the single error counted next comes from this load.
  library->GetAsset<fw::UnitBankType>("broken/NegativeCapacity", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].ToString().find("capacity"), std::string::npos) << errors[0].ToString();
}

TEST_F(ContentPlayer, APlayerFromContentStandsArmedAndShoots) {
  WorldOptions options;
  options.seed = 2;
  // A plain pointer: the fixture owns the library and outlives the world, which is local to the
  // test.
  options.scenes = library.get();
  options.project = library->project();
  World world(std::move(options));
  ASSERT_TRUE(world.LoadSceneNow("Range"));
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);

  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->controller()->isGrounded());
  EXPECT_EQ(player->currentWeaponName(), "Pistol") << "the start weapon, carried in the inventory content gave";
  EXPECT_EQ(player->currentWeaponAmmoCount(), 9);
  EXPECT_FLOAT_EQ(player->maxHealth(), 100);

  ASSERT_TRUE(player->reload.TryStart());
  for (int i = 0; i < 80; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(player->currentWeaponAmmoCount(), 12);

  player->input()->SetEnabled(false);  // the base input has no devices: it would let go of the trigger
  ASSERT_TRUE(player->attack.TryStart());
  // Four shots take the 12 rounds of the reload down to 8.
  for (int i = 0; i < 40; ++i) world.RunFrame(kFrame);  // shots at 0, 0.2, 0.4 and 0.6 s
  player->attack.Stop();
  world.RunFrame(kFrame);
  EXPECT_EQ(player->currentWeaponAmmoCount(), 8);
  GameObject* target = world.Find("Target");
  EXPECT_EQ(target, nullptr) << "four hits of 15 took the 60 of the target, which died and is hidden";
}

}  // namespace
