// The test-card base's settings binding, test set-ups, configuration scan,
// buffer and location queries, and its static and final reports.
#include <ostream>
#include <sstream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcputest.h"
#include "validation/core/include/tvkfsitest.h"
#include "validation/core/include/tvktestcard.h"

namespace {

// The key that identifies a card by each identifier, in identifier order.
constexpr const char* kIdentifierKeys[] = {pConnectionPort, pCardSerialnumber, pCardLocation,
                                           pCardModel};

// The report lines of the units' use settings.
struct UseLine {
  const char* label;
  const char* key;
};
// clang-format off
constexpr UseLine kUseLines[] = {
    {"use Master:\t\t\t",      pUseMaster},
    {"use Target:\t\t\t",      pUseTarget},
    {"use Performance:\t\t",   pUsePerformance},
    {"use Analyzer:\t\t",      pUseTracememory},
    {"use Observer:\t\t",      pUseObserver},
};
// clang-format on

BErr Excluded(const char* unit) {
  return BErr(BErr::es_CARDERROR, BString(unit) + " is excluded from run", 0);
}

}  // namespace

// Offline the section is checked out as it stands. Otherwise the card is initialized first and
// then takes settings only from a section that identifies it; without a match its settings stay as
// Init left them.
void TVKTestCard::InitProp(TVKPropSection* section) {
  if (!section) return;
  if (IsOfflineMode()) {
    section->CheckOut(this, m_prop);
    // Offline the card is where its settings say (a scan starts there).
    if (m_prop.Exists(pCardLocation)) m_location = BString(m_prop[pCardLocation]);
    return;
  }
  Init();
  // The nearest T_TVK ancestor decides how cards are identified; without one it is by connection.
  uint32_t identifier = id_CONNECTION;
  for (TVKBase* object = GetParent(); object; object = object->GetParent()) {
    if (object->GetObjectType() == T_TVK) {
      identifier = object->GetPropA(pIdentifier);
      break;
    }
  }
  if (TVKPropSection* match = IdentifyingSection(*section, identifier)) TakeSection(*match);
}

TVKPropSection* TVKTestCard::IdentifyingSection(TVKPropSection& sections, uint32_t identifier) {
  // id_MODEL is the last identifier with a key, so this also keeps the index into kIdentifierKeys
  // in range.
  if (identifier > id_MODEL) return nullptr;
  for (int n = 0;; ++n) {
    // Asks for candidate after candidate by rising n, until one identifies the card or none is
    // left; null therefore means no match.
    TVKPropSection* candidate =
        sections.FreeSectionPropSearch(T_TESTCARD, kIdentifierKeys[identifier], n);
    if (!candidate || Identifies(identifier, *candidate)) return candidate;
  }
}

// The port, port number and model are saved before CheckOut and written back after it, so that the
// section supplies the other settings but cannot change which card this is.
void TVKTestCard::TakeSection(TVKPropSection& section) {
  const BString port = m_prop[pConnectionPort];
  const uint32_t portnum = m_prop[pConnectionPortnum];
  const BString model = m_prop[pCardModel];
  section.CheckOut(this, m_prop);
  m_prop[pCardModel] = model;
  // Without a serial number of its own, the card keeps what the section gave.
  if (m_serialNumber) m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pCardLocation] = static_cast<const BString>(m_location);
  m_prop[pConnectionPort] = port;
  m_prop[pConnectionPortnum] = portnum;
}

bool TVKTestCard::Identifies(uint32_t identifier, TVKPropSection& section) {
  const BString value = section[kIdentifierKeys[identifier]];
  switch (identifier) {
    case id_CONNECTION: {
      const int number = section.Exists(pConnectionPortnum)
                             ? static_cast<int>(static_cast<uint32_t>(section[pConnectionPortnum]))
                             : -1;
      return HasPort(value, number);
    }
    case id_SERIAL:
      // A card without a serial number matches no section; the test also keeps null out of the
      // comparison.
      return m_serialNumber && value == m_serialNumber;
    case id_LOCATION: {
      // A text that names no location matches no card, not even one whose
      // own location is unknown.
      const BLocation location(value);
      return location.IsValid() && m_location.IsValid() && location == m_location;
    }
    default:
      // Reached for id_MODEL, as IdentifyingSection turns away anything higher. Upper and lower
      // case count as equal.
      return value.Lower() == BString(m_prop[pCardModel]).Lower();
  }
}

