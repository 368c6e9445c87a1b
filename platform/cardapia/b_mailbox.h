// Classic cards named by their PCI location (bus << 8 | device << 3 |
// function), without a handle, as the system-under-test agent reaches them:
// device search, configuration-space mailbox, configuration dwords.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// The device search found no further card of the model.
constexpr b_errtype B_ERR_NO_FURTHER_CARD = static_cast<b_errtype>(57);

// The index-th card (from 0) with the vendor and device id.
b_errtype VornDevIdentifierGet(uint32_t vendor, uint32_t device, uint32_t index, uint32_t* devid);
// Offers a word to the card's mailbox; *taken 1 when the card accepted it.
b_errtype VornPCICfgMailboxSendRegWrite(uint32_t devid, uint32_t word, uint32_t* taken);
// *present 1 when the card had a word waiting, which is then in *word.
b_errtype VornPCICfgMailboxReceiveRegRead(uint32_t devid, uint32_t* word, uint32_t* present);
// One configuration dword of the card; the offset is dword-aligned, below 256.
b_errtype VornGenericPCIDWGet(uint32_t devid, uint32_t offset, uint32_t* value);
