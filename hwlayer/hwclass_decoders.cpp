// Task switches of the target decoders: their properties, value names,
// lists and the completer's split conditions.
#include <strings.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

const char kListTooLong[] = "The list does not fit the text buffer.";
const char kNotANumber[] = "The value is not a number.";
// Room that DEC_PROPGET assumes in the caller's buffer. The longest plain number, "ffffffff\h",
// takes 11 bytes with its terminator.
constexpr uint32_t kValueNameRoom = 16;

// A number with an optional radix suffix ("\h", "/h", "\b", "/b"), a leading "0x", or decimal; the
// whole text must be the number and fit 32 bits.
const char* number_value(const char* text, uint32_t& value) {
  // Base 0 lets strtoull pick the radix from the prefix: "0x10" gives 16, "10" gives ten and
  // "010", read as octal, gives 8.
  int base = 0;
  std::string digits = text;
  for (const char* suffix : {"\\h", "/h", "\\b", "/b"}) {
    // The size test keeps a bare suffix from being stripped to nothing; "\h" alone stays whole and
    // fails as a number. "1F\h" becomes "1F" in base 16, so 31, and "101/b" becomes "101" in base
    // 2, so 5.
    if (digits.size() > 2 && digits.ends_with(suffix)) {
      base = suffix[1] == 'h' ? 16 : 2;
      digits.resize(digits.size() - 2);
      break;
    }
  }
  char* end = nullptr;
  // strtoull sets errno only on failure, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  const unsigned long long number = std::strtoull(digits.c_str(), &end, base);
  // Empty text needs its own test, because strtoull then stops at the terminator and *end looks
  // like success. The last test catches what fits 64 bits but not 32, such as "100000000\h". The
  // value is left untouched on refusal.
  if (digits.empty() || *end || errno == ERANGE || number > UINT32_MAX) return kNotANumber;
  value = static_cast<uint32_t>(number);
  return nullptr;
}

}  // namespace

// Writes the entry count in hex, then one "longname,shortname" pair for each entry, as in
// "2\h;First,F;Second,S". It uses handle_ as it is, so the caller must have opened the connection.
// *empty is set only when the lookup succeeds, so callers start it at false; an empty group leaves
// text_out untouched.
ErrorClass Hwclass::decoder_list(vx_paramtype group, char* text_out, bool* empty) {
  ErrorClass err(handle_);
  const vx_generic_infotype* info = nullptr;
  const vx_param_infotype* params = nullptr;
  err = VornXInfoGet(handle_, group, &info, &params);
  if (err.Error()) return err.unbound();
  *empty = !info || !params || info->count == 0;
  if (*empty) return err.unbound();
  char count[16];
  std::snprintf(count, sizeof count, "%x\\h", info->count);
  std::string list = count;
  for (uint32_t i = 0; i < info->count; ++i)
    list += std::string(";") + params[i].longname + "," + params[i].shortname;
  // A list of exactly HW_DEC_TEXT_SIZE characters is refused too, since the terminator needs the
  // last byte.
  if (list.size() >= HW_DEC_TEXT_SIZE) return text_error(kListTooLong);
  std::snprintf(text_out, HW_DEC_TEXT_SIZE, "%s", list.c_str());
  return err.unbound();
}

