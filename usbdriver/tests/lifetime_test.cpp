/*
 * Tests the driver's life from load to unload: what it publishes in the registry and the object
 * namespace, and what it withdraws again. A device passes through add, start, optional stop and
 * removal; names appear at the add, the device record and the count at the start, and the removal
 * takes them all away. Failures are armed in the simulated kernel or card before the step that
 * should meet them. The last tests run a removal against requests on other threads, where the
 * driver must let a transfer in flight finish and refuse new requests.
 */
#include <atomic>
#include <thread>

#include "usbdriver/tests/usbport_fixture.h"

namespace {

TEST_F(UsbDriverTest, LoadPublishesAnEmptyDeviceMapAndUnloadTakesTheCountAway) {
  EXPECT_TRUE(ntsim_reg_volatile(kUsbPortDeviceMap));
  EXPECT_TRUE(ntsim_reg_volatile(usbport_count_key()));
  EXPECT_EQ(device_count(), 0u);

  ntsim_unload_driver(driver_);
  driver_ = nullptr;
  EXPECT_FALSE(ntsim_reg_exists(usbport_count_key()));
  EXPECT_TRUE(ntsim_reg_exists(kUsbPortDeviceMap)) << "the base key stays";
}

TEST_F(UsbDriverTest, LoadFailsWhenTheDeviceMapCannotBeWritten) {
  struct Case {
    std::string key, value;
  };
  const Case cases[] = {{kUsbPortDeviceMap, ""},
                        {usbport_count_key(), ""},
                        {usbport_count_key(), kUsbPortDeviceCountValue}};
  ntsim_unload_driver(driver_);
  driver_ = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + c.value);
    // Each case loads into a fresh simulation, and the failure is armed after the reset so that it
    // is still there when DriverEntry writes.
    ntsim_reset();
    ntsim_reg_fail(c.key, c.value, STATUS_INSUFFICIENT_RESOURCES);
    NTSTATUS status;
    EXPECT_EQ(ntsim_load_driver(DriverEntry, &status), nullptr);
    EXPECT_EQ(status, STATUS_INSUFFICIENT_RESOURCES);
    // Whichever step fails, no count key may be left, also when the key was created and just its
    // value could not be written.
    EXPECT_FALSE(ntsim_reg_exists(usbport_count_key()));
  }
}

