// The card commands of the classic cards: one catalogue over the classic
// card library, run by the shared catalogue engine. The commands of the
// power-up sequence name units (target decoders, stored properties) that
// the classic card library does not offer; they check their parameters and
// then answer so.
#include "cmdlang/card_dispatch.h"
#include "cmdlang/catalogue.h"
#include "hwlayer/classic/classic_binding.h"
#include "platform/cardapia/cardapia.h"

namespace {

// clang-format off
constexpr ValueEntry kVersions[] = {
    {"B_VER_PRODUCT", "product", B_VER_PRODUCT}, {"B_VER_SERIAL", "serial", B_VER_SERIAL},
    {"B_VER_FIRMWARE", "firmware", B_VER_FIRMWARE}, {"B_VER_CARDAPI", "cardapi", B_VER_CARDAPI},
};
// For "sysinfoget prop=width" the word width selects B_SINFO_BUSWIDTH, and the card's answer is
// printed in decimal, such as 64.
constexpr ValueEntry kSystemInfo[] = {
    {"B_SINFO_BUSSPEED", "speed", B_SINFO_BUSSPEED}, {"B_SINFO_BUSWIDTH", "width", B_SINFO_BUSWIDTH},
};
// Serves both trcprpset and trcprpget, so what can be set can be read back under the same word.
constexpr ValueEntry kTraceProps[] = {
    {"B_TRC_PERFANALYZER_MODE", "perfmode", B_TRC_PERFANALYZER_MODE},
    {"B_TRC_TRIG_HISTORY", "history", B_TRC_TRIG_HISTORY},
};
// Kept apart from kTraceProps because these are read through the status call; no command in the
// table sets them.
constexpr ValueEntry kTraceStatus[] = {
    {"B_TRC_STAT", "stat", B_TRC_STAT}, {"B_TRC_TRIGPOS", "trigpos", B_TRC_TRIGPOS},
    {"B_TRC_LINES", "lines", B_TRC_LINES},
};
// Shared by two commands that differ in their last parameter: trigseqtranprpset takes a number,
// trigseqtrancondprpset a condition as text. Both accept each word of this list.
constexpr ValueEntry kTrigSeqProps[] = {
    {"B_TRIGSEQ_STATE", "state", B_TRIGSEQ_STATE},
    {"B_TRIGSEQ_NEXTSTATE", "nextstate", B_TRIGSEQ_NEXTSTATE},
    {"B_TRIGSEQ_XCOND", "xcond", B_TRIGSEQ_XCOND},
    {"B_TRIGSEQ_TRIGCOND", "trigcond", B_TRIGSEQ_TRIGCOND},
    {"B_TRIGSEQ_SQCOND", "sqcond", B_TRIGSEQ_SQCOND},
    {"B_TRIGSEQ_CLOAD", "cload", B_TRIGSEQ_CLOAD},
    {"B_TRIGSEQ_CE", "ce", B_TRIGSEQ_CE},
};
// The properties of a target decoder.
constexpr ValueEntry kDecoderProps[] = {
    {"size", "", 0}, {"speed", "", 1}, {"res", "", 2}, {"resbase", "", 3}, {"ressize", "", 4},
    {"base", "", 5}, {"loc", "", 6}, {"prefetch", "", 7}, {"behavior", "", 8},
};
// clang-format on

b_errtype absent(int handle) { return VornLastErrorSet(handle, kNotOffered); }
b_errtype VornAllPropLoad(int handle) { return absent(handle); }
b_errtype VornAllPropStore(int handle) { return absent(handle); }
// The unnamed argument has to stay: the table row describes one parameter after the handle. For
// "tdread dec=8" the 8 is read first, then the error is returned.
b_errtype VornTDecoderRead(int handle, uint32_t) { return absent(handle); }
// Two arguments for the two parameters of the row. With "prop=size val=1" it receives 0, the
// number of size in kDecoderProps, and 1, and uses neither.
b_errtype VornTDecoderPropSet(int handle, uint32_t, uint32_t) { return absent(handle); }
b_errtype VornTDecoderProg(int handle, uint32_t) { return absent(handle); }

// Pairs each command name with its function and parameters. Inputs are typed by the user, while
// out32 and outtext entries are filled by the card function and become the answer, in the format
// given with them.
std::span<const CatEntry> classic_catalogue() {
  static const CatEntry kTable[] = {
      // Card and identity
      CAT_ENTRY(VornPing, "ping"),
      CAT_ENTRY(VornBoardReset, "boardreset"),
      CAT_ENTRY(VornBasicIsBoardReset, "isboardreset", out32("flag", "%lu")),
      CAT_ENTRY(VornVersionGet, "versionget", choice("prop", kVersions),
                outtext("string", "\"%s\"")),
      CAT_ENTRY(VornSystemInfoGet, "sysinfoget", choice("prop", kSystemInfo), out32("val", "%lu")),
      // Analyzer and trace memory
      CAT_ENTRY(VornTracePropSet, "trcprpset", choice("prop", kTraceProps), num("val")),
      CAT_ENTRY(VornTracePropGet, "trcprpget", choice("prop", kTraceProps), out32("val", "%lu")),
      CAT_ENTRY(VornTracePropDefaultSet, "trcprpdefset"),
      CAT_ENTRY(VornTraceRun, "trcrun"),
      CAT_ENTRY(VornAnalyzerStop, "astop"),
      CAT_ENTRY(VornTraceStatusGet, "trcstatusget", choice("prop", kTraceStatus),
                out32("val", "%lu")),
      // Patterns and trigger sequencer
      CAT_ENTRY(VornPattSet, "pattset", num("term"), text("pattern")),
      CAT_ENTRY(VornPattGet, "pattget", num("term"), outtext("pattern", "\"%s\"")),
      CAT_ENTRY(VornPattDefaultSet, "pattdefset"),
      CAT_ENTRY(VornTrigSeqPropDefaultSet, "trigseqdefset"),
      CAT_ENTRY(VornTrigSeqTranPropSet, "trigseqtranprpset", num("transition", "tran"),
                choice("prop", kTrigSeqProps), num("val")),
      CAT_ENTRY(VornTrigSeqTranCondPropSet, "trigseqtrancondprpset", num("transition", "tran"),
                choice("prop", kTrigSeqProps), text("cond")),
      CAT_ENTRY(VornTrigSeqProg, "trigseqprog"),
      // Power-up defaults
      CAT_ENTRY(VornAllPropLoad, "aprpload"),
      CAT_ENTRY(VornAllPropStore, "aprpstore"),
      CAT_ENTRY(VornTDecoderRead, "tdread", num("decoder", "dec")),
      CAT_ENTRY(VornTDecoderPropSet, "tdprpset", choice("prop", kDecoderProps), num("val")),
      CAT_ENTRY(VornTDecoderProg, "tdprog", num("decoder", "dec")),
  };
  // The span points into the static table, so the entry found in it stays valid while the command
  // runs.
  return kTable;
}

}  // namespace

// The return value tells only whether the name belongs to this catalogue, not whether the command
// succeeded; a failure is reported through error.
bool dispatch_catalogue_command(StringInt& interpreter, const Command& command, char** result,
                                const char** error) {
  const CatEntry* entry = find_catalogue_entry(classic_catalogue(), command.name_text());
  // Leaves result and error untouched, so the caller can still treat the name as unknown, as
  // happens with VornXPing.
  if (!entry) return false;
  *error = run_catalogue_entry(*entry, interpreter, command, result);
  // True also when the command failed: "tdprog dec=8" returns true with the error text set, while
  // a successful ping leaves error null.
  return true;
}
