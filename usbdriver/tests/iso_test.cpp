/*
 * Tests isochronous transfers through the driver's IOCTLs against a simulated card, both single
 * transfers and a continuously running stream. The card numbers its incoming packets, and script()
 * derives each packet's length and status from that number, so check_packet() can work out the
 * expected result from the data itself. Most stream tests hold the card's requests and let them
 * complete one at a time, which makes the contents of the driver's rings predictable. A stream has
 * to be stopped before the hold is lifted, because a running stream sends a completed request down
 * again.
 */
#include <map>
#include <thread>

#include "usbdriver/tests/usbport_fixture.h"

namespace {

constexpr uint32_t kDescriptor = sizeof(UsbPortIsoPacket);

// Packets fall short by seq % 3 bytes, and every fifth one is not accessed.
UsbSimIsoPacket script(uint32_t seq, uint32_t size) {
  // For size 8, packet 4 gets length 7 (4 % 3 = 1) and ISO_NOT_ACCESSED (4 % 5 = 4), while packet
  // 5 gets length 6 and success.
  return {size - seq % 3, seq % 5 == 4 ? USBD_STATUS_ISO_NOT_ACCESSED : USBD_STATUS_SUCCESS};
}

// The packet's data and its descriptor belong together; answers its seq.
uint32_t check_packet(const uint8_t* data, const UsbPortIsoPacket& descriptor, uint32_t size,
                      uint32_t index_in_request) {
  // The first four bytes of a packet hold its seq, so size must leave at least four after falling
  // short by up to two.
  uint32_t seq;
  std::memcpy(&seq, data, sizeof seq);
  const UsbSimIsoPacket expected = script(seq, size);
  // The offset counts from the start of the request's own packets, not of the caller's buffer:
  // with four packets per request, packet 5 has index 1 and offset size.
  EXPECT_EQ(descriptor.offset, index_in_request * size);
  EXPECT_EQ(descriptor.length, expected.length) << "seq " << seq;
  EXPECT_EQ(descriptor.status, expected.status) << "seq " << seq;
  for (uint32_t i = 0; i < descriptor.length; ++i)
    if (data[i] != usbsim_iso_byte(seq, i)) {
      ADD_FAILURE() << "seq " << seq << " byte " << i;
      break;
    }
  return seq;
}

class UsbPortIsoTest : public UsbPortTest {
 protected:
  void SetUp() override {
    UsbPortTest::SetUp();
    card_->set_iso_script(script);
  }

  // Stream data and descriptors read back: the seqs of the packets, in order.
  std::vector<uint32_t> read_stream(uint32_t packets, uint32_t size = kSize) {
    Bytes out(packets * (size + kDescriptor));
    uint32_t info = 0;
    EXPECT_EQ(
        ioctl(IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, size, packets, 1, 1), out, &info),
        STATUS_SUCCESS);
    const uint32_t got = info / (size + kDescriptor);
    EXPECT_EQ(info, got * (size + kDescriptor)) << "whole packets with their descriptors";
    std::vector<uint32_t> seqs;
    for (uint32_t p = 0; p < got; ++p) {
      // Descriptors follow the packets actually returned, not the room asked for: asking for 8
      // packets of 8 bytes and getting 4 puts the first descriptor at byte 32, not 64.
      const auto d = record_from<UsbPortIsoPacket>(out, got * size + p * kDescriptor);
      // The index is right only when the read starts at a block boundary, so callers ask for whole
      // blocks.
      seqs.push_back(check_packet(out.data() + p * size, d, size, p % per_request_));
    }
    return seqs;
  }
  NTSTATUS start_stream(uint32_t ring_packets = kRingPackets) {
    return ioctl(IOCTL_USBPORT_START_ISO_STREAM,
                 iso_control(kIsoIn, kSize, ring_packets, kPerRequest, kRequests));
  }
  // Lets the held requests complete one at a time, in order.
  void complete(int requests) {
    for (int i = 0; i < requests; ++i) {
      card_->release(UsbSimTraffic::Iso, 1);
      // Waiting after each release lets the driver finish that completion, and send the request
      // down again, before the next one ends.
      card_->wait_idle();
    }
  }
  // Tells whether a stream exists: the read succeeds, even on an empty ring, until the stream has
  // ended. It also takes packets out of the ring, so call it when their contents no longer matter.
  NTSTATUS read_status() {
    Bytes out(kRingPackets * (kSize + kDescriptor));
    return ioctl(IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, kSize, kRingPackets, 1, 1),
                 out);
  }
  // Stops the stream and lets every request end.
  void end_stream() {
    // The stop comes first: without it, requests let go by lifting the hold would be sent again
    // and the card might not become idle.
    EXPECT_EQ(ioctl(IOCTL_USBPORT_STOP_ISO_STREAM), STATUS_SUCCESS);
    card_->hold(UsbSimTraffic::Iso, false);
    card_->wait_idle();
    EXPECT_EQ(read_status(), STATUS_UNSUCCESSFUL) << "the stream has ended";
  }

  // Must match the packets per request the stream was started with; a test using another value
  // sets it before reading.
  uint32_t per_request_ = kPerRequest;  // of the stream being read
  static constexpr uint32_t kSize = 8;
  static constexpr uint32_t kPerRequest = 4;
  static constexpr uint32_t kRequests = 2;
  static constexpr uint32_t kRingPackets = 3 * kPerRequest;
};