// Both checks come before the first assignment, so a refused set-up leaves the master's earlier
// values in place.
void TVKTestCard::MasterSetup(EMasterMode mode, const BAddress& address) {
  if (!m_useUnit[u_MASTER]) throw Excluded("Master");
  // An empty transfer would run as a master that moves nothing.
  if (address.Size() == 0) throw BErr(BErr::es_TESTERROR, "No bytes to transfer", 0);
  m_unitArmed[u_MASTER] = true;
  m_masterMode = mode;
  m_masterAddress = address;
  // Drops the limit of an earlier transfer, so BandwidthSet has to come after this call, as it
  // does in TVKTestBase::PrepareRun when the function's init sets up the master.
  m_bandwidth = 1.0;
}

void TVKTestCard::TargetTestSetup() {
  if (!m_useUnit[u_TARGET]) throw Excluded("Target");
  // Use and armed are different things: m_useUnit comes from the settings, while m_unitArmed is
  // cleared by CardInit and marks a unit that a test has taken up. FinalReport goes by the latter.
  m_unitArmed[u_TARGET] = true;
}

void TVKTestCard::ObserverTestSetup() {
  if (!m_useUnit[u_OBSERVER]) throw Excluded("Observer");
  m_unitArmed[u_OBSERVER] = true;
}

void TVKTestCard::BandwidthSet(double fraction) {
  // Written as a negation so that NaN, for which both comparisons are false, is refused too. 0.0
  // and 1.0 themselves are allowed.
  if (!(fraction >= 0.0 && fraction <= 1.0)) {
    throw BErr(BErr::es_TESTERROR, "Illegal setting for Bandwidth", 0);
  }
  m_bandwidth = fraction;
}

void TVKTestCard::CPUTargetSetup(int space, int prefetch, const STestFct* function) {
  if (!m_useUnit[u_TARGET]) throw Excluded("Target");
  // Fills m_buffer and returns the bar. It comes before DeleteChildren, so if it throws, the
  // present tests are kept.
  const int bar = GetAddress(static_cast<BAddress::EAddressSpace>(space), prefetch, m_buffer);
  DeleteChildren();
  TVKBase* test = nullptr;
  // An internal card at a known location is tested by the CPU through the mapped buffer; otherwise
  // the test goes through m_fsi and needs only the bar and the size.
  if (m_internal && m_location.IsValid()) {
    m_buffer.Map(m_location.Bus());
    test = new TVKCPUTest(this, function, m_buffer);
  } else {
    test = new TVKFSITest(this, m_fsi, bar, m_buffer.Size());
  }
  InsertObject(test);
}

void TVKTestCard::CPUTestSetup(const STestFct* function) {
  // Cleared so that the test does not get the buffer of an earlier set-up.
  m_buffer = BAddress();
  InsertTest(new TVKCPUTest(this, function, m_buffer));
}

// The buffer is also kept in m_buffer, which the next allocation or CPU set-up overwrites.
BAddress TVKTestCard::AllocateBuffer(uint32_t size) {
  if (m_internal) {
    m_buffer.SetSize(size);
    m_buffer.AllocateBuffer();
  } else {
    m_buffer = m_fsi.AllocateBuffer(size);
  }
  return m_buffer;
}

// An internal card is on system 1. If the query fails the result is 0 and the error goes to m_err
// instead of the caller.
uint32_t TVKTestCard::GetSystemID() {
  if (m_internal) return 1;
  try {
    return m_fsi.SystemID();
  } catch (const BErr& e) {
    m_err.Push(e);
  }
  return 0;
}

const BLocation& TVKTestCard::GetLocation() {
  // Offline the setting is read again at each call, so a changed location shows at once.
  if (IsOfflineMode()) m_location = BString(m_prop[pCardLocation]);
  return m_location;
}

