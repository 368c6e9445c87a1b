/*
 * Drives the data editor window over a simulated card and checks both what the cells show and
 * which commands reach the session. Data passes through two stages: the card's memory and the
 * session's host copy, which covers a range set by set_data_range. Task 0 of up_down_load_data_mem
 * brings the range from the card to the host copy, and task 1 sends it back. Tests put words on
 * the card with Poke before the editor opens, work through the window, and read the transcript or,
 * after closing it, the card with Peek.
 */
#include <QtCore/Qt>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "gui/widgets/grid.h"
#include "gui/windows/card_props.h"
#include "gui/windows/dataedit_win.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

constexpr uint32_t kCardBytes = 0x20000;  // the simulated card's data memory
constexpr const char* kFatalTail =
    "\n\nData Editor cannot operate with this type of error.\nPlease close the editor window, "
    "correct the problem and try again";

// The editor over the simulated card: its session's host copy and the card's memory.
class DataEditTest : public CardWindowTest {
 protected:
  // The second argument puts the card stack behind the frame, so commands without a scripted
  // answer run on the simulated card.
  DataEditTest() : CardWindowTest({}, true) {}
  // The windows close while the frame is there.
  void TearDown() override {
    // Window 0 is asked for again after each close, so the loop ends when Pump has let the last
    // window go.
    while (NDWin* w = NDWin::GetNthTopLevelWin(0)) {
      h.Close(w);
      h.Pump();
    }
    CardWindowTest::TearDown();
  }

  DataeditWinDataEdit* Open() {
    auto* w = new DataeditWinDataEdit(kDataEditCommands);
    w->Init();
    w->Show();
    h.Pump();
    return w;
  }
  // Rows count from 1 and column 2 holds the data. A cell without text gives a marker, so it can't
  // be mistaken for an empty one.
  static std::string Cell(DataeditWinDataEdit* w, int row) {
    GridParams p;
    w->Source().GetParams(row, 2, p);
    return p.text.value_or("<none>");
  }
  static void Edit(DataeditWinDataEdit* w, int row, const std::string& text) {
    GridTextChange change{text};
    w->Source().SetParams(row, 2, change);
    // The grid is told to read the cell again whether the text was taken or refused, so a refused
    // text gives way to the real contents.
    EXPECT_EQ(change.reread, 1);
  }
  // The card's memory, through the session (which moves its host copy: only while no editor
  // is open).
  static void Poke(const std::vector<std::pair<uint32_t, uint32_t>>& words) {
    Vornclass* s = TheFrame->Session();
    // The end of a range is the address of its last DWord, not the address after it, hence the
    // size minus 4.
    ASSERT_EQ(s->set_data_range(0, kCardBytes - 4), nullptr);
    // The upload comes first because the download below sends the whole range: words that the
    // caller doesn't name must already hold the card's contents.
    ASSERT_EQ(s->up_down_load_data_mem(0), nullptr);
    for (const auto& [a, v] : words) ASSERT_EQ(s->write_data_mem(a, v), nullptr);
    ASSERT_EQ(s->up_down_load_data_mem(1), nullptr);
  }
  static std::vector<uint32_t> Peek(uint32_t bytes) {
    Vornclass* s = TheFrame->Session();
    std::vector<uint32_t> words(bytes / 4);
    EXPECT_EQ(s->set_data_range(0, bytes - 4), nullptr);
    // read_data_mem reads the host copy, so without this upload the result would be whatever the
    // editor last left there and not the card's memory.
    EXPECT_EQ(s->up_down_load_data_mem(0), nullptr);
    for (uint32_t i = 0; i < words.size(); ++i) s->read_data_mem(4 * i, &words[i]);
    return words;
  }
  // Matching is by prefix: \"up_down_load_data_mem\" also counts the _range form, while
  // \"write_data_mem\" counts neither.
  size_t Count(const std::string& prefix) const {
    return std::count_if(kit.Transcript().begin(), kit.Transcript().end(),
                         [&](const std::string& t) { return t.starts_with(prefix); });
  }
  Texts Starting(const std::string& prefix) const {
    Texts out;
    for (const std::string& t : kit.Transcript())
      if (t.starts_with(prefix)) out.push_back(t);
    return out;
  }
  static Texts First(const Texts& t, size_t n) {
    // The limit keeps a transcript that is too short from being read past its end; the comparison
    // then fails with the commands that are there.
    return Texts(t.begin(), t.begin() + static_cast<long>(std::min(n, t.size())));
  }
  // The transcript's commands after the last one equal to text.
  Texts After(const std::string& text) const {
    const auto& t = kit.Transcript();
    const auto it = std::find(t.rbegin(), t.rend(), text);
    // The base of a reverse iterator is the element after the one found, so the result starts
    // behind the match. A missing command gives a marker text, which makes the comparison fail and
    // also keeps After(...)[0] valid.
    return it == t.rend() ? Texts{"<no " + text + ">"} : Texts(it.base(), t.end());
  }
};

