// The status poll of a running card: the events its armed units report.
#include <iomanip>
#include <ostream>

#include "validation/pcix/include/pcixcard.h"

namespace {

// The compare unit's details of its last failure, as status items.
enum ECompareItem : int {
  // One status read gives one 32-bit word, so address, expected and received data are split into
  // HI and LO items, which CompareStatus reads as pairs.
  VX_STAT_CMP_CMD = 1,
  VX_STAT_CMP_ADDR_HI = 2,
  VX_STAT_CMP_ADDR_LO = 3,
  VX_STAT_CMP_EXTCMD = 4,
  VX_STAT_CMP_ATTR_LO = 5,
  VX_STAT_CMP_ACTUAL_HI = 6,
  VX_STAT_CMP_ACTUAL_LO = 7,
  VX_STAT_CMP_REF_HI = 8,
  VX_STAT_CMP_REF_LO = 9,
};

// A status word in the compare lines' form.
struct Hex {
  uint32_t value;
};
// std::setw holds for the next output only, but std::hex would stay on the stream, so std::dec is
// put back; without it later counters in the same log would come out in hex.
std::ostream& operator<<(std::ostream& os, Hex word) {
  return os << std::hex << std::setw(8) << word.value << std::dec;
}

}  // namespace

// Runs the base class's update first, and asks the card only while the state is st_RUNNING and a
// session is open. The events found set the state that is returned, so a poll can itself end the
// run.
TVKBase::EState TVKPCIXCard::UpdateStatus() {
  bool event = false;
  TVKBase::UpdateStatus();
  if (m_state == st_RUNNING && IsOpen()) {
    PerformanceStatus();
    TracememoryStatus();
    uint32_t cardstatus = 0;
    // All reads share cardstatus, so a result counts only until the next read. In the conditions
    // below the read stands left of the &&, so the card is asked for each item even when the unit
    // concerned is not armed and the answer is then dropped.
    auto read = [&](int line, const char* text, vx_statustype item) {
      Wrapped(line, text, [&](int h) { return VornXStatusRead(h, item, &cardstatus); });
      return cardstatus != 0;
    };
    // Events replace no error collected before: the final report counts them all.
    auto record = [this](const char* text) { m_err.Push(BErr(BErr::es_TESTERROR, text, 0)); };
    std::ostream& log = m_log.GetOStream();

    if (read(962, "VornXStatusRead (m_handle, VX_STAT_OBS_ERR, &cardstatus)", VX_STAT_OBS_ERR) &&
        m_unitArmed[u_OBSERVER]) {
      event = true;
      ObserverStatus();
    }
    if (read(975, "VornXStatusRead (m_handle, VX_STAT_CMP_FAIL, &cardstatus)", VX_STAT_CMP_FAIL) &&
        (m_unitArmed[u_MASTER] || m_unitArmed[u_TARGET])) {
      event = true;
      CompareStatus();
    }
    // A master abort ends the run even without StopOnError(): the state goes to st_STOPPED here,
    // and the test at the end may still raise it to st_ERROR.
    if (read(982, "VornXStatusRead (m_handle, VX_STAT_IABORT, &cardstatus)", VX_STAT_IABORT) &&
        m_unitArmed[u_MASTER]) {
      event = true;
      log << "Master Abort detected! Target does not respond" << std::endl
          << "or the call is not propagated through the bridge(s)" << std::endl;
      record(
          "Master Abort Detected! Target does not respond or the call is not propagated through "
          "the bridge(s)");
      m_state = st_STOPPED;
      ++m_masterAborts;
      Wrapped(994, "VornXStatusClear (m_handle, VX_STAT_IABORT)",
              [](int h) { return VornXStatusClear(h, VX_STAT_IABORT); });
    }
    // A target abort leaves the state at st_RUNNING, so the next poll reads this item again; the
    // clear keeps one abort from being counted twice. It shares the counter m_masterAborts with
    // the master aborts.
    if (read(997, "VornXStatusRead (m_handle, VX_STAT_TABORT, &cardstatus)", VX_STAT_TABORT) &&
        m_unitArmed[u_MASTER]) {
      event = true;
      log << "Target Abort detected!" << std::endl;
      record("Target Abort Detected! ");
      ++m_masterAborts;
      Wrapped(1005, "VornXStatusClear (m_handle, VX_STAT_TABORT)",
              [](int h) { return VornXStatusClear(h, VX_STAT_TABORT); });
    }
    if (read(1008, "VornXStatusRead (m_handle, VX_STAT_SPLITFAIL, &cardstatus)",
             VX_STAT_SPLITFAIL) &&
        m_unitArmed[u_MASTER]) {
      log << "Received Split-Completion Error message!" << std::endl;
      record("Received Split-Completion Error message! ");
      ++m_splitErrors;
      Wrapped(1016, "VornXStatusClear (m_handle, VX_STAT_SPLITFAIL)",
              [](int h) { return VornXStatusClear(h, VX_STAT_SPLITFAIL); });
      event = true;
    }
    // Comes after all the reads, so several events in one poll are all logged before the state
    // changes. With StopOnError() false, a split-completion error alone leaves the card running.
    if (event && StopOnError()) {
      log << Name() << " " << m_ID << " reporting error" << std::endl;
      m_state = st_ERROR;
    }
  }
  BErr::DbgPrint("UpdateStatus (%s <%s>) returns %ld\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID), static_cast<long>(m_state.load()));
  return m_state;
}

// Only the STOPPED bit decides: a status word of 0, or one with just other bits set, counts as
// running.
bool TVKPCIXCard::IsExerciserRunning() {
  uint32_t testStatus = 0;
  Wrapped(4546, "VornXStatusRead(m_handle, VX_STAT_TEST, &testStatus)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TEST, &testStatus); });
  return (testStatus & VX_STAT_TEST_STOPPED) == 0;
}

void TVKPCIXCard::CompareStatus() {
  std::ostream& log = m_log.GetOStream();
  log << "DATA COMPARE ERROR" << std::endl;
  ++m_compareErrors;
  struct Pair {
    int hiLine;
    const char* hiText;
    ECompareItem hiItem;
    int loLine;
    const char* loText;
    ECompareItem loItem;
  };
  uint32_t hidata = 0;
  uint32_t lodata = 0;
  // Each call overwrites hidata and lodata, so a pair must be logged before the next is read.
  // Words 0x12345678 and 0x9abcdef0 are printed as 12345678_9abcdef0\h.
  auto readPair = [&](const Pair& p) {
    Wrapped(p.hiLine, p.hiText, [&](int h) {
      return VornXStatusRead(h, static_cast<vx_statustype>(p.hiItem), &hidata);
    });
    Wrapped(p.loLine, p.loText, [&](int h) {
      return VornXStatusRead(h, static_cast<vx_statustype>(p.loItem), &lodata);
    });
  };
  readPair({4366, "VornXStatusRead (m_handle, VX_STAT_CMP_ADDR_HI, &hidata)", VX_STAT_CMP_ADDR_HI,
            4367, "VornXStatusRead (m_handle, VX_STAT_CMP_ADDR_LO, &lodata)", VX_STAT_CMP_ADDR_LO});
  log << "\tBus Address: " << Hex{hidata} << "_" << Hex{lodata} << "\\h" << std::endl;
  readPair({4374, "VornXStatusRead (m_handle, VX_STAT_CMP_REF_HI, &hidata)", VX_STAT_CMP_REF_HI,
            4375, "VornXStatusRead (m_handle, VX_STAT_CMP_REF_LO, &lodata)", VX_STAT_CMP_REF_LO});
  log << "\tExpected:    " << Hex{hidata} << "_" << Hex{lodata} << "\\h" << std::endl;
  readPair({4382, "VornXStatusRead (m_handle, VX_STAT_CMP_ACTUAL_HI, &hidata)",
            VX_STAT_CMP_ACTUAL_HI, 4383,
            "VornXStatusRead (m_handle, VX_STAT_CMP_ACTUAL_LO, &lodata)", VX_STAT_CMP_ACTUAL_LO});
  log << "\tReceived:    " << Hex{hidata} << "_" << Hex{lodata} << "\\h" << std::endl;
  // These two are separate values, not halves of one: hidata takes the extended command and lodata
  // the command, which is why lodata is logged first here.
  readPair({4390, "VornXStatusRead (m_handle, VX_STAT_CMP_EXTCMD, &hidata)", VX_STAT_CMP_EXTCMD,
            4391, "VornXStatusRead (m_handle, VX_STAT_CMP_CMD, &lodata)", VX_STAT_CMP_CMD});
  log << "\tCommand/Ext. Command:    " << Hex{lodata} << "\\h / " << Hex{hidata} << "\\h"
      << std::endl;
  Wrapped(4398, "VornXStatusRead (m_handle, VX_STAT_CMP_ATTR_LO, &lodata)", [&](int h) {
    return VornXStatusRead(h, static_cast<vx_statustype>(VX_STAT_CMP_ATTR_LO), &lodata);
  });
  log << "\tAttributes:    " << Hex{lodata} << "\\h" << std::endl;
  // Cleared last, once all details are in the log, so that the next poll reports a new failure and
  // not this one.
  Wrapped(4405, "VornXStatusClear (m_handle, VX_STAT_CMP_FAIL)",
          [](int h) { return VornXStatusClear(h, VX_STAT_CMP_FAIL); });
}
