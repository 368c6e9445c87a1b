/*
 * Checks the thread, timer, mutex and handle classes with real second threads. Promises and the
 * manual clock's waiter count bring those threads to a known point before the main thread acts, so
 * the results do not hang on scheduling; where a call must be seen to block, a short real wait has
 * to time out. Errors are checked on two paths: thrown as BErr or kept in the object, and printed
 * to the one global debug stream, which DebugCapture redirects for a scope.
 */
#include "validation/core/include/tvkthread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "validation/core/include/tvkhandle.h"
#include "validation/core/include/tvkmutex.h"
#include "validation/core/include/tvktimer.h"
#include "validation/core/tests/testsupport.h"

namespace {

// A thread object with the default body, or one that throws a kind.
class Worker : public TVKThread {
 public:
  explicit Worker(int throwKind = 0) : TVKThread(nullptr, T_THREAD), m_throwKind(throwKind) {}
  // The thread has to end while this class is still whole: RunLoop is overridden here and reads
  // m_throwKind, so leaving the stop to the base destructor would be too late.
  ~Worker() override { Stop(); }
  using TVKThread::WaitForThread;

 protected:
  void RunLoop() override {
    if (m_throwKind) {
      BErr::DbgPrint("failing\n");
      throw BErr(static_cast<BErr::EErrstate>(m_throwKind), "body failed", 0);
    }
    TVKThread::RunLoop();
  }

