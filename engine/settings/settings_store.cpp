#include "engine/settings/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// No schema text is ever built from keys or values: they are always bound as parameters.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT key, kind, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
// Another copy of the game may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// Adds one line to the notice. SQLite's reports and edited keys may hold line breaks: flattened, so
// each finding stays one line.
void Say(std::string* notice, std::string line) {
  if (notice == nullptr) return;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  if (!notice->empty()) *notice += '\n';
  *notice += line;
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
  // sqlite3_column_bytes must come after sqlite3_column_text to give the length of that text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  const int bytes = sqlite3_column_bytes(row, column);
  return text == nullptr ? std::string_view{} : std::string_view(text, static_cast<size_t>(bytes));
}

// Makes every missing folder of `dir` with mode 0700 (the settings are the player's alone). mkdir is
// used rather than create_directories so that no folder ever exists with wider permissions.
bool CreateFolder(const fs::path& dir, std::string& problem) {
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return true;
  const fs::path parent = dir.parent_path();
  if (parent != dir && !CreateFolder(parent, problem)) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  return true;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Moves the damaged database and its WAL files to "<file>.damaged-<stamp>" (+ "-wal", "-shm", the
// names SQLite itself would look for, so the copy can still be opened for a look).
bool MoveAside(const fs::path& file, fs::path& moved, std::string& problem) {
  std::error_code ec;
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  moved = base;
  for (int n = 2; fs::exists(moved, ec) || fs::exists(moved.string() + "-wal", ec); ++n) {
    moved = base + "-" + std::to_string(n);
  }
  fs::rename(file, moved, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, moved.string() + suffix, ec);
    // A WAL left beside the fresh database could be replayed into it: remove it if it will not move.
    if (ec && !fs::remove(side, ec)) {
      problem = "cannot remove " + side.string();
      return false;
    }
  }
  return true;
}

// Something outside the file that keeps SQLite from writing it, as the player can see and mend it,
// or "": anything but a file where SQLite keeps its -wal, -shm or -journal file, or a folder it may
// not write in.
std::string ObstacleBeside(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = file.string() + suffix;
    const fs::file_status status = fs::status(side, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) continue;
    return "\"" + side.string() + "\" is " + (fs::is_directory(status) ? "a folder" : "not a file") +
           ", where SQLite keeps a file of its own";
  }
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder \"" + folder.string() + "\" may not be written";
  return "";
}

// Result codes that say the machine is in the way (a lock, the disk, permissions), not the file.
bool IsOutsideTheFile(int extendedCode) {
  switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return true;
    case SQLITE_READONLY:
      // Plain READONLY is the file's own format (a write version this SQLite only reads); its
      // sub-codes name a lock, a folder or a shared-memory file.
      return extendedCode != SQLITE_READONLY;
    default:
      return false;
  }
}

std::string DataFolder(const fs::path& file) { return "data folder \"" + file.parent_path().string() + "\""; }

}  // namespace

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct SettingsStore::Connection {
  sqlite3* db = nullptr;
  Statement upsert;
  Statement remove;

  ~Connection() {
    upsert.reset();
    remove.reset();
    sqlite3_close_v2(db);  // accepts null
  }
  int Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return rc;
  }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  static std::optional<Value> ReadValue(sqlite3_stmt* row);
};