std::vector<uint32_t> range(uint32_t from, uint32_t to) {
  std::vector<uint32_t> out;
  for (uint32_t s = from; s < to; ++s) out.push_back(s);
  return out;
}

TEST_F(UsbPortIsoTest, SingleTransferSpreadsPacketGroupsOverItsRequests) {
  constexpr uint32_t size = 16, packets = 16;
  Bytes out(packets * (size + kDescriptor));
  ASSERT_EQ(ioctl(IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, size, packets, 4, 2), out),
            STATUS_SUCCESS);

  std::map<const IRP*, std::vector<uint32_t>> starts;  // per request, in order
  std::vector<const IRP*> order;
  for (const UsbSimUrb& u : card_->urbs(URB_FUNCTION_ISOCH_TRANSFER)) {
    if (!starts.count(u.irp)) order.push_back(u.irp);
    starts[u.irp].push_back(static_cast<uint32_t>((u.buffer - out.data()) / size));
    EXPECT_EQ(u.flags,
              USBD_TRANSFER_DIRECTION_IN | USBD_SHORT_TRANSFER_OK | USBD_START_ISO_TRANSFER_ASAP);
    EXPECT_EQ(u.length, urb_isoch_length(4));
    EXPECT_EQ(u.transfer_length, 4 * size);
  }
  ASSERT_EQ(order.size(), 2u);
  // Four groups of four alternate between two requests: the first takes packets 0-3 and 8-11, the
  // second 4-7 and 12-15.
  EXPECT_EQ(starts[order[0]], (std::vector<uint32_t>{0, 8}));
  EXPECT_EQ(starts[order[1]], (std::vector<uint32_t>{4, 12}));

  std::vector<uint32_t> seqs;
  for (uint32_t p = 0; p < packets; ++p) {
    const auto d = record_from<UsbPortIsoPacket>(out, packets * size + p * kDescriptor);
    seqs.push_back(check_packet(out.data() + p * size, d, size, p % 4));
  }
  // The two requests may be served in either order, so a seq need not match its place in the
  // buffer; sorted, the seqs must still run from 0 to 15 without gap or repeat.
  std::sort(seqs.begin(), seqs.end());
  EXPECT_EQ(seqs, range(0, packets)) << "every packet filled once";
}

TEST_F(UsbPortIsoTest, SingleTransferSendsEveryPacketOut) {
  constexpr uint32_t size = 8, packets = 8;
  Bytes out(packets * (size + kDescriptor));
  for (uint32_t i = 0; i < packets * size; ++i) out[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_ISO_WRITE, iso_control(kIsoOut, size, packets, 2, 2), out),
            STATUS_SUCCESS);
  Bytes sent(packets * size);
  for (const UsbSimUrb& u : card_->urbs(URB_FUNCTION_ISOCH_TRANSFER)) {
    EXPECT_EQ(u.flags, USBD_SHORT_TRANSFER_OK | USBD_START_ISO_TRANSFER_ASAP);
    std::copy(u.data.begin(), u.data.end(), sent.begin() + (u.buffer - out.data()));
  }
  EXPECT_EQ(sent, Bytes(out.begin(), out.begin() + packets * size));
  for (uint32_t p = 0; p < packets; ++p) {
    const auto d = record_from<UsbPortIsoPacket>(out, packets * size + p * kDescriptor);
    EXPECT_EQ(d.offset, p % 2 * size);
    EXPECT_EQ(d.status, USBD_STATUS_SUCCESS);
  }
}

