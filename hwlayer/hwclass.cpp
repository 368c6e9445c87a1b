// Card connection: open and close on the configured port, the offline
// fallback, handle lending and the small card operations around them.
#include "hwlayer/hwclass.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/hostclock/hostclock.h"

namespace {

const char kNoPing[] = "No Ping possible.";

// The absent value stands in for a missing setting only; a text without leading digits gives 0.
uint32_t number_or(const char* text, int base, uint32_t absent) {
  return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, base)) : absent;
}

// The card library may hand two sessions on one port the same handle and
// close it for both at the first close; the card is closed by the last user.
struct HandleUsers {
  std::mutex lock;
  // Maps a card handle to the number of connections counted on it. Entries are erased at zero, so
  // the mere presence of a key means the handle is in use.
  std::map<int, int> count;
};

HandleUsers& handle_users() {
  static HandleUsers users;
  return users;
}

}  // namespace

// Moves this object's count from the handle it was counted on to the current one; a repeated call
// for the same handle changes nothing.
void Hwclass::count_handle_user() {
  if (counted_handle_ == handle_) return;
  // Called for its side effect of dropping the old count. It takes the same non-recursive mutex,
  // so it has to run before the guard below.
  handle_used_by_others();
  HandleUsers& users = handle_users();
  std::lock_guard guard(users.lock);
  ++users.count[handle_];
  counted_handle_ = handle_;
}

// Gives up this object's own count, then tells whether another connection still holds handle_.
// With two sessions on handle 3 the count is 2: the first close lowers it to 1 and gets true, the
// second erases the entry and gets false, so only that one closes the card.
bool Hwclass::handle_used_by_others() {
  HandleUsers& users = handle_users();
  std::lock_guard guard(users.lock);
  if (counted_handle_ != VX_NO_HANDLE) {
    if (--users.count[counted_handle_] == 0) users.count.erase(counted_handle_);
    counted_handle_ = VX_NO_HANDLE;
  }
  return users.count.contains(handle_);
}

Hwclass::Hwclass(Prop* host, FunctionPtr* callbacks, Prop* card)
    : host_(host), card_(card), callbacks_(callbacks) {
  // The offline performance counters answer demonstration values from it.
  std::srand(static_cast<unsigned>(HostClock::Get().Now()));
  const char* file = host_ ? host_->get("trace_is_file") : nullptr;
  if (file && *file) UseWfmFile(file);
}

Hwclass::~Hwclass() { CloseVorn(); }

// A missing host or key counts as false, and so does any value but "true" in whatever case, "1"
// included.
bool Hwclass::host_true(const char* key) const {
  const char* v = host_ ? host_->get(key) : nullptr;
  return v && strcasecmp(v, "TRUE") == 0;
}

// Every name outside the table means offline, including the "OFFLINE" that DynamicDataGet writes
// into the settings.
vx_porttype Hwclass::MapString2Port(const char* name) {
  if (!name) return VX_PORT_OFFLINE;
  const struct {
    const char* name;
    vx_porttype port;
  } ports[] = {{"RS232", VX_PORT_RS232},
               {"USB", VX_PORT_USB},
               {"FHIF", VX_PORT_FASTHIF},
               {"PCI", VX_PORT_PCI_CONF}};
  for (const auto& p : ports) {
    if (strcasecmp(name, p.name) == 0) return p.port;
  }
  return VX_PORT_OFFLINE;
}

// Reads the port settings into the arguments. For an offline port it returns early and leaves
// *portnum and *baud as they were, though exclusive_ is already updated. Past the switch host_
// cannot be null, since a listed port name can only have come from it.
hw_statetype Hwclass::DetectPort(vx_porttype* port, uint32_t* portnum, uint32_t* baud) {
  exclusive_ = host_true("TestcardConfig.HostIF.ExclusiveAccess.Enabled");
  *port = MapString2Port(host_ ? host_->get("TestcardConfig.HostIF.Port") : nullptr);
  const char* key;
  int base = 10;
  switch (*port) {
    case VX_PORT_RS232:
      key = "TestcardConfig.HostIF.Com";
      break;
    case VX_PORT_FASTHIF:
      key = "TestcardConfig.HostIF.FHIF";
      break;
    case VX_PORT_PCI_CONF:
      key = "TestcardConfig.HostIF.PortNumber";
      // The PCI port number is written in hexadecimal: "10" means 16 here, but 10 for the other
      // ports.
      base = 16;
      break;
    case VX_PORT_USB:
      key = "TestcardConfig.HostIF.USB";
      break;
    default:
      return HW_OFFLINE;
  }
  *portnum = number_or(host_->get(key), base, 1);
  *baud = number_or(host_->get("TestcardConfig.HostIF.BaudRate"), 10, 9600);
  return HW_ONLINE;
}

