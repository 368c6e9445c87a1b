// Isochronous transfers: one whole transfer that the control request waits
// for, and streams that keep requests in flight and collect what they bring
// into two rings (packet data and packet descriptors) for user mode to read.
#pragma once

#include "usbdriver/devext.h"
#include "usbdriver/usbport.h"

// One transfer of packet_count packets into or out of buffer: the data,
// then a 12-byte descriptor per packet.
NTSTATUS iso_transfer(DeviceExtension& dev, const UsbPortIsoControl& control, uint8_t* buffer,
                      uint32_t length);

// One stream per device: a second start while one runs answers
// STATUS_DEVICE_BUSY. The stream holds a pending-request reference until
// its last request has ended, so that removal waits for it.
NTSTATUS iso_stream_start(DeviceExtension& dev, const UsbPortIsoControl& control);
// Each request ends at its next completion.
void iso_stream_stop(DeviceExtension& dev);
// Buffered data into out, its descriptors right behind it.
NTSTATUS iso_stream_read(DeviceExtension& dev, const UsbPortIsoControl& control, uint8_t* out,
                         uint32_t length, uintptr_t* delivered);
