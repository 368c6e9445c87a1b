// An object of the tree that owns an operating-system thread: Run starts the
// thread on RunLoop and returns at once; Stop asks the body to end, wakes it
// and waits for it. A body that lets a BErr escape ends with the error's kind
// as exit code, and the Stop that waits for it throws a BErr of that kind.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "validation/core/include/tvkbase.h"

class TVKThread : public TVKBase {
 public:
  // State st_STARTED, no stop request, then the thread starts.
  void Run() override;
  // Requests the stop, wakes and waits for the thread, then stops the children.
  void Stop() override;
  // Whether a stop was requested; the bodies poll it.
  virtual bool RequestStop() const { return m_stopRequest; }

 protected:
  TVKThread(TVKBase* parent, ETVKObjectType type);
  // Owners stop the thread first; a thread still there is ended here.
  ~TVKThread() override;
  // Asks the body to end; it sees it at its next look.
  void SetStopRequest() { m_stopRequest = true; }
  // Requests the stop; when a thread exists, wakes it and waits for its end
  // (throwing the kind of an error that ended it) and forgets it.
  void JoinThread();
  // Requests the stop, wakes the body and waits for its end; throws nothing.
  // Derived classes whose body is their own call it in their destructor.
  void EndThread();

  // The thread's body: runs the object and its children, then sleeps until
  // the stop; an error is kept in the object's errors.
  virtual void RunLoop();
  // Sleeps the body until it is woken; returns at once when a wake-up came
  // first or a stop was requested.
  void Suspend();
  // Wakes the body and waits for its end (or only looks when not wait).
  // True when it ended; a body that ended by an error throws its kind.
  bool WaitForThread(bool wait);

 private:
  void Resume();
  // The routine of every validation thread.
  void ThreadProc();

  std::atomic<bool> m_stopRequest{false};
  std::thread m_thread;
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
  bool m_resumed = false;
  bool m_ended = false;
  int m_exitCode = 0;
};
