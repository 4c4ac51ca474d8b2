#include "game/flow/settings_x.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::SettingsStore;
using game::SettingsX;

struct Case {
  const char* stored;        // what the key holds, for the failure message
  std::optional<int> value;  // nullopt: the key is absent
  bool withoutDefault;       // GetBool(name)
  bool defaultFalse;         // GetBool(name, false)
  bool defaultTrue;          // GetBool(name, true)
};

// Only an int of exactly 1 is true; a present key never reads as the default.
TEST(SettingsXTest, GetBoolTable) {
  const Case cases[] = {
      {"absent", std::nullopt, false, false, true},
      {"1", 1, true, true, true},
      {"0", 0, false, false, false},
      {"2", 2, false, false, false},
      {"-1", -1, false, false, false},
  };
  for (const Case& c : cases) {
    auto settings = SettingsStore::OpenInMemory();
    if (c.value) settings->SetInt("Flag", *c.value);
    EXPECT_EQ(SettingsX::GetBool(*settings, "Flag"), c.withoutDefault) << c.stored;
    EXPECT_EQ(SettingsX::GetBool(*settings, "Flag", false), c.defaultFalse) << c.stored;
    EXPECT_EQ(SettingsX::GetBool(*settings, "Flag", true), c.defaultTrue) << c.stored;
  }
}

TEST(SettingsXTest, KeyOfAnotherTypeIsPresentAndFalse) {
  auto settings = SettingsStore::OpenInMemory();
  settings->SetFloat("Flag", 1.0f);
  EXPECT_FALSE(SettingsX::GetBool(*settings, "Flag", true));
  settings->SetString("Flag", "1");
  EXPECT_FALSE(SettingsX::GetBool(*settings, "Flag", true));
}

TEST(SettingsXTest, SetBoolStoresOneAndZero) {
  auto settings = SettingsStore::OpenInMemory();
  SettingsX::SetBool(*settings, "On", true);
  SettingsX::SetBool(*settings, "Off", false);
  EXPECT_EQ(settings->GetInt("On", -1), 1);
  EXPECT_EQ(settings->GetInt("Off", -1), 0);
  EXPECT_TRUE(SettingsX::GetBool(*settings, "On"));
  EXPECT_FALSE(SettingsX::GetBool(*settings, "Off", true));
}

}  // namespace
