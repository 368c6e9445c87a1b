// Messages of the catalogue's entry scheme and its irregular rows.
#include <gmock/gmock.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "cmdlang/catalogue.h"
#include "cmdlang/catalogue_values.h"
#include "cmdlang/tests/interpreter_fixture.h"
#include "platform/cardapix/cardsim.h"

using ::testing::MatchesRegex;

namespace {

class CatalogueScheme : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    cardsim_log_enable(true);
  }
  Reply card(const std::string& command) { return send(command, kCardCommand); }
  // Calls of the named function since the last clear, the handle shown as h.
  std::vector<std::string> calls(const std::string& function) {
    // Handle numbers are not fixed, so the leading number is replaced: a logged "VornXClockSet(3,
    // 33)" becomes "VornXClockSet(h, 33)" and can be compared with a constant string.
    static const std::regex kHandle(R"(^(\w+)\(\d+)");
    std::vector<std::string> found;
    for (const std::string& line : cardsim_log())
      if (line.rfind(function + "(", 0) == 0)
        found.push_back(std::regex_replace(line, kHandle, "$1(h"));
    return found;
  }
};

// One command with the single library call it must cause and the answer it must give.
struct CallCase {
  const char* command;
  const char* call;    // as logged, handle shown as h
  const char* answer;  // regular expression; null: no answer
};

}  // namespace