 private:
  int m_throwKind;
};

// Debug output collected while it lives.
class DebugCapture {
 public:
  // The stream pointer is static and the destructor sets it to null, not to its former value, so
  // two captures must not overlap.
  DebugCapture() { BErr::ms_DbgStream = &m_text; }
  ~DebugCapture() { BErr::ms_DbgStream = nullptr; }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
};

// A child whose start fails.
class FailingRun : public TestObject {
 public:
  FailingRun() : TestObject(T_TEST, "T1") {}
  void Run() override { throw BErr(BErr::es_TESTERROR, "cannot start", 0); }
};

TEST(TVKThread, RunsTheSubtreeUntilStopped) {
  Worker worker;
  TestObject* card = TestObject::Make(T_TESTCARD, "C1", &worker);
  worker.InsertObject(card);
  // Stops that come before, during and after the body's suspension end it.
  for (int i = 0; i < 50; ++i) {
    worker.Run();
    // Odd rounds give the new thread a chance to get going before the stop; even rounds stop it at
    // once.
    if (i % 2) std::this_thread::yield();
    worker.Stop();
    ASSERT_EQ(worker.Status(), TVKBase::st_STOPPED) << i;
  }
  EXPECT_EQ(card->Status(), TVKBase::st_STOPPED);
  EXPECT_TRUE(card->IsLocked());
  EXPECT_TRUE(worker.RequestStop());
}

TEST(TVKThread, ErrorsOfTheBodyEndTheThread) {
  DebugCapture debug;
  // The default body keeps its errors.
  Worker worker;
  worker.InsertObject(new FailingRun);
  worker.Run();
  worker.Stop();
  EXPECT_EQ(worker.Status(), TVKBase::st_ERROR);
  EXPECT_NE(std::string(worker.GetErr().GetErrorText()).find("cannot start"), std::string::npos);

  // An error that escapes the body is its exit code; 259 reads as 258.
  struct Case {
    int kind;
    int exitCode;
  };
  for (const Case c : {Case{BErr::es_CARDERROR, 9}, Case{259, 258}}) {
    Worker failing(c.kind);
    failing.Run();
    try {
      failing.Stop();
      ADD_FAILURE() << c.kind;
    } catch (const BErr& e) {
      EXPECT_EQ(e(), c.exitCode);
    }
    // The error is delivered once. The destructor calls Stop again, and an exception leaving it
    // would end the program.
    EXPECT_NO_THROW(failing.Stop()) << "the thread is forgotten";
  }
  EXPECT_NE(debug.Text().find("Error in thread "), std::string::npos);
}

TEST(TVKThread, LookingWithoutWaitingReportsATimeout) {
  Worker worker;
  worker.InsertObject(new FailingRun);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // A body that stays busy until the test lets it go.
  class Busy : public TVKThread {
   public:
    explicit Busy(std::shared_future<void> go) : TVKThread(nullptr, T_THREAD), m_go(go) {}
    ~Busy() override { Stop(); }
    using TVKThread::WaitForThread;

   protected:
    void RunLoop() override { m_go.wait(); }

   private:
    std::shared_future<void> m_go;
  } busy(released);
  busy.Run();
  {
    DebugCapture debug;
    EXPECT_FALSE(busy.WaitForThread(false));
    EXPECT_EQ(debug.Text(), "TVKWaitForThread: wait timeout\n");
  }
  // This body waits on the future alone and does not notice a stop request, so it must be released
  // before the destructor of busy stops and waits for it.
  release.set_value();
  EXPECT_TRUE(busy.WaitForThread(true));
}

TEST(TVKTimer, KilledEarlyOnTheRunClock) {
  ManualClock clock;
  TVKTimer timer;
  EXPECT_TRUE(timer.Wait(0));
  std::future<bool> waited = std::async(std::launch::async, [&] { return timer.Wait(1500); });
  // Makes sure that the other thread is already waiting. Without it the kill could come first,
  // which is the separate case tested below.
  clock.AwaitWaiters(1);
  timer.Kill();
  EXPECT_TRUE(waited.get()) << "woken by the kill: the timer expired";
  EXPECT_EQ(clock.NowMs(), 0) << "no time of the run clock passed";
  EXPECT_TRUE(timer.Wait(1500)) << "a stop that comes first is not lost";
  EXPECT_EQ(clock.NowMs(), 0);

  // The kill stays in force until this reset; without it the next Wait would return at once.
  timer.Reset();
  std::future<bool> full = std::async(std::launch::async, [&] { return timer.Wait(1500); });
  clock.AwaitWaiters(1);
  // One millisecond short of the 1500, so the wait must go on. The 20 ms below are real time,
  // which the timer does not count.
  clock.Advance(1499);
  EXPECT_EQ(full.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  clock.Advance(1);
  EXPECT_TRUE(full.get()) << "the delay ran out";
}

TEST(TVKMutex, RecursiveForItsOwnerOnly) {
  TVKMutex mutex;
  // Runs the call on a thread of its own and waits for the result, since ownership belongs to the
  // thread that took the lock.
  auto elsewhere = [&](auto call) { return std::async(std::launch::async, call).get(); };
  ASSERT_TRUE(mutex.Lock(true));
  ASSERT_TRUE(mutex.Lock(false));
  EXPECT_FALSE(elsewhere([&] { return mutex.Lock(false); }));
  {
    DebugCapture debug;
    EXPECT_FALSE(elsewhere([&] { return mutex.Unlock(); })) << "not the owner";
    EXPECT_EQ(debug.Text().rfind("TVKUnlockMutex returned (", 0), 0u);
  }
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(elsewhere([&] { return mutex.Lock(false); })) << "still held once";
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(mutex.Unlock()) << "released as often as taken";
  TVKMutex copy = mutex;
  EXPECT_TRUE(elsewhere([&] { return copy.Lock(false) && copy.Unlock(); }));

  // A waiting Lock gets it once the owner lets go.
  ASSERT_TRUE(mutex.Lock(true));
  std::future<bool> waiter = std::async(std::launch::async, [&] {
    const bool taken = mutex.Lock(true);
    return taken && mutex.Unlock();
  });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(waiter.get());
}

TEST(TVKMutex, ANamedMutexStandsForOneInstance) {
  // The process id keeps test runs that go on at the same time from taking each other's name.
  const std::string name = "TVK_Test_Mutex_" + std::to_string(::getpid());
  {
    TVKMutex first(name.c_str());
    DebugCapture debug;
    try {
      TVKMutex second(name.c_str());
      ADD_FAILURE();
    } catch (const BErr& e) {
      EXPECT_EQ(e(), BErr::es_FATAL);
      EXPECT_STREQ(e.GetErrorText(),
                   "Fatal Error: Mutex object could not be created. Maybe another instance of "
                   "TVK running?");
    }
    EXPECT_EQ(debug.Text().rfind("TVKCreateMutex returned (", 0), 0u);
    TVKMutex unnamed;
    EXPECT_TRUE(first.Lock(false) && first.Unlock()) << "still a mutex";
  }
  EXPECT_NO_THROW(TVKMutex again(name.c_str())) << "free once the first is gone";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The lock file outlasts the mutex, so the test removes it, from the runtime directory or from
  // /tmp when that variable is unset or empty.
  std::remove(((runtime && *runtime ? runtime : "/tmp") + ("/" + name + ".lock")).c_str());
}

TEST(TVKHandle, CardCallsHoldTheHandle) {
  TVKHandle handle;
  EXPECT_EQ(handle.ConstHandle(), TVKHandle::kNoCard);
  EXPECT_TRUE(handle.Init(3));
  std::promise<void> held;
  std::promise<void> done;
  std::future<void> finish = done.get_future();
  std::thread caller([&] {
    TVKHandle::Guard call(handle);
    held.set_value();
    finish.wait();
  });
  // From here on the other thread surely holds the handle, so Init(4) must fail and leave the
  // value at 3.
  held.get_future().wait();
  EXPECT_TRUE(handle.Init(3)) << "the same handle never waits";
  try {
    handle.Init(4);
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_CARDERROR);
    EXPECT_NE(std::string(e.GetErrorText()).find("Cannot lock handle to testcard"),
              std::string::npos);
  }
  EXPECT_EQ(handle.ConstHandle(), 3);
  done.set_value();
  caller.join();

  TVKHandle::Guard call(handle);
  ASSERT_TRUE(call.Held());
  EXPECT_EQ(call.Value(), 3);
  TVKHandle::Guard nested(handle);
  EXPECT_TRUE(nested.Held()) << "recursive for the caller";
  // The guards do not keep the value they started with: nested was made while it was 3 and reads 5
  // afterwards.
  EXPECT_TRUE(handle.Init(5)) << "the holder itself may replace it";
  EXPECT_EQ(nested.Value(), 5);
}

}  // namespace
