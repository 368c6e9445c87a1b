/*
 * Sends control codes to the driver with a simulated USB card beneath it and checks the status,
 * the returned length and, in places, the bytes. Two table-driven tests share Request and run: one
 * goes through valid calls and a few expected failures, the other through malformed input, after
 * which the card must have seen no traffic. Rows of a table run in order against the same card, so
 * a row can see the effects of earlier ones. The remaining tests check the contents of returned
 * records and the answers of pipe codes once the interface information is gone.
 */
#include "usbdriver/tests/usbport_fixture.h"

namespace {

// One table row: a call and the answer it must get. Rows that expect no returned length, refused
// calls among them, leave info at 0.
struct Request {
  const char* what;
  uint32_t code;
  Bytes in;
  size_t out;
  NTSTATUS status;
  uint32_t info = 0;
};

void run(const Request& r,
         const std::function<NTSTATUS(uint32_t, const Bytes&, Bytes&, uint32_t*)>& ioctl) {
  // Names the row in a failure message, since all rows share the same two expectations.
  SCOPED_TRACE(r.what);
  Bytes out(r.out);
  // Starts at a value no row expects, so a call that leaves the length unset fails even where 0 is
  // expected.
  uint32_t info = 0xFFFFFFFF;
  EXPECT_EQ(ioctl(r.code, r.in, out, &info), r.status) << std::hex << r.code;
  EXPECT_EQ(info, r.info);
}

class UsbPortControlTest : public UsbPortTest {
 protected:
  // The lambda passes on the fixture's ioctl, so run can stay a free function. A failed EXPECT
  // does not end the loop, so one run reports every wrong row.
  void run_all(const std::vector<Request>& requests) {
    for (const Request& r : requests)
      run(r, [&](uint32_t code, const Bytes& in, Bytes& out, uint32_t* info) {
        return ioctl(code, in, out, info);
      });
  }
};

// Length of the interface information with all of the card's pipes. A 200-byte buffer must get
// exactly this much back, and a buffer one byte smaller is refused.
const uint32_t kCardPipeInfoLength = static_cast<uint32_t>(usbd_interface_length(kCardPipes));

// The isochronous rows pass 4 * 20 bytes, 8 of data and 12 of descriptor for each of 4 packets,
// and expect a returned length of 0 although they succeed. String 1 is a 2-byte header and 7
// characters of 2 bytes. In a control code the method is in bits 0 and 1 and the function in bits
// 2 to 13, so 0x222010 is function 0x804 and 0x222001 is function 0x800 with the in-direct method;
// both must be refused as unknown.
TEST_F(UsbPortControlTest, EveryCodeAnswersItsDocumentedResult) {
  // Queued for the bulk read row: 10 bytes are waiting, so a read into 64 bytes must return a
  // length of 10.
  card_->bulk_in(0x86, Bytes(10, 7));
  // clang-format off
  const std::vector<Request> requests = {
    {"pipe info",              IOCTL_USBPORT_GET_PIPE_INFO, {}, 200, STATUS_SUCCESS, kCardPipeInfoLength},
    {"device descriptor",      IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR, {}, 18, STATUS_SUCCESS, 18},
    {"configuration head",     IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR, {}, 9, STATUS_SUCCESS, 9},
    {"whole configuration",    IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR, {}, 400, STATUS_SUCCESS, kUsbSimCardConfigurationLength},
    {"vendor, device to host", IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x51, 0, 8, true), 10, STATUS_SUCCESS, 8},
    {"vendor, host to device", IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x52, 0, 4, false), 0, STATUS_SUCCESS},
    {"no operation",           IOCTL_USBPORT_NO_OPERATION, {1, 2, 3}, 0, STATUS_SUCCESS},
    {"download in 512s",       IOCTL_USBPORT_DOWNLOAD_512, Bytes(1024, 1), 0, STATUS_SUCCESS},
    {"reset device",           IOCTL_USBPORT_RESET_DEVICE, {}, 0, STATUS_SUCCESS},
    {"reset pipe",             IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn}), 0, STATUS_SUCCESS},
    {"abort pipe",             IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{kBulkIn}), 0, STATUS_SUCCESS},
    {"set interface",          IOCTL_USBPORT_SET_INTERFACE, {0, 0}, 0, STATUS_SUCCESS},
    {"string 1",               IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {1, 0, 0x09, 0x04}, 64, STATUS_SUCCESS, 2 + 2 * 7},
    {"string the card lacks",  IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {9, 0, 0x09, 0x04}, 64, STATUS_UNSUCCESSFUL},
    {"bulk write",             IOCTL_USBPORT_BULK_WRITE, bytes_of(uint32_t{kBulkOut}), 100, STATUS_SUCCESS, 100},
    {"bulk read",              IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), 64, STATUS_SUCCESS, 10},
    {"frame number",           IOCTL_USBPORT_GET_FRAME_NUMBER, {}, 4, STATUS_SUCCESS, 4},
    {"vendor or class",        IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 2, 0, 0x33), 16, STATUS_SUCCESS, 16},
    {"last USB status",        IOCTL_USBPORT_GET_LAST_USB_STATUS, {}, 4, STATUS_SUCCESS, 4},
    {"isochronous read",       IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 4, 2, 2), 4 * 20, STATUS_SUCCESS},
    {"isochronous write",      IOCTL_USBPORT_ISO_WRITE, iso_control(kIsoOut, 8, 4, 2, 2), 4 * 20, STATUS_SUCCESS},
    {"download in 64s",        IOCTL_USBPORT_DOWNLOAD_64, bytes_of(uint16_t{0x100}), 100, STATUS_SUCCESS},
    {"driver version",         IOCTL_USBPORT_GET_DRIVER_VERSION, {}, 6, STATUS_SUCCESS, 6},
    {"stop without a stream",  IOCTL_USBPORT_STOP_ISO_STREAM, {}, 0, STATUS_SUCCESS},
    {"read without a stream",  IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, 8, 4, 2, 2), 4 * 20, STATUS_UNSUCCESSFUL},
    {"set feature",            IOCTL_USBPORT_SET_FEATURE, u16_pair(1, 0), 0, STATUS_SUCCESS},
    {"function 0x804",         0x222010, {}, 16, STATUS_INVALID_PARAMETER},
    {"0x800 in-direct",        0x222001, {}, 16, STATUS_INVALID_PARAMETER},
    {"function 0x822",         usbport_code(0x822, METHOD_BUFFERED), {}, 16, STATUS_INVALID_PARAMETER},
  };
  // clang-format on
  run_all(requests);
}

