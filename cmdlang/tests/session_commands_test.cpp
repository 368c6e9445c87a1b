/*
 * Sends session commands as text through the interpreter fixture and checks the two parts of each
 * reply, the result text and the error text, either of which can be missing. Fixed answers and
 * parameter errors are kept as table rows that one loop sends in order to the same interpreter, so
 * what an earlier row sets can affect a later one. Further tests check the lookup by name, equal
 * spellings of a parameter value, and the data slot, a pointer that carries a parameter in or an
 * answer out.
 */
#include "cmdlang/session_commands.h"

#include <string>

#include "cmdlang/tests/interpreter_fixture.h"

namespace {

// Null and an empty string are different expectations: null means that part of the reply is
// missing, while "" means it is there but empty, as for performance_lister() before a trace.
struct Case {
  const char* cmd;
  const char* result;  // null: no answer
  const char* error;   // null: success
};

using SessionCommandsTest = InterpreterTest;

// Each command's answer on the default simulated card.
TEST_F(SessionCommandsTest, AnswerFormats) {
  // The order of the rows counts. read_data_mem(addr=0) must come before the first
  // set_data_range() to meet its error, la_status() answers 0 after start_la() and stop_la(), and
  // the bus speed of 66 is followed by vrn_reset() before SystemInfo() is asked for the default.
  const Case cases[] = {
      {"BHWSupport(quest=VX_HW_SUPPORTS_ANALYZER)", "1", nullptr},
      // Before any trace is taken.
      {"performance_lister(linenum=1)", "", nullptr},
      {"performance_busactlines()", "0", nullptr},
      {"performance_start()", nullptr, nullptr},
      {"performance_stop()", nullptr, nullptr},
      {"SetIniProp(property=\"Color\", value=\"red\"); GetIniProp(property=\"Color\")", "red",
       nullptr},
      {"SetVrnProp(property=\"PCIBus.BusSpeed\", value=66); "
       "GetVrnProp(property=\"PCIBus.BusSpeed\")",
       "66", nullptr},
      {"SetVrnPropChecked(property=\"A.B\", value=\"x\"); GetVrnPropChecked(property=\"A.B\")", "x",
       nullptr},
      {"SetVrnProp(property=\"A.B\", value=\"x\"); DelVrnProp(property=\"A.B\")", nullptr, nullptr},
      {"DelVrnProp(property=\"nonexist\")", nullptr, "Property not found. Could not delete."},
      {"GetVrnDefaultProp(property=\"PCIBus.BusSpeed\")", "33", nullptr},
      {"vrn_file_saveload(filename=\"/nonexistent/x.vrn\", action=1)", nullptr,
       "Cannot open /nonexistent/x.vrn"},
      {"vrn_reset()", nullptr, nullptr},
      {"VrnPropTouch(); VrnPropModified()", "1", nullptr},
      {"GetOS()", "OS_UNIX", nullptr},
      {"GetTriggerMode()", "Standard", nullptr},
      {"reset_new_hw()", nullptr, nullptr},
      {"PingPort(port=\"COM9\", portnum=0, baudrate=9600)", nullptr,
       "Invalid or offline Port specified."},
      {"start_la()", nullptr, nullptr},
      {"stop_la()", nullptr, nullptr},
      {"trigger_info()", "0,0,0", nullptr},
      {"la_status()", "0", nullptr},  // stopped before any trigger
      {"GetMaxTraceSize()", "64", nullptr},
      {"GetDataMemSize()", "131072", nullptr},
      {"la_result(load_file=\"\", save_file=\"\", perfbit=0)", nullptr, nullptr},
      {"la_result(load_file=\"\", save_file=\"\", options=0)", nullptr, nullptr},
      {"get_obs_mask(obsrule=1)", "0", nullptr},
      {"set_obs_mask(obsrule=1, val=0)", nullptr, nullptr},
      {"prog_obs()", nullptr, nullptr},
      {"read_obs()", nullptr, nullptr},
      {"obs_clear_err()", nullptr, nullptr},
      {"get_obs_status(task=0, bitpos=0)", "0", nullptr},
      {"obs_err_str(errornum=1)", "Initiator rule 1", nullptr},
      {"start_exe(task=START_EXE)", nullptr, nullptr},
      {"stop_exe()", nullptr, nullptr},
      {"get_compiler_err()", "", nullptr},
      {"read_data_mem(addr=0)", nullptr, "Data Memory range must be set before accessing memory."},
      {"set_data_range(start=0, end=8); write_data_mem(addr=4, data=0x1234); read_data_mem(addr=4)",
       "1234", nullptr},
      {"up_down_load_data_mem(task=0)", nullptr, nullptr},
      {"up_down_load_data_mem_range(task=0, start=0, end=8)", nullptr, nullptr},
      {"DebugMode(debug=0)", nullptr, nullptr},
      {"set_data_range(start=8, end=0)", nullptr,
       "Data Memory range end must not be below its start."},
      {"reset_data_mem(val=0)", nullptr, nullptr},
      {"save_load_data_mem(task=1, filename=\"/nonexistent/d.txt\")", nullptr,
       "Could not open file."},
      {"ConfigRegControl(task=CONF_REGGET)", "0", nullptr},
      {"vorn_status_get()", "00000001", nullptr},
      {"power_up_properties(task=DLL_POWERUP_STORE)", nullptr, "TBD"},
      {"generate_interrupt(assert=0)", nullptr, nullptr},
      {"disconnect_hardware()", nullptr, nullptr},
      {"HwInfo(vertyp=product)", "T4475A", nullptr},
      {"HwInfo(vertyp=serialno)", "SIM0471041", nullptr},
      {"HwInfo(vertyp=serial)", "SIM0471041", nullptr},
      {"CheckHw(Port=\"OFFLINE\", Portnum=0)", nullptr, "Invalid or offline Port specified."},
      {"HwUpdate(Port=\"OFFLINE\", Portnum=0)", nullptr, "Invalid or offline Port specified."},
      {"HwCheck()", nullptr, "Cannot check in Offline/Demo mode. Sorry."},
      {"hw_connection_check()", nullptr, nullptr},
      {"pci_search_list()", "0x0000,1b7a,0100,0x0008,1b7a,0210,0x0200,6a5e,7747", nullptr},
      {"BHWMetaInfoBool(metainfo=HW_HAS_QUANDREL)", "1", nullptr},
      {"BHWTableInfo(quest=VX_HW_PRODUCT_STRING, index=0)", "T4475A", nullptr},
      {"BHWMetaCount()", "5", nullptr},
      {"StatusRead(task=35)", "0x00000008", nullptr},
      {"StatusClear(task=35)", nullptr, nullptr},
      // Offline the bus figures come from the card settings, here their defaults.
      {"SystemInfo(infotyp=speed)", "33000000", nullptr},
      {"SystemInfo(infotyp=width)", "32", nullptr},
      {"SystemInfo(infotyp=cpciga)", nullptr, "ERROR: The card has no geographic address."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Reply reply = send(c.cmd);
    // The marker replaces a missing part on both sides, so a missing answer cannot pass for an
    // empty one.
    EXPECT_EQ(reply.result.value_or("<null>"), c.result ? c.result : "<null>");
    EXPECT_EQ(reply.error.value_or("<null>"), c.error ? c.error : "<null>");
  }
}

// Compares addresses, not contents, so the lookup must return this very row. A name that stood in
// both tables, or twice in one, would fail for the row that is not the one found.
TEST_F(SessionCommandsTest, EveryRowIsReachedByItsNameInAnyCase) {
  for (auto table : {session_commands(), family_session_commands()}) {
    for (const SessionCommand& row : table) {
      SCOPED_TRACE(row.name);
      std::string upper = row.name;
      // std::toupper() is undefined for negative values other than EOF, which a plain char can
      // hold, hence the cast to unsigned char first.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(find_session_command(upper.c_str()), &row);
    }
  }
  // The loops above would pass on empty tables. The total catches that and a lost row, and has to
  // change whenever a command is added or removed.
  EXPECT_EQ(session_commands().size() + family_session_commands().size(), 69u);
}

TEST_F(SessionCommandsTest, ParameterMessages) {
  // Square brackets hold the short name and stay empty where there is none: offset [offs] against
  // value []. ConfigRegControl lists eleven valid names; the next test pairs CONF_REGGET, the
  // third, with 2 and CONF_READ, the eighth, with 7, so counting from 0 ends at 10 and 11 is one
  // past the last.
  const Case cases[] = {
      {"SetIniProp(property=\"x\")", nullptr,
       "ERROR: Function SetIniProp [] needs value for Parameter value []"},
      // Every parameter is looked up; the last failing one is named.
      {"SetIniProp()", nullptr, "ERROR: Function SetIniProp [] needs value for Parameter value []"},
      {"SetIniProp(value=\"x\")", nullptr,
       "ERROR: Function SetIniProp [] needs value for Parameter property []"},
      {"GetIniProp(property)", nullptr,
       "ERROR: Function GetIniProp [] needs value for Parameter property []"},
      {"GetIniProp(property>\"out.txt\")", nullptr,
       "FATAL ERROR: Invalid Return Value of Function find_attr()"},
      {"get_obs_mask(obsrule>\"out.txt\")", nullptr,
       "ERROR: Function get_obs_mask [] needs value for Parameter obsrule []"},
      {"get_obs_mask(obsrule=NOSUCHCONSTANT)", nullptr,
       "ERROR: Function get_obs_mask [] needs value for Parameter obsrule []"},
      // A default holds only when the parameter is not given at all.
      {"ConfigRegControl(task=CONF_REGGET, offset)", nullptr,
       "ERROR: Function ConfigRegControl [] needs value for Parameter offset [offs]"},
      {"ConfigRegControl(task=11)", nullptr,
       "ERROR: 11 is an invalid value for parameter task [].\n Valid values are:\nCONF_REGSET "
       "\nCONF_REGSETRW \nCONF_REGGET \nCONF_REGREAD \nCONF_MASKSET \nCONF_MASKGET \nCONF_PROG "
       "\nCONF_READ \nCONF_CHECKMATCH \nCONF_GETRESPECTBIOS \nCONF_SETRESPECTBIOS \n"},
      {"start_exe(task=\"go\")", nullptr,
       "ERROR: go is an invalid value for parameter task [].\n Valid values are:\nSTART_EXE "
       "\nSTART_MASTER \nREINIT \nCOMPILE \nINIT_TARGET \nDECODE_RELOAD \n"},
      {"TDecoderControl(task=DEC_INFO, dec=bar9)", nullptr,
       "ERROR: bar9 is an invalid value for parameter decoder [dec].\n Valid values are:\n"
       "VX_DEC_BAR0 [bar0] \nVX_DEC_BAR1 [bar1] \nVX_DEC_BAR2 [bar2] \nVX_DEC_BAR3 [bar3] \n"
       "VX_DEC_BAR4 [bar4] \nVX_DEC_BAR5 [bar5] \nVX_DEC_EXPROM [exprom] \nVX_DEC_RT [rtdec] \n"
       "VX_DEC_CONFIG [config] \n"},
      {"HwInfo()", nullptr, "ERROR: Function HwInfo [] needs value for Parameter vertyp []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Reply reply = send(c.cmd);
    EXPECT_FALSE(reply.result);
    // c.error has no fallback here, so each row must carry an error text; comparing a std::string
    // with a null pointer is undefined.
    EXPECT_EQ(reply.error.value_or("<null>"), c.error);
  }
}

TEST_F(SessionCommandsTest, ChoiceByNameShortNameOrNumberAndDefaults) {
  const std::string by_name = send("TDecoderControl(task=DEC_INFO)").result.value_or("a");
  struct Same {
    const char* a;
    const char* b;
  };
  // Each pair spells one command in two ways: a name against its number, lower case, a number in
  // quotes as 0x2 or with leading blanks, a short name against the long one, or a parameter left
  // out against its default, such as offs=0 and value=0 for CONF_READ.
  const Same cases[] = {
      {"ConfigRegControl(task=CONF_READ)", "ConfigRegControl(task=7, offs=0, value=0)"},
      {"ConfigRegControl(task=conf_regget)", "ConfigRegControl(task=\"0x2\")"},
      {"TDecoderControl(task=DEC_INFO)", "TDecoderControl(task=2, prop=VX_DECP_SIZE)"},
      {"TDecoderControl(task=DEC_PROPGET, dec=bar1, prop=size)",
       "TDecoderControl(task=1, decoder=VX_DEC_BAR1, prop=VX_DECP_SIZE)"},
      {"BHWTableInfo(quest=0, index=0)", "BHWTableInfo(quest=\"  0\", index=0)"},
      {"HwInfo(vertyp=VX_VERSION_PRODUCT)", "HwInfo(vertyp=\"product\")"},
  };
  for (const Same& c : cases) {
    SCOPED_TRACE(c.a);
    Reply a = send(c.a);
    Reply b = send(c.b);
    EXPECT_EQ(a.result.value_or("<null>"), b.result.value_or("<null>"));
    EXPECT_EQ(a.error.value_or("<null>"), b.error.value_or("<null>"));
    // Two commands that fail alike would also match, so the first must succeed; with the errors
    // equal, the second then did too.
    EXPECT_FALSE(a.error);
  }
  EXPECT_NE(by_name, "a");
}

// What the slot holds on entry sets its direction. A non-null slot fills in a parameter missing
// from the command text; a null slot receives the answer, and the result text is then empty or
// shortened.
TEST_F(SessionCommandsTest, DataSlotTakesTheParameterOrTheAnswer) {
  // Quotes, semicolon and brackets are also characters of the command syntax. Through the slot the
  // text does not have to be written into a command string, and the read below expects it back
  // unchanged.
  std::string editor_text = "line 1\nline 2 with \"quotes\" and ; ( )";
  void* slot = editor_text.data();
  Reply set = send("SetVrnProp(property=\"MasterAttributes\")", kSessionCommand, &slot);
  EXPECT_FALSE(set.error);
  EXPECT_FALSE(set.result);

  void* out = nullptr;
  Reply get = send("GetVrnProp(property=\"MasterAttributes\")", kSessionCommand, &out);
  EXPECT_FALSE(get.error);
  ASSERT_TRUE(get.result);
  EXPECT_EQ(*get.result, "");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(static_cast<const char*>(out), editor_text);

  // A parameter passed in leaves the answer to the result text.
  std::string key = "MasterAttributes";
  void* in = key.data();
  EXPECT_EQ(send("GetVrnProp()", kSessionCommand, &in).result.value_or(""), editor_text);

  // A numeric answer is stored as the pointer value itself, with nothing to dereference:
  // 0x00000008 becomes 8. The next call passes 35 in the same way for the missing task.
  void* number = nullptr;
  EXPECT_EQ(send("StatusRead(task=35)", kSessionCommand, &number).result.value_or("x"), "");
  EXPECT_EQ(reinterpret_cast<intptr_t>(number), 8);
  void* status = reinterpret_cast<void*>(intptr_t{35});
  EXPECT_EQ(send("StatusRead()", kSessionCommand, &status).result.value_or(""), "0x00000008");

  void* flag = nullptr;
  // AnswerFormats gets "0,0,0" for this command; here the third figure goes to the slot and the
  // text ends at the comma. Since 0 in the slot is a null pointer, the shortened text is what
  // shows the move.
  EXPECT_EQ(send("trigger_info()", kSessionCommand, &flag).result.value_or(""), "0,0,");
  EXPECT_EQ(flag, nullptr);
}

// Figures that depend on the simulated bus: their form only. The report is
// asked without its mode through the data slot, as the main window does.
TEST_F(SessionCommandsTest, PerformanceAnswers) {
  Reply reset = send("performance_reset(load_file=\"\", save_file=\"\", options=100)");
  // The reset may answer with an error; the form is checked only when it succeeded.
  if (!reset.error) {
    ASSERT_TRUE(reset.result);
    EXPECT_EQ(reset.result->find_first_not_of("-0123456789"), std::string::npos);
  }
  Reply counter = send("performance_ctr_control(perftask=P_CTRREAD, measure=0, in_value=0)");
  ASSERT_TRUE(counter.result);
  EXPECT_EQ(counter.result->size(), 8u);
  EXPECT_EQ(counter.result->find_first_not_of("0123456789abcdef"), std::string::npos);
  void* report = nullptr;
  Reply reply = send("performance_report()", kSessionCommand, &report);
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.result.value_or("x"), "");
  ASSERT_NE(report, nullptr);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the rest open.
  EXPECT_EQ(std::string(static_cast<const char*>(report)).rfind("PCI-X Performance Analysis", 0),
            0u);
}

// Both numbers have to become texts. If they shared one buffer, the second would overwrite the
// first, the value would be stored under "7", and reading property 5 would not give 7.
TEST_F(SessionCommandsTest, TwoNumbersGivenAsTextsKeepTheirOwnValues) {
  EXPECT_FALSE(send("SetIniProp(property=5, value=7)").error);
  EXPECT_EQ(send("GetIniProp(property=5)").result.value_or(""), "7");
}

TEST_F(SessionCommandsTest, SessionCommandSentAsCardCommandIsUnknownUnlessPrefixed) {
  EXPECT_EQ(send("la_status()", kCardCommand).error.value_or(""),
            "ERROR: Unknown Function: la_status");
  // The prefix selects the session commands although the type says card command. The status is 2
  // with no start_la() or stop_la() before it, against 0 after both in AnswerFormats.
  EXPECT_EQ(send("$la_status()", kCardCommand).result.value_or(""), "2");
}

}  // namespace
