// What the PCI-X card drivers of both builds of the framework share, over
// the build's test card: the card's record and ports, the card-call
// protocol, identity and merging, the number on the card's display, the
// ping, the static report, the rule descriptions, the session's
// initialisation and location, and the programming and start of the
// analyzer units as both drivers do it. The validation driver (pcixcard.h)
// and perf's (perfmon/pcixcard.h) add what is theirs.
//
// Every library call goes through the card-call protocol: the wrapped form
// holds the card handle's lock for the call, traces it into the call-trace
// stream when one is set, reopens a lost session and retries once, and
// otherwise records the error on the card (state st_ERROR) and throws every
// error the card has collected. The logged form writes a failure to the debug
// output and goes on; calls that hold the lock across several steps take a
// TVKHandle::Guard themselves.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "platform/cardapix/cardapix.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/pcix/include/pcixmodels.h"

// Codes after which the library has lost the session.
inline bool IsLostSession(int code) {
  return code == VX_ERR_SESSION_LOST || code == VX_ERR_SESSION_LOST_2 ||
         code == VX_ERR_SESSION_LOST_3;
}

// Reopens a lost session on the same handle; 0 when it worked.
inline int ReopenCard(int handle) {
  BErr::DbgPrint("### Re-Opening card on handle %ld\n", static_cast<long>(handle));
  return VornXReopen(handle, 1);
}

// The PCI-X port scan: a card, made by the card list's PCI-X factory, for
// every record the driver takes (every one without takes).
inline int ScanPcixCards(TVKBase* owner, const TVKCardList::Found& found,
                         bool (*takes)(const vx_device_data& record)) {
  uint32_t count = 0;
  vx_device_data* records = nullptr;
  if (const vx_errtype rc = VornXPortScan(&count, &records); rc != VX_OK) {
    throw TVKCardList::ScanRefused(VornXErrorStringGet(rc));
  }
  int cards = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const vx_device_data& record = records[i];
    if (takes && !takes(record)) continue;
    if (found([owner, &record] { return TVKCardList::MakeScanned(owner, record); })) ++cards;
  }
  return cards;
}

// The offline port numbers the program's offline cards hold. The first
// card of a model opens the model row's number; each further one the row's
// number with its place among them in bits 24-31, which the card library
// takes for another card. So every offline card is a card of its own, with
// its own serial number, and the cards made in the same order get the same
// numbers each time.
class PcixOfflineNumbers {
 public:
  static constexpr int kPlaceShift = 24;
  static constexpr uint32_t kPlaces = 256;
  // The first free number of the row's; the row's own, shared, when every
  // place is taken.
  static uint32_t Hold(uint32_t rowNumber) {
    const std::lock_guard<std::mutex> lock(Mutex());
    uint32_t number = rowNumber;
    for (uint32_t place = 0; place < kPlaces; ++place) {
      const uint32_t free = rowNumber + (place << kPlaceShift);
      if (Held().count(free) == 0) {
        number = free;
        break;
      }
    }
    Held().insert(number);
    return number;
  }
  static void Release(uint32_t number) {
    const std::lock_guard<std::mutex> lock(Mutex());
    if (auto it = Held().find(number); it != Held().end()) Held().erase(it);
  }
  // The model row's number of a number held.
  static constexpr uint32_t RowOf(uint32_t number) { return number & ((1u << kPlaceShift) - 1); }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::multiset<uint32_t>& Held() {
    static std::multiset<uint32_t> held;
    return held;
  }
};

// The texts and lines of the calls that program one performance sequencer
// (measure); the counting mode and the two counters' conditions vary.
struct PcixSequencerCalls {
  int genDefault;
  int gen;
  const char* genText;
  int perfDefault, tranDefault, tranState, tranNext, condX, condA;
  const char* condAText;
  int condB;
  const char* condBText;
  int prog;
};

template <class Card>
class PcixDriver : public Card {
 public:
  // Opens the session the first time; an initialised card does nothing.
  void Init() override;
  // The same physical card: both PCI-X, neither offline, same serial number.
  bool operator==(const TVKBase& other) const override;
  // The base's report, then the card's model, serial number, versions and ports.
  std::ostream& StaticReport(std::ostream& os) override;
  // Empty when the card answers, else why not. Never throws.
  const BString Ping() override;
  TVKTestCard::ECardType CardType() const override { return TVKTestCard::CT_PCIX; }
  // The number also goes to the card's display as "#%03lu".
  void SetCardNumber(int number) override;
  // The observer's rules: their number and descriptions. Need an open session.
  unsigned GetRuleCount() const override;
  const BString GetRuleDescription(uint32_t index) const override;
  // By a name of connection.port's list; number -1 for any.
  bool HasPort(const BString& port, int number) const override;