// Runs the cases in order on one card, so state left by one case is seen by those after it. A
// change to a default, an alias or an argument conversion shows up in the logged call, a change to
// a format string in the answer.
TEST_F(CatalogueScheme, IrregularRowsCallAndAnswerAsGiven) {
  // Several rows give one argument in different spellings: sem11, VX_AGEN_SEM11, 1, 0x1 and the
  // text "1abc" must all arrive as 1. Others pin conversions: offset=8 of confregread arrives as
  // 2, and size=0x104 of hpregread arrives as 4. Commands without parameters pin the defaults,
  // such as 1048576 for loaderdecode, which an explicit addr=0 replaces.
  static const CallCase kCases[] = {
      {"AGENSET PROP=SEM11 VAL=5", "VornXAnalyzerGenSet(h, 1, 5)", nullptr},
      {"agenset prop=VX_AGEN_SEM11 val=5", "VornXAnalyzerGenSet(h, 1, 5)", nullptr},
      {"agenset prop=1 val=5", "VornXAnalyzerGenSet(h, 1, 5)", nullptr},
      {"agenset prop=0x1 val=5", "VornXAnalyzerGenSet(h, 1, 5)", nullptr},
      {"agenset prop=\"1abc\" val=5", "VornXAnalyzerGenSet(h, 1, 5)", nullptr},
      {"pmeread val", "VornXPMERead(h, ptr)", "0x[0-9a-f]{8}"},
      {"loaderdecode", "VornXLoaderDecode(h, \"c:\\vx_pucode.txt\", 1048576)", nullptr},
      {"loaderdecode addr=0", "VornXLoaderDecode(h, \"c:\\vx_pucode.txt\", 0)", nullptr},
      {"directreglogopen", "VornXDirectRegLogOpen(h, \"c:\\vx_direct0.txt\")", nullptr},
      {"dbr addr=0 size=4 nob=16", "VornXDirectBlockRead(h, 0, 4, 0, 4, 16, ptr)", "( 00){16}\n"},
      {"hpregread space=config bad=0x10 size=0x104", "VornXHostPCIRegRead(h, 0, 16, ptr, 4)",
       "value =: [0-9a-f]{8}\n"},
      {"clkset val=33", "VornXClockSet(h, 33)", nullptr},
      {"VornXClockGet clkvalue=7", "VornXClockGet(h, 7)", nullptr},
      {"tracebitposget signal=VX_SIG_FRAME", "VornXTraceBitPosGet(h, 4, ptr, ptr)",
       "Pos: [0-9]+\nLen: [0-9]+"},
      {"VornXDebugPropSet prop=all val=1", "VornXDebugPropSet(h, 255, 1)", nullptr},
      {"VornXDebugPropSet prop=VX_FW_ALL val=1", "VornXDebugPropSet(h, 255, 1)", nullptr},
      {"VornXDebugPropSet prop=255 val=1", "VornXDebugPropSet(h, 255, 1)", nullptr},
      {"obsmaskset rule=W64_2 mask=1", "VornXObsMaskSet(h, 29, 1)", nullptr},
      {"obsmaskset rule=w64_2 mask=1", "VornXObsMaskSet(h, 29, 1)", nullptr},
      {"obsmaskset rule=29 mask=1", "VornXObsMaskSet(h, 29, 1)", nullptr},
      {"obsruleget bitpos=56", "VornXObsRuleGet(h, 56, ptr)", "VX_OBSRULE_ECC_3"},
      {"resislocked res=ana", "VornXResourceIsLocked(h, 3, ptr, ptr)",
       "lock count=0 lock port=VX_PORT_UNKNOWN"},
      {"xilinxcheck file=\"a.bit\"", "VornXXilinxCheck(h, \"a.bit\", ptr)", "Need update: 1\n"},
      {"alteradateget", "VornXAlteraDateGet(h, ptr)", "Chain    Date:  (.|\n)*"},
      {"selftest", "VornXSelfTest(h, \"c:\\vx_selftest.txt\", 5, 0, 7)", nullptr},
      {"selftest dev=data", "VornXSelfTest(h, \"c:\\vx_selftest.txt\", 5, 0, 5)", nullptr},
      {"statusdump", "VornXStatusDump(h, \"c:\\vx_status.txt\")", nullptr},
      {"VornXRunRam", "VornXRunRam(h, 0, 0)", nullptr},
      {"statusread prop=busspeed", "VornXStatusRead(h, 37, ptr)", "0x[0-9a-f]{8}"},
      {"statusread prop=VX_STAT_BUSSPEED", "VornXStatusRead(h, 37, ptr)", "0x[0-9a-f]{8}"},
      {"statusread prop=37", "VornXStatusRead(h, 37, ptr)", "0x[0-9a-f]{8}"},
      {"statusread prop=vcc", "VornXStatusRead(h, 56, ptr)", "0x[0-9a-f]{8}"},
      {"tdecaddrread dec=bar0", "VornXTDecoderAddrRead(h, 0, ptr, ptr)", "(0x[0-9a-f]{8}){2}"},
      {"trigmaxnumlinesget", "VornXTrigMaxNumLinesGet(h, ptr)", "16"},
      {"caparead", "VornXCapabilityRead(h, ptr)", "0x[0-9a-f]{8}"},
      {"tconfigcheck", "VornXTConfigCheck(h, ptr)", "[0-9]+"},
      {"confregread offset=8 val", "VornXConfRegRead(h, 2, 0, ptr)", "0x[0-9a-f]{8}"},
      {"interruptstatus", "VornXInterruptStatus(h, ptr)", "0x[0-9a-f]{2}"},
      {"tracememorysize", "VornXTraceMemorySize(h, ptr)", "0x[0-9a-f]+"},
  };
  // The default status file name is opened relative to the working folder.
  std::filesystem::create_directory(path("c:"));
  for (const CallCase& c : kCases) {
    // Without this, calls() would also return calls of the same function from earlier rows, and
    // the one-element check below would fail.
    cardsim_log_clear();
    const Reply reply = card(c.command);
    EXPECT_FALSE(reply.error) << c.command << ": " << reply.error.value_or("");
    // The function name is the part of the expected call before its "(", so a row does not have to
    // state it twice.
    const std::string function = std::string(c.call).substr(0, std::string(c.call).find('('));
    // ElementsAre with one element demands exactly one call of the function, with exactly these
    // arguments.
    EXPECT_THAT(calls(function), ::testing::ElementsAre(c.call)) << c.command;
    if (c.answer == nullptr) {
      EXPECT_FALSE(reply.result) << c.command;
    } else {
      EXPECT_THAT(reply.result.value_or("<none>"), MatchesRegex(c.answer)) << c.command;
    }
  }
}

