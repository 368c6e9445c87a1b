/*
 * Translates between the card's property values and the widgets of the settings window. A constant
 * table gives each property its page, its get and set codes and a pair of codecs; the window walks
 * it, passes a value it has read to decode and asks encode for the value to write. The codecs keep
 * no state, so the widgets hold everything between a read and a write. Some properties share radio
 * buttons, and an encode may depend on a button that another row's decode has set. Typed numbers
 * go through one strict parser, whose failure becomes the error shown to the user.
 */
#include "gui/pcix/egen_props.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "gui/pcix/egen_win.h"
#include "gui/shell/appframe.h"
#include "platform/cardapix/vx_params.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using W = EgenWinEgen;

// The injection phase is one number: 0 is the address phase, 1025 the attribute phase and what
// lies between a data phase, so DecodePhase needs no second property to tell them apart.
constexpr uint32_t kPhaseAddress = 0, kPhaseAttribute = 1025;
constexpr uint32_t kDataFixMasterId = 262144;
// Both are indexes into kDataGenRadios and have to move with its order.
constexpr uint32_t kDataGenCounter = 2, kDataGenMixed = 3;
constexpr uint32_t kEccNone = 0, kEccSingleBit = 1, kEccDoubleBit = 2;
constexpr uint32_t kStop = 0, kSkip = 1;
constexpr int kLastDecoder = 8;
// Radio buttons by the value they stand for.
constexpr const char* kArbRadios[] = {"RButArbAlgoAuto", "RButArbAlgoConst", "RButArbAlgoIncr",
                                      "RButArbAlgoRand"};
constexpr const char* kDataGenRadios[] = {"RButDataGenTypeWalk0", "RButDataGenTypeWalk1",
                                          "RButDataGenTypeCounter", "RButDataGenTypeMixed",
                                          "RButDataGenTypeGroundBounce"};

std::string Loc(const char* kind, const char* part, const char* location) {
  return std::string(kind) + part + "Loc" + location;
}

// The first checked radio button of the list, or fallback.
template <size_t N>
uint32_t CheckedOf(W& w, const char* const (&radios)[N], uint32_t fallback) {
  for (size_t i = 0; i < N; ++i)
    if (w.Checked(radios[i])) return uint32_t(i);
  return fallback;
}

// Reads a field for the encoders. A failure leaves value alone and fills error, which makes
// WritePage stop instead of skipping the property; 12x gives: ERROR: "12x" is not a number.
bool Number(W& w, const std::string& field, bool hex, uint32_t* value, std::string* error) {
  const std::string text = w.Field(field)->QueryText();
  if (ParseFieldNumber(text, hex, value)) return true;
  *error = "ERROR: \"" + text + "\" is not a " + (hex ? "hexadecimal " : "") + "number";
  return false;
}

// ---- location of the injection pages: the kind, then the line or decoder number ----
void DecodeLocationKind(W& w, const char* part, uint32_t kind) {
  if (kind < std::size(W::kLocations)) w.Check(Loc("RBut", part, W::kLocations[kind]), true);
}
// The kind arrives as a separate property, so the number goes into each line field and the decoder
// box alike; only the widget of the checked kind is read back.
void DecodeLocationNumber(W& w, const char* part, uint32_t number) {
  for (int k = 1; k < W::kDecoderLocation; ++k)
    w.SetNumber(Loc("STEd", part, W::kLocations[k]), number);
  // Number 200 can name a block line but not a decoder, so the box falls back to entry 0 for
  // anything above 8.
  w.Box(Loc("CBox", part, "Decoder"))->SetCurrentId(number > kLastDecoder ? 0 : int(number));
}
uint32_t LocationKind(W& w, const char* part) {
  for (size_t k = 0; k < std::size(W::kLocations); ++k)
    if (w.Checked(Loc("RBut", part, W::kLocations[k]))) return uint32_t(k);
  return 0;
}
bool EncodeLocationKind(W& w, const char* part, uint32_t* value, std::string*) {
  *value = LocationKind(w, part);
  return true;
}
// Asks the radio buttons for the kind again, then reads only the widget that belongs to it. Kind 0
// injects nowhere and gives number 0; a line kind fails if its field does not parse.
bool EncodeLocationNumber(W& w, const char* part, uint32_t* value, std::string* error) {
  const uint32_t kind = LocationKind(w, part);
  if (kind == 0) {
    *value = 0;
  } else if (kind == uint32_t(W::kDecoderLocation)) {
    // A negative id is written as decoder 0 instead of wrapping to a huge unsigned value.
    const int id = w.Box(Loc("CBox", part, "Decoder"))->QueryCurrentId();
    *value = id < 0 ? 0 : uint32_t(id);
  } else {
    return Number(w, Loc("STEd", part, W::kLocations[kind]), false, value, error);
  }
  return true;
}