const vx_hwinfo_type& Hwclass::CurrHwInfoStruct() const {
  return hw_board_by_name(host_ ? host_->get("TestcardConfig.TestCard.MainBoard") : nullptr);
}

void Hwclass::set_boardtype(vx_hwtype type) {
  const char* name = MapBoard2String(type);
  if (host_) host_->set("TestcardConfig.TestCard.MainBoard", name ? name : "");
}

// Opens the card and leaves it either open and counted, or closed with the error returned. The
// port arguments matter only for HW_OPEN_GIVEN; HW_OPEN_FROM_SETTINGS ignores them.
ErrorClass Hwclass::OpenVorn(hw_opentype how, vx_porttype port, uint32_t portnum, uint32_t baud) {
  ErrorClass err;
  reset_code_known_ = 0;
  if (state_ == HW_ONLINE) {
    err = CloseVorn();
    if (err.Error()) return err.unbound();
  }
  if (how == HW_OPEN_FROM_SETTINGS) {
    state_ = DetectPort(&port_, &portnum_, &baud_);
  } else {
    port_ = port;
    portnum_ = portnum;
    baud_ = baud;
    state_ = port == VX_PORT_OFFLINE ? HW_OFFLINE : HW_ONLINE;
  }
  const vx_hwinfo_type& row = CurrHwInfoStruct();
  const vx_hwtype expected = row.type;
  // Offline there is no real port, so the number carries the board type instead: a base of 0x1000
  // and a type of 5 would give 0x1005.
  const uint32_t open_number = state_ == HW_OFFLINE ? (row.offline_port | expected) : portnum_;
  const bool core_retry = host_true("CoreOpen");

  uint32_t open_state[4] = {};
  vx_errtype rc = VornXOpenAdv(&handle_, port_, open_number, open_state, 3, 1);
  if ((rc == VX_ERR_OPEN_REFUSED || rc == VX_ERR_OPEN_CORE) && core_retry) {
    rc = VornXOpenAdv(&handle_, port_, open_number, nullptr, 6, 0);
    // The second open runs only if the first succeeded, and rc then reports the second.
    if (rc == VX_OK) rc = VornXOpenAdv(&handle_, port_, open_number, nullptr, 4, 0);
  }
  // Bound only after a successful open, so a refused open is explained by its code alone, while
  // errors of the calls below get the card's own text.
  if (rc == VX_OK) err.SetHandle(handle_);
  err = rc;

  if (state_ == HW_OFFLINE) {
    if (err.Error()) handle_ = VX_NO_HANDLE;
  } else if (err.Error()) {
    handle_ = VX_NO_HANDLE;
  } else {
    vx_hwtype found = VX_HW_NONE;
    err = VornXGetHWFromHandle(handle_, &found);
    // Only an open from the settings corrects the stored board; a ping of some other port must not
    // overwrite it.
    if (!err.Error() && found != expected && how == HW_OPEN_FROM_SETTINGS) set_boardtype(found);
    if (VornXIsCore(handle_)) {
      if (err.Error()) handle_ = VX_NO_HANDLE;
    } else if (err.Error()) {
      handle_ = VX_NO_HANDLE;
    } else {
      err = VornXStatusClear(handle_, VX_STAT_LASTRESET);
      if (err.Error()) handle_ = VX_NO_HANDLE;
    }
  }

  // DebugMode opens the card itself when state_ is HW_CLOSED. state_ is already online or offline
  // here, which keeps this call from recursing into OpenVorn.
  if (host_true("Frame.DebugMode.Enabled")) DebugMode(1);

  if (!err.Error() && port_ == VX_PORT_RS232) {
    err = VornXConnect(handle_);
    if (!err.Error()) err = VornXRS232BaudRateSet(handle_, baud_);
    // Disconnects even after a failure above, but its own error is reported only if the earlier
    // steps went well.
    const vx_errtype disconnect = VornXDisconnect(handle_);
    if (!err.Error()) err = disconnect;
  }
  if (err.Error()) {
    // err holds its own copy of the message, so closing the card does not lose it.
    CloseVorn();
    state_ = HW_CLOSED;
    return err.unbound();
  }
  // In exclusive mode this one connect lasts for the whole session, and GiveHwHandle and
  // ReleaseHwHandle then skip theirs.
  if (exclusive_) {
    err = VornXConnect(handle_);
    if (err.Error()) {
      CloseVorn();
      state_ = HW_CLOSED;
      return err.unbound();
    }
  }
  count_handle_user();
  return err.unbound();
}

