/*
 * Simulates a USB device and the bus driver beneath a function driver. Requests enter through
 * submit, which logs them and queues them either for the worker threads or on a held queue that a
 * test releases by hand. A worker takes a request, settles its result in run and perform, and
 * completes the IRP; plug-and-play and power IRPs are completed in their dispatch routines
 * instead. lock_ guards the queues, pipes, log, faults and counters, and is dropped before an IRP
 * is completed. Pipe handles exist from a select-configuration or select-interface request until
 * the next one that replaces them, so transfers need a configuration first.
 */
#include "platform/usbstack/usbsim.h"

#include <algorithm>
#include <cstring>

#include "platform/ntkernel/ntsim.h"

namespace {

constexpr int kWorkers = 3;
constexpr uint8_t kClassSpecificDescriptorType = 0x24;
constexpr uint8_t kMaxDescriptorLength = 255;

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Starts with a 9-byte header whose total length and interface count are still zero; they are
// patched in at the end, once everything has been appended.
std::vector<uint8_t> build_configuration(const UsbSimProfile& profile) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(kUsbConfigurationDescriptorLength),
                              USB_CONFIGURATION_DESCRIPTOR_TYPE,
                              0,
                              0,
                              0,
                              1,
                              0,
                              0x80,
                              50};
  // Class-specific blocks first, so that a reader has to walk past them.
  for (size_t left = profile.padding; left > 0;) {
    size_t n = std::min<size_t>(left, kMaxDescriptorLength);
    // A padding of 256 would otherwise split into 255 and a stray 1; shortening the first block
    // gives 254 and 2.
    if (left - n == 1) --n;  // no descriptor is shorter than 2 bytes
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(kClassSpecificDescriptorType);
    out.resize(out.size() + n - 2, 0);
    left -= n;
  }
  std::vector<uint8_t> numbers;
  for (const UsbSimSetting& s : profile.settings) {
    out.insert(out.end(), {9, USB_INTERFACE_DESCRIPTOR_TYPE, s.interface_number, s.alternate,
                           static_cast<uint8_t>(s.endpoints.size()), s.interface_class, 0, 0, 0});
    for (const UsbSimEndpoint& e : s.endpoints) {
      out.insert(out.end(), {7, USB_ENDPOINT_DESCRIPTOR_TYPE, e.address, e.type});
      put16(out, e.max_packet);
      out.push_back(e.interval);
    }
    // Alternate settings share an interface number and count once: two settings of interface 0
    // yield an interface count of 1.
    if (std::find(numbers.begin(), numbers.end(), s.interface_number) == numbers.end())
      numbers.push_back(s.interface_number);
  }
  out[2] = static_cast<uint8_t>(out.size());
  out[3] = static_cast<uint8_t>(out.size() >> 8);
  out[4] = static_cast<uint8_t>(numbers.size());
  return out;
}

// The device extension holds just a pointer back to the simulator, stored there by the
// constructor.
UsbSimDevice* device_of(DEVICE_OBJECT* device) {
  return *static_cast<UsbSimDevice**>(device->DeviceExtension);
}

// Errors in the request itself become an invalid parameter and cancellation keeps its own code;
// the rest, such as a stall or a failed isochronous request, become a plain failure.
NTSTATUS status_for(USBD_STATUS usb) {
  if (USBD_SUCCESS(usb)) return STATUS_SUCCESS;
  if (usb == USBD_STATUS_INVALID_PARAMETER || usb == USBD_STATUS_INVALID_URB_FUNCTION ||
      usb == USBD_STATUS_INVALID_PIPE_HANDLE)
    return STATUS_INVALID_PARAMETER;
  if (usb == USBD_STATUS_CANCELED) return STATUS_CANCELLED;
  return STATUS_UNSUCCESSFUL;
}

bool is_transfer(uint16_t function) {
  return function == URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER ||
         function == URB_FUNCTION_ISOCH_TRANSFER;
}

}  // namespace

UsbSimProfile usbsim_card_profile() {
  UsbSimProfile profile;
  profile.vendor_id = 0x1A5C;
  profile.product_id = 0x4481;
  profile.release = 0x0100;
  profile.strings = {{1, "Marvole"}, {2, "T4481 PCIX USB"}, {3, "SIM0001"}};
  profile.settings = {
      {0,
       0,
       0xFF,
       {{0x02, UsbdPipeTypeBulk, 512, 0},
        {0x86, UsbdPipeTypeBulk, 512, 0},
        {0x81, UsbdPipeTypeInterrupt, 64, 1},
        {0x88, UsbdPipeTypeIsochronous, 1024, 1},
        {0x08, UsbdPipeTypeIsochronous, 1024, 1}}},
      {0, 1, 0xFF, {{0x02, UsbdPipeTypeBulk, 512, 0}, {0x86, UsbdPipeTypeBulk, 512, 0}}},
  };
  // The right side is measured before the padding is assigned. The header and two settings take 9
  // + (9 + 5 * 7) + (9 + 2 * 7) = 76 bytes, and padding supplies the rest of the wanted length.
  profile.padding =
      static_cast<uint16_t>(kUsbSimCardConfigurationLength - build_configuration(profile).size());
  return profile;
}