TEST_F(UsbDriverTest, AddStartAndRemovePublishAndWithdrawTheDevice) {
  UsbSimDevice& card = plug();
  ASSERT_EQ(ntsim_add_device(driver_, card.pdo()), STATUS_SUCCESS);
  ASSERT_TRUE(ntsim_object_exists(usbport_device_name(0)));
  ASSERT_TRUE(ntsim_object_exists(usbport_link_name(0)));
  const DEVICE_OBJECT* device = card.pdo()->AttachedDevice;
  EXPECT_EQ(device->DeviceType, FILE_DEVICE_UNKNOWN);
  // DO_DEVICE_INITIALIZING is in the mask but not in the expected flags: it must have been cleared
  // by the time the add returns.
  EXPECT_EQ(
      device->Flags & (DO_EXCLUSIVE | DO_DIRECT_IO | DO_POWER_PAGABLE | DO_DEVICE_INITIALIZING),
      DO_EXCLUSIVE | DO_DIRECT_IO | DO_POWER_PAGABLE);
  int handle;
  EXPECT_EQ(ntsim_open(usbport_link_name(0), &handle), STATUS_UNSUCCESSFUL) << "not started";
  EXPECT_EQ(device_count(), 0u);

  ASSERT_EQ(ntsim_pnp(card.pdo(), IRP_MN_START_DEVICE), STATUS_SUCCESS);
  EXPECT_EQ(device_count(), 1u);
  const std::string key = usbport_device_key(0);
  EXPECT_TRUE(ntsim_reg_volatile(key));
  const std::pair<const char*, std::string> strings[] = {{kUsbPortVendorValue, "Marvole"},
                                                         {kUsbPortDeviceValue, "T4481 PCIX USB"},
                                                         {kUsbPortSerialValue, "SIM0001"}};
  for (const auto& [name, text] : strings) {
    auto value = ntsim_reg_value(key, name);
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(value->type, REG_SZ);
    EXPECT_EQ(value->data, reg_text(text)) << name;
  }
  auto number = ntsim_reg_value(key, kUsbPortNumberValue);
  ASSERT_TRUE(number);
  EXPECT_EQ(number->type, REG_DWORD);
  EXPECT_EQ(record_from<uint32_t>(number->data), 0u);

  ASSERT_EQ(ntsim_open(usbport_link_name(0), &handle), STATUS_SUCCESS);
  int second;
  EXPECT_EQ(ntsim_open(usbport_link_name(0), &second), STATUS_ACCESS_DENIED) << "exclusive";
  EXPECT_EQ(ntsim_close(handle), STATUS_SUCCESS);

  EXPECT_EQ(ntsim_pnp(card.pdo(), IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
  EXPECT_TRUE(has(card.pnp_received(), IRP_MN_REMOVE_DEVICE));
  EXPECT_EQ(device_count(), 0u);
  EXPECT_FALSE(ntsim_reg_exists(key));
  EXPECT_FALSE(ntsim_object_exists(usbport_device_name(0)));
  EXPECT_FALSE(ntsim_object_exists(usbport_link_name(0)));
  EXPECT_EQ(card.pdo()->AttachedDevice, nullptr);
}

TEST_F(UsbDriverTest, CardsTakeTheFirstFreeInstance) {
  UsbSimDevice& first = plug();
  UsbSimDevice& second = plug();
  ASSERT_EQ(add_and_start(first), STATUS_SUCCESS);
  ASSERT_EQ(add_and_start(second), STATUS_SUCCESS);
  EXPECT_EQ(device_count(), 2u);
  auto number = ntsim_reg_value(usbport_device_key(1), kUsbPortNumberValue);
  ASSERT_TRUE(number);
  EXPECT_EQ(record_from<uint32_t>(number->data), 1u);

  // The other card keeps its number when this one leaves, so instance 0 opens up for the next card
  // while 1 stays taken.
  ASSERT_EQ(ntsim_pnp(first.pdo(), IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
  EXPECT_EQ(device_count(), 1u);
  EXPECT_FALSE(ntsim_reg_exists(usbport_device_key(0)));
  EXPECT_TRUE(ntsim_reg_exists(usbport_device_key(1)));

  UsbSimDevice& again = plug();
  ASSERT_EQ(add_and_start(again), STATUS_SUCCESS);
  EXPECT_TRUE(ntsim_reg_exists(usbport_device_key(0))) << "instance 0 is free again";
  EXPECT_EQ(device_count(), 2u);
}

TEST_F(UsbDriverTest, InstanceNeedsBothItsDeviceAndItsLink) {
  // Instance 0 gets its device but not its link, so the driver must delete that device and go on
  // to instance 1.
  ntsim_fail_name(usbport_link_name(0), STATUS_INSUFFICIENT_RESOURCES);
  UsbSimDevice& card = plug();
  ASSERT_EQ(add_and_start(card), STATUS_SUCCESS);
  EXPECT_FALSE(ntsim_object_exists(usbport_device_name(0))) << "deleted when its link failed";
  EXPECT_TRUE(ntsim_object_exists(usbport_link_name(1)));
  EXPECT_TRUE(ntsim_reg_exists(usbport_device_key(1)));

  // One instance gets a status of its own, so the answer shows whose failure is reported once no
  // device name can be created.
  for (int n = 0; n < kUsbPortMaxInstances; ++n)
    ntsim_fail_name(usbport_device_name(n),
                    n == 7 ? STATUS_OBJECT_NAME_COLLISION : STATUS_INSUFFICIENT_RESOURCES);
  UsbSimDevice& refused = plug();
  EXPECT_EQ(ntsim_add_device(driver_, refused.pdo()), STATUS_OBJECT_NAME_COLLISION)
      << "the last failure";
  EXPECT_FALSE(attached(refused));
}

TEST_F(UsbDriverTest, FailedStartCountsNothingAndRemovesCleanly) {
  struct Case {
    const char* what;
    uint16_t function;  // URB that fails; none with lower_failure
    NTSTATUS lower_failure;
    // The status the start must answer: a lower driver's failure passes through unchanged, while a
    // failed USB request becomes STATUS_UNSUCCESSFUL.
    NTSTATUS start;
  };
  const Case cases[] = {
      {"lower drivers", 0, STATUS_DEVICE_NOT_CONNECTED, STATUS_DEVICE_NOT_CONNECTED},
      {"device descriptor", URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE, 0, STATUS_UNSUCCESSFUL},
      {"configuration", URB_FUNCTION_SELECT_CONFIGURATION, 0, STATUS_UNSUCCESSFUL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsbSimDevice& card = plug();
    if (c.lower_failure)
      card.fail_start(c.lower_failure);
    else
      card.fail(c.function, USBD_STATUS_STALL_PID);
    ASSERT_EQ(ntsim_add_device(driver_, card.pdo()), STATUS_SUCCESS);
    EXPECT_EQ(ntsim_pnp(card.pdo(), IRP_MN_START_DEVICE), c.start);
    if (c.lower_failure) {
      EXPECT_TRUE(card.urbs().empty()) << "nothing sent to a device not started";
    }
    int handle;
    EXPECT_EQ(ntsim_open(usbport_link_name(0), &handle), STATUS_UNSUCCESSFUL);
    EXPECT_FALSE(ntsim_reg_exists(usbport_device_key(0)));
    // Removing the card frees instance 0, which the next case expects to get again. The count must
    // stay at zero, since the failed start did not raise it.
    EXPECT_EQ(ntsim_pnp(card.pdo(), IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(device_count(), 0u);
    EXPECT_EQ(ntsim_debug_output().back(), "USBPORT.SYS: Kabumm!!!\n");
  }
}

TEST_F(UsbDriverTest, DeviceRecordThatCannotBeWrittenFailsTheStart) {
  ntsim_reg_fail(usbport_device_key(0), kUsbPortSerialValue, STATUS_INSUFFICIENT_RESOURCES);
  UsbSimDevice& card = plug();
  EXPECT_EQ(add_and_start(card), STATUS_INSUFFICIENT_RESOURCES);
  EXPECT_FALSE(ntsim_reg_value(usbport_device_key(0), kUsbPortSerialValue));
  // The count goes up even though the record could not be completed, and the failed start does not
  // take it back; the removal does.
  EXPECT_EQ(device_count(), 1u) << "the start counted the device";
  ASSERT_EQ(ntsim_pnp(card.pdo(), IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
  EXPECT_EQ(device_count(), 0u);
}

TEST_F(UsbDriverTest, CountThatCannotBeWrittenTakesTheCountKeyAway) {
  // Armed after the fixture has loaded the driver, because loading writes the same value and would
  // itself fail. The start tolerates the failure.
  ntsim_reg_fail(usbport_count_key(), kUsbPortDeviceCountValue, STATUS_INSUFFICIENT_RESOURCES);
  UsbSimDevice& card = plug();
  EXPECT_EQ(add_and_start(card), STATUS_SUCCESS);
  EXPECT_FALSE(ntsim_reg_exists(usbport_count_key()));
}

TEST_F(UsbDriverTest, StringTheDeviceLacksIsRecordedEmpty) {
  UsbSimProfile profile = usbsim_card_profile();
  // String 3 is the serial number. Its absence neither fails the start nor leaves the registry
  // value out.
  profile.strings.erase(3);
  UsbSimDevice& card = plug(profile);
  ASSERT_EQ(add_and_start(card), STATUS_SUCCESS);
  auto serial = ntsim_reg_value(usbport_device_key(0), kUsbPortSerialValue);
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->data, reg_text(""));
}

TEST_F(UsbPortTest, StopUnconfiguresAndTheNextStartDoesNotCountAgain) {
  ASSERT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
  EXPECT_TRUE(has(card_->pnp_received(), IRP_MN_STOP_DEVICE));
  const auto selects = card_->urbs(URB_FUNCTION_SELECT_CONFIGURATION);
  ASSERT_EQ(selects.size(), 1u);
  // Selecting a configuration without a descriptor puts the device back in its unconfigured state.
  EXPECT_FALSE(selects[0].has_descriptor);
  EXPECT_EQ(selects[0].length, kUrbUnconfigureLength);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn})), STATUS_UNSUCCESSFUL)
      << "a stopped device has no pipes";
  // The device is exclusive, so the old handle has to go before the open after the restart can
  // succeed.
  ASSERT_EQ(ntsim_close(handle_), STATUS_SUCCESS);
  EXPECT_EQ(ntsim_open(usbport_link_name(0), &handle_), STATUS_UNSUCCESSFUL);

  ASSERT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_START_DEVICE), STATUS_SUCCESS);
  // Still one: the device was counted at its first start and the stop did not take it off.
  EXPECT_EQ(device_count(), 1u);
  ASSERT_EQ(ntsim_open(usbport_link_name(0), &handle_), STATUS_SUCCESS);
  EXPECT_EQ(ioctl(IOCTL_USBPORT_RESET_PIPE, bytes_of(uint32_t{kBulkIn})), STATUS_SUCCESS);
}

TEST_F(UsbPortTest, CapabilitiesGainSurpriseRemovalFromVersionOne) {
  for (uint16_t version : {0, 1}) {
    DEVICE_CAPABILITIES capabilities;
    capabilities.Version = version;
    EXPECT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_QUERY_CAPABILITIES, &capabilities), STATUS_SUCCESS);
    EXPECT_TRUE(capabilities.Removable) << "filled below";
    // Version 0 leaves SurpriseRemovalOK clear and version 1 has it set; Removable comes from the
    // card below in both cases.
    EXPECT_EQ(capabilities.SurpriseRemovalOK, version == 1);
  }
}