// Compares contents, where the table above compares only status and length. ASSERT on a call ends
// the test before a buffer that was not filled is compared.
TEST_F(UsbPortControlTest, RecordsComeBackAsTheyAreLaidOut) {
  Bytes version(6);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_DRIVER_VERSION, {}, version), STATUS_SUCCESS);
  EXPECT_EQ(version, (Bytes{1, 0, 1, 0, 0, 0}));

  Bytes descriptor(18);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR, {}, descriptor), STATUS_SUCCESS);
  EXPECT_EQ(descriptor, card_->device_descriptor());

  Bytes configuration(kUsbSimCardConfigurationLength);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR, {}, configuration), STATUS_SUCCESS);
  EXPECT_EQ(configuration, card_->configuration_descriptor());

  // Pipes as the stack filled them, with the driver's transfer limit.
  Bytes info(kCardPipeInfoLength);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_PIPE_INFO, {}, info), STATUS_SUCCESS);
  const USBD_INTERFACE_INFORMATION head = usbd_interface_head(info);
  EXPECT_EQ(head.Length, kCardPipeInfoLength);
  EXPECT_EQ(head.NumberOfPipes, kCardPipes);
  // In the order the driver lists them. Bit 0x80 of an endpoint address marks the direction to the
  // host, so 0x88 and 0x08 are the two directions of endpoint number 8.
  const std::pair<uint8_t, uint32_t> pipes[] = {{0x02, UsbdPipeTypeBulk},
                                                {0x86, UsbdPipeTypeBulk},
                                                {0x81, UsbdPipeTypeInterrupt},
                                                {0x88, UsbdPipeTypeIsochronous},
                                                {0x08, UsbdPipeTypeIsochronous}};
  for (uint32_t p = 0; p < kCardPipes; ++p) {
    const USBD_PIPE_INFORMATION pipe = usbd_pipe(info, p);
    EXPECT_EQ(pipe.EndpointAddress, pipes[p].first);
    EXPECT_EQ(pipe.PipeType, pipes[p].second);
    // The handle's value is the USB stack's to choose, so only its presence is checked.
    EXPECT_NE(pipe.PipeHandle, 0u);
    EXPECT_EQ(pipe.MaximumTransferSize, kUsbPortMaxTransferSize);
  }

  Bytes frame(4);
  card_->set_frame_number(0x4321);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_GET_FRAME_NUMBER, {}, frame), STATUS_SUCCESS);
  EXPECT_EQ(record_from<uint32_t>(frame), 0x4321u);
  // The same call with the same buffer has just succeeded, so the value 0 is what makes the next
  // one fail.
  card_->set_frame_number(0);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_GET_FRAME_NUMBER, {}, frame), STATUS_UNSUCCESSFUL)
      << "frame 0 counts as a failed read";
}

