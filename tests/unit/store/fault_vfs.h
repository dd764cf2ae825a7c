/*
 * Lets a test make SQLite's file calls fail on demand. The constructor registers a changed copy of
 * the default VFS; its open wraps the system's file in a File and hands SQLite a method table that
 * forwards to it. Opening, writing, syncing and shared-memory mapping ask fails() first, which
 * checks the fault set by arm(). Databases must be opened after construction and closed before
 * destruction, because their files point into this object.
 */
#pragma once
// SQLite's own way in for faults: a VFS over the system's one, the default while it
// lives, that fails the chosen call on the files below a prefix while armed, with
// the result code and errno the real fault gives.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace q::test {

class FaultVfs {
 public:
  enum class Call { open, write, sync, shm };  // shm: mapping the WAL's shared-memory file
  struct Fault {
    Call call;
    int rc;   // what the failing call returns
    int err;  // errno and what xGetLastError says
  };

  FaultVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "quellory-fault";
    vfs_.pAppData = this;
    // SQLite allocates this many bytes per open file, which leaves room for the system's file
    // right behind our File, where inner() looks for it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &FaultVfs::open;
    // From the first injected failure until disarm() this reports the injected errno.
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
      FaultVfs& self = of(v);
      return self.failed_ ? self.fault_.err : self.base_->xGetLastError(self.base_, n, out);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Whether a file is watched is settled when it is opened, by the prefix of that moment; arming
  // later does not change it. Before the first arm() the prefix is empty and matches every named
  // file.
  void arm(const Fault& f, std::string prefix) {
    fault_ = f;
    prefix_ = std::move(prefix);
    armed_ = true;
  }
  void disarm() { armed_ = failed_ = false; }
  int failures() const { return failures_; }

 private:
  // base must stay the first member: SQLite holds only the sqlite3_file pointer, and of() casts it
  // back to File.
  struct File {
    sqlite3_file base;  // our methods
    FaultVfs* vfs;
    bool watched;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static FaultVfs& of(sqlite3_vfs* v) { return *static_cast<FaultVfs*>(v->pAppData); }
  static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

  // A fault is not used up: each matching call fails and is counted until disarm().
  bool fails(Call c, bool watched) {
    if (!armed_ || !watched || fault_.call != c) return false;
    ++failures_;
    failed_ = true;
    errno = fault_.err;
    return true;
  }

  static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* out, int flags, int* out_flags) {
    FaultVfs& self = of(v);
    File& f = of(out);
    f.vfs = &self;
    // The prefix /t/save also matches /t/save-wal. A file opened without a name is never watched.
    f.watched = name != nullptr && std::strncmp(name, self.prefix_.c_str(), self.prefix_.size()) == 0;
    // SQLite calls xClose after a failed open only if pMethods is set, so null keeps an injected
    // failure from closing a system file that was never opened.
    out->pMethods = nullptr;
    if (self.fails(Call::open, f.watched && !self.prefix_.empty())) return self.fault_.rc;
    const int rc = self.base_->xOpen(self.base_, name, f.inner(), flags, out_flags);
    if (f.inner()->pMethods != nullptr) out->pMethods = &self.methods_;
    return rc;
  }

  // Every method passes through to the system's file; write and sync may fail first.
  static sqlite3_io_methods pass_through() {
    sqlite3_io_methods m{};
    // Version 3 tells SQLite that the shared-memory methods and xFetch/xUnfetch exist, so the
    // system's file must offer them too.
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return in(f)->xClose(of(f).inner()); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return in(f)->xRead(of(f).inner(), p, n, at); };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      if (of(f).vfs->fails(Call::write, of(f).watched)) return of(f).vfs->fault_.rc;
      return in(f)->xWrite(of(f).inner(), p, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return in(f)->xTruncate(of(f).inner(), n); };
    m.xSync = [](sqlite3_file* f, int flags) {
      if (of(f).vfs->fails(Call::sync, of(f).watched)) return of(f).vfs->fault_.rc;
      return in(f)->xSync(of(f).inner(), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return in(f)->xFileSize(of(f).inner(), n); };
    m.xLock = [](sqlite3_file* f, int l) { return in(f)->xLock(of(f).inner(), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return in(f)->xUnlock(of(f).inner(), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return in(f)->xCheckReservedLock(of(f).inner(), r); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return in(f)->xFileControl(of(f).inner(), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return in(f)->xSectorSize(of(f).inner()); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return in(f)->xDeviceCharacteristics(of(f).inner()); };
    // SQLite asks this of the database file, so that file's watched flag decides, not one for the
    // shared-memory file.
    m.xShmMap = [](sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
      if (of(f).vfs->fails(Call::shm, of(f).watched)) return of(f).vfs->fault_.rc;
      return in(f)->xShmMap(of(f).inner(), i, sz, ext, p);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return in(f)->xShmLock(of(f).inner(), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { in(f)->xShmBarrier(of(f).inner()); };
    m.xShmUnmap = [](sqlite3_file* f, int del) { return in(f)->xShmUnmap(of(f).inner(), del); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
      return in(f)->xFetch(of(f).inner(), at, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return in(f)->xUnfetch(of(f).inner(), at, p); };
    return m;
  }
  static const sqlite3_io_methods* in(sqlite3_file* f) { return of(f).inner()->pMethods; }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_ = pass_through();
  Fault fault_{};
  std::string prefix_;
  bool armed_ = false;
  bool failed_ = false;
  int failures_ = 0;
};

}  // namespace q::test
