// The templates of the report window and the dialogs, the report window's menu and icon, and
// their strings.
#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/afx/afx.h"
#include "validation_gui/tvk_rule_card.h"
#include "validation_gui/tvkgui_ids.h"

namespace tvkgui {

namespace {

// The id of labels and group boxes that no code needs to reach; several controls of one dialog may
// share it.
constexpr int kStatic = -1;
using R = AfxControlRes;
using C = AfxCtl;

// A page with lines of text.
QImage ReportIcon() {
  // The page covers x 6 to 26 and y 2 to 29 of the 32 by 32 picture; the rest stays transparent.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(6, 2, 20, 27);
  p.setPen(QColor(30, 90, 170));
  // Draws five lines, at y 8, 12, 16, 20 and 24. Those at 12 and 20 are no multiples of 8 and run
  // to x 22, the others stop at 18, which gives the ragged edge of text.
  for (int y = 8; y < 26; y += 4) p.drawLine(10, y, y % 8 ? 22 : 18, y);
  return image;
}

// The dialog names its menu by IDR_MENU_REPORT, so the id here and in the template must agree. The
// progress bar starts hidden and Cut, Copy and Paste start greyed; they stay so until code changes
// their state.
void AddReportWindow() {
  AfxResources::AddIcon(IDI_REPORT, ReportIcon());
  AfxResources::AddMenu(IDR_MENU_REPORT,
                        {AfxPopup("&File", {AfxItem("&Open...", ID_FILE_OPEN),
                                            AfxItem("Save &As...", ID_FILE_SAVE_AS), AfxSeparator(),
                                            AfxItem("&Print...", ID_FILE_PRINT)}),
                         AfxPopup("Edit", {AfxItem("C&lear", ID_EDIT_CLEAR), AfxSeparator(),
                                           AfxItem("Cu&t", ID_EDIT_CUT, MF_GRAYED),
                                           AfxItem("&Copy", ID_EDIT_COPY, MF_GRAYED),
                                           AfxItem("&Paste", ID_EDIT_PASTE, MF_GRAYED)}),
                         AfxPopup("View", {AfxItem("&Static Report", ID_REPORT_STATIC),
                                           AfxItem("&Test Report", ID_REPORT_TEST),
                                           AfxItem("Card Log", ID_REPORT_CARDLOG), AfxSeparator(),
                                           AfxItem("&Always on Top", ID_REPORT_ON_TOP)})});
  // clang-format off
  AfxResources::AddDialog({IDD_REPORT, "TVK Reporting", 300, 220, "Courier", WS_THICKFRAME | WS_MINMAXBOX, IDR_MENU_REPORT, {
      R{C::Edit, IDC_REPORT_STATE, "", 4, 4, 292, 12, ES_READONLY},
      R{C::Progress, IDC_REPORT_PROGRESS, "", 4, 20, 292, 9, WS_HIDDEN},
      R{C::Text, IDC_REPORT_TOTAL_LABEL, "Total Duration ()", 4, 35, 80, 8},
      R{C::Edit, IDC_REPORT_TOTAL, "", 88, 33, 208, 12, ES_READONLY},
      R{C::Text, IDC_REPORT_END_LABEL, "End Date/Time", 4, 51, 80, 8},
      R{C::Edit, IDC_REPORT_END, "", 88, 49, 208, 12, ES_READONLY},
      R{C::RichEdit, IDC_REPORT_TEXT, "", 4, 65, 292, 151, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL},
  }});
  // clang-format on
}

// Each row gives the control's class, id, text, left, top, width and height, then styles if it
// needs them. In the card settings the hidden text only marks out an area, x 7 to 233 and y 7 to
// 183, beside the button column at 241.
void AddDialogs() {
  // clang-format off
  AfxResources::AddDialog({IDD_CARD_SETTINGS, "Card Settings", 300, 190, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_GRID_PLACEHOLDER, "MFC Grid Placeholder", 7, 7, 226, 176, WS_HIDDEN},
      R{C::PushButton, IDOK, "OK", 241, 7, 52, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "Cancel", 241, 25, 52, 14},
      R{C::PushButton, IDC_SETTINGS_CHECK, "Check Syntax", 241, 49, 52, 14},
  }});
  // The text and the button share their right edge: 7 + 266 and 223 + 50 both give 273, which
  // leaves a margin of 7 in the width of 280.
  AfxResources::AddDialog({IDD_MESSAGE, "TVK", 280, 170, "Courier", WS_THICKFRAME, 0, {
      R{C::RichEdit, IDC_MESSAGE_TEXT, "", 7, 7, 266, 136, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL},
      R{C::PushButton, IDOK, "OK", 223, 149, 50, 14, BS_DEFPUSHBUTTON},
  }});
  // The five report check boxes take consecutive ids from IDC_TEST_SETTINGS_REPORT_FIRST, so the
  // four ids after it must stay free and the rows must keep their order. A combo box's height of
  // 80 includes its open list, which is why the first one, from 7 to 87, may reach over the second
  // at 25.
  AfxResources::AddDialog({IDD_TEST_SETTINGS, "TVK Test Settings", 256, 146, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_TEST_SETTINGS_IDENTIFIER_LABEL, "&ID Cards By", 7, 10, 58, 8},
      R{C::ComboBox, IDC_TEST_SETTINGS_IDENTIFIER, "", 68, 7, 122, 80},
      R{C::Text, IDC_TEST_SETTINGS_ON_ERROR_LABEL, "&On Error", 7, 28, 58, 8},
      R{C::ComboBox, IDC_TEST_SETTINGS_ON_ERROR, "", 68, 25, 122, 80},
      R{C::GroupBox, kStatic, " Reports ", 7, 46, 183, 92},
      R{C::CheckBox, IDC_TEST_SETTINGS_REPORT_FIRST, "So&ftware Info.", 15, 60, 96, 10},
      R{C::CheckBox, IDC_TEST_SETTINGS_REPORT_FIRST + 1, "S&ystem Info.", 15, 75, 96, 10},
      R{C::CheckBox, IDC_TEST_SETTINGS_REPORT_FIRST + 2, "Scena&rio", 15, 90, 96, 10},
      R{C::CheckBox, IDC_TEST_SETTINGS_REPORT_FIRST + 3, "T&est", 15, 105, 96, 10},
      R{C::CheckBox, IDC_TEST_SETTINGS_REPORT_FIRST + 4, "Test Car&d", 15, 120, 96, 10},
      R{C::PushButton, IDC_TEST_SETTINGS_SELECT_ALL, "Select &All", 124, 59, 58, 14},
      R{C::PushButton, IDC_TEST_SETTINGS_SELECT_NONE, "Select &None", 124, 77, 58, 14},
      R{C::PushButton, IDOK, "OK", 198, 7, 50, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "Cancel", 198, 25, 50, 14},
  }});
  // WS_GROUP on the first radio button makes the three one group, in which choosing one clears the
  // others. Their ids run on from IDC_OPTIONS_FORMAT_FIRST, so a further format needs the next id
  // and a place after the last row.
  AfxResources::AddDialog({IDD_OPTIONS_GENERAL, "General", 236, 110, "MS Sans Serif", 0, 0, {
      R{C::CheckBox, IDC_OPTIONS_AUTOSAVE, "&Auto-save objects", 10, 10, 140, 10},
      R{C::GroupBox, kStatic, " &Time Span Format ", 10, 28, 150, 64},
      R{C::RadioButton, IDC_OPTIONS_FORMAT_FIRST, "&dd:hh:mm:ss", 20, 42, 110, 10, WS_GROUP},
      R{C::RadioButton, IDC_OPTIONS_FORMAT_FIRST + 1, "&hh:mm:ss", 20, 57, 110, 10},
      R{C::RadioButton, IDC_OPTIONS_FORMAT_FIRST + 2, "&Seconds", 20, 72, 110, 10},
  }});
  // Each label stands directly before its edit box because the key marked with & in a label moves
  // the focus to the next control that can take it. The rows lie 22 apart, at 10, 32 and 54, with
  // the labels 3 lower to line up with the text in the boxes.
  AfxResources::AddDialog({IDD_OPTIONS_DIRS, "Directories", 236, 110, "MS Sans Serif", 0, 0, {
      R{C::Text, kStatic, "&Reports", 10, 13, 44, 8},
      R{C::Edit, IDC_OPTIONS_REPORTS, "", 56, 10, 150, 12},
      R{C::PushButton, IDC_OPTIONS_REPORTS_BROWSE, "...", 210, 10, 16, 12},
      R{C::Text, kStatic, "&Settings", 10, 35, 44, 8},
      R{C::Edit, IDC_OPTIONS_SETTINGS, "", 56, 32, 150, 12},
      R{C::PushButton, IDC_OPTIONS_SETTINGS_BROWSE, "...", 210, 32, 16, 12},
      R{C::Text, kStatic, "&Waveforms", 10, 57, 44, 8},
      R{C::Edit, IDC_OPTIONS_WAVEFORMS, "", 56, 54, 150, 12},
      R{C::PushButton, IDC_OPTIONS_WAVEFORMS_BROWSE, "...", 210, 54, 16, 12},
  }});
  // clang-format on
}

}  // namespace

// Windows find these resources by id, so this has to run before one of them is opened. The rule
// masking resources are registered by their own function, which gets its ids from
// TvkRuleMaskingIds.
void RegisterDialogResources() {
  AfxResources::AddStrings({
      {IDS_OPEN_REPORT, "Open a report file"},
      {IDS_SAVE_REPORT, "Save the report as..."},
  });
  AddReportWindow();
  AddDialogs();
  RegisterRuleMaskingResources(TvkRuleMaskingIds());
}

}  // namespace tvkgui