// Each refused before anything reaches the device or any memory is touched.
TEST_F(UsbPortControlTest, MalformedRequestsAreRefused) {
  // Records are tried a byte short or long, and pipe index 5 is the first beyond the card's five.
  // The size rows catch 32-bit arithmetic: 0x10000000 packets of 4 bytes with 12-byte descriptors
  // need 2^32 + 3 * 2^32 bytes, which would wrap to 0 and fit any buffer. With 0x40000000 packets
  // in 1 request the grouping is right, so it is the 16-bit block length that refuses them. The
  // row with 0-byte packets passes 4 * 12 = 48 bytes, so its length matches and only the packet
  // size is wrong.
  const Bytes bulk_in = bytes_of(uint32_t{kBulkIn});
  // clang-format off
  const std::vector<Request> requests = {
    {"pipe info into a short buffer",     IOCTL_USBPORT_GET_PIPE_INFO, {}, kCardPipeInfoLength - 1, STATUS_INVALID_PARAMETER},
    {"device descriptor, 17 bytes",       IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR, {}, 17, STATUS_INVALID_PARAMETER},
    {"vendor record of 9 bytes",          IOCTL_USBPORT_VENDOR_REQUEST, Bytes(9), 64, STATUS_INVALID_PARAMETER},
    {"vendor data longer than out",       IOCTL_USBPORT_VENDOR_REQUEST, vendor_record(0x51, 0, 64, true), 10, STATUS_INVALID_PARAMETER},
    {"image past the RAM",                IOCTL_USBPORT_DOWNLOAD_512, Bytes(kUsbPortRamSize + 1), 0, STATUS_INVALID_PARAMETER},
    {"reset pipe, 3-byte index",          IOCTL_USBPORT_RESET_PIPE, {1, 0, 0}, 0, STATUS_INVALID_PARAMETER},
    {"reset pipe 5 of 5",                 IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kCardPipes}), 0, STATUS_INVALID_PARAMETER},
    {"abort pipe, no index",              IOCTL_USBPORT_ABORT_PIPE, {}, 0, STATUS_INVALID_PARAMETER},
    {"abort pipe 5 of 5",                 IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{kCardPipes}), 0, STATUS_INVALID_PARAMETER},
    {"abort pipe 0xFFFFFFFF",             IOCTL_USBPORT_ABORT_PIPE, bytes_of(uint32_t{0xFFFFFFFF}), 0, STATUS_INVALID_PARAMETER},
    {"set interface, 1 byte",             IOCTL_USBPORT_SET_INTERFACE, {0}, 0, STATUS_INVALID_PARAMETER},
    {"string, 3-byte input",              IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {1, 0, 9}, 64, STATUS_INVALID_PARAMETER},
    {"string into nothing",               IOCTL_USBPORT_GET_STRING_DESCRIPTOR, {1, 0, 9, 4}, 0, STATUS_INVALID_PARAMETER},
    {"bulk, 2-byte index",                IOCTL_USBPORT_BULK_READ, {1, 0}, 64, STATUS_INVALID_PARAMETER},
    {"bulk on pipe 5 of 5",               IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kCardPipes}), 64, STATUS_INVALID_PARAMETER},
    {"bulk on an isochronous pipe",       IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kIsoIn}), 64, STATUS_INVALID_PARAMETER},
    {"bulk of 131,073 bytes",             IOCTL_USBPORT_BULK_READ, bulk_in, kUsbPortMaxTransferSize + 1, STATUS_INVALID_PARAMETER},
    {"frame number into 2 bytes",         IOCTL_USBPORT_GET_FRAME_NUMBER, {}, 2, STATUS_INVALID_PARAMETER},
    {"vendor or class, 9 bytes",          IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, Bytes(9), 16, STATUS_INVALID_PARAMETER},
    {"vendor or class, 11 bytes",         IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, Bytes(11), 16, STATUS_INVALID_PARAMETER},
    {"standard request type",             IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 0, 0, 6), 16, STATUS_INVALID_PARAMETER},
    {"request type 3",                    IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 3, 0, 6), 16, STATUS_INVALID_PARAMETER},
    {"class, recipient 4",                IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 1, 4, 6), 16, STATUS_INVALID_PARAMETER},
    {"vendor, recipient 5",               IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST, vendor_or_class_record(true, 2, 5, 6), 16, STATUS_INVALID_PARAMETER},
    {"last status into 2 bytes",          IOCTL_USBPORT_GET_LAST_USB_STATUS, {}, 2, STATUS_UNSUCCESSFUL},
    {"iso, 19-byte record",               IOCTL_USBPORT_ISO_READ, Bytes(19), 80, STATUS_INVALID_PARAMETER},
    {"iso on a bulk pipe",                IOCTL_USBPORT_ISO_READ, iso_control(kBulkIn, 8, 4, 2, 2), 80, STATUS_INVALID_PARAMETER},
    {"iso on pipe 5 of 5",                IOCTL_USBPORT_ISO_READ, iso_control(kCardPipes, 8, 4, 2, 2), 80, STATUS_INVALID_PARAMETER},
    {"iso, 0 packets per request",        IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 4, 0, 2), 80, STATUS_INVALID_PARAMETER},
    {"iso, 0 requests",                   IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 4, 2, 0), 80, STATUS_INVALID_PARAMETER},
    {"iso, 12 packets in groups of 8",    IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 12, 4, 2), 12 * 20, STATUS_INVALID_PARAMETER},
    {"iso, 0 packets",                    IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 0, 2, 2), 80, STATUS_INVALID_PARAMETER},
    {"iso, request block too long",       IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 0x40000000, 0x40000000, 1), 80, STATUS_INVALID_PARAMETER},
    {"iso out one byte short",            IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 8, 4, 2, 2), 79, STATUS_UNSUCCESSFUL},
    {"iso size past 32 bits",             IOCTL_USBPORT_ISO_READ, iso_control(kIsoIn, 4, 0x10000000, 1, 1), 16, STATUS_UNSUCCESSFUL},
    {"download 64, 3-byte address",       IOCTL_USBPORT_DOWNLOAD_64, {0, 1, 0}, 64, STATUS_INVALID_PARAMETER},
    {"download 64 of nothing",            IOCTL_USBPORT_DOWNLOAD_64, bytes_of(uint16_t{0}), 0, STATUS_INVALID_PARAMETER},
    {"download 64 past the RAM",          IOCTL_USBPORT_DOWNLOAD_64, bytes_of(uint16_t{0xFFC0}), 0x41, STATUS_INVALID_PARAMETER},
    {"driver version into 4 bytes",       IOCTL_USBPORT_GET_DRIVER_VERSION, {}, 4, STATUS_UNSUCCESSFUL},
    {"stream start, 19-byte record",      IOCTL_USBPORT_START_ISO_STREAM, Bytes(19), 0, STATUS_INVALID_PARAMETER},
    {"stream on a bulk pipe",             IOCTL_USBPORT_START_ISO_STREAM, iso_control(kBulkIn, 8, 16, 2, 2), 0, STATUS_INVALID_PARAMETER},
    {"stream, 0 packets per request",     IOCTL_USBPORT_START_ISO_STREAM, iso_control(kIsoIn, 8, 16, 0, 2), 0, STATUS_INVALID_PARAMETER},
    {"stream, 0 requests",                IOCTL_USBPORT_START_ISO_STREAM, iso_control(kIsoIn, 8, 16, 2, 0), 0, STATUS_INVALID_PARAMETER},
    {"stream read, 21-byte record",       IOCTL_USBPORT_READ_ISO_STREAM, Bytes(21), 80, STATUS_INVALID_PARAMETER},
    {"stream read, out too long",         IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, 8, 4, 2, 2), 81, STATUS_INVALID_PARAMETER},
    {"stream read, 0-byte packets",       IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, 0, 4, 2, 2), 48, STATUS_INVALID_PARAMETER},
    {"stream read, size past 32 bits",    IOCTL_USBPORT_READ_ISO_STREAM, iso_control(kIsoIn, 4, 0x10000000, 1, 1), 0, STATUS_INVALID_PARAMETER},
    {"set feature, 3 bytes",              IOCTL_USBPORT_SET_FEATURE, {1, 0, 0}, 0, STATUS_INVALID_PARAMETER},
    {"set feature, 5 bytes",              IOCTL_USBPORT_SET_FEATURE, {1, 0, 0, 0, 0}, 0, STATUS_INVALID_PARAMETER},
  };
  // clang-format on
  run_all(requests);
  // Has to come before the closing reset, which is meant to reach the device.
  EXPECT_TRUE(card_->urbs().empty()) << "nothing reached the device";
  // The oversized downloads must not have written part of their image before being refused.
  EXPECT_EQ(card_->ram(0, kUsbSimRamSize), Bytes(kUsbSimRamSize, 0));
  // The refusals come from the driver's own checks, so they must not show up as a USB error.
  EXPECT_EQ(last_usb_status(), USBD_STATUS_SUCCESS);
  // The same record as in the row of 131,073 bytes, which shows that the row was refused for its
  // size and not for its pipe index.
  EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_PIPE, bulk_in), STATUS_SUCCESS) << "the device still works";
}