SettingsStore::SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, std::string* notice) {
  if (notice != nullptr) notice->clear();
  const std::string where = std::string("\"").append(file.string()).append("\"");
  const std::string folder = " (" + DataFolder(file) + ")";
  const std::string inMemory = "; the game runs with default settings and saves nothing this session" + folder + ".";

  std::string problem;
  if (!CreateFolder(file.parent_path(), problem)) {
    Say(notice, "Cannot create the settings folder \"" + file.parent_path().string() + "\" (" +
                    problem + ")" + inMemory);
    return OpenInMemory();
  }
  auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
  std::string notes;
  int code = SQLITE_OK;
  Attempt attempt = store->Attach(file, problem, code, notes);
  if (attempt == Attempt::kUnwritable) {
    std::string obstacle = ObstacleBeside(file);
    if (!obstacle.empty() || IsOutsideTheFile(code)) {
      // Nothing about the file itself is wrong: leave it, and play on with what it holds.
      Say(notice, "The settings file " + where + " cannot be written (" + problem +
                      (obstacle.empty() ? "" : "; " + obstacle) +
                      "); the game plays with the settings it read and saves nothing this session" + folder + ".");
      if (!notes.empty()) Say(notice, notes);
      return KeepInMemory(std::move(store->values_));
    }
    return ReplaceRefusingFile(std::move(store), file, problem, notice);
  }
  if (attempt == Attempt::kDamaged) {
    store->Detach();
    notes.clear();  // rows of the damaged file are gone with it
    fs::path moved;
    std::string moveProblem;
    if (!MoveAside(file, moved, moveProblem)) {
      Say(notice, "The settings file " + where + " is damaged (" + problem +
                      ") and cannot be moved aside (" + moveProblem + ")" + inMemory);
      return OpenInMemory();
    }
    Say(notice, "The settings file " + where + " is damaged (" + problem + "); it was moved to \"" +
                    moved.string() + "\" and the game starts from default settings" + folder + ".");
    attempt = store->Attach(file, problem, code, notes);
  }
  if (attempt != Attempt::kOpened) {
    const std::string obstacle = ObstacleBeside(file);
    Say(notice, "Cannot open the settings file " + where + " (" + problem + (obstacle.empty() ? "" : "; " + obstacle) +
                    ")" + inMemory);
    return attempt == Attempt::kUnwritable ? KeepInMemory(std::move(store->values_)) : OpenInMemory();
  }
  if (!notes.empty()) Say(notice, notes);
  store->file_ = file;
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::KeepInMemory(std::map<std::string, Value, std::less<>> values) {
  std::unique_ptr<SettingsStore> memory = OpenInMemory();
  memory->values_ = std::move(values);
  return memory;
}

std::unique_ptr<SettingsStore> SettingsStore::ReplaceRefusingFile(std::unique_ptr<SettingsStore> store,
                                                                  const fs::path& file, const std::string& problem,
                                                                  std::string* notice) {
  // The file itself refuses our writes: move it aside and carry what it holds into a fresh one.
  const std::string where = "\"" + file.string() + "\"";
  const std::string folder = " (" + DataFolder(file) + ")";
  const std::string unsaved = "; the game plays with the settings it read and saves nothing this session" + folder + ".";
  std::map<std::string, Value, std::less<>> carried = std::move(store->values_);
  store->Detach();
  fs::path moved;
  std::string moveProblem;
  if (!MoveAside(file, moved, moveProblem)) {
    Say(notice, "The settings file " + where + " refuses writes (" + problem + ") and cannot be moved aside (" +
                    moveProblem + ")" + unsaved);
    return KeepInMemory(std::move(carried));
  }
  std::string freshProblem, freshNotes;
  int code = SQLITE_OK;
  if (store->Attach(file, freshProblem, code, freshNotes) != Attempt::kOpened) {
    Say(notice, "The settings file " + where + " refused writes (" + problem + "); it was moved to \"" + moved.string() +
                    "\", but a fresh one cannot be written either (" + freshProblem + ")" + unsaved);
    return KeepInMemory(std::move(carried));
  }
  Say(notice, "The settings file " + where + " refuses writes (" + problem + "); it was moved to \"" + moved.string() +
                  "\" and a fresh file holds the " + std::to_string(carried.size()) + " setting(s) read from it" +
                  folder + ".");
  store->values_ = std::move(carried);
  store->MarkAllPending();
  store->file_ = file;
  return store;
}

SettingsStore::Attempt SettingsStore::Attach(const fs::path& file, std::string& problem, int& code,
                                             std::string& notes) {
  // Not a database or failing the integrity check means damaged; anything else (no permission, a
  // folder in the way, a full disk) means this file cannot be used now, but is left alone.
  auto fail = [&](int rc) {
    problem = connection_->db != nullptr ? sqlite3_errmsg(connection_->db) : sqlite3_errstr(rc);
    code = connection_->db != nullptr ? sqlite3_extended_errcode(connection_->db) : rc;
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Attempt::kDamaged
                                                                 : Attempt::kUnusable;
  };

  connection_ = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(file.c_str(), &connection_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite quietly opens a write-protected file read-only; it is read, and then reported.
  const bool readOnly = sqlite3_db_readonly(connection_->db, "main") == 1;
  // The file is untrusted input: no writes to the schema by SQL, no functions run from the schema.
  sqlite3_db_config(connection_->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection_->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(connection_->db, kBusyTimeoutMs);

  {
    Statement check;
    if ((rc = connection_->Prepare("PRAGMA integrity_check(1)", check)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const std::string_view verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      problem = "integrity check: " + std::string(verdict);
      return Attempt::kDamaged;
    }
  }
  if (!readOnly) {
    Statement journal;
    if ((rc = connection_->Prepare("PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(journal.get());
    if (rc != SQLITE_ROW) return fail(rc);
    if (ColumnText(journal.get(), 0) != "wal") {
      problem = "cannot use a write-ahead log; the folder must be writable";
      return Attempt::kUnusable;
    }
    // FULL: each commit is on disk when Commit() returns, not only when the next checkpoint runs.
    if ((rc = connection_->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    if ((rc = connection_->Exec(kSchema)) != SQLITE_OK) return fail(rc);
  }

  // The schema is read by now, so a plain SQL error here means a "settings" table of another shape:
  // the file is not ours to use.
  Statement select;
  Connection& c = *connection_;
  if ((rc = c.Prepare(kSelect, select)) != SQLITE_OK || (rc = c.Prepare(kUpsert, c.upsert)) != SQLITE_OK ||
      (rc = c.Prepare(kDelete, c.remove)) != SQLITE_OK) {
    if (rc != SQLITE_ERROR) return fail(rc);
    problem = std::string("not a settings database: ") + sqlite3_errmsg(connection_->db);
    return Attempt::kDamaged;
  }
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const bool textKey = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
    std::optional<Value> value = Connection::ReadValue(select.get());
    if (!textKey || !value) {
      if (skipped++ == 0) firstSkipped = ColumnText(select.get(), 0);
      continue;
    }
    values_.insert_or_assign(std::string(ColumnText(select.get(), 0)), std::move(*value));
  }
  if (rc != SQLITE_DONE) return fail(rc);
  if (skipped > 0) {
    notes = "Skipped " + std::to_string(skipped) +
            " stored setting(s) with an unknown kind or a value of the wrong type (first: \"" +
            firstSkipped + "\") in \"" + file.string() + "\"; they read as their defaults.";
  }
  if (readOnly) {
    problem = "the file is read-only";
    code = SQLITE_PERM;
    return Attempt::kUnwritable;
  }
  return ProveWrite(problem, code) ? Attempt::kOpened : Attempt::kUnwritable;
}

bool SettingsStore::ProveWrite(std::string& problem, int& code) {
  // What a commit does, undone: insert, update and delete a key, in a transaction rolled back. A
  // file whose table has rules of its own (a CHECK, a trigger, another key type), a format this
  // SQLite only reads, or a -shm file it cannot map fails here rather than at every commit after.
  const std::string key = "undercroft write check";
  int rc = connection_->Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && (rc = Write(key, Value(0))) == SQLITE_DONE && (rc = Write(key, Value(std::string()))) == SQLITE_DONE) {
    rc = Write(key, std::nullopt);
  }
  const bool written = rc == SQLITE_DONE;
  if (!written) {
    problem = sqlite3_errmsg(connection_->db);
    code = sqlite3_extended_errcode(connection_->db);
  }
  if (sqlite3_get_autocommit(connection_->db) == 0) connection_->Exec("ROLLBACK");
  return written;
}

void SettingsStore::MarkAllPending() {
  for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
}

std::optional<SettingsStore::Value> SettingsStore::Connection::ReadValue(sqlite3_stmt* row) {
  const int type = sqlite3_column_type(row, 2);  // before any conversion by the column getters
  const std::string_view kind = ColumnText(row, 1);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value >= INT_MIN && value <= INT_MAX) {
      return std::optional<Value>(std::in_place, static_cast<int>(value));
    }
  } else if (kind == "float" && type == SQLITE_FLOAT) {
    // A double beyond float's range would make the conversion undefined.
    const double value = sqlite3_column_double(row, 2);
    if (std::isinf(value) || std::fabs(value) <= FLT_MAX) {
      return std::optional<Value>(std::in_place, static_cast<float>(value));
    }
  } else if (kind == "text" && type == SQLITE_TEXT) {
    return std::optional<Value>(std::in_place, std::string(ColumnText(row, 2)));
  }
  return std::nullopt;
}

void SettingsStore::Detach() {
  connection_.reset();
  values_.clear();
}

SettingsStore::~SettingsStore() {
  Commit();  // nothing more can be done about a failure on the way out
  Detach();
}


template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

void SettingsStore::Set(std::string_view key, Value value) {
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!std::isnan(value)) Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // Also deletes a row that was skipped at load (an unreadable one), so it is never seen again.
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  deleteAllPending_ = true;
}

bool SettingsStore::hasPendingWrites() const { return deleteAllPending_ || !pending_.empty(); }

const fs::path& SettingsStore::file() const { return file_; }

int SettingsStore::Write(const std::string& key, const std::optional<Value>& value) {
  sqlite3_stmt* statement = value ? connection_->upsert.get() : connection_->remove.get();
  // std::string::data() is never null, so an empty text is stored as '' and not as NULL. The
  // bindings are static: the strings outlive the step, and clear_bindings drops the pointers after.
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (value) {
    if (const int* i = std::get_if<int>(&*value)) {
      sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
      sqlite3_bind_double(statement, 3, *f);  // exact: every float is a double
    } else {
      const std::string& text = std::get<std::string>(*value);
      sqlite3_bind_text(statement, 2, "text", -1, SQLITE_STATIC);
      sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

bool SettingsStore::Commit() {
  if (!hasPendingWrites()) return true;
  if (connection_) {
    // IMMEDIATE takes the write lock now, so the transaction cannot fail half-way for want of it.
    bool ok = connection_->Exec("BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && deleteAllPending_) ok = connection_->Exec("DELETE FROM settings") == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = Write(it->first, it->second) == SQLITE_DONE;
    if (ok) ok = connection_->Exec("COMMIT") == SQLITE_OK;
    if (!ok) {
      commitProblem_ = "Cannot save the settings to \"" + file_.string() + "\" (" + sqlite3_errmsg(connection_->db) +
                       "; " + DataFolder(file_) + "); the changes are kept and saved once a later commit succeeds.";
      // A failed COMMIT may leave the transaction open (a busy lock): end it, keep the writes.
      if (sqlite3_get_autocommit(connection_->db) == 0) connection_->Exec("ROLLBACK");
      // Retried every frame from now on: a held lock must not stall each frame while it waits.
      sqlite3_busy_timeout(connection_->db, 0);
      return false;
    }
    if (!commitProblem_.empty()) sqlite3_busy_timeout(connection_->db, kBusyTimeoutMs);
  }
  pending_.clear();
  deleteAllPending_ = false;
  commitProblem_.clear();
  return true;
}

}  // namespace engine
