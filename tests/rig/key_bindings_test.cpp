/*
 * Checks how key and pad bindings are read from stored text, changed and stored again. The text
 * holds one Action=Key per line; reading starts from the defaults, lets good lines replace them
 * and writes a message for each refused line. Binding a key in play takes it away from the action
 * that had it, whereas reading keeps a clash found in the text. The last test goes through the
 * world's keyboard layout, which turns a key press into a stored binding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "rig/key_bindings.h"

namespace {

using engine::SettingsStore;
using rig::KeyBindings;

// The keys this test's keyboard has: those of the defaults, and I and J.
bool Known(std::string_view key) {
  if (key == "I" || key == "J") return true;
  for (const rig::KeyAction& action : rig::KeyActions()) {
    if (std::find(action.keys.begin(), action.keys.end(), key) != action.keys.end()) return true;
  }
  return false;
}

// Puts the text under the keyboard's settings key in a fresh in-memory store and reads it back as
// stored bindings are read. Pass said to get the refusal messages; it is empty when no line was
// refused.
KeyBindings ReadText(const std::string& text, std::string* said = nullptr) {
  auto stored = SettingsStore::OpenInMemory();
  stored->SetString(rig::kKeyBindingsKey, text);
  std::ostringstream problems;
  KeyBindings bindings = KeyBindings::Read(*stored, Known, problems);
  if (said) *said = problems.str();
  return bindings;
}

TEST(KeyBindings, StoredLinesReplaceTheDefaultsOfTheirActionsOnly) {
  // The first line for an action drops its defaults and later ones add to it, so Jump ends with J
  // then Space, in the order of the lines.
  const KeyBindings bindings = ReadText("MoveForward=I\nJump=J\nJump=Space\nReload=\n");
  EXPECT_EQ(bindings.KeysOf("MoveForward"), std::vector<std::string>{"I"}) << "the arrow goes with W";
  EXPECT_EQ(bindings.KeysOf("Jump"), (std::vector<std::string>{"J", "Space"})) << "a second line adds a key";
  EXPECT_TRUE(bindings.KeysOf("Reload").empty()) << "an empty key leaves the action without one";
  EXPECT_EQ(bindings.KeysOf("MoveBack"), (std::vector<std::string>{"S", "Down"})) << "not stored: the defaults";

  // The round trip matters most for Reload: it has to come back without a key, not with its
  // default R, so an emptied action must be told apart from one that was not stored.
  auto stored = SettingsStore::OpenInMemory();
  bindings.Store(*stored);
  std::ostringstream problems;
  const KeyBindings again = KeyBindings::Read(*stored, Known, problems);
  for (const rig::KeyAction& action : rig::KeyActions()) {
    EXPECT_EQ(again.KeysOf(action.name), bindings.KeysOf(action.name)) << action.name << " survives a store";
  }
}

TEST(KeyBindings, ALineThatNamesNothingIsRefusedWithItsNameAndTheActionKeepsItsKeys) {
  const struct {
    const char* line;
    const char* named;  // what the refusal names
  } cases[] = {{"Jmp=Space", "\"Jmp\" names no action"},
               {"Jump=Spcae", "\"Spcae\" names no key"},
               {"Jump Space", "expected Action=Key"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string said;
    const KeyBindings bindings = ReadText(std::string("Reload=R\n") + c.line + "\n", &said);
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    // One newline means one message: the good line adds none.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // This holds for "Jump=Spcae" too: a refused line does not clear the defaults of the action it
    // names.
    EXPECT_EQ(bindings.KeysOf("Jump"), std::vector<std::string>{"Space"});
  }
}

TEST(KeyBindings, APadsButtonsAreBoundApartFromTheKeysAndNeverMove) {
  auto stored = SettingsStore::OpenInMemory();
  // One line is good and one names an action that pads do not bind, so accepting and refusing are
  // seen in a single read.
  stored->SetString(rig::kPadBindingsKey, "Jump=y\nMoveForward=a\n");
  std::ostringstream problems;
  const KeyBindings pad = KeyBindings::Read(*stored, nullptr, problems, rig::BindingDevice::Pad);
  EXPECT_EQ(pad.KeysOf("Jump"), std::vector<std::string>{"y"});
  EXPECT_EQ(pad.KeysOf("Reload"), std::vector<std::string>{"x"}) << "a pad's defaults";
  EXPECT_TRUE(pad.KeysOf("MoveForward").empty()) << "a pad moves by its stick";
  EXPECT_NE(problems.str().find("\"MoveForward\" names no action of a pad's buttons"), std::string::npos) << problems.str();
  // Reads the same store without naming a device, which means the keyboard, so the pad's Jump=y
  // must not show.
  EXPECT_EQ(KeyBindings::Read(*stored, nullptr, problems).KeysOf("Jump"), std::vector<std::string>{"Space"})
      << "the keyboard's bindings are its own";
  pad.Store(*stored);
  EXPECT_FALSE(stored->HasKey(rig::kKeyBindingsKey)) << "a pad's bindings are stored under their own key";
  std::ostringstream readBack;
  EXPECT_EQ(KeyBindings::Read(*stored, nullptr, readBack, rig::BindingDevice::Pad).KeysOf("Jump"), std::vector<std::string>{"y"});
  // MoveForward was refused in the first read, so storing must not write a line for it that the
  // next read would refuse again.
  EXPECT_EQ(readBack.str(), "") << "what is stored reads back without a refused line";
}

TEST(KeyBindings, AKeyTakenFromAnotherActionLeavesItWithoutAndSaysWhich) {
  KeyBindings bindings = KeyBindings::Defaults();
  // Bind returns the action that lost the key, or an empty string when the key was free.
  EXPECT_EQ(bindings.Bind("Jump", "Left Shift"), "Run");
  EXPECT_EQ(bindings.KeysOf("Run"), std::vector<std::string>{"Right Shift"}) << "Run keeps its other key";
  EXPECT_EQ(bindings.Bind("Jump", "R"), "Reload");
  EXPECT_TRUE(bindings.KeysOf("Reload").empty());
  // Bind replaces all the keys of its action, so the Left Shift bound above is gone.
  EXPECT_EQ(bindings.KeysOf("Jump"), std::vector<std::string>{"R"});
  EXPECT_EQ(bindings.Bind("Reload", "W"), "MoveForward");
  EXPECT_FALSE(bindings.SharesAKey("Reload")) << "a bind never leaves two actions on one key";

  // Unlike Bind, reading does not settle a clash: both actions keep Space and SharesAKey reports
  // each of them.
  const KeyBindings handEdited = ReadText("Jump=Space\nRun=Space\n");
  EXPECT_TRUE(handEdited.SharesAKey("Jump"));
  EXPECT_TRUE(handEdited.SharesAKey("Run"));
  EXPECT_EQ(handEdited.ActionsOf("Space"), (std::vector<std::string>{"Jump", "Run"})) << "both kept, in the screen's order";
}

TEST(KeyBindings, FireAndZoomSitOnTheMouseAndTheTriggersAndMoveAsAnyActionDoes) {
  KeyBindings keys = KeyBindings::Defaults();
  EXPECT_EQ(keys.KeysOf("Attack"), std::vector<std::string>{"Mouse Left"});
  EXPECT_EQ(keys.KeysOf("Zoom"), std::vector<std::string>{"Mouse Right"});
  EXPECT_EQ(keys.Bind("Zoom", "Mouse Left"), "Attack") << "a mouse button is taken as a key is";
  EXPECT_TRUE(keys.KeysOf("Attack").empty());
  // J was free, so nothing is displaced. Attack gets a key again while Zoom keeps the mouse button
  // it took.
  EXPECT_EQ(keys.Bind("Attack", "J"), "");
  EXPECT_FALSE(keys.SharesAKey("Zoom"));

  KeyBindings pad = KeyBindings::Defaults(rig::BindingDevice::Pad);
  EXPECT_EQ(pad.KeysOf("Attack"), std::vector<std::string>{"righttrigger"});
  EXPECT_EQ(pad.KeysOf("Zoom"), std::vector<std::string>{"lefttrigger"});
  EXPECT_EQ(pad.Bind("Jump", "righttrigger"), "Attack");
  EXPECT_EQ(pad.Bind("Attack", "a"), "") << "A was left free when the trigger took the jump";
  EXPECT_EQ(pad.KeysOf("Jump"), std::vector<std::string>{"righttrigger"});
}

TEST(KeyboardLayout, TheKeyPressedWhileListeningIsBoundAndStored) {
  engine::World world;
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(world);
  // listeningFor is still empty, so the key is dropped and nothing is written to the settings.
  layout.TakeKey(world, "J");
  EXPECT_FALSE(world.settings().HasKey(rig::kKeyBindingsKey)) << "not listening: a key binds nothing";
  layout.listeningFor = "Reload";
  // Space is Jump's default key. One call binds it to Reload, records Jump as displaced, stops
  // listening and stores the result.
  layout.TakeKey(world, "Space");
  EXPECT_TRUE(layout.listeningFor.empty());
  EXPECT_EQ(layout.displaced, "Jump");
  std::ostringstream problems;
  // Reads from the world's settings and not from the layout, which shows that the binding was
  // stored.
  EXPECT_EQ(KeyBindings::Read(world.settings(), Known, problems).KeysOf("Reload"), std::vector<std::string>{"Space"});
  EXPECT_EQ(layout.Label(rig::BindingDevice::Keyboard, "Space"), "Space") << "without a window a key's label is its name";
}

}  // namespace