 protected:
  using Card::IsOfflineMode;
  using Card::m_cardNumber;
  using Card::m_curPort;
  using Card::m_err;
  using Card::m_handle;
  using Card::m_internal;
  using Card::m_location;
  using Card::m_portCount;
  using Card::m_prop;
  using Card::m_propDef;
  using Card::m_ruleErrors;
  using Card::m_ruleMask;
  using Card::m_serialNumber;
  using Card::m_state;
  using Card::m_unitArmed;
  using Card::m_useUnit;
  using Card::ResetAll;
  using EState = typename Card::EState;

  struct Port {
    vx_porttype kind;
    uint32_t number;
  };

  PcixDriver(TVKBase* parent, const PcixPortTable& ports) : Card(parent), m_portTable(ports) {
    m_propDef.AddPropDefEntry(ports.connectionPort);
  }
  ~PcixDriver() override { ReleaseOfflineNumber(); }

  // The offline port number the card opens for the model row's number
  // (PcixOfflineNumbers): the one it holds for that row, else a new one.
  uint32_t HoldOfflineNumber(uint32_t rowNumber) {
    if (m_offlineNumber && PcixOfflineNumbers::RowOf(*m_offlineNumber) == rowNumber)
      return *m_offlineNumber;
    ReleaseOfflineNumber();
    m_offlineNumber = PcixOfflineNumbers::Hold(rowNumber);
    return *m_offlineNumber;
  }

  // Opens (or re-checks) the session. An open that fails excludes the card
  // and throws nothing; later failures throw.
  virtual void OpenCard() = 0;
  // Adds the other card's port; the other object is deleted.
  TVKBase* Merge(TVKBase* other) override;
  // The observer's error status starts clear.
  void ObserverRun() override;
  // The armed units' start: the base's, then the card's.
  void PerformanceRun() override;
  void TracememoryRun() override;

  // One library call, given the session handle.
  using CardCall = std::function<vx_errtype(int handle)>;
  void Wrapped(int line, const char* text, const CardCall& call);
  // True on success; a failure goes to the debug output only.
  bool Logged(int line, const char* text, const CardCall& call);
  // The error text of a failed call: the call text, its line and the
  // library's last error.
  BString CallError(int line, const char* text) const;
  // Whether the session is open, read without the handle's lock.
  bool IsOpen() const { return VornXIsOpen(m_handle.ConstHandle()) != 0; }
  // The driver's assertion of the expression, at the line given.
  static BErr Assertion(const char* expression, int line) {
    return BErr(BErr::es_ASSERTION, BString("pcixcard: ") + expression, line);
  }
  // Throws the assertion of a closed session, at the line given.
  void RequireOpen(int line) const {
    if (!IsOpen()) throw Assertion("VornXIsOpen(m_handle.ConstHandle())", line);
  }

  void AddPort(vx_porttype kind, uint32_t number) {
    m_ports.push_back({kind, number});
    m_portCount = static_cast<int32_t>(m_ports.size());
  }
  // The index of the port to use for kind (then the preferred kinds); -1 for none.
  int GetPort(vx_porttype kind) const;
  bool HasPort(vx_porttype kind, int number) const;

  // The record becomes the model row's, on the offline port.
  void CopyModelRow(const PcixModel& row);
  // A card of the model row: its record, its offline port, the row's serial
  // number and model (as given) in its settings.
  void TakeModel(const PcixModel& row, const BString& model);
  // A card a port scan found: its record and port; with a serial number
  // also the settings of its identity and connection. False for a record
  // without serial number ("INVALID"), which the card is to open to read.
  bool TakeRecord(const vx_device_data& record);
  // A failed open excludes the card with the library's text of code.
  void Exclude(vx_errtype code);
  // A card opened for the first time: its database and board set up, its
  // serial number read.
  void InitialiseCard();
  // Offline the card is where card.location says, on a 64-bit bus at 133 MHz.
  void OfflineLocation();
  // Online, after the location: a reset card starts its run records anew;
  // the bus width and speed from the card, the location into card.location
  // and the number to the display again.
  void ReadBusFigures();
  // The library's description of rule index, asked with the handle's lock
  // once the session is checked (at line); null for none.
  const vx_param_infotype* RuleInfo(uint32_t index, int line) const;