// The first four bytes carry the packet's sequence number, low byte first, so a reader can tell
// which packet it got. The others follow a pattern that depends on both arguments: sequence 2,
// byte 5 gives 2 * 13 + 5 = 31.
uint8_t usbsim_iso_byte(uint32_t seq, uint32_t i) {
  if (i < 4) return static_cast<uint8_t>(seq >> (8 * i));
  return static_cast<uint8_t>(seq * 13 + i);
}

// One driver object serves all simulated devices; the dispatch routines find the right one through
// the device extension.
DRIVER_OBJECT& UsbSimDevice::bus_driver() {
  static DRIVER_OBJECT bus = [] {
    DRIVER_OBJECT d;
    d.MajorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = dispatch_internal;
    d.MajorFunction[IRP_MJ_PNP] = dispatch_pnp;
    d.MajorFunction[IRP_MJ_POWER] = dispatch_power;
    return d;
  }();
  return bus;
}

UsbSimDevice::UsbSimDevice(UsbSimProfile profile)
    : profile_(std::move(profile)),
      configuration_(build_configuration(profile_)),
      ram_(kUsbSimRamSize, 0) {
  IoCreateDevice(&bus_driver(), sizeof(UsbSimDevice*), "", FILE_DEVICE_UNKNOWN, 0, false, &pdo_);
  *static_cast<UsbSimDevice**>(pdo_->DeviceExtension) = this;
  pdo_->Flags &= ~DO_DEVICE_INITIALIZING;
  // Started last, when the device object is ready to receive requests.
  for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { worker(); });
}

// Workers leave only when the queue is empty, so requests already queued are still completed
// before the joins return. Held requests are out of the workers' reach and would never complete,
// hence the violation. The device object goes last, after the threads that complete its IRPs.
UsbSimDevice::~UsbSimDevice() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& t : workers_) t.join();
  if (!held_[0].empty() || !held_[1].empty())
    ntsim_violation("a simulated USB device went away with requests held");
  IoDeleteDevice(pdo_);
}

std::vector<uint8_t> UsbSimDevice::configuration_descriptor() const { return configuration_; }

std::vector<uint8_t> UsbSimDevice::device_descriptor() const {
  return descriptor(USB_DEVICE_DESCRIPTOR_TYPE, 0, 0);
}

// An empty result means there is no such descriptor, which control turns into a stall. String
// index 0 answers with the supported language whatever language is asked for; other strings need
// that language to match.
std::vector<uint8_t> UsbSimDevice::descriptor(uint8_t type, uint8_t index,
                                              uint16_t language) const {
  // The device descriptor must name string index 0 where the profile has no string.
  auto has = [&](uint8_t i) -> uint8_t { return profile_.strings.count(i) ? i : 0; };
  std::vector<uint8_t> out;
  if (type == USB_DEVICE_DESCRIPTOR_TYPE && index == 0) {
    out = {static_cast<uint8_t>(kUsbDeviceDescriptorLength), USB_DEVICE_DESCRIPTOR_TYPE};
    put16(out, 0x0200);
    out.insert(out.end(), {0, 0, 0, 64});
    put16(out, profile_.vendor_id);
    put16(out, profile_.product_id);
    put16(out, profile_.release);
    out.insert(out.end(), {has(1), has(2), has(3), 1});
  } else if (type == USB_CONFIGURATION_DESCRIPTOR_TYPE && index == 0) {
    out = configuration_;
  } else if (type == USB_STRING_DESCRIPTOR_TYPE && index == 0) {
    out = {4, USB_STRING_DESCRIPTOR_TYPE};
    put16(out, kUsbSimLanguage);
  } else if (type == USB_STRING_DESCRIPTOR_TYPE && language == kUsbSimLanguage) {
    auto it = profile_.strings.find(index);
    if (it != profile_.strings.end()) {
      // Each character becomes one 16-bit unit after the 2-byte header, so a 7-character string
      // takes 16 bytes.
      out = {static_cast<uint8_t>(2 + 2 * it->second.size()), USB_STRING_DESCRIPTOR_TYPE};
      for (char c : it->second) put16(out, static_cast<uint8_t>(c));
    }
  }
  return out;
}

std::vector<uint8_t> UsbSimDevice::ram(size_t address, size_t length) const {
  std::lock_guard guard(lock_);
  // The address is clamped first so that the subtraction on the next line cannot wrap; a range
  // past the end comes back shortened or empty.
  address = std::min(address, ram_.size());
  length = std::min(length, ram_.size() - address);
  return {ram_.begin() + address, ram_.begin() + address + length};
}

