/*
 * Checks the text editors for master transactions, master attributes and target attributes: first
 * the plain string helpers, then the windows over a simulated card. A window test calls Frame(),
 * opens an editor through its handle and compares the field, the card's setting and the handle's
 * file name and modified flag. The handle outlives its window, so the flag can still be read after
 * a close. Answers to popups, file dialogs and alerts are queued before the action that asks for
 * them, because they are used up inside that call.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/classic/compiler_error.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/classic/textedit_model.h"
#include "gui/classic/textedit_win.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using classic::EditWinEdit;

TEST(LineRangeTest, ALineWithItsBreak) {
  const std::string text = "one\ntwo\nthree";
  struct Case {
    std::string text;
    int line;
    std::optional<std::pair<size_t, size_t>> range;
  };
  const Case cases[] = {
      {text, 1, std::make_pair(0u, 4u)},
      {text, 2, std::make_pair(4u, 4u)},
      {text, 3, std::make_pair(8u, 5u)},
      {text, 4, std::nullopt},
      {"a\n", 2, std::nullopt},
      {"a\n\nb", 2, std::make_pair(2u, 1u)},
      {"", 1, std::nullopt},
      {text, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LineRange(c.text, c.line), c.range) << c.line;
}

// The second match starts at 10, after the nine characters of "m_attr();" and a space. A search
// from 11 is already past its first letter and finds nothing. An empty pattern and a start beyond
// the text both give npos.
TEST(FindNoCaseTest, FindsFromThePositionOnIgnoringCase) {
  const std::string text = "m_attr(); M_ATTR(waits=3);";
  EXPECT_EQ(FindNoCase(text, "M_Attr", 0), 0u);
  EXPECT_EQ(FindNoCase(text, "m_attr", 1), 10u);
  EXPECT_EQ(FindNoCase(text, "m_attr", 11), std::string::npos);
  EXPECT_EQ(FindNoCase(text, "", 0), std::string::npos);
  EXPECT_EQ(FindNoCase(text, "x", 99), std::string::npos);
}

TEST(TemplateTest, EachKindOffersItsStatements) {
  std::vector<std::string> labels;
  for (const TemplateItem& t : TemplateItems(0)) labels.push_back(t.label);
  EXPECT_EQ(labels, (Texts{"m_block(...)", "m_xact(...)", "m_xact64(...)", "m_data(...)",
                           "m_data64(...)", "m_last(...)", "m_last64(...)"}));
  EXPECT_EQ(TemplateItems(0).back().id, 16);
  ASSERT_EQ(TemplateItems(1).size(), 1u);
  EXPECT_STREQ(TemplateItems(1)[0].label, "m_attr(...)");
  EXPECT_STREQ(TemplateItems(2)[0].label, "t_attr(...)");
  EXPECT_EQ(TemplateText("t_attr(...)"),
            "t_attr(aperr=0,dacperr=0,ack64=0, dperr=0,dserr=0,waits=0,term=0,wrpar=0,wrpar64=0,"
            "marker=0,repeat=0);");
  EXPECT_TRUE(TemplateText("m_block(...)").starts_with("m_block(busaddr=b8000\\h,busaddr_hi=0,"));
  EXPECT_EQ(TemplateText("m_nothing(...)"), "");
}

TEST(CompilerErrorTest, TheErrorTextNamesTheLine) {
  const std::string text = CompilerErrorText(12, "unknown attribute 'wait'");
  // ERROR is in capitals, so the first lower-case 'e' ends the word "line", and two characters on
  // stands the 1 of 12. A lower-case 'e' earlier in the prefix would break that way of reading.
  EXPECT_EQ(text, "ERROR: line 12: unknown attribute 'wait'");
  // The classic reading, the number two characters after the first 'e', agrees on it.
  EXPECT_EQ(std::stoul(text.substr(text.find('e') + 2)), 12u);
  struct Case {
    const char* text;
    unsigned line;
  };
  const Case cases[] = {
      {"ERROR: line 3: x", 3},
      {"Syntax error in line 7", 7},
      {"line 40", 40},
      {"ERROR: no line here", 0},
      {"baseline 5", 0},
      {"line x, line 9", 9},
      {"", 0},
      {"ERROR: line 0: x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CompilerErrorLine(c.text), c.line) << c.text;
}

// clang-format off
constexpr HandleRow kTexteditHandles[] = {
    {WinKind::MasterXactEditor, "edit.WinEdit", MakeHandle<MasterXactEditorHandle>},
    {WinKind::MasterAttrEditor, "edit.WinEdit", MakeHandle<MasterAttrEditorHandle>},
    {WinKind::TargetAttrEditor, "edit.WinEdit", MakeHandle<TargetAttrEditorHandle>},
};
// clang-format on

// The editors over the card stack: their texts are the simulated card's settings.
class TextEditTest : public ClassicWindowTest {
 protected:
  TextEditTest() : ClassicWindowTest(true) { variant.handles = kTexteditHandles; }
  void TearDown() override {
    // Takes the first window anew after each close, so it does not matter which windows a test
    // left open. Pump() lets the closed window leave the list before the next look. This comes
    // before the base class tears down, because closing an editor still writes its setting through
    // TheFrame.
    while (NDWin* w = NDWin::GetNthTopLevelWin(0)) {
      h.Close(w);
      h.Pump();
    }
    ClassicWindowTest::TearDown();
  }
  static EditorHandle& Handle(WinKind kind) { return *TheFrame->HandleAs<EditorHandle>(kind); }
  static EditWinEdit* Open(WinKind kind) { return static_cast<EditWinEdit*>(Handle(kind).PopUp()); }
  // The setting through the long-value channel.
  static std::string Setting(const char* key) {
    void* value = nullptr;
    TheFrame->SendWithData(("GetVrnProp(property=\"" + std::string(key) + "\")").c_str(), &value);
    return value ? static_cast<const char*>(value) : "<none>";
  }
  // Taking the text by value gives data() a writable buffer that lives until the command returns.
  // The command names only the property and the value travels beside it, so quotes in the text do
  // not touch the command's syntax.
  static void SetSetting(const char* key, std::string text) {
    void* value = text.data();
    TheFrame->SendWithData(("SetVrnProp(property=\"" + std::string(key) + "\")").c_str(), &value);
  }
  static std::string Default(const char* key) {
    void* value = nullptr;
    TheFrame->SendWithData(("GetVrnDefaultProp(property=\"" + std::string(key) + "\")").c_str(),
                           &value);
    return value ? static_cast<const char*>(value) : "<none>";
  }
  static QPlainTextEdit* Edit(EditWinEdit* w) {
    return static_cast<QPlainTextEdit*>(w->Field()->QtWidget());
  }
  static std::string Selected(EditWinEdit* w) {
    // Cuts the selection out of the plain text, because QTextCursor::selectedText() gives line
    // breaks as U+2029 and would not match "\n". Without a selection both ends are equal and the
    // result is empty.
    const QTextCursor c = Edit(w)->textCursor();
    return Edit(w)
        ->toPlainText()
        .mid(c.selectionStart(), c.selectionEnd() - c.selectionStart())
        .toStdString();
  }
  static std::string Read(const std::string& path) {
    // Binary mode keeps CR and LF as they are on disk, which the byte comparisons need. A file
    // that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(TextEditTest, AnEmptySettingGetsTheDefaultTextAtOnce) {
  Frame();
  for (const EditorKindInfo& k : kEditorKinds) {
    SetSetting(k.setting, "");
    // Cleared after the test's own write, so the count below sees just what opening the editor
    // does: one write of the default text to the setting.
    kit.ClearTranscript();
    EditWinEdit* w = Open(k.handle);
    ASSERT_NE(w, nullptr);
    const std::string defaults = Default(k.setting);
    EXPECT_FALSE(defaults.empty());
    EXPECT_EQ(w->Field()->QueryText(), defaults) << k.setting;
    EXPECT_EQ(Setting(k.setting), defaults) << k.setting;
    const std::string key = std::string("(property=\"") + k.setting + "\")";
    EXPECT_EQ(std::count(kit.Transcript().begin(), kit.Transcript().end(), "SetVrnProp" + key), 1);
    EXPECT_EQ(w->QueryText().substr(0, std::string(k.title).size()), k.title);
    EXPECT_EQ(Handle(k.handle).modified, 0);
  }
  // Each kind has its own window.
  EXPECT_NE(Open(WinKind::MasterXactEditor), Open(WinKind::TargetAttrEditor));
  // A second PopUp() gives the window that is already open, so one setting is not edited in two
  // places.
  EXPECT_EQ(Open(WinKind::MasterXactEditor), Handle(WinKind::MasterXactEditor).Window());
}

// The whole text goes through the long-value channel, however long it is.
TEST_F(TextEditTest, TheTextGoesWholeToItsSettingAtClose) {
  Frame();
  std::string text;
  // Gives about 107,000 characters: 23 fixed ones and one to four digits a line. The double quotes
  // matter too, as they would end a value written inside the quoted command.
  for (int i = 0; i < 4000; ++i) text += "m_attr(waits=" + std::to_string(i) + "); // \"x\"\n";
  SetSetting("MasterAttributes", text);
  EditWinEdit* w = Open(WinKind::MasterAttrEditor);
  EXPECT_EQ(w->Field()->QueryText(), text);
  h.Type(w, "MTEdEdit", "t_attr();");
  EXPECT_EQ(Handle(WinKind::MasterAttrEditor).modified, 1);
  const std::string typed = w->Field()->QueryText();
  // Leaving the window stores the text, and so does closing it.
  QEvent leave(QEvent::WindowDeactivate);
  // sendEvent delivers the event before it returns, so the setting can be checked without pumping.
  QCoreApplication::sendEvent(w->QtWidget(), &leave);
  EXPECT_EQ(Setting("MasterAttributes"), typed);
  // Without this other value, the text stored on leaving would satisfy the check after the close
  // even if closing wrote nothing.
  SetSetting("MasterAttributes", "changed elsewhere");
  h.Close(w);
  h.Pump();
  EXPECT_EQ(Handle(WinKind::MasterAttrEditor).Window(), nullptr);
  EXPECT_EQ(Setting("MasterAttributes"), typed);
  // The flag outlives the window.
  EXPECT_EQ(Handle(WinKind::MasterAttrEditor).modified, 1);
  w = Open(WinKind::MasterAttrEditor);
  EXPECT_EQ(w->Field()->QueryText(), typed);
  // A settings load reloads the open editor and resets its title.
  SetSetting("MasterAttributes", "m_attr();\n");
  Handle(WinKind::MasterAttrEditor).fileName = dir + "/kept.bcy";
  w->SetTitle();
  EXPECT_NE(w->QueryText().find("[kept.bcy]"), std::string::npos);
  Handle(WinKind::MasterAttrEditor).Refresh();
  Handle(WinKind::MasterAttrEditor).ResetTitle();
  EXPECT_EQ(w->Field()->QueryText(), "m_attr();\n");
  EXPECT_EQ(w->QueryText(), "Master Attributes");
}

TEST_F(TextEditTest, ACompileErrorShowsItsLineInTheEditorOfItsText) {
  Frame();
  std::string text;
  // Each line carries its own number, so the selected text itself shows which line was hit.
  for (int i = 1; i <= 15; ++i) text += "t_attr(waits=" + std::to_string(i) + ");\n";
  SetSetting("TargetAttributes", text);
  kit.Answer("get_compiler_err()", "Target");
  ShowCompilerError(CompilerErrorText(12, "unknown attribute"));
  auto* w = static_cast<EditWinEdit*>(Handle(WinKind::TargetAttrEditor).Window());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Selected(w), "t_attr(waits=12);\n");
  h.SavePng(w, PngPath("edit.WinEdit"));

  // An open editor is raised and selects again; a line beyond the text selects nothing.
  kit.Answer("get_compiler_err()", "Target");
  ShowCompilerError(CompilerErrorText(16, "x"));
  EXPECT_EQ(Handle(WinKind::TargetAttrEditor).Window(), w);
  EXPECT_EQ(Selected(w), "");
  w->SelectLine(15);
  EXPECT_EQ(Selected(w), "t_attr(waits=15);\n");

  // Other answers, or no line, open nothing.
  for (const char* answer : {"Master", "", "Xaction"}) {
    kit.Answer("get_compiler_err()", answer);
    ShowCompilerError("ERROR: no line");
  }
  kit.Answer("get_compiler_err()", "Unknown");
  // Here the line is valid but the answer belongs to no editor, the reverse of the loop above,
  // whose text has no line number.
  ShowCompilerError(CompilerErrorText(2, "x"));
  EXPECT_EQ(Handle(WinKind::MasterAttrEditor).Window(), nullptr);
  EXPECT_EQ(Handle(WinKind::MasterXactEditor).Window(), nullptr);
}

TEST_F(TextEditTest, ThePopupMenuInsertsTheKindsTemplates) {
  Frame();
  EditWinEdit* w = Open(WinKind::MasterXactEditor);
  w->Field()->SetText("{\n}\n");
  // Position 2 is the start of the second line, so the template has to land between the braces. It
  // brings no line break of its own.
  w->Field()->SetInsertPos(2);
  h.AnswerPopup("m_xact(...)");
  w->PopupMenu({10, 10});
  // nullopt dismisses the menu. The text below holds the template once, so the second call
  // inserted nothing.
  h.AnswerPopup(std::nullopt);
  w->PopupMenu({10, 10});
  ASSERT_EQ(h.Popups().size(), 2u);
  const Texts items{"Cut",         "Copy",          "Paste",       "m_block(...)",
                    "m_xact(...)", "m_xact64(...)", "m_data(...)", "m_data64(...)",
                    "m_last(...)", "m_last64(...)"};
  EXPECT_EQ(h.Popups()[0], items);
  EXPECT_EQ(h.Popups()[1], items);
  EXPECT_EQ(w->Field()->QueryText(), "{\n" + TemplateText("m_xact(...)") + "}\n");
  EXPECT_EQ(Handle(WinKind::MasterXactEditor).modified, 1);

  // The right button opens it.
  EditWinEdit* attr = Open(WinKind::TargetAttrEditor);
  // QPlainTextEdit is a scroll area and gets its mouse events through the viewport, so the press
  // is sent there.
  QWidget* viewport = Edit(attr)->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10),
                    QPointF(viewport->mapToGlobal(QPoint(10, 10))), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  EXPECT_EQ(h.Popups().back(), (Texts{"Cut", "Copy", "Paste", "t_attr(...)"}));
}

TEST_F(TextEditTest, BcyFilesKeepTheTextAsItIs) {
  Frame();
  EditorHandle& handle = Handle(WinKind::MasterXactEditor);
  EditWinEdit* w = Open(WinKind::MasterXactEditor);
  h.Type(w, "MTEdEdit", "m_last();");
  const std::string text = w->Field()->QueryText();
  const std::string file = dir + "/prog.bcy";
  h.AnswerFile(dir + "/prog");
  h.ChooseMenu(w, 103);  // Save without a name asks for one
  EXPECT_EQ(handle.fileName, file);
  EXPECT_EQ(Read(file), text);
  EXPECT_EQ(handle.modified, 0);
  EXPECT_NE(w->QueryText().find("Master Transactions [prog.bcy]"), std::string::npos);

  // Typed again, the editor asks before New; Cancel keeps everything, Save writes the file.
  h.Type(w, "MTEdEdit", "X");
  const std::string edited = w->Field()->QueryText();
  h.AnswerAlert("Your Editor is not saved", 1);  // Cancel
  // 101 is New, 102 Open and 103 Save. The alert's buttons count from 1: Cancel, Overwrite, Save.
  // That Cancel kept the text shows in the next round, where Save writes the edited text to the
  // file.
  h.ChooseMenu(w, 101);
  EXPECT_EQ(handle.fileName, file);
  h.AnswerAlert("Your Editor is not saved", 3);  // Save
  h.ChooseMenu(w, 101);
  EXPECT_EQ(Read(file), edited);
  EXPECT_EQ(w->Field()->QueryText(), Default("MasterTransactions"));
  EXPECT_EQ(handle.fileName, "");
  EXPECT_EQ(w->QueryText().find("["), std::string::npos);

  // Open takes the file's whole text and its name.
  h.AnswerFile(file);
  h.ChooseMenu(w, 102);
  EXPECT_EQ(w->Field()->QueryText(), edited);
  EXPECT_EQ(handle.modified, 0);
  EXPECT_NE(w->QueryText().find("[prog.bcy]"), std::string::npos);

  // A file opened and saved is the same bytes: CRLF line ends, Latin-1, no-break spaces.
  const std::string foreign =
      "m_last();\r\n// 5 \xb5s\r\n// a\xa0"
      "b\r\n";
  {
    // The literal above is split after \xa0 because a hex escape takes all hex digits that follow,
    // and b is one. Binary mode keeps the CRLF pairs as written.
    std::ofstream out(file, std::ios::binary);
    out << foreign;
  }
  h.AnswerFile(file);
  h.ChooseMenu(w, 102);
  // Open has set the name, so Save does not ask for one. The plain text of a QPlainTextEdit has
  // only \n as line end and turns no-break spaces into spaces, so the field's plain text alone
  // could not give these bytes back.
  h.ChooseMenu(w, 103);
  EXPECT_EQ(Read(file), foreign);
}

TEST_F(TextEditTest, AFailedWriteKeepsTheChanges) {
  Frame();
  EditorHandle& handle = Handle(WinKind::MasterAttrEditor);
  EditWinEdit* w = Open(WinKind::MasterAttrEditor);
  h.Type(w, "MTEdEdit", "m_attr();");
  const std::string text = w->Field()->QueryText();
  // The folder does not exist, so the write fails. Setting the name directly keeps Save from
  // asking for one.
  handle.fileName = dir + "/no/such/folder/a.bcy";
  h.ChooseMenu(w, 103);
  EXPECT_EQ(h.Alerts().back(), "Cannot open file for writing");
  EXPECT_EQ(handle.modified, 1);
  // Save in the question writes nothing, so New does not throw the text away.
  h.AnswerAlert("Your Editor is not saved", 3);
  h.ChooseMenu(w, 101);
  EXPECT_EQ(w->Field()->QueryText(), text);
  EXPECT_EQ(handle.modified, 1);
  // Overwrite gives the changes up.
  h.AnswerAlert("Your Editor is not saved", 2);
  // Overwrite skips the write, so New goes through although the file name still cannot be written.
  h.ChooseMenu(w, 101);
  EXPECT_EQ(w->Field()->QueryText(), Default("MasterAttributes"));
}

TEST_F(TextEditTest, ABadFileLeavesTheEditorAsItWas) {
  Frame();
  const std::string tooLong = dir + "/long.bcy";
  // One byte over the limit of 1 << 20, the 1048576 in the message. The temporary stream closes at
  // the end of the statement, so the file is complete before the editor reads it.
  std::ofstream(tooLong) << std::string((1 << 20) + 1, 'a');
  const std::string binary = dir + "/binary.bcy";
  // The length is given because the constructor would otherwise stop at the zero byte, and that
  // byte is what makes the file count as binary.
  std::ofstream(binary, std::ios::binary) << std::string("m_attr(\0);", 10);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {tooLong, "ERROR: The file " + tooLong + " is longer than 1048576 bytes and was not loaded."},
      {binary, "ERROR: The file " + binary + " is not a text file and was not loaded."},
  };
  EditWinEdit* w = Open(WinKind::MasterAttrEditor);
  const std::string text = w->Field()->QueryText();
  for (const auto& c : cases) {
    h.AnswerFile(c.path);
    h.ChooseMenu(w, 102);
    EXPECT_EQ(h.Alerts().back(), c.message);
    EXPECT_EQ(w->Field()->QueryText(), text);
    // The name stays empty as well, so a later Save does not go to the refused file.
    EXPECT_EQ(Handle(WinKind::MasterAttrEditor).fileName, "");
  }
}

TEST_F(TextEditTest, FindSelectsTheNextMatchWithoutRegardToCase) {
  Frame();
  SetSetting("MasterAttributes", "m_attr(waits=1);\nM_ATTR();\n");
  EditWinEdit* w = Open(WinKind::MasterAttrEditor);
  // The search starts at the caret and a match right there counts, so the first hit is at 0.
  w->Field()->SetInsertPos(0);
  Within("edit.WinFind", [&](NDWin* f) {
    f->GetNamedWgt("STEdFind")->SetText("");  // the program's search text of an earlier test
    h.Type(f, "STEdFind", "m_Attr");
    h.SavePng(f, PngPath("edit.WinFind"));
    h.Press(f, "PButOK");
  });
  h.ChooseMenu(w, 121);
  EXPECT_EQ(Edit(w)->textCursor().selectionStart(), 0);
  EXPECT_EQ(Selected(w), "m_attr");
  h.ChooseMenu(w, 122);
  // The first line has 16 characters and a break, so the second match starts at 17. The search
  // goes on behind the current selection, or it would find the match at 0 again.
  EXPECT_EQ(Edit(w)->textCursor().selectionStart(), 17);
  EXPECT_EQ(Selected(w), "M_ATTR");
  h.ChooseMenu(w, 122);
  // The search does not wrap round to the first match, and a failed one leaves the last match
  // selected.
  EXPECT_EQ(h.Alerts().back(), "Pattern \"m_Attr\" not found\n");
  EXPECT_EQ(Selected(w), "M_ATTR");
  // The search text is shared by the editors.
  EditWinEdit* x = Open(WinKind::MasterXactEditor);
  Within("edit.WinFind", [&](NDWin* f) {
    EXPECT_EQ(TextOf(f, "STEdFind"), "m_Attr");
    h.Press(f, "PButCancel");
  });
  h.ChooseMenu(x, 121);
}

}  // namespace
