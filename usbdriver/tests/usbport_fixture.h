// A loaded driver over simulated cards, and one card started and open.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ntkernel/ntreg.h"
#include "platform/ntkernel/ntsim.h"
#include "platform/usbstack/usbsim.h"
#include "usbdriver/usbport.h"

using Bytes = std::vector<uint8_t>;

// Copies the record's bytes as they lie in memory, so T must be trivially copyable; padding would
// be copied too.
template <class T>
Bytes bytes_of(const T& record) {
  Bytes out(sizeof record);
  std::memcpy(out.data(), &record, sizeof record);
  return out;
}

// Copying instead of casting allows any offset, aligned or not. The caller must make sure that
// offset + sizeof(T) lies within bytes, because nothing here checks it.
template <class T>
T record_from(const Bytes& bytes, size_t offset = 0) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

inline bool has(const std::vector<uint8_t>& minors, uint8_t minor) {
  return std::find(minors.begin(), minors.end(), minor) != minors.end();
}

// The card's pipes, by index in its first alternate setting.
enum CardPipe : uint32_t { kBulkOut, kBulkIn, kInterruptIn, kIsoIn, kIsoOut, kCardPipes };

// The registry's REG_SZ text of ASCII characters, NUL included.
inline Bytes reg_text(const std::string& text) {
  Bytes out;
  // Each character becomes a 16-bit unit, low byte first: "A" gives 0x41, 0 and then the
  // terminator 0, 0.
  for (char c : text) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
  out.insert(out.end(), {0, 0});
  return out;
}

// Loads the driver afresh for each test and checks at the end that it gave back its pool memory
// and broke no rule the simulator records. Tests plug cards in and start them themselves.
class UsbDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ntsim_reset();
    usbsim_set_usbdi_version(kUsbSimDefaultUsbdiVersion);
    // The baseline is taken before the driver loads, so blocks it allocates in its entry routine
    // count as leaks too if they outlive the unload.
    pool_before_ = ntsim_pool_outstanding();
    NTSTATUS status;
    driver_ = ntsim_load_driver(DriverEntry, &status);
    ASSERT_NE(driver_, nullptr) << std::hex << status;
  }

  void TearDown() override {
    // The order matters: devices are removed while their cards still exist, then the cards go,
    // then the driver is unloaded, and only then are the pool and the violations checked. Cards
    // never added, or already removed by the test, have nothing attached and are skipped.
    for (auto& card : cards_)
      if (attached(*card)) ntsim_pnp(card->pdo(), IRP_MN_REMOVE_DEVICE);
    cards_.clear();
    if (driver_) ntsim_unload_driver(driver_);
    EXPECT_EQ(ntsim_pool_outstanding(), pool_before_) << "pool blocks left behind";
    for (const std::string& v : ntsim_violations()) ADD_FAILURE() << v;
  }

  // A card on the bus, not yet known to the driver.
  UsbSimDevice& plug(UsbSimProfile profile = usbsim_card_profile()) {
    // Each card is held by pointer, so references returned earlier stay valid when the vector
    // grows.
    cards_.push_back(std::make_unique<UsbSimDevice>(std::move(profile)));
    return *cards_.back();
  }
  static bool attached(const UsbSimDevice& card) { return card.pdo()->AttachedDevice != nullptr; }
  // Added and started.
  NTSTATUS add_and_start(UsbSimDevice& card) {
    // A failed add is returned as it is, and no start request is sent.
    NTSTATUS status = ntsim_add_device(driver_, card.pdo());
    return NT_SUCCESS(status) ? ntsim_pnp(card.pdo(), IRP_MN_START_DEVICE) : status;
  }
  static std::optional<uint32_t> device_count() {
    // A missing value and one of another type both give nullopt, which a test can tell from a
    // count of 0.
    auto value = ntsim_reg_value(usbport_count_key(), kUsbPortDeviceCountValue);
    if (!value || value->type != REG_DWORD) return std::nullopt;
    return record_from<uint32_t>(value->data);
  }

  DRIVER_OBJECT* driver_ = nullptr;
  size_t pool_before_ = 0;
  std::vector<std::unique_ptr<UsbSimDevice>> cards_;
};

// Adds one started card, opened as instance 0, to the loaded driver, with helpers that send
// control codes through that handle.
class UsbPortTest : public UsbDriverTest {
 protected:
  void SetUp() override {
    UsbDriverTest::SetUp();
    card_ = &plug();
    ASSERT_EQ(add_and_start(*card_), STATUS_SUCCESS);
    ASSERT_EQ(ntsim_open(usbport_link_name(0), &handle_), STATUS_SUCCESS);
    // Drops what the start sequence logged, so a test sees only the traffic it causes.
    card_->clear_log();
  }

  void TearDown() override {
    // The handle is closed before the base class removes the device and unloads the driver. It is
    // still 0 when set-up stopped before the open.
    if (handle_) ntsim_close(handle_);
    UsbDriverTest::TearDown();
  }

  NTSTATUS ioctl(uint32_t code, const Bytes& in, Bytes& out, uint32_t* info = nullptr) {
    return ntsim_ioctl(handle_, code, in, out, info);
  }
  NTSTATUS ioctl(uint32_t code, const Bytes& in = {}) {
    Bytes none;
    return ioctl(code, in, none);
  }
  // The pipe's handle, from the pipe information the driver hands out.
  USBD_PIPE_INFORMATION pipe_info(uint32_t pipe) {
    Bytes out(1024);
    uint32_t info = 0;
    EXPECT_EQ(ioctl(IOCTL_USBPORT_GET_PIPE_INFO, {}, out, &info), STATUS_SUCCESS);
    // Cuts the 1024-byte buffer to the length the driver reported, so the lookup sees only bytes
    // that were returned.
    out.resize(info);
    return usbd_pipe(out, pipe);
  }
  uint32_t last_usb_status() {
    Bytes out(4);
    EXPECT_EQ(ioctl(IOCTL_USBPORT_GET_LAST_USB_STATUS, {}, out), STATUS_SUCCESS);
    return record_from<uint32_t>(out);
  }

  UsbSimDevice* card_ = nullptr;
  int handle_ = 0;
};

// The arguments fill UsbPortIsoControl in its field order.
inline Bytes iso_control(uint32_t pipe, uint32_t packet_size, uint32_t packet_count,
                         uint32_t per_request, uint32_t requests) {
  return bytes_of(UsbPortIsoControl{pipe, packet_size, packet_count, per_request, requests});
}

inline Bytes vendor_record(uint8_t request, uint16_t value, uint16_t length, bool device_to_host,
                           uint8_t data = 0) {
  // The two zeros are the reserved byte and the index, so these records always carry index 0.
  return bytes_of(UsbPortVendorRequest{request, 0, value, 0, length,
                                       static_cast<uint8_t>(device_to_host), data});
}

inline Bytes vendor_or_class_record(bool device_to_host, uint8_t type, uint8_t recipient,
                                    uint8_t request, uint16_t value = 0, uint16_t index = 0) {
  return bytes_of(UsbPortVendorOrClassRequest{static_cast<uint8_t>(device_to_host), type, recipient,
                                              0, request, 0, value, index});
}

// The first argument comes first in memory: (1, 2) gives 1, 0, 2, 0 on a little-endian machine.
inline Bytes u16_pair(uint16_t a, uint16_t b) { return bytes_of(std::array<uint16_t, 2>{a, b}); }