// Appends to a byte stream without packet boundaries, which bulk drains from the front. The
// endpoint is the full address with its direction bit, because bulk looks the data up by that
// address.
void UsbSimDevice::bulk_in(uint8_t endpoint, const std::vector<uint8_t>& data) {
  std::lock_guard guard(lock_);
  bulk_in_[endpoint].insert(bulk_in_[endpoint].end(), data.begin(), data.end());
}

// Returns a copy and leaves the sink as it is. The sink keeps the latest bytes up to its limit, so
// earlier ones may have been dropped.
std::vector<uint8_t> UsbSimDevice::bulk_out(uint8_t endpoint) const {
  std::lock_guard guard(lock_);
  auto it = bulk_out_.find(endpoint);
  return it == bulk_out_.end() ? std::vector<uint8_t>{}
                               : std::vector<uint8_t>(it->second.begin(), it->second.end());
}

// isoch calls the script on a worker thread with lock_ held.
void UsbSimDevice::set_iso_script(UsbSimIsoScript script) {
  std::lock_guard guard(lock_);
  iso_script_ = std::move(script);
}

void UsbSimDevice::set_frame_number(uint32_t frame) {
  std::lock_guard guard(lock_);
  frame_ = frame;
}

std::vector<UsbSimUrb> UsbSimDevice::urbs() const {
  std::lock_guard guard(lock_);
  return {log_.begin(), log_.end()};
}

std::vector<UsbSimUrb> UsbSimDevice::urbs(uint16_t function) const {
  std::lock_guard guard(lock_);
  std::vector<UsbSimUrb> out;
  for (const UsbSimUrb& u : log_)
    if (u.function == function) out.push_back(u);
  return out;
}

void UsbSimDevice::clear_log() {
  std::lock_guard guard(lock_);
  log_.clear();
}

std::vector<uint8_t> UsbSimDevice::pnp_received() const {
  std::lock_guard guard(lock_);
  return pnp_;
}

int UsbSimDevice::power_received() const {
  std::lock_guard guard(lock_);
  return power_;
}

int UsbSimDevice::port_resets() const {
  std::lock_guard guard(lock_);
  return port_resets_;
}

int UsbSimDevice::completed(uint16_t function) const {
  std::lock_guard guard(lock_);
  auto it = completed_.find(function);
  return it == completed_.end() ? 0 : it->second;
}

// Replaces any earlier fault for the function. The next count requests that reach this test in run
// take the given statuses without being performed; cancelled requests and those on an unplugged
// device do not use the count up. Port resets carry no function and have their own fault.
void UsbSimDevice::fail(uint16_t function, USBD_STATUS usb_status, NTSTATUS irp_status, int count) {
  std::lock_guard guard(lock_);
  faults_[function] = {usb_status, irp_status, count};
}

// Stays in force until it is set again, unlike the start fault, which one start request uses up.
void UsbSimDevice::fail_reset_port(NTSTATUS status) {
  std::lock_guard guard(lock_);
  reset_port_fault_ = status;
}

void UsbSimDevice::fail_start(NTSTATUS status) {
  std::lock_guard guard(lock_);
  start_fault_ = status;
}

void UsbSimDevice::unplug() {
  {
    std::lock_guard guard(lock_);
    gone_ = true;
    // Marks what is waiting now; requests submitted later are caught by the gone_ test in run.
    // Held requests keep their place and complete after they are released.
    cancel_where([](const Pending&) { return true; }, USBD_STATUS_DEV_NOT_RESPONDING,
                 STATUS_DEVICE_NOT_CONNECTED);
  }
  ntsim_poke();
}

bool UsbSimDevice::held_kind(const URB* urb, UsbSimTraffic traffic) {
  if (!urb) return false;
  return urb->Function == (traffic == UsbSimTraffic::Bulk ? URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER
                                                          : URB_FUNCTION_ISOCH_TRANSFER);
}

// Turning a hold on affects later submissions only. Turning it off appends the held requests,
// oldest first, to the end of the work queue.
void UsbSimDevice::hold(UsbSimTraffic traffic, bool on) {
  {
    std::lock_guard guard(lock_);
    const int k = static_cast<int>(traffic);
    holding_[k] = on;
    if (!on) {
      work_.insert(work_.end(), held_[k].begin(), held_[k].end());
      held_[k].clear();
    }
  }
  work_ready_.notify_all();
}

size_t UsbSimDevice::held(UsbSimTraffic traffic) const {
  std::lock_guard guard(lock_);
  return held_[static_cast<int>(traffic)].size();
}

// The hold itself stays on, and a count larger than the queue releases all of it.
void UsbSimDevice::release(UsbSimTraffic traffic, size_t count) {
  {
    std::lock_guard guard(lock_);
    std::deque<Pending>& held = held_[static_cast<int>(traffic)];
    for (; count > 0 && !held.empty(); --count) {
      work_.push_back(held.front());
      held.pop_front();
    }
  }
  work_ready_.notify_all();
}