TEST_F(UsbPortIsoTest, SingleTransferGoesOnPastAFailedRequest) {
  constexpr uint32_t size = 8, packets = 16;
  card_->fail(URB_FUNCTION_ISOCH_TRANSFER, USBD_STATUS_DEV_NOT_RESPONDING, STATUS_UNSUCCESSFUL);
  Bytes out(packets * (size + kDescriptor));
  ASSERT_EQ(ioctl(IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, size, packets, 4, 2), out),
            STATUS_SUCCESS)
      << "the packets' statuses tell";
  std::vector<uint32_t> failed;
  for (uint32_t p = 0; p < packets; ++p) {
    const auto d = record_from<UsbPortIsoPacket>(out, packets * size + p * kDescriptor);
    if (d.status == USBD_STATUS_DEV_NOT_RESPONDING) failed.push_back(p);
  }
  ASSERT_EQ(failed.size(), 4u) << "one request's packets";
  // Any of the four groups may be the failed one, but its packets must be consecutive and start at
  // a multiple of four.
  EXPECT_EQ(failed[0] % 4, 0u);
  EXPECT_EQ(failed[3], failed[0] + 3);
}

TEST_F(UsbPortIsoTest, StreamRingsHoldWholeBlocksInOrder) {
  card_->hold(UsbSimTraffic::Iso, true);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), kRequests);
  EXPECT_TRUE(read_stream(kRingPackets).empty()) << "an empty ring reads nothing";

  complete(3);
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), kRequests) << "each request went down again";
  EXPECT_EQ(read_stream(2 * kPerRequest), range(0, 8)) << "two blocks, then their descriptors";
  EXPECT_EQ(read_stream(2 * kPerRequest), range(8, 12)) << "what is left";
  EXPECT_TRUE(read_stream(2 * kPerRequest).empty());

  // A block that does not fit is dropped whole; nothing in the ring is overwritten.
  complete(4);
  // Four blocks completed on an empty ring: 12 to 23 fit and 24 to 27 are dropped, so the next
  // readable block starts at 28.
  EXPECT_EQ(read_stream(kRingPackets), range(12, 24));
  complete(1);
  EXPECT_EQ(read_stream(kRingPackets), range(28, 32));
  end_stream();
}

TEST_F(UsbPortIsoTest, StopEndsEachRequestAtItsNextCompletion) {
  const size_t pool_before = ntsim_pool_outstanding();
  card_->hold(UsbSimTraffic::Iso, true);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_STOP_ISO_STREAM), STATUS_SUCCESS);
  // Stopping does not recall the held requests; each ends when it completes, and the last one to
  // end frees the stream.
  complete(1);
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), 1u) << "the stopped request stays down";
  EXPECT_EQ(read_stream(kRingPackets), range(0, 4)) << "readable until the last request ends";
  complete(1);
  EXPECT_EQ(read_status(), STATUS_UNSUCCESSFUL);
  EXPECT_EQ(ntsim_pool_outstanding(), pool_before) << "the last request freed the stream";
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), 0u);
}

TEST_F(UsbPortIsoTest, OneStreamPerDevice) {
  card_->hold(UsbSimTraffic::Iso, true);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  EXPECT_EQ(start_stream(), STATUS_DEVICE_BUSY);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_STOP_ISO_STREAM), STATUS_SUCCESS);
  EXPECT_EQ(start_stream(), STATUS_DEVICE_BUSY) << "until its last request has ended";
  complete(kRequests);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  end_stream();
}

