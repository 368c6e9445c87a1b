/*
 * Tests the driver's ordinary requests one IOCTL at a time: vendor and class requests, RAM
 * downloads, bulk and interrupt transfers, pipe and port resets, descriptors and interface
 * selection. A test sends an IOCTL, checks the status and the byte count the caller gets, then
 * reads the card's log of URBs to see what went over the bus. Where the log is compared as a
 * whole, it is cleared first so that earlier requests do not count. Failures are armed on the card
 * or in the pool just before the request that should meet them, and the last test fails each
 * allocation of each listed request in turn.
 */
#include <numeric>

#include "usbdriver/tests/usbport_fixture.h"

namespace {

// Bytes step by 7 modulo 256: seed 1 gives 1, 8, 15 and so on, so neighbouring bytes differ and
// another seed gives another image.
Bytes pattern(size_t length, uint8_t seed) {
  Bytes out(length);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(seed + i * 7);
  return out;
}

TEST_F(UsbPortTest, VendorRequestSendsTheRecordsBytes) {
  ASSERT_EQ(ioctl(IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x42, 0x1234, 4, false)),
            STATUS_SUCCESS);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x43, 0, 1, false, 0x5A)),
            STATUS_SUCCESS);
  // The buffer is larger than the length in the record: 8 of the 16 bytes come back, and info must
  // say so.
  Bytes out(16);
  uint32_t info = 0;
  ASSERT_EQ(ioctl(IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x44, 0, 8, true), out, &info),
            STATUS_SUCCESS);
  EXPECT_EQ(info, 8u);
  out.resize(info);
  // The card answers with bytes counting up from the request code, here 0x44.
  EXPECT_EQ(out, (Bytes{0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B}));

  const auto sent = card_->urbs(URB_FUNCTION_VENDOR_DEVICE);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].data, (Bytes{0, 1, 2, 3}));
  EXPECT_EQ(sent[0].value, 0x1234);
  // Zero flags mean host to device; the third request, which reads, sets the direction bit
  // instead.
  EXPECT_EQ(sent[0].flags, 0u);
  EXPECT_EQ(sent[1].data, Bytes{0x5A});
  EXPECT_EQ(sent[2].flags, USBD_TRANSFER_DIRECTION_IN);
  EXPECT_EQ(sent[2].transfer_length, 8u);
}