// Held requests do not count as work, so this can return while some are still waiting.
void UsbSimDevice::wait_idle() {
  std::unique_lock guard(lock_);
  idle_.wait(guard, [&] { return work_.empty() && busy_ == 0; });
}

NTSTATUS UsbSimDevice::dispatch_internal(DEVICE_OBJECT* device, IRP* irp) {
  return device_of(device)->submit(irp);
}

NTSTATUS UsbSimDevice::submit(IRP* irp) {
  IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
  const uint32_t code = location->Parameters.DeviceIoControl.IoControlCode;
  Pending p{irp};
  if (code == IOCTL_INTERNAL_USB_SUBMIT_URB) {
    p.urb = static_cast<URB*>(location->Parameters.Others.Argument1);
    // A malformed request is queued as already cancelled with its final status, so a worker
    // completes it like the others and the caller sees the same pending result.
    if (!p.urb) p = {irp, nullptr, true, USBD_STATUS_SUCCESS, STATUS_INVALID_PARAMETER};
  } else if (code != IOCTL_INTERNAL_USB_RESET_PORT) {
    p = {irp, nullptr, true, USBD_STATUS_SUCCESS, STATUS_INVALID_DEVICE_REQUEST};
  }
  // Must come before the queueing: once the lock is released a worker may complete the IRP, so
  // nothing after that touches it.
  IoMarkIrpPending(irp);
  {
    std::lock_guard guard(lock_);
    // Logged before queueing, while the fields still hold what the driver sent; a worker later
    // overwrites some, such as the transfer length.
    if (p.urb) log(*p.urb, irp);
    int k = -1;
    for (UsbSimTraffic t : {UsbSimTraffic::Bulk, UsbSimTraffic::Iso})
      if (held_kind(p.urb, t) && holding_[static_cast<int>(t)]) k = static_cast<int>(t);
    (k >= 0 ? held_[k] : work_).push_back(p);
  }
  work_ready_.notify_one();
  ntsim_poke();
  return STATUS_PENDING;
}

void UsbSimDevice::log(const URB& urb, const IRP* irp) {
  UsbSimUrb u;
  u.irp = irp;
  u.function = urb.Function;
  u.length = urb.Length;
  u.flags = urb.TransferFlags;
  u.pipe = urb.PipeHandle;
  u.transfer_length = urb.TransferBufferLength;
  u.buffer = urb.TransferBuffer;
  u.request = urb.Request;
  u.value = urb.Value;
  u.index = urb.Index;
  u.descriptor_type = urb.DescriptorType;
  u.descriptor_index = urb.DescriptorIndex;
  u.language = urb.LanguageId;
  u.feature = urb.FeatureSelector;
  u.has_descriptor = urb.ConfigurationDescriptor != nullptr;
  bool outgoing = !(urb.TransferFlags & USBD_TRANSFER_DIRECTION_IN);
  if (is_transfer(urb.Function)) {
    auto pipe = pipes_.find(urb.PipeHandle);
    // For transfers the direction comes from the open pipe, not from the flags, and a request on
    // an unknown pipe records no data.
    outgoing = pipe != pipes_.end() && !(pipe->second.endpoint.address & USB_ENDPOINT_DIRECTION_IN);
  } else if (urb.Function < URB_FUNCTION_VENDOR_DEVICE) {
    outgoing = false;
  }
  if (outgoing && urb.TransferBuffer)
    u.data.assign(urb.TransferBuffer, urb.TransferBuffer + urb.TransferBufferLength);
  if (log_.size() == kUsbSimLogLimit) log_.pop_front();
  log_.push_back(std::move(u));
}

void UsbSimDevice::worker() {
  for (;;) {
    Pending p;
    {
      std::unique_lock guard(lock_);
      // When stopping, the wait ends at once, but the thread returns only after the queue has run
      // dry.
      work_ready_.wait(guard, [&] { return stopping_ || !work_.empty(); });
      if (work_.empty()) return;
      p = work_.front();
      work_.pop_front();
      // Raised under the same lock as the removal, so wait_idle cannot see an empty queue and no
      // busy worker while a request is in hand.
      ++busy_;
    }
    run(p);
    {
      std::lock_guard guard(lock_);
      if (--busy_ == 0 && work_.empty()) idle_.notify_all();
    }
    ntsim_poke();
  }
}

