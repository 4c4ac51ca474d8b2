/*
 * Checks which web addresses may be opened and how they reach the opener. One implementation
 * prints accepted addresses to a stream, another starts an opener program with the address, and a
 * world holds one of them. The opener runs as a separate process, so its results can be read only
 * after waiting for it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "services/web_links.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(WebLinks, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  // The scheme must stand at the very start, in either case, and be followed by a host; spaces and
  // line breaks are refused.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"https://example.org/?q=$(id);`id`|cat&x='\"", true},  // harmless: never seen by a shell
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nline", false},
      {"-https://example.org", false},
      {"", false},
  };
  std::ostringstream out;
  services::PrintedWebLinks links(out);
  std::string expected;
  // The expected text grows only by accepted addresses, so the final comparison also shows that
  // refused ones print nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(links.Open(c.address), c.opened) << c.address;
    if (c.opened) expected += std::string("web link: ") + c.address + "\n";
  }
  EXPECT_EQ(out.str(), expected) << "headless, the address is printed instead";
}

TEST(WebLinks, TheSystemOpenerGetsTheAddressAsItsOneArgument) {
  // A stand-in for xdg-open that writes how many arguments it got and the first one.
  const fs::path dir = testing_support::FreshTempDir("uc_weblinks_");
  const fs::path opener = dir / "opener";
  const fs::path record = dir / "record";
  const fs::path canary = dir / "canary";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
  // A newly written file is not executable, and the opener is started as a program.
  fs::permissions(opener, fs::perms::owner_all);

  // ${IFS} takes the place of a space, which would get the address refused. A shell expanding this
  // text would create the canary file.
  const std::string address = "https://example.org/?a=1&b=$(touch${IFS}" + canary.string() + ");touch${IFS}" +
                              canary.string() + "'\"";
  services::SystemWebLinks links(opener.string());
  ASSERT_TRUE(links.Open(address));
  // The record is written by the child process, so reading it earlier could find it missing or
  // incomplete.
  links.WaitForOpeners();
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, address);
  EXPECT_FALSE(fs::exists(canary)) << "nothing in the address ran";

  services::SystemWebLinks missing((dir / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.org")) << "an opener that cannot start is reported";
  EXPECT_TRUE(missing.opened().empty());
  fs::remove_all(dir);
}

TEST(WebLinks, AWorldPrintsUnlessAnotherOpenerIsInstalledFirst) {
  engine::World world;
  ASSERT_TRUE(services::WebLinks::Install(world, std::make_unique<services::SystemWebLinks>()));
  EXPECT_NE(dynamic_cast<services::SystemWebLinks*>(&services::WebLinks::Of(world)), nullptr);
  // The first opener installed stays; a later Install returns false.
  EXPECT_FALSE(services::WebLinks::Install(world, std::make_unique<services::SystemWebLinks>()));
  engine::World headless;
  EXPECT_NE(dynamic_cast<services::PrintedWebLinks*>(&services::WebLinks::Of(headless)), nullptr);
}

}  // namespace
