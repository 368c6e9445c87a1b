// Helpers of the framework tests: a plain object of the tree (any type, an
// ID, its properties open), the message of what a call throws, and the
// sections of a chain.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "service/berr.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkbase.h"
#include "validation/core/include/tvkclock.h"

class TestObject : public TVKBase {
 public:
  explicit TestObject(ETVKObjectType type, const char* id = nullptr) : TVKBase(nullptr, type) {
    if (id) SetID(id);
  }
  TVKProp& Props() { return m_prop; }
  CPropDef& Defs() { return m_propDef; }
  using TVKBase::Merge;
  using TVKBase::SetState;

  // A tree object is deleted by the last list that holds it.
  static TestObject* Make(ETVKObjectType type, const char* id, TVKBase* parent = nullptr) {
    TestObject* o = new TestObject(type, id);
    o->m_parent = parent;
    return o;
  }
};

// The root of a test tree: answers the questions children pass up.
class TestRoot : public TestObject {
 public:
  explicit TestRoot(bool stopOnError = true) : TestObject(T_TVK), m_stopOnError(stopOnError) {}

 protected:
  bool IsOfflineMode() const override { return true; }
  bool StopOnError() override { return m_stopOnError; }

 private:
  bool m_stopOnError;
};

// A run clock that stands still until the test moves it; waiters look at it
// every real millisecond.
class ManualClock : public HostClock {
 public:
  ManualClock() { TVKClock::Set(this); }
  ~ManualClock() override { TVKClock::Set(nullptr); }
  int64_t NowMs() override { return m_now; }
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 int64_t deadlineMs, const std::function<bool()>& done) override {
    ++m_waiting;
    bool result = true;
    while (!done()) {
      if (m_now >= deadlineMs) {
        result = false;
        break;
      }
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    --m_waiting;
    return result;
  }
  void Advance(int64_t ms) { m_now += ms; }
  // Returns once n threads wait on this clock.
  void AwaitWaiters(int n) const {
    while (m_waiting < n) std::this_thread::yield();
  }

 private:
  std::atomic<int64_t> m_now{0};
  std::atomic<int> m_waiting{0};
};

// The full message of the BErr the call throws; "no error" when none.
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const BErr& e) {
    return std::string(e.GetErrorText());
  }
  return "no error";
}

// A file of the text in the test folder, named for the process, the test and name.
inline std::string TempFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// "Type ID" of every section behind the head.
inline std::vector<std::string> SectionIds(TVKPropSection& head) {
  std::vector<std::string> ids;
  for (TVKPropSection* s = head.GetNext(); s; s = s->GetNext()) {
    ids.push_back(std::string(TVKBase::GetNameByObjectType(s->GetSectionType())) + " " +
                  std::string(s->GetID()));
  }
  return ids;
}
