#pragma once
// The preference store: the whole saved game, as keys holding one int, float or string.
//
// A missing key reads 0, 0.0f or "". A key holds one value of one type: setting it
// with another type replaces it, and reading it with another getter gives that
// getter's default. Writing the value a key already holds (same type, same value,
// floats compared bitwise) does nothing at all.
//
// MemoryStore serves tests and the headless runner; SqliteStore is the desktop save.
// Single-threaded: use from the main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace q {

class WallClock;

struct PrefEntry {
  enum class Type { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  int i = 0;
  float f = 0.0f;
  std::string s;
};

// One line of the shark's history: when (date-time ticks, local time), what
// ("meal", "level", ...), a number and a text that go with it.
struct JournalRow {
  std::int64_t at = 0;
  std::string kind;
  double value = 0.0;
  std::string detail;
  bool operator==(const JournalRow&) const = default;
};

// Keeps a history bounded: rows more than a year older than `now` are folded into one
// row a day for each kind (the day's last), so a long life stays a small file.
std::vector<JournalRow> fold_journal(std::vector<JournalRow> rows, std::int64_t now);

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int get_int(std::string_view key) const = 0;
  virtual float get_float(std::string_view key) const = 0;
  virtual std::string get_string(std::string_view key) const = 0;
  virtual void set_int(std::string_view key, int value) = 0;
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
  virtual bool has(std::string_view key) const = 0;
  // Every key, sorted by key (byte order).
  virtual std::vector<PrefEntry> entries() const = 0;
  // Called once at a clean quit. The store stays usable afterwards.
  virtual void close_clean() = 0;

  // Writes that belong together (a purchase: points and ownership) go between
  // begin_group() and end_group(), best through WriteGroup. They reach the save in one
  // transaction at the outermost end_group(): after a crash the save holds all of
  // them or none. Groups nest; an inner end commits nothing. Reads inside a group see
  // the new values at once.
  virtual void begin_group() {}
  virtual void end_group() {}

  // One line for the player when saving has started to fail (disk full, folder
  // read-only) and why; "" when all is well or it was already said. Said once per
  // failing spell: after the save catches up, a new failure is said again.
  virtual std::string take_save_problem() { return {}; }

  // The history beside the values. A row added inside a group is saved with the
  // group's values, all or nothing; outside one it is its own commit. Oldest first.
  virtual void journal_add(const JournalRow& row) = 0;
  virtual std::vector<JournalRow> journal() const = 0;
};

// Groups the writes of its scope; they commit together when it ends.
class WriteGroup {
 public:
  explicit WriteGroup(PrefStore& store) : store_(store) { store_.begin_group(); }
  ~WriteGroup() { store_.end_group(); }
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

 private:
  PrefStore& store_;
};

class MemoryStore final : public PrefStore {
 public:
  int get_int(std::string_view key) const override;
  float get_float(std::string_view key) const override;
  std::string get_string(std::string_view key) const override;
  void set_int(std::string_view key, int value) override;
  void set_float(std::string_view key, float value) override;
  void set_string(std::string_view key, std::string_view value) override;
  bool has(std::string_view key) const override;
  std::vector<PrefEntry> entries() const override;
  void close_clean() override { ++clean_closes_; }
  void journal_add(const JournalRow& row) override { journal_.push_back(row); }
  std::vector<JournalRow> journal() const override { return journal_; }
  // Replaces the whole history (a save read back, or folded).
  void set_journal(std::vector<JournalRow> rows) { journal_ = std::move(rows); }
  std::size_t journal_size() const { return journal_.size(); }
  const JournalRow& journal_row(std::size_t i) const { return journal_[i]; }

  // How many sets changed a value, and how many clean quits: for tests of the callers
  // (and SqliteStore, whose cache this is, to see whether a set needs writing).
  int changes() const { return changes_; }
  int clean_closes() const { return clean_closes_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  std::vector<JournalRow> journal_;
  int changes_ = 0;
  int clean_closes_ = 0;
};

// The desktop save: one SQLite file in WAL mode with synchronous=FULL. Every value is
// cached at open; each changed value outside a group is its own committed
// transaction, a group is one, so a killed process loses nothing whose set_* (or
// group) had returned. A write that fails (disk full, read-only) keeps the value for
// this run and is tried again, with every other unsaved value in one transaction, at
// the next change and at the clean quit; the file keeps its last good state. A file
// removed, moved away or replaced while the game runs is noticed at the next write:
// every value goes to a new file at the path (one found there is kept as
// <save>.replaced-<stamp>), and the player is told once. close_clean() keeps three
// backups beside the file (<save>.bak1 newest .. <save>.bak3). A damaged file is moved
// aside to <save>.damaged-<YYYYmmdd-HHMMSS>, never deleted, and the newest good backup
// is put in its place. A sound file that cannot be written at open (a read-only folder,
// a full disk) is read and played; its changes wait in memory, are tried at each
// change, and are saved all together once the file opens for writing.
class SqliteStore final : public PrefStore {
 public:
  // Never fails: when the file cannot be used at all, the store works from memory for
  // this run. *notice (may be null) gets one line for the player when something
  // happened to the save, and is emptied otherwise. The clock (default: the system's)
  // names a damaged file moved aside.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* notice,
                                           const WallClock* clock = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int get_int(std::string_view key) const override;
  float get_float(std::string_view key) const override;
  std::string get_string(std::string_view key) const override;
  void set_int(std::string_view key, int value) override;
  void set_float(std::string_view key, float value) override;
  void set_string(std::string_view key, std::string_view value) override;
  bool has(std::string_view key) const override;
  std::vector<PrefEntry> entries() const override;
  void close_clean() override;
  void journal_add(const JournalRow& row) override;
  std::vector<JournalRow> journal() const override;

  // Diagnostics for tests and benchmarks.
  bool persistent() const;              // false when working from memory only
  std::int64_t file_writes() const;     // write statements run since open
  std::string integrity_check() const;  // "ok", or what PRAGMA integrity_check found
  std::size_t unsaved() const;          // values and history rows not yet in the file

  void begin_group() override;
  void end_group() override;
  std::string take_save_problem() override;

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A key of the saved game and the type it is stored as.
struct KnownKey {
  std::string key;
  PrefEntry::Type type;
};

// Moving a save between machines. export_save writes a consistent copy of the save
// at `save` to the new file `to` (SQLite's backup, safe while a game runs on it).
//
// import_save takes from the regular file `from`, a sound save of this game (its
// marker "st_start01" the number 1), the values of the `known` keys stored with their
// types, and the history's rows (its four columns, rows of other types left out), and
// nothing else: no other tables, views or triggers. They go into a
// fresh save made here, which then takes the place of the one at `save`. A sound
// current save is kept as a copy, <save>.before-import-<stamp> (*kept); a damaged one
// is moved aside as <save>.damaged-<stamp> and the import goes on. *notes gets one
// line for each such thing worth telling (values left out, a damaged save kept).
// Run it while no game has the save open. Both return false with one line in *why,
// and change nothing, on any fault.
bool export_save(const std::string& save, const std::string& to, std::string* why);
bool import_save(const std::string& save, const std::string& from, const std::vector<KnownKey>& known,
                 std::string* kept, std::vector<std::string>* notes, std::string* why);

// $XDG_DATA_HOME/quellory/save.sqlite3, else $HOME/.local/share/quellory/save.sqlite3.
std::string default_save_path();

}  // namespace q