  // Whether use.triggerio is on (off when the card lacks it).
  bool UsesTriggerIo() const {
    return m_prop.Exists(pUseTrigIO) && static_cast<bool>(m_prop[pUseTrigIO]);
  }
  // The analyzer's bus-state terms; OBS2 is the driver's.
  void ProgramBusStateTerms(int obs2Line, const char* obs2Text, const char* obs2Pattern);
  // The error term of the trace trigger: the errors the settings choose
  // (protocol errors with the observer in use), and trigger I/O line 0.
  void ProgramErrorTerms(bool triggerIo);
  // One performance sequencer: one transition from state 0 to itself,
  // always taken, counter A in the mode given counting on conditionA and
  // counter B on conditionB.
  void ProgramSequencer(uint32_t measure, const PcixSequencerCalls& calls, uint32_t counterMode,
                        const char* conditionA, const char* conditionB);
  // The three counters of a measure: A, B and the reference.
  void ReadCounters(uint32_t measure, double counters[3]);
  // The trace memory's trigger: on the error term (and trigger I/O line 0),
  // storing every bus cycle; with trigger I/O the trigger drives line 0.
  void ProgramTrigger(bool triggerIo);
  // The observer's rule counters zeroed and its masks programmed: the
  // settings win over the card; a missing one takes the card's masks. The
  // first clearedWords mask words start clear (the validation driver keeps
  // the third word's earlier value, perf's clears all three).
  void ProgramRuleMasks(size_t clearedWords);

  vx_device_data m_device{};
  std::vector<Port> m_ports;
  // Where wrapped calls are traced; none unless a set-up sets it.
  std::ostream* m_trace = nullptr;

 private:
  void ReleaseOfflineNumber() {
    if (m_offlineNumber) PcixOfflineNumbers::Release(*m_offlineNumber);
    m_offlineNumber.reset();
  }

  const PcixPortTable& m_portTable;
  std::optional<uint32_t> m_offlineNumber;
};

// --- The card-call protocol --------------------------------------------------------------

template <class Card>
BString PcixDriver<Card>::CallError(int line, const char* text) const {
  const char* last = VornXLastErrorStringGet(m_handle.ConstHandle());
  BString error;
  error.Format("%s (pcixcard, line %d): %s", text, line, last ? last : "");
  return error;
}

template <class Card>
void PcixDriver<Card>::Wrapped(int line, const char* text, const CardCall& call) {
  if (m_trace) *m_trace << line << ": " << text << std::flush;
  BErr error;
  {
    TVKHandle::Guard guard(m_handle);
    if (call(guard.Value()) == VX_OK) {
      if (m_trace) *m_trace << " success." << std::endl;
      return;
    }
    const int handle = m_handle.ConstHandle();
    error = BErr(BErr::es_CARDERROR, CallError(line, text), 0);
    error.DbgPrint();
    int code = VornXLastErrorGet(handle);
    if (IsLostSession(code)) {
      if (ReopenCard(handle) != 0) {
        code = VX_ERR_SESSION_LOST;
      } else {
        TVKHandle::Guard retry(m_handle);
        code = call(retry.Value());
      }
    }
    if (code == VX_OK) return;
    m_err.Push(error);
    m_state = TVKBase::st_ERROR;
  }
  throw BErr(m_err);
}

template <class Card>
bool PcixDriver<Card>::Logged(int line, const char* text, const CardCall& call) {
  TVKHandle::Guard guard(m_handle);
  if (call(guard.Value()) == VX_OK) return true;
  BErr::DbgPrint("%s", static_cast<const char*>(CallError(line, text)));
  return false;
}

// --- Identity and ports ------------------------------------------------------------------

template <class Card>
void PcixDriver<Card>::Init() {
  if (m_state >= TVKBase::st_IDLE) return;
  TVKBase::Init();
  if (m_state == TVKBase::st_IDLE) OpenCard();
}

template <class Card>
bool PcixDriver<Card>::operator==(const TVKBase& other) const {
  if (other.GetObjectType() != this->GetObjectType()) return false;
  if (static_cast<const TVKTestCard&>(other).CardType() != CardType()) return false;
  const auto& card = static_cast<const PcixDriver&>(other);
  if (HasPort("offline", -1) || card.HasPort("offline", -1)) return false;
  return std::strcmp(m_device.serial, card.m_device.serial) == 0;
}

