// The desktop save: one SQLite file.
//
// Schema, two tables:
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)
//   type 0 = int    (value INTEGER)
//        1 = float  (value REAL; SQLite keeps no NaN, so a NaN is stored as NULL)
//        2 = string (value TEXT, UTF-8)
//   CREATE TABLE journal (at INTEGER, kind TEXT, value REAL, detail TEXT)
//   the shark's history, oldest first (by rowid); older saves gain it at open.
//
// Sections: file helpers - opening and checking - moving a damaged file aside -
// the store itself - close_clean and backups - default_save_path.
//
// Every value is cached at open and read from the cache. A set that changes nothing
// never reaches SQLite; a set that changes a value runs one upsert in autocommit
// mode, i.e. its own committed transaction (WAL, synchronous=FULL).
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace fs = std::filesystem;

namespace q {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;
constexpr int kBackups = 3;

// ---- file helpers ---------------------------------------------------------------

bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Renames without ever replacing what is at `to`. False (errno set) when `to` exists
// or the rename fails.
bool rename_no_replace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
    // This file system cannot refuse to replace; check first instead.
#endif
  if (exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void fsync_path(const std::string& p, bool directory) {
  const int fd = ::open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string parent_dir(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

void remove_with_sidecars(const std::string& p) {
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((p + suffix).c_str());
}

std::string local_stamp(const char* format, std::time_t t) {
  std::tm lt{};
  if (localtime_r(&t, &lt) == nullptr) return "unknown";
  char buf[64];
  return std::strftime(buf, sizeof buf, format, &lt) ? std::string(buf) : std::string("unknown");
}

std::string backup_path(const std::string& save, int n) { return save + ".bak" + std::to_string(n); }

// ---- opening and checking -------------------------------------------------------

enum class OpenResult { Ok, Damaged, Unusable };

// Errors that say the file's content is bad, as against errors that say we cannot
// get at it right now (busy, read-only, disk full, no permission). Only the first
// kind may move the player's file aside. SQLITE_ERROR here is a table that is not ours.
bool is_content_error(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: return true;
    default: return false;
  }
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

// Runs `sql` and returns the first column of its first row ("" when it has none).
int query_text(sqlite3* db, const char* sql, std::string* out) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return rc;
  out->clear();
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    if (const unsigned char* t = sqlite3_column_text(st.s, 0)) *out = reinterpret_cast<const char*>(t);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string describe(sqlite3* db, int rc) {
  std::string s = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* m = sqlite3_errmsg(db);
    if (m != nullptr && s != m) s += std::string(": ") + m;
  }
  return s;
}

}  // namespace

struct SqliteStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;   // the one upsert, prepared once
  sqlite3_stmt* note = nullptr;  // the history's insert
  MemoryStore cache;
  std::int64_t writes = 0;
  std::set<std::string, std::less<>> unsaved;  // keys whose value is not in the file yet
  std::size_t journal_saved = 0;               // the cache's history rows before this one are in the file

  int depth = 0;                        // open groups
  bool group_failed = false;            // a write of the open group failed: try no more
  std::vector<std::string> group_keys;  // keys changed in the open group

  bool failing = false;  // the last attempt to save failed
  std::string problem;   // the player's line about it, until taken

  // The file written, to notice when the path no longer names it (removed, moved
  // away or replaced while the game runs): writes would still succeed, into a file
  // nobody will open again.
  const WallClock* clock = nullptr;
  dev_t dev = 0;
  ino_t ino = 0;
  dev_t wal_dev = 0;  // and its log, which stays at the path when the file goes
  ino_t wal_ino = 0;
  bool lost = false;  // removed, and no new file could be made yet
  // Opened for reading only (the folder read-only, the disk full): the values were
  // read, and every change waits in `unsaved` until the file can be written again.
  bool read_only = false;
  int open_rc = SQLITE_OK;  // why the last open_db failed, and errno with it
  int open_errno = 0;

  ~Impl() { close_db(); }

  void close_db() {
    sqlite3_finalize(put);
    put = nullptr;
    sqlite3_finalize(note);
    note = nullptr;
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenResult open_db(std::string* why);
  bool read_values(std::string* why);
  void reopen_for_writing();
  bool load(std::string* why, int* rc_out);
  bool load_journal(std::string* why, int* rc_out);
  bool fold();
  int write(std::string_view key, int type, int i, float f, std::string_view s);
  bool write_unsaved();
  void write_changed(std::string_view key, int type, int i, float f, std::string_view s);
  void retry_unsaved();
  void begin();
  void end();
  void failed(int rc);
  void saved();
  void remember_file();
  void check_file();
  void replace_lost_file();
};

namespace {

// Loads one row into the cache; false when the row is not ours to read.
bool load_row(sqlite3_stmt* st, MemoryStore& cache) {
  const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  if (k == nullptr) return false;
  const std::string_view key(k, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
  const int vtype = sqlite3_column_type(st, 2);
  switch (sqlite3_column_int(st, 1)) {
    case kTypeInt: {
      if (vtype != SQLITE_INTEGER) return false;
      const sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      cache.set_int(key, static_cast<int>(v));
      return true;
    }
    case kTypeFloat:
      if (vtype == SQLITE_NULL) {
        cache.set_float(key, std::numeric_limits<float>::quiet_NaN());
      } else if (vtype == SQLITE_FLOAT || vtype == SQLITE_INTEGER) {
        cache.set_float(key, static_cast<float>(sqlite3_column_double(st, 2)));
      } else {
        return false;
      }
      return true;
    case kTypeString: {
      if (vtype != SQLITE_TEXT) return false;
      const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      cache.set_string(key, std::string_view(s, static_cast<std::size_t>(sqlite3_column_bytes(st, 2))));
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool SqliteStore::Impl::load(std::string* why, int* rc_out) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st.s, nullptr);
  int skipped = 0;
  while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    if (!load_row(st.s, cache)) ++skipped;
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    *why = "reading its values: " + describe(db, rc);
    *rc_out = rc;
    return false;
  }
  if (skipped > 0) {
    log_line("store",
             std::to_string(skipped) + " value(s) in " + path + " have a type the game does not know and were skipped");
  }
  return load_journal(why, rc_out);
}

namespace {

// Reads the history's rows of an open save into *rows; rows of the wrong types are
// counted in *skipped. A save without the table has no history yet.
int read_journal(sqlite3* db, std::vector<JournalRow>* rows, int* skipped) {
  std::string kind;
  int rc = query_text(db, "SELECT type FROM sqlite_master WHERE name = 'journal'", &kind);
  if (rc != SQLITE_OK || kind != "table") return rc;
  Stmt st;
  rc = sqlite3_prepare_v2(db, "SELECT at, kind, value, detail FROM journal ORDER BY rowid", -1, &st.s, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const int vt = sqlite3_column_type(st.s, 2);
    const int dt = sqlite3_column_type(st.s, 3);
    if (sqlite3_column_type(st.s, 0) != SQLITE_INTEGER || sqlite3_column_type(st.s, 1) != SQLITE_TEXT ||
        (vt != SQLITE_FLOAT && vt != SQLITE_INTEGER && vt != SQLITE_NULL) || (dt != SQLITE_TEXT && dt != SQLITE_NULL)) {
      ++*skipped;
      continue;
    }
    JournalRow r;
    r.at = sqlite3_column_int64(st.s, 0);
    r.kind.assign(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)),
                  static_cast<std::size_t>(sqlite3_column_bytes(st.s, 1)));
    r.value = vt == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(st.s, 2);
    if (dt == SQLITE_TEXT)
      r.detail.assign(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 3)),
                      static_cast<std::size_t>(sqlite3_column_bytes(st.s, 3)));
    rows->push_back(std::move(r));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds and runs the history's insert once; SQLITE_DONE on success.
int insert_row(sqlite3_stmt* st, const JournalRow& r) {
  static const char kEmpty[] = "";
  sqlite3_bind_int64(st, 1, r.at);
  sqlite3_bind_text(st, 2, r.kind.empty() ? kEmpty : r.kind.data(), static_cast<int>(r.kind.size()), SQLITE_STATIC);
  if (std::isnan(r.value))
    sqlite3_bind_null(st, 3);
  else
    sqlite3_bind_double(st, 3, r.value);
  sqlite3_bind_text(st, 4, r.detail.empty() ? kEmpty : r.detail.data(), static_cast<int>(r.detail.size()),
                    SQLITE_STATIC);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc;
}

}  // namespace

bool SqliteStore::Impl::load_journal(std::string* why, int* rc_out) {
  std::vector<JournalRow> rows;
  int skipped = 0;
  const int rc = read_journal(db, &rows, &skipped);
  if (rc != SQLITE_OK) {
    *why = "reading its history: " + describe(db, rc);
    *rc_out = rc;
    return false;
  }
  if (skipped > 0)
    log_line("store", std::to_string(skipped) + " history row(s) in " + path + " are not ours and were skipped");
  journal_saved = rows.size();
  cache.set_journal(std::move(rows));
  return true;
}

// Opens `path`, sets it up, checks it and loads the cache.
OpenResult SqliteStore::Impl::open_db(std::string* why) {
  close_db();
  cache = MemoryStore();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  open_rc = SQLITE_OK;
  open_errno = 0;
  auto fail = [&](const std::string& what, int code) {
    *why = what + ": " + describe(db, code);
    open_rc = code;
    open_errno = db != nullptr ? sqlite3_system_errno(db) : errno;
    close_db();
    return is_content_error(code) ? OpenResult::Damaged : OpenResult::Unusable;
  };
  if (rc != SQLITE_OK) return fail("opening", rc);
  sqlite3_busy_timeout(db, 2000);
  // Until the file has passed its check, closing must leave it and its WAL exactly as
  // found: no checkpoint into it, and no deleting the WAL. Turned back on below.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Another program's database is not ours to add a table to, nor damage to move
  // aside: it is left as it is, before WAL mode would change its header.
  std::string tables;
  if ((rc = query_text(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", &tables)) != SQLITE_OK) {
    return fail("reading its tables", rc);
  }
  if (tables != "0" &&
      sqlite3_exec(db, "SELECT key, type, value FROM prefs LIMIT 0", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *why = "it holds another program's data, not a save of this game";
    close_db();
    return OpenResult::Unusable;
  }

  std::string mode;
  if ((rc = query_text(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
    return fail("setting WAL mode", rc);
  }
  if (mode != "wal") log_line("store", "WAL mode is not available for " + path + "; using " + mode);
  if ((rc = query_text(db, "PRAGMA synchronous=FULL", &mode)) != SQLITE_OK) {
    return fail("setting synchronous=FULL", rc);
  }

  std::string check;
  if ((rc = query_text(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail("checking", rc);
  if (check != "ok") {
    *why = "the check found: " + check;
    close_db();
    return OpenResult::Damaged;
  }

  rc = sqlite3_exec(db,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("creating the table", rc);
  rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS journal (at INTEGER, kind TEXT, value REAL, detail TEXT)", nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("creating the history", rc);
  if (!load(why, &rc)) {
    open_rc = rc;
    close_db();
    return is_content_error(rc) ? OpenResult::Damaged : OpenResult::Unusable;
  }
  rc = sqlite3_prepare_v3(db,
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr);
  if (rc != SQLITE_OK) return fail("preparing the write", rc);
  rc = sqlite3_prepare_v3(db, "INSERT INTO journal (at, kind, value, detail) VALUES (?1, ?2, ?3, ?4)", -1,
                          SQLITE_PREPARE_PERSISTENT, &note, nullptr);
  if (rc != SQLITE_OK) return fail("preparing the history's write", rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ok;
}

// One upsert; SQLITE_DONE on success. Outside a transaction it commits on its own.
int SqliteStore::Impl::write(std::string_view key, int type, int i, float f, std::string_view s) {
  // A null data pointer would bind SQL NULL instead of an empty text.
  static const char kEmpty[] = "";
  sqlite3_bind_text(put, 1, key.empty() ? kEmpty : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(put, 2, type);
  if (type == kTypeInt) {
    sqlite3_bind_int(put, 3, i);
  } else if (type == kTypeFloat) {
    if (std::isnan(f)) {
      sqlite3_bind_null(put, 3);
    } else {
      sqlite3_bind_double(put, 3, static_cast<double>(f));
    }
  } else {
    sqlite3_bind_text(put, 3, s.empty() ? kEmpty : s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  errno = 0;  // so a failure's reason is this write's own
  const int rc = sqlite3_step(put);
  ++writes;
  sqlite3_reset(put);
  return rc;
}

namespace {

// Errors that say the file cannot be written now (as against: is not ours, or is
// damaged); such a save may still be read.
bool can_only_read(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_PERM: return true;
    default: return false;
  }
}

std::string reason_for_player(int rc, int sys_errno) {
  // SQLite calls a refused write an I/O error unless the disk said ENOSPC.
  if (sys_errno == ENOSPC || sys_errno == EFBIG || sys_errno == EDQUOT) return "the disk is full";
  if (sys_errno == EROFS || sys_errno == EACCES) return "the save folder or file is read-only";
  if (sys_errno == ENOENT || sys_errno == ESTALE) return "the save file was removed";
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the save folder or file is read-only";
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the save file cannot be written";
    case SQLITE_IOERR: return "the disk reported an error";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the save file is busy";
    default: return sqlite3_errstr(rc);
  }
}

}  // namespace

// The first failure of a spell is logged and kept for the player; later ones are
// quiet until a save succeeds again.
void SqliteStore::Impl::failed(int rc) {
  const int sys = errno != 0 ? errno : sqlite3_system_errno(db);
  if (failing) return;
  failing = true;
  log_line("store", "could not save to " + path + " (" + describe(db, rc) +
                        "); the game keeps its progress for this session and tries again at each change");
  problem = "Progress cannot be saved: " + reason_for_player(rc, sys) + " (" + path + "). The game keeps trying.";
}

void SqliteStore::Impl::saved() {
  if (!failing) return;
  failing = false;
  problem.clear();
  log_line("store", "saving to " + path + " works again; nothing was lost");
}

// Writes every unsaved value and history row inside the open transaction; false at
// the first failure. The rows count as saved only once the transaction commits.
bool SqliteStore::Impl::write_unsaved() {
  for (const PrefEntry& e : cache.entries()) {
    if (unsaved.find(e.key) == unsaved.end()) continue;
    const int rc = write(e.key, static_cast<int>(e.type), e.i, e.f, e.s);
    if (rc != SQLITE_DONE) {
      failed(rc);
      return false;
    }
  }
  for (std::size_t i = journal_saved; i < cache.journal_size(); ++i) {
    errno = 0;
    const int rc = insert_row(note, cache.journal_row(i));
    ++writes;
    if (rc != SQLITE_DONE) {
      failed(rc);
      return false;
    }
  }
  return true;
}

// Folds old history in the file and the cache, in one transaction; false (nothing
// changed) when it cannot be written now.
bool SqliteStore::Impl::fold() {
  if (db == nullptr || depth > 0 || !unsaved.empty() || journal_saved != cache.journal_size()) return false;
  std::vector<JournalRow> rows = cache.journal();
  if (rows.empty()) return true;
  // Folded against today, not the newest row: a row from a clock once set far ahead
  // must not fold this year's history.
  const SystemClock system;
  const std::int64_t now = (clock != nullptr ? clock->now() : system.now()).ticks();
  std::vector<JournalRow> folded = fold_journal(rows, std::min(now, rows.back().at));
  if (folded.size() == rows.size()) return true;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db, "DELETE FROM journal", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const JournalRow& r : folded) ok = ok && insert_row(note, r) == SQLITE_DONE;
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  ++writes;
  journal_saved = folded.size();
  cache.set_journal(std::move(folded));
  return true;
}

// Reads the values of a save that cannot be opened for writing (a read-only folder or
// a full disk: the WAL's shared-memory file cannot be made). In exclusive locking mode
// SQLite keeps the WAL's index in memory and needs no such file, but it locks through
// a writable handle; a file that is itself read-only is read the ordinary way, which
// works when its shared-memory file exists. Only a sound save of this layout is read,
// and the file is closed again untouched.
bool SqliteStore::Impl::read_values(std::string* why) {
  struct Way {
    int flags;
    const char* locking;
  };
  const Way ways[] = {{SQLITE_OPEN_READWRITE, "PRAGMA locking_mode=EXCLUSIVE"},
                      {SQLITE_OPEN_READONLY, "PRAGMA locking_mode=NORMAL"}};
  for (const Way& way : ways) {
    close_db();
    cache = MemoryStore();
    why->clear();
    int rc = sqlite3_open_v2(path.c_str(), &db, way.flags, nullptr);
    std::string out;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      rc = query_text(db, way.locking, &out);
    }
    if (rc == SQLITE_OK) rc = query_text(db, "PRAGMA quick_check", &out);
    bool ok = rc == SQLITE_OK && out == "ok";
    if (ok) ok = load(why, &rc);
    if (!ok && why->empty()) *why = rc != SQLITE_OK ? describe(db, rc) : "the check found: " + out;
    close_db();
    if (ok) return true;
  }
  cache = MemoryStore();
  return false;
}

// A save read only: tries to open it for writing again, keeping every value of this
// run, and writes all that changed since in one transaction.
void SqliteStore::Impl::reopen_for_writing() {
  MemoryStore keep = cache;
  std::string why;
  const bool opened = open_db(&why) == OpenResult::Ok;
  if (!opened) close_db();
  cache = std::move(keep);
  if (!opened) return;
  read_only = false;
  remember_file();
  begin();
  end();
}

// Opens a transaction for a group. When it cannot be opened, the group's writes are
// not tried at all (they would each commit on their own) and stay unsaved.
void SqliteStore::Impl::begin() {
  check_file();
  group_failed = false;
  group_keys.clear();
  if (db == nullptr) {
    group_failed = true;
    return;
  }
  errno = 0;
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    failed(rc);
    group_failed = true;
  }
}

// Commits the group together with anything left unsaved, or rolls all of it back and
// keeps it for the next attempt. SQLite may already have rolled back after an I/O
// error; a second rollback is then skipped.
void SqliteStore::Impl::end() {
  if (!group_failed && !write_unsaved()) group_failed = true;
  if (!group_failed) {
    errno = 0;
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      failed(rc);
      group_failed = true;
    }
  }
  if (group_failed) {
    if (db != nullptr && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    for (std::string& k : group_keys) unsaved.insert(std::move(k));
  } else {
    unsaved.clear();
    journal_saved = cache.journal_size();
    saved();
  }
  group_keys.clear();
  group_failed = false;
}

// A failed write keeps the value in the cache and its key in `unsaved`; the next
// change writes it again together with everything else unsaved, in one transaction,
// so a disk that was full and is not any more catches up without splitting a group.
void SqliteStore::Impl::write_changed(std::string_view key, int type, int i, float f, std::string_view s) {
  if (db == nullptr) {
    if (read_only) {
      unsaved.emplace(key);
      if (depth == 0) reopen_for_writing();
    } else if (lost && depth == 0) {
      replace_lost_file();
    }
    return;
  }
  if (depth > 0) {
    group_keys.emplace_back(key);
    if (group_failed) return;
    const int rc = write(key, type, i, f, s);
    if (rc != SQLITE_DONE) {
      failed(rc);
      group_failed = true;
    }
    return;
  }
  check_file();
  if (db == nullptr || !unsaved.empty()) {  // a new file has every value, or will have
    unsaved.emplace(key);
    retry_unsaved();
    return;
  }
  const int rc = write(key, type, i, f, s);
  if (rc == SQLITE_DONE) {
    saved();
    return;
  }
  failed(rc);
  unsaved.emplace(key);
}

void SqliteStore::Impl::retry_unsaved() {
  if (db == nullptr || unsaved.empty() || depth > 0) return;
  begin();
  end();
}

void SqliteStore::Impl::remember_file() {
  struct stat st;
  if (db != nullptr && ::stat(path.c_str(), &st) == 0) {
    dev = st.st_dev;
    ino = st.st_ino;
  }
  wal_ino = 0;
  if (db != nullptr && ::stat((path + "-wal").c_str(), &st) == 0) {
    wal_dev = st.st_dev;
    wal_ino = st.st_ino;
  }
}

void SqliteStore::Impl::check_file() {
  if (db == nullptr) return;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 ? st.st_dev == dev && st.st_ino == ino : errno != ENOENT) return;
  replace_lost_file();
}

namespace {

// ---- moving a damaged file aside ------------------------------------------------

// Moves the file and its -wal/-shm to <save>.<what>-<stamp>[-N]; never replaces or
// deletes anything. Returns the new name, or nullopt when it could not be moved.
std::optional<std::string> move_aside(const std::string& path, const WallClock* clock, const char* what = "damaged") {
  std::string stamp = local_stamp("%Y%m%d-%H%M%S", std::time(nullptr));
  if (clock != nullptr) {
    const std::string iso = format_iso(clock->now());  // YYYY-MM-DDTHH:MM:SS
    stamp = iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "-" + iso.substr(11, 2) + iso.substr(14, 2) +
            iso.substr(17, 2);
  }
  const std::string base = path + "." + what + "-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    if (exists(name + "-wal") || exists(name + "-shm")) continue;
    if (!rename_no_replace(path, name)) {
      if (errno == EEXIST) continue;
      log_line("store", "could not move " + path + " aside: " + std::strerror(errno));
      return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      if (exists(path + suffix) && !rename_no_replace(path + suffix, name + suffix)) {
        log_line("store", "could not move " + path + suffix + " aside: " + std::strerror(errno));
      }
    }
    fsync_path(parent_dir(path), true);
    return name;
  }
  log_line("store", "could not find a free name to move " + path + " aside");
  return std::nullopt;
}

bool copy_file(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    log_line("store", "could not copy " + from + " to " + to + ": " + ec.message());
    return false;
  }
  fsync_path(to, false);
  return true;
}

std::string mtime_stamp(const std::string& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return "an unknown date";
  return local_stamp("%Y-%m-%d %H:%M", st.st_mtime);
}

}  // namespace

// ---- the store itself -----------------------------------------------------------

// The path no longer names the file written (removed, moved away, or another file in
// its place): every value goes to a new file at the path, in one transaction, and the
// player hears of it once. A file found in its place is moved aside, never replaced.
// When no file can be made (the folder gone and read-only, say) the game plays on
// from memory and tries again at each change.
void SqliteStore::Impl::replace_lost_file() {
  MemoryStore keep = cache;
  // The old file gets its log's pages, wherever it is now (SQLite does not checkpoint
  // a moved file when it closes); the log itself, still at the path, goes, so that no
  // new file there ever reads it.
  if (db != nullptr) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  close_db();
  struct stat st;
  if (wal_ino != 0 && ::stat((path + "-wal").c_str(), &st) == 0 && st.st_dev == wal_dev && st.st_ino == wal_ino) {
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  bool free = !exists(path);
  if (!free) {
    if (const auto aside = move_aside(path, clock, "replaced")) {
      log_line("store", "another file had taken the place of " + path + "; it was moved to " + *aside);
      free = true;
    }
  }
  std::error_code ec;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  std::string why = "another file is in its place";
  bool opened = false;
  if (free) {
    opened = open_db(&why) == OpenResult::Ok;
    if (!opened) {
      close_db();
      remove_with_sidecars(path);  // only what this attempt made
    }
  }
  cache = std::move(keep);
  for (const PrefEntry& e : cache.entries()) unsaved.insert(e.key);
  if (!opened) {
    if (!lost) {
      failing = true;
      log_line("store", "the save file " + path + " was removed and a new one cannot be made (" + why +
                            "); the game keeps its progress for this session and tries again at each change");
      problem = "Progress cannot be saved: the save file was removed and a new one cannot be made (" + path +
                "). The game keeps trying.";
    }
    lost = true;
    return;
  }
  const bool was_lost = lost;
  lost = false;
  remember_file();
  begin();
  end();
  if (unsaved.empty() && !was_lost) {
    const std::string line = "The save file " + path +
                             " was removed while the game was running; a new one holds all your progress.";
    log_line("store", line);
    problem = line;
  }
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* notice, const WallClock* clock) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->clock = clock;
  std::string said;

  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) log_line("store", "could not create " + parent.string() + ": " + ec.message());

  std::string why;
  OpenResult r = impl->open_db(&why);
  std::string damage;  // said with the notice, so the terminal has one line about it
  if (r == OpenResult::Damaged) {
    damage = why;
    const std::optional<std::string> aside = move_aside(path, clock);
    if (!aside) {
      said = "Your save at " + path + " is damaged and could not be moved aside, so this session will not be saved.";
    } else {
      std::string restored_from;
      for (int n = 1; n <= kBackups && restored_from.empty(); ++n) {
        const std::string bak = backup_path(path, n);
        if (!exists(bak) || !copy_file(bak, path)) continue;
        if (impl->open_db(&why) == OpenResult::Ok) {
          restored_from = bak;
        } else {
          // Only our copy goes; the backup itself stays as it was.
          log_line("store", "backup " + bak + " is damaged too (" + why + ")");
          remove_with_sidecars(path);
        }
      }
      if (!restored_from.empty()) {
        said = "Your save was damaged; it was moved to " + *aside + " and the backup from " +
               mtime_stamp(restored_from) + " was restored.";
      } else if (impl->open_db(&why) == OpenResult::Ok) {
        said = "Your save was damaged; it was moved to " + *aside +
               ", and no good backup was found, so the game starts afresh.";
      } else {
        said = "Your save was damaged; it was moved to " + *aside + ", and a new save could not be made (" + why +
               "), so this session will not be saved.";
      }
    }
  } else if (r == OpenResult::Unusable && can_only_read(impl->open_rc) && exists(path)) {
    // The save is sound but cannot be written now: it is played from what it holds,
    // never replaced by a first run's values, and saved as soon as it can be.
    const std::string cannot = reason_for_player(impl->open_rc, impl->open_errno);
    std::string read_why;
    if (impl->read_values(&read_why)) {
      impl->read_only = true;
      impl->failing = true;
      log_line("store", "could not open " + path + " for writing (" + why + "); playing it read-only");
      said = "Your save at " + path + " can only be read for now (" + cannot +
             "); the game plays it and saves as soon as it can.";
    } else {
      said = "Your save at " + path + " could not be opened (" + why + "; reading it: " + read_why +
             "), so this session will not be saved.";
    }
  } else if (r == OpenResult::Unusable) {
    said = "Your save at " + path + " could not be opened (" + why + "), so this session will not be saved.";
  }
  if (r == OpenResult::Damaged && !said.empty()) said += " (What was wrong: " + damage + ".)";
  if (impl->db == nullptr && !impl->read_only) impl->cache = MemoryStore();  // run from memory, from nothing
  impl->remember_file();
  impl->fold();
  if (!said.empty()) log_line("store", said);
  if (notice != nullptr) *notice = said;
  return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

int SqliteStore::get_int(std::string_view key) const { return impl_->cache.get_int(key); }
float SqliteStore::get_float(std::string_view key) const { return impl_->cache.get_float(key); }
std::string SqliteStore::get_string(std::string_view key) const { return impl_->cache.get_string(key); }
bool SqliteStore::has(std::string_view key) const { return impl_->cache.has(key); }
std::vector<PrefEntry> SqliteStore::entries() const { return impl_->cache.entries(); }

void SqliteStore::set_int(std::string_view key, int value) {
  const int before = impl_->cache.changes();
  impl_->cache.set_int(key, value);
  if (impl_->cache.changes() != before) impl_->write_changed(key, kTypeInt, value, 0.0f, {});
}

void SqliteStore::set_float(std::string_view key, float value) {
  const int before = impl_->cache.changes();
  impl_->cache.set_float(key, value);
  if (impl_->cache.changes() != before) impl_->write_changed(key, kTypeFloat, 0, value, {});
}

void SqliteStore::set_string(std::string_view key, std::string_view value) {
  const int before = impl_->cache.changes();
  impl_->cache.set_string(key, value);
  if (impl_->cache.changes() != before) impl_->write_changed(key, kTypeString, 0, 0.0f, value);
}

void SqliteStore::begin_group() {
  if (impl_->depth++ == 0 && impl_->db != nullptr) impl_->begin();
}

void SqliteStore::end_group() {
  if (impl_->depth == 0) return;  // an unmatched end is harmless
  if (--impl_->depth != 0) return;
  if (impl_->db != nullptr) {
    impl_->end();
  } else if (impl_->read_only) {
    impl_->reopen_for_writing();
  } else if (impl_->lost) {
    impl_->replace_lost_file();
  }
}

std::string SqliteStore::take_save_problem() { return std::exchange(impl_->problem, std::string()); }
std::size_t SqliteStore::unsaved() const {
  return impl_->unsaved.size() + (impl_->cache.journal_size() - impl_->journal_saved);
}

// A row changes no value, so it always needs writing: as part of the open group, or
// as a group of its own, which also brings anything unsaved along.
void SqliteStore::journal_add(const JournalRow& row) {
  begin_group();
  impl_->cache.journal_add(row);
  end_group();
}

std::vector<JournalRow> SqliteStore::journal() const { return impl_->cache.journal(); }

bool SqliteStore::persistent() const { return impl_->db != nullptr; }
std::int64_t SqliteStore::file_writes() const { return impl_->writes; }

std::string SqliteStore::integrity_check() const {
  if (impl_->db == nullptr) return "no file";
  std::string out;
  const int rc = query_text(impl_->db, "PRAGMA integrity_check", &out);
  return rc == SQLITE_OK ? out : describe(impl_->db, rc);
}

// ---- close_clean and backups ----------------------------------------------------

// Writes a fresh snapshot first and rotates only once it exists, so a failed
// snapshot never costs the oldest backup.
void SqliteStore::close_clean() {
  Impl& m = *impl_;
  if (m.read_only) m.reopen_for_writing();
  if (m.lost) m.replace_lost_file();
  m.check_file();
  if (m.db == nullptr) return;
  m.retry_unsaved();
  m.fold();
  const std::string fresh = m.path + ".bak-new";
  remove_with_sidecars(fresh);  // a leftover of an interrupted quit

  Stmt st;
  int rc = sqlite3_prepare_v2(m.db, "VACUUM INTO ?1", -1, &st.s, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st.s, 1, fresh.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    log_line("store", "could not write a backup of " + m.path + " (" + describe(m.db, rc) + ")");
    remove_with_sidecars(fresh);
    return;
  }
  fsync_path(fresh, false);

  ::unlink(backup_path(m.path, kBackups).c_str());
  for (int n = kBackups - 1; n >= 1; --n) {
    const std::string from = backup_path(m.path, n);
    if (exists(from)) ::rename(from.c_str(), backup_path(m.path, n + 1).c_str());
  }
  if (::rename(fresh.c_str(), backup_path(m.path, 1).c_str()) != 0) {
    log_line("store", "could not put the backup of " + m.path + " in place: " + std::strerror(errno));
  }
  fsync_path(parent_dir(m.path), true);
}

// ---- moving a save ----

namespace {

// Copies every page of `from` into `to` as one step; SQLITE_OK or the error.
int backup_all(sqlite3* to, sqlite3* from) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (b == nullptr) return sqlite3_errcode(to);
  int rc = sqlite3_backup_step(b, -1);
  const int fin = sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return rc != SQLITE_OK ? rc : fin;
}

struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db != nullptr) sqlite3_close_v2(db);
  }
};

}  // namespace

bool export_save(const std::string& save, const std::string& to, std::string* why) {
  if (!exists(save)) {
    *why = "there is no save at " + save;
    return false;
  }
  if (exists(to)) {
    *why = to + " already exists; choose a new file name";
    return false;
  }
  Db src, dst;
  int rc = sqlite3_open_v2(save.c_str(), &src.db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(src.db, 2000);
  if (rc == SQLITE_OK) rc = sqlite3_open_v2(to.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = backup_all(dst.db, src.db);
  if (rc != SQLITE_OK) {
    *why = "could not copy the save to " + to + ": " + sqlite3_errstr(rc);
    if (dst.db != nullptr) sqlite3_close_v2(dst.db);
    dst.db = nullptr;
    remove_with_sidecars(to);
    return false;
  }
  // A single file that needs no -wal beside it.
  sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_close_v2(dst.db);
  dst.db = nullptr;
  fsync_path(to, false);
  return true;
}

namespace {

const char* kind_of_file(mode_t m) {
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISDIR(m)) return "a folder";
  if (S_ISSOCK(m)) return "a socket";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  return "not a regular file";
}

bool busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Reads the values of the known keys, with their types, from the save `from` into
// *values; false with one line in *why when it is not a sound save of this game.
bool read_import(const std::string& from, const std::vector<KnownKey>& known, MemoryStore* values, int* left_out,
                 std::string* why) {
  struct stat st;
  if (::stat(from.c_str(), &st) != 0) {
    *why = "cannot read " + from + ": " + std::strerror(errno);
    return false;
  }
  // Opening a FIFO would wait for a writer that may never come.
  if (!S_ISREG(st.st_mode)) {
    *why = from + " is " + kind_of_file(st.st_mode) + ", not a save file";
    return false;
  }
  Db src;
  int rc = sqlite3_open_v2(from.c_str(), &src.db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(src.db, 2000);
    // Only rows are read: nothing in the file may run.
    sqlite3_db_config(src.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(src.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(src.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(src.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  }
  std::string out;
  if (rc == SQLITE_OK) rc = query_text(src.db, "PRAGMA integrity_check", &out);
  if (busy(rc)) {
    *why = from + " is locked by another program; close it and try again";
    return false;
  }
  if (rc != SQLITE_OK || out != "ok") {
    *why = from + " is not a sound save file (" + (rc != SQLITE_OK ? describe(src.db, rc) : out) + ")";
    return false;
  }
  if (query_text(src.db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", &out) != SQLITE_OK || out != "table") {
    *why = from + " is not a save of this game (it has no table of saved values)";
    return false;
  }
  {
    Stmt m;
    rc = sqlite3_prepare_v2(src.db, "SELECT type, typeof(value), value FROM prefs WHERE key = 'st_start01'", -1, &m.s,
                            nullptr);
    if (rc != SQLITE_OK || sqlite3_step(m.s) != SQLITE_ROW) {
      *why = from + " is not a save of this game (it has no \"st_start01\" marker)";
      return false;
    }
    const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(m.s, 1));
    if (sqlite3_column_int(m.s, 0) != kTypeInt || stored != "integer") {
      *why = from + " is not a save of this game: its marker \"st_start01\" is stored as " + stored +
             ", not as the number 1";
      return false;
    }
    if (sqlite3_column_int64(m.s, 2) != 1) {
      *why = from + " is not a save of this game: its marker \"st_start01\" is " +
             std::to_string(sqlite3_column_int64(m.s, 2)) + ", not 1";
      return false;
    }
  }
  MemoryStore rows;
  int count = 0;
  {
    Stmt all;
    rc = sqlite3_prepare_v2(src.db, "SELECT key, type, value FROM prefs", -1, &all.s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(all.s)) == SQLITE_ROW) {
      ++count;
      load_row(all.s, rows);
      rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
      *why = "could not read the values of " + from + " (" + describe(src.db, rc) + ")";
      return false;
    }
  }
  {
    std::vector<JournalRow> history;
    int skipped = 0;
    rc = read_journal(src.db, &history, &skipped);
    if (rc != SQLITE_OK) {
      *why = "could not read the history of " + from + " (" + describe(src.db, rc) + ")";
      return false;
    }
    count += skipped;
    values->set_journal(std::move(history));
  }
  int taken = 0;
  const std::vector<PrefEntry> found = rows.entries();
  for (const KnownKey& k : known) {
    const auto it = std::lower_bound(found.begin(), found.end(), k.key,
                                     [](const PrefEntry& e, const std::string& key) { return e.key < key; });
    if (it == found.end() || it->key != k.key || it->type != k.type) continue;
    switch (k.type) {
      case PrefEntry::Type::Int: values->set_int(k.key, it->i); break;
      case PrefEntry::Type::Float: values->set_float(k.key, it->f); break;
      case PrefEntry::Type::String: values->set_string(k.key, it->s); break;
    }
    ++taken;
  }
  *left_out = count - taken;
  return true;
}

}  // namespace

bool import_save(const std::string& save, const std::string& from, const std::vector<KnownKey>& known,
                 std::string* kept, std::vector<std::string>* notes, std::string* why) {
  MemoryStore values;
  int left_out = 0;
  if (!read_import(from, known, &values, &left_out, why)) return false;

  // A fresh save of the game's own making, whole before anything else is touched.
  const std::string fresh = save + ".import-new";
  remove_with_sidecars(fresh);
  {
    auto store = SqliteStore::open(fresh, nullptr);
    if (store->persistent()) {
      WriteGroup group(*store);
      for (const PrefEntry& e : values.entries()) {
        switch (e.type) {
          case PrefEntry::Type::Int: store->set_int(e.key, e.i); break;
          case PrefEntry::Type::Float: store->set_float(e.key, e.f); break;
          case PrefEntry::Type::String: store->set_string(e.key, e.s); break;
        }
      }
      for (const JournalRow& r : values.journal()) store->journal_add(r);
    }
    if (!store->persistent() || store->unsaved() != 0) {
      store.reset();
      remove_with_sidecars(fresh);
      *why = "could not write a new save beside " + save + "; nothing was changed";
      return false;
    }
  }  // closed: its log is folded into the file and removed
  struct stat log_st;
  if (::stat((fresh + "-wal").c_str(), &log_st) == 0 && log_st.st_size > 0) {
    remove_with_sidecars(fresh);  // a file without its log would lack values
    *why = "could not finish a new save beside " + save + "; nothing was changed";
    return false;
  }

  std::string aside;
  if (exists(save)) {
    Db cur;
    int rc = sqlite3_open_v2(save.c_str(), &cur.db, SQLITE_OPEN_READWRITE, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(cur.db, 2000);
      rc = query_text(cur.db, "PRAGMA integrity_check", &check);
    }
    if (rc != SQLITE_OK && !is_content_error(rc)) {
      *why = "could not read the current save " + save + " (" + describe(cur.db, rc) + "); nothing was changed";
      remove_with_sidecars(fresh);
      return false;
    }
    if (rc == SQLITE_OK && check == "ok") {
      const std::string keep = save + ".before-import-" + local_stamp("%Y%m%d-%H%M%S", std::time(nullptr));
      std::string copy_why;
      if (!export_save(save, keep, &copy_why)) {
        *why = "could not keep the current save first (" + copy_why + "); nothing was changed";
        remove_with_sidecars(fresh);
        return false;
      }
      // Its log folded in and emptied, so that no page of it is ever read over the
      // new file that takes its place.
      rc = sqlite3_wal_checkpoint_v2(cur.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        *why = "could not finish the current save's log (" + describe(cur.db, rc) + "); nothing was changed";
        remove_with_sidecars(fresh);
        ::unlink(keep.c_str());
        return false;
      }
      if (kept) *kept = keep;
    } else {
      const std::string damage = rc != SQLITE_OK ? describe(cur.db, rc) : check;
      sqlite3_close_v2(cur.db);
      cur.db = nullptr;
      const std::optional<std::string> moved = move_aside(save, nullptr);
      if (!moved) {
        *why = "the current save " + save + " is damaged and could not be moved aside; nothing was changed";
        remove_with_sidecars(fresh);
        return false;
      }
      aside = *moved;
      if (notes) notes->push_back("the current save was damaged (" + damage + "); it was kept as " + aside);
    }
  }
  for (const char* suffix : {"-wal", "-shm"}) ::unlink((save + suffix).c_str());
  if (::rename(fresh.c_str(), save.c_str()) != 0) {
    *why = "could not put the new save in place: " + std::string(std::strerror(errno)) +
           (aside.empty() ? std::string() : "; the damaged save is at " + aside);
    remove_with_sidecars(fresh);
    return false;
  }
  fsync_path(parent_dir(save), true);
  if (left_out > 0 && notes)
    notes->push_back(std::to_string(left_out) + " value(s) of " + from +
                     " were left out: keys this game does not know, or values or history rows of another type");
  return true;
}

// ---- default_save_path ----------------------------------------------------------

std::string default_save_path() {
  // XDG asks that a relative XDG_DATA_HOME be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg).append("/quellory/save.sqlite3");
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : ".";
  }
  return std::string(home).append("/.local/share/quellory/save.sqlite3");
}

}  // namespace q
