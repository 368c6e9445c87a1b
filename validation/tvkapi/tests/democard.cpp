#include "validation/tvkapi/tests/democard.h"

#include <ostream>
#include <sstream>

#include "validation/core/include/tvktestbase.h"

namespace {

std::string AddressText(const BAddress& address) {
  std::ostringstream text;
  text << address << " size " << address.Size();
  return text.str();
}

}  // namespace

DemoCard::Registration::Registration()
    : replaced(RegisterFactory(T_TESTCARD,
                               [](TVKBase* parent) -> TVKBase* { return new DemoCard(parent); })) {}

// Puts the earlier factory back, so nested registrations must end in reverse order.
DemoCard::Registration::~Registration() { RegisterFactory(T_TESTCARD, replaced); }

void DemoCard::GetAddress(int space, int prefetch, BAddress& address) {
  Record("GetAddress " + std::to_string(space) + " " + std::to_string(prefetch));
  // The window is 0x1000, or 4096, bytes long whatever is asked for; prefetch is only recorded.
  address = BAddress(m_window, 0, static_cast<BAddress::EAddressSpace>(space), 0x1000);
}

BAddress DemoCard::AllocateBuffer(uint32_t size) {
  Record("AllocateBuffer " + std::to_string(size));
  return BAddress(0x100000, 0, BAddress::as_MEM, size);
}

void DemoCard::MasterReadSetup(const BAddress& address) {
  Record("MasterReadSetup " + AddressText(address));
}

void DemoCard::MasterWriteSetup(const BAddress& address) {
  Record("MasterWriteSetup " + AddressText(address));
}

void DemoCard::MasterWRCSetup(const BAddress& address) {
  Record("MasterWRCSetup " + AddressText(address));
}

void DemoCard::CPUTargetSetup(int space, int prefetch, const STestFct* function) {
  Record("CPUTargetSetup " + std::to_string(space) + " " + std::to_string(prefetch) + " " +
         function->shortName);
}

void DemoCard::CPUTestSetup(const STestFct* function) {
  Record(std::string("CPUTestSetup ") + function->shortName);
}

void DemoCard::BandwidthSet(double fraction) {
  std::ostringstream text;
  text << "BandwidthSet " << fraction;
  Record(text.str());
}

// The call is recorded even when it fails. Error and state are set before the throw, so whoever
// catches it finds the card already in its error state.
void DemoCard::CardSetup() {
  Record("CardSetup");
  if (!m_setupError) return;
  const BErr error(BErr::es_CARDERROR, m_setupError, 0);
  m_err.Push(error);
  SetState(st_ERROR);
  throw error;
}

void DemoCard::Run() {
  m_runThread = std::this_thread::get_id();
  TVKTestCard::Run();
  // Comes after the base class has started the card, so the failure looks like one during the run.
  if (m_failOnRun) SetState(st_ERROR);
}

std::ostream& DemoCard::FinalReport(std::ostream& os, int& errors) {
  TVKTestCard::FinalReport(os, errors);
  errors += m_reportErrors;
  return os;
}

// Returns a copy made under the lock, so a test can go through it while the run's thread still
// records.
std::vector<std::string> DemoCard::Calls() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

void DemoCard::Record(const std::string& call) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.push_back(call);
}

int64_t FastClock::NowMs() {
  const auto real = std::chrono::steady_clock::now() - m_start;
  return std::chrono::duration_cast<std::chrono::milliseconds>(real).count() * kSpeed;
}

// Turns the remaining fast milliseconds into real microseconds: 1000 left become 1000 * 1000 / 20
// = 50000, or 50 real milliseconds. A deadline already past waits for 0, but done is still asked
// and its answer returned.
bool FastClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t deadlineMs, const std::function<bool()>& done) {
  const int64_t remaining = deadlineMs - NowMs();
  const auto real = std::chrono::microseconds(remaining > 0 ? remaining * 1000 / kSpeed : 0);
  return cv.wait_for(lock, real, done);
}