TEST_F(UsbPortTest, DownloadsWriteTheWholeImageIntoTheDevicesRam) {
  struct Case {
    const char* what;
    uint32_t code;
    uint16_t start;
    size_t length;
    // The vendor requests expected on the bus: 1000 bytes in pieces of 512 become 512 at address 0
    // and 488 at address 512.
    std::vector<std::pair<uint16_t, uint32_t>> pieces;  // address, length
  };
  const Case cases[] = {
      {"512-byte pieces, tail included",
       IOCTL_USBPORT_DOWNLOAD_512,
       0,
       1000,
       {{0, 512}, {512, 488}}},
      {"512-byte pieces, exact", IOCTL_USBPORT_DOWNLOAD_512, 0, 1024, {{0, 512}, {512, 512}}},
      {"64-byte pieces",
       IOCTL_USBPORT_DOWNLOAD_64,
       0x1F00,
       130,
       {{0x1F00, 64}, {0x1F40, 64}, {0x1F80, 2}}},
      {"64-byte pieces to the end of RAM", IOCTL_USBPORT_DOWNLOAD_64, 0xFFC0, 64, {{0xFFC0, 64}}},
  };
  uint8_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card_->clear_log();
    // A new seed per case keeps bytes left in RAM by an earlier one from passing for this image;
    // the first two cases both start at address 0.
    Bytes image = pattern(c.length, seed++);
    // The 512-byte download takes the image as its input and loads from address 0; the 64-byte one
    // takes the address as input and the image in the second buffer.
    if (c.code == IOCTL_USBPORT_DOWNLOAD_512)
      ASSERT_EQ(ioctl(c.code, image), STATUS_SUCCESS);
    else
      ASSERT_EQ(ioctl(c.code, bytes_of(c.start), image), STATUS_SUCCESS);
    EXPECT_EQ(card_->ram(c.start, c.length), image);
    std::vector<std::pair<uint16_t, uint32_t>> pieces;
    for (const UsbSimUrb& u : card_->urbs(URB_FUNCTION_VENDOR_DEVICE)) {
      EXPECT_EQ(u.request, kUsbPortRamLoadRequest);
      EXPECT_EQ(u.index, 0);
      EXPECT_EQ(u.flags, 0u) << "host to device";
      // The load address travels in the request's value field.
      pieces.emplace_back(u.value, u.transfer_length);
    }
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST_F(UsbPortTest, DownloadStopsAtTheFirstPieceThatFails) {
  for (uint32_t code : {IOCTL_USBPORT_DOWNLOAD_512, IOCTL_USBPORT_DOWNLOAD_64}) {
    card_->clear_log();
    // The failure strikes one request, the first piece. A download that went on would send further
    // pieces, and they would show in the log and in RAM.
    card_->fail(URB_FUNCTION_VENDOR_DEVICE, USBD_STATUS_STALL_PID);
    Bytes image(1024, 0xEE);
    const NTSTATUS status = code == IOCTL_USBPORT_DOWNLOAD_512
                                ? ioctl(code, image)
                                : ioctl(code, bytes_of(uint16_t{0}), image);
    EXPECT_EQ(status, STATUS_UNSUCCESSFUL) << std::hex << code;
    EXPECT_EQ(card_->urbs(URB_FUNCTION_VENDOR_DEVICE).size(), 1u);
    EXPECT_EQ(card_->ram(0, 1024), Bytes(1024, 0));
  }
  EXPECT_EQ(last_usb_status(), USBD_STATUS_STALL_PID);
}

TEST_F(UsbPortTest, BulkTransfersFollowTheEndpointsDirection) {
  const Bytes sent = pattern(kUsbPortMaxTransferSize, 3);
  Bytes out = sent;
  uint32_t info = 0;
  ASSERT_EQ(ioctl(IOCTL_USBPORT_BULK_WRITE, bytes_of(uint32_t{kBulkOut}), out, &info),
            STATUS_SUCCESS);
  EXPECT_EQ(info, kUsbPortMaxTransferSize);
  EXPECT_EQ(card_->bulk_out(0x02), sent) << "in one request";

  // The card's queues go by endpoint address, the IOCTLs by pipe index: 0x86 answers kBulkIn and
  // 0x81 answers kInterruptIn.
  card_->bulk_in(0x86, {1, 2, 3});
  card_->bulk_in(0x81, {9});
  Bytes in(8);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), in, &info), STATUS_SUCCESS);
  // A short transfer is no failure: 3 of the 8 bytes arrive and info reports 3.
  EXPECT_EQ(info, 3u);
  EXPECT_EQ(Bytes(in.begin(), in.begin() + 3), (Bytes{1, 2, 3}));
  ASSERT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kInterruptIn}), in, &info),
            STATUS_SUCCESS);
  EXPECT_EQ(info, 1u);
  Bytes none;
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_WRITE, bytes_of(uint32_t{kBulkOut}), none, &info),
            STATUS_SUCCESS)
      << "a zero-length transfer has no buffer to map";

  const auto urbs = card_->urbs(URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER);
  // Interrupt transfers use the same URB function as bulk ones, so all four requests are here, the
  // empty one included.
  ASSERT_EQ(urbs.size(), 4u);
  const uint32_t flags[] = {
      USBD_SHORT_TRANSFER_OK, USBD_SHORT_TRANSFER_OK | USBD_TRANSFER_DIRECTION_IN,
      USBD_SHORT_TRANSFER_OK | USBD_TRANSFER_DIRECTION_IN, USBD_SHORT_TRANSFER_OK};
  for (size_t i = 0; i < urbs.size(); ++i) {
    EXPECT_EQ(urbs[i].flags, flags[i]) << i;
    EXPECT_EQ(urbs[i].length, kUrbBulkLength);
  }
  EXPECT_EQ(urbs[3].transfer_length, 0u);
}

TEST_F(UsbPortTest, FailedUsbStatusFailsTheRequestAndIsRemembered) {
  EXPECT_EQ(last_usb_status(), USBD_STATUS_SUCCESS) << "none failed since the device was added";
  Bytes in(8);
  // The URB and the IRP carry separate statuses. A stalled URB under a successful IRP must answer
  // STATUS_UNSUCCESSFUL; when the IRP fails as well, further down, its own status is answered. The
  // URB's status is remembered in both cases.
  card_->fail(URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER, USBD_STATUS_STALL_PID, STATUS_SUCCESS);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), in), STATUS_UNSUCCESSFUL)
      << "the bus driver's success does not hide the stall";
  EXPECT_EQ(last_usb_status(), USBD_STATUS_STALL_PID);
  // The armed failure was used up by the read before, so this one succeeds.
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), in), STATUS_SUCCESS);
  EXPECT_EQ(last_usb_status(), USBD_STATUS_STALL_PID) << "successes leave it";

  card_->fail(URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER, USBD_STATUS_DEV_NOT_RESPONDING,
              STATUS_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), in),
            STATUS_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(last_usb_status(), USBD_STATUS_DEV_NOT_RESPONDING);
}

