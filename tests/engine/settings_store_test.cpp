/*
 * Drives SettingsStore against real files in throwaway folders, covering typed access, commits,
 * reopening and recovery from damaged, edited or unwritable files, and then checks how the data
 * folder is chosen. Most tests put a file into some state, open a store on it, check the notice
 * and the values, then write and open the file again to see what reached the disk. Scopes and
 * reset() calls matter here, because a store commits when it is destroyed and closing the last
 * SQLite connection folds the log into the main file. Raw SQLite calls and raw bytes play the part
 * of outside changes.
 */
#include "engine/settings/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>  // only to edit a file as a player might; the store hides SQLite otherwise
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/settings/data_directory.h"
#include "scene_fixture.h"
#include "support/fresh_temp_dir.h"

// POSIX leaves this declaration to the program. SpawnWriter passes it on so the child gets the
// same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// A fresh folder per test, removed afterwards; ctest runs tests in parallel processes.
struct TempDir : testing_support::ScopedTempDir {
  TempDir() : ScopedTempDir("uc-settings-") {}
};

// Binary mode and stream-buffer iterators give the exact bytes, zeros and line ends included. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is flushed and closed on return, so a store opened next sees the whole content.
// Truncating drops the tail of a longer old file.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files named "settings.db.damaged-yyyymmdd-hhmmss" in `dir`.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  const std::string prefix = "settings.db.damaged-";
  // A pattern, not text: each 'd' stands for one digit and '-' for itself, so 12345678-123456
  // matches and 12345678_123456 does not.
  const std::string digits = "dddddddd-dddddd";
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The length test comes first and keeps the indexing below in bounds: 20 characters of prefix
    // plus 15 of pattern make exactly 35. Names with something after the time are not counted.
    if (name.size() != prefix.size() + digits.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool matches = true;
    for (size_t i = 0; i < digits.size(); ++i) {
      const char c = name[prefix.size() + i];
      // isdigit is undefined for negative values, and a plain char may be signed, hence the cast.
      matches = matches && (digits[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == '-');
    }
    if (matches) found.push_back(entry.path());
  }
  return found;
}

// ---- Types, defaults, keys ----

void CheckTypesAndDefaults(SettingsStore& store) {
  // Runs on both an in-memory and a file store. The keys it leaves behind are read again by
  // FileTypesDefaultsAndReopen after a reopen, so changing a value here means changing it there
  // too.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetFloat("missing", 2.0f), 2.0f);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  EXPECT_FALSE(store.HasKey("missing"));

  store.SetInt("int", -42);
  store.SetFloat("float", 0.1f);
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a".
  store.SetString("text", std::string("a\0b", 3));
  store.SetString("empty", "");
  // Reads see the writes of this frame before any commit.
  EXPECT_TRUE(store.hasPendingWrites());
  EXPECT_EQ(store.GetInt("int"), -42);
  EXPECT_EQ(store.GetFloat("float"), 0.1f);
  EXPECT_EQ(store.GetString("text"), std::string("a\0b", 3));
  // An empty string is a stored value, not a missing one: the key exists and the caller's default
  // is not used.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");

  // Another type reads as the default: an int is not a float, a float not an int.
  EXPECT_EQ(store.GetFloat("int", 5.0f), 5.0f);
  EXPECT_EQ(store.GetInt("float", 5), 5);
  EXPECT_EQ(store.GetInt("text", 5), 5);
  EXPECT_EQ(store.GetString("int", "d"), "d");

  // Setting replaces the type too.
  store.SetInt("retyped", 1);
  store.SetString("retyped", "now text");
  EXPECT_EQ(store.GetInt("retyped", -1), -1);
  EXPECT_EQ(store.GetString("retyped"), "now text");

  store.SetFloat("nan", 1.0f);
  store.SetFloat("nan", std::nanf(""));  // not storable: keeps the old value
  EXPECT_EQ(store.GetFloat("nan"), 1.0f);

  store.SetInt("gone", 3);
  // The key was never committed, so the deletion has to hide a write that is still pending.
  store.DeleteKey("gone");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("gone", 9), 9);

  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.hasPendingWrites());
  EXPECT_TRUE(store.Commit());  // nothing to do is fine
}