// Each result is printed with its own format and nothing is put between them, which is why
// "status" follows the value directly. The reads depend on the writes before them.
TEST_F(CatalogueScheme, AnswersOfTwoResultsRunTogether) {
  // Gives the mailbox the value 5 that the next command must read back.
  ASSERT_FALSE(card("mailboxsendregwrite val=5").error);
  EXPECT_EQ(card("mailboxreceiveregread").result, "value  = 0x00000005status = 0x00000001");
  EXPECT_EQ(card("pattset prop=bus0 pattern=\"\"").error, std::nullopt);
  EXPECT_EQ(card("pattget prop=bus0").result, "\"\"");
  // The load has to come first: the same check answers "Need update: 1" in the table above, where
  // no load precedes it, and 0 after it.
  ASSERT_FALSE(card("xilinxload file=\"a.bit\"").error);
  EXPECT_EQ(card("xilinxcheck file=\"a.bit\"").result, "Need update: 0\n");
  // A byte list may mix decimal and hex; 1, 2 and 0x1f come back as 01 02 1f. The read is then
  // repeated under the long name, which must give the same answer.
  ASSERT_FALSE(card("expromwrite numbytes=3 data={1,2,0x1f}").error);
  EXPECT_EQ(card("expromread offset=0 numbytes=3").result, " 01 02 1f\n");
  EXPECT_EQ(card("VornXExpRomRead offset=0 numbytes=3").result, " 01 02 1f\n");
}

// Covers refusals made before the library is reached. When several parameters lack a value, the
// message names the last of them: agenset alone lacks both prop and val, and val is reported.
TEST_F(CatalogueScheme, MessagesNameTheLastFailingParameter) {
  struct MessageCase {
    const char* command;
    const char* message;
  };
  // In these messages the square brackets hold the short name and stay empty if there is none. An
  // unknown parameter name gives only the general message, whether or not the others are valid, as
  // in agenset with count=3.
  static const MessageCase kCases[] = {
      {"agenset", "ERROR: Function VornXAnalyzerGenSet [agenset] needs value for Parameter val []"},
      {"agenset prop=sem10 val=5 count=3", "Invalid Parameter in Function call."},
      {"tracerun x=1", "Invalid Parameter in Function call."},
      {"confregread offset=0 value=1", "Invalid Parameter in Function call."},
      {"ledset val=1", "ERROR: Unknown Function: ledset"},
      {"directreglogopen file",
       "ERROR: Function VornXDirectRegLogOpen [directreglogopen] needs value for Parameter "
       "filename [file]"},
      {"VornXRunRam addr",
       "ERROR: Function VornXRunRam [] needs value for Parameter jmpAddr [addr]"},
      {"VornXRunRam imm",
       "ERROR: Function VornXRunRam [] needs value for Parameter immediate [imm]"},
      {"selftest file",
       "ERROR: Function VornXSelfTest [selftest] needs value for Parameter file []"},
      {"zqtriblkgapget gap prop=busaddr",
       "ERROR: Function VornXZqtRIBlkGapGet [zqtriblkgapget] needs value for Parameter gapnum "
       "[gap]"},
      {"agenset prop=2 val=5",
       "ERROR: 2 is an invalid value for parameter prop [].\n Valid values are:\n"
       "VX_AGEN_SEM10 [sem10] \nVX_AGEN_SEM11 [sem11] \n"},
      {"tracedump file>\"out.txt\"", "FATAL ERROR: Invalid Return Value of Function find_attr()"},
  };
  for (const auto& [command, message] : kCases) {
    cardsim_log_clear();
    EXPECT_EQ(card(command).error, message) << command;
    // The entry's function was not called.
    const std::string name(command, std::strcspn(command, " "));
    for (auto table :
         {catalogue_first(), catalogue_second(), catalogue_zqt_second(), catalogue_third()}) {
      if (const CatEntry* entry = find_catalogue_entry(table, name.c_str())) {
        // The log uses the long function name, so the entry is looked up first and its name field
        // is used, even when the command gave the short name. A name found in no table has nothing
        // to check.
        EXPECT_TRUE(calls(entry->name).empty()) << command;
      }
    }
  }
}

