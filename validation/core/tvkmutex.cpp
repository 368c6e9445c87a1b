/*
 * Provides a recursive lock between threads and, if given a name, a guard against a second process
 * using that name. The process guard is a lock file taken in the constructor and held until the
 * State goes away. Lock and Unlock do not touch it; they work on the owner and count in State,
 * with guard protecting both.
 */
#include "validation/core/include/tvkmutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "service/berr.h"

namespace {

// The operating system's failure, as the debug output reports it.
void PrintLastError(const char* function, int code) {
  BErr::DbgPrint("%s returned (%d) %s", function, code, std::strerror(code));
}

// Where the lock files of named mutexes live.
std::string RuntimeFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return dir && *dir ? dir : "/tmp";
}

// The open lock file of the name, held exclusively; -1 when another holds it.
int LockFile(const char* name) {
  const std::string path = RuntimeFolder() + "/" + name + ".lock";
  // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
  // lock on after this process ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    PrintLastError("TVKCreateMutex", errno);
    return -1;
  }
  // The lock counts, not the file's existence, so a file left behind by an earlier run does no
  // harm. LOCK_NB makes a held lock fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    PrintLastError("TVKCreateMutex", errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

struct TVKMutex::State {
  std::mutex guard;
  std::condition_variable freed;
  std::thread::id owner;
  int count = 0;
  int lockFile = -1;

  ~State() {
    // Closing the file gives up its lock, and the name is free again.
    if (lockFile >= 0) ::close(lockFile);
  }
};

TVKMutex::TVKMutex(const char* name) : m_mutex(std::make_shared<State>()) {
  if (!name) return;
  m_mutex->lockFile = LockFile(name);
  if (m_mutex->lockFile < 0) {
    throw BErr(BErr::es_FATAL,
               "Mutex object could not be created. Maybe another instance of TVK running?", 0);
  }
}

TVKMutex::~TVKMutex() = default;

// The owner may lock again and only raises the count. Another thread gets false at once, or waits
// for count 0 if wait is set.
bool TVKMutex::Lock(bool wait) {
  State& s = *m_mutex;
  std::unique_lock<std::mutex> lock(s.guard);
  const std::thread::id me = std::this_thread::get_id();
  if (s.count > 0 && s.owner == me) {
    ++s.count;
    return true;
  }
  if (s.count > 0) {
    if (!wait) return false;
    // The condition is tested again after each wakeup, as another thread may have taken the lock
    // first.
    s.freed.wait(lock, [&s] { return s.count == 0; });
  }
  s.owner = me;
  s.count = 1;
  return true;
}

bool TVKMutex::Unlock() {
  State& s = *m_mutex;
  std::unique_lock<std::mutex> lock(s.guard);
  if (s.count == 0 || s.owner != std::this_thread::get_id()) {
    PrintLastError("TVKUnlockMutex", EPERM);
    return false;
  }
  // Two Locks need two Unlocks: the count goes 2, 1, 0, and only the last one wakes a waiting
  // thread.
  if (--s.count == 0) {
    s.owner = std::thread::id();
    s.freed.notify_one();
  }
  return true;
}