// Decides the result in a fixed order: cancellation, port reset, unplugged device, injected fault,
// then real work. Only the last changes pipes or data, so a faulted request has no effect on the
// device.
void UsbSimDevice::run(Pending& p) {
  NTSTATUS status = STATUS_SUCCESS;
  // Saved now because the request block may be gone once the IRP completes. The value 0xFFFF files
  // IRPs without a request block in the completion counts.
  const uint16_t function = p.urb ? p.urb->Function : 0xFFFF;
  {
    std::lock_guard guard(lock_);
    auto fault = faults_.find(function);
    if (p.cancelled) {
      status = p.cancel_status;
      if (p.urb) p.urb->Status = p.cancel_usb;
    } else if (!p.urb) {
      // Counts attempts, including those that fail.
      ++port_resets_;
      status = gone_ ? STATUS_DEVICE_NOT_CONNECTED : reset_port_fault_;
    } else if (gone_) {
      p.urb->Status = USBD_STATUS_DEV_NOT_RESPONDING;
      status = STATUS_DEVICE_NOT_CONNECTED;
    } else if (fault != faults_.end() && fault->second.count > 0) {
      p.urb->Status = fault->second.usb;
      status = fault->second.status;
      --fault->second.count;
    } else {
      perform(*p.urb, status);
    }
    // Without this, a request that was cancelled, refused or faulted would hand back whatever
    // packet lengths and statuses it came in with.
    if (p.urb && p.urb->Function == URB_FUNCTION_ISOCH_TRANSFER && !USBD_SUCCESS(p.urb->Status)) {
      for (USBD_ISO_PACKET_DESCRIPTOR& packet : p.urb->IsoPacket) {
        packet.Length = 0;
        packet.Status = p.urb->Status;
      }
    }
  }
  p.irp->IoStatus.Status = status;
  p.irp->IoStatus.Information = 0;
  // Done without lock_, because a completion routine may submit another request and submit takes
  // the lock. The IRP and its request block belong to the submitter again after this call.
  IoCompleteRequest(p.irp, IO_NO_INCREMENT);
  std::lock_guard guard(lock_);
  // Counted after completion, so a caller woken by the IRP may see the old count. wait_idle covers
  // this step, as the worker is still busy.
  ++completed_[function];
}

// The caller holds lock_. Requests are only marked, not removed: a worker completes them in their
// turn, and held ones wait for release. The first mark wins, so a transfer aborted before an
// unplug still reports cancellation. A request a worker has already taken is not reached.
void UsbSimDevice::cancel_where(const std::function<bool(const Pending&)>& which, USBD_STATUS usb,
                                NTSTATUS status) {
  for (std::deque<Pending>* queue : {&work_, &held_[0], &held_[1]}) {
    for (Pending& p : *queue) {
      if (p.cancelled || !which(p)) continue;
      p.cancelled = true;
      p.cancel_usb = usb;
      p.cancel_status = status;
    }
  }
}

// Marks the waiting transfers of each matching pipe as cancelled before erasing it; otherwise they
// would later fail with an invalid pipe handle. The caller holds lock_.
void UsbSimDevice::close_pipes(const std::function<bool(const Pipe&)>& which) {
  for (auto it = pipes_.begin(); it != pipes_.end();) {
    if (!which(it->second)) {
      ++it;
      continue;
    }
    const USBD_PIPE_HANDLE handle = it->first;
    cancel_where(
        [&](const Pending& p) {
          return p.urb && is_transfer(p.urb->Function) && p.urb->PipeHandle == handle;
        },
        USBD_STATUS_CANCELED, STATUS_CANCELLED);
    it = pipes_.erase(it);
  }
}

const UsbSimSetting* UsbSimDevice::find_setting(uint8_t number, uint8_t alternate) const {
  for (const UsbSimSetting& s : profile_.settings)
    if (s.interface_number == number && s.alternate == alternate) return &s;
  return nullptr;
}

// The record must have passed valid_record, since the loop indexes the setting's endpoints by the
// record's own pipe count. Interface, pipe and configuration handles come from one counter, so the
// kinds do not share numbers.
bool UsbSimDevice::open_interface(std::span<uint8_t> record) {
  USBD_INTERFACE_INFORMATION head = usbd_interface_head(record);
  const UsbSimSetting* setting = find_setting(head.InterfaceNumber, head.AlternateSetting);
  if (!setting) return false;
  head.Class = setting->interface_class;
  head.SubClass = 0;
  head.Protocol = 0;
  head.InterfaceHandle = next_handle_++;
  usbd_set_interface_head(record, head);
  for (uint32_t i = 0; i < head.NumberOfPipes; ++i) {
    const UsbSimEndpoint& e = setting->endpoints[i];
    // Read first, so that the transfer size and flags the driver supplied survive the write back.
    USBD_PIPE_INFORMATION pipe = usbd_pipe(record, i);
    pipe.MaximumPacketSize = e.max_packet;
    pipe.EndpointAddress = e.address;
    pipe.Interval = e.interval;
    pipe.PipeType = e.type;
    pipe.PipeHandle = next_handle_++;
    usbd_set_pipe(record, i, pipe);
    pipes_[pipe.PipeHandle] = {e, head.InterfaceNumber};
  }
  return true;
}

