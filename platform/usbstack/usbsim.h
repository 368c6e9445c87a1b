// Test API: a simulated USB device on a simulated bus driver. The device
// has a physical device object for a function driver to attach to; the bus
// driver answers PnP and power requests, and takes request blocks
// (IOCTL_INTERNAL_USB_SUBMIT_URB) and port resets, always answering
// STATUS_PENDING and completing them later on one of its worker threads, so
// completions run concurrently with the submitting threads and each other.
//
// The device serves its descriptors (strings in language 0x0409), selects
// configurations and alternate settings (new pipe handles each time; pipes
// that close cancel their transfers), keeps a 64 KiB RAM written and read by
// the vendor request 0xA0 (value = address), answers other vendor and class
// requests with bytes (request + i) & 0xFF, moves bulk and interrupt data
// (IN from a queue the test fills, OUT into a sink), and fills isochronous
// packets from a script. Every request block is logged at submission; the
// log keeps the latest kUsbSimLogLimit, and each OUT sink its latest
// kUsbSimSinkLimit bytes, so a long run holds bounded memory.
// Not for production callers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/usbstack/usb.h"

constexpr uint32_t kUsbSimDefaultUsbdiVersion = 0x200;
constexpr uint8_t kUsbSimRamLoadRequest = 0xA0;
constexpr size_t kUsbSimRamSize = 0x10000;
constexpr uint16_t kUsbSimLanguage = 0x0409;
constexpr size_t kUsbSimLogLimit = 1024;
constexpr size_t kUsbSimSinkLimit = 0x100000;

// Bus-wide: what USBD_GetUSBDIVersion answers.
void usbsim_set_usbdi_version(uint32_t version);

struct UsbSimEndpoint {
  uint8_t address = 0;  // bit 7: IN
  uint8_t type = 0;     // UsbdPipeType...
  uint16_t max_packet = 0;
  uint8_t interval = 0;
};

struct UsbSimSetting {
  uint8_t interface_number = 0;
  uint8_t alternate = 0;
  uint8_t interface_class = 0xFF;
  std::vector<UsbSimEndpoint> endpoints;
};

struct UsbSimProfile {
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  uint16_t release = 0;
  std::map<uint8_t, std::string> strings;  // index -> text
  std::vector<UsbSimSetting> settings;     // of the one configuration, in order
  uint16_t padding = 0;  // bytes of class-specific descriptors before the interfaces
};

// The card's USB interface: strings 1-3, interface 0 with alternate setting
// 0 (pipes 0 bulk OUT 0x02, 1 bulk IN 0x86, 2 interrupt IN 0x81,
// 3 isochronous IN 0x88, 4 isochronous OUT 0x08) and 1 (bulk OUT 0x02,
// bulk IN 0x86), a configuration descriptor of kUsbSimCardConfigurationLength
// bytes.
UsbSimProfile usbsim_card_profile();
constexpr uint16_t kUsbSimCardConfigurationLength = 300;

// What one isochronous IN packet brings: bytes received and its status.
struct UsbSimIsoPacket {
  uint32_t length = 0;
  USBD_STATUS status = USBD_STATUS_SUCCESS;
};
// seq numbers the device's IN packets from 0 in the order it fills them.
using UsbSimIsoScript = std::function<UsbSimIsoPacket(uint32_t seq, uint32_t packet_size)>;
// Byte i of IN packet seq: the first four bytes are seq (little-endian).
uint8_t usbsim_iso_byte(uint32_t seq, uint32_t i);

// One request block as it was submitted.
struct UsbSimUrb {
  const IRP* irp = nullptr;
  uint16_t function = 0;
  uint16_t length = 0;
  uint32_t flags = 0;
  USBD_PIPE_HANDLE pipe = 0;
  uint32_t transfer_length = 0;
  const uint8_t* buffer = nullptr;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint8_t descriptor_type = 0;
  uint8_t descriptor_index = 0;
  uint16_t language = 0;
  uint16_t feature = 0;
  bool has_descriptor = false;  // select configuration: false unconfigures
  std::vector<uint8_t> data;    // bytes going to the device
};

// Traffic a test can hold back: held requests stay pending (and, when
// cancelled, stay undelivered) until released.
enum class UsbSimTraffic { Bulk, Iso };

class UsbSimDevice {
 public:
  explicit UsbSimDevice(UsbSimProfile profile = usbsim_card_profile());
  ~UsbSimDevice();
  UsbSimDevice(const UsbSimDevice&) = delete;
  UsbSimDevice& operator=(const UsbSimDevice&) = delete;

  DEVICE_OBJECT* pdo() const { return pdo_; }
  std::vector<uint8_t> configuration_descriptor() const;
  std::vector<uint8_t> device_descriptor() const;

