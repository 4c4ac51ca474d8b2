/*
 * Builds a small world by hand, dumps it with app::DumpState and compares the JSON with what was
 * set up. The same world is dumped again unchanged, to show that the text is stable, and once more
 * after the rig's controls were used and a frame was run.
 */
#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "engine/core/world.h"
#include "engine/render_data/light.h"
#include "engine/ui/button.h"
#include "rig/controls.h"

namespace {

using namespace engine;

TEST(StateDump, WritesEveryObjectWithItsDeclaredFieldsKeptAliveOnesFirst) {
  World world;
  GameObject* hall = world.CreateObject("Hall");
  GameObject* lamp = world.CreateObject("Lamp", &hall->transform());
  lamp->SetActive(false);
  lamp->transform().SetLocalPosition({1, 2, 3});
  auto* light = lamp->AddComponent<Light>();
  light->intensity = std::numeric_limits<float>::infinity();
  auto* button = world.CreateObject("Button")->AddComponent<Button>();
  OperationBinding binding;
  // The binding holds a pointer to the lamp, a child of Hall, so the dump has to turn it into the
  // path "Hall/Lamp".
  binding.target = lamp;
  binding.operation = "SetActive";
  button->onClick.push_back(binding);
  GameObject* manager = world.CreateObject("GameManager");
  // GameManager is created last, so its first place in the dump can come only from being kept
  // alive.
  world.DontDestroyOnLoad(*manager);

  // ordered_json keeps keys in the order they were written, which the key check below relies on;
  // plain json would sort "active" before "name".
  const nlohmann::ordered_json dump = app::DumpState(world);
  const auto& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["name"], "GameManager") << "kept-alive objects come first";
  EXPECT_EQ(objects[1]["name"], "Hall");
  const auto& lampJson = objects[1]["children"][0];
  EXPECT_EQ(lampJson["name"], "Lamp");
  EXPECT_EQ(lampJson["active"], false);
  EXPECT_EQ(lampJson["components"][0]["type"], "Transform");
  EXPECT_EQ(lampJson["components"][0]["localPosition"], nlohmann::ordered_json::parse("[1.0, 2.0, 3.0]"));
  const auto& lightJson = lampJson["components"][1];
  EXPECT_EQ(lightJson["type"], "Light");
  EXPECT_EQ(lightJson["lightType"], "Point") << "enumerations by name";
  EXPECT_TRUE(lightJson["intensity"].is_null()) << "a number that is not finite is null, and the JSON stays valid";
  EXPECT_EQ(objects[2]["components"][1]["onClick"][0]["target"], "Hall/Lamp") << "references as object paths";

  std::vector<std::string> keys;
  for (const auto& [key, value] : objects[1].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "components", "children"}));
  EXPECT_EQ(app::DumpState(world).dump(), dump.dump()) << "the same state, the same text";
  EXPECT_FALSE(dump.contains("rig")) << "no rig, no rig section";

  // These calls bring the controls into use, so the check for a missing rig section has to come
  // before them.
  rig::Controls::Of(world).SetAxis("Horizontal", 1);
  rig::Controls::Of(world).PressButton("Attack");
  world.RunFrame(16'666'667);
  const nlohmann::ordered_json withRig = app::DumpState(world);
  EXPECT_EQ(withRig["rig"]["axes"]["Horizontal"], 1.0);
  EXPECT_EQ(withRig["rig"]["buttons"]["Attack"], true);
}

}  // namespace