TEST(SettingsStoreTest, InMemoryTypesAndDefaults) {
  auto store = SettingsStore::OpenInMemory();
  // An empty path is how a store tells that it has no file behind it.
  EXPECT_TRUE(store->file().empty());
  CheckTypesAndDefaults(*store);
  // No commit follows: the deletion must show in reads at once, as writes do.
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("int"));
}

TEST(SettingsStoreTest, FileTypesDefaultsAndReopen) {
  TempDir dir;
  // Neither folder exists yet, so Open has to create both levels.
  const fs::path file = dir.path / "nested" / "folder" / engine::kSettingsFileName;
  // Open must clear the caller's string when there is nothing to report, hence a value that would
  // be noticed if it stayed.
  std::string notice = "stale";
  {
    auto store = SettingsStore::Open(file, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->file(), file);
    CheckTypesAndDefaults(*store);
    store->SetInt("max", INT_MAX);
    store->SetInt("min", INT_MIN);
    // Close to the top of the float range, about 3.4e38. Infinity is storable as well, unlike NaN.
    store->SetFloat("huge", 3.0e38f);
    store->SetFloat("inf", -INFINITY);
    EXPECT_TRUE(store->Commit());
    store->SetInt("unsaved frame", 1);  // the destructor commits this (the game's quit)
  }
  // Only the owner may enter the folder that holds the file. The mask drops the setuid, setgid and
  // sticky bits, which are not part of this check.
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  auto store = SettingsStore::Open(file, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(store->GetInt("int"), -42);
  // Exact comparison is right even for 0.1f: a float widened to a double and narrowed again gives
  // the same float.
  EXPECT_EQ(store->GetFloat("float"), 0.1f);
  EXPECT_EQ(store->GetString("text"), std::string("a\0b", 3));
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetFloat("int", 5.0f), 5.0f);
  EXPECT_EQ(store->GetString("retyped"), "now text");
  EXPECT_EQ(store->GetInt("retyped", -1), -1);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetFloat("huge"), 3.0e38f);
  EXPECT_EQ(store->GetFloat("inf"), -INFINITY);
  EXPECT_EQ(store->GetInt("unsaved frame"), 1);

  // DeleteAll then a write in the same frame: only the new key survives.
  store->DeleteAll();
  store->SetInt("after", 2);
  EXPECT_TRUE(store->Commit());
  // Closed before reopening on purpose: a plain assignment would run Open first, while the old
  // store still held the file.
  store.reset();
  store = SettingsStore::Open(file, &notice);
  EXPECT_FALSE(store->HasKey("int"));
  EXPECT_EQ(store->GetInt("after"), 2);
}

TEST(SettingsStoreTest, WritesAreSeenOnDiskOnlyAfterCommit) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  auto writer = SettingsStore::Open(file);
  writer->SetInt("a", 1);
  writer->SetInt("b", 2);
  // A second store on the same file sees only what was committed. It is a temporary, gone by the
  // end of this statement.
  EXPECT_FALSE(SettingsStore::Open(file)->HasKey("a"));
  ASSERT_TRUE(writer->Commit());
  auto reader = SettingsStore::Open(file);
  EXPECT_EQ(reader->GetInt("a"), 1);
  EXPECT_EQ(reader->GetInt("b"), 2);
}

TEST(SettingsStoreTest, EditedRowsAreSkippedWithANotice) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  SettingsStore::Open(file)->SetInt("good", 1);  // creates the table; the destructor commits

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Each row breaks a different rule: an unknown kind, text under int, the integer 3 under float,
  // 9000000000 above INT_MAX (2147483647), 1e300 above the largest float, and NULL under text.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO settings VALUES('weird kind', 'bool', 1);"
                         "INSERT INTO settings VALUES('int as text', 'int', 'seven');"
                         "INSERT INTO settings VALUES('float as int', 'float', 3);"
                         "INSERT INTO settings VALUES('too big', 'int', 9000000000);"
                         "INSERT INTO settings VALUES('beyond float', 'float', 1e300);"
                         "INSERT INTO settings VALUES('null', 'text', NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  std::string notice;
  auto store = SettingsStore::Open(file, &notice);
  EXPECT_EQ(store->file(), file);
  // All six bad rows are counted, yet the good one still loads and the file stays where it is.
  EXPECT_NE(notice.find("Skipped 6"), std::string::npos) << notice;
  EXPECT_EQ(store->GetInt("good"), 1);
  for (const char* key : {"weird kind", "int as text", "float as int", "too big", "beyond float", "null"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  // Writing a skipped key replaces its row.
  store->SetInt("int as text", 7);
  store.reset();
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("int as text"), 7);
}

