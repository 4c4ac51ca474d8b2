#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The game's stored settings: a persistent key/value store of ints, floats and texts.
//
// Every key is loaded into memory at open and reads come from there, so a read sees the writes made
// earlier in the same frame. Writes are kept pending until Commit(), which the world calls at the end
// of each frame and on quit: one transaction per frame, so a crash loses at most the current frame.
class SettingsStore {
 public:
  // Opens or creates the database at `file`, and proves it can write there: a real write in a
  // transaction, rolled back. `notice` (if given) receives one clear human line for each thing found
  // wrong, naming the file and its data folder; it is left empty when all is well.
  // - A file that fails SQLite's integrity check or is not a database is moved aside, with its
  //   -wal/-shm files, to "<file>.damaged-<UTC yyyymmdd-hhmmss>", and a fresh database is started
  //   from defaults.
  // - A file that reads but refuses writes (its table has other rules, or a format this SQLite only
  //   reads) is moved aside the same way; a fresh database starts with every setting that could be
  //   read, so nothing is lost.
  // - When something outside the file is in the way (a folder where SQLite keeps its -wal or -shm
  //   file, a folder that cannot be written, another program holding the lock), nothing is moved:
  //   the store keeps what it could read in memory and saves nothing this session.
  // - When the folder cannot be created or the file not opened at all, an in-memory store with
  //   defaults.
  // Stored rows that cannot be read (an edited file) are skipped, with a line in `notice`.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, std::string* notice = nullptr);
  // A store that keeps nothing on disk; Commit() always succeeds.
  static std::unique_ptr<SettingsStore> OpenInMemory();

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();  // commits pending writes

  // A key stored with another type reads as the default: an int is not a float.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Setting a key replaces its value and its type.
  void SetInt(std::string_view key, int value);
  // NaN is not stored (SQLite cannot hold it: it would become NULL); the key keeps its old value.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes made since the last commit, in one transaction. The world calls this at the end of every
  // frame and on quit. Returns false (and keeps the writes pending, to try again at the next commit)
  // if the write failed; commitProblem() then says what failed and where the data folder is.
  bool Commit();
  const std::string& commitProblem() const { return commitProblem_; }
  bool hasPendingWrites() const;
  const std::filesystem::path& file() const;  // empty for in-memory

  using Value = std::variant<int, float, std::string>;
  // Every key with its value, in key order, pending writes included: what a run started from.
  const std::map<std::string, Value, std::less<>>& entries() const { return values_; }

 private:
  // The SQLite connection and its prepared statements; only the source file knows SQLite.
  struct Connection;
  // kUnwritable: every key was loaded, but the write check failed.
  enum class Attempt { kOpened, kDamaged, kUnwritable, kUnusable };

  SettingsStore();
  // Opens `file`, checks it, prepares the statements, loads every key and proves a write.
  // `problem` gets SQLite's reason on failure and `code` its result code; `notes` gets a line
  // about skipped rows.
  Attempt Attach(const std::filesystem::path& file, std::string& problem, int& code, std::string& notes);
  bool ProveWrite(std::string& problem, int& code);
  // Every loaded key becomes a pending write: the next commit stores them all.
  void MarkAllPending();
  static std::unique_ptr<SettingsStore> KeepInMemory(std::map<std::string, Value, std::less<>> values);
  // Moves a file that refuses writes aside and opens a fresh one holding what `store` read from it.
  static std::unique_ptr<SettingsStore> ReplaceRefusingFile(std::unique_ptr<SettingsStore> store,
                                                            const std::filesystem::path& file,
                                                            const std::string& problem, std::string* notice);
  void Detach();
  // SQLite's result code: SQLITE_DONE when written.
  int Write(const std::string& key, const std::optional<Value>& value);
  void Set(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;  // none for an in-memory store
  std::map<std::string, Value, std::less<>> values_;
  // Writes since the last commit: a value to store, or nullopt to delete the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool deleteAllPending_ = false;  // applied before pending_
  std::string commitProblem_;     // empty after a commit that succeeded
};

}  // namespace engine