TEST_F(UsbPortTest, VendorOrClassRequestsGoToTheirRecipient) {
  struct Case {
    uint8_t type, recipient;
    uint16_t function;
  };
  // Type 1 is class and 2 is vendor; recipients 0 to 3 are device, interface, endpoint and other,
  // as in a USB setup packet.
  const Case cases[] = {
      {1, 0, URB_FUNCTION_CLASS_DEVICE},    {1, 1, URB_FUNCTION_CLASS_INTERFACE},
      {1, 2, URB_FUNCTION_CLASS_ENDPOINT},  {1, 3, URB_FUNCTION_CLASS_OTHER},
      {2, 0, URB_FUNCTION_VENDOR_DEVICE},   {2, 1, URB_FUNCTION_VENDOR_INTERFACE},
      {2, 2, URB_FUNCTION_VENDOR_ENDPOINT}, {2, 3, URB_FUNCTION_VENDOR_OTHER},
  };
  for (const Case& c : cases) {
    // The direction changes the flags and which side fills the data, but not the URB function.
    for (bool in : {true, false}) {
      SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.recipient) << " in " << in);
      card_->clear_log();
      Bytes data(12, 0xCC);
      uint32_t info = 0;
      ASSERT_EQ(
          ioctl(IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST,
                vendor_or_class_record(in, c.type, c.recipient, 0x21, 0xBEEF, 0x0102), data, &info),
          STATUS_SUCCESS);
      EXPECT_EQ(info, 12u);
      const auto urbs = card_->urbs();
      ASSERT_EQ(urbs.size(), 1u);
      EXPECT_EQ(urbs[0].function, c.function);
      EXPECT_EQ(urbs[0].flags, USBD_SHORT_TRANSFER_OK | (in ? USBD_TRANSFER_DIRECTION_IN : 0));
      EXPECT_EQ(urbs[0].request, 0x21);
      EXPECT_EQ(urbs[0].value, 0xBEEF);
      EXPECT_EQ(urbs[0].index, 0x0102);
      if (in) {
        // The card answers with bytes counting up from the request code 0x21, so byte 1 is 0x22.
        EXPECT_EQ(data[1], 0x22);
      } else {
        EXPECT_EQ(urbs[0].data, Bytes(12, 0xCC));
      }
    }
  }
}

TEST_F(UsbPortTest, PipeRequestsAreShorterBelowUsbdiVersion0x101) {
  for (auto [version, length] : {std::pair<uint32_t, uint16_t>{0x200, kUrbPipeLength},
                                 {0x101, kUrbPipeLength},
                                 {0x100, kUrbPipeLengthOld}}) {
    // The version changes while the device is running, so the length of pipe requests has to
    // follow it without a restart. Version 0x101 itself already takes the longer form.
    usbsim_set_usbdi_version(version);
    card_->clear_log();
    EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn})), STATUS_SUCCESS);
    EXPECT_EQ(ioctl(IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{kBulkIn})), STATUS_SUCCESS);
    for (const UsbSimUrb& u : card_->urbs()) {
      EXPECT_EQ(u.length, length) << std::hex << version;
      EXPECT_EQ(u.pipe, pipe_info(kBulkIn).PipeHandle);
    }
  }
}