ErrorClass Hwclass::TDecoderControl(vx_decprogtype task, vx_dectype decoder, vx_decproptype prop,
                                    const char* text_in, char* text_out) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int t = static_cast<int>(task);
  // The range test relies on the numeric order of the enumerators from DEC_INFO to
  // DEC_PROPINFO_MINMAX; a new task placed between them would demand text_out as well.
  const bool writes_text = t == DEC_PROPGET || (t >= DEC_INFO && t <= DEC_PROPINFO_MINMAX) ||
                           t == DEC_CHECKMATCH || t == DEC_SPLITGET;
  if ((writes_text && !text_out) || ((t == DEC_PROPSET || t == DEC_SPLITSET) && !text_in))
    return text_error(kNoAddress);
  const int h = handle_;
  const vx_param_infotype* desc = nullptr;
  uint32_t value = 0;
  switch (t) {
    case DEC_PROPSET:
      // The description comes first because it decides how the text is read: through the
      // property's value names if it has them, otherwise as a number. Nothing is set when the text
      // is refused.
      err = VornXTDecoderInfo(h, decoder, prop, &desc);
      if (err.Error()) break;
      // Addresses and resource sizes have no value names: their text is the number.
      if (!desc->valuenames) {
        if (const char* refused = number_value(text_in, value)) return text_error(refused);
      } else if (vx_errtype rc = VornXParamString2Value(desc->valuenames, text_in, &value)) {
        return generic(rc);
      }
      err = VornXTDecoderSet(h, decoder, prop, value);
      break;
    case DEC_PROPGET:
      err = VornXTDecoderGet(h, decoder, prop, &value);
      if (!err.Error()) err = VornXTDecoderInfo(h, decoder, prop, &desc);
      if (err.Error()) break;
      if (!desc->valuenames) {
        std::snprintf(text_out, kValueNameRoom, "%" PRIx32 "\\h", value);
        break;
      }
      return generic(VornXParamValue2String(desc->valuenames, value, text_out, kValueNameRoom));
    case DEC_INFO: {
      bool empty = false;
      err = decoder_list(VX_PARAM_DECODERS, text_out, &empty);
      if (err.Error() || !empty) break;
      // Reached only when the decoder list was read without error but is empty. The answer is then
      // the property list of the given decoder, as for DEC_DECINFO.
      [[fallthrough]];
    }
    case DEC_DECINFO: {
      // The decoder is looked up by its identifier, not its position, and the groupbits of its
      // entry name the parameter group that holds its properties.
      err = VornXParamInfoGet(h, VX_PARAM_DECODERS, decoder, &desc, VX_ID_SEARCH);
      bool empty = false;
      if (!err.Error())
        err = decoder_list(static_cast<vx_paramtype>(desc->groupbits), text_out, &empty);
      break;
    }
    case DEC_PROPINFO_LIST:
    case DEC_PROPINFO_MINMAX:
      err = VornXTDecoderInfo(h, decoder, prop, &desc);
      if (!err.Error()) err = VornXBoardGet(h, VX_BOARD_RESPECTBIOS, &value);
      if (err.Error()) break;
      if (t == DEC_PROPINFO_LIST) {
        return generic(VornXParamValueListGet(desc, desc->min, desc->max, ";", text_out));
      } else {
        // The card's figures are 32-bit longs.
        std::snprintf(text_out, HW_DEC_TEXT_SIZE, "%ld,%ld", long{static_cast<int32_t>(desc->min)},
                      long{static_cast<int32_t>(desc->max)});
      }
      break;
    case DEC_PROG:
      err = VornXCTProg(h);
      break;
    case DEC_PROGPU:
      // Each step runs only if the one before succeeded, so the first failure is the one reported.
      err = VornXPUProg(h);
      if (!err.Error()) err = VornXAllDefaultSet(h);
      if (!err.Error()) err = VornXBoardInit(h, 1);
      break;
    case DEC_READ:
      err = VornXCTRead(h, 0);
      break;
    case DEC_CHECKMATCH: {
      uint32_t mismatch = 0;
      err = VornXTDecoderCheck(h, &mismatch);
      if (!err.Error() && mismatch) err = VornXTConfigCheck(h, &mismatch);
      if (!err.Error()) std::snprintf(text_out, HW_DEC_TEXT_SIZE, "%d", mismatch ? 1 : 0);
      break;
    }
    case DEC_SPLITSET:
    case DEC_SPLITGET:
      return split_condition(task, decoder, text_in, text_out);
    default:
      break;
  }
  return err.unbound();
}

// One split condition serves two neighbouring decoders. Setting turns yes/on or no/off, in either
// letter case, into a fixed group of condition values; reading compares the card's values with
// those same groups. Other text sets nothing. The caller has already checked the text pointer that
// the task needs.
ErrorClass Hwclass::split_condition(vx_decprogtype task, vx_dectype decoder, const char* text_in,
                                    char* text_out) {
  ErrorClass err(handle_);
  const int h = handle_;
  // Decoders 4 and 5 both give condition 2, whose dec_bits are 3 << 4 = 0x30, one bit for each
  // decoder of the pair.
  const uint32_t n = static_cast<uint32_t>(decoder) / 2;
  // Conditions past the card's are refused by the library; keep the shift defined.
  const uint32_t dec_bits = n < 16 ? 3u << (2 * n) : 0;
  constexpr uint32_t kAllCommands = 0x4D4D;
  if (task == DEC_SPLITSET) {
    const bool on = strcasecmp(text_in, "yes") == 0 || strcasecmp(text_in, "on") == 0;
    const bool off = strcasecmp(text_in, "no") == 0 || strcasecmp(text_in, "off") == 0;
    if (on) {
      // The defaults go first, since set later they could undo the values chosen here.
      err = VornXCTSplitCondDefaultSet(h, n);
      if (!err.Error()) err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_CMDS, kAllCommands);
      if (!err.Error()) err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_ADDRMASK_HI, 0);
      if (!err.Error()) err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_ADDRMASK_LO, 0);
      if (!err.Error()) err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_DEC, dec_bits);
    } else if (off) {
      VornXCTSplitCondDefaultSet(h, n);
      err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_CMDS, 0);
      if (!err.Error()) err = VornXCTSplitCondSet(h, n, VX_CTSPLIT_DEC, dec_bits);
    }
    return err.unbound();
  }
  uint32_t mask_lo = 0, mask_hi = 0, cmds = 0, decs = 0;
  err = VornXCTSplitCondGet(h, n, VX_CTSPLIT_ADDRMASK_LO, &mask_lo);
  if (!err.Error()) err = VornXCTSplitCondGet(h, n, VX_CTSPLIT_ADDRMASK_HI, &mask_hi);
  if (err.Error() || mask_lo || mask_hi) return err.unbound();
  err = VornXCTSplitCondGet(h, n, VX_CTSPLIT_CMDS, &cmds);
  if (!err.Error()) err = VornXCTSplitCondGet(h, n, VX_CTSPLIT_DEC, &decs);
  if (err.Error()) return err.unbound();
  // "On" and "Off" need exactly the decoder bits and commands that DEC_SPLITSET writes, so a
  // change to the values there must be matched here or the answer turns into "Custom".
  const char* answer = "Custom";
  if (decs == dec_bits && cmds == kAllCommands)
    answer = "On";
  else if (decs == dec_bits && cmds == 0)
    answer = "Off";
  std::snprintf(text_out, HW_DEC_TEXT_SIZE, "%s", answer);
  return err.unbound();
}