TEST_F(DataEditTest, CellsShowTheCardMemoryInEveryView) {
  Frame();
  Poke({{0, 0x12345678}, {4, 0x9abcdef0}, {kCardBytes - 4, 0xcafef00d}});
  auto* w = Open();
  struct Case {
    DataViewParams view;
    const char* first;
    int rows;
  };
  // The row count is the memory size divided by DataWidth: 0x20000 bytes give 32768 rows of 4
  // bytes, 16384 of 8 and 131072 of 1.
  const Case cases[] = {
      {{1, 1, 4, 4}, "1234_5678 \\h", kCardBytes / 4},
      {{1, 1, 8, 8}, "9abc_def0_1234_5678 \\h", kCardBytes / 8},
      {{0, 1, 4, 1}, "78 56 34 12 \\h", kCardBytes / 4},
      {{0, 1, 4, 2}, "5678 1234 \\h", kCardBytes / 4},
      {{0, 0, 4, 2}, "7856 3412 \\h", kCardBytes / 4},
      {{0, 1, 1, 1}, "78 \\h", kCardBytes},
  };
  for (const Case& c : cases) {
    w->ApplyViewParams(c.view);
    h.Pump();
    EXPECT_EQ(Cell(w, 1), c.first);
    EXPECT_EQ(w->QueryGrid()->QueryRows(), c.rows);
  }
  // The last row of 8 bytes reads the memory's last DWord.
  w->ApplyViewParams({1, 1, 8, 8});
  // The last row starts at 0x1fff8. Its upper DWord, at 0x1fffc, comes first in the PCI text, and
  // the lower one was never written.
  EXPECT_EQ(Cell(w, kCardBytes / 8), "cafe_f00d_0000_0000 \\h");
  std::optional<std::string> title;
  w->Source().GetLabels(2, title, 1);
  EXPECT_EQ(title, "Data AD[63:0]");
  w->Source().GetLabels(3, title, 0);
  // Column 0 labels a row with its address: row 3 of 8 bytes starts at 2 * 8 = 0x10.
  EXPECT_EQ(title, "10\\h");
  h.Pump();
  h.SavePng(w, PngPath("dataedit.WinDataEdit"));
}

// Only a move of the cache window uploads: one upload per 256 bytes however often a row is
// read.
TEST_F(DataEditTest, ReadingRowsMovesTheCacheWindowAlong) {
  Frame();
  auto* w = Open();
  kit.ClearTranscript();
  // Opening has already loaded the range from 0 to 256. Rows 1 to 64 cover addresses 0 to 252, so
  // they need no upload, and with row 1 read again the reads number 65.
  for (int row = 1; row <= 64; ++row) Cell(w, row);
  Cell(w, 1);
  EXPECT_EQ(Count("set_data_range"), 0u);
  EXPECT_EQ(Count("read_data_mem"), 65u);
  // Address 0x1f4 is 500, outside the loaded range. The new range starts at the row asked for and
  // ends 256 further on, at 756.
  Cell(w, 0x1f4 / 4 + 1);
  EXPECT_EQ(After("GetDataMemSize()"),
            (Texts{"set_data_range(start=500,end=756)", "up_down_load_data_mem(task=0)",
                   "read_data_mem(addr=500)"}));
  // At the end of the memory the window stops at the last DWord.
  Cell(w, kCardBytes / 4);
  EXPECT_EQ(After("GetDataMemSize()")[0], "set_data_range(start=131068,end=131068)");
  kit.ClearTranscript();
  // A second read of the same row finds its address inside the shortened range, so the range must
  // not be set again.
  Cell(w, kCardBytes / 4);
  EXPECT_EQ(Count("set_data_range"), 0u);
}

