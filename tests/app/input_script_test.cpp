/*
 * Checks how a text script of input events is parsed, refused, loaded from disk and played into
 * the rig. Parse takes the text, a label that prefixes its errors and a string for the error; a
 * result that tests false is a refusal, and the string then tells why. Load is given only paths it
 * must refuse. The last test hands a parsed script to a World frame by frame, GiveFrame before
 * RunFrame each time, and reads the outcome from the rig::Controls of that same world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_script.h"
#include "engine/core/world.h"
#include "rig/controls.h"
#include "support/fresh_temp_dir.h"

namespace {

using app::InputEvent;
using app::InputScript;

TEST(InputScript, ReadsEveryKindOfEventWithNamesThatHoldSpaces) {
  std::string error;
  auto script = InputScript::Parse(
      "# fire, then look and walk\n"
      "\n"
      "30 press Attack\n"
      "  31   release Attack  \r\n"
      "60 axis Horizontal -1\n"
      "61 motion Mouse X 2.5\n"
      "90 click MainMenu/NEW GAME\n"
      "91 click Options/Volume at 0.25 1\n"
      "92 click Sign at the door\n",
      "script.txt", error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events();
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].frame, 30u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Press);
  EXPECT_EQ(e[0].name, "Attack");
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].kind, InputEvent::Kind::Release);
  EXPECT_EQ(e[1].name, "Attack") << "spaces and a carriage return around it are not part of it";
  EXPECT_EQ(e[2].kind, InputEvent::Kind::Axis);
  EXPECT_EQ(e[2].value, -1.0f);
  EXPECT_EQ(e[3].kind, InputEvent::Kind::Motion);
  EXPECT_EQ(e[3].name, "Mouse X");
  EXPECT_EQ(e[3].value, 2.5f);
  EXPECT_EQ(e[4].kind, InputEvent::Kind::Click);
  EXPECT_EQ(e[4].name, "MainMenu/NEW GAME");
  EXPECT_FALSE(e[4].at) << "a click without a point lands at the centre";
  EXPECT_EQ(e[5].name, "Options/Volume");
  // ASSERT rather than EXPECT, since the next two lines dereference the point.
  ASSERT_TRUE(e[5].at);
  EXPECT_EQ(e[5].at->x, 0.25f);
  EXPECT_EQ(e[5].at->y, 1.0f);
  EXPECT_EQ(e[6].name, "Sign at the door") << "words after \"at\" that are not a point belong to the name";
}

TEST(InputScript, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Some cases turn on one detail. "5 motion 2" reads its last word as the number, which leaves no
  // name. 1e39 is a proper number but lies beyond a float's range, about 3.4e38. "attack" fails
  // because names are matched with their case, and "Horizontal" because an axis is no button.
  const Case cases[] = {
      {"ten press Attack", "s.txt:1: expected a frame number from 1 up, got \"ten\""},
      {"0 press Attack", "s.txt:1: expected a frame number from 1 up"},
      {"-3 press Attack", "s.txt:1: expected a frame number from 1 up"},
      {"99999999999999999999999 press Attack", "s.txt:1: expected a frame number"},
      {"5 press Attack\n4 release Attack", "s.txt:2: frame 4 comes after frame 5: frames never go back"},
      {"# ok\n5 jump Attack", "s.txt:2: unknown event \"jump\" (expected press, release, axis, motion, click, key, keydown or keyup)"},
      {"5", "s.txt:1: the frame has no event"},
      {"5 press", "s.txt:1: a name is missing"},
      {"5 axis Horizontal", "s.txt:1: axis needs a name and a number"},
      {"5 axis Horizontal fast", "s.txt:1: expected a number at the end of the line, got \"fast\""},
      {"5 axis Horizontal nan", "s.txt:1: expected a number at the end of the line"},
      {"5 axis Horizontal 1e39", "s.txt:1: expected a number at the end of the line"},
      {"5 motion 2", "s.txt:1: motion needs a name and a number"},
      {"5 press At\x01tack", "s.txt:1: the name holds a control character"},
      {"1 press Attack\n2 press NoSuchButton", "s.txt:2: no button named \"NoSuchButton\" (buttons: Attack, Zoom,"},
      {"5 release attack", "s.txt:1: no button named \"attack\""},
      {"5 press Horizontal", "s.txt:1: no button named \"Horizontal\""},
      {"5 axis Sideways 1", "s.txt:1: no axis named \"Sideways\" (axes: Horizontal, Vertical, Mouse X, Mouse Y)"},
      {"5 motion Mouse Z 2", "s.txt:1: no axis named \"Mouse Z\""},
      {"5 click Options/Volume at 1.5 0.5", "s.txt:1: a click's point lies within its widget"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
    // rfind from position 0 can match only at the very start, so each expected text is a prefix.
    // The list of buttons may therefore grow after "Attack, Zoom," without breaking its case.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Parse("1 press " + std::string(300, 'A'), "s.txt", error));
  EXPECT_NE(error.find("longer than 256"), std::string::npos) << error;
}

TEST(InputScript, AFileTooLargeOrNotTextIsRefusedBeforeItIsRead) {
  const auto dir = testing_support::FreshTempDir("uc_inputs_");
  // One byte past the limit. The temporary stream closes at the end of the statement, so the file
  // is complete before Load opens it.
  std::ofstream(dir / "big.txt") << std::string(InputScript::kMaxFileBytes + 1, '#');
  // The length is given because a plain C string would end at the first zero byte; ten characters
  // of text and two zeros make 12.
  std::ofstream(dir / "binary.txt") << std::string("1 press A\n\0\0", 12);
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir / "big.txt", error));
  EXPECT_NE(error.find("at most 1048576 bytes"), std::string::npos) << error;
  EXPECT_FALSE(InputScript::Load(dir / "binary.txt", error));
  EXPECT_NE(error.find("not a text file"), std::string::npos) << error;
  EXPECT_FALSE(InputScript::Load(dir / "missing.txt", error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  EXPECT_FALSE(InputScript::Load(dir, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << "a folder is no script: " << error;
  std::filesystem::remove_all(dir);
}

TEST(InputScript, EventsReachTheRigJustBeforeTheirFrame) {
  std::string error;
  auto script = InputScript::Parse("2 press Attack\n2 axis Vertical 0.5\n3 release Attack\n", "s", error);
  ASSERT_TRUE(script) << error;
  engine::World world;
  std::ostringstream err;
  rig::Controls& rig = rig::Controls::Of(world);
  for (uint64_t frame = 1; frame <= 3; ++frame) {
    // The order matters: the events of frame 2 must be in the rig before that frame runs, or
    // GetButtonDown would not be true within it.
    script->GiveFrame(world, frame, {1280, 720}, err);
    world.RunFrame(16'666'667);
    if (frame == 1) {
      EXPECT_FALSE(rig.GetButton("Attack"));
    } else if (frame == 2) {
      EXPECT_TRUE(rig.GetButtonDown("Attack")) << "pressed in frame 2 itself";
      EXPECT_EQ(rig.GetAxis("Vertical"), 0.5f);
    } else {
      EXPECT_TRUE(rig.GetButtonUp("Attack"));
    }
  }
  EXPECT_EQ(script->eventsLeft(), 0u);
  EXPECT_TRUE(err.str().empty()) << err.str();
}

}  // namespace
