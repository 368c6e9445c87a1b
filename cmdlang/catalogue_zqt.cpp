// The permutation commands: the second dispatcher's, which follow its card
// commands, and the third dispatcher's.
#include "cmdlang/catalogue.h"
#include "cmdlang/catalogue_values.h"
#include "permute/zqt_api.h"
#include "permute/zqt_parts.h"
#include "permute/zqt_report.h"
#include "permute/zqt_results.h"

namespace {

// Builds two tables that tie a typed command name to a card-library function and to descriptions
// of its parameters. The helpers below make the descriptions that recur, so that a set command and
// its matching get agree on spelling and value list. Each table function returns a view of a
// static table filled at its first call. The Completer Target commands are spread over both
// tables, with only their result query in the third dispatcher's. The format here prints at least
// eight lower-case hex digits, then a backslash and an h: 31 becomes 0000001f\h.
constexpr const char* kHexH = "%08lx\\h";

// The list is an argument because the Requester Initiator block has its own permutation
// properties, while the four behaviour parts share kZqtBehperm.
constexpr CommandParam perm_prop(std::span<const ValueEntry> values) {
  return choice("permprop", values, "prop");
}
// Comes last in the set commands, after the property it belongs to, because the descriptions
// follow the order of the function's arguments.
constexpr CommandParam value() { return num("value", "val"); }
// An output is not typed by the user: the function fills it and the format turns it into the
// answer. Permutation properties, block results and block gaps are answered this way.
constexpr CommandParam hex_result() { return out32("pValue", kHexH); }
// Prints without padding or suffix, so 31 is answered as 31 where hex_result() gives 0000001f\h.
// Changing a command from one helper to the other changes the text its callers have to read.
constexpr CommandParam decimal_result() { return out32("pValue", "%lu"); }
// Each part passes its own list, such as kVxCibeh for the CI commands. The lists share one type,
// so a list of the wrong part would still compile.
constexpr CommandParam behavior(std::span<const ValueEntry> values) {
  return choice("behavior", values, "beh");
}
constexpr CommandParam list_text() { return text("list", "list"); }
constexpr CommandParam list_result() { return outtext("pList", "%s"); }
// CI, CT and RT pass kZqtBehres here, the Requester Initiator passes kZqtRiBehres and its block
// kZqtRiblkres.
constexpr CommandParam result_prop(std::span<const ValueEntry> values) {
  return choice("resultprop", values, "prop");
}

}  // namespace

std::span<const CatEntry> catalogue_zqt_second() {
  // Static, because the returned span only points at the rows and they must still exist after the
  // function has returned. The value lists are defined in another source file, so the rows are
  // filled at run time, once, on the first call.
  static const CatEntry kTable[] = {
      // General
      CAT_ENTRY(VornXZqtInit, "zqtinit"),
      CAT_ENTRY(VornXZqtDelete, "zqtdelete"),
      CAT_ENTRY(VornXZqtProg, "zqtprog"),
      CAT_ENTRY(VornXZqtGenDefaultSet, "zqtgendefaultset"),
      CAT_ENTRY(VornXZqtGenSet, "zqtgenset", choice("genprop", kZqtGen, "prop"), value()),
      CAT_ENTRY(VornXZqtGenGet, "zqtgenget", choice("genprop", kZqtGen, "prop"), decimal_result()),
      // Report
      CAT_ENTRY(VornXZqtReportWrite, "zqtreportwrite", outtext("reportStr", "\"%s\"")),
      CAT_ENTRY(VornXZqtReportFile, "zqtreportfile", text("filename", "file")),
      CAT_ENTRY(VornXZqtReportDefaultSet, "zqtreportdefaultset"),
      CAT_ENTRY(VornXZqtReportSet, "zqtreportset", choice("reportprop", kZqtReport, "prop"),
                value()),
      CAT_ENTRY(VornXZqtReportGet, "zqtreportget", choice("reportprop", kZqtReport, "prop"),
                decimal_result()),
      // Completer Initiator behaviour
      CAT_ENTRY(VornXZqtCIDefaultSet, "zqtcidefaultset"),
      CAT_ENTRY(VornXZqtCIBehPermDefaultSet, "zqtcibehpermdefaultset"),
      CAT_ENTRY(VornXZqtCIBehPermSet, "zqtcibehpermset", perm_prop(kZqtBehperm), value()),
      CAT_ENTRY(VornXZqtCIBehPermGet, "zqtcibehpermget", perm_prop(kZqtBehperm), hex_result()),
      CAT_ENTRY(VornXZqtCIBehListDefaultSet, "zqtcibehlistdefaultset", behavior(kVxCibeh)),
      CAT_ENTRY(VornXZqtCIBehListSet, "zqtcibehlistset", behavior(kVxCibeh), list_text()),
      CAT_ENTRY(VornXZqtCIBehListGet, "zqtcibehlistget", behavior(kVxCibeh), list_result()),
      CAT_ENTRY(VornXZqtCIBehResultGet, "zqtcibehresultget", result_prop(kZqtBehres),
                decimal_result()),
      // Requester Initiator behaviour
      CAT_ENTRY(VornXZqtRIDefaultSet, "zqtridefaultset"),
      CAT_ENTRY(VornXZqtRIBehPermDefaultSet, "zqtribehpermdefaultset"),
      CAT_ENTRY(VornXZqtRIBehPermSet, "zqtribehpermset", perm_prop(kZqtBehperm), value()),
      CAT_ENTRY(VornXZqtRIBehPermGet, "zqtribehpermget", perm_prop(kZqtBehperm), hex_result()),
      CAT_ENTRY(VornXZqtRIBehListDefaultSet, "zqtribehlistdefaultset", behavior(kVxRibeh)),
      CAT_ENTRY(VornXZqtRIBehListSet, "zqtribehlistset", behavior(kVxRibeh), list_text()),
      CAT_ENTRY(VornXZqtRIBehListGet, "zqtribehlistget", behavior(kVxRibeh), list_result()),
      CAT_ENTRY(VornXZqtRIBehResultGet, "zqtribehresultget", result_prop(kZqtRiBehres),
                decimal_result()),
      // Completer Target behaviour
      CAT_ENTRY(VornXZqtCTDefaultSet, "zqtctdefaultset"),
      CAT_ENTRY(VornXZqtCTBehPermDefaultSet, "zqtctbehpermdefaultset"),
      CAT_ENTRY(VornXZqtCTBehPermSet, "zqtctbehpermset", perm_prop(kZqtBehperm), value()),
      CAT_ENTRY(VornXZqtCTBehPermGet, "zqtctbehpermget", perm_prop(kZqtBehperm), hex_result()),
      CAT_ENTRY(VornXZqtCTBehListDefaultSet, "zqtctbehlistdefaultset", behavior(kVxCtbeh)),
      CAT_ENTRY(VornXZqtCTBehListSet, "zqtctbehlistset", behavior(kVxCtbeh), list_text()),
      CAT_ENTRY(VornXZqtCTBehListGet, "zqtctbehlistget", behavior(kVxCtbeh), list_result()),
  };
  return kTable;
}

