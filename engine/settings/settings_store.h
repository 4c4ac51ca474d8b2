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
  // Opens or creates the database at `file`. If the file fails SQLite's integrity check or is not a
  // database, it (and its -wal/-shm files) is moved aside to "<file>.damaged-<UTC yyyymmdd-hhmmss>"
  // and a fresh database is started; `notice` (if given) receives one clear human line saying what
  // was found, where the damaged copy went and that the game starts from defaults. If the folder
  // cannot be created or the file cannot be opened at all, returns an in-memory store and says so in
  // `notice` (the game keeps running; nothing is written to disk). Stored rows that cannot be read
  // (an edited file) are skipped, with a line in `notice`. `notice` is left empty when all is well.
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
  // frame and on quit. Returns false (and keeps the writes pending) if the write failed.
  bool Commit();
  bool hasPendingWrites() const;
  const std::filesystem::path& file() const;  // empty for in-memory

 private:
  using Value = std::variant<int, float, std::string>;
  // The SQLite connection and its prepared statements; only the source file knows SQLite.
  struct Connection;
  enum class Attempt { kOpened, kDamaged, kUnusable };

  SettingsStore();
  // Opens `file`, checks it, prepares the statements and loads every key. `problem` gets SQLite's
  // reason on failure; `notes` gets a line about skipped rows.
  Attempt Attach(const std::filesystem::path& file, std::string& problem, std::string& notes);
  void Detach();
  bool Write(const std::string& key, const std::optional<Value>& value);
  void Set(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;  // none for an in-memory store
  std::map<std::string, Value, std::less<>> values_;
  // Writes since the last commit: a value to store, or nullopt to delete the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool deleteAllPending_ = false;  // applied before pending_
};

}  // namespace engine