TEST_F(DataEditTest, HexEditsWriteTheRowsDWordsAndTheirRange) {
  Frame();
  Poke({{8, 0x11223344}, {12, 0x55667788}});
  auto* w = Open();
  w->ApplyViewParams({1, 1, 4, 4});
  kit.ClearTranscript();
  Edit(w, 1, "abcd");
  // The row's old DWord is read first, then the new one is written to the host copy and only that
  // range goes to the card. abcd is 43981, with the missing upper digits taken as zero.
  EXPECT_EQ(After("read_data_mem(addr=0)"),
            (Texts{"write_data_mem(addr=0, data=43981)",
                   "up_down_load_data_mem_range(task=1,start=0,end=0)"}));
  EXPECT_EQ(Cell(w, 1), "0000_abcd \\h");
  // The grid takes no text longer than the one shown.
  GridParams shown;
  w->Source().GetParams(1, 2, shown);
  // 1234_5678 \\h has nine characters of digits and delimiter, a space and the two of the mark.
  EXPECT_EQ(shown.maxLength, 12);

  // Eight-byte rows write both DWords of the row.
  w->ApplyViewParams({1, 1, 8, 8});
  kit.ClearTranscript();
  // Row 2 starts at address 8. The right half of the text, 0x05060708, goes to address 8 and the
  // left half, 0x01020304, to address 12.
  Edit(w, 2, "0102_0304_0506_0708");
  EXPECT_EQ(
      After("read_data_mem(addr=12)"),
      (Texts{"write_data_mem(addr=8, data=84281096)", "write_data_mem(addr=12, data=16909060)",
             "up_down_load_data_mem_range(task=1,start=8,end=12)"}));

  // A one-byte row changes its byte and keeps the other three.
  w->ApplyViewParams({0, 1, 1, 1});
  // With one-byte rows, row 10 is address 9, which is byte 1 of the DWord at 8: 0x05060708 becomes
  // 0x0506ee08.
  Edit(w, 10, "ee");
  EXPECT_EQ(Count("write_data_mem(addr=8, data=84340232)"), 1u);  // 0x0506ee08

  // Invalid input writes nothing and says so.
  w->ApplyViewParams({1, 1, 4, 4});
  kit.ClearTranscript();
  // Both refused rows are still zero or unchanged in the final comparison. The alert names address
  // 8, that of row 3, because it was refused last.
  Edit(w, 2, "123456789");
  Edit(w, 3, "xyz");
  h.Pump();
  EXPECT_EQ(Count("write_data_mem"), 0u);
  EXPECT_EQ(h.Alerts().back(), "Invalid input at address 8\\h [ignored]");
  // Peek moves the range of the host copy, so the editor has to be gone before the card is read
  // back.
  h.Close(w);
  h.Pump();
  const auto card = Peek(16);
  EXPECT_EQ(card, (std::vector<uint32_t>{0xabcd, 0, 0x0506ee08, 0x01020304}));
}

TEST_F(DataEditTest, GoToChecksTheAddress) {
  Frame();
  auto* w = Open();
  struct Case {
    const char* typed;
    const char* shown;
    int row;
    bool message;
  };
  // The field is read as hex and the row is the address divided by 4, plus 1: 100 gives 0x40 + 1.
  // The last valid address is 1fffc, so 20000 is the first one refused.
  const Case cases[] = {
      {"100", "100", 0x41, false},
      {"107", "104", 0x42, false},  // rounded down to the row
      {"1fffc", "1fffc", 0x8000, false},
      {"20000", "0", 1, true},
      {"xyz", "0", 1, true},
      {"", "0", 1, true},
  };
  for (const Case& c : cases) {
    const size_t alerts = h.Alerts().size();
    w->GetNamedWgt("STEdGoTo")->SetText(c.typed);
    w->GoToAddress();
    h.Pump();
    EXPECT_EQ(TextOf(w, "STEdGoTo"), c.shown) << c.typed;
    EXPECT_EQ(w->QueryGrid()->QueryCurRow(), c.row) << c.typed;
    // The flag counts as 0 or 1, so an accepted address must add no alert and a refused one
    // exactly one.
    ASSERT_EQ(h.Alerts().size(), alerts + c.message) << c.typed;
    if (c.message) {
      EXPECT_EQ(h.Alerts().back(),
                "Incorrect Value:\nThe address must be in range\n0 to 1fffc\nDefault value will "
                "be set.");
    }
  }
  // Return in the field goes there too.
  w->GetNamedWgt("STEdGoTo")->SetText("");
  h.Type(w, "STEdGoTo", "1f4");
  h.Key(w, "STEdGoTo", Qt::Key_Return);
  EXPECT_EQ(w->QueryGrid()->QueryCurRow(), 0x7e);
  w->GetNamedWgt("STEdGoTo")->SetText("200");
  kit.ClearTranscript();
  w->GoToAddress();
  // The setting is stored in decimal although the field is hex: 200 becomes 512. It is written
  // within the call, before any Pump.
  EXPECT_EQ(Count("SetVrnProp(property=\"DataEdit.Range.Start\",value=\"512\")"), 1u);
}