// ---- check boxes: checked is 1, or (the abort reactions) checked is stop ----
void DecodeCheck(W& w, const char* box, uint32_t value) { w.Check(box, value != 0); }
bool EncodeCheck(W& w, const char* box, uint32_t* value, std::string*) {
  *value = w.Checked(box) ? 1 : 0;
  return true;
}
void DecodeStop(W& w, const char* box, uint32_t value) { w.Check(box, value == kStop); }
bool EncodeStop(W& w, const char* box, uint32_t* value, std::string*) {
  *value = w.Checked(box) ? kStop : kSkip;
  return true;
}

// ---- error page ----
bool ReadableEcc(W& w) { return w.ShowEccGroup(); }
void DecodeEcc(W& w, const char*, uint32_t value) {
  w.Check(value == kEccSingleBit   ? "RButErrTypeECCSingleBit"
          : value == kEccDoubleBit ? "RButErrTypeECCDoubleBit"
                                   : "RButErrTypeECCNone",
          true);
}
bool EncodeEcc(W& w, const char*, uint32_t* value, std::string*) {
  // False with the error left empty makes WritePage pass over the property on hardware without
  // ECC, where the group is hidden.
  if (TheFrame->hw.meta[W::kMetaNoEcc]) return false;
  *value = w.Checked("RButErrTypeECCSingleBit")   ? kEccSingleBit
           : w.Checked("RButErrTypeECCDoubleBit") ? kEccDoubleBit
                                                  : kEccNone;
  return true;
}
// Value 5 checks the data button and puts 5 in the field. For address and attribute the field
// keeps its earlier text, since neither has a number.
void DecodePhase(W& w, const char* field, uint32_t value) {
  if (value == kPhaseAddress) return w.Check("RButErrPhaseAddress", true);
  if (value == kPhaseAttribute) return w.Check("RButErrPhaseAttribute", true);
  w.Check("RButErrPhaseData", true);
  w.SetNumber(field, value);
}
bool EncodePhase(W& w, const char* field, uint32_t* value, std::string* error) {
  if (w.Checked("RButErrPhaseAddress"))
    *value = kPhaseAddress;
  else if (w.Checked("RButErrPhaseAttribute"))
    *value = kPhaseAttribute;
  else
    return Number(w, field, false, value, error);
  return true;
}

// ---- interrupt page: a delay of 0 asserts that interrupt not ----
void DecodeDelay(W& w, const char* line, uint32_t value) {
  w.Check(std::string("CButIntrDelay") + line, value != 0);
  w.SetNumber(std::string("STEdIntrDelay") + line, value);
  w.Enable(std::string("STEdIntrDelay") + line, value != 0);
}
bool EncodeDelay(W& w, const char* line, uint32_t* value, std::string* error) {
  *value = 0;
  // An unchecked box ends the expression with value 0, and the disabled field is not parsed.
  return !w.Checked(std::string("CButIntrDelay") + line) ||
         Number(w, std::string("STEdIntrDelay") + line, false, value, error);
}

// ---- initiator page ----
void DecodeRepeat(W& w, const char* field, uint32_t value) {
  // One property drives two radio buttons: 0 is infinite, 7 shows as 7 times. Check is enough
  // here, as the field is enabled below; Press would make SelectIniBlk read the property once
  // more.
  w.SetNumber(field, value);
  w.Check(value != 0 ? "RButIniBlkNTimes" : "RButIniBlkInfinite", true);
  w.Enable(field, value != 0);
}
// For the repeat count this does not look at the radio buttons: SelectIniBlk puts 0 in the field
// when infinite is pressed, so the field alone carries the choice.
bool EncodeNumber(W& w, const char* field, uint32_t* value, std::string* error) {
  return Number(w, field, false, value, error);
}
void DecodeHex(W& w, const char* field, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  w.Field(field)->SetText(text);
}
bool EncodeHex(W& w, const char* field, uint32_t* value, std::string* error) {
  return Number(w, field, true, value, error);
}