TEST(SettingsStoreTest, SettingsTableOfAnotherShapeIsMovedAside) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // This is a healthy database with a table of the right name, so only a look at its columns can
  // tell that it is unusable.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name, data)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  std::string notice;
  auto store = SettingsStore::Open(file, &notice);
  EXPECT_EQ(store->file(), file);
  EXPECT_EQ(DamagedCopies(dir.path).size(), 1u) << notice;
  store->SetInt("fresh", 1);
  EXPECT_TRUE(store->Commit());
}

// ---- Crash safety: SIGKILL a writer mid-stream ----

struct Writer {
  // Stays -1 until the spawn succeeds.
  pid_t pid = -1;
  FILE* out = nullptr;  // the writer's stdout
};

// Starts the writer program with its stdout connected to a pipe, or returns nullopt when the pipe
// or the spawn fails. The caller has to end and reap the process and close `out`.
std::optional<Writer> SpawnWriter(const fs::path& file) {
  int fds[2];
  // Close-on-exec keeps both original pipe ends out of the child, which is left with just the copy
  // on its stdout.
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);  // dup2 clears CLOEXEC
  const std::string program = UC_BINARY_DIR "/tests/settings_writer";
  // argv wants mutable char pointers, and both strings must outlive the posix_spawn call that
  // reads them.
  std::string path = file.string();
  char* argv[] = {const_cast<char*>(program.c_str()), path.data(), nullptr};
  Writer writer;
  const int rc = posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent keeps a write end open, reading never reaches end of file, and the test would
  // hang if the writer died early.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  // The FILE takes over the read end, so fclose on it closes the descriptor too.
  writer.out = fdopen(fds[0], "r");
  return writer;
}

TEST(SettingsKillTest, SigkillLosesNoCommittedWrite) {
  TempDir dir;
  const fs::path file = dir.path / "data" / engine::kSettingsFileName;
  // The counter found after the previous kill. The file is kept between rounds, so each writer
  // must continue above it.
  int previous = 0;
  // Kill after different numbers of commits, so the kill lands at different points of a commit.
  for (const int commits : {200, 233, 317}) {
    std::optional<Writer> writer = SpawnWriter(file);
    ASSERT_TRUE(writer.has_value()) << "cannot start " UC_BINARY_DIR "/tests/settings_writer";
    int seen = 0;
    int first = -1;
    int last = -1;
    char line[64];
    // fgets blocks until the writer prints a line and returns null once the writer has gone, which
    // then shows as too small a `seen`.
    while (seen < commits && std::fgets(line, sizeof line, writer->out) != nullptr) {
      int number = 0;
      if (std::sscanf(line, "committed %d", &number) != 1) continue;
      if (first < 0) first = number;
      last = number;
      ++seen;
    }
    // The writer gets no chance to clean up. Waiting for it afterwards makes sure it is gone
    // before the store opens the file.
    kill(writer->pid, SIGKILL);
    int status = 0;
    waitpid(writer->pid, &status, 0);
    std::fclose(writer->out);
    ASSERT_EQ(seen, commits) << "the writer stopped early";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(first, previous) << "the writer resumes after what the last one committed";

    std::string notice;
    auto store = SettingsStore::Open(file, &notice);
    EXPECT_EQ(notice, "");
    ASSERT_EQ(store->file(), file);
    const int counter = store->GetInt("counter", -1);
    // The writer runs on between the last line read here and the kill, so the file may be ahead:
    // with last = 200, a counter of 203 is fine and 199 means a loss.
    EXPECT_GE(counter, last) << "a committed write was lost";
    // All three keys of a round are written in one transaction, so they agree after any kill.
    EXPECT_EQ(store->GetInt("double", -1), counter * 2);
    EXPECT_EQ(store->GetString("label"), "n=" + std::to_string(counter));
    previous = counter;
  }
}