// The view and the top row are kept in the card settings when the window closes and come back
// with the next window.
TEST_F(DataEditTest, CloseKeepsTheViewAndTheTopRow) {
  Frame();
  auto* w = Open();
  w->ApplyViewParams({0, 0, 8, 2});
  w->GetNamedWgt("STEdGoTo")->SetText("40");
  w->GoToAddress();
  h.Pump();
  const int top = w->QueryGrid()->QueryVPos() + 1;
  kit.ClearTranscript();
  h.Close(w);
  h.Pump();
  // QueryVPos counts rows from 0, so with 8 bytes in a row the stored start is the top row's
  // address. It is the top row that is kept, which need not be the current one.
  const std::string start = std::to_string(8 * (top - 1));
  EXPECT_EQ(Starting("SetVrnProp"),
            (Texts{"SetVrnProp(property=\"DataEdit.Range.Start\",value=\"" + start + "\")",
                   "SetVrnProp(property=\"DataEdit.Params.DataWidth\",value=\"8\")",
                   "SetVrnProp(property=\"DataEdit.Params.ViewWidth\",value=\"2\")",
                   "SetVrnProp(property=\"DataEdit.Params.IsPciView\",value=\"FALSE\")",
                   "SetVrnProp(property=\"DataEdit.Params.IsLittleEndian\",value=\"FALSE\")"}));
  w = Open();
  const DataViewParams p = w->Source().GetViewParams();
  EXPECT_EQ(p.IsPciView, 0);
  EXPECT_EQ(p.IsLittleEndian, 0);
  EXPECT_EQ(p.DataWidth, 8);
  EXPECT_EQ(p.ViewWidth, 2);
  // A new window takes its start from the setting, so the same row is on top again.
  EXPECT_EQ(w->Source().StartAddress(), 8u * (top - 1));
}

TEST_F(DataEditTest, StoredSettingsThatNoViewHasFallBackToDWords) {
  Frame();
  // 65540 would become 4 if cut to 16 bits, and an item of 8 bytes doesn't fit a row of 4, so the
  // pair must be refused either way. Both widths then fall back together.
  WriteVrnProp("DataEdit.Params.DataWidth", "65540");
  WriteVrnProp("DataEdit.Params.ViewWidth", "8");
  WriteVrnProp("DataEdit.Range.Start", "999999999");
  auto* w = Open();
  const DataViewParams p = w->Source().GetViewParams();
  EXPECT_EQ(p.DataWidth, 4);
  EXPECT_EQ(p.ViewWidth, 4);
  EXPECT_EQ(w->Source().StartAddress(), 0u);
  // The start lies beyond the memory. It falls back to 0, and the stored setting is replaced too,
  // so the bad value doesn't return with the next window.
  EXPECT_EQ(ReadVrnProp("DataEdit.Range.Start"), "0");
}

