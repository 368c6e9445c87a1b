// vorn2's target decoders: the classic card's standard decoders between the card and the card
// settings ("Target.Decoder.std<n>.<property>", their count in "Target.Decoder.std.Number").
// The card has no configuration-space or expansion-ROM decoder of its own.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "hwlayer/hwclass_errors.h"
#include "session/classic/card_access.h"
#include "session/vornclass.h"

namespace {

struct DecoderProp {
  const char* name;
  b_decproptype prop;
  bool listed;  // named in the upload_check answer (the high base half goes with "base")
};
// The order matters twice: a download sets the properties in this order, and upload_check names
// them in it.
constexpr DecoderProp kProps[] = {
    {"size", B_DEC_SIZE, true},           {"base", B_DEC_BASEADDR, true},
    {"basehi", B_DEC_BASEADDR_HI, false}, {"loc", B_DEC_LOCATION, true},
    {"prefetch", B_DEC_PREFETCH, true},   {"ressize", B_DEC_RESSIZE, true},
};
// Location values by their number; the gaps are none.
constexpr const char* kLocations[] = {"space32", "io", nullptr, nullptr, "space64"};
// Sizes are exponents of two, so 12 below stands for 2^12 = 4096 bytes.
constexpr uint32_t kLargestSize = 63;  // 2^63 bytes
constexpr uint32_t kEnabledSize = 12;  // 4 Kbyte
// Left open at the end because the decoder count is appended when the message is built.
const char kNoDecoder[] = "Unknown decoder: the card has std1 to std";
const char kNoProperty[] = "Unknown decoder property";

const DecoderProp* prop_named(const char* name) {
  for (const DecoderProp& p : kProps)
    if (name && strcasecmp(name, p.name) == 0) return &p;
  return nullptr;
}

// Gives the text form that value_of reads back: base 4096 becomes "0x00001000", location 4
// "space64", and a location without a name, such as 2, its plain number.
std::string value_text(b_decproptype prop, uint32_t value) {
  if (prop == B_DEC_LOCATION && value < std::size(kLocations) && kLocations[value])
    return kLocations[value];
  char text[16];
  std::snprintf(text, sizeof text,
                prop == B_DEC_BASEADDR || prop == B_DEC_BASEADDR_HI ? "0x%08X" : "%u", value);
  return text;
}

// Base 0 lets strtoul take decimal, 0x and leading-zero octal text; a location that matches no
// name is read as a number too, and text without digits gives 0.
uint32_t value_of(b_decproptype prop, const char* text) {
  if (!text) return 0;
  if (prop == B_DEC_LOCATION)
    for (uint32_t v = 0; v < std::size(kLocations); ++v)
      if (kLocations[v] && strcasecmp(text, kLocations[v]) == 0) return v;
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

std::string key(uint32_t decoder, const char* prop) {
  return "Target.Decoder.std" + std::to_string(decoder) + "." + prop;
}

// The card's decoder count.
b_errtype decoder_count(int h, uint32_t* count) {
  const b_generic_infotype* info = nullptr;
  const b_errtype rc = VornGenInfoGet(h, B_PARAM_DECODER, &info);
  *count = rc == B_OK && info ? info->count : 0;
  return rc;
}

// The decoder a designation ("std<n>", "std" for the first) names, or 0.
uint32_t decoder_of(const char* designation, uint32_t count) {
  // With three decoders "std" gives 1, "STD2" gives 2, and "std0" or "std4" gives 0, which callers
  // treat as no decoder since numbering starts at 1.
  if (!designation || strncasecmp(designation, "std", 3) != 0) return 0;
  const char* digits = designation + 3;
  const uint32_t n = *digits ? static_cast<uint32_t>(std::strtoul(digits, nullptr, 10)) : 1;
  return n >= 1 && n <= count ? n : 0;
}

}  // namespace

// The sizes the decoder window offers (2^1 .. 2^63 bytes) and the one enabling a decoder gives.
void Vornclass::size_limits(uint32_t decoder, const char* prop) {
  SetVrnProp((key(decoder, prop) + ".MinVal").c_str(), "1");
  SetVrnProp((key(decoder, prop) + ".MaxVal").c_str(), std::to_string(kLargestSize).c_str());
  SetVrnProp((key(decoder, prop) + ".Default").c_str(), std::to_string(kEnabledSize).c_str());
}

// Returns null on success or an error text; results go through answer, which points into
// decoder_text_ and so holds only until the next call.
const char* Vornclass::decoder_control(const char* task, const char* decoder, const char* prop,
                                       const char** answer) {
  decoder_text_[0] = '\0';
  if (answer) *answer = decoder_text_;
  auto is = [&](const char* name) { return task && strcasecmp(task, name) == 0; };
  if (is("GETVRNPROP")) {
    const std::string setting =
        std::string("Target.Decoder.") + (decoder ? decoder : "") + "." + (prop ? prop : "");
    return GetVrnProp(setting.c_str(), answer);
  }
  const bool known = is("download_hw") || is("download_pu") || is("upload_hw") ||
                     is("upload_check") || is("GETPROP") || is("GETPROPLIST");
  if (!known) return kIllegalDecoderTask;
  // The lambda can return only a card code, so a bad decoder or property name leaves its message
  // in why and reports B_OK.
  std::string out, why;
  const char* text = session_text(on_card(*hw_, [&](int h) {
    uint32_t count = 0;
    b_errtype rc = decoder_count(h, &count);
    if (rc != B_OK) return rc;
    if (is("GETPROP") || is("GETPROPLIST")) {
      const uint32_t n = decoder_of(decoder, count);
      const DecoderProp* p = prop_named(prop);
      if (!n || !p) {
        why = !n ? kNoDecoder + std::to_string(count) : kNoProperty;
        return B_OK;
      }
      // Choices are joined by semicolons, as in "space32;io;space64"; base, basehi and prefetch
      // have no list and give empty text.
      if (is("GETPROPLIST")) {
        auto add = [&](const std::string& v) { out += (out.empty() ? "" : ";") + v; };
        if (p->prop == B_DEC_LOCATION) {
          for (const char* location : kLocations)
            if (location) add(location);
        } else if (p->prop == B_DEC_SIZE || p->prop == B_DEC_RESSIZE) {
          for (uint32_t v = 0; v <= kLargestSize; ++v) add(std::to_string(v));
        }
        return B_OK;
      }
      uint32_t value = 0;
      rc = VornTargetDecoderRead(h, n);
      if (rc == B_OK) rc = VornTargetDecoderPropGet(h, n, p->prop, &value);
      out = value_text(p->prop, value);
      return rc;
    }
    if (is("upload_hw")) SetVrnProp("Target.Decoder.std.Number", std::to_string(count).c_str());
    bool mismatch = false;
    // Builds "std1,size,base,loc,prefetch,ressize.std2,..." while it transfers, and stops at the
    // first card error.
    for (uint32_t n = 1; rc == B_OK && n <= count; ++n) {
      rc = VornTargetDecoderRead(h, n);
      const bool download = is("download_hw") || is("download_pu");
      if (!out.empty()) out += '.';
      out += "std" + std::to_string(n);
      for (const DecoderProp& p : kProps) {
        if (rc != B_OK) break;
        const char* setting = nullptr;
        GetVrnProp(key(n, p.name).c_str(), &setting);
        // An unset or empty setting is not written on download and cannot cause a mismatch.
        const bool held = setting && *setting;
        uint32_t card = 0;
        if (download && held)
          rc = VornTargetDecoderPropSet(h, n, p.prop, value_of(p.prop, setting));
        // Reads back even after a set, so the comparison below uses what the card now holds.
        if (rc == B_OK) rc = VornTargetDecoderPropGet(h, n, p.prop, &card);
        if (rc != B_OK) break;
        if (is("upload_hw")) {
          SetVrnProp(key(n, p.name).c_str(), value_text(p.prop, card).c_str());
          if (p.prop == B_DEC_SIZE || p.prop == B_DEC_RESSIZE) size_limits(n, p.name);
        }
        // Numbers are compared, not texts, so "0x1000" and "4096" agree; basehi counts here
        // although the answer does not list it.
        if (held && value_of(p.prop, setting) != card) mismatch = true;
        if (p.listed) out += std::string(",") + p.name;
      }
      // Programmed once per decoder, after its properties have all been set without error.
      if (rc == B_OK && download) rc = VornTargetDecoderProg(h, n);
    }
    // download_pu differs from download_hw only in this store, reached when every decoder
    // succeeded.
    if (rc == B_OK && is("download_pu")) rc = VornAllPropStore(h);
    if (mismatch) out += ".Mismatch";
    return rc;
  }));
  // A card error takes precedence over why, and either one leaves decoder_text_ empty.
  if (text) return text;
  if (!why.empty()) return session_text(text_error(why.c_str()));
  if (is("upload_check") || is("GETPROP") || is("GETPROPLIST"))
    std::snprintf(decoder_text_, sizeof decoder_text_, "%s", out.c_str());
  return nullptr;
}