// ---- Damaged files ----

TEST(SettingsStoreTest, GarbageFileIsMovedAside) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  std::string garbage = "this is not a database\n";
  // A fixed byte sequence (0, 37, 74, ...) that runs through 0 to 250, so the moved copy can be
  // compared byte for byte. The text before it rules out a valid SQLite header.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>(i * 37 % 251);
  WriteFile(file, garbage);

  std::string notice;
  auto store = SettingsStore::Open(file, &notice);
  ASSERT_EQ(store->file(), file);
  const std::vector<fs::path> moved = DamagedCopies(dir.path);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), garbage);
  EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
  EXPECT_NE(notice.find(moved[0].string()), std::string::npos) << notice;
  EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
  EXPECT_NE(notice.find("default"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line: " << notice;

  EXPECT_FALSE(store->HasKey("anything"));
  store->SetInt("fresh", 5);
  EXPECT_TRUE(store->Commit());
  // The second open must be silent, which shows that the replacement is an ordinary settings file.
  store.reset();
  store = SettingsStore::Open(file, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(store->GetInt("fresh"), 5);
}

TEST(SettingsStoreTest, DatabaseFailingIntegrityCheckIsMovedAside) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  {
    auto store = SettingsStore::Open(file);
    // The values alone take 3000 * 40 = 120000 bytes, enough for 29 pages of 4096, so there is a
    // middle page to wreck.
    for (int i = 0; i < 3000; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'x'));
  }
  // The last connection's close checkpoints the WAL into the file, so the bytes below are the data.
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  std::string bytes = ReadFile(file);
  // The SQLite header is 100 bytes long, so the offsets read below exist.
  ASSERT_GT(bytes.size(), 100u);
  // The page size is the big-endian 16-bit number at offset 16 of the header (1 means 65536).
  const unsigned raw = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  // A page size of 4096 is stored as the bytes 0x10 0x00, giving 16 * 256 + 0.
  const size_t pageSize = raw == 1 ? 65536 : raw;
  const size_t pages = bytes.size() / pageSize;
  ASSERT_GE(pages, 10u);
  // Overwrite the b-tree header and cell pointers of a page in the middle: a changed byte inside a
  // value could pass the integrity check, a wrecked page header cannot.
  const size_t start = (pages / 2) * pageSize;
  // 0xA5 is none of the b-tree page types (2, 5, 10, 13). With at least 10 pages the target is
  // never the first, so the file header stays intact.
  for (size_t i = 0; i < 64; ++i) bytes[start + i] = static_cast<char>(0xA5);
  WriteFile(file, bytes);

  std::string notice;
  auto store = SettingsStore::Open(file, &notice);
  ASSERT_EQ(store->file(), file);
  const std::vector<fs::path> moved = DamagedCopies(dir.path);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NE(notice.find(moved[0].string()), std::string::npos) << notice;
  EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line: " << notice;
  EXPECT_FALSE(store->HasKey("key0"));
  EXPECT_FALSE(store->HasKey("key2999"));
  store->SetInt("fresh", 1);
  store.reset();
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("fresh"), 1);
}

TEST(SettingsStoreTest, UnopenableFileFallsBackToMemory) {
  TempDir dir;
  // A folder where the file should be: cannot be opened, and must not be moved aside.
  const fs::path file = dir.path / engine::kSettingsFileName;
  fs::create_directory(file);
  std::string notice;
  auto store = SettingsStore::Open(file, &notice);
  // The store still works, but from memory.
  EXPECT_TRUE(store->file().empty());
  EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
  EXPECT_TRUE(DamagedCopies(dir.path).empty());
  store->SetInt("kept in memory", 1);
  // Committing succeeds without a file, so game code needs no special case for the fallback.
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->GetInt("kept in memory"), 1);

  // A file where the folder should be.
  WriteFile(dir.path / "plain", "x");
  // "plain" is a regular file, so no folder can be created below it, and the notice must speak of
  // the folder.
  store = SettingsStore::Open(dir.path / "plain" / "sub" / engine::kSettingsFileName, &notice);
  EXPECT_TRUE(store->file().empty());
  EXPECT_NE(notice.find("folder"), std::string::npos) << notice;
}