TEST_F(DataEditTest, FatalErrorsBlankEveryCellUntilTheWindowCloses) {
  struct Case {
    const char* name;
    // Each fault is scripted just before the window opens, so that it strikes while the editor
    // makes its first requests.
    std::function<void(CardWindowKit&)> fault;
    const char* error;
    int rows;
  };
  constexpr const char* kNoSize = "ERROR: The card did not tell the size of its data memory.";
  const Case cases[] = {
      {"no range",
       [](CardWindowKit& k) {
         k.Answer("set_data_range(start=0,end=256)", std::nullopt, "ERROR: no range");
       },
       "ERROR: no range", kCardBytes / 4},
      {"no upload",
       [](CardWindowKit& k) {
         k.Answer("up_down_load_data_mem(task=0)", std::nullopt, "ERROR: card gone");
       },
       "ERROR: card gone", kCardBytes / 4},
      // A size that no table can count, or none, never gives a table of 2^29 rows and more.
      {"size beyond a table", [](CardWindowKit& k) { k.Answer("GetDataMemSize()", "4294967288"); },
       kNoSize, 1},
      {"no size",
       [](CardWindowKit& k) { k.Answer("GetDataMemSize()", std::nullopt, std::nullopt, true); },
       kNoSize, 1},
  };
  Frame();
  for (const Case& c : cases) {
    c.fault(kit);
    auto* w = Open();
    EXPECT_TRUE(w->Source().Broken()) << c.name;
    EXPECT_EQ(Cell(w, 1), "-") << c.name;
    ASSERT_FALSE(h.Alerts().empty()) << c.name;
    EXPECT_EQ(h.Alerts().back(), std::string(c.error) + kFatalTail) << c.name;
    EXPECT_EQ(w->QueryGrid()->QueryRows(), c.rows) << c.name;
    kit.ClearTranscript();
    // A broken editor has no valid host copy to edit. Neither a typed cell nor a fill may write,
    // and nothing may be uploaded or downloaded either.
    Edit(w, 1, "1234");
    w->Source().FillPattern(true, 2);
    EXPECT_EQ(Count("write_data_mem"), 0u) << c.name;
    EXPECT_EQ(Count("up_down_load_data_mem"), 0u) << c.name;
    // The broken state belongs to the window, so each case closes its own before the next fault is
    // scripted.
    h.Close(w);
    h.Pump();
  }
  // A new window works again.
  kit.Answer("GetDataMemSize()", std::to_string(kCardBytes), std::nullopt, true);
  EXPECT_FALSE(Open()->Source().Broken());
}

TEST_F(DataEditTest, ReadErrorsShowOnlyTheirCell) {
  Frame();
  auto* w = Open();
  // The error is for the DWord at 4 alone, which is row 2. Unlike a failed upload it doesn't mark
  // the editor as broken, and row 1 still shows its value.
  kit.Answer("read_data_mem(addr=4)", std::nullopt, "ERROR: no word");
  EXPECT_EQ(Cell(w, 2), "-");
  EXPECT_EQ(Cell(w, 1), "00000000 \\h");
  h.Pump();
  EXPECT_EQ(h.Alerts().back(), "ERROR: no word");
  EXPECT_FALSE(w->Source().Broken());
}