// Closes the card unless another connection shares its handle, which is no error. handle_ keeps
// its old value, so state_ is what tells that the connection is closed, and a second call does not
// close the card again.
ErrorClass Hwclass::CloseVorn() {
  ErrorClass err(handle_);
  // Asked first in every case, so this connection is never left counted.
  const bool shared = handle_used_by_others();
  if (state_ != HW_CLOSED && handle_ != VX_NO_HANDLE && !shared) err = VornXClose(handle_);
  state_ = HW_CLOSED;
  return err.unbound();
}

// An offline session counts as open, so it is not replaced here.
ErrorClass Hwclass::implicit_open() {
  if (state_ != HW_CLOSED) return ErrorClass();
  return OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
}

bool Hwclass::opened(ErrorClass& err) {
  err = implicit_open();
  if (err.Error()) return false;
  // The assignment from implicit_open also took over that result's unbound handle, so the binding
  // has to come after it.
  err.SetHandle(handle_);
  return true;
}

// Lends the card handle, opening the card if needed. Unless the mode is exclusive, each successful
// call connects and is to be paired with ReleaseHwHandle. On failure *handle stays VX_NO_HANDLE
// and the error is also kept in last_error_.
ErrorClass Hwclass::GiveHwHandle(int* handle) {
  if (!handle) return last_error_ = "No address given for the card handle.";
  *handle = VX_NO_HANDLE;
  ErrorClass err = implicit_open();
  if (err.Error()) return last_error_ = err;
  if (!exclusive_) {
    err.SetHandle(handle_);
    err = VornXConnect(handle_);
    if (err.Error()) {
      CloseVorn();
      return last_error_ = err;
    }
  }
  *handle = handle_;
  return err.unbound();
}

ErrorClass Hwclass::ReleaseHwHandle() {
  ErrorClass err(handle_);
  if (state_ != HW_CLOSED && !exclusive_) {
    err = VornXDisconnect(handle_);
    if (err.Error()) {
      // After a failed disconnect the connection is given up, so the next operation opens the card
      // anew. The caller gets the disconnect error, not the result of the close.
      state_ = HW_CLOSED;
      if (!handle_used_by_others()) VornXClose(handle_);
    }
  }
  return err.unbound();
}

// Tries the given port, then goes back to the configured one. A failed ping is told only through
// *text, with no error returned; after a good ping the returned error is that of reopening the
// configured port. *text points into message_ and holds until message_ changes.
ErrorClass Hwclass::HwPing(vx_porttype port, uint32_t portnum, uint32_t baud, const char** text) {
  message_ = kNoPing;
  if (text) *text = message_.c_str();
  CloseVorn();
  ErrorClass err = OpenVorn(HW_OPEN_GIVEN, port, portnum, baud);
  vx_hwtype type = VX_HW_NONE;
  if (!err.Error()) {
    err.SetHandle(handle_);
    err = VornXGetHWFromHandle(handle_, &type);
  }
  if (!err.Error()) err = VornXPing(handle_);
  if (err.Error()) {
    // The connection must not stay on the pinged port: the next operation
    // opens the configured one again.
    message_ = "Ping Error: " + std::string(err.ErrStr()) + "\n";
    CloseVorn();
    // Assigning message_ may have moved its buffer, so the pointer is handed out again.
    if (text) *text = message_.c_str();
    return ErrorClass();
  }
  const char* board = MapBoard2String(type);
  message_ = std::string(board ? board : "Unknown") + " board found.";
  if (text) *text = message_.c_str();
  CloseVorn();
  return OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
}