TEST_F(UsbPortTest, FailuresAreReportedNotSwallowed) {
  struct Case {
    const char* what;
    // Run just before the request it should spoil. Arming all cases up front would not do, since
    // both descriptor cases use the same URB function.
    std::function<void()> arm;
    uint32_t code;
    Bytes in;
    size_t out;
  };
  UsbSimDevice& card = *card_;
  const Case cases[] = {
      {"reset device",
       [&] { card.fail_reset_port(STATUS_UNSUCCESSFUL); },
       IOCTL_USBPORT_RESET_DEVICE,
       {},
       0},
      {"abort pipe", [&] { card.fail(URB_FUNCTION_ABORT_PIPE, USBD_STATUS_STALL_PID); },
       IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{kBulkIn}), 0},
      {"set interface to no setting", [] {}, IOCTL_USBPORT_SET_INTERFACE, {0, 7}, 0},
      {"set feature", [&] { card.fail(URB_FUNCTION_SET_FEATURE_TO_DEVICE, USBD_STATUS_STALL_PID); },
       IOCTL_USBPORT_SET_FEATURE, u16_pair(1, 0), 0},
      {"device descriptor",
       [&] { card.fail(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE, USBD_STATUS_STALL_PID); },
       IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR,
       {},
       18},
      {"configuration descriptor",
       [&] { card.fail(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE, USBD_STATUS_STALL_PID); },
       IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR,
       {},
       9},
      {"vendor request to the device",
       [&] { card.fail(URB_FUNCTION_VENDOR_DEVICE, USBD_STATUS_STALL_PID); },
       IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(1, 0, 2, false), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arm();
    Bytes out(c.out);
    // Starts at 1 so that the check for 0 proves the driver reported no bytes.
    uint32_t info = 1;
    EXPECT_EQ(ioctl(c.code, c.in, out, &info), STATUS_UNSUCCESSFUL);
    EXPECT_EQ(info, 0u);
  }
  // Clears the failure armed by the first case, so that the next reset can succeed.
  card.fail_reset_port(STATUS_SUCCESS);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_DEVICE), STATUS_SUCCESS);
  // The failed reset reached the port too, so it counts along with the successful one.
  EXPECT_EQ(card.port_resets(), 2);
  card.clear_log();
  ASSERT_EQ(ioctl(IOCTL_USBPORT_SET_FEATURE, u16_pair(2, 0x81)), STATUS_SUCCESS)
      << "a feature the device accepts succeeds";
  const auto features = card.urbs(URB_FUNCTION_SET_FEATURE_TO_DEVICE);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].feature, 2);
  EXPECT_EQ(features[0].index, 0x81);
}

TEST_F(UsbPortTest, InterfaceSelectionReadsALongConfigurationTwice) {
  ASSERT_EQ(ioctl(IOCTL_USBPORT_SET_INTERFACE, {0, 1}), STATUS_SUCCESS);
  std::vector<uint32_t> reads;
  for (const UsbSimUrb& u : card_->urbs(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE)) {
    EXPECT_EQ(u.descriptor_type, USB_CONFIGURATION_DESCRIPTOR_TYPE);
    reads.push_back(u.transfer_length);
  }
  // The first read asks for 265 bytes. This card's configuration is longer, so it is read again at
  // its full length before the interface is selected.
  EXPECT_EQ(reads, (std::vector<uint32_t>{265, kUsbSimCardConfigurationLength}));
  const auto selects = card_->urbs(URB_FUNCTION_SELECT_INTERFACE);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(selects[0].length, urb_select_interface_length(2));

  Bytes info(200);
  uint32_t length = 0;
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_PIPE_INFO, {}, info, &length), STATUS_SUCCESS);
  EXPECT_EQ(length, usbd_interface_length(2));
  EXPECT_EQ(usbd_interface_head(info).AlternateSetting, 1);
  Bytes data(4, 1);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_WRITE, bytes_of(uint32_t{kBulkOut}), data), STATUS_SUCCESS);
  // The default setting has a pipe at index kInterruptIn, but the one now selected has two pipes,
  // which puts that index out of range.
  EXPECT_EQ(ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kInterruptIn}), data),
            STATUS_INVALID_PARAMETER)
      << "the setting has two pipes";
}

TEST_F(UsbDriverTest, ShortConfigurationIsReadOnceForAnInterfaceSelection) {
  UsbSimProfile profile = usbsim_card_profile();
  // Without padding the configuration fits in the first 265 bytes, so no second read is needed.
  profile.padding = 0;
  UsbSimDevice& card = plug(profile);
  ASSERT_EQ(add_and_start(card), STATUS_SUCCESS);
  int handle;
  ASSERT_EQ(ntsim_open(usbport_link_name(0), &handle), STATUS_SUCCESS);
  card.clear_log();
  Bytes none;
  EXPECT_EQ(ntsim_ioctl(handle, IOCTL_USBPORT_SET_INTERFACE, Bytes{0, 1}, none), STATUS_SUCCESS);
  const auto reads = card.urbs(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].transfer_length, 265u);
  ntsim_close(handle);
}