// ---- arbitration page: the algorithm, then the RI and CI numbers of Const or Incr ----
void DecodeArb(W& w, const char*, uint32_t value) {
  // Press also runs SelectArb, which enables the fields of the chosen algorithm; a value past the
  // list shows as Auto.
  w.Press(value < std::size(kArbRadios) ? kArbRadios[value] : kArbRadios[0]);
}
bool EncodeArb(W& w, const char*, uint32_t* value, std::string*) {
  *value = CheckedOf(w, kArbRadios, 0);
  return true;
}
void DecodeArbCount(W& w, const char* side, uint32_t value) {
  // Const and Incr share one count per side, so both fields get it and the checked algorithm
  // decides which one is written back.
  w.SetNumber(std::string("STEdArbAlgoConst") + side, value);
  w.SetNumber(std::string("STEdArbAlgoIncr") + side, value);
}
// Auto and Rand have no count field and write 1, so a count set under Const is replaced once the
// page is written with Auto.
bool EncodeArbCount(W& w, const char* side, uint32_t* value, std::string* error) {
  *value = 1;
  if (w.Checked("RButArbAlgoConst"))
    return Number(w, std::string("STEdArbAlgoConst") + side, false, value, error);
  if (w.Checked("RButArbAlgoIncr"))
    return Number(w, std::string("STEdArbAlgoIncr") + side, false, value, error);
  return true;
}

// ---- data generator page ----
void DecodeDataGen(W& w, const char*, uint32_t value) {
  if (value < std::size(kDataGenRadios)) return w.Press(kDataGenRadios[value]);
  w.Check(kDataGenRadios[kDataGenCounter], true);
}
bool EncodeDataGen(W& w, const char*, uint32_t* value, std::string*) {
  *value = CheckedOf(w, kDataGenRadios, kDataGenCounter);
  return true;
}
void DecodeSeed(W& w, const char*, uint32_t value) {
  w.SetNumber("STEdDataGenTypeSeed", value);
  w.SetNumber("STEdDataGenTypeMixed", value);
}
// Only the two counters have an offset.
bool EncodeSeed(W& w, const char*, uint32_t* value, std::string* error) {
  const uint32_t gen = CheckedOf(w, kDataGenRadios, kDataGenCounter);
  if (gen == kDataGenCounter) return Number(w, "STEdDataGenTypeSeed", false, value, error);
  if (gen == kDataGenMixed) return Number(w, "STEdDataGenTypeMixed", false, value, error);
  // With no error text WritePage skips the seed, and the card keeps the one it has.
  return false;
}
// The property has no decode, so ReadPage passes it by, and the widgets play no part in what is
// written.
bool EncodeDataFix(W&, const char*, uint32_t* value, std::string*) {
  *value = kDataFixMasterId;
  return true;
}

// Get and set codes in pairs: generic, requester initiator, completer initiator. A row must take
// both from one pair, or it would write to another group than it reads.
constexpr vx_exeprogtype G = EXE_GEN_GET, S = EXE_GEN_SET;
constexpr vx_exeprogtype RG = EXE_RI_GEN_GET, RS = EXE_RI_GEN_SET;
constexpr vx_exeprogtype CG = EXE_CI_GEN_GET, CS = EXE_CI_GEN_SET;