void TVKTestCard::DoConfigScan(BPCIBus* bus, bool check) {
  // A prepare that throws holds the lock as well.
  bool held = false;
  try {
    if (check && (m_state == st_RUNNING || m_state == st_STARTED)) {
      throw BErr(BErr::es_CARDERROR, "Cannot perform config scan: card already running!", 0);
    }
    bus->SetBusNr(m_location.Bus());
    bus->AssignTestCard(this);
    m_state = st_RUNNING;
    // Set before the call, so that a throw from ConfigAccessPrepare still leads to
    // ConfigAccessFinish; if it returns, its result decides.
    held = true;
    held = ConfigAccessPrepare();
    bus->ScanBus();
  } catch (const BErr&) {
    m_state = st_ERROR;
    if (held) ConfigAccessFinish();
    throw;
  }
  // Kept outside the try block, so that a throw from here does not reach the handler and finish
  // the access twice.
  if (held) ConfigAccessFinish();
  m_state = st_STOPPED;
}

// Returns the error text in place of the listing when the scan fails. The false passed below skips
// the test for a running card.
BString TVKTestCard::ConfigScan() {
  try {
    BPCIBus bus(-1, true, nullptr);
    DoConfigScan(&bus, false);
    std::ostringstream text;
    bus.Print(text);
    text << '\n';
    return BString(text.str().c_str());
  } catch (const BErr& e) {
    e.DbgPrint();
    return e.GetErrorText();
  }
}

std::ostream& TVKTestCard::StaticReport(std::ostream& os) {
  TVKBase::StaticReport(os);
  if (m_state == st_EXCLUDED) return os << "Testcard is excluded. No information available" << '\n';
  if (IsOfflineMode()) m_location = BString(m_prop[pCardLocation]);
  os << "Location:\t\t\t" << static_cast<const BString>(m_location) << '\n';
  os << "Bus Speed:\t\t\t" << m_location.BusSpeedStr() << '\n';
  os << "Bus Width:\t\t\t" << static_cast<int>(m_location.BusWidth()) << " bit" << '\n';
  for (const UseLine& line : kUseLines) {
    // A unit whose setting is not defined for this card gets no line; for a defined one a missing
    // value is first filled in with its default.
    if (!m_propDef.Find(line.key)) continue;
    CreateDefaultPropIfNotExists(line.key);
    os << line.label << static_cast<const char*>(m_prop[line.key]) << '\n';
  }
  return os;
}

// Adds rule violations, compare errors and master aborts to the caller's count: 3, 2 and 1 raise
// errors by 6. A unit that was not armed has no section in the report and adds nothing.
std::ostream& TVKTestCard::FinalReport(std::ostream& os, int& errors) {
  int found = 0;
  if (m_state < st_EXCLUDED) {
    if (m_unitArmed[u_PERFORMANCE]) {
      os << "\tMaximum Performance during test:" << '\n';
      os << "\t\twhole bus: " << m_busPerformance.GetMaxPerformance() << '\n';
      os << "\t\tthis card: " << m_cardPerformance.GetMaxPerformance() << '\n';
    }
    if (m_unitArmed[u_OBSERVER]) {
      os << "Protocol checker results:" << '\n';
      int violations = 0;
      for (int rule = 0; m_ruleErrors && rule < kRuleCounters; ++rule) {
        const int32_t count = m_ruleErrors[rule];
        if (count <= 0) continue;
        os << '\t' << rule << ": violated " << count << " times";
        // The mask holds 32 rules to a word, one bit each: rule 37 is bit 5 of word 1. A masked
        // rule is marked in the report but still counts as violated.
        if (m_ruleMask[rule / 32] & (uint32_t{1} << rule % 32)) os << ", rule has been masked";
        os << "." << '\n';
        violations += count;
      }
      if (violations > 0) {
        os << "\tProtocol checker counted total " << violations << " violations" << '\n';
        found = violations;
      } else {
        os << "\tNo violations found." << '\n';
      }
    }
    if (m_unitArmed[u_MASTER] || m_unitArmed[u_TARGET]) {
      os << "Data compare unit results:" << '\n';
      if (m_compareErrors > 0) {
        os << '\t' << m_compareErrors << " errors." << '\n';
        found += m_compareErrors;
      } else {
        os << "\tNo errors." << '\n';
      }
      if (m_masterAborts == 1) {
        os << "Master/Initiator abort detected once." << '\n';
      } else if (m_masterAborts > 1) {
        os << "Master/Initiator abort detected " << m_masterAborts << " times." << '\n';
      }
      if (m_masterAborts > 0) found += m_masterAborts;
    }
  }
  errors += found;
  return TVKBase::FinalReport(os, errors);
}