// A refused value is answered with the list of valid ones. Short lists appear whole, long ones are
// cut at a length and end in a fixed marker.
TEST_F(CatalogueScheme, ValidValueListsAndTheirCut) {
  const std::string signals = card("tracebitposget signal=53").error.value_or("");
  // rfind with position 0 returning 0 means that the message starts with this text. Together with
  // the check of the ending below, it shows that the signal list is not cut.
  EXPECT_EQ(signals.rfind("ERROR: 53 is an invalid value for parameter signal [].\n Valid values "
                          "are:\nVX_SIG_AD64_2 \nVX_SIG_AD32_2 \n",
                          0),
            0u);
  EXPECT_THAT(signals, ::testing::EndsWith("VX_SIG_addr_phase_occ \nVX_SIG_NO_LABEL \n"));
  EXPECT_TRUE(card("VornXDebugPropSet prop=23 val=1").error);
  // The name is accepted in lower case. The call itself may still fail with an error of the
  // library, so the test only rules out the "ERROR: " prefix that refused values carry.
  EXPECT_FALSE(
      card("tracebitposget signal=vx_sig_no_label").error.value_or("").starts_with("ERROR: "));

  const std::string rules = card("obsmaskset rule=bogus mask=1").error.value_or("");
  // The cut goes by length and not by entry, so it falls inside a name: "VX_OBS" is all that is
  // left of the next line. Adding, removing or renaming an earlier value moves this point.
  EXPECT_THAT(rules, ::testing::EndsWith("VX_OBSRULE_SEM_10 [sem_10] \nVX_OBS\n...\nTruncated "
                                         "for compiler's sake\n"));
  const std::string status = card("statusread prop=bogus").error.value_or("");
  EXPECT_THAT(status, ::testing::HasSubstr("VX_STAT_SPLITFAIL [splitfail] \nVX_STAT_DI\n...\n"));
  // An alias that would come after the cut must not appear.
  EXPECT_THAT(status, ::testing::Not(::testing::HasSubstr("[asictemp]")));
  EXPECT_THAT(status, ::testing::EndsWith("\n...\nTruncated for compiler's sake\n"));

  const std::string blocks = card("zqtriblklistset prop=1 list=x").error.value_or("");
  // Compared in full, because this list is short enough to be given whole. The number 1 is refused
  // like an unknown name, as it is not the value of a listed property.
  EXPECT_EQ(blocks,
            "ERROR: 1 is an invalid value for parameter blkprop [prop].\n Valid values are:\n"
            "VXZQT_RIBLK_ALIGN [align] \nVXZQT_RIBLK_BUSCMD [buscmd] \nVXZQT_RIBLK_BYTEN [byten] \n"
            "VXZQT_RIBLK_NUMBYTES [numbytes] \nVXZQT_RIBLK_RELAXORDER [relaxorder] \n"
            "VXZQT_RIBLK_NOSNOOP [nosnoop] \n");
}

// Follows the life of a permutation context: without one a query fails with VX_ERR_NO_CONTEXT, and
// after zqtinit the same query answers. The steps depend on this order.
TEST_F(CatalogueScheme, PermutationCommands) {
  card("zqtdelete");  // a context of an earlier card on the same handle number
  EXPECT_EQ(card("zqtgenget prop=seed").error, VornXErrorStringGet(VX_ERR_NO_CONTEXT));
  ASSERT_FALSE(card("zqtinit").error);
  const auto seed = card("zqtgenget prop=seed").result;
  EXPECT_THAT(seed.value_or(""), MatchesRegex("[0-9]+"));
  // seed, Seed and 10 select the same property, and reading it must not change it, so the three
  // answers are equal.
  EXPECT_EQ(card("zqtgenget prop=Seed").result, seed);
  EXPECT_EQ(card("zqtgenget prop=10").result, seed);
  EXPECT_THAT(card("zqtcibehpermget prop=tuples").result.value_or(""),
              MatchesRegex("[0-9a-f]{8}\\\\h"));
  // Each part offers the results it carries: the requester initiator six,
  // the other parts two.
  EXPECT_THAT(card("zqtribehresultget prop=runs").result.value_or(""), MatchesRegex("[0-9]+"));
  EXPECT_THAT(card("zqtcibehresultget prop=lastperm").result.value_or(""), MatchesRegex("[0-9]+"));
  // runs is valid for zqtribehresultget but not here: this command has its own, shorter list, and
  // the message shows that list.
  EXPECT_EQ(card("zqtcibehresultget prop=runs").error,
            "ERROR: runs is an invalid value for parameter resultprop [prop].\n Valid values are:\n"
            "VXZQT_BEHRES_LASTPERM [lastperm] \nVXZQT_BEHRES_TUPLES_LASTPERM [tupleslastperm] \n");
  const std::string report = card("zqtreportwrite").result.value_or("");
  // The size check comes first, so that a lone quote cannot count as both the opening and the
  // closing one, and front() is not called on an empty string.
  EXPECT_TRUE(report.size() >= 2 && report.front() == '"' && report.back() == '"');
  EXPECT_THAT(card("zqtdump").result.value_or(""),
              MatchesRegex("List of all ZQT properties:(.|\n)*\n"));
  // A function of the library that has no catalogue entry is an unknown function to the
  // interpreter.
  EXPECT_EQ(card("VornXZqtVersion").error, "ERROR: Unknown Function: VornXZqtVersion");
}

