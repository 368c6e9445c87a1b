// Firmware check and update, and the port ping, of the session.
#include "hwlayer/messages.h"
#include "session/vornclass.h"

namespace {

// Aims firmware checks, updates and pings at a board. Calls that name a port first map the name
// and stop with this text if it is offline; the rest goes through the hardware layer's HwUpdate or
// HwPing. HwUpdate and HwCheck also tell the host the outcome, but only after success.
const char kBadPort[] = "Invalid or offline Port specified.";

// The check and the update are aimed at the board on a named port; the
// offline port (also the answer for an unknown name) has no firmware.
bool usable_port(const char* name, vx_porttype* port) {
  *port = Hwclass::MapString2Port(name);
  return *port != VX_PORT_OFFLINE;
}

}  // namespace

std::string Vornclass::firmware_folder(const char* tail) {
  // The program folder wins over the host's HomeDirectory, and ".." stands in when that is null or
  // empty. With neither set, the tail "/../hw/" gives "../../hw/".
  if (!program_folder_.empty()) return program_folder_ + tail;
  const char* home = host_.get("HomeDirectory");
  return std::string(home && *home ? home : "..") + tail;
}

void Vornclass::set_program_folder(std::string folder) { program_folder_ = std::move(folder); }

void Vornclass::tell_host(const char* text) {
  // Without a question callback the message is dropped, and the calling operation still succeeds.
  if (callbacks_ && callbacks_->question) callbacks_->question(text, msg_ok, nullptr, nullptr);
}

const char* Vornclass::CheckHw(const char* port_name, uint32_t port_number, const char** text) {
  vx_porttype port;
  if (!usable_port(port_name, &port)) return kBadPort;
  int updates = 0;
  return session_text(
      hw_->HwUpdate(port, port_number, firmware_folder("\\..\\hw\\").c_str(), 2, &updates, text));
}

const char* Vornclass::HwUpdate(const char* port_name, uint32_t port_number, const char** text) {
  vx_porttype port;
  if (!usable_port(port_name, &port)) return kBadPort;
  int updates = 0;
  if (session_text(hw_->HwUpdate(port, port_number, firmware_folder("\\..\\hw\\").c_str(), 1,
                                 &updates, text))) {
    return error_text();
  }
  // updates starts at 0, so the first message needs a nonzero count from the hardware layer.
  tell_host(updates ? "Board successfully updated" : "Board is up to date.\nNo update done");
  return nullptr;
}

const char* Vornclass::HwCheck(const char** text) {
  int updates = 0;
  // No port name is mapped here: the offline port and number 0 are passed on purpose, so
  // usable_port must not be applied to this call.
  if (session_text(hw_->HwUpdate(VX_PORT_OFFLINE, 0, firmware_folder("/../hw/").c_str(), 0,
                                 &updates, text))) {
    return error_text();
  }
  tell_host(updates ? "Board checked:\nAn update is necessary"
                    : "Board checked:\nNo update necessary");
  return nullptr;
}

const char* Vornclass::PingPort(const char* port_name, uint32_t port_number, uint32_t value,
                                const char** text) {
  vx_porttype port;
  if (!usable_port(port_name, &port)) return kBadPort;
  return session_text(hw_->HwPing(port, port_number, value, text));
}