// Closes first so that the open is really tried again instead of reusing a session. The connection
// stays open afterwards, even when the ping fails.
ErrorClass Hwclass::BoardConnectionCheck() {
  CloseVorn();
  ErrorClass err = OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
  if (err.Error()) return err.unbound();
  err.SetHandle(handle_);
  vx_hwtype type = VX_HW_NONE;
  err = VornXGetHWFromHandle(handle_, &type);
  if (err.Error()) return err.unbound();
  err = VornXPing(handle_);
  return err.unbound();
}

ErrorClass Hwclass::HwVornBoardReset() {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXBoardReset(handle_);
  // The session ends with the reset, so the next operation opens the card again; the error
  // returned is that of the reset.
  CloseVorn();
  return err.unbound();
}

ErrorClass Hwclass::DebugMode(int on) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXDebug(handle_, on);
  return err.unbound();
}

ErrorClass Hwclass::DynamicDataGet(vx_paramtype group, const vx_generic_infotype** generic,
                                   uint32_t param, uint32_t mode, const vx_param_infotype** info) {
  ErrorClass err = implicit_open();
  if (err.Error()) {
    char text[1024];
    std::snprintf(
        text, sizeof text,
        "VornXOpen detected the following error:\n\"<%s>\"\nSwitching to Demo/Offline mode.",
        err.ErrStr());
    // The console flavour leaves question null, so such hosts get the text on stderr.
    if (callbacks_ && callbacks_->question) {
      callbacks_->question(text, "OK", nullptr, nullptr);
    } else {
      std::fputs(text, stderr);
    }
    // The change stays in the host's settings, so later opens from them are offline too.
    if (host_) host_->set("TestcardConfig.HostIF.Port", "OFFLINE");
    err = OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    if (err.Error()) return err.unbound();
  }
  err.SetHandle(handle_);
  if (!exclusive_ && state_ != HW_OFFLINE) {
    err = VornXConnect(handle_);
    if (err.Error()) return err.unbound();
  }
  // A null generic skips both lookups, so info is filled only together with it.
  if (generic) {
    err = VornXGenInfoGet(handle_, group, generic);
    if (!err.Error() && info) err = VornXParamInfoGet(handle_, group, param, info, mode);
  }
  return err.unbound();
}

ErrorClass Hwclass::GetOS(const char** text) {
  const char* name;
  switch (GetOsVersionShort(0)) {
    case 0:
      name = "OS_UNIX";
      break;
    case 1:
      name = "OS_DOS";
      break;
    case 4:
      name = "OS_WIN95";
      break;
    case 5:
      name = "OS_WINNT";
      break;
    case 6:
      name = "OS_WIN2K";
      break;
    default:
      name = "OS_UNKNOWN";
      break;
  }
  if (text) *text = name;
  return ErrorClass();
}

// A failed read answers 0, as in HwIsQDR. Code 0x1 is mode 2 but not QDR, 0x6 is both, and 0x8 is
// neither.
int Hwclass::HwIsMode2() {
  uint32_t code = 0;
  return !SystemInfo(VX_STAT_RESETCODE, &code).Error() && (code & 0x8) == 0;
}

int Hwclass::HwIsQDR() {
  uint32_t code = 0;
  return !SystemInfo(VX_STAT_RESETCODE, &code).Error() && (code & 0x9) == 0;
}

// With a trace file the product string decides instead of the card. The range test relies on the
// order of the vx_hwtype values, so a type added between the bounds is included.
int Hwclass::HwIsQuandrel() {
  if (wfm_path_.empty()) return VornXHasQuandrel(handle_) ? 1 : 0;
  const vx_hwtype type = MapString2Board(card_ ? card_->get("WfmFile.ProductString") : nullptr);
  return type >= VX_HW_T4475A && type <= VX_HW_T4466B;
}

int Hwclass::HwIsOrvel() {
  if (wfm_path_.empty()) return VornXHasOrvel(handle_) ? 1 : 0;
  const vx_hwtype type = MapString2Board(card_ ? card_->get("WfmFile.ProductString") : nullptr);
  return type >= VX_HW_T4481A && type <= VX_HW_T4467B;
}

// Does not open the card: the caller must have done so, as handle_ is used as it stands.
ErrorClass Hwclass::read_status(vx_statustype reg, uint32_t* value) {
  ErrorClass err(handle_);
  err = VornXStatusRead(handle_, reg, value);
  return err.unbound();
}