template <class Card>
TVKBase* PcixDriver<Card>::Merge(TVKBase* other) {
  // Equal cards are of one family, so the other is a PCI-X card too.
  if (!(*this == *other)) throw Assertion("*this == *other", __LINE__);
  const auto* card = static_cast<const PcixDriver*>(other);
  AddPort(card->m_device.port, card->m_device.portnum);
  return Card::Merge(other);
}

template <class Card>
int PcixDriver<Card>::GetPort(vx_porttype kind) const {
  auto find = [this](vx_porttype wanted) {
    for (size_t i = 0; i < m_ports.size(); ++i) {
      if (m_ports[i].kind == wanted) return static_cast<int>(i);
    }
    return -1;
  };
  int index = find(kind);
  for (size_t p = 0; index < 0 && p < m_portTable.preferred; ++p) {
    index = find(kPcixPortPreference[p]);
  }
  return index;
}

template <class Card>
bool PcixDriver<Card>::HasPort(vx_porttype kind, int number) const {
  const int i = GetPort(kind);
  return i != -1 && m_ports[i].kind == kind &&
         (number < 0 || static_cast<uint32_t>(number) == m_ports[i].number);
}

template <class Card>
bool PcixDriver<Card>::HasPort(const BString& port, int number) const {
  uint32_t kind = 0;
  if (VornXParamString2Value(m_portTable.names, port, &kind) != VX_OK) return false;
  return HasPort(static_cast<vx_porttype>(kind), number);
}

template <class Card>
void PcixDriver<Card>::SetCardNumber(int number) {
  Card::SetCardNumber(number);
  if (!IsOpen()) return;
  Wrapped(1489, "VornXBoardSet(m_handle, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_USER)",
          [](int h) { return VornXBoardSet(h, VX_BOARD_DISPLAY, VX_BOARD_DISPLAY_USER); });
  Wrapped(1490, "VornXBoardProg(m_handle)", [](int h) { return VornXBoardProg(h); });
  BErr::DbgPrint("Writing display %ld to card\n", static_cast<long>(number));
  BString display;
  display.Format("#%03lu", static_cast<unsigned long>(static_cast<uint32_t>(number)));
  Wrapped(1495, "VornXDisplayStringWrite(m_handle, (char *) (const char *) tempStr)",
          [&](int h) { return VornXDisplayStringWrite(h, display); });
}

template <class Card>
const BString PcixDriver<Card>::Ping() {
  if (IsOfflineMode()) return "Card is offline";
  if (!IsOpen()) return "Testcard not connected";
  TVKHandle::Guard guard(m_handle);
  vx_errtype r = VornXPing(guard.Value());
  if (IsLostSession(r) && ReopenCard(guard.Value()) == 0) {
    TVKHandle::Guard retry(m_handle);
    r = VornXPing(retry.Value());
  }
  if (r == VX_OK) return BString();
  const char* text = VornXLastErrorStringGet(guard.Value());
  return BString(text ? text : "");
}

// --- The session -------------------------------------------------------------------------

template <class Card>
void PcixDriver<Card>::CopyModelRow(const PcixModel& row) {
  m_device = vx_device_data{};
  m_device.model = m_device.model2 = row.name;
  std::snprintf(m_device.serial, sizeof m_device.serial, "%s", kModelSerial);
  std::snprintf(m_device.portname, sizeof m_device.portname, "%s", kModelPortName);
  m_device.port = VX_PORT_OFFLINE;
  m_device.portnum = row.offlinePortnum;
}

template <class Card>
void PcixDriver<Card>::TakeModel(const PcixModel& row, const BString& model) {
  CopyModelRow(row);
  AddPort(m_device.port, m_device.portnum);
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pCardModel] = model;
}

template <class Card>
bool PcixDriver<Card>::TakeRecord(const vx_device_data& record) {
  m_device = record;
  m_device.serial[sizeof m_device.serial - 1] = '\0';
  AddPort(record.port, record.portnum);
  if (BString::StrICmp(m_device.serial, "INVALID", false) == 0) return false;
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
  m_prop[pConnectionPort] = static_cast<uint32_t>(record.port);
  m_prop[pConnectionPortnum] = record.portnum;
  return true;
}

template <class Card>
void PcixDriver<Card>::Exclude(vx_errtype code) {
  m_state = TVKBase::st_EXCLUDED;
  const char* text = VornXErrorStringGet(code);
  m_err = BErr(BErr::es_CARDERROR, text ? text : "", 0);
}