// clang-format off
constexpr EgenProperty kProperties[] = {
    {0, VX_EGEN_ERR_SOURCE,   G,  S,  "Err",                  nullptr,     DecodeLocationKind,   EncodeLocationKind},
    {0, VX_EGEN_ERR_NUM,      G,  S,  "Err",                  nullptr,     DecodeLocationNumber, EncodeLocationNumber},
    {0, VX_EGEN_ERR_WRPAR,    G,  S,  "CButErrTypeWPar",      nullptr,     DecodeCheck,          EncodeCheck},
    {0, VX_EGEN_ERR_WRPAR64,  G,  S,  "CButErrTypeWPar64",    nullptr,     DecodeCheck,          EncodeCheck},
    {0, VX_EGEN_ERR_PERR,     G,  S,  "CButErrTypePERR",      nullptr,     DecodeCheck,          EncodeCheck},
    {0, VX_EGEN_ERR_SERR,     G,  S,  "CButErrTypeSERR",      nullptr,     DecodeCheck,          EncodeCheck},
    {0, VX_EGEN_ERR_ECC,      G,  S,  "PanelErrTypeECC",      ReadableEcc, DecodeEcc,            EncodeEcc},
    {0, VX_EGEN_ERR_PHASE,    G,  S,  "STEdErrPhaseData",     nullptr,     DecodePhase,          EncodePhase},
    {1, VX_EGEN_INT_SOURCE,   G,  S,  "Intr",                 nullptr,     DecodeLocationKind,   EncodeLocationKind},
    {1, VX_EGEN_INT_NUM,      G,  S,  "Intr",                 nullptr,     DecodeLocationNumber, EncodeLocationNumber},
    {1, VX_EGEN_INT_DELAYA,   G,  S,  "A",                    nullptr,     DecodeDelay,          EncodeDelay},
    {1, VX_EGEN_INT_DELAYB,   G,  S,  "B",                    nullptr,     DecodeDelay,          EncodeDelay},
    {1, VX_EGEN_INT_DELAYC,   G,  S,  "C",                    nullptr,     DecodeDelay,          EncodeDelay},
    {1, VX_EGEN_INT_DELAYD,   G,  S,  "D",                    nullptr,     DecodeDelay,          EncodeDelay},
    {2, VX_EGEN_TRIG_SOURCE,  G,  S,  "Trig",                 nullptr,     DecodeLocationKind,   EncodeLocationKind},
    {2, VX_EGEN_TRIG_NUM,     G,  S,  "Trig",                 nullptr,     DecodeLocationNumber, EncodeLocationNumber},
    {3, VX_RIGEN_REPEATBLK,   RG, RS, "STEdIniBlkNTimes",     nullptr,     DecodeRepeat,         EncodeNumber},
    {3, VX_RIGEN_IABORT,      RG, RS, "CButIniReactionMAbort", nullptr,    DecodeStop,           EncodeStop},
    {3, VX_RIGEN_TABORT,      RG, RS, "CButIniReactionTAbort", nullptr,    DecodeStop,           EncodeStop},
    {3, VX_CIGEN_MESSAGE_AD,  CG, CS, "STEdIniCompletionMsg", nullptr,     DecodeHex,            EncodeHex},
    {4, VX_EGEN_ARB,          G,  S,  "PanelArbAlgo",         nullptr,     DecodeArb,            EncodeArb},
    {4, VX_EGEN_ARBRI,        G,  S,  "RI",                   nullptr,     DecodeArbCount,       EncodeArbCount},
    {4, VX_EGEN_ARBCI,        G,  S,  "CI",                   nullptr,     DecodeArbCount,       EncodeArbCount},
    {5, VX_EGEN_DATAGEN,      G,  S,  "PanelDataGenType",     nullptr,     DecodeDataGen,        EncodeDataGen},
    {5, VX_EGEN_DATASEED,     G,  S,  "PanelDataGenType",     nullptr,     DecodeSeed,           EncodeSeed},
    {5, VX_EGEN_DATAFIX,      G,  S,  "PanelDataGenType",     nullptr,     nullptr,              EncodeDataFix},
};
// clang-format on

}  // namespace

std::span<const EgenProperty> EgenProperties() { return kProperties; }

// Accepts one unsigned 32-bit number with blanks around it and sets value on success only. With
// hex, "ff" and "0xff" both give 255, since strtoull takes the prefix for base 16.
bool ParseFieldNumber(const std::string& text, bool hex, uint32_t* value) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  // Turns away empty text and a sign, which strtoull would let through. Decimal "a5" passes this
  // test but fails below, because strtoull consumes nothing and end still points at the a.
  if (!std::isxdigit(static_cast<unsigned char>(*begin))) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would be
  // mistaken for this one.
  errno = 0;
  const unsigned long long n = std::strtoull(begin, &end, hex ? 16 : 10);
  while (*end == ' ') ++end;
  // Catches a number too big for strtoull, text left after it as in "12 3", and one like
  // 4294967296 that fits 64 bits but not 32.
  if (errno || *end || n > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(n);
  return true;
}