  // Device state.
  std::vector<uint8_t> ram(size_t address, size_t length) const;
  void bulk_in(uint8_t endpoint, const std::vector<uint8_t>& data);
  std::vector<uint8_t> bulk_out(uint8_t endpoint) const;  // the latest bytes
  void set_iso_script(UsbSimIsoScript script);
  void set_frame_number(uint32_t frame);

  // Logs: the latest request blocks, oldest first.
  std::vector<UsbSimUrb> urbs() const;
  std::vector<UsbSimUrb> urbs(uint16_t function) const;
  void clear_log();
  std::vector<uint8_t> pnp_received() const;  // minor codes, in order
  int power_received() const;
  int port_resets() const;
  // Requests completed so far, per URB function.
  int completed(uint16_t function) const;

  // Faults. The next count request blocks of that function fail with those
  // statuses without reaching the device.
  void fail(uint16_t function, USBD_STATUS usb_status, NTSTATUS irp_status = STATUS_SUCCESS,
            int count = 1);
  void fail_reset_port(NTSTATUS status);
  void fail_start(NTSTATUS status);
  // The device is gone: what is pending and what comes fails with
  // USBD_STATUS_DEV_NOT_RESPONDING and STATUS_DEVICE_NOT_CONNECTED.
  void unplug();

  // Pacing.
  void hold(UsbSimTraffic traffic, bool on);
  size_t held(UsbSimTraffic traffic) const;
  void release(UsbSimTraffic traffic, size_t count = SIZE_MAX);
  // Until no request waits for a worker or runs on one (held ones aside).
  void wait_idle();

 private:
  struct Pending {
    IRP* irp = nullptr;
    URB* urb = nullptr;  // null: port reset
    bool cancelled = false;
    USBD_STATUS cancel_usb = USBD_STATUS_SUCCESS;
    NTSTATUS cancel_status = STATUS_SUCCESS;
  };
  struct Pipe {
    UsbSimEndpoint endpoint;
    uint8_t interface_number = 0;
  };
  struct Fault {
    USBD_STATUS usb;
    NTSTATUS status;
    int count;
  };

  static DRIVER_OBJECT& bus_driver();
  static NTSTATUS dispatch_internal(DEVICE_OBJECT* device, IRP* irp);
  static NTSTATUS dispatch_pnp(DEVICE_OBJECT* device, IRP* irp);
  static NTSTATUS dispatch_power(DEVICE_OBJECT* device, IRP* irp);

  NTSTATUS submit(IRP* irp);
  void worker();
  void run(Pending& p);
  void perform(URB& urb, NTSTATUS& status);
  void cancel_where(const std::function<bool(const Pending&)>& which, USBD_STATUS usb,
                    NTSTATUS status);
  void close_pipes(const std::function<bool(const Pipe&)>& which);
  const UsbSimSetting* find_setting(uint8_t number, uint8_t alternate) const;
  bool open_interface(std::span<uint8_t> record);
  std::vector<uint8_t> descriptor(uint8_t type, uint8_t index, uint16_t language) const;
  USBD_STATUS control(URB& urb);
  USBD_STATUS bulk(URB& urb);
  USBD_STATUS isoch(URB& urb);
  static bool held_kind(const URB* urb, UsbSimTraffic traffic);
  void log(const URB& urb, const IRP* irp);

  UsbSimProfile profile_;
  std::vector<uint8_t> configuration_;
  DEVICE_OBJECT* pdo_ = nullptr;

  mutable std::mutex lock_;
  std::condition_variable work_ready_;
  std::condition_variable idle_;
  std::deque<Pending> work_;
  std::deque<Pending> held_[2];
  bool holding_[2] = {false, false};
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;

  std::vector<uint8_t> ram_;
  std::map<uint8_t, std::deque<uint8_t>> bulk_in_;
  std::map<uint8_t, std::deque<uint8_t>> bulk_out_;
  UsbSimIsoScript iso_script_;
  uint32_t iso_seq_ = 0;
  uint32_t frame_ = 0x100;
  USBD_CONFIGURATION_HANDLE configuration_handle_ = 0;
  std::map<USBD_PIPE_HANDLE, Pipe> pipes_;
  uint32_t next_handle_ = 0x1000;
  bool gone_ = false;

  std::map<uint16_t, Fault> faults_;
  NTSTATUS reset_port_fault_ = STATUS_SUCCESS;
  NTSTATUS start_fault_ = STATUS_SUCCESS;
  std::deque<UsbSimUrb> log_;
  std::vector<uint8_t> pnp_;
  int power_ = 0;
  int port_resets_ = 0;
  std::map<uint16_t, int> completed_;
};
