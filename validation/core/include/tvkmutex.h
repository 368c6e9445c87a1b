// A mutex of the validation framework. It is recursive for the thread that
// holds it, can be taken with or without waiting, and refuses a release by a
// thread that does not hold it. A named mutex also stands for one instance on
// the system: it holds a lock file of its name in the user's runtime folder,
// and a second mutex of that name cannot be created while the first lives.
// Copies share one mutex.
#pragma once

#include <memory>

class TVKMutex {
 public:
  // Throws BErr es_FATAL "Mutex object could not be created. Maybe another
  // instance of TVK running?" when the named one exists already.
  explicit TVKMutex(const char* name = nullptr);
  ~TVKMutex();

  // True when taken: waiting without limit (wait) or not at all.
  bool Lock(bool wait);
  // False (and nothing changes) when the calling thread does not hold it.
  bool Unlock();

  struct State;

 private:
  std::shared_ptr<State> m_mutex;
};
