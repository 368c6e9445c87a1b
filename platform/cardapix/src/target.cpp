// Target side: decoders, configuration registers, split conditions.
#include "platform/cardapix/src/settings.h"
#include "platform/cardapix/tables/table.h"

namespace s = cardapix::settings;

namespace {

constexpr uint32_t kValue = cardapix::kConfRegValue, kMask = cardapix::kConfRegMask;
constexpr uint32_t kConfSpace = 0x100;

// The groups that VornXCTProg and VornXCTRead handle together. The configuration registers are not
// among them; they have VornXTConfigProg and VornXTConfigRead.
constexpr s::Groups kCompleterTarget = {VX_PARAM_CTGEN, VX_PARAM_CTBEH, VX_PARAM_DECPROP,
                                        VX_PARAM_CTSPLIT};

// Register line of a byte offset; an offset that names no register gets a
// line past the group, which the settings model refuses.
uint32_t reg_line(uint32_t offset) {
  return offset % 4 == 0 && offset < kConfSpace ? offset / 4 : kConfSpace;
}

// Value and mask of a register are two properties of the same line: prop picks between them, and
// copy picks whether the library's or the card's copy is meant. The offset needs no check here,
// because a bad one becomes a line that the settings model refuses.
vx_errtype conf_set(const char* fn, int h, uint32_t offset, uint32_t prop, uint32_t value,
                    s::Copy copy) {
  return s::set(fn, VX_PARAM_CONFREG, h, reg_line(offset), prop, value, copy);
}

// Counterpart of conf_set, with the same mapping of offsets and the same choice of property and
// copy.
vx_errtype conf_get(const char* fn, int h, uint32_t offset, uint32_t prop, uint32_t* value,
                    s::Copy copy) {
  return s::get(fn, VX_PARAM_CONFREG, h, reg_line(offset), prop, value, copy);
}

// A value nobody set: what the descriptor gives.
vx_errtype conf_default(const char* fn, int h, uint32_t offset, uint32_t prop, uint32_t* value) {
  // Works inside on_card, which supplies the card for the handle, instead of going through get.
  // default_value hands back a plain number and no error code, so the address and the offset have
  // to be checked first.
  return cardapix::on_card(
      fn, h,
      [&](cardapix::Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
        // reg_line answers kConfSpace only for an offset that names no register, so this one test
        // covers both unaligned and too large offsets.
        if (reg_line(offset) == kConfSpace)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "No configuration register at offset " + std::to_string(offset));
        *value = s::default_value(c, VX_PARAM_CONFREG, reg_line(offset), prop);
        return VX_OK;
      },
      offset, value);
}

}  // namespace

// The decoder serves as the line number within the decoder group, and prop selects the figure on
// that line.
vx_errtype VornXTDecoderSet(int h, vx_dectype dec, vx_decproptype prop, uint32_t value) {
  return s::set("VornXTDecoderSet", VX_PARAM_DECPROP, h, dec, prop, value);
}

vx_errtype VornXTDecoderGet(int h, vx_dectype dec, vx_decproptype prop, uint32_t* value) {
  return s::get("VornXTDecoderGet", VX_PARAM_DECPROP, h, dec, prop, value);
}

// Resets the whole decoder group; there is no argument to pick a single decoder.
vx_errtype VornXTDecoderDefaultSet(int h) {
  return s::defaults("VornXTDecoderDefaultSet", h, {VX_PARAM_DECPROP});
}

// Sets nine properties of one decoder by nine separate calls in the order of the table. The first
// refusal ends the loop and its code is returned; properties set before it keep their new values,
// so a failed call can leave the decoder partly changed.
vx_errtype VornXTDecoderAllSet(int h, vx_dectype dec, uint32_t location, uint32_t size,
                               uint32_t prefetch, uint32_t baselo, uint32_t basehi,
                               uint32_t resource, uint32_t resbase, uint32_t ressize,
                               uint32_t compare) {
  const std::pair<vx_decproptype, uint32_t> values[] = {
      {VX_DECP_LOCATION, location}, {VX_DECP_SIZE, size},          {VX_DECP_PREFETCH, prefetch},
      {VX_DECP_BASEADDR, baselo},   {VX_DECP_BASEADDR_HI, basehi}, {VX_DECP_RESOURCE, resource},
      {VX_DECP_RESBASE, resbase},   {VX_DECP_RESSIZE, ressize},    {VX_DECP_COMPARE, compare}};
  for (const auto& [prop, value] : values)
    if (vx_errtype rc = s::set("VornXTDecoderAllSet", VX_PARAM_DECPROP, h, dec, prop, value))
      return rc;
  return VX_OK;
}

vx_errtype VornXTDecoderProg(int h) { return s::prog("VornXTDecoderProg", h, {VX_PARAM_DECPROP}); }

vx_errtype VornXTDecoderRead(int h) { return s::read("VornXTDecoderRead", h, {VX_PARAM_DECPROP}); }

vx_errtype VornXTDecoderCheck(int h, uint32_t* result) {
  return s::check("VornXTDecoderCheck", h, {VX_PARAM_DECPROP}, result);
}

// Works on the library's copy of the register; VornXConfRegWrite takes the same arguments for the
// card's copy.
vx_errtype VornXConfRegSet(int h, uint32_t offset, uint32_t value) {
  return conf_set("VornXConfRegSet", h, offset, kValue, value, s::Copy::kLibrary);
}