template <class Card>
void PcixDriver<Card>::InitialiseCard() {
  Wrapped(2772, "VornXDBInit(m_handle)", [](int h) { return VornXDBInit(h); });
  Wrapped(2772, "VornXBoardInit(m_handle, VX_TRUE)",
          [](int h) { return VornXBoardInit(h, VX_TRUE); });
  const char* serial = nullptr;
  Wrapped(2772, "VornXVersionRead(m_handle, VX_VERSION_SERIALNO, &serialNum)",
          [&](int h) { return VornXVersionRead(h, VX_VERSION_SERIALNO, &serial); });
  std::snprintf(m_device.serial, sizeof m_device.serial, "%s", serial ? serial : "");
  m_serialNumber = m_device.serial;
  m_prop[pCardSerialnumber] = m_serialNumber;
}

template <class Card>
void PcixDriver<Card>::OfflineLocation() {
  m_location = BString(m_prop[pCardLocation]);
  m_internal = false;
  m_location.SetBusWidth(64);
  m_location.SetBusSpeed(133333333.0);
  ResetAll();
}

template <class Card>
void PcixDriver<Card>::ReadBusFigures() {
  int wasReset = 0;
  Wrapped(2873, "VornXBasicIsBoardReset(m_handle, &wasReset)",
          [&](int h) { return VornXBasicIsBoardReset(h, &wasReset); });
  if (wasReset) ResetAll();
  uint32_t value = 0;
  Wrapped(2881, "VornXStatusRead (m_handle, VX_STAT_BUSWIDTH, &value)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_BUSWIDTH, &value); });
  m_location.SetBusWidth(static_cast<uint8_t>(value));
  Wrapped(2884, "VornXStatusRead (m_handle, VX_STAT_BUSSPEED, &value)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_BUSSPEED, &value); });
  m_location.SetBusSpeed(static_cast<double>(value));
  m_prop[pCardLocation] = static_cast<const BString>(m_location);
  SetCardNumber(m_cardNumber);
}

// --- Reports and rules -------------------------------------------------------------------

template <class Card>
std::ostream& PcixDriver<Card>::StaticReport(std::ostream& os) {
  if (!IsOpen()) OpenCard();
  Card::StaticReport(os);
  if (m_state == TVKBase::st_EXCLUDED) return os;
  os << "Card Model:\t\t\t" << (m_device.model ? m_device.model : "") << '\n';
  os << "Serial Number:\t\t" << (m_serialNumber ? m_serialNumber : "") << '\n';
  if (IsOfflineMode()) {
    os << "Configured Port:\t" << static_cast<const char*>(m_prop[pConnectionPort]) << " #"
       << static_cast<uint32_t>(m_prop[pConnectionPortnum]) << '\n';
    return os;
  }
  struct VersionLine {
    int line;
    const char* text;
    vx_versiontype which;
    const char* label;
  };
  static constexpr VersionLine kVersions[] = {
      {1186, "VornXVersionRead(m_handle, VX_VERSION_FIRMWARE, &vptr)", VX_VERSION_FIRMWARE,
       "Firmware Version:\t\t"},
      {1189, "VornXVersionRead(m_handle, VX_VERSION_CORE, &vptr)", VX_VERSION_CORE,
       "Core Version:\t\t"},
      {1192, "VornXVersionRead(m_handle, VX_VERSION_CARDAPI, &vptr)", VX_VERSION_CARDAPI,
       "CARDAPI Version:\t\t"},
  };
  for (const VersionLine& version : kVersions) {
    const char* text = nullptr;
    Wrapped(version.line, version.text,
            [&](int h) { return VornXVersionRead(h, version.which, &text); });
    os << version.label << (text ? text : "") << '\n';
  }
  vx_porttype port = VX_PORT_UNKNOWN;
  uint32_t portnum = 0;
  Wrapped(1197, "VornXGetPortFromHandle(m_handle, &theport)",
          [&](int h) { return VornXGetPortFromHandle(h, &port); });
  Wrapped(1198, "VornXGetPortnumberFromHandle(m_handle, &theportnum)",
          [&](int h) { return VornXGetPortnumberFromHandle(h, &portnum); });
  os << "Connection Port:\t\t" << static_cast<int>(port) << " #" << portnum << '\n';
  if (m_ports.size() > 1) {
    os << "Available ports:\t\t";
    for (size_t i = 0; i < m_ports.size(); ++i) {
      os << (i ? ", " : "") << static_cast<int>(m_ports[i].kind) << " #" << m_ports[i].number;
    }
    os << '\n';
  }
  return os;
}

template <class Card>
const vx_param_infotype* PcixDriver<Card>::RuleInfo(uint32_t index, int line) const {
  RequireOpen(line);
  const vx_param_infotype* info = nullptr;
  // Under the handle's lock, as every card call: the GUI asks while a run polls.
  TVKHandle::Guard guard(const_cast<TVKHandle&>(m_handle));
  VornXParamInfoGet(guard.Value(), VX_PARAM_OBSRULES, index, &info, VX_INDEX_SEARCH);
  return info;
}

template <class Card>
unsigned PcixDriver<Card>::GetRuleCount() const {
  RequireOpen(1538);
  const vx_generic_infotype* info = nullptr;
  TVKHandle::Guard guard(const_cast<TVKHandle&>(m_handle));
  VornXGenInfoGet(guard.Value(), VX_PARAM_OBSRULES, &info);
  return info ? info->count : 0;
}

template <class Card>
const BString PcixDriver<Card>::GetRuleDescription(uint32_t index) const {
  const vx_param_infotype* info = RuleInfo(index, 1580);
  return info && info->shortname ? BString(info->shortname) : BString("No description available");
}

// --- The analyzer units ------------------------------------------------------------------

template <class Card>
void PcixDriver<Card>::ProgramBusStateTerms(int obs2Line, const char* obs2Text,
                                            const char* obs2Pattern) {
  auto program = [this](int line, const char* text, vx_patttype term, const char* pattern) {
    Wrapped(line, text, [&](int h) { return VornXPattProg(h, term, pattern); });
  };
  program(3179, "VornXPattProg(m_handle, VX_PATT_OBS0, \"bstate==8\")", VX_PATT_OBS0, "bstate==8");
  program(3183,
          "VornXPattProg( m_handle, VX_PATT_OBS1, \"(ri_act==0) && (rt_act==0) && "
          "(ci_act==0) && (ct_act==0)\" )",
          VX_PATT_OBS1, "(ri_act==0) && (rt_act==0) && (ci_act==0) && (ct_act==0)");
  program(obs2Line, obs2Text, VX_PATT_OBS2, obs2Pattern);
  program(3191, "VornXPattProg(m_handle, VX_PATT_OBS3, \"(bstate==0)||(bstate==1)\")", VX_PATT_OBS3,
          "(bstate==0)||(bstate==1)");
}

template <class Card>
void PcixDriver<Card>::ProgramErrorTerms(bool triggerIo) {
  BString pattern;
  auto add = [&pattern](const char* part) {
    if (pattern.Length() > 0) pattern += "|";
    pattern += part;
  };
  if (static_cast<bool>(m_prop[pTraceTriggerProterr]) && m_useUnit[TVKTestCard::u_OBSERVER]) {
    add("proterr");
  }
  if (static_cast<bool>(m_prop[pTraceTriggerDatacmp])) add("dcomperr");
  if (static_cast<bool>(m_prop[pTraceTriggerSpliterr])) add("spliterr");
  Wrapped(3239, "VornXPattProg( m_handle, VX_PATT_ERR0, (char *)(const char *) pattStr )",
          [&](int h) { return VornXPattProg(h, VX_PATT_ERR0, pattern); });
  if (triggerIo) {
    Wrapped(3246, "VornXPattProg(m_handle, VX_PATT_BUS0, \"trigio0 == 0\")",
            [](int h) { return VornXPattProg(h, VX_PATT_BUS0, "trigio0 == 0"); });
  }
}

template <class Card>
void PcixDriver<Card>::ProgramSequencer(uint32_t measure, const PcixSequencerCalls& c,
                                        uint32_t counterMode, const char* conditionA,
                                        const char* conditionB) {
  Wrapped(c.genDefault, "VornXPerfGenDefaultSet(m_handle, measure)",
          [&](int h) { return VornXPerfGenDefaultSet(h, measure); });
  Wrapped(c.gen, c.genText,
          [&](int h) { return VornXPerfGenSet(h, measure, VX_PERFGEN_CTRAMODE, counterMode); });
  Wrapped(c.perfDefault, "VornXPerfDefaultSet(m_handle, measure)",
          [&](int h) { return VornXPerfDefaultSet(h, measure); });
  Wrapped(c.tranDefault, "VornXPerfTranDefaultSet(m_handle, measure, 0)",
          [&](int h) { return VornXPerfTranDefaultSet(h, measure, 0); });
  Wrapped(c.tranState, "VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_STATE, 0)",
          [&](int h) { return VornXPerfTranSet(h, measure, 0, VX_PERFTRAN_STATE, 0); });
  Wrapped(c.tranNext, "VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_NEXTSTATE, 0)",
          [&](int h) { return VornXPerfTranSet(h, measure, 0, VX_PERFTRAN_NEXTSTATE, 0); });
  Wrapped(c.condX, "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_X, \"1\")",
          [&](int h) { return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_X, "1"); });
  Wrapped(c.condA, c.condAText,
          [&](int h) { return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_CTRAINC, conditionA); });
  Wrapped(c.condB, c.condBText,
          [&](int h) { return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_CTRBINC, conditionB); });
  Wrapped(c.prog, "VornXPerfProg(m_handle, measure)",
          [&](int h) { return VornXPerfProg(h, measure); });
}