// Runs under lock_, taken by run, and sets both the USB status and the matching IRP status.
// Selection requests are checked in full before any pipe is closed.
void UsbSimDevice::perform(URB& urb, NTSTATUS& status) {
  // A record names a setting of the device and has the size its pipes need.
  auto valid_record = [&](std::span<const uint8_t> record) {
    if (record.size() < sizeof(USBD_INTERFACE_INFORMATION)) return false;
    const USBD_INTERFACE_INFORMATION head = usbd_interface_head(record);
    const UsbSimSetting* s = find_setting(head.InterfaceNumber, head.AlternateSetting);
    // For five pipes the record must state a length of 16 + 5 * 20 = 116, and the bytes left must
    // cover it. This also ensures that a walk over several records moves forward at each step.
    return s && head.NumberOfPipes == s->endpoints.size() &&
           head.Length == usbd_interface_length(head.NumberOfPipes) && head.Length <= record.size();
  };
  // The expected length follows the reported interface version: 24 bytes from version 0x101 on, 20
  // below it.
  const uint16_t pipe_length =
      USBD_GetUSBDIVersion() >= kUsbdiVersionLongPipeRequest ? kUrbPipeLength : kUrbPipeLengthOld;
  USBD_STATUS usb = USBD_STATUS_SUCCESS;
  switch (urb.Function) {
    case URB_FUNCTION_SELECT_CONFIGURATION:
      if (!urb.ConfigurationDescriptor) {
        if (urb.Length != kUrbUnconfigureLength) {
          usb = USBD_STATUS_INVALID_PARAMETER;
          break;
        }
        close_pipes([](const Pipe&) { return true; });
        configuration_handle_ = 0;
        break;
      }
      // One record with five pipes makes 24 + 116 = 140 bytes.
      if (urb.Length != urb_select_configuration_length(urb.Interface.size())) {
        usb = USBD_STATUS_INVALID_PARAMETER;
        break;
      }
      // A first pass that changes nothing, so one bad record leaves the current configuration and
      // its pipes intact.
      for (size_t at = 0; at < urb.Interface.size();) {
        std::span<const uint8_t> rest(urb.Interface.data() + at, urb.Interface.size() - at);
        if (!valid_record(rest)) {
          usb = USBD_STATUS_INVALID_PARAMETER;
          break;
        }
        at += usbd_interface_head(rest).Length;
      }
      // The break above leaves only the loop, so the switch needs its own exit.
      if (!USBD_SUCCESS(usb)) break;
      close_pipes([](const Pipe&) { return true; });
      for (size_t at = 0; at < urb.Interface.size();) {
        std::span<uint8_t> rest(urb.Interface.data() + at, urb.Interface.size() - at);
        open_interface(rest);
        at += usbd_interface_head(rest).Length;
      }
      configuration_handle_ = next_handle_++;
      urb.ConfigurationHandle = configuration_handle_;
      break;
    case URB_FUNCTION_SELECT_INTERFACE: {
      // Two pipes give 20 + 16 + 2 * 20 = 76 bytes. The test for zero matters when the device is
      // unconfigured: a zero handle would otherwise equal the current one.
      if (urb.Length != 20 + urb.Interface.size() || !valid_record(urb.Interface) ||
          urb.ConfigurationHandle == 0 || urb.ConfigurationHandle != configuration_handle_) {
        usb = USBD_STATUS_INVALID_PARAMETER;
        break;
      }
      const uint8_t number = usbd_interface_head(urb.Interface).InterfaceNumber;
      // Closes the pipes of the interface whichever alternate setting opened them; other
      // interfaces keep theirs.
      close_pipes([&](const Pipe& p) { return p.interface_number == number; });
      open_interface(urb.Interface);
      break;
    }
    case URB_FUNCTION_ABORT_PIPE:
    case URB_FUNCTION_RESET_PIPE: {
      if (urb.Length != pipe_length) {
        usb = USBD_STATUS_INVALID_PARAMETER;
        break;
      }
      if (!pipes_.count(urb.PipeHandle)) {
        usb = USBD_STATUS_INVALID_PIPE_HANDLE;
        break;
      }
      const USBD_PIPE_HANDLE handle = urb.PipeHandle;
      // An abort marks the pipe's waiting transfers as cancelled and leaves the pipe open. A reset
      // ends after the checks above.
      if (urb.Function == URB_FUNCTION_ABORT_PIPE)
        cancel_where(
            [&](const Pending& p) {
              return p.urb && is_transfer(p.urb->Function) && p.urb->PipeHandle == handle;
            },
            USBD_STATUS_CANCELED, STATUS_CANCELLED);
      break;
    }
    case URB_FUNCTION_GET_CURRENT_FRAME_NUMBER:
      if (urb.Length != kUrbFrameNumberLength)
        usb = USBD_STATUS_INVALID_PARAMETER;
      else
        urb.FrameNumber = frame_;
      break;
    case URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER:
      usb = bulk(urb);
      break;
    case URB_FUNCTION_ISOCH_TRANSFER:
      usb = isoch(urb);
      break;
    case URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE:
    case URB_FUNCTION_SET_FEATURE_TO_DEVICE:
    case URB_FUNCTION_VENDOR_DEVICE:
    case URB_FUNCTION_VENDOR_INTERFACE:
    case URB_FUNCTION_VENDOR_ENDPOINT:
    case URB_FUNCTION_VENDOR_OTHER:
    case URB_FUNCTION_CLASS_DEVICE:
    case URB_FUNCTION_CLASS_INTERFACE:
    case URB_FUNCTION_CLASS_ENDPOINT:
    case URB_FUNCTION_CLASS_OTHER:
      usb = control(urb);
      break;
    default:
      usb = USBD_STATUS_INVALID_URB_FUNCTION;
  }
  urb.Status = usb;
  status = status_for(usb);
}