TEST_F(CatalogueScheme, LibraryFailureIsTheError) {
  // Makes the next call of this function fail. The error is then the library's own text, and the
  // result that pmeread otherwise answers is left out.
  cardsim_fault("VornXPMERead", VX_ERR_RANGE);
  const Reply reply = card("pmeread");
  EXPECT_EQ(reply.error, VornXErrorStringGet(VX_ERR_RANGE));
  EXPECT_FALSE(reply.result);
}

TEST_F(CatalogueScheme, DumpBeyondTheResultBufferIsCut) {
  const Reply reply = card("datamemread addr=0 numbytes=16384");
  ASSERT_TRUE(reply.result);
  // The marker counts towards the limit: the cut answer, "-truncated-" included, is exactly
  // kResultLimit long.
  EXPECT_EQ(reply.result->size(), StringInt::kResultLimit);
  EXPECT_THAT(*reply.result, ::testing::EndsWith("-truncated-"));
}

// Counts from the command string are refused before any buffer or card call.
TEST_F(CatalogueScheme, CountsBeyondTheDataOrTheBoundAreRefused) {
  // The first two rows ask to write more bytes than the command supplies: 10 against 2, and 6
  // against the 5 of a four-character text. The others are reads, where no data limits the count
  // and a fixed bound has to.
  static const std::pair<const char*, const char*> kCases[] = {
      {"expromwrite numbytes=10 data={1,2}", "VornXExpRomWrite"},
      {"expromwrite numbytes=6 data=\"abcd\"", "VornXExpRomWrite"},
      {"expromread offset=0 numbytes=0xFFFFFFFF", "VornXExpRomRead"},
      {"datamemread addr=0 numbytes=0x1000001", "VornXDataMemRead"},
      {"dbr addr=0 size=4 nob=0xFFFFFFFF", "VornXDirectBlockRead"},
      {"tracedataread offset=0 num=0x100000", "VornXTraceDataRead"},
  };
  for (const auto& [command, function] : kCases) {
    cardsim_log_clear();
    const Reply reply = card(command);
    EXPECT_THAT(reply.error.value_or(""), ::testing::StartsWith("ERROR: Parameter ")) << command;
    EXPECT_TRUE(calls(function).empty()) << command;
  }
  // Five is the largest count for "abcd": four characters and the terminating zero.
  EXPECT_FALSE(card("expromwrite numbytes=5 data=\"abcd\"").error);
  EXPECT_EQ(card("expromwrite numbytes=10 data={1,2}").error,
            "ERROR: Parameter numbytes [] of Function VornXExpRomWrite [expromwrite] is 10, more "
            "than the 2 bytes of data given.");
}

// An enumerated result outside its list ends the answer; earlier results stay.
namespace {

// Has the signature of a card function with two results and reports success, so the failure can
// come only from turning port 10 into a name of kVxPort, which has no such value.
vx_errtype two_results(int, uint32_t* count, uint32_t* port) {
  *count = 2;
  *port = 10;
  return VX_OK;
}

}  // namespace

TEST_F(CatalogueScheme, EnumValueOutsideItsList) {
  // The entry is built here and passed straight to run_catalogue_entry, so it needs no place in a
  // table. The message checked below contains two_results, the name of the function given to the
  // macro.
  const CatEntry entry = CAT_ENTRY(two_results, "tworesults", out32("lock_count", "lock count=%d "),
                                   outenum("lock_port", kVxPort, "lock port=%s"));
  CommandParser parser;
  CommandList* list = nullptr;
  ASSERT_EQ(parser.cmd_parse("tworesults", &list), nullptr);
  char* result = nullptr;
  // Reads the command node owned by list, so the list is cleared only after the call and the
  // checks.
  const char* error = run_catalogue_entry(entry, *interp_, *list->head, &result);
  EXPECT_STREQ(error, "FATAL ERROR: Function two_results doesn't return a valid enum value!");
  // Error and result are both set here. The ASSERT keeps a null pointer from the comparison below,
  // which expects the first result with the trailing space of its format.
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "lock count=2 ");
  list->Clear();
}
