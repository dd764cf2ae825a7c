#pragma once
// One game per save: an advisory lock on <save>.lock, held while the SaveLock lives.
// The kernel drops it when the process ends in any way, so a crash never leaves a
// stale lock behind.
#include <memory>
#include <string>

namespace q {

class SaveLock {
 public:
  // Null, with *why set to one line for the player, when another process holds the
  // save. A lock file that cannot be made at all (a read-only folder) does not stop
  // the game: the lock is then simply not held, and the store reports the folder.
  static std::unique_ptr<SaveLock> take(const std::string& save_path, std::string* why);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit SaveLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace q