TEST_F(UsbPortTest, SurpriseRemovalResetsEveryPipe) {
  std::vector<USBD_PIPE_HANDLE> pipes;
  // The handles are gathered before the log is cleared, so that the log holds just what the
  // removal causes; the resets must come in pipe order.
  for (uint32_t p = 0; p < kCardPipes; ++p) pipes.push_back(pipe_info(p).PipeHandle);
  card_->clear_log();
  EXPECT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_SURPRISE_REMOVAL), STATUS_SUCCESS);
  std::vector<USBD_PIPE_HANDLE> reset;
  for (const UsbSimUrb& u : card_->urbs(URB_FUNCTION_RESET_PIPE)) reset.push_back(u.pipe);
  EXPECT_EQ(reset, pipes);
  EXPECT_TRUE(has(card_->pnp_received(), IRP_MN_SURPRISE_REMOVAL));
}

TEST_F(UsbPortTest, PowerAndOtherRequestsGoDown) {
  EXPECT_EQ(ntsim_power(card_->pdo(), IRP_MN_SET_POWER), STATUS_SUCCESS);
  EXPECT_EQ(card_->power_received(), 1);
  EXPECT_EQ(ntsim_power_starts(), 1);
  EXPECT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_QUERY_REMOVE_DEVICE), STATUS_SUCCESS);
  EXPECT_TRUE(has(card_->pnp_received(), IRP_MN_QUERY_REMOVE_DEVICE));
}