// A failed selection and a stopped device differ: the first keeps the old interface, the second
// drops the pipe information. After the stop, the pipe codes tried here answer
// STATUS_UNSUCCESSFUL.
TEST_F(UsbPortTest, PipeCodesWithoutInterfaceInformationFail) {
  card_->fail(URB_FUNCTION_SELECT_INTERFACE, USBD_STATUS_STALL_PID);
  ASSERT_EQ(ioctl(IOCTL_USBPORT_SET_INTERFACE, {0, 1}), STATUS_UNSUCCESSFUL);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn})), STATUS_SUCCESS)
      << "a failed selection keeps the interface it had";
  ASSERT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
  Bytes data(16), info(200);
  // Not 0 beforehand, so the check below proves that the call wrote the length.
  uint32_t length = 1;
  EXPECT_EQ(ioctl(IOCTL_USBPORT_GET_PIPE_INFO, {}, info, &length), STATUS_SUCCESS);
  EXPECT_EQ(length, 0u) << "nothing to copy";
  // Tried with an index that is out of range on a configured device too, where the answer is
  // STATUS_INVALID_PARAMETER; the different status shows which check comes first.
  const uint32_t codes[] = {IOCTL_USBPORT_RESET_PIPE, IOCTL_USBPORT_ABORT_PIPE,
                            IOCTL_USBPORT_BULK_READ};
  for (uint32_t code : codes)
    EXPECT_EQ(ioctl(code, bytes_of(uint32_t{kCardPipes}), data), STATUS_UNSUCCESSFUL)
        << std::hex << code << ": before the index check";
  // One packet of 1 byte needs 1 + 12 = 13 bytes and data has 16, so the status comes from the
  // pipe lookup and not from the length check, which answers the same.
  EXPECT_EQ(ioctl(IOCTL_USBPORT_ISO_READ, iso_control(kCardPipes, 1, 1, 1, 1), data),
            STATUS_UNSUCCESSFUL);
}

}  // namespace
