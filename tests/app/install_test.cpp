// The package as a packager makes it: the tree these tests were built from, installed with
// `cmake --install` into a fresh prefix, checked with the validators distributions run, and the
// installed game started from the root folder on the content installed beside it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

constexpr const char* kAppId = "io.github.undercroft.Undercroft";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program on $PATH, or empty when there is none of that name.
fs::path FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs `program` with the root folder as its working folder, as a menu or a shell anywhere would.
ProcessResult RunFromRoot(const fs::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> shellArgs = {"-c", "cd / && exec \"$0\" \"$@\"", program.string()};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return RunProcess("/bin/sh", shellArgs);
}

// Width and height from a PNG's header; {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class InstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefix_ = FreshTempDir("undercroft-install-");
    ASSERT_FALSE(prefix_.empty());
    const ProcessResult install =
        RunProcess(UC_CMAKE_COMMAND, {"--install", UC_BINARY_DIR, "--prefix", prefix_.string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
  }
  void TearDown() override {
    std::error_code ec;
    if (!prefix_.empty()) fs::remove_all(prefix_, ec);
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
  }

  fs::path Installed(const std::string& relative) const { return prefix_ / relative; }
  fs::path Game() const { return Installed("bin/undercroft"); }
  fs::path Metainfo() const { return Installed(std::string("share/metainfo/") + kAppId + ".metainfo.xml"); }
  fs::path DesktopFile() const { return Installed(std::string("share/applications/") + kAppId + ".desktop"); }
  fs::path FreshDataDir() {
    dataDir_ = FreshTempDir("undercroft-install-data-");
    return dataDir_;
  }

  fs::path prefix_;
  fs::path dataDir_;
};

TEST_F(InstallTest, InstalledMetainfoPassesAppstreamValidation) {
  const fs::path validator = FindOnPath("appstreamcli");
  if (validator.empty()) GTEST_SKIP() << "appstreamcli is not installed (the appstream package)";
  ASSERT_TRUE(fs::is_regular_file(Metainfo())) << Metainfo();
  const ProcessResult check = RunProcess(validator, {"validate", "--no-net", Metainfo().string()});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(InstallTest, InstalledMenuEntryPassesDesktopFileValidation) {
  const fs::path validator = FindOnPath("desktop-file-validate");
  if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed (the desktop-file-utils package)";
  ASSERT_TRUE(fs::is_regular_file(DesktopFile())) << DesktopFile();
  const ProcessResult check = RunProcess(validator, {DesktopFile().string()});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // The validator passes warnings with status 0; a packager's lint treats them as faults.
  EXPECT_EQ(check.output, "") << "the menu entry has remarks";
  EXPECT_NE(ReadFile(DesktopFile()).find("\nIcon=undercroft\n"), std::string::npos)
      << "the menu entry names the installed icons";
}

TEST_F(InstallTest, IconsOfEveryHicolorSizeAreDrawnAtThatSize) {
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = Installed("share/icons/hicolor/" + name + "/apps/undercroft.png");
    const auto [width, height] = PngSize(icon);
    EXPECT_EQ(width, static_cast<uint32_t>(size)) << icon;
    EXPECT_EQ(height, static_cast<uint32_t>(size)) << icon;
  }
}

TEST_F(InstallTest, ManualPageCoversEveryFlagOfHelp) {
  const std::string manual = ReadFile(Installed("share/man/man6/undercroft.6"));
  ASSERT_FALSE(manual.empty()) << "no manual page in share/man/man6";
  const ProcessResult help = RunFromRoot(Game(), {"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.output;
  const std::regex flag("--[a-z][a-z-]*");
  std::set<std::string> flags;
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), flag); it != std::sregex_iterator(); ++it) {
    flags.insert(it->str());
  }
  EXPECT_GE(flags.size(), 20u) << "the flags of --help were not found in:\n" << help.out;
  for (const std::string& name : flags) {
    // Manual pages write a hyphen of a flag as "\-".
    const std::string written = std::regex_replace(name, std::regex("-"), "\\-");
    EXPECT_NE(manual.find(written), std::string::npos) << "the manual page does not describe " << name;
  }
}

TEST_F(InstallTest, LicenceIsInstalledBesideTheGame) {
  const std::string licence = ReadFile(Installed("share/licenses/undercroft/LICENSE"));
  EXPECT_NE(licence.find("MIT License"), std::string::npos);
  EXPECT_NE(licence.find("the Undercroft developers"), std::string::npos);
  EXPECT_EQ(licence, ReadFile(fs::path(UC_SOURCE_DIR) / "LICENSE"));
}

TEST_F(InstallTest, ProgramsAndMetainfoShowOneVersion) {
  const std::string metainfo = ReadFile(Metainfo());
  std::smatch release;
  ASSERT_TRUE(std::regex_search(metainfo, release, std::regex("<release version=\"([^\"]+)\" date=\"[0-9-]+\"")))
      << metainfo;
  for (const char* program : {"undercroft", "undercroft-validate"}) {
    const ProcessResult shown = RunFromRoot(Installed(std::string("bin/") + program), {"--version"});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(shown.out, std::string(program) + " " + release[1].str() + "\n");
  }
}

TEST_F(InstallTest, InstalledProgramsHoldNoPathOfTheBuildMachine) {
  std::vector<std::string> folders = {UC_CONTENT_DIR, UC_BINARY_DIR};
#ifndef UC_SANITIZED
  // The sanitizers record their source locations with full paths; a shipped build has none.
  folders.push_back(UC_SOURCE_DIR);
#endif
  for (const char* program : {"bin/undercroft", "bin/undercroft-validate"}) {
    const std::string bytes = ReadFile(Installed(program));
    ASSERT_FALSE(bytes.empty()) << program;
    for (const std::string& folder : folders) {
      EXPECT_EQ(bytes.find(folder), std::string::npos) << program << " holds the path " << folder;
    }
  }
}

TEST_F(InstallTest, InstalledGameRunsFromTheRootOnTheContentBesideIt) {
  const ProcessResult run = RunFromRoot(Game(), {"--headless", "--frames", "30", "--data-dir", FreshDataDir().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("ran 30 frames"), std::string::npos) << run.output;
  const ProcessResult validate = RunFromRoot(Installed("bin/undercroft-validate"), {});
  EXPECT_EQ(validate.exitCode, 0) << validate.output;

  // Without its installed content the game has nothing else to fall back on, least of all the
  // source tree it was built from: it says which folder it looked in.
  const fs::path content = Installed("share/undercroft/content");
  ASSERT_TRUE(fs::is_regular_file(content / "project.json"));
  fs::remove_all(content);
  const ProcessResult bare = RunFromRoot(Game(), {"--headless", "--frames", "30", "--data-dir", dataDir_.string()});
  EXPECT_EQ(bare.exitCode, 2) << bare.output;
  EXPECT_NE(bare.err.find(content.string()), std::string::npos) << bare.output;
}

}  // namespace
