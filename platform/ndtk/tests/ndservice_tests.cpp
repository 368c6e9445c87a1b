/*
 * Covers the toolkit's services around a window: printing, popup menus, help, looks, cursors,
 * arguments, class registration, and widgets created by code. Dialogs that would wait for a user
 * are answered in advance through the harness, which also records the requests for later
 * comparison. One popup test takes out the harness's hook to use a real menu. The remaining tests
 * drive combo boxes, the multi-line edit and icon areas and read back their state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "platform/ndtk/ndargs.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndhelp.h"
#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndimage.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndpopup.h"
#include "platform/ndtk/ndrclas.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/tests/sample.h"

namespace {

using Log = std::vector<std::string>;

// Each test gets a fresh window that is already shown.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestArrow();
    win = new SampleWin;
    win->Show();
  }
  ndtest::Harness h{SampleLayouts()};
  SampleWin* win = nullptr;
};

bool IsPdf(const std::string& path) {
  QFile f(QString::fromStdString(path));
  // A missing file fails at open and the rest is skipped. The size bound rejects a file that has
  // the right header but next to no content.
  return f.open(QFile::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 500;
}

TEST_F(ServiceTest, PrintsGoToTheAnsweredFileOrAreCancelled) {
  const std::string text = testing::TempDir() + "/note.pdf";
  const std::string dump = testing::TempDir() + "/dump.pdf";
  const std::string cancelled = testing::TempDir() + "/never.pdf";
  std::filesystem::remove(cancelled);
  win->GetNamedWgt("MTEdNote")->SetText("line one\nline two");
  // Each answer serves one print request, so it is queued just before the print it belongs to.
  h.AnswerPrint(text);
  win->GetNamedWgt("MTEdNote")->PrintWgtContents();
  h.AnswerPrint(dump);
  win->PrintScreenDump(win->QueryRelFrame());
  win->GetNamedWgt("ArrowA")->PrintWgtContents();  // no answer left: cancelled
  EXPECT_TRUE(IsPdf(text));
  EXPECT_TRUE(IsPdf(dump));
  EXPECT_FALSE(std::filesystem::exists(cancelled));
  // The cancelled print is recorded as well, which makes three requests from two answers.
  ASSERT_EQ(h.PrintRequests().size(), 3u);
  EXPECT_EQ(h.PrintRequests()[0].widget, "sample.Win.MTEdNote");
  EXPECT_FALSE(h.PrintRequests()[0].screenDump);
  EXPECT_TRUE(h.PrintRequests()[1].screenDump);
  EXPECT_EQ(h.PrintRequests()[1].widget, "sample.Win");
}

TEST_F(ServiceTest, ActiveWindowIsTheFocusedOne) {
  win->SelfPopToFront();
  h.Pump();
  EXPECT_EQ(NDWin::QueryActiveWin(), win);
  // Hiding the window takes away its activation, and with no other active window the query gives
  // null.
  win->QtWidget()->hide();
  h.Pump();
  EXPECT_EQ(NDWin::QueryActiveWin(), nullptr);
}

TEST_F(ServiceTest, PopupMenuGivesThePickedId) {
  NDPopMnu menu;
  menu.AddItem("Read", 10);
  menu.AddItem("Write", 20);
  // Answers are used up in order: the first picks the label "Write", whose id is 20, the second
  // closes the menu without a choice. A closed menu gives -1.
  h.AnswerPopup("Write");
  h.AnswerPopup(std::nullopt);
  EXPECT_EQ(menu.Process(win->GetNamedWgt("LBoxCells"), {5, 5}), 20);
  EXPECT_EQ(menu.Process(win->GetNamedWgt("LBoxCells"), {5, 5}), -1);
  EXPECT_EQ(menu.Process(win->GetNamedWgt("LBoxCells"), {5, 5}), -1) << "no answer closes it";
  EXPECT_EQ(h.Popups().size(), 3u);
  EXPECT_EQ(h.Popups()[0], (Log{"Read", "Write"}));
}

// On the screen, typing an item's first character chooses it; the hook is put back after.
TEST_F(ServiceTest, PopupMenuItemsAreChosenByTheirFirstCharacter) {
  NDPopMnu menu;
  for (const auto& [label, id] : {std::pair{"x", 1}, {"0", 2}, {"1", 3}}) menu.AddItem(label, id);
  // With the hook out of the way, Process opens a real menu and blocks until it closes.
  auto hook = std::exchange(NDTestHooks().popup, nullptr);
  // Typing 1 must pick the item labelled "1", whose id is 3, so neither the position nor the id
  // can be mistaken for the key.
  for (const auto& [typed, id] : {std::pair{Qt::Key_1, 3}, {Qt::Key_X, 1}}) {
    // Queued before Process is called, because it can only run inside the menu's own event loop.
    // The init-capture copies the value, as a lambda cannot capture a structured binding directly
    // in C++17.
    QTimer::singleShot(0, [typed = typed] {
      if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, typed);
    });
    QTimer guard;  // a key the menu ignores must not leave it open for ever
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    guard.start(5000);
    EXPECT_EQ(menu.Process(win->GetNamedWgt("LBoxCells"), {5, 5}), id);
  }
  // Reached even when an id was wrong, since EXPECT does not leave the function.
  NDTestHooks().popup = std::move(hook);
}

TEST_F(ServiceTest, HelpRequestsAreRecordedWithAnAbsoluteFile) {
  EXPECT_TRUE(NDHelp::Show("help\\vorn.chm", 15, 1203));
  ASSERT_EQ(h.HelpRequests().size(), 1u);
  // The path given with a backslash must come out as the absolute form of the same path with a
  // forward slash.
  EXPECT_EQ(h.HelpRequests()[0].file, NDFName::CvtToAbsolute("help/vorn.chm"));
  EXPECT_EQ(h.HelpRequests()[0].command, 15);
  EXPECT_EQ(h.HelpRequests()[0].number, 1203);
}

TEST_F(ServiceTest, LookWindowSwitchesTheDisplayLook) {
  // The look window has to exist before it can be searched for among the top-level widgets by its
  // object name.
  NDLookW::LoadInit();
  QWidget* lookWin = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "NDLookW") lookWin = w;
  ASSERT_NE(lookWin, nullptr);
  // Taken before any switch, so that the return to the Standard look at the end can be compared
  // with it. The palette belongs to the whole application, not to this window.
  const QColor light = QApplication::palette().color(QPalette::Window);
  lookWin->findChild<QRadioButton*>("RButLook4")->click();
  EXPECT_EQ(NDLookW::QueryLook(), NDLookW::Dark);
  EXPECT_NE(QApplication::palette().color(QPalette::Window), light);
  NDLookW::SetLook(3);
  EXPECT_EQ(NDLookW::QueryLook(), NDLookW::Dark) << "unknown looks are ignored";
  NDLookW::SetLook(NDLookW::Classic);
  EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
  NDLookW::SetLook(NDLookW::Standard);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), light);
  lookWin->close();
}

TEST_F(ServiceTest, WaitCursorAlternatesWithTheStep) {
  struct Case {
    int step;
    Qt::CursorShape shape;
  };
  // Even steps show the wait cursor and odd ones the busy cursor; 100 and 101 show that this goes
  // on for large counts.
  for (const Case& c : {Case{0, Qt::WaitCursor}, Case{1, Qt::BusyCursor}, Case{100, Qt::WaitCursor},
                        Case{101, Qt::BusyCursor}}) {
    NDCursor::WaitCursor(win, c.step);
    EXPECT_EQ(win->QtWidget()->cursor().shape(), c.shape) << c.step;
  }
  NDCursor::ArrowCursor(win);
  EXPECT_EQ(win->QtWidget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ServiceTest, ArgumentsAndClassAllocation) {
  // Writable arrays, because argv is an array of char*. As in main, a null pointer ends the list
  // and is not part of the count of 3.
  char a0[] = "vorn", a1[] = "-p", a2[] = "my.ini";
  char* argv[] = {a0, a1, a2, nullptr};
  NDArgs::Init(3, argv);
  EXPECT_EQ(NDArgs::Query(), (Log{"vorn", "-p", "my.ini"}));
  NDRClas::CPlusRegister("Arrow", NDRClas::OperatorNew<TestArrow>, {});
  // Built after the registration, since the class decides how its widgets are allocated. The cast
  // gives null if ArrowA were made as any other type.
  SampleWin other;
  EXPECT_NE(dynamic_cast<TestArrow*>(other.GetNamedWgt("ArrowA")), nullptr);
}

TEST_F(ServiceTest, ComboBoxesMadeByCodeFollowTheirSubclass) {
  auto* panel = static_cast<NDPanel*>(win->GetNamedWgt("PanelTop"));
  struct Case {
    int subclass;
    bool editable;
  };
  for (const Case& c :
       {Case{NDCBox::DropList, false}, Case{NDCBox::EditList, true}, Case{NDCBox::Spin, true}}) {
    const std::string name = "CBoxMade" + std::to_string(c.subclass);
    NDCBox* box = NDCBox::Create(panel, name, {10, 10, 80, 24}, c.subclass, 0);
    // Stops before the pointer is used if the new box cannot be found under its panel's name.
    ASSERT_EQ(win->GetNamedWgt("PanelTop." + name), box);
    EXPECT_EQ(box->Kind(), NDWgtKind::CBox);
    EXPECT_EQ(static_cast<QComboBox*>(box->QtWidget())->isEditable(), c.editable) << name;
    // Removal must also take the name out of the window's lookup. The pointer is not used after
    // this.
    win->RemoveWgt(box);
    EXPECT_EQ(win->GetNamedWgt(name), nullptr);
  }
}

TEST_F(ServiceTest, ComboDataTypeOneAsksForTextsAndChoicesReportTheirIndex) {
  auto* panel = static_cast<NDPanel*>(win->GetNamedWgt("PanelTop"));
  NDCBox* box = NDCBox::Create(panel, "CBoxList", {10, 10, 80, 24}, NDCBox::DropList, 1);
  const Log choices = {"False", "True"};
  Log seen;
  win->SetWgtNfyHandler(box, NDNfy::ElementString, [&](NDWgt*, NDEvent* e) {
    // The index counts from 0 and is separate from the ids 7 and 8 given below: id 8 is element 1,
    // which reads "True".
    e->SetReplyText(choices[size_t(e->ElementIndex())]);
  });
  win->SetWgtNfyHandler(box, NDNfy::Choice, [&](NDWgt*, NDEvent* e) {
    seen.push_back("choice " + std::to_string(e->ElementIndex()));
  });
  box->AddElement("", 7);
  box->AddElement("", 8);
  box->SetCurrentId(8);
  EXPECT_EQ(box->QueryText(), "True");
  EXPECT_EQ(seen, (Log{"choice 1"})) << "a selection by code reports itself";
}

TEST_F(ServiceTest, MultiLineEditCutsInputBeyondItsMaximum) {
  auto* note = static_cast<NDMTEd*>(win->GetNamedWgt("MTEdNote"));
  note->SetMaxLength(5);
  h.Type(win, "MTEdNote", "abcdefg");
  EXPECT_EQ(note->QueryText(), "abcde");
  note->SetText("ab");
  // Typing between "a" and "b" leaves room for three of the four characters. "W" is dropped
  // instead of pushing out "b", and the insert position ends after "Z", at 4.
  note->SetInsertPos(1);
  h.Type(win, "MTEdNote", "XYZW");
  EXPECT_EQ(note->QueryText(), "aXYZb");
  EXPECT_EQ(note->QueryInsertPos(), 4);
  // A maximum of 0 means no limit, so the five characters grow to nine.
  note->SetMaxLength(0);
  h.Type(win, "MTEdNote", "long");
  EXPECT_EQ(note->QueryText().size(), 9u);
}

// A text set and read back unchanged is the same bytes; an edited one keeps its line ends and
// its encoding.
TEST_F(ServiceTest, MultiLineEditKeepsTheFormOfItsText) {
  auto* note = static_cast<NDMTEd*>(win->GetNamedWgt("MTEdNote"));
  // The byte \xb5 alone is not valid UTF-8 and must stay a single byte. Mixed line ends come back
  // as they were until the text is edited; then all of them become \r\n. The split literals keep
  // the "b" from being read as part of the hex escape before it.
  const struct {
    const char* text;
    const char* edited;  // after "!" is typed at the end
  } cases[] = {
      {"x\r\ny\r\nz", "x\r\ny\r\nz!"},
      {"5 \xb5s\nok", "5 \xb5s\nok!"},  // Latin-1
      {"a\xc2\xa0"
       "b\n\xc2\xb5",
       "a\xc2\xa0"
       "b\n\xc2\xb5!"},  // no-break space, UTF-8
      {"mixed\nends\r\n", "mixed\r\nends\r\n!"},
  };
  for (const auto& c : cases) {
    note->SetText(c.text);
    // Read before anything is typed, which checks the unchanged bytes; the second comparison
    // checks the edited form.
    EXPECT_EQ(note->QueryText(), c.text);
    note->SetInsertPosEnd();
    h.Type(win, "MTEdNote", "!");
    EXPECT_EQ(note->QueryText(), c.edited);
  }
}

TEST_F(ServiceTest, IconAreasShowIconsAndTakePresses) {
  const NDIcon red = NDIcon::Res("sample", "IconRed");
  ASSERT_FALSE(red.IsNull());
  // An unknown name gives a null icon that can be tested for, not an error.
  EXPECT_TRUE(NDIcon::Res("sample", "IconMissing").IsNull());
  auto* panel = static_cast<NDPanel*>(win->GetNamedWgt("PanelTop"));
  NDIArea* area = NDIArea::Create(panel, "IAreaMarker", {185, 100, 12, 14}, red);
  EXPECT_EQ(area->Kind(), NDWgtKind::IArea);
  EXPECT_EQ(area->QueryIconName(), "IconRed");
  win->SetWgtNfyHandler(area, NDNfy::MouseDown,
                        [&](NDWgt*, NDEvent*) { win->log.push_back("marker"); });
  h.Click(win, "IAreaMarker", 2, 2);
  // Only the last entry is compared, because the log already holds those from opening the window.
  EXPECT_EQ(win->log.back(), "marker");
  const QImage img = area->QtWidget()->grab().toImage();
  // In an area 14 high the icon covers y 5 to 8, as (14 - 4) / 2 = 5, so pixel 1,7 falls inside
  // it.
  EXPECT_EQ(QColor(img.pixel(1, 7)), QColor(Qt::red)) << "the 4 x 4 icon, vertically centred";
}

}  // namespace