TEST_F(UsbPortIsoTest, FailedRequestEndsOnlyItsShare) {
  card_->hold(UsbSimTraffic::Iso, true);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  card_->fail(URB_FUNCTION_ISOCH_TRANSFER, USBD_STATUS_DEV_NOT_RESPONDING, STATUS_UNSUCCESSFUL);
  complete(1);
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), 1u);
  // Two more completions of the surviving request bring the total to three blocks, which fill the
  // ring of twelve packets if the failed one is stored too.
  complete(2);
  EXPECT_EQ(card_->held(UsbSimTraffic::Iso), 1u) << "the other goes on";
  Bytes out(kRingPackets * (kSize + kDescriptor));
  uint32_t info = 0;
  // Read directly, not through read_stream(), because the failed block does not carry the status
  // that script() predicts.
  ASSERT_EQ(ioctl(IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, kSize, kRingPackets, 1, 1),
                  out, &info),
            STATUS_SUCCESS);
  EXPECT_EQ(info, kRingPackets * (kSize + kDescriptor)) << "the failed block is in the rings too";
  end_stream();
}

TEST_F(UsbPortIsoTest, StreamRunsWhileAReaderDrainsIt) {
  per_request_ = 2;
  ASSERT_EQ(ioctl(IOCTL_USBPORT_START_ISO_STREAM, iso_control(kIsoIn, kSize, 64, 2, 4)),
            STATUS_SUCCESS);
  size_t packets = 0;
  while (packets < 400) {
    const std::vector<uint32_t> seqs = read_stream(16);
    // Blocks may be dropped when the reader lags, so seqs can jump between pairs but not within
    // one.
    for (size_t i = 1; i < seqs.size(); i += 2)
      EXPECT_EQ(seqs[i], seqs[i - 1] + 1) << "a request's two packets stay together";
    packets += seqs.size();
    // A failed read yields no packets, so without this the loop would not reach its count.
    if (HasFailure()) break;
  }
  end_stream();
}

TEST_F(UsbPortIsoTest, RemovalWaitsForTheStreamToEnd) {
  card_->hold(UsbSimTraffic::Iso, true);
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  NTSTATUS removal = STATUS_UNSUCCESSFUL;
  std::thread remover([&] { removal = ntsim_pnp(card_->pdo(), IRP_MN_REMOVE_DEVICE); });
  ntsim_wait_for([&] {
    // Either the driver has aborted its pipes and waits, or it has passed the removal down without
    // waiting; accepting both lets the second case fail the check below instead of hanging here.
    return (card_->completed(URB_FUNCTION_ABORT_PIPE) == kCardPipes &&
            ntsim_waiting_threads() == 1) ||
           has(card_->pnp_received(), IRP_MN_REMOVE_DEVICE);
  });
  // EXPECT, not ASSERT: returning here with the thread unjoined would end the whole program.
  EXPECT_FALSE(has(card_->pnp_received(), IRP_MN_REMOVE_DEVICE))
      << "the stream's requests are still down";
  card_->release(UsbSimTraffic::Iso);
  remover.join();
  EXPECT_EQ(removal, STATUS_SUCCESS);
  EXPECT_EQ(card_->urbs(URB_FUNCTION_ISOCH_TRANSFER).size(), kRequests)
      << "aborted requests are not sent again";
}

TEST_F(UsbPortIsoTest, StreamStartWithoutMemoryLeavesNoStream) {
  const size_t held = ntsim_pool_outstanding();
  card_->hold(UsbSimTraffic::Iso, true);
  const uint64_t before = ntsim_pool_allocations();
  // With the requests held, no completion adds to the count, which covers the allocations of the
  // start alone.
  ASSERT_EQ(start_stream(), STATUS_SUCCESS);
  const uint64_t allocations = ntsim_pool_allocations() - before;
  end_stream();
  card_->hold(UsbSimTraffic::Iso, true);
  for (uint64_t n = 0; n < allocations; ++n) {
    // Fails the nth allocation from here on, so the loop breaks the start at each of its
    // allocations in turn.
    ntsim_pool_fail_at(n);
    EXPECT_EQ(start_stream(), STATUS_NO_MEMORY) << "allocation " << n;
    EXPECT_EQ(read_status(), STATUS_UNSUCCESSFUL);
    EXPECT_EQ(ntsim_pool_outstanding(), held);
  }
  EXPECT_EQ(card_->urbs(URB_FUNCTION_ISOCH_TRANSFER).size(), kRequests)
      << "only the first start sent";
}

}  // namespace
