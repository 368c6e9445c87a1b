// Isochronous transfers and streams.
#include "usbdriver/iso.h"

#include <cstring>
#include <limits>

#include "usbdriver/ring.h"

namespace {

constexpr uint64_t kPacketDescriptorSize = sizeof(UsbPortIsoPacket);
// The completion routines copy the URB's packet array byte for byte into what user mode reads, so
// the two layouts must keep the same size.
static_assert(sizeof(UsbPortIsoPacket) == sizeof(USBD_ISO_PACKET_DESCRIPTOR));

struct IsoContext;

// One USB request in flight, reused round after round.
struct IsoRequest {
  // Covers a prepare that failed halfway. A request that ran to its end has freed its IRP and
  // cleared the pointer, so nothing is freed twice.
  ~IsoRequest() {
    if (irp) IoFreeIrp(irp);
  }
  IsoContext* context = nullptr;
  uint32_t start_packet = 0;  // of the packets it carries now
  uint8_t* buffer = nullptr;  // where those packets go
  IRP* irp = nullptr;
  PoolPtr<URB> urb;
  KEVENT done;  // single transfer: its share is finished
};

struct IsoContext {
  DeviceExtension* dev = nullptr;
  USBD_PIPE_INFORMATION pipe{};
  uint32_t packet_size = 0;
  uint32_t packet_count = 0;
  uint32_t per_request = 0;
  uint32_t requests = 0;
  uint8_t* data = nullptr;
  uint8_t* descriptors = nullptr;  // single transfer: behind the data
  PoolArray<IsoRequest> records;
};

}  // namespace

struct IsoStream : IsoContext {
  PoolBuffer transfer;  // request k's slice at k * per_request * packet_size
  // Held for the rings, the stop flag and every resubmission, so that a
  // request and a reader never see the rings half updated, data and
  // descriptors stay in the same order, and no request goes down after a
  // stop has been seen by the stopper.
  std::mutex lock;
  Ring data_ring;
  Ring descriptor_ring;
  bool stop = false;
  // Requests not yet ended; the one that brings it to 0 ends the stream.
  std::atomic<uint32_t> live{0};
};