// Starts with the one Completer Target command that the second table leaves out. A row moved
// between the two tables is found by the other dispatcher from then on.
std::span<const CatEntry> catalogue_third() {
  // Rows list their parameters in the order of the function's arguments, outputs last: the gap
  // query takes the gap's number, then the property, then the place for the result.
  static const CatEntry kTable[] = {
      // Completer Target result
      CAT_ENTRY(VornXZqtCTBehResultGet, "zqtctbehresultget", result_prop(kZqtBehres),
                decimal_result()),
      // Requester Target behaviour
      CAT_ENTRY(VornXZqtRTDefaultSet, "zqtrtdefaultset"),
      CAT_ENTRY(VornXZqtRTBehPermDefaultSet, "zqtrtbehpermdefaultset"),
      CAT_ENTRY(VornXZqtRTBehPermSet, "zqtrtbehpermset", perm_prop(kZqtBehperm), value()),
      CAT_ENTRY(VornXZqtRTBehPermGet, "zqtrtbehpermget", perm_prop(kZqtBehperm), hex_result()),
      CAT_ENTRY(VornXZqtRTBehListDefaultSet, "zqtrtbehlistdefaultset", behavior(kVxRtbeh)),
      CAT_ENTRY(VornXZqtRTBehListSet, "zqtrtbehlistset", behavior(kVxRtbeh), list_text()),
      CAT_ENTRY(VornXZqtRTBehListGet, "zqtrtbehlistget", behavior(kVxRtbeh), list_result()),
      CAT_ENTRY(VornXZqtRTBehResultGet, "zqtrtbehresultget", result_prop(kZqtBehres),
                decimal_result()),
      // Requester Initiator block
      CAT_ENTRY(VornXZqtRIBlkPermDefaultSet, "zqtriblkpermdefaultset"),
      CAT_ENTRY(VornXZqtRIBlkPermSet, "zqtriblkpermset", perm_prop(kZqtRiblkperm), value()),
      CAT_ENTRY(VornXZqtRIBlkPermGet, "zqtriblkpermget", perm_prop(kZqtRiblkperm), hex_result()),
      CAT_ENTRY(VornXZqtRIBlkListDefaultSet, "zqtriblklistdefaultset",
                choice("blkprop", kZqtRiblk, "prop")),
      CAT_ENTRY(VornXZqtRIBlkListSet, "zqtriblklistset", choice("blkprop", kZqtRiblk, "prop"),
                list_text()),
      CAT_ENTRY(VornXZqtRIBlkListGet, "zqtriblklistget", choice("blkprop", kZqtRiblk, "prop"),
                list_result()),
      CAT_ENTRY(VornXZqtRIBlkResultGet, "zqtriblkresultget", result_prop(kZqtRiblkres),
                hex_result()),
      CAT_ENTRY(VornXZqtRIBlkGapGet, "zqtriblkgapget", num("gapnum", "gap"),
                choice("gapprop", kZqtRiblkgap, "prop"), hex_result()),
      // Dump
      CAT_ENTRY(VornXZqtDump, "zqtdump", outtext("pResultStr", "%s\n")),
  };
  // The span takes its length from the array, so a new row needs no count to be updated.
  return kTable;
}