USBD_STATUS UsbSimDevice::control(URB& urb) {
  // The length limit matches the 16-bit length field of a USB control request.
  if (urb.Length != kUrbControlLength || urb.TransferBufferLength > 0xFFFF ||
      (urb.TransferBufferLength && !urb.TransferBuffer))
    return USBD_STATUS_INVALID_PARAMETER;
  const bool in = urb.TransferFlags & USBD_TRANSFER_DIRECTION_IN;
  switch (urb.Function) {
    case URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE: {
      const std::vector<uint8_t> d =
          descriptor(urb.DescriptorType, urb.DescriptorIndex, urb.LanguageId);
      if (d.empty()) return USBD_STATUS_STALL_PID;
      // A short buffer gets the start of the descriptor and still succeeds, so a driver can read
      // the 9-byte configuration header first and then ask for the total length it states.
      const size_t n = std::min<size_t>(d.size(), urb.TransferBufferLength);
      if (n) std::memcpy(urb.TransferBuffer, d.data(), n);
      urb.TransferBufferLength = static_cast<uint32_t>(n);
      return USBD_STATUS_SUCCESS;
    }
    case URB_FUNCTION_SET_FEATURE_TO_DEVICE:
      return USBD_STATUS_SUCCESS;
    default:
      break;
  }
  const uint32_t n = urb.TransferBufferLength;
  if (urb.Function == URB_FUNCTION_VENDOR_DEVICE && urb.Request == kUsbSimRamLoadRequest) {
    // Value is the address in the device's memory. A range past the end stalls without copying a
    // part; one that ends exactly at the end is accepted.
    if (size_t{urb.Value} + n > ram_.size()) return USBD_STATUS_STALL_PID;
    if (!n) return USBD_STATUS_SUCCESS;
    if (in)
      std::memcpy(urb.TransferBuffer, ram_.data() + urb.Value, n);
    else
      std::memcpy(ram_.data() + urb.Value, urb.TransferBuffer, n);
    return USBD_STATUS_SUCCESS;
  }
  if (in)
    for (uint32_t i = 0; i < n; ++i) urb.TransferBuffer[i] = static_cast<uint8_t>(urb.Request + i);
  return USBD_STATUS_SUCCESS;
}

USBD_STATUS UsbSimDevice::bulk(URB& urb) {
  auto pipe = pipes_.find(urb.PipeHandle);
  if (urb.Length != kUrbBulkLength) return USBD_STATUS_INVALID_PARAMETER;
  if (pipe == pipes_.end()) return USBD_STATUS_INVALID_PIPE_HANDLE;
  const UsbSimEndpoint& e = pipe->second.endpoint;
  const bool in = e.address & USB_ENDPOINT_DIRECTION_IN;
  // Interrupt endpoints share this path. The direction flag must agree with the endpoint's address
  // bit.
  if ((e.type != UsbdPipeTypeBulk && e.type != UsbdPipeTypeInterrupt) ||
      in != bool(urb.TransferFlags & USBD_TRANSFER_DIRECTION_IN) ||
      (urb.TransferBufferLength && !urb.TransferBuffer))
    return USBD_STATUS_INVALID_PARAMETER;
  if (in) {
    std::deque<uint8_t>& source = bulk_in_[e.address];
    // Takes what is there and does not wait: with 700 bytes queued, 512-byte reads return 512,
    // then 188, then 0, all successfully.
    const size_t n = std::min<size_t>(source.size(), urb.TransferBufferLength);
    std::copy_n(source.begin(), n, urb.TransferBuffer);
    source.erase(source.begin(), source.begin() + static_cast<long>(n));
    urb.TransferBufferLength = static_cast<uint32_t>(n);
  } else {
    std::deque<uint8_t>& sink = bulk_out_[e.address];
    sink.insert(sink.end(), urb.TransferBuffer, urb.TransferBuffer + urb.TransferBufferLength);
    // Drops the oldest bytes, keeping the tail.
    if (sink.size() > kUsbSimSinkLimit)
      sink.erase(sink.begin(), sink.end() - static_cast<long>(kUsbSimSinkLimit));
  }
  return USBD_STATUS_SUCCESS;
}