// The memory file holds the whole memory, its last DWord included, and a file that does not
// fit changes neither the card nor the editor.
TEST_F(DataEditTest, MemoryFilesRoundTripTheWholeMemory) {
  // The card is made to report 64 KB, half of what it has, so the file and the expected texts
  // describe 16384 DWords.
  constexpr uint32_t kBytes = 65536;
  Frame();
  std::vector<std::pair<uint32_t, uint32_t>> words;
  // The product wraps at 32 bits, and as the factor is odd, every address gets a different word. A
  // shifted or swapped DWord therefore shows: address 4 holds 0x78dde6c4.
  for (uint32_t a = 0; a < kBytes; a += 4) words.push_back({a, a * 2654435761u});
  Poke(words);
  kit.Answer("GetDataMemSize()", std::to_string(kBytes), std::nullopt, true);
  const auto before = Peek(kBytes);
  EXPECT_EQ(before.back(), 65532u * 2654435761u);
  auto* w = Open();
  const std::string file = dir + "/all.mem";

  // Answers are queued before the menu item is chosen, in the order in which the dialogs come: the
  // question, the file name, the report of success.
  h.AnswerAlert("This will save the entire memory contents", 2);
  h.AnswerFile(file);
  h.AnswerAlert("Success: Card memory saved to file.", 2);
  kit.ClearTranscript();
  h.ChooseMenu(w, 103);
  h.Pump();
  // Saving first brings the whole memory into the host copy, since the file is written from there
  // and the editor had loaded only a part.
  EXPECT_EQ(First(After("GetDataMemSize()"), 4),
            (Texts{"set_data_range(start=0,end=65532)", "up_down_load_data_mem(task=0)",
                   "save_load_data_mem(task=0,filename=\"" + file + "\")",
                   "up_down_load_data_mem(task=0)"}));
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Each line holds 16 bytes, so 65536 bytes make 4096 lines. The bytes stand in address order,
  // lowest first: the DWord at 4 appears as c4 e6 dd 78.
  ASSERT_EQ(lines.size(), 4096u);
  EXPECT_EQ(lines[0], " 00 00 00 00 c4 e6 dd 78 88 cd bb f1 4c b4 99 6a");
  EXPECT_EQ(lines[4095], " f0 64 39 96 b4 4b 17 0f 78 32 f5 87 3c 19 d3 00");

  // Later scrolling is answered from the whole-memory window.
  kit.ClearTranscript();
  Cell(w, 1000);
  EXPECT_EQ(Count("set_data_range"), 0u);

  // The fill changes the card, so that the load further down has something to restore and can't
  // pass by leaving everything as it was.
  w->Source().FillPattern(true, 2);
  h.Pump();
  ASSERT_NE(Cell(w, 2), "78dde6c4 \\h");

  // A file that misses the last DWord is refused.
  const std::string shortFile = dir + "/short.mem";
  // One full line and three more bytes are far less than the 65536 needed. The refusal must come
  // before anything is sent to the card.
  std::ofstream(shortFile) << lines[0] << "\n 01 02 03\n";
  h.AnswerAlert("This will load a file DIRECTLY", 2);
  h.AnswerFile(shortFile);
  kit.ClearTranscript();
  h.ChooseMenu(w, 102);
  h.Pump();
  EXPECT_EQ(h.Alerts().back(), "File did not contain enough data and was NOT loaded!");
  EXPECT_EQ(Count("up_down_load_data_mem(task=1)"), 0u);

  h.AnswerAlert("This will load a file DIRECTLY", 2);
  h.AnswerFile(file);
  h.AnswerAlert("Success: File data downloaded to card memory", 2);
  kit.ClearTranscript();
  h.ChooseMenu(w, 102);
  h.Pump();
  // Loading fills the host copy from the file, sends it to the card and reads it back, so the
  // cells then show what the card holds.
  EXPECT_EQ(First(After("GetDataMemSize()"), 4),
            (Texts{"set_data_range(start=0,end=65532)",
                   "save_load_data_mem(task=1,filename=\"" + file + "\")",
                   "up_down_load_data_mem(task=1)", "up_down_load_data_mem(task=0)"}));
  EXPECT_EQ(Cell(w, 2), "78dde6c4 \\h");
  EXPECT_EQ(Cell(w, 16384), "00d3193c \\h");  // the last DWord
  h.Close(w);
  h.Pump();
  // The comparison covers the card itself, not the editor's cells, and includes the last DWord.
  EXPECT_EQ(Peek(kBytes), before);
}

TEST_F(DataEditTest, NoAnswersMeanNoFileOperation) {
  Frame();
  auto* w = Open();
  h.AnswerAlert("This will save the entire memory contents", 1);  // No
  // A declined question returns 0, and so does a file dialog closed without a name; a name that is
  // refused after being chosen returns 1.
  EXPECT_EQ(w->Source().SaveAs(), 0);
  h.AnswerAlert("This will load a file DIRECTLY", 2);
  h.AnswerFile(std::nullopt);
  kit.ClearTranscript();
  EXPECT_EQ(w->Source().LoadFile(), 0);
  // The whole transcript must be empty: nothing is asked of the card until a file has been chosen.
  EXPECT_TRUE(kit.Transcript().empty());
  // A name the command language cannot quote is refused, and the card keeps its memory.
  h.AnswerAlert("This will load a file DIRECTLY", 2);
  // The name is sent inside double quotes as filename=\"...\", so a quote within it would end the
  // argument early.
  h.AnswerFile(dir + "/a\"b.mem");
  EXPECT_EQ(w->Source().LoadFile(), 1);
  h.Pump();
  EXPECT_EQ(Count("up_down_load_data_mem(task=1)"), 0u);
  EXPECT_NE(h.Alerts().back().find("double quote"), std::string::npos);
}

