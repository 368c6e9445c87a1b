/*
 * Puts the two card function libraries behind one interface, so that the agent can treat both bus
 * kinds alike. The methods hand their arguments straight to the matching library call, pass output
 * references on as pointers and return the library's code unchanged. The classes hold no state,
 * and one shared object of each is handed out by reference.
 */
#include "agent/cardlibrary.h"

#include "platform/cardapia/b_mailbox.h"
#include "platform/cardapix/cardapix.h"

namespace fsiagent {

namespace {

class Classic : public CardLibrary {
 public:
  int dev_identifier_get(uint32_t vendor, uint32_t device, uint32_t index,
                         uint32_t& devid) override {
    return VornDevIdentifierGet(vendor, device, index, &devid);
  }
  int mailbox_send(uint32_t devid, uint32_t word, uint32_t& taken) override {
    return VornPCICfgMailboxSendRegWrite(devid, word, &taken);
  }
  int mailbox_receive(uint32_t devid, uint32_t& word, uint32_t& present) override {
    return VornPCICfgMailboxReceiveRegRead(devid, &word, &present);
  }
  int config_dword(uint32_t devid, uint32_t offset, uint32_t& value) override {
    return VornGenericPCIDWGet(devid, offset, &value);
  }
  // Each library has its own constant for this, so a caller has to ask the library it searched.
  int no_further_card() const override { return B_ERR_NO_FURTHER_CARD; }
};

class PciX : public CardLibrary {
 public:
  int dev_identifier_get(uint32_t vendor, uint32_t device, uint32_t index,
                         uint32_t& devid) override {
    return VornXDevIdentifierGet(vendor, device, index, &devid);
  }
  int mailbox_send(uint32_t devid, uint32_t word, uint32_t& taken) override {
    return VornXPCICfgMailboxSendRegWrite(devid, word, &taken);
  }
  int mailbox_receive(uint32_t devid, uint32_t& word, uint32_t& present) override {
    return VornXPCICfgMailboxReceiveRegRead(devid, &word, &present);
  }
  int config_dword(uint32_t devid, uint32_t offset, uint32_t& value) override {
    return VornXGenericPCIDWGet(devid, offset, &value);
  }
  int no_further_card() const override { return VX_ERR_NO_FURTHER_CARD; }
};

}  // namespace

CardLibrary& classic_library() {
  // Built on the first call and kept until the program ends, so callers may hold on to its
  // address.
  static Classic library;
  return library;
}

CardLibrary& pcix_library() {
  static PciX library;
  return library;
}

}  // namespace fsiagent