namespace {

// Zero counts have to be refused here, because iso_transfer takes a remainder by their product.
NTSTATUS check(const DeviceExtension& dev, const UsbPortIsoControl& control,
               USBD_PIPE_INFORMATION* pipe) {
  const NTSTATUS status = find_pipe(dev, control.pipe, PipeUse::Isochronous, pipe);
  if (!NT_SUCCESS(status)) return status;
  // A request block's length is 16 bits wide.
  if (control.packets_per_request == 0 || control.request_count == 0 ||
      urb_isoch_length(control.packets_per_request) > std::numeric_limits<uint16_t>::max())
    return STATUS_INVALID_PARAMETER;
  return STATUS_SUCCESS;
}

void describe(IsoContext& c, DeviceExtension& dev, const USBD_PIPE_INFORMATION& pipe,
              const UsbPortIsoControl& control) {
  c.dev = &dev;
  c.pipe = pipe;
  c.packet_size = control.packet_size;
  c.packet_count = control.packet_count;
  c.per_request = control.packets_per_request;
  c.requests = control.request_count;
}

bool prepare(IsoContext& c) {
  c.records = PoolArray<IsoRequest>(c.requests, kUsbPortTag);
  if (!c.records) return false;
  for (IsoRequest& r : c.records) {
    r.context = &c;
    r.irp = IoAllocateIrp(static_cast<int8_t>(c.dev->lower->StackSize + 1));
    r.urb = pool_new<URB>(kUsbPortTag);
    if (!r.irp || !r.urb) return false;
    r.urb->IsoPacket.resize(c.per_request);
    KeInitializeEvent(&r.done, NotificationEvent, false);
  }
  return true;
}

// Run before every round, since the USB stack writes its results into the same URB. Packet offsets
// count from the request's own buffer: with 2 packets of 8 bytes they are 0 and 8, and the
// transfer length is 16.
void build(const IsoContext& c, IsoRequest& r) {
  URB& urb = *r.urb;
  urb.Length = static_cast<uint16_t>(urb_isoch_length(c.per_request));
  urb.Function = URB_FUNCTION_ISOCH_TRANSFER;
  urb.Status = USBD_STATUS_SUCCESS;
  urb.PipeHandle = c.pipe.PipeHandle;
  urb.TransferFlags =
      (c.pipe.EndpointAddress & USB_ENDPOINT_DIRECTION_IN ? USBD_TRANSFER_DIRECTION_IN : 0) |
      USBD_SHORT_TRANSFER_OK | USBD_START_ISO_TRANSFER_ASAP;
  urb.TransferBufferLength = c.per_request * c.packet_size;
  urb.TransferBuffer = r.buffer;
  urb.NumberOfPackets = c.per_request;
  urb.StartFrame = 0;
  urb.ErrorCount = 0;
  for (uint32_t j = 0; j < c.per_request; ++j)
    urb.IsoPacket[j] = {j * c.packet_size, 0, USBD_STATUS_SUCCESS};
}

// The result comes through routine, called on success, error and cancel, so the return value of
// IoCallDriver is not used. The routine may free the IRP before IoCallDriver returns, so nothing
// here touches r after it.
void send(const IsoContext& c, IsoRequest& r, PIO_COMPLETION_ROUTINE routine) {
  IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(r.irp);
  next->MajorFunction = IRP_MJ_INTERNAL_DEVICE_CONTROL;
  next->Parameters.DeviceIoControl.IoControlCode = IOCTL_INTERNAL_USB_SUBMIT_URB;
  next->Parameters.Others.Argument1 = r.urb.get();
  IoSetCompletionRoutine(r.irp, routine, &r, true, true, true);
  IoCallDriver(c.dev->lower, r.irp);
}

// IoReuseIrp reinitializes the IRP, completion routine included, so it has to come before send
// fills in the stack location.
void resend(const IsoContext& c, IsoRequest& r, PIO_COMPLETION_ROUTINE routine) {
  build(c, r);
  IoReuseIrp(r.irp, STATUS_SUCCESS);
  send(c, r, routine);
}

// Request k carries the packet groups k, k + requests, k + 2 * requests...
NTSTATUS transfer_done(DEVICE_OBJECT*, IRP*, void* context) {
  IsoRequest& r = *static_cast<IsoRequest*>(context);
  IsoContext& c = *r.context;
  std::memcpy(c.descriptors + r.start_packet * kPacketDescriptorSize, r.urb->IsoPacket.data(),
              c.per_request * kPacketDescriptorSize);
  // With 8 packets, 2 per request and 2 requests, request 0 starts at packets 0 and 4 and request
  // 1 at packets 2 and 6; one step further each is at 8 or beyond and ends.
  r.start_packet += c.requests * c.per_request;
  if (r.start_packet < c.packet_count) {
    r.buffer = c.data + uint64_t{r.start_packet} * c.packet_size;
    resend(c, r, transfer_done);
  } else {
    IoFreeIrp(r.irp);
    r.irp = nullptr;
    r.urb.reset();
    // Last, because iso_transfer may free the context as soon as every event is set.
    KeSetEvent(&r.done);
  }
  // Keeps the I/O manager off an IRP that has been sent again or freed.
  return STATUS_MORE_PROCESSING_REQUIRED;
}

// The last request of a stream has ended.
void stream_ended(IsoStream& s) {
  DeviceExtension& dev = *s.dev;
  // Takes the stream out under the lock but lets go of it after the lock is released. Once it is
  // out, a new start finds no stream.
  std::shared_ptr<IsoStream> keep;
  {
    std::lock_guard guard(dev.stream_lock);
    keep = std::move(dev.stream);
  }
  release_reference(dev);
  // The stream goes with keep, or with the last reader still holding it.
}

NTSTATUS stream_done(DEVICE_OBJECT*, IRP* irp, void* context) {
  IsoRequest& r = *static_cast<IsoRequest*>(context);
  IsoStream& s = static_cast<IsoStream&>(*r.context);
  const bool failed = !NT_SUCCESS(irp->IoStatus.Status) || !USBD_SUCCESS(r.urb->Status);
  bool end;
  {
    std::lock_guard guard(s.lock);
    s.descriptor_ring.write(reinterpret_cast<const uint8_t*>(r.urb->IsoPacket.data()),
                            s.per_request * kPacketDescriptorSize);
    s.data_ring.write(r.buffer, uint64_t{s.per_request} * s.packet_size);
    end = failed || s.stop;
    if (!end) resend(s, r, stream_done);
  }
  if (end) {
    IoFreeIrp(r.irp);
    r.irp = nullptr;
    r.urb.reset();
    // Outside s.lock, because stream_ended may destroy the stream and the lock with it; s must not
    // be used afterwards.
    if (--s.live == 0) stream_ended(s);
  }
  return STATUS_MORE_PROCESSING_REQUIRED;
}

}  // namespace

NTSTATUS iso_transfer(DeviceExtension& dev, const UsbPortIsoControl& control, uint8_t* buffer,
                      uint32_t length) {
  USBD_PIPE_INFORMATION pipe;
  const NTSTATUS status = check(dev, control, &pipe);
  if (!NT_SUCCESS(status)) return status;
  const uint64_t group = uint64_t{control.packets_per_request} * control.request_count;
  // Every request must get the same number of full rounds: 12 packets with 4 per request and 2
  // requests leave 12 % 8 = 4 and are refused.
  if (control.packet_count == 0 || control.packet_count % group) return STATUS_INVALID_PARAMETER;
  // In 64 bits, as 0x10000000 packets of 4 bytes would otherwise wrap to 0 and pass the length
  // check.
  const uint64_t data_size = uint64_t{control.packet_count} * control.packet_size;
  if (length < data_size + control.packet_count * kPacketDescriptorSize) return STATUS_UNSUCCESSFUL;

  PoolPtr<IsoContext> c = pool_new<IsoContext>(kUsbPortTag);
  if (!c) return STATUS_NO_MEMORY;
  describe(*c, dev, pipe, control);
  c->data = buffer;
  c->descriptors = buffer + data_size;
  if (!prepare(*c)) return STATUS_NO_MEMORY;
  for (uint32_t k = 0; k < c->requests; ++k) {
    IsoRequest& r = c->records[k];
    r.start_packet = k * c->per_request;
    r.buffer = c->data + uint64_t{r.start_packet} * c->packet_size;
    build(*c, r);
  }
  for (IsoRequest& r : c->records) send(*c, r, transfer_done);
  // The context and the caller's buffer are in use until the last event is set. A notification
  // event stays set, so a request that finished early is not missed.
  for (IsoRequest& r : c->records) KeWaitForSingleObject(&r.done);
  return STATUS_SUCCESS;
}

