/*
 * Checks the kernel layer from both sides: small drivers defined here record what reaches them,
 * while the tests act as user mode and as the source of requests. Stack passes a request through
 * two devices and holds it at the lower one; Echo completes its requests at once. Their dispatch
 * routines are static functions and share what they saw through static members, so values left by
 * one test must be cleared or set again before the next relies on them. The fixtures reset the
 * simulated machine before each test, but devices outlive a reset and are deleted by the tests
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/ntkernel/ntpool.h"
#include "platform/ntkernel/ntreg.h"
#include "platform/ntkernel/ntsim.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A two-device stack: an upper driver over a lower one that keeps the
// requests it gets until the test completes them.
struct Stack {
  static inline std::vector<IRP*> kept;
  static inline std::vector<DEVICE_OBJECT*> completed_for;  // completion routine's device
  static inline bool more_processing = false;

  // The mark goes with the STATUS_PENDING answer, and is what a completion routine higher up later
  // sees as PendingReturned.
  static NTSTATUS keep(DEVICE_OBJECT*, IRP* irp) {
    IoMarkIrpPending(irp);
    kept.push_back(irp);
    return STATUS_PENDING;
  }
  // With more_processing set, completion stops here and the request belongs to the upper driver
  // until it is completed a second time.
  static NTSTATUS routine(DEVICE_OBJECT* device, IRP* irp, void*) {
    completed_for.push_back(device);
    EXPECT_TRUE(irp->PendingReturned);
    return more_processing ? STATUS_MORE_PROCESSING_REQUIRED : STATUS_SUCCESS;
  }
  static NTSTATUS forward(DEVICE_OBJECT* device, IRP* irp) {
    IoCopyCurrentIrpStackLocationToNext(irp);
    // Set after the copy, because both write to the next stack location.
    IoSetCompletionRoutine(irp, routine, nullptr, true, true, true);
    return IoCallDriver(below(device), irp);
  }
  // Relies on the constructor having stored the lower device in an extension of sizeof(void*)
  // bytes.
  static DEVICE_OBJECT* below(DEVICE_OBJECT* upper) {
    return *static_cast<DEVICE_OBJECT**>(upper->DeviceExtension);
  }

  // Clears the static members as well, so a test has to set more_processing after it has built its
  // Stack.
  Stack() {
    kept.clear();
    completed_for.clear();
    more_processing = false;
    lower_driver.MajorFunction[IRP_MJ_DEVICE_CONTROL] = keep;
    upper_driver.MajorFunction[IRP_MJ_DEVICE_CONTROL] = forward;
    IoCreateDevice(&lower_driver, 0, "", FILE_DEVICE_UNKNOWN, 0, false, &lower);
    IoCreateDevice(&upper_driver, sizeof(void*), "\\Device\\upper", FILE_DEVICE_UNKNOWN, 0, false,
                   &upper);
    IoAttachDeviceToDeviceStack(upper, lower);
    *static_cast<DEVICE_OBJECT**>(upper->DeviceExtension) = lower;
  }
  ~Stack() {
    // Takes the lower device, the one attached to, and undoes the attachment before either device
    // is deleted.
    IoDetachDevice(lower);
    IoDeleteDevice(upper);
    IoDeleteDevice(lower);
  }
  DRIVER_OBJECT lower_driver, upper_driver;
  DEVICE_OBJECT* lower = nullptr;
  DEVICE_OBJECT* upper = nullptr;
};

class NtKernelTest : public ::testing::Test {
 protected:
  void SetUp() override { ntsim_reset(); }
};

TEST_F(NtKernelTest, CompletionWalksUpThroughTheRoutinesTheDriversSet) {
  for (bool more : {false, true}) {
    Stack stack;
    Stack::more_processing = more;
    KEVENT done;
    KeInitializeEvent(&done, NotificationEvent, false);
    IO_STATUS_BLOCK iosb;
    IRP* irp =
        IoBuildDeviceIoControlRequest(1, stack.upper, nullptr, 0, nullptr, 0, false, &done, &iosb);
    ASSERT_NE(irp, nullptr);
    // One stack location for each of the two devices.
    EXPECT_EQ(irp->StackCount, 2);
    EXPECT_EQ(IoCallDriver(stack.upper, irp), STATUS_PENDING);
    ASSERT_EQ(Stack::kept.size(), 1u);
    // The test now plays the lower driver finishing its work later.
    irp->IoStatus = {STATUS_SUCCESS, 7};
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    EXPECT_EQ(Stack::completed_for, std::vector<DEVICE_OBJECT*>{stack.upper});
    if (more) {
      // The upper driver owns the request again and finishes it itself.
      EXPECT_EQ(iosb.Information, 0u);
      irp->IoStatus.Information = 8;
      IoCompleteRequest(irp, IO_NO_INCREMENT);
    }
    KeWaitForSingleObject(&done);
    // Without more processing, the first completion delivers 7. With it, that completion stops at
    // the upper driver and iosb keeps 0, until the second completion delivers 8.
    EXPECT_EQ(iosb.Information, more ? 8u : 7u);
  }
  EXPECT_TRUE(ntsim_violations().empty());
}

TEST_F(NtKernelTest, PendingIsMarkedOnTheWayUpPastADriverWithoutARoutine) {
  Stack stack;
  // This driver sets no completion routine, so nothing of its own passes the pending mark upward.
  stack.upper_driver.MajorFunction[IRP_MJ_DEVICE_CONTROL] = [](DEVICE_OBJECT* device, IRP* irp) {
    IoCopyCurrentIrpStackLocationToNext(irp);
    return IoCallDriver(Stack::below(device), irp);
  };
  IRP* irp = IoAllocateIrp(stack.upper->StackSize);
  ASSERT_NE(irp, nullptr);
  IoGetNextIrpStackLocation(irp)->MajorFunction = IRP_MJ_DEVICE_CONTROL;
  // Static because the routine is a lambda without captures; it is cleared separately so that a
  // repeated run does not start with the old value.
  static bool pending_seen;
  pending_seen = false;
  IoSetCompletionRoutine(
      irp,
      [](DEVICE_OBJECT*, IRP* r, void*) {
        pending_seen = r->PendingReturned;
        // Stops completion so that the request stays with the test, which frees it below.
        return STATUS_MORE_PROCESSING_REQUIRED;
      },
      nullptr, true, true, true);
  EXPECT_EQ(IoCallDriver(stack.upper, irp), STATUS_PENDING);
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  EXPECT_TRUE(pending_seen);
  IoFreeIrp(irp);
  EXPECT_TRUE(ntsim_violations().empty());
}

// A device-control driver that shows what the I/O manager gave it.
struct Echo {
  static inline uint32_t in_length, out_length;
  static inline Bytes system;
  static inline bool mdl;
  static inline NTSTATUS answer;
  static inline uintptr_t information;

  // Records the input before writing any output, since a buffered code uses the same memory for
  // both. It then fills the whole output length, whatever information says, so that a test can
  // tell which bytes were copied back.
  static NTSTATUS dispatch(DEVICE_OBJECT*, IRP* irp) {
    const auto& p = IoGetCurrentIrpStackLocation(irp)->Parameters.DeviceIoControl;
    in_length = p.InputBufferLength;
    out_length = p.OutputBufferLength;
    uint8_t* buffer = irp->AssociatedIrp.SystemBuffer;
    const bool buffered = (p.IoControlCode & 3) == METHOD_BUFFERED;
    const size_t size = buffered ? std::max(in_length, out_length) : in_length;
    // A null buffer gives an empty range, which leaves system empty.
    system.assign(buffer, buffer + (buffer ? size : 0));
    mdl = irp->MdlAddress != nullptr;
    uint8_t* out = buffered ? buffer
                   : mdl    ? MmGetSystemAddressForMdlSafe(irp->MdlAddress)
                            : nullptr;
    for (uint32_t i = 0; out && i < out_length; ++i) out[i] = static_cast<uint8_t>(0xF0 + i);
    irp->IoStatus = {answer, information};
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return answer;
  }
  // Serves close requests as well as create.
  static NTSTATUS create(DEVICE_OBJECT*, IRP* irp) {
    irp->IoStatus.Status = STATUS_SUCCESS;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
  }
};

class NtIoManagerTest : public NtKernelTest {
 protected:
  void SetUp() override {
    NtKernelTest::SetUp();
    driver_.MajorFunction[IRP_MJ_CREATE] = Echo::create;
    driver_.MajorFunction[IRP_MJ_CLOSE] = Echo::create;
    driver_.MajorFunction[IRP_MJ_DEVICE_CONTROL] = Echo::dispatch;
    // The device is exclusive, so the handle opened below is the only one it can have at a time.
    ASSERT_EQ(IoCreateDevice(&driver_, 0, "\\Device\\echo", FILE_DEVICE_UNKNOWN, 0, true, &device_),
              STATUS_SUCCESS);
    ASSERT_EQ(IoCreateSymbolicLink("\\DosDevices\\echo", "\\Device\\echo"), STATUS_SUCCESS);
    ASSERT_EQ(ntsim_open("\\DosDevices\\ECHO", &handle_), STATUS_SUCCESS) << "any case";
    // information is not set here; tests whose requests reach the driver set it themselves.
    Echo::answer = STATUS_SUCCESS;
  }
  void TearDown() override {
    // Also needed when the test has deleted the device: the handle's reference keeps it alive
    // until this close.
    ntsim_close(handle_);
    IoDeleteSymbolicLink("\\DosDevices\\echo");
    if (device_) IoDeleteDevice(device_);
  }
  DRIVER_OBJECT driver_;
  DEVICE_OBJECT* device_ = nullptr;
  int handle_ = 0;
};

TEST_F(NtIoManagerTest, BufferedCodesShareOneBufferCopiedBackForTheInformation) {
  const uint32_t code = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x800, METHOD_BUFFERED, FILE_ANY_ACCESS);
  const Bytes in = {1, 2, 3};
  Bytes out(6, 0);
  Echo::information = 4;
  uint32_t info = 0;
  ASSERT_EQ(ntsim_ioctl(handle_, code, in, out, &info), STATUS_SUCCESS);
  // The buffer has the larger of the two lengths, 6, with zeros after the three input bytes.
  EXPECT_EQ(Echo::system, (Bytes{1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(Echo::in_length, 3u);
  EXPECT_EQ(Echo::out_length, 6u);
  EXPECT_FALSE(Echo::mdl);
  EXPECT_EQ(info, 4u);
  // The driver wrote six bytes but reported 4, so the last two keep the caller's zeros.
  EXPECT_EQ(out, (Bytes{0xF0, 0xF1, 0xF2, 0xF3, 0, 0})) << "only what was reported";

  Echo::answer = STATUS_UNSUCCESSFUL;
  out.assign(6, 0);
  EXPECT_EQ(ntsim_ioctl(handle_, code, in, out, &info), STATUS_UNSUCCESSFUL);
  EXPECT_EQ(out, Bytes(6, 0)) << "nothing on failure";
  EXPECT_EQ(info, 0u);

  Echo::answer = STATUS_SUCCESS;
  // One more than the 6 bytes of out.
  Echo::information = 7;
  ntsim_ioctl(handle_, code, in, out, &info);
  ASSERT_EQ(ntsim_violations().size(), 1u) << "more than the buffer holds";
}

TEST_F(NtIoManagerTest, DirectCodesLockTheOutputBuffer) {
  for (uint32_t method : {METHOD_IN_DIRECT, METHOD_OUT_DIRECT}) {
    const uint32_t code = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, method, FILE_ANY_ACCESS);
    Bytes out(3, 0);
    Echo::information = 0;
    ASSERT_EQ(ntsim_ioctl(handle_, code, Bytes{9}, out), STATUS_SUCCESS);
    EXPECT_EQ(Echo::system, Bytes{9});
    EXPECT_TRUE(Echo::mdl);
    // Holds although information is 0: the driver writes to the caller's memory through the MDL,
    // and nothing is copied back.
    EXPECT_EQ(out, (Bytes{0xF0, 0xF1, 0xF2})) << "written in place";
    Bytes none;
    ASSERT_EQ(ntsim_ioctl(handle_, code, {}, none), STATUS_SUCCESS);
    EXPECT_FALSE(Echo::mdl) << "no buffer to lock";
  }
}

TEST_F(NtIoManagerTest, ExclusiveDeviceOpensOnceAndADeletedOneAnswersDeletePending) {
  int second;
  EXPECT_EQ(ntsim_open("\\Device\\echo", &second), STATUS_ACCESS_DENIED);
  EXPECT_EQ(ntsim_open("\\DosDevices\\other", &second), STATUS_OBJECT_NAME_NOT_FOUND);
  IoDeleteDevice(device_);
  device_ = nullptr;
  // A marker that dispatch would overwrite with the input length, 1, if it were called.
  Echo::in_length = 99;
  Bytes none;
  EXPECT_EQ(ntsim_ioctl(handle_, 0x222000, Bytes{1}, none), STATUS_DELETE_PENDING);
  EXPECT_EQ(Echo::in_length, 99u) << "the driver is not called";
  EXPECT_FALSE(ntsim_object_exists("\\Device\\echo"));
}

TEST_F(NtKernelTest, NamesAreUniqueAndCanBeMadeToFail) {
  DRIVER_OBJECT driver;
  DEVICE_OBJECT *a, *b;
  ASSERT_EQ(IoCreateDevice(&driver, 0, "\\Device\\a", 0, 0, false, &a), STATUS_SUCCESS);
  // Differs from the first name in case only, so it collides.
  EXPECT_EQ(IoCreateDevice(&driver, 0, "\\DEVICE\\A", 0, 0, false, &b),
            STATUS_OBJECT_NAME_COLLISION);
  // Links and devices share one set of names.
  EXPECT_EQ(IoCreateSymbolicLink("\\Device\\a", "\\Device\\a"), STATUS_OBJECT_NAME_COLLISION);
  ntsim_fail_name("\\DosDevices\\a", STATUS_INSUFFICIENT_RESOURCES);
  EXPECT_EQ(IoCreateSymbolicLink("\\DosDevices\\a", "\\Device\\a"), STATUS_INSUFFICIENT_RESOURCES);
  // Clears the armed failure but keeps device a, which the next link still points to and which is
  // deleted at the end.
  ntsim_reset();
  EXPECT_EQ(IoCreateSymbolicLink("\\DosDevices\\a", "\\Device\\a"), STATUS_SUCCESS);
  EXPECT_EQ(IoDeleteSymbolicLink("\\DosDevices\\a"), STATUS_SUCCESS);
  EXPECT_EQ(IoDeleteSymbolicLink("\\DosDevices\\a"), STATUS_OBJECT_NAME_NOT_FOUND);
  IoDeleteDevice(a);
  EXPECT_FALSE(ntsim_object_exists("\\Device\\a"));
}

TEST_F(NtKernelTest, RegistryKeysNeedTheirParentAndKeepTheirSubkeys) {
  const std::string map = "\\Registry\\Machine\\Hardware\\DeviceMap";
  HANDLE key, sub;
  // Fails because the parent "a" does not exist yet; only the last part of a path is created.
  EXPECT_EQ(ZwCreateKey(&key, map + "\\a\\b", REG_OPTION_VOLATILE), STATUS_OBJECT_NAME_NOT_FOUND);
  ASSERT_EQ(ZwCreateKey(&key, map + "\\A", REG_OPTION_VOLATILE), STATUS_SUCCESS);
  ASSERT_EQ(ZwCreateKey(&sub, map + "\\a\\b", 0), STATUS_SUCCESS);
  // Each key has the flag from its own creation; the subkey does not take it from its parent.
  EXPECT_TRUE(ntsim_reg_volatile(map + "\\a"));
  EXPECT_FALSE(ntsim_reg_volatile(map + "\\a\\b"));
  const uint32_t v = 5;
  ASSERT_EQ(ZwSetValueKey(sub, "Count", REG_DWORD, &v, sizeof v), STATUS_SUCCESS);
  auto value = ntsim_reg_value(map + "\\A\\B", "count");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, REG_DWORD);
  // The four bytes of the uint32_t 5 as they lie in memory on a little-endian machine.
  EXPECT_EQ(value->data, (Bytes{5, 0, 0, 0}));

  ZwClose(key);
  ASSERT_EQ(ZwCreateKey(&key, map + "\\a0", 0), STATUS_SUCCESS) << "a sibling sorting in between";
  ZwClose(key);
  ASSERT_EQ(ZwOpenKey(&key, map + "\\a"), STATUS_SUCCESS);
  // The subkey must still be found although "a0" sorts between "a" and "a\b".
  EXPECT_EQ(ZwDeleteKey(key), STATUS_CANNOT_DELETE);
  EXPECT_EQ(ZwDeleteKey(sub), STATUS_SUCCESS);
  EXPECT_EQ(ZwDeleteKey(key), STATUS_SUCCESS);
  // The handle outlives its key: using it gives an error, and it still has to be closed.
  EXPECT_EQ(ZwSetValueKey(sub, "x", REG_DWORD, &v, sizeof v), STATUS_OBJECT_NAME_NOT_FOUND);
  ZwClose(key);
  ZwClose(sub);
  EXPECT_FALSE(ntsim_reg_exists(map + "\\a"));

  ntsim_reg_fail(map + "\\c", "", STATUS_ACCESS_DENIED);
  EXPECT_EQ(ZwCreateKey(&key, map + "\\c", 0), STATUS_ACCESS_DENIED);
  ntsim_reg_fail(map + "\\d", "V", STATUS_ACCESS_DENIED);
  // A failure armed for a value is stored as "path|value", so creating the key itself still
  // succeeds.
  ASSERT_EQ(ZwCreateKey(&key, map + "\\d", 0), STATUS_SUCCESS);
  EXPECT_EQ(ZwSetValueKey(key, "v", REG_DWORD, &v, sizeof v), STATUS_ACCESS_DENIED);
  ZwClose(key);
  ntsim_reset();
  EXPECT_FALSE(ntsim_reg_exists(map + "\\d"));
  EXPECT_TRUE(ntsim_reg_exists(map));
}

TEST_F(NtKernelTest, PoolCountsItsBlocksAndFailsTheChosenAllocation) {
  const uint32_t tag = pool_tag("Test");
  // Blocks survive a reset, so the count is compared with what was there before and not with zero.
  const size_t before = ntsim_pool_outstanding(tag);
  // Counting starts at 0, so this picks the second of the three buffers below.
  ntsim_pool_fail_at(1);
  PoolBuffer first(NonPagedPool, 16, tag), second(NonPagedPool, 16, tag),
      third(NonPagedPool, 4, tag);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second) << "the allocation chosen";
  EXPECT_TRUE(third) << "once only";
  EXPECT_EQ(third.data()[3], 0xA5) << "not zeroed";
  EXPECT_EQ(ntsim_pool_outstanding(tag), before + 2);
  // The refused allocation is counted too, while only the first and third hold blocks.
  EXPECT_EQ(ntsim_pool_allocations(), 3u);
  EXPECT_FALSE(PoolBuffer(NonPagedPool, kPoolBlockLimit + 1, tag));
  // The count alone equals the limit, but at 8 bytes per item the product is eight times too
  // large; PoolArray refuses it before asking the pool.
  EXPECT_FALSE(PoolArray<uint64_t>(kPoolBlockLimit, tag)) << "a size that does not fit";

  int stack_object;
  // This address was not handed out by the pool, so it is reported as a violation and does not
  // reach std::free.
  ExFreePool(&stack_object);
  EXPECT_EQ(ntsim_violations().size(), 1u);
}

TEST_F(NtKernelTest, AThreadStopsCountingAsWaitingWhenItsEventIsSet) {
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, false);
  const int before = ntsim_waiting_threads();
  std::thread waiter([&] { KeWaitForSingleObject(&event); });
  // Without this the event could be set before the thread starts to wait, and the thread would not
  // be seen as waiting at all.
  ntsim_wait_for([&] { return ntsim_waiting_threads() == before + 1; });
  KeSetEvent(&event);
  // Checked before the join, so the count has to drop within KeSetEvent and not when the thread
  // gets to run again.
  EXPECT_EQ(ntsim_waiting_threads(), before);
  waiter.join();
  // A notification event is not reset by the wait it releases, so this second wait returns at
  // once.
  EXPECT_EQ(KeWaitForSingleObject(&event), STATUS_SUCCESS) << "stays signalled";
}

}  // namespace