template <class Card>
void PcixDriver<Card>::ReadCounters(uint32_t measure, double counters[3]) {
  // The texts and lines of one measure's reads; the two measures' differ.
  struct CounterReads {
    int line[6];
    const char* refText;
    const char* refHiText;
  };
  static constexpr CounterReads kReads[] = {
      {{4499, 4500, 4503, 4504, 4507, 4508},
       "VornXPerfCtrRead(m_handle, measure,VX_PERFCTR_REF,&loVal)",
       "VornXPerfCtrRead(m_handle, measure,VX_PERFCTR_REF_HI, &hiVal)"},
      {{4517, 4518, 4521, 4522, 4525, 4526},
       "VornXPerfCtrRead(m_handle,measure,VX_PERFCTR_REF,&loVal)",
       "VornXPerfCtrRead(m_handle,measure,VX_PERFCTR_REF_HI, &hiVal)"},
  };
  const CounterReads& r = kReads[measure == 0 ? 0 : 1];
  auto counter = [&](int lo, const char* loText, vx_perfctrtype loId, int hi, const char* hiText,
                     vx_perfctrtype hiId) {
    uint32_t loVal = 0;
    uint32_t hiVal = 0;
    Wrapped(lo, loText, [&](int h) { return VornXPerfCtrRead(h, measure, loId, &loVal); });
    Wrapped(hi, hiText, [&](int h) { return VornXPerfCtrRead(h, measure, hiId, &hiVal); });
    return static_cast<double>((static_cast<uint64_t>(hiVal) << 32) | loVal);
  };
  counters[0] = counter(
      r.line[0], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_A, &loVal)", VX_PERFCTR_A,
      r.line[1], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_A_HI, &hiVal)", VX_PERFCTR_A_HI);
  counters[1] = counter(
      r.line[2], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_B, &loVal)", VX_PERFCTR_B,
      r.line[3], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_B_HI, &hiVal)", VX_PERFCTR_B_HI);
  counters[2] =
      counter(r.line[4], r.refText, VX_PERFCTR_REF, r.line[5], r.refHiText, VX_PERFCTR_REF_HI);
}