vx_errtype VornXConfRegGet(int h, uint32_t offset, uint32_t* value) {
  return conf_get("VornXConfRegGet", h, offset, kValue, value, s::Copy::kLibrary);
}

// The mask shares the register's line with the value, so the same offset addresses both.
vx_errtype VornXConfRegMaskSet(int h, uint32_t offset, uint32_t mask) {
  return conf_set("VornXConfRegMaskSet", h, offset, kMask, mask, s::Copy::kLibrary);
}

vx_errtype VornXConfRegMaskGet(int h, uint32_t offset, uint32_t* mask) {
  return conf_get("VornXConfRegMaskGet", h, offset, kMask, mask, s::Copy::kLibrary);
}

// Answers the descriptor's figure whatever has been set since; neither the library's nor the
// card's copy is consulted.
vx_errtype VornXConfRegDefaultGet(int h, uint32_t offset, uint32_t* value) {
  return conf_default("VornXConfRegDefaultGet", h, offset, kValue, value);
}

vx_errtype VornXConfRegMaskDefaultGet(int h, uint32_t offset, uint32_t* mask) {
  return conf_default("VornXConfRegMaskDefaultGet", h, offset, kMask, mask);
}

// The Write and Read calls name the card's copy directly, one register at a time, where
// VornXTConfigProg and VornXTConfigRead take the whole group.
vx_errtype VornXConfRegWrite(int h, uint32_t offset, uint32_t value) {
  return conf_set("VornXConfRegWrite", h, offset, kValue, value, s::Copy::kCard);
}

vx_errtype VornXConfRegRead(int h, uint32_t offset, uint32_t* value) {
  return conf_get("VornXConfRegRead", h, offset, kValue, value, s::Copy::kCard);
}

vx_errtype VornXConfRegMaskWrite(int h, uint32_t offset, uint32_t mask) {
  return conf_set("VornXConfRegMaskWrite", h, offset, kMask, mask, s::Copy::kCard);
}

// Reads the mask from the card's copy; VornXConfRegMaskGet answers the library's, and the two can
// differ.
vx_errtype VornXConfRegMaskRead(int h, uint32_t offset, uint32_t* mask) {
  return conf_get("VornXConfRegMaskRead", h, offset, kMask, mask, s::Copy::kCard);
}

vx_errtype VornXTConfigProg(int h) { return s::prog("VornXTConfigProg", h, {VX_PARAM_CONFREG}); }

vx_errtype VornXTConfigRead(int h) { return s::read("VornXTConfigRead", h, {VX_PARAM_CONFREG}); }

vx_errtype VornXTConfigCheck(int h, uint32_t* result) {
  return s::check("VornXTConfigCheck", h, {VX_PARAM_CONFREG}, result);
}

// The condition number is the line, passed on without a range check at this level.
vx_errtype VornXCTSplitCondSet(int h, uint32_t cond, vx_ctsplittype prop, uint32_t value) {
  return s::set("VornXCTSplitCondSet", VX_PARAM_CTSPLIT, h, cond, prop, value);
}

vx_errtype VornXCTSplitCondGet(int h, uint32_t cond, vx_ctsplittype prop, uint32_t* value) {
  return s::get("VornXCTSplitCondGet", VX_PARAM_CTSPLIT, h, cond, prop, value);
}

// Resets one condition and leaves the others as they are, unlike VornXTDecoderDefaultSet, which
// resets its whole group.
vx_errtype VornXCTSplitCondDefaultSet(int h, uint32_t cond) {
  return s::line_default("VornXCTSplitCondDefaultSet", VX_PARAM_CTSPLIT, h, cond);
}

vx_errtype VornXCTSplitCondProg(int h) {
  return s::prog("VornXCTSplitCondProg", h, {VX_PARAM_CTSPLIT});
}

vx_errtype VornXCTSplitCondRead(int h) {
  return s::read("VornXCTSplitCondRead", h, {VX_PARAM_CTSPLIT});
}

// Includes the decoders and split conditions, so separate calls to VornXTDecoderProg and
// VornXCTSplitCondProg are not needed as well.
vx_errtype VornXCTProg(int h) { return s::prog("VornXCTProg", h, kCompleterTarget); }

vx_errtype VornXCTRead(int h, uint32_t option) {
  return s::read("VornXCTRead", h, kCompleterTarget, option);
}

// Takes both halves of the base address from the card's copy. Both addresses are tested before
// either is written, so a null one leaves the other untouched.
vx_errtype VornXTDecoderAddrRead(int h, vx_dectype dec, uint32_t* addr, uint32_t* addr_hi) {
  return cardapix::on_card(
      "VornXTDecoderAddrRead", h,
      [&](cardapix::Card& c) {
        if (!addr || !addr_hi)
          return c.fail(VX_ERR_NULL_POINTER, "VornXTDecoderAddrRead: null address");
        *addr = s::card_value(c, VX_PARAM_DECPROP, dec, VX_DECP_BASEADDR);
        *addr_hi = s::card_value(c, VX_PARAM_DECPROP, dec, VX_DECP_BASEADDR_HI);
        return VX_OK;
      },
      dec, addr, addr_hi);
}
