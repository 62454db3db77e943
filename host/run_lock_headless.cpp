// The lock without a window: an exclusive lock on a file in the data folder,
// which the system lets go when the process ends, however it ends.
#include "host/run_lock.h"
#include "runtime/utf8_file.h"

#include <cerrno>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Left in the folder: removing it would let a third copy lock a new file
// while the second still waits on the old one.
const char* const kLockFile = "tarecomp.lock";
int held = -1;

}  // namespace

RunLock run_lock_take(const std::string& folder) {
  if (held >= 0) return RunLock::kHeld;
  std::string path = folder + "/" + kLockFile;
#ifdef _WIN32
  // Opened denying every other open: the next copy's open fails while this one lives.
  int fd = -1;
  errno = _wsopen_s(&fd, rt_path(path).c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYRW, _S_IREAD | _S_IWRITE);
  if (errno == 0 && fd >= 0) {
    held = fd;
    return RunLock::kHeld;
  }
  return errno == EACCES && _waccess(rt_path(path).c_str(), 0) == 0 ? RunLock::kOtherCopy : RunLock::kUnavailable;
#else
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return RunLock::kUnavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool other = errno == EWOULDBLOCK;
    close(fd);
    return other ? RunLock::kOtherCopy : RunLock::kUnavailable;
  }
  held = fd;
  return RunLock::kHeld;
#endif
}

void run_lock_release() {
  if (held < 0) return;
#ifdef _WIN32
  _close(held);
#else
  close(held);
#endif
  held = -1;
}