template <class Card>
void PcixDriver<Card>::ProgramTrigger(bool triggerIo) {
  const BString tranCondStr = triggerIo ? "err0| bus0" : "err0";
  Wrapped(3442, "VornXTrigDefaultSet(m_handle)", [](int h) { return VornXTrigDefaultSet(h); });
  Wrapped(3443, "VornXTrigGenDefaultSet(m_handle)",
          [](int h) { return VornXTrigGenDefaultSet(h); });
  // One transition from state 0 to itself: trigger on the condition, store
  // every bus cycle.
  Wrapped(3448, "VornXTrigTranCondDefaultSet (m_handle, 0)",
          [](int h) { return VornXTrigTranCondDefaultSet(h, 0); });
  Wrapped(3449, "VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_STATE, 0)",
          [](int h) { return VornXTrigTranSet(h, 0, VX_TRIGTRAN_STATE, 0); });
  Wrapped(3450, "VornXTrigTranSet (m_handle, 0, VX_TRIGTRAN_NEXTSTATE, 0)",
          [](int h) { return VornXTrigTranSet(h, 0, VX_TRIGTRAN_NEXTSTATE, 0); });
  Wrapped(3451, "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_X, \"1\")",
          [](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_X, "1"); });
  Wrapped(3463,
          "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_TRIG, (char *)(const char *)tranCondStr)",
          [&](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_TRIG, tranCondStr); });
  Wrapped(3466, "VornXTrigCondSet (m_handle, 0, VX_TRIGCOND_SQ, \"1\")",
          [](int h) { return VornXTrigCondSet(h, 0, VX_TRIGCOND_SQ, "1"); });
  Wrapped(3469, "VornXTrigProg(m_handle)", [](int h) { return VornXTrigProg(h); });
  Wrapped(3472, "VornXTraceWrite(m_handle, VX_TRACE_TRIG_HISTORY, 0x20)",
          [](int h) { return VornXTraceWrite(h, VX_TRACE_TRIG_HISTORY, 0x20); });
  if (triggerIo) {
    // Line 0 open-drain, driven by the trace trigger: a card that triggers
    // pulls it low, and the cards whose condition has bus0 trigger with it.
    Wrapped(3479, "VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN)",
            [](int h) {
              return VornXBoardSet(h, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN);
            });
    Wrapped(3481, "VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG)",
            [](int h) {
              return VornXBoardSet(h, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG);
            });
  }
}