// ---- Files that read but cannot be written ----

// A settings file as the game leaves it, holding "Difficulty" = 3, then spoiled in one way.
fs::path SpoiledSettings(const fs::path& dir, const std::string& sql, bool shmFolder, bool walFolder,
                         bool writeVersion) {
  // The settings are saved first and the folders are put in place last, so the steps between work
  // on a normal database.
  const fs::path file = dir / engine::kSettingsFileName;
  SettingsStore::Open(file)->SetInt("Difficulty", 3);  // the destructor commits and checkpoints
  if (!sql.empty()) {
    sqlite3* db = nullptr;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a path.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  if (writeVersion) {
    std::string bytes = ReadFile(file);
    // Offset 18 is the write version, where SQLite knows 1 and 2; a higher number makes the file
    // read-only. The read version at offset 19 is left alone, so the settings can still be read.
    bytes[18] = 3;  // a file format this SQLite may read but not write
    WriteFile(file, bytes);
  }
  // SQLite names its side files after the database, so a folder of that name takes the place of
  // the one it needs.
  if (shmFolder) fs::create_directory(file.string() + "-shm");
  if (walFolder) fs::create_directory(file.string() + "-wal");
  return file;
}

TEST(SettingsStoreTest, AFileThatCannotBeWrittenIsFoundAtOpen) {
  struct Case {
    const char* what;
    std::string sql;
    // The rows below fill these fields by position, so a new field belongs at the end.
    bool shmFolder = false, walFolder = false, writeVersion = false;
    // The file itself refuses writes: it is moved aside and its settings carried into a fresh one.
    // Otherwise something beside it is in the way: nothing moves and nothing is saved.
    bool movedAside = true;
    // False when no setting can be read back: the INTEGER key table is created without copying the
    // old text keys, and a folder blocks the log in the -wal case.
    bool keepsSettings = true;  // the game plays with what the file holds
    const char* named = "";  // what the message must name besides the file and its folder
  };
  // Renaming frees the table name for a spoiled definition; the old rows are then copied where
  // they fit. "Difficulty" has 10 characters and passes the CHECK on fewer than 12, so that copy
  // succeeds.
  const std::string rebuilt = "ALTER TABLE settings RENAME TO old; ";
  const Case cases[] = {
      {"a write version this SQLite only reads", "", false, false, true},
      {"a CHECK that refuses our keys",
       rebuilt + "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value, CHECK(length(key) < 12));"
                 "INSERT INTO settings SELECT * FROM old; DROP TABLE old"},
      {"an extra NOT NULL column",
       rebuilt + "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value, owner NOT NULL);"
                 "INSERT INTO settings SELECT *, 'me' FROM old; DROP TABLE old"},
      {"a trigger that raises", "CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END"},
      {"an INTEGER key",
       rebuilt + "CREATE TABLE settings(key INTEGER PRIMARY KEY, kind TEXT NOT NULL, value); DROP TABLE old", false, false,
       false, true, false},
      {"settings.db-shm is a folder", "", true, false, false, false, true, "settings.db-shm\" is a folder"},
      {"settings.db-wal is a folder", "", false, true, false, false, false, "settings.db-wal\" is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = SpoiledSettings(dir.path, c.sql, c.shmFolder, c.walFolder, c.writeVersion);
    std::string notice;
    auto store = SettingsStore::Open(file, &notice);
    // Built by appending: GCC 12's optimiser takes the quotes added by operator+ for an overlapping copy.
    std::string quotedFile = "\"";
    quotedFile.append(file.string()).append("\"");
    EXPECT_NE(notice.find(quotedFile), std::string::npos) << notice;
    EXPECT_NE(notice.find("data folder \"" + dir.path.string() + "\""), std::string::npos) << notice;
    // Cases without a name hold "", which is found at position 0, so this passes for them.
    EXPECT_NE(notice.find(c.named), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line: " << notice;
    EXPECT_EQ(store->GetInt("Difficulty"), c.keepsSettings ? 3 : 0);
    EXPECT_EQ(DamagedCopies(dir.path).size(), c.movedAside ? 1u : 0u) << notice;
    store->SetInt("Volume", 7);
    // True in every case, also where nothing can be saved; the notice from Open is what tells the
    // player.
    EXPECT_TRUE(store->Commit());
    store.reset();
    if (c.movedAside) {
      EXPECT_EQ(SettingsStore::Open(file)->GetInt("Volume"), 7) << "the fresh file saves";
      EXPECT_EQ(SettingsStore::Open(file)->GetInt("Difficulty"), c.keepsSettings ? 3 : 0) << "and holds what was read";
    } else {
      EXPECT_TRUE(fs::is_directory(file.string() + (c.shmFolder ? "-shm" : "-wal"))) << "what is in the way stays";
    }
  }
}

TEST(SettingsStoreTest, ACommitThatFailsIsReportedOnceAndRetriedEveryFrame) {
  TempDir dir;
  const fs::path file = dir.path / engine::kSettingsFileName;
  engine::WorldOptions options;
  // The world takes the store over, so from here on it is reached through world.settings().
  options.settings = SettingsStore::Open(file);
  engine::World world(std::move(options));

  // Another program makes the file refuse writes after the game opened it.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  auto exec = [&](const char* sql) { EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
  // Added after Open, so the check for a writable file has already passed and the first failure
  // comes from a frame's commit.
  exec("CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END");

  world.settings().SetInt("TotalOrbsGathered", 40);
  ::testing::internal::CaptureStderr();
  // Each frame tries the pending write again, but three failures must give one message, with the
  // trigger's own text as the reason.
  for (int i = 0; i < 3; ++i) world.RunFrame(engine::testing::kFrame60);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Cannot save the settings to \"" + file.string() + "\" (refused; data folder \"" +
                      dir.path.string() + "\")"),
            std::string::npos)
      << said;
  // Searches again from one past the first match. Without a first match npos + 1 wraps to 0 and
  // this would pass, so it relies on the check above.
  EXPECT_EQ(said.find("Cannot save", said.find("Cannot save") + 1), std::string::npos) << "said once: " << said;
  EXPECT_TRUE(world.settings().hasPendingWrites()) << "the write is kept";

  exec("DROP TRIGGER no_writes");
  ::testing::internal::CaptureStderr();
  // Nothing is set again here: the write kept from the failed frames must go out by itself.
  world.RunFrame(engine::testing::kFrame60);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("saved again"), std::string::npos) << said;
  EXPECT_FALSE(world.settings().hasPendingWrites());
  sqlite3_close(other);
  // The world's store is still open, so the value comes from the commit in that frame and not from
  // a destructor.
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("TotalOrbsGathered"), 40);
}