USBD_STATUS UsbSimDevice::isoch(URB& urb) {
  auto pipe = pipes_.find(urb.PipeHandle);
  const uint32_t n = urb.NumberOfPackets;
  if (n == 0 || n != urb.IsoPacket.size() || urb.Length != urb_isoch_length(n) ||
      (urb.TransferBufferLength && !urb.TransferBuffer))
    return USBD_STATUS_INVALID_PARAMETER;
  if (pipe == pipes_.end()) return USBD_STATUS_INVALID_PIPE_HANDLE;
  const UsbSimEndpoint& e = pipe->second.endpoint;
  const bool in = e.address & USB_ENDPOINT_DIRECTION_IN;
  if (e.type != UsbdPipeTypeIsochronous ||
      in != bool(urb.TransferFlags & USBD_TRANSFER_DIRECTION_IN))
    return USBD_STATUS_INVALID_PARAMETER;
  // A packet runs from its offset to the next one, and the last to the end of the buffer: offsets
  // 0, 1024 and 2048 in 3000 bytes give 1024, 1024 and 952. Offsets must not decrease or pass the
  // end. All are checked before any data is written.
  for (uint32_t j = 0; j < n; ++j) {
    const uint32_t end = j + 1 < n ? urb.IsoPacket[j + 1].Offset : urb.TransferBufferLength;
    if (urb.IsoPacket[j].Offset > end || end > urb.TransferBufferLength)
      return USBD_STATUS_INVALID_PARAMETER;
  }
  uint32_t errors = 0;
  for (uint32_t j = 0; j < n; ++j) {
    USBD_ISO_PACKET_DESCRIPTOR& packet = urb.IsoPacket[j];
    const uint32_t end = j + 1 < n ? urb.IsoPacket[j + 1].Offset : urb.TransferBufferLength;
    const uint32_t size = end - packet.Offset;
    packet.Status = USBD_STATUS_SUCCESS;
    if (in) {
      // Without a script each packet arrives full. The script sees the sequence number and the
      // room available, and its length is capped so that a packet cannot run into the next.
      const UsbSimIsoPacket got = iso_script_ ? iso_script_(iso_seq_, size) : UsbSimIsoPacket{size};
      packet.Length = std::min(got.length, size);
      packet.Status = got.status;
      for (uint32_t i = 0; i < packet.Length; ++i)
        urb.TransferBuffer[packet.Offset + i] = usbsim_iso_byte(iso_seq_, i);
      // Advances for failed packets too, so a lost one shows as a gap in the sequence.
      ++iso_seq_;
    }
    errors += !USBD_SUCCESS(packet.Status);
  }
  urb.ErrorCount = errors;
  // Each packet counts as one frame, in either direction.
  frame_ += n;
  // The request fails only when every packet did. With 3 of 8 bad it succeeds, and the driver
  // learns of them from ErrorCount and the packet statuses.
  return errors == n ? USBD_STATUS_ISOCH_REQUEST_FAILED : USBD_STATUS_SUCCESS;
}

NTSTATUS UsbSimDevice::dispatch_pnp(DEVICE_OBJECT* device, IRP* irp) {
  UsbSimDevice* self = device_of(device);
  IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
  // Minor functions not handled below keep the status the IRP arrived with, as a bus driver must
  // do for requests it does not know.
  NTSTATUS status = irp->IoStatus.Status;
  {
    std::lock_guard guard(self->lock_);
    self->pnp_.push_back(location->MinorFunction);
    switch (location->MinorFunction) {
      case IRP_MN_START_DEVICE:
        status = self->start_fault_;
        // Cleared after use, so a start that was made to fail can succeed when retried.
        self->start_fault_ = STATUS_SUCCESS;
        break;
      case IRP_MN_QUERY_CAPABILITIES:
        location->Parameters.DeviceCapabilities.Capabilities->Removable = true;
        status = STATUS_SUCCESS;
        break;
      case IRP_MN_REMOVE_DEVICE:
      case IRP_MN_STOP_DEVICE:
      case IRP_MN_SURPRISE_REMOVAL:
      case IRP_MN_QUERY_REMOVE_DEVICE:
        status = STATUS_SUCCESS;
        break;
      default:
        break;
    }
  }
  irp->IoStatus.Status = status;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  ntsim_poke();
  // Returns the local copy, because the IRP may no longer exist after completion.
  return status;
}

// Counts the IRP and completes it with success whatever its minor function, even after an unplug.
NTSTATUS UsbSimDevice::dispatch_power(DEVICE_OBJECT* device, IRP* irp) {
  UsbSimDevice* self = device_of(device);
  {
    std::lock_guard guard(self->lock_);
    ++self->power_;
  }
  irp->IoStatus.Status = STATUS_SUCCESS;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return STATUS_SUCCESS;
}