TEST_F(DataEditTest, MenuAndToolbarItemsReachTheCard) {
  Frame();
  auto* w = Open();
  struct Case {
    const char* button;  // or the menu item
    int menu;
    Texts sent;
  };
  // Toolbar3 and menu item 301 do the same upload. Toolbar2 sends task 2 first and uploads after
  // it, so the cells follow the card.
  const Case cases[] = {
      {"Toolbar2", 0, {"up_down_load_data_mem(task=2)", "up_down_load_data_mem(task=0)"}},
      {"Toolbar3", 0, {"up_down_load_data_mem(task=0)"}},
      {nullptr, 301, {"up_down_load_data_mem(task=0)"}},
  };
  for (const Case& c : cases) {
    kit.ClearTranscript();
    if (c.button)
      h.Press(w, c.button);
    else
      h.ChooseMenu(w, c.menu);
    EXPECT_EQ(Starting("up_down_load_data_mem"), c.sent) << (c.button ? c.button : "menu");
  }
  // Refresh keeps the top row.
  w->GetNamedWgt("STEdGoTo")->SetText("4000");
  w->GoToAddress();
  h.Pump();
  const int top = w->QueryGrid()->QueryVPos();
  h.Press(w, "Toolbar3");
  h.Pump();
  EXPECT_EQ(w->QueryGrid()->QueryVPos(), top);
  // Menu item 302 and Toolbar1, for which 0 stands here, both open the view dialog. Its handler is
  // set up before the press, because the press opens the dialog.
  for (int id : {302, 0}) {
    Within("dataview.WinDataView", [&](NDWin* d) { h.Press(d, "PButCancel"); });
    if (id)
      h.ChooseMenu(w, id);
    else
      h.Press(w, "Toolbar1");
  }
  h.ChooseMenu(w, 104);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin("dataedit.WinDataEdit"), nullptr);
}

TEST_F(DataEditTest, TheViewDialogEditsTheParameters) {
  Frame();
  auto* w = Open();
  Within("dataview.WinDataView", [&](NDWin* d) {
    EXPECT_TRUE(Checked(d, "RButDataView"));
    // The choice between 32 and 64 bits belongs to the PCI view and the item width to the data
    // view, so picking one view disables the controls of the other.
    EXPECT_FALSE(Enabled(d, "PanelPci32Or64"));
    h.Press(d, "RButPciView");
    EXPECT_TRUE(Checked(d, "RButPci32"));
    EXPECT_FALSE(Enabled(d, "CBoxViewWidth"));
    h.Press(d, "RButPci64");
    h.Press(d, "PButApply");
    // Apply changes the editor while the dialog is still open.
    EXPECT_EQ(w->Source().GetViewParams().DataWidth, 8);
    h.Press(d, "RButDataView");
    auto* view = static_cast<NDCBox*>(d->GetNamedWgt("CBoxViewWidth"));
    auto* items = static_cast<NDCBox*>(d->GetNamedWgt("CBoxItemsPerRow"));
    items->SetCurrentId(4);
    view->SetCurrentId(4);  // 4 DWords would not fit a row of 8 bytes
    // The box changed last keeps its value and the other gives way: 4-byte items leave room for 2
    // in a row of 8 bytes, and 8 items force a width of 1.
    EXPECT_EQ(items->QueryCurrentId(), 2);
    items->SetCurrentId(8);
    EXPECT_EQ(view->QueryCurrentId(), 1);
    h.Press(d, "RButBigEndian");
    h.SavePng(d, PngPath("dataview.WinDataView"));
    h.Press(d, "PButOk");
  });
  w->EditViewParams();
  const DataViewParams p = w->Source().GetViewParams();
  EXPECT_EQ(p.IsPciView, 0);
  EXPECT_EQ(p.IsLittleEndian, 0);
  EXPECT_EQ(p.ViewWidth, 1);
  EXPECT_EQ(p.DataWidth, 8);
  Within("dataview.WinDataView", [&](NDWin* d) {
    h.Press(d, "RButPciView");
    h.Press(d, "PButCancel");
  });
  // Cancel drops the choice of the PCI view, so the parameters stay as OK left them.
  w->EditViewParams();
  EXPECT_EQ(w->Source().GetViewParams().IsPciView, 0);
}

}  // namespace