NTSTATUS iso_stream_start(DeviceExtension& dev, const UsbPortIsoControl& control) {
  USBD_PIPE_INFORMATION pipe;
  const NTSTATUS status = check(dev, control, &pipe);
  if (!NT_SUCCESS(status)) return status;
  const uint64_t slice = uint64_t{control.packets_per_request} * control.packet_size;
  if (slice > kPoolBlockLimit) return STATUS_NO_MEMORY;

  std::shared_ptr<IsoStream> stream;
  {
    // Held from the check to the assignment, so that two starts cannot both find the slot empty.
    std::lock_guard guard(dev.stream_lock);
    if (dev.stream) return STATUS_DEVICE_BUSY;
    if (!take_reference(dev)) return STATUS_DELETE_PENDING;
    PoolPtr<IsoStream> s = pool_new<IsoStream>(kUsbPortTag);
    bool made = s != nullptr;
    if (made) {
      describe(*s, dev, pipe, control);
      s->transfer = PoolBuffer(NonPagedPool, slice * control.request_count, kUsbPortTag);
      // Each ring has room for packet_count packets: 16 packets with 2 per request hold 8
      // completed requests before further blocks are dropped.
      made =
          s->transfer &&
          s->data_ring.allocate(uint64_t{control.packet_count} * control.packet_size,
                                kUsbPortTag) &&
          s->descriptor_ring.allocate(control.packet_count * kPacketDescriptorSize, kUsbPortTag) &&
          prepare(*s);
    }
    if (!made) {
      release_reference(dev);
      return STATUS_NO_MEMORY;
    }
    // Short packets leave bytes of earlier rounds in the rings, never
    // memory the stream did not write.
    std::memset(s->transfer.data(), 0, s->transfer.size());
    s->data = s->transfer.data();
    for (uint32_t k = 0; k < s->requests; ++k) {
      IsoRequest& r = s->records[k];
      r.buffer = s->data + k * slice;
      build(*s, r);
    }
    // The full count is set before the first send. Counted up one by one, it could fall to 0 on an
    // early completion while other requests were still to be sent.
    s->live = s->requests;
    // The local pointer keeps the records alive through the send loop, even if the stream has
    // ended by then.
    stream.reset(s.release(), PoolDelete<IsoStream>());
    dev.stream = stream;
  }
  // Outside the device's stream lock: the stream's end takes it.
  for (IsoRequest& r : stream->records) send(*stream, r, stream_done);
  return STATUS_SUCCESS;
}

// Does not wait: requests in flight still store their data, and a new start answers
// STATUS_DEVICE_BUSY until the last one has ended.
void iso_stream_stop(DeviceExtension& dev) {
  std::shared_ptr<IsoStream> stream;
  {
    std::lock_guard guard(dev.stream_lock);
    stream = dev.stream;
  }
  if (!stream) return;
  std::lock_guard guard(stream->lock);
  stream->stop = true;
}

NTSTATUS iso_stream_read(DeviceExtension& dev, const UsbPortIsoControl& control, uint8_t* out,
                         uint32_t length, uintptr_t* delivered) {
  const uint64_t wanted = uint64_t{control.packet_count} * control.packet_size;
  // A zero packet size must be refused here, as it divides the byte count below.
  if (control.packet_size == 0 || length != wanted + control.packet_count * kPacketDescriptorSize)
    return STATUS_INVALID_PARAMETER;
  std::shared_ptr<IsoStream> stream;
  {
    std::lock_guard guard(dev.stream_lock);
    stream = dev.stream;
  }
  if (!stream) return STATUS_UNSUCCESSFUL;
  std::lock_guard guard(stream->lock);
  const size_t data = stream->data_ring.read(out, wanted);
  // One descriptor per whole packet delivered, placed behind the bytes read and not behind wanted:
  // 24 bytes in packets of 8 bring 3 descriptors at out + 24, 60 bytes in all. The rings stay in
  // step only while readers use the stream's own packet size.
  const size_t descriptors =
      stream->descriptor_ring.read(out + data, data / control.packet_size * kPacketDescriptorSize);
  *delivered = data + descriptors;
  return STATUS_SUCCESS;
}
