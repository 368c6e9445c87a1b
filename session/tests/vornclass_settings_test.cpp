/*
 * Checks the two default tables and the two settings stores a session builds on them, one for the
 * host and one for the card. A read looks for a stored value first and falls back to the default
 * row, so deleting or resetting uncovers the default again. Host settings come from a settings
 * file and go back to it when the session closes, whereas card settings stay in memory. Several
 * tests therefore close the session explicitly before they read the file. The last tests follow
 * the port setting as the session opens a real or a simulated card.
 */
#include <cstring>
#include <string>

#include "session/default_tables.h"
#include "session/tests/session_fixture.h"

namespace {

using SessionSettings = SessionTest;

// A null key ends a table and is not counted. Without that ending row the loop would run past the
// array.
int rows(const prop_default_t* table) {
  int n = 0;
  while (table[n].key) ++n;
  return n;
}

const prop_default_t& row(const prop_default_t* table, int index) { return table[index]; }

TEST(DefaultTables, HaveEveryRowInOrder) {
  EXPECT_EQ(rows(vorn_host_defaults), 22);
  EXPECT_EQ(rows(vorn_card_defaults), 166);
  // Besides the first and last row of each table, the sample takes neighbours such as 106 and 107
  // or 133 and 134. A row lost or added before them would shift the index and show up here, even
  // if the total still matched.
  const struct {
    const prop_default_t* table;
    int index;
    const char* key;
    const char* value;
    int kind;
  } cases[] = {
      {vorn_host_defaults, 0, "Frame.ToolTipsEnabled", "TRUE", 0},
      {vorn_host_defaults, 3, "TestcardConfig.HostIF.Port", "OFFLINE", 2},
      {vorn_host_defaults, 4, "TestcardConfig.HostIF.PortNumber", "0000", 1},
      {vorn_host_defaults, 20, "Analyzer.MemoryLimit", "1024", 1},
      {vorn_host_defaults, 21, "SoftwareVersion", "", 1},
      {vorn_card_defaults, 0, "Main.Title", "Marvole T4463 Main Window", 2},
      {vorn_card_defaults, 13, "Capture.Trigger.Patterns", "FRAME=0", 3},
      {vorn_card_defaults, 39, "SystemTest.ConfigPath", "..\\data\\wdxfiles", 2},
      {vorn_card_defaults, 77, "PerfSetup.Report.GeneralInformationSet", "True", 0},
      {vorn_card_defaults, 106, "PerfSetup.Report.MPLatencyChart", "True", 0},
      {vorn_card_defaults, 107, "PerfSetup.PairSelect.Pair", "All Masters,All Targets,READWRITE",
       2},
      {vorn_card_defaults, 120, "ConfigSpace.FixedBits[0x04]",
       "xxxxx01x100000000000000x100x0xxx\\b", 2},
      {vorn_card_defaults, 125, "ConfigSpace.FixedBits[0x18]",
       "00000000000000000000000000000000\\b", 2},
      {vorn_card_defaults, 132, "ConfigSpace.FixedBits[0x38]",
       "00000000000000000000000000000000\\b", 2},
      {vorn_card_defaults, 133, "ConfigSpace.FixedBits[0x3c]",
       "000000000000000000000001xxxxxxxx\\b", 2},
      {vorn_card_defaults, 134, "PCIBus.BusSpeed", "33", 1},
      {vorn_card_defaults, 165, "BLister.Col3", "7", 1},
  };
  for (const auto& c : cases) {
    const prop_default_t& r = row(c.table, c.index);
    EXPECT_STREQ(r.key, c.key) << c.index;
    EXPECT_STREQ(r.value, c.value) << c.key;
    EXPECT_EQ(r.kind, c.kind) << c.key;
  }
}

TEST(DefaultTables, TemplatesKeepTheirLineBreaksAndBackslashes) {
  const prop_default_t& a = row(vorn_card_defaults, 30);
  EXPECT_STREQ(a.key, "MasterTransactions");
  // The 32 characters cover the first line (22), its line break and "// Insert" (9), so a changed
  // break is noticed.
  EXPECT_EQ(std::strncmp(a.value, "// Master Transactions\n// Insert", 32), 0);
  EXPECT_NE(std::strstr(a.value, "m_xact(busaddr = b8000\\h, cmd = mem_write);\n"), nullptr);
  // The last five characters are a line break and "// }": this template ends without a final
  // break, unlike the next one.
  EXPECT_EQ(std::string(a.value).substr(std::strlen(a.value) - 5), "\n// }");
  const prop_default_t& b = row(vorn_card_defaults, 31);
  // Compared in full because the blanks before some line breaks are part of the value and easily
  // lost in editing.
  EXPECT_STREQ(b.value,
               "// Master Attributes\n// Insert your attributes here. For example:\n//\n\n// \n"
               "// mypage = {\n// m_attr(waits = 3);  \n//  m_attr();  \n// }\n");
  const prop_default_t& c = row(vorn_card_defaults, 32);
  EXPECT_NE(std::strstr(c.value, "// t_attr(term = disconnect,waits = 4); \n// }\n"), nullptr);
}

TEST_F(SessionSettings, FreshSessionReadsTheDefaults) {
  auto s = open();
  // The card flag selects the store to ask. A key that belongs to the other store reads as an
  // empty string and still counts as success. SoftwareVersion is empty in the default table but
  // reads 03000006, so the session supplies it.
  const struct {
    bool card;
    const char* key;
    const char* value;
  } cases[] = {
      {true, "Mode.Analyzer.TriggerMode", "Standard"},
      {true, "PerfSetup.Settings.Repeat", "Single,0"},
      {true, "Capture.TrigSeq.NumLines", ""},
      {true, "TestcardConfig.HostIF.Port", ""},
      {false, "TestcardConfig.HostIF.Port", "OFFLINE"},
      {false, "TestcardConfig.TestCard.MainBoard", "T4475A"},
      {false, "SoftwareVersion", "03000006"},
      {false, "Mode.Analyzer.TriggerMode", ""},
  };
  for (const auto& c : cases) {
    const char* value = nullptr;
    EXPECT_EQ(c.card ? s->GetVrnProp(c.key, &value) : s->GetIniProp(c.key, &value), nullptr);
    EXPECT_STREQ(value, c.value) << c.key;
  }
}

TEST_F(SessionSettings, StoredValuesHideButKeepTheDefaults) {
  auto s = open();
  EXPECT_EQ(s->SetVrnProp("Capture.Trigger.PreHistory", "10"), nullptr);
  EXPECT_EQ(s->SetVrnPropChecked("Capture.Storage", "Selected"), nullptr);
  // Storing null is accepted and reads back as an empty string.
  EXPECT_EQ(s->SetVrnProp("Capture.TrigSeq.NumLines", nullptr), nullptr);
  const char* value = nullptr;
  s->GetVrnProp("Capture.Trigger.PreHistory", &value);
  EXPECT_STREQ(value, "10");
  s->GetVrnPropChecked("Capture.Storage", &value);
  EXPECT_STREQ(value, "Selected");
  s->GetVrnProp("Capture.TrigSeq.NumLines", &value);
  EXPECT_STREQ(value, "");
  // The default read ignores the stored 10 and still gives 50.
  s->GetVrnDefaultProp("Capture.Trigger.PreHistory", &value);
  EXPECT_STREQ(value, "50");
  s->GetVrnDefaultProp("Capture.TrigSeq.NumLines", &value);
  EXPECT_STREQ(value, "");

  // Only stored keys can be removed; the default shows again afterwards.
  EXPECT_EQ(s->DelVrnProp("Capture.Trigger.PreHistory"), nullptr);
  s->GetVrnProp("Capture.Trigger.PreHistory", &value);
  EXPECT_STREQ(value, "50");
  // The second delete fails because the first removed the stored value; the default that is still
  // readable does not count.
  EXPECT_STREQ(s->DelVrnProp("Capture.Trigger.PreHistory"),
               "Property not found. Could not delete.");
  EXPECT_STREQ(s->DelVrnProp("Mode.Analyzer.TriggerMode"), "Property not found. Could not delete.");
}

TEST_F(SessionSettings, ModifiedFlagFollowsChangesAndTouch) {
  auto s = open();
  int modified = -1;
  s->VrnPropModified(&modified);
  EXPECT_EQ(modified, 0);
  s->SetVrnProp("Main.Title", "Bench 3");
  s->VrnPropModified(&modified);
  EXPECT_EQ(modified, 1);

  // A second session is needed because the first is already marked as modified and could not show
  // the effect of the touch.
  auto t = open();
  EXPECT_EQ(t->VrnPropTouch(), nullptr);
  t->VrnPropModified(&modified);
  EXPECT_EQ(modified, 1);
}

TEST_F(SessionSettings, ResetEmptiesTheCardStoreAndResetsTheCard) {
  auto s = open();
  s->SetVrnProp("Mode.Analyzer.TriggerMode", "Sequencer");
  s->SetVrnProp("Capture.TrigSeq.NumLines", "3");
  // The log starts after the settings are stored, so the single default-set call belongs to the
  // reset.
  cardsim_log_enable(true);
  EXPECT_EQ(s->vrn_reset(), nullptr);
  EXPECT_EQ(calls("VornXAllDefaultSet"), 1);
  const char* value = nullptr;
  s->GetVrnProp("Mode.Analyzer.TriggerMode", &value);
  EXPECT_STREQ(value, "Standard");
  s->GetVrnProp("Capture.TrigSeq.NumLines", &value);
  EXPECT_STREQ(value, "");
  // The key reads as empty either way, so trying to delete it is what proves that the store was
  // emptied.
  EXPECT_STREQ(s->DelVrnProp("Capture.TrigSeq.NumLines"), "Property not found. Could not delete.");
}

TEST_F(SessionSettings, ResetEmptiesTheStoreEvenWhenTheCardRefuses) {
  auto s = open();
  s->SetVrnProp("Main.Title", "x");
  cardsim_fault("VornXAllDefaultSet", VX_ERR_NOT_CONNECTED);
  // The card's refusal is not passed on: the reset answers null and the title falls back to its
  // default.
  EXPECT_EQ(s->vrn_reset(), nullptr);
  const char* value = nullptr;
  s->GetVrnProp("Main.Title", &value);
  EXPECT_STREQ(value, "Marvole T4463 Main Window");
}

TEST_F(SessionSettings, MissingSettingsFileGivesDefaultsAndIsWrittenAtClose) {
  // The path is only named here, not created, so the open finds no file.
  const std::string ini = (dir_ / "new.ini").string();
  auto s = open(ini.c_str());
  const char* value = nullptr;
  s->GetIniProp("TestcardConfig.HostIF.BaudRate", &value);
  EXPECT_STREQ(value, "57600");
  // Closing the session writes the file, so this must come before the read.
  s.reset();
  const std::string text = read_file(ini);
  EXPECT_NE(text.find("[Marvole T4463] (03000006)"), std::string::npos) << text;
  EXPECT_NE(text.find("SoftwareVersion = 03000006\n"), std::string::npos) << text;
}

TEST_F(SessionSettings, CardSettingsAreNotWrittenAtClose) {
  const std::string ini = write_ini("host.ini", "Frame.ToolTipsEnabled = FALSE\n");
  auto s = open(ini.c_str());
  s->SetVrnProp("Main.Title", "Bench 3");
  s.reset();
  EXPECT_EQ(read_file(ini).find("Main.Title"), std::string::npos);
  // The count of one is host.ini itself; a separate file for card settings would raise it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(SessionSettings, NoloadSessionWritesNothing) {
  const auto cwd = std::filesystem::current_path();
  // Working inside the empty directory makes a file written under a relative name visible to the
  // check below.
  std::filesystem::current_path(dir_);
  // The session is opened and closed at once, while the directory is still switched, because
  // writing would happen at close.
  open().reset();
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(SessionSettings, UnreachablePortFallsBackToASimulatedCard) {
  // No card is placed on USB, so opening the configured port has to fail.
  const std::string ini = write_ini("host.ini", "TestcardConfig.HostIF.Port = USB\n");
  auto s = open(ini.c_str());
  // The failure is told to the user once, and open still delivers a usable session.
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_EQ(questions()[0].rfind("VornXOpen detected the following error:\n", 0), 0u)
      << questions()[0];
  const char* port = nullptr;
  s->GetIniProp("TestcardConfig.HostIF.Port", &port);
  // The fallback also changes the port setting, so the file written at close says OFFLINE and a
  // later start won't try USB.
  EXPECT_STREQ(port, "OFFLINE");
  uint32_t size = 0;
  EXPECT_EQ(s->GetMaxTraceSize(&size), nullptr);
  EXPECT_GT(size, 0u);
  s.reset();
  EXPECT_NE(read_file(ini).find("TestcardConfig.HostIF.Port = OFFLINE\n"), std::string::npos);
}

TEST_F(SessionSettings, CardOnTheConfiguredPortIsOpenedWithoutAQuestion) {
  // The card has to be in place before open, on the same number that the USB setting names.
  cardsim_place_card(VX_PORT_USB, 1, cardsim_figures{});
  const std::string ini =
      write_ini("host.ini", "TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 1\n");
  auto s = open(ini.c_str());
  // No message means the configured card was opened directly, without the fallback.
  EXPECT_TRUE(questions().empty());
  const char* port = nullptr;
  s->GetIniProp("TestcardConfig.HostIF.Port", &port);
  EXPECT_STREQ(port, "USB");
}

TEST_F(SessionSettings, OperatingSystemName) {
  auto s = open();
  const char* name = nullptr;
  EXPECT_EQ(s->GetOS(&name), nullptr);
  EXPECT_STREQ(name, "OS_UNIX");
}

}  // namespace
