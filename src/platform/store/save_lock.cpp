/*
 * Takes an exclusive lock on a file beside the save, without waiting, and ties it to an object's
 * lifetime. take returns an object that holds the lock, null when another holder has it, or an
 * object with descriptor -1 when locking itself failed, so callers must tell null from held()
 * being false.
 */
#include "platform/store/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

namespace q {

std::unique_ptr<SaveLock> SaveLock::take(const std::string& save_path, std::string* why) {
  const std::string lock_path = save_path + ".lock";
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(save_path).parent_path();
  // The error is not looked at here: without the folder, the open below fails and is logged.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Close-on-exec: a browser started by the game must not keep the save locked.
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    log_line("store", "could not make " + lock_path + " (" + std::strerror(errno) +
                          "); a second game on this save would not be stopped");
    return std::unique_ptr<SaveLock>(new SaveLock(-1));
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Copied first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      if (why) *why = "the game is already open with this save (" + save_path + ")";
      return nullptr;
    }
    log_line("store", "could not lock " + lock_path + " (" + std::strerror(err) + ")");
    return std::unique_ptr<SaveLock>(new SaveLock(-1));
  }
  return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock; the file stays for the next run
}

}  // namespace q