// ---- Data directory ----

class DataDirectoryTest : public ::testing::Test {
 protected:
  // Keeps the environment so that the test can change it freely. Values are copied because setenv
  // may invalidate what getenv returned, and nullopt tells an unset variable from an empty one.
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Runs after a failed assertion too. saved_ is in the order of kNames, so the index pairs them,
  // and variables that were unset are removed rather than set to "".
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[] = {"UNDERCROFT_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirectoryTest, Precedence) {
  // All sources are set at once, then taken away from the strongest down: argument,
  // UNDERCROFT_DATA_DIR, XDG_DATA_HOME, HOME. The first two are used as given, while the others
  // get a subfolder appended.
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("UNDERCROFT_DATA_DIR", "/custom/dir", 1);
  EXPECT_EQ(engine::ResolveDataDirectory("/from/flag"), fs::path("/from/flag"));
  EXPECT_EQ(engine::ResolveDataDirectory(), fs::path("/custom/dir"));

  setenv("UNDERCROFT_DATA_DIR", "", 1);  // empty counts as unset
  EXPECT_EQ(engine::ResolveDataDirectory(), fs::path("/xdg/data/undercroft"));
  unsetenv("UNDERCROFT_DATA_DIR");
  EXPECT_EQ(engine::ResolveDataDirectory(), fs::path("/xdg/data/undercroft"));

  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(engine::ResolveDataDirectory(), fs::path("/home/player/.local/share/undercroft"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::ResolveDataDirectory(), fs::path("/home/player/.local/share/undercroft"));

  EXPECT_FALSE(fs::exists("/from/flag"));  // nothing is created
}

}  // namespace
