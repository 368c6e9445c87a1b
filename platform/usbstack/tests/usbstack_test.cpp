/*
 * Drives the simulated USB card through its bus driver the way a function driver does: build a
 * request block, send it down in an IRP, wait for the completion and read the status. Bulk
 * transfers need pipe handles, and those come from selecting the configuration, so the tests that
 * transfer call configure first. Holding bulk traffic keeps a transfer pending long enough to
 * abort it or unplug the card. Kernel rule violations collected by the simulation fail the test at
 * its end.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "platform/ntkernel/ntsim.h"
#include "platform/usbstack/usbsim.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A request block sent to the simulated bus driver, as a function driver
// would; the completion records the thread it ran on.
struct Submission {
  Submission(DEVICE_OBJECT* pdo, URB* urb) {
    KeInitializeEvent(&done, NotificationEvent, false);
    irp = IoAllocateIrp(pdo->StackSize);
    IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_INTERNAL_DEVICE_CONTROL;
    next->Parameters.DeviceIoControl.IoControlCode = IOCTL_INTERNAL_USB_SUBMIT_URB;
    // The request block is passed by pointer, so it and its buffer must live until the completion.
    next->Parameters.Others.Argument1 = urb;
    // The driver gets the address of this object, so it must not move before the completion has
    // run. The three flags ask for the call on success, error and cancel alike.
    IoSetCompletionRoutine(irp, finished, this, true, true, true);
    answer = IoCallDriver(pdo, irp);
  }
  // wait must have returned before this, because a pending IRP may not be freed.
  ~Submission() { IoFreeIrp(irp); }
  NTSTATUS wait() {
    KeWaitForSingleObject(&done);
    return irp->IoStatus.Status;
  }
  static NTSTATUS finished(DEVICE_OBJECT*, IRP*, void* context) {
    auto* self = static_cast<Submission*>(context);
    // Stored before the event is set, since the waiting thread may read it as soon as it wakes.
    self->thread = std::this_thread::get_id();
    KeSetEvent(&self->done);
    // Stops the completion here and leaves the IRP to this object; otherwise the I/O manager would
    // go on working on an IRP that the destructor frees.
    return STATUS_MORE_PROCESSING_REQUIRED;
  }
  IRP* irp;
  KEVENT done;
  NTSTATUS answer;
  std::thread::id thread;
};

class UsbStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ntsim_reset();
    configuration_ = card_.configuration_descriptor();
  }
  void TearDown() override {
    for (const std::string& v : ntsim_violations()) ADD_FAILURE() << v;
  }
  // Selects the card's configuration with its first interface.
  PoolPtr<URB> configure() {
    // -1 matches anything, so this finds the first interface descriptor.
    const auto first = USBD_ParseConfigurationDescriptorEx(configuration_, 0, -1, -1, -1, -1, -1);
    const std::array<size_t, 1> interfaces = {*first};
    PoolPtr<URB> urb = USBD_CreateConfigurationRequestEx(configuration_, interfaces);
    EXPECT_EQ(Submission(card_.pdo(), urb.get()).wait(), STATUS_SUCCESS);
    return urb;
  }
  UsbSimDevice card_;
  Bytes configuration_;
};

TEST_F(UsbStackTest, ParsingWalksPastOtherDescriptorsAndStopsAtBrokenOnes) {
  ASSERT_EQ(configuration_.size(), kUsbSimCardConfigurationLength);
  const auto first = USBD_ParseConfigurationDescriptorEx(configuration_, 0, -1, -1, -1, -1, -1);
  ASSERT_TRUE(first);
  EXPECT_GT(*first, kUsbConfigurationDescriptorLength) << "past the class-specific blocks";
  EXPECT_EQ(usb_interface_descriptor(configuration_, *first).NumEndpoints, 5);
  // Interface 0 with alternate setting 1; the searches below fail because there is no setting 2
  // and no interface of class 3.
  const auto second = USBD_ParseConfigurationDescriptorEx(configuration_, 0, 0, 1, -1, -1, -1);
  ASSERT_TRUE(second);
  EXPECT_EQ(usb_interface_descriptor(configuration_, *second).NumEndpoints, 2);
  EXPECT_FALSE(USBD_ParseConfigurationDescriptorEx(configuration_, 0, 0, 2, -1, -1, -1));
  EXPECT_FALSE(USBD_ParseConfigurationDescriptorEx(configuration_, 0, -1, -1, 3, -1, -1));

  Bytes broken = configuration_;
  broken[kUsbConfigurationDescriptorLength] = 0;  // a length of zero would never advance
  EXPECT_FALSE(USBD_ParseConfigurationDescriptorEx(broken, 0, -1, -1, -1, -1, -1));
  // Keeps 5 bytes of the 9-byte interface descriptor, so reading it in full would run past the
  // end.
  Bytes cut(configuration_.begin(), configuration_.begin() + static_cast<long>(*first) + 5);
  EXPECT_FALSE(USBD_ParseConfigurationDescriptorEx(cut, 0, -1, -1, -1, -1, -1));
}

TEST_F(UsbStackTest, ConfigurationRequestGetsOnePipePerEndpoint) {
  const auto first = USBD_ParseConfigurationDescriptorEx(configuration_, 0, -1, -1, -1, -1, -1);
  const std::array<size_t, 1> interfaces = {*first};
  PoolPtr<URB> urb = USBD_CreateConfigurationRequestEx(configuration_, interfaces);
  ASSERT_TRUE(urb);
  EXPECT_EQ(urb->Function, URB_FUNCTION_SELECT_CONFIGURATION);
  EXPECT_EQ(urb->Length, urb_select_configuration_length(usbd_interface_length(5)));
  EXPECT_EQ(usbd_interface_head(urb->Interface).NumberOfPipes, 5u);
  EXPECT_EQ(usbd_interface_head(urb->Interface).Length, usbd_interface_length(5));
  // Offset 1 lies inside the configuration descriptor and is not the start of an interface
  // descriptor.
  const std::array<size_t, 1> nowhere = {1};
  EXPECT_FALSE(USBD_CreateConfigurationRequestEx(configuration_, nowhere));
}

TEST_F(UsbStackTest, RequestsCompleteLaterOnAWorkerThread) {
  URB urb;
  urb.Function = URB_FUNCTION_GET_CURRENT_FRAME_NUMBER;
  urb.Length = kUrbFrameNumberLength;
  card_.set_frame_number(77);
  Submission s(card_.pdo(), &urb);
  // The request is still under way here, so the frame number is read after the wait.
  EXPECT_EQ(s.answer, STATUS_PENDING);
  EXPECT_EQ(s.wait(), STATUS_SUCCESS);
  EXPECT_NE(s.thread, std::this_thread::get_id());
  EXPECT_EQ(urb.FrameNumber, 77u);
}

TEST_F(UsbStackTest, RequestBlocksOfTheWrongLengthAreRefused) {
  Bytes buffer(18);
  URB urb;
  urb.Function = URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE;
  urb.DescriptorType = USB_DEVICE_DESCRIPTOR_TYPE;
  urb.TransferBuffer = buffer.data();
  urb.TransferBufferLength = 18;
  for (uint16_t length : {uint16_t(kUrbControlLength - 1), kUrbControlLength}) {
    urb.Length = length;
    // Set again in each round, because a USB driver writes the number of bytes moved back into
    // this field.
    urb.TransferBufferLength = 18;
    const NTSTATUS status = Submission(card_.pdo(), &urb).wait();
    if (length == kUrbControlLength) {
      EXPECT_EQ(status, STATUS_SUCCESS);
      EXPECT_EQ(buffer, card_.device_descriptor());
    } else {
      EXPECT_EQ(status, STATUS_INVALID_PARAMETER);
      EXPECT_EQ(urb.Status, USBD_STATUS_INVALID_PARAMETER);
    }
  }
}

TEST_F(UsbStackTest, SelectedPipesTakeTransfersAndAbortCancelsThem) {
  PoolPtr<URB> configuration = configure();
  const USBD_PIPE_INFORMATION in = usbd_pipe(configuration->Interface, 1);
  // 0x86 is endpoint 6 with the IN bit 0x80 set.
  EXPECT_EQ(in.EndpointAddress, 0x86);
  EXPECT_NE(in.PipeHandle, 0u);
  EXPECT_EQ(in.PipeType, UsbdPipeTypeBulk);

  // Set before the transfer goes out; otherwise it could complete before the abort reaches it.
  card_.hold(UsbSimTraffic::Bulk, true);
  Bytes data(8);
  URB bulk;
  bulk.Function = URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER;
  bulk.Length = kUrbBulkLength;
  bulk.PipeHandle = in.PipeHandle;
  bulk.TransferFlags = USBD_TRANSFER_DIRECTION_IN;
  bulk.TransferBuffer = data.data();
  bulk.TransferBufferLength = 8;
  Submission transfer(card_.pdo(), &bulk);
  EXPECT_EQ(card_.held(UsbSimTraffic::Bulk), 1u);

  URB abort;
  abort.Function = URB_FUNCTION_ABORT_PIPE;
  abort.Length = kUrbPipeLength;
  abort.PipeHandle = in.PipeHandle;
  // The abort request itself succeeds; the cancel is reported on the transfer, in its IRP and its
  // request block.
  EXPECT_EQ(Submission(card_.pdo(), &abort).wait(), STATUS_SUCCESS);
  card_.release(UsbSimTraffic::Bulk);
  EXPECT_EQ(transfer.wait(), STATUS_CANCELLED);
  EXPECT_EQ(bulk.Status, USBD_STATUS_CANCELED);

  abort.PipeHandle = 0x7777;
  EXPECT_EQ(Submission(card_.pdo(), &abort).wait(), STATUS_INVALID_PARAMETER) << "no such pipe";
}

TEST_F(UsbStackTest, UnpluggedDeviceFailsWhatIsPendingAndWhatComes) {
  PoolPtr<URB> configuration = configure();
  card_.hold(UsbSimTraffic::Bulk, true);
  Bytes data(4);
  URB bulk;
  bulk.Function = URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER;
  bulk.Length = kUrbBulkLength;
  bulk.PipeHandle = usbd_pipe(configuration->Interface, 0).PipeHandle;
  bulk.TransferBuffer = data.data();
  bulk.TransferBufferLength = 4;
  Submission pending(card_.pdo(), &bulk);
  // The bulk transfer was sent before this and the frame request below comes after it; both must
  // end with the same IRP status.
  card_.unplug();
  card_.release(UsbSimTraffic::Bulk);
  EXPECT_EQ(pending.wait(), STATUS_DEVICE_NOT_CONNECTED);
  URB frame;
  frame.Function = URB_FUNCTION_GET_CURRENT_FRAME_NUMBER;
  frame.Length = kUrbFrameNumberLength;
  EXPECT_EQ(Submission(card_.pdo(), &frame).wait(), STATUS_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(frame.Status, USBD_STATUS_DEV_NOT_RESPONDING);
  EXPECT_TRUE(card_.bulk_out(0x02).empty());
}

TEST_F(UsbStackTest, ALongRunKeepsTheLatestRequestsAndBytesOnly) {
  URB frame;
  frame.Function = URB_FUNCTION_GET_CURRENT_FRAME_NUMBER;
  frame.Length = kUrbFrameNumberLength;
  for (size_t n = 0; n < kUsbSimLogLimit; ++n)
    ASSERT_EQ(Submission(card_.pdo(), &frame).wait(), STATUS_SUCCESS);
  // The log is full by now, so this request pushes the oldest entry out.
  PoolPtr<URB> configuration = configure();
  const auto log = card_.urbs();
  ASSERT_EQ(log.size(), kUsbSimLogLimit);
  EXPECT_EQ(log.front().function, URB_FUNCTION_GET_CURRENT_FRAME_NUMBER);
  EXPECT_EQ(log.back().function, URB_FUNCTION_SELECT_CONFIGURATION) << "the latest is kept";

  Bytes data(kUsbSimSinkLimit + 3);
  // The pattern changes from byte to byte (0, 7, 14, 21), so a sink cut at the wrong place shows.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  URB bulk;
  bulk.Function = URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER;
  bulk.Length = kUrbBulkLength;
  bulk.PipeHandle = usbd_pipe(configuration->Interface, 0).PipeHandle;
  bulk.TransferBuffer = data.data();
  bulk.TransferBufferLength = static_cast<uint32_t>(data.size());
  ASSERT_EQ(Submission(card_.pdo(), &bulk).wait(), STATUS_SUCCESS);
  // Three bytes over the limit: the first three are dropped and the kept part starts with 21.
  EXPECT_EQ(card_.bulk_out(0x02), Bytes(data.begin() + 3, data.end()));
  EXPECT_EQ(card_.urbs().size(), kUsbSimLogLimit);
}

}  // namespace