template <class Card>
void PcixDriver<Card>::ProgramRuleMasks(size_t clearedWords) {
  // The rules the observer is polled and programmed for.
  constexpr uint32_t kRules = 57;
  constexpr uint32_t kWordBits = 32;
  if (!m_ruleErrors) m_ruleErrors = std::make_unique<int32_t[]>(TVKTestCard::kRuleCounters);
  for (int i = 0; i < TVKTestCard::kRuleCounters; ++i) m_ruleErrors[i] = 0;
  Wrapped(3512, "VornXObsRead(m_handle)", [](int h) { return VornXObsRead(h); });
  for (size_t k = 0; k < clearedWords; ++k) m_ruleMask[k] = 0;
  auto rule = [this](int line, uint32_t index) {
    vx_obsruletype myrule{};
    Wrapped(line, "VornXObsRuleGet(m_handle,i,&myrule)",
            [&](int h) { return VornXObsRuleGet(h, index, &myrule); });
    return myrule;
  };
  for (uint32_t i = 0; i < kRules; ++i) {
    const vx_obsruletype myrule = rule(3520, i);
    uint32_t mask = 0;
    Wrapped(3521, "VornXObsMaskGet(m_handle,myrule,&mask)",
            [&](int h) { return VornXObsMaskGet(h, myrule, &mask); });
    if (mask) m_ruleMask[i / kWordBits] |= 1u << (i % kWordBits);
  }
  for (int k = 0; k < 3; ++k) {
    if (m_prop.Exists(kRuleMaskKeys[k])) {
      m_ruleMask[k] = m_prop[kRuleMaskKeys[k]];
    } else {
      m_prop[kRuleMaskKeys[k]] = m_ruleMask[k];
    }
  }
  for (uint32_t i = 0; i < kRules; ++i) {
    const vx_obsruletype myrule = rule(3563, i);
    const uint32_t masked = m_ruleMask[i / kWordBits] >> (i % kWordBits) & 1;
    Wrapped(3564, "VornXObsMaskSet(m_handle,myrule,(m_ruleMask[i/32]>>(i%32))&1)",
            [&](int h) { return VornXObsMaskSet(h, myrule, masked); });
  }
  Wrapped(3567, "VornXObsProg(m_handle)", [](int h) { return VornXObsProg(h); });
}

template <class Card>
void PcixDriver<Card>::ObserverRun() {
  if (!m_unitArmed[TVKTestCard::u_OBSERVER]) return;
  Wrapped(2513, "VornXStatusClear (m_handle, VX_STAT_OBS_ERR)",
          [](int h) { return VornXStatusClear(h, VX_STAT_OBS_ERR); });
}

template <class Card>
void PcixDriver<Card>::PerformanceRun() {
  if (!m_unitArmed[TVKTestCard::u_PERFORMANCE]) return;
  Card::PerformanceRun();
  Wrapped(2475, "VornXPerfRun(m_handle)", [](int h) { return VornXPerfRun(h); });
}

template <class Card>
void PcixDriver<Card>::TracememoryRun() {
  Card::TracememoryRun();
  if (!m_unitArmed[TVKTestCard::u_TRACEMEMORY]) return;
  Wrapped(2495, "VornXTraceRun(m_handle)", [](int h) { return VornXTraceRun(h); });
}
