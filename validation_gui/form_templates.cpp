// The templates of the detail forms and the card-number icons of the card form.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/afx/afx.h"
#include "validation_gui/tvkgui_ids.h"

namespace tvkgui {

namespace {

using R = AfxControlRes;
using C = AfxCtl;
constexpr int kStatic = -1;  // a text the program never addresses
// The pictures show the numbers 0 to 15; a card numbered 16 or more would have none.
constexpr int kCardNumbers = 16;
constexpr int kCardImage = 32;

// One 32-pixel picture per card number, on magenta: a card with its number on it.
QImage CardNumbers() {
  // The strip is 32 * 16 = 512 pixels wide and 32 high, and picture n starts at x = 32 * n, so a
  // card number serves directly as the index of its picture. The format has no transparency of its
  // own, hence the magenta background as the key colour.
  QImage strip(kCardImage * kCardNumbers, kCardImage, QImage::Format_RGB32);
  // No part of a card may use this exact colour, or it would vanish with the background.
  strip.fill(QColor(255, 0, 255));
  QPainter p(&strip);
  QFont font = p.font();
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  for (int n = 0; n < kCardNumbers; ++n) {
    // Leaves a margin inside each picture so that neighbours do not touch: for n = 3 the picture
    // starts at x 96 and the card at 98.
    const QRect card(n * kCardImage + 2, 6, 28, 20);
    p.setPen(QColor(20, 70, 30));
    p.setBrush(QColor(40, 140, 70));
    p.drawRect(card);
    p.setBrush(QColor(230, 190, 60));
    // Without a pen the contacts keep their 2 by 3 pixels; an outline would add one pixel each way
    // and halve the gap of 2 between them.
    p.setPen(Qt::NoPen);
    // Six contacts, 4 pixels apart: on picture 0 they start at x 5, 9, 13, 17, 21 and 25. QRect's
    // bottom is its last row, 6 + 20 - 1 = 25, so they begin at row 26, over the lower outline of
    // the card.
    for (int i = 0; i < 6; ++i) p.drawRect(card.left() + 3 + 4 * i, card.bottom() + 1, 2, 3);
    p.setPen(Qt::white);
    // The number lies wholly over the green body, so the smoothed edges of its digits blend with
    // green and leave no magenta fringe.
    p.drawText(card, Qt::AlignCenter, QString::number(n));
  }
  return strip;
}

}  // namespace

// Each row gives the control's class, id, text, left, top, width and height, then styles if any. A
// label with an & must stay directly before the control it names, since its key moves the focus to
// the next control that can take it. Labels with an id of their own, such as those ending in "()",
// can be changed by the program, while those with kStatic keep their text.
void RegisterFormResources() {
  AfxResources::AddBitmap(IDB_CARD_NUMBERS, CardNumbers());
  // clang-format off
  AfxResources::AddDialog({IDD_DETAIL_FORM, "", 260, 80, "MS Sans Serif", 0, 0, {}});

  // Wide enough for the columns of the tests, high enough for the tests of a new setup.
  AfxResources::AddDialog({IDD_SET_FORM, "", 410, 390, "MS Sans Serif", 0, 0, {
      R{C::Text, kStatic, "&Title", 7, 7, 40, 8},
      R{C::Edit, IDC_SET_TITLE, "", 50, 5, 290, 12},
      R{C::Text, kStatic, "&Purpose", 7, 22, 40, 8},
      R{C::Edit, IDC_SET_PURPOSE, "", 50, 20, 290, 12},
      R{C::PushButton, IDC_SET_SETTINGS, "&Settings ...", 348, 4, 55, 14},
      R{C::PushButton, IDC_SET_VIEW_LOG, "&View Log ...", 348, 20, 55, 14},
      R{C::GroupBox, IDC_SET_SCENARIO_GROUP, "Scenarios", 5, 38, 400, 60},
      R{C::ListView, IDC_SET_SCENARIOS, "", 10, 49, 390, 44},
      R{C::GroupBox, IDC_SET_TEST_GROUP, "Tests Available ", 5, 101, 400, 222},
      R{C::ListView, IDC_SET_TESTS, "", 10, 112, 390, 206},
      R{C::GroupBox, IDC_SET_CARD_GROUP, " Cards Available ", 5, 326, 400, 62},
      R{C::ListView, IDC_SET_CARDS, "", 10, 337, 390, 46},
  }});

  // The two pool forms have the same size and layout but separate ids for the group and the list,
  // so code for one does not find its controls in the other.
  AfxResources::AddDialog({IDD_TEST_POOL_FORM, "", 360, 210, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, IDC_POOL_TEST_GROUP, " Tests Available ", 5, 5, 350, 200},
      R{C::ListView, IDC_POOL_TESTS, "", 10, 17, 340, 183},
  }});
  AfxResources::AddDialog({IDD_CARD_POOL_FORM, "", 360, 210, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, IDC_POOL_CARD_GROUP, " Cards Available ", 5, 5, 350, 200},
      R{C::ListView, IDC_POOL_CARDS, "", 10, 17, 340, 183},
  }});

  // The list and the button above it end at the same x, 12 + 338 = 285 + 65 = 350. The total is
  // read-only because it is a result and not an entry.
  AfxResources::AddDialog({IDD_SCENARIO_FORM, "", 360, 200, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_FORM_CAPTION, "SCENARIO DETAILS", 5, 4, 350, 10, SS_CENTER},
      R{C::GroupBox, IDC_SCENARIO_GROUP, " Scenario ", 5, 16, 350, 180},
      R{C::Text, kStatic, "&Name", 12, 31, 40, 8},
      R{C::Edit, IDC_SCENARIO_NAME, "", 55, 29, 150, 12},
      R{C::PushButton, IDC_SCENARIO_SELECT, "Select Test(s)", 285, 28, 65, 14},
      R{C::ListView, IDC_SCENARIO_TESTS, "", 12, 47, 338, 118},
      R{C::Text, IDC_SCENARIO_TOTAL_LABEL, "Total Duration ()", 12, 176, 110, 8},
      R{C::Edit, IDC_SCENARIO_TOTAL, "", 125, 174, 80, 12, ES_READONLY},
  }});

  // The card group and its list start hidden, while the button that selects cards is visible. The
  // Extended Options button starts both hidden and disabled, so showing it is not enough: it has
  // to be enabled as well. The combo boxes' heights, such as 120 for the function, include the
  // open list and may reach over the rows below.
  AfxResources::AddDialog({IDD_TEST_FORM, "", 360, 248, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_FORM_CAPTION, "TEST SETUP", 5, 4, 350, 10, SS_CENTER},
      R{C::Text, kStatic, "&Name", 7, 20, 45, 8},
      R{C::Edit, IDC_TEST_NAME, "", 60, 18, 120, 12},
      R{C::Text, kStatic, "&Function", 190, 20, 38, 8},
      R{C::ComboBox, IDC_TEST_FUNCTION, "", 230, 18, 120, 120},
      R{C::Edit, IDC_TEST_FUNCTION_TEXT, "", 60, 34, 290, 34, ES_MULTILINE | ES_READONLY | WS_VSCROLL},
      R{C::Text, kStatic, "Address &Space", 7, 74, 52, 8},
      R{C::ComboBox, IDC_TEST_SPACE, "", 60, 72, 50, 60},
      R{C::Text, kStatic, "&Offset", 120, 74, 28, 8},
      R{C::Edit, IDC_TEST_OFFSET, "", 150, 72, 80, 12},
      R{C::Text, IDC_TEST_DELAY_LABEL, "&Start Delay ()", 7, 92, 100, 8},
      R{C::Edit, IDC_TEST_DELAY, "", 110, 90, 70, 12},
      R{C::Text, IDC_TEST_DURATION_LABEL, "D&uration ()", 7, 108, 100, 8},
      R{C::Edit, IDC_TEST_DURATION, "", 110, 106, 70, 12},
      R{C::Text, kStatic, "&Bytes to Transfer", 190, 92, 70, 8},
      R{C::Edit, IDC_TEST_SIZE, "", 265, 90, 85, 12},
      R{C::Text, kStatic, "Band&width %", 190, 108, 70, 8},
      R{C::Edit, IDC_TEST_BANDWIDTH, "", 265, 106, 30, 12},
      R{C::Slider, IDC_TEST_SLIDER, "", 190, 122, 160, 16},
      R{C::Text, kStatic, "User &Description", 7, 144, 60, 8},
      R{C::Edit, IDC_TEST_DESCRIPTION, "", 70, 142, 280, 12},
      R{C::GroupBox, IDC_TEST_CARD_GROUP, " &Cards Selected ", 5, 160, 350, 84, WS_HIDDEN},
      R{C::ListView, IDC_TEST_CARDS, "", 10, 172, 268, 66, WS_HIDDEN},
      R{C::PushButton, IDC_TEST_SELECT, "Select Card(s)", 284, 172, 66, 14},
      R{C::PushButton, IDC_TEST_EXTENDED, "Extended Options", 284, 190, 66, 14,
        WS_HIDDEN | WS_DISABLED},
  }});

  // Port, port number, serial number, model and location start disabled, as do the "..." buttons,
  // so the form has to enable what the user may change. The units stand in two columns, at x 12
  // and 145, with rows 15 apart from 104 on; the options at 157 are indented under the analyzer's
  // check box.
  AfxResources::AddDialog({IDD_CARD_FORM, "", 360, 212, "MS Sans Serif", 0, 0, {
      R{C::Text, kStatic, "&Name", 7, 9, 45, 8},
      R{C::Edit, IDC_CARD_NAME, "", 60, 7, 120, 12},
      R{C::Text, kStatic, "P&ort", 7, 25, 45, 8},
      R{C::ComboBox, IDC_CARD_PORT, "", 60, 23, 60, 80, WS_DISABLED},
      R{C::Text, kStatic, "Port Num&ber", 130, 25, 50, 8},
      R{C::Edit, IDC_CARD_PORTNUM, "", 185, 23, 45, 12, WS_DISABLED},
      R{C::Text, kStatic, "Se&rial Number", 7, 41, 52, 8},
      R{C::Edit, IDC_CARD_SERIAL, "", 60, 39, 60, 12, WS_DISABLED},
      R{C::Text, kStatic, "Mod&el", 130, 41, 50, 8},
      R{C::ComboBox, IDC_CARD_MODEL, "", 185, 39, 70, 80, WS_DISABLED},
      R{C::Icon, IDC_CARD_NUMBER, "", 322, 5, 22, 18},
      R{C::PushButton, IDC_CARD_CONFIG_SCAN, "&Config Scan", 270, 22, 55, 14, WS_HIDDEN},
      R{C::Text, kStatic, "Locat&ion", 7, 57, 52, 8},
      R{C::Edit, IDC_CARD_LOCATION, "", 60, 55, 120, 12, WS_DISABLED},
      R{C::Text, kStatic, "Bus Speed", 190, 57, 40, 8},
      R{C::Edit, IDC_CARD_BUS_SPEED, "", 232, 55, 55, 12, ES_READONLY},
      R{C::Text, kStatic, "Width", 295, 57, 24, 8},
      R{C::Edit, IDC_CARD_BUS_WIDTH, "", 320, 55, 30, 12, ES_READONLY},
      R{C::PushButton, IDC_CARD_RESET, "Rese&t Card", 60, 72, 60, 14},
      R{C::PushButton, IDC_CARD_PING, "P&ing Card", 125, 72, 60, 14},
      R{C::PushButton, IDC_CARD_LOG, "Cardlo&g ...", 190, 72, 60, 14},
      R{C::GroupBox, kStatic, " Units Used ", 5, 92, 350, 116},
      R{C::CheckBox, IDC_CARD_USE_ZQT, "Use ZQ&T", 12, 104, 120, 10},
      R{C::CheckBox, IDC_CARD_USE_MASTER, "Use M&aster", 12, 119, 90, 10},
      R{C::PushButton, IDC_CARD_MASTER, "...", 110, 117, 18, 13, WS_DISABLED},
      R{C::CheckBox, IDC_CARD_USE_TARGET, "&Use Target", 12, 134, 90, 10},
      R{C::PushButton, IDC_CARD_TARGET, "...", 110, 132, 18, 13, WS_DISABLED},
      R{C::CheckBox, IDC_CARD_USE_PERFORMANCE, "Use Performan&ce", 12, 149, 110, 10},
      R{C::CheckBox, IDC_CARD_INHIBIT_FSI, "In&hibit FSI", 12, 164, 110, 10},
      R{C::CheckBox, IDC_CARD_USE_OBSERVER, "Use Protocol Checker (Rule &Masking)", 145, 104,
        180, 10},
      R{C::PushButton, IDC_CARD_RULES, "...", 330, 102, 18, 13, WS_DISABLED},
      R{C::CheckBox, IDC_CARD_USE_ANALYZER, "Use Analy&zer", 145, 119, 110, 10},
      R{C::CheckBox, IDC_CARD_TRIGGER_IO, "Trigger I/O &Lines", 157, 134, 120, 10},
      R{C::CheckBox, IDC_CARD_UPLOAD, "Uploa&d Trace on Trigger", 157, 149, 130, 10},
      R{C::Text, IDC_CARD_FILE_LABEL, "&File", 157, 166, 20, 8},
      R{C::Edit, IDC_CARD_FILE, "", 180, 164, 145, 12},
      R{C::PushButton, IDC_CARD_FILE_BROWSE, "...", 330, 163, 18, 13, WS_DISABLED},
      R{C::PushButton, IDC_CARD_DEFAULTS, "&Set Defaults", 12, 186, 60, 14},
  }});
  // clang-format on
}

// Gives a size that can hold each of the listed forms. RegisterFormResources must have run before,
// since the sizes come from the registered templates. A new form has to be added to this list too,
// or it may turn out larger than the pane sized for it.
CSize FormSize() {
  CSize size{0, 0};
  for (unsigned id : {IDD_DETAIL_FORM, IDD_SET_FORM, IDD_TEST_POOL_FORM, IDD_CARD_POOL_FORM,
                      IDD_SCENARIO_FORM, IDD_TEST_FORM, IDD_CARD_FORM}) {
    const CSize form = AfxTemplateSize(id);
    // Width and height are taken separately and may come from different forms: 360 by 248 and 410
    // by 80 would give 410 by 248. As the templates stand, IDD_SET_FORM rules both with 410 by
    // 390.
    size = {std::max(size.cx, form.cx), std::max(size.cy, form.cy)};
  }
  return size;
}

}  // namespace tvkgui