TEST_F(UsbPortTest, StringDescriptorIsReadWithTheCallersLengthAndLanguage) {
  Bytes out(4);
  uint32_t info = 0;
  // The last two input bytes are the language, low byte first: 0x09, 0x04 is 0x0409.
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {2, 0, 0x09, 0x04}, out, &info),
            STATUS_SUCCESS);
  EXPECT_EQ(info, 4u);
  // The length byte is that of the whole descriptor, 2 + 2 * 14 = 30, though just 4 bytes were
  // asked for and returned.
  EXPECT_EQ(out, (Bytes{2 + 2 * 14, USB_STRING_DESCRIPTOR_TYPE, 'T', 0}));
  const auto urbs = card_->urbs(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE);
  ASSERT_EQ(urbs.size(), 1u);
  EXPECT_EQ(urbs[0].descriptor_index, 2);
  EXPECT_EQ(urbs[0].language, 0x0409);
  EXPECT_EQ(urbs[0].transfer_length, 4u);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {2, 0, 0x07, 0x04}, out),
            STATUS_UNSUCCESSFUL)
      << "no such language";
}

// Every allocation a request makes may fail: the request then fails with
// the status its kind answers, and leaves nothing behind.
TEST_F(UsbPortTest, EveryAllocationThatFailsIsAnsweredAndCleanedUp) {
  struct Case {
    const char* what;
    uint32_t code;
    Bytes in;
    size_t out;
    NTSTATUS first;  // when the first allocation fails
  };
  // clang-format off
  const Case cases[] = {
    {"device descriptor",  IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR, {}, 18, STATUS_NO_MEMORY},
    {"string descriptor",  IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {1, 0, 9, 4}, 32, STATUS_UNSUCCESSFUL},
    {"vendor to device",   IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(1, 0, 8, false), 0, STATUS_NO_MEMORY},
    {"vendor from device", IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(1, 0, 8, true), 8, STATUS_NO_MEMORY},
    {"download 512",       IOCTL_USBPORT_DOWNLOAD_512, Bytes(1024, 1), 0, STATUS_NO_MEMORY},
    {"download 64",        IOCTL_USBPORT_DOWNLOAD_64, bytes_of(uint16_t{0}), 100, STATUS_NO_MEMORY},
    {"reset device",       IOCTL_USBPORT_RESET_DEVICE, {}, 0, STATUS_INSUFFICIENT_RESOURCES},
    {"reset pipe",         IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn}), 0, STATUS_INSUFFICIENT_RESOURCES},
    {"abort pipe",         IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{kBulkIn}), 0, STATUS_INSUFFICIENT_RESOURCES},
    {"bulk",               IOCTL_USBPORT_BULK_WRITE, bytes_of(uint32_t{kBulkOut}), 64, STATUS_NO_MEMORY},
    {"frame number",       IOCTL_USBPORT_GET_FRAME_NUMBER, {}, 4, STATUS_UNSUCCESSFUL},
    {"vendor or class",    IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 1, 1, 2), 8, STATUS_NO_MEMORY},
    {"set feature",        IOCTL_USBPORT_SET_FEATURE, u16_pair(1, 0), 0, STATUS_NO_MEMORY},
    {"isochronous read",   IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 8, 2, 2), 8 * 20, STATUS_NO_MEMORY},
    // Last: a selection whose copy failed leaves the device without pipes.
    {"set interface",      IOCTL_USBPORT_SET_INTERFACE, {0, 1}, 0, STATUS_UNSUCCESSFUL},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(c.out);
    // A successful run counts the allocations; the request is then repeated that many times, each
    // time with a different one failing. Three allocations mean runs with n = 0, 1 and 2.
    const uint64_t before = ntsim_pool_allocations();
    ASSERT_EQ(ioctl(c.code, c.in, out), STATUS_SUCCESS);
    const uint64_t allocations = ntsim_pool_allocations() - before;
    // Without any allocation the loop below would test nothing.
    ASSERT_GT(allocations, 0u);
    // Taken after the successful run, so that blocks the driver keeps from it are not mistaken for
    // leaks.
    const size_t held = ntsim_pool_outstanding();
    for (uint64_t n = 0; n < allocations; ++n) {
      ntsim_pool_fail_at(n);
      const NTSTATUS status = ioctl(c.code, c.in, out);
      EXPECT_FALSE(NT_SUCCESS(status)) << "allocation " << n;
      // Later allocations may belong to other steps that answer differently, so past the first one
      // any failing status will do.
      if (n == 0) {
        EXPECT_EQ(status, c.first) << std::hex << status;
      }
      // Less than before is allowed: a failed interface selection leaves the device without pipes
      // and may free what it held for them.
      EXPECT_LE(ntsim_pool_outstanding(), held) << "allocation " << n << " left a block";
    }
  }
}

}  // namespace
