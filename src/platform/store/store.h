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

  // How many sets changed a value, and how many clean quits: for tests of the callers
  // (and SqliteStore, whose cache this is, to see whether a set needs writing).
  int changes() const { return changes_; }
  int clean_closes() const { return clean_closes_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  int changes_ = 0;
  int clean_closes_ = 0;
};

// The desktop save: one SQLite file in WAL mode with synchronous=FULL. Every value is
// cached at open; each changed value is its own committed transaction, so a killed
// process loses nothing whose set_* had returned. close_clean() keeps three backups
// beside the file (<save>.bak1 newest .. <save>.bak3). A damaged file is moved aside
// to <save>.damaged-<YYYYmmdd-HHMMSS>, never deleted, and the newest good backup is
// put in its place.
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

  // Diagnostics for tests and benchmarks.
  bool persistent() const;              // false when working from memory only
  std::int64_t file_writes() const;     // write statements run since open
  std::string integrity_check() const;  // "ok", or what PRAGMA integrity_check found

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/quellory/save.sqlite3, else $HOME/.local/share/quellory/save.sqlite3.
std::string default_save_path();

}  // namespace q
