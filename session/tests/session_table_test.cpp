/*
 * Tests the process-wide table that maps small indexes to open sessions. An open call fills the
 * lowest free slot and writes its index, vorn_instance looks the session up, and VORN_DLL_CLOSE
 * frees the slot and writes the host settings back to their file. Since the table outlives a
 * single test, the fixture empties it after each one, and the expected indexes can therefore start
 * at 0. The rest covers the console entry points, fallback to the offline card, refused keys and
 * the version record.
 */
#include "session/session_table.h"

#include <cstring>
#include <string>

#include "hwlayer/messages.h"
#include "session/tests/session_fixture.h"

namespace {

int answer_first(const char*, const char*, const char*, const char*) { return 1; }

class SessionTable : public SessionTest {
 protected:
  void TearDown() override {
    // Slots left open would shift the indexes the next test expects. This runs before the base
    // TearDown because a close may write its settings file, which needs the temporary folder to
    // exist. Closing a slot that is already free does no harm.
    for (int i = 0; i < VORN_MAX_SESSIONS; ++i) VORN_DLL_CLOSE(i);
    SessionTest::TearDown();
  }
  // Opens a session on the NOLOAD settings and answers its index.
  int open_one(const char** error = nullptr) {
    // The start value -2 is neither a slot nor the -1 of a refused open, so an index that was not
    // written shows up in the comparison.
    int index = -2;
    const char* text = VORN_INIT(&index, "NOLOAD", nullptr, answer_first, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    if (error) *error = text;
    return index;
  }
};

TEST_F(SessionTable, NoSessionBeforeTheFirstOpen) {
  // 0 and 31 are the ends of the table, 32 and -1 lie just outside it. Empty slots and bad indexes
  // both answer null.
  for (int index : {0, 31, 32, -1}) EXPECT_EQ(vorn_instance(index), nullptr) << index;
  EXPECT_EQ(VORN_DLL_CLOSE(0), nullptr);
}

TEST_F(SessionTable, OpensIntoTheLowestFreeSlot) {
  // A successful open has to overwrite the text with null. Starting from a non-null value proves
  // that it was written.
  const char* error = "unset";
  EXPECT_EQ(open_one(&error), 0);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(open_one(), 1);
  EXPECT_EQ(open_one(), 2);
  Vornclass* third = vorn_instance(2);
  ASSERT_NE(third, nullptr);

  // Freeing the middle slot leaves a gap at 1 with 2 still in use. The next open must fill the gap
  // instead of taking 3, and the session in slot 2 must stay the same object.
  EXPECT_EQ(VORN_DLL_CLOSE(1), nullptr);
  EXPECT_EQ(vorn_instance(1), nullptr);
  EXPECT_EQ(open_one(), 1);
  EXPECT_NE(vorn_instance(1), nullptr);
  EXPECT_EQ(vorn_instance(2), third);
}

TEST_F(SessionTable, ClosingTheLastSessionStartsAgainAtZero) {
  EXPECT_EQ(open_one(), 0);
  EXPECT_EQ(open_one(), 1);
  // Slot 0 is reused while slot 1 is still open. Once both are closed the table is empty, and
  // numbering starts at 0 again.
  VORN_DLL_CLOSE(0);
  EXPECT_EQ(open_one(), 0);
  VORN_DLL_CLOSE(0);
  VORN_DLL_CLOSE(1);
  EXPECT_EQ(vorn_instance(1), nullptr);
  EXPECT_EQ(open_one(), 0);
}

TEST_F(SessionTable, ThirtyThirdSessionIsRefusedUntilOneCloses) {
  for (int i = 0; i < VORN_MAX_SESSIONS; ++i) ASSERT_EQ(open_one(), i);
  const char* error = nullptr;
  // With slots 0 to 31 taken, the refused open writes -1 as the index and returns the message as
  // its result.
  EXPECT_EQ(open_one(&error), -1);
  EXPECT_STREQ(error, msg_no_more_handles);
  for (int index : {32, -1}) EXPECT_EQ(vorn_instance(index), nullptr) << index;

  // Bad indexes close nothing.
  for (int index : {99, -1, 32}) EXPECT_EQ(VORN_DLL_CLOSE(index), nullptr);
  for (int i = 0; i < VORN_MAX_SESSIONS; ++i) EXPECT_NE(vorn_instance(i), nullptr) << i;

  // With a single free slot in a full table, the next open has to land exactly there and report no
  // error.
  VORN_DLL_CLOSE(7);
  error = "unset";
  EXPECT_EQ(open_one(&error), 7);
  EXPECT_EQ(error, nullptr);
}

TEST_F(SessionTable, ClosingAFreeSlotChangesNothing) {
  EXPECT_EQ(open_one(), 0);
  // Slot 5 was never filled. Closing it reports nothing and leaves the session in slot 0 open.
  EXPECT_EQ(VORN_DLL_CLOSE(5), nullptr);
  EXPECT_NE(vorn_instance(0), nullptr);
}

void quiet_note(char*, ...) {}

void quiet_status(MainStatusLineType, const char*, ...) {}

TEST_F(SessionTable, ConsoleEntryPointsOpenSessionsToo) {
  int a = -2, b = -2, c = -2;
  // The three console variants take the index pointer in different places, and the last also takes
  // status and note callbacks. They share one table, so the indexes run on from 0 to 2.
  EXPECT_EQ(VORN_DLL_INIT(&a, "NOLOAD"), nullptr);
  EXPECT_EQ(vorn_dll_init("NOLOAD", &b), nullptr);
  EXPECT_EQ(vorn_dll_init("NOLOAD", quiet_status, quiet_note, &c), nullptr);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
  for (int index : {a, b, c}) EXPECT_NE(vorn_instance(index), nullptr);
}

TEST_F(SessionTable, ConsoleSessionGoesOfflineWithoutAQuestionBox) {
  // Nothing answers on the USB port: the open falls back without asking.
  const std::string ini = write_ini("vorn.ini", "TestcardConfig.HostIF.Port = USB\n");
  int index = -2;
  EXPECT_EQ(VORN_DLL_INIT(&index, ini.c_str()), nullptr);
  Vornclass* session = vorn_instance(index);
  ASSERT_NE(session, nullptr);
  // The settings file asked for USB. The session's own property shows the fallback, as the open
  // itself reports no error.
  const char* port = nullptr;
  session->GetIniProp("TestcardConfig.HostIF.Port", &port);
  EXPECT_STREQ(port, "OFFLINE");
}

TEST_F(SessionTable, CloseWritesTheHostSettingsBack) {
  // The file carries an old version number, one setting to keep and no tooltip entry, so the three
  // outcomes of the write-back can be told apart: replaced, kept and added.
  const std::string ini =
      write_ini("host.ini", "SoftwareVersion = 01020304\nWaveLister.SignalHeight = Large\n");
  int index = -2;
  ASSERT_EQ(VORN_INIT(&index, ini.c_str(), nullptr, answer_first, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr),
            nullptr);
  vorn_instance(index)->SetIniProp("Frame.ToolTipsEnabled", "FALSE");
  VORN_DLL_CLOSE(index);
  const std::string text = read_file(ini);
  // The version is written as eight hex digits, one byte per field: 3, 0, 0, 6 gives 03000006.
  EXPECT_NE(text.find("SoftwareVersion = 03000006\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("01020304"), std::string::npos) << text;
  EXPECT_NE(text.find("WaveLister.SignalHeight = Large\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Frame.ToolTipsEnabled = FALSE\n"), std::string::npos) << text;
}

TEST_F(SessionTable, AFolderForSettingsFileGivesADefaultSession) {
  int index = -2;
  // The path names a folder, which cannot be read as settings. The open still succeeds, and the
  // session runs on the offline port.
  EXPECT_EQ(VORN_INIT(&index, dir_.c_str(), nullptr, answer_first, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr),
            nullptr);
  ASSERT_NE(vorn_instance(index), nullptr);
  const char* port = nullptr;
  vorn_instance(index)->GetIniProp("TestcardConfig.HostIF.Port", &port);
  EXPECT_STREQ(port, "OFFLINE");
}

TEST_F(SessionTable, SessionsOnTheOfflineCardCloseIndependently) {
  const int first = open_one();
  const int second = open_one();
  int status = 0;
  ASSERT_EQ(vorn_instance(first)->la_status(&status), nullptr);
  ASSERT_EQ(vorn_instance(second)->la_status(&status), nullptr);
  // Closing one session must not take the offline card away from the other. The third open then
  // reuses the freed slot, and closing the second must leave that one working too.
  VORN_DLL_CLOSE(first);
  EXPECT_EQ(vorn_instance(second)->la_status(&status), nullptr);
  const int third = open_one();
  VORN_DLL_CLOSE(second);
  EXPECT_EQ(vorn_instance(third)->la_status(&status), nullptr);
}

TEST_F(SessionTable, AKeyTheSettingsFileCannotCarryIsRefused) {
  Vornclass* session = vorn_instance(open_one());
  ASSERT_NE(session, nullptr);
  // Settings are stored as lines of the form key = value, so an equals sign inside a key or a
  // space before it would not survive a save and load. Both property stores answer with the same
  // key error.
  EXPECT_STREQ(session->SetVrnProp("Bad=Key", "1"), Prop::key_error("Bad=Key"));
  EXPECT_STREQ(session->SetIniProp(" Bad", "1"), Prop::key_error(" Bad"));
  EXPECT_EQ(session->SetVrnProp("Good.Key", "1"), nullptr);
}

TEST(SessionVersion, RecordAndWord) {
  const vx_vertype* v = vorn_version();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->major, 3);
  EXPECT_EQ(v->minor, 0);
  EXPECT_EQ(v->third, 0);
  EXPECT_EQ(v->fourth, 6);
  // The word packs the four fields from the highest byte down: 3, 0, 0, 6 becomes 0x03000006.
  EXPECT_EQ(vorn_version_word(), 0x03000006u);
  const char* text = VORN_SW_VERSION(0);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::strstr(text, "not available"), nullptr);
}

}  // namespace