TEST_F(UsbPortTest, RemovalWaitsForTheBulkTransferInFlight) {
  card_->hold(UsbSimTraffic::Bulk, true);
  // Both statuses start as something other than the expected result, so a pass proves that the
  // threads stored theirs.
  NTSTATUS transfer = STATUS_SUCCESS;
  std::thread reader([&] {
    Bytes data(64);
    transfer = ioctl(IOCTL_USBPORT_BULK_READ, bytes_of(uint32_t{kBulkIn}), data);
  });
  // The transfer must be in flight before the removal starts, since a read arriving later would be
  // refused.
  ntsim_wait_for([&] { return card_->held(UsbSimTraffic::Bulk) == 1; });

  NTSTATUS removal = STATUS_UNSUCCESSFUL;
  std::thread remover([&] { removal = ntsim_pnp(card_->pdo(), IRP_MN_REMOVE_DEVICE); });
  // The remover has aborted every pipe and waits, next to the reader; a
  // driver that did not wait would have passed the removal down.
  ntsim_wait_for([&] {
    return (card_->completed(URB_FUNCTION_ABORT_PIPE) == kCardPipes &&
            ntsim_waiting_threads() == 2) ||
           has(card_->pnp_received(), IRP_MN_REMOVE_DEVICE);
  });
  // Checks up to the joins use EXPECT, since an early return would destroy an unjoined thread and
  // end the program.
  EXPECT_FALSE(has(card_->pnp_received(), IRP_MN_REMOVE_DEVICE));
  EXPECT_TRUE(ntsim_object_exists(usbport_device_name(0)));
  EXPECT_EQ(ioctl(IOCTL_USBPORT_NO_OPERATION), STATUS_DELETE_PENDING) << "new requests are refused";

  // Neither thread can finish before this release: the removal waits for the reader's transfer,
  // and the transfer for the card.
  card_->release(UsbSimTraffic::Bulk);
  reader.join();
  remover.join();
  EXPECT_EQ(transfer, STATUS_CANCELLED) << "the aborted transfer fails";
  EXPECT_EQ(removal, STATUS_SUCCESS);
  EXPECT_FALSE(ntsim_object_exists(usbport_device_name(0)));
  EXPECT_EQ(ioctl(IOCTL_USBPORT_NO_OPERATION), STATUS_DELETE_PENDING) << "the device is gone";
}

TEST_F(UsbPortTest, RequestsRacingTheRemovalAreRefusedCleanly) {
  // Used by both threads, hence atomic; statuses is read by this thread only after the join and
  // needs no lock.
  std::atomic<bool> removed{false};
  std::vector<NTSTATUS> statuses;
  std::thread caller([&] {
    for (int refused_after = 0; refused_after < 20;) {
      // Sampled before the call, so just the requests begun after the removal returned count
      // toward the 20. One that overlaps the removal may get either answer.
      const bool was_removed = removed;
      Bytes version(6);
      const NTSTATUS status = ioctl(IOCTL_USBPORT_GET_DRIVER_VERSION, {}, version);
      statuses.push_back(status);
      refused_after += was_removed;
    }
  });
  EXPECT_EQ(ntsim_pnp(card_->pdo(), IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
  removed = true;
  caller.join();
  // Success and STATUS_DELETE_PENDING are both right during the race, but the last request came
  // after it and must be refused.
  for (NTSTATUS s : statuses)
    EXPECT_TRUE(s == STATUS_SUCCESS || s == STATUS_DELETE_PENDING) << std::hex << s;
  EXPECT_EQ(statuses.back(), STATUS_DELETE_PENDING);
}

}  // namespace
