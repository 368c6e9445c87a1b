// The resources of tvkgui: strings, menus, accelerators, the toolbar, dialog and form
// templates, and the pictures, drawn here.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>

#include "platform/afx/afx.h"
#include "validation/core/include/tvkversion.h"
#include "validation_gui/tvkgui_ids.h"

namespace tvkgui {

// The constant's data() is read here as a C string, so its text must end in a zero byte. The
// splash picture prints this line under the application title.
std::string VersionText() { return std::string("Version: ") + kTVKHostVersionText.data(); }

namespace {

// Width and height of one cell in the strips and of each toolbar picture. The helpers below draw
// at fixed offsets inside 16 pixels, so changing this number alone would not scale them.
constexpr int kImage = 16;
// The strips have no alpha channel, so this colour marks the empty ground. A drawing in a strip
// must not use it, or its pixels could not be told from the ground.
const QColor kMagenta(255, 0, 255);

// Makes one row of cells, image i starting at x = 16 * i. A new QImage holds undefined pixels, so
// the fill has to come before the drawing.
QImage Strip(int images) {
  QImage strip(kImage * images, kImage, QImage::Format_RGB32);
  strip.fill(kMagenta);
  return strip;
}

// Draws into the cell whose left edge is x. The one-pixel pen makes drawRect cover one column and
// one row more than its size: the body, 13 by 10 from x + 1 and row 4, reaches x + 14 and row 14
// and so stays inside the cell.
void Folder(QPainter& p, int x, const QColor& colour, bool open) {
  p.setPen(colour.darker(160));
  p.setBrush(colour);
  p.drawRect(x + 1, 4, 13, 10);
  p.drawRect(x + 1, 2, 6, 2);
  // The open flap is laid over the body. Its right corner at x + 15 is the last column of the
  // cell; one more pixel would run into the next picture of the strip.
  if (open) {
    p.setBrush(colour.lighter(140));
    p.drawPolygon(
        QPolygon({QPoint(x + 3, 7), QPoint(x + 15, 7), QPoint(x + 13, 14), QPoint(x + 1, 14)}));
  }
}

// A selected sheet gets a light tint of its colour in place of the near white, while the ruled
// lines keep the full colour in both states.
void Sheet(QPainter& p, int x, const QColor& colour, bool selected) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(selected ? colour.lighter(150) : QColor(250, 250, 250));
  p.drawRect(x + 3, 1, 10, 14);
  p.setPen(colour);
  // Gives three lines, at rows 4, 7 and 10; the next step, 13, is past the limit.
  for (int y = 4; y <= 12; y += 3) p.drawLine(x + 5, y, x + 11, y);
}

// The contacts start on row 12, which is also the lower outline of the board, so the board has to
// be drawn before them.
void Card(QPainter& p, int x, const QColor& colour, bool selected) {
  p.setPen(colour.darker(170));
  p.setBrush(selected ? colour.lighter(140) : colour);
  p.drawRect(x + 1, 3, 14, 9);
  p.setBrush(QColor(230, 190, 60));
  // Without a pen each contact fills exactly one column: x + 3, 5, 7, 9 and 11. An outline would
  // widen it to two columns and close the gaps between them.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 5; ++i) p.drawRect(x + 3 + 2 * i, 12, 1, 3);
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(x + 5, 5, 5, 4);
}

// Toolbar pictures that the desktop's icons do not have, on a transparent ground.
QImage ToolPicture() {
  // Alpha is needed because smoothed edges, as in Scissors, mix with the ground; over a key colour
  // they would leave a coloured fringe.
  QImage image(kImage, kImage, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage Scissors() {
  QImage image = ToolPicture();
  // Declared after the image, the painter is destroyed before it: Qt requires a painter to end
  // before its device goes. The other drawing functions keep the same order.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  // The blades cross, each running from the top of one side to the ring on the other side.
  p.drawLine(4, 1, 10, 10);
  p.drawLine(12, 1, 6, 10);
  p.setPen(QPen(QColor(200, 40, 40), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(2, 10, 4, 4);
  p.drawEllipse(10, 10, 4, 4);
  return image;
}

// True gives a board with a sheet on it, used for paste; false gives two overlapping sheets, used
// for copy. Later rectangles cover earlier ones, so the front sheet must come last.
QImage Pages(bool clipboard) {
  QImage image = ToolPicture();
  QPainter p(&image);
  p.setPen(QColor(60, 60, 60));
  if (clipboard) {
    p.setBrush(QColor(190, 140, 70));
    p.drawRect(2, 2, 11, 13);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(5, 5, 9, 10);
  } else {
    p.setBrush(QColor(215, 230, 250));
    p.drawRect(1, 1, 8, 10);
    p.drawRect(6, 5, 8, 10);
  }
  return image;
}

// Depth comes from the drawing order alone: the grey body hides the lower edge of the upper sheet
// at rows 6 and 7, and the outgoing sheet is laid over the body from row 10 on.
QImage Printer() {
  QImage image = ToolPicture();
  QPainter p(&image);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(4, 1, 8, 6);
  p.setBrush(QColor(170, 170, 170));
  p.drawRect(1, 6, 14, 6);
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(4, 10, 8, 5);
  return image;
}

// The items of the tree, by the kinds' image numbers.
QImage TreeImages() {
  // The count must cover the numbers used below, 0 to 14, as painting past the strip's 240 pixels
  // is cut off. After the single folder of the set the pictures come in pairs, the odd number
  // plain and the even one open or selected: 3 is a test, 4 the same test selected. A new picture
  // belongs at the end, or the numbers after it shift.
  QImage strip = Strip(15);
  QPainter p(&strip);
  // Smoothing would blend the outlines with the magenta ground, and the mixed pixels would no
  // longer match the key colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor set(40, 90, 200), scenario(220, 170, 40), pool(120, 120, 120);
  const QColor test(40, 140, 60), card(30, 110, 70), used(150, 70, 170);
  Folder(p, 0 * kImage, set, false);
  Folder(p, 1 * kImage, scenario, false);
  Folder(p, 2 * kImage, scenario, true);
  Sheet(p, 3 * kImage, test, false);
  Sheet(p, 4 * kImage, test, true);
  Card(p, 5 * kImage, card, false);
  Card(p, 6 * kImage, card, true);
  Folder(p, 7 * kImage, pool, false);
  Folder(p, 8 * kImage, pool, true);
  Folder(p, 9 * kImage, pool.darker(120), false);
  Folder(p, 10 * kImage, pool.darker(120), true);
  Card(p, 11 * kImage, used, false);
  Card(p, 12 * kImage, used, true);
  Sheet(p, 13 * kImage, used, false);
  Sheet(p, 14 * kImage, used, true);
  return strip;
}

// The state overlays: running, error, excluded, started.
QImage StateOverlays() {
  QImage strip = Strip(4);
  QPainter p(&strip);
  // The position of a colour is the number of its overlay, so reordering this list changes which
  // state gets which dot.
  const QColor colours[] = {QColor(20, 170, 20), QColor(210, 30, 30), QColor(90, 90, 90),
                            QColor(230, 170, 0)};
  for (int i = 0; i < 4; ++i) {
    p.setPen(Qt::black);
    p.setBrush(colours[i]);
    // With its outline the dot covers columns and rows 8 to 15, the lower right quarter of the
    // cell; for i = 2 that is x from 40 to 47. The rest stays ground, which leaves room for the
    // item's own picture.
    p.drawEllipse(kImage * i + 8, 8, 7, 7);
  }
  return strip;
}

// One design serves the about picture, the splash and the frame icon. The gradient must cover the
// whole image first, as nothing else sets the background pixels.
QImage Picture(int width, int height, int titleSize) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient shade(0, 0, 0, height);
  shade.setColorAt(0, QColor(24, 54, 120));
  shade.setColorAt(1, QColor(70, 130, 200));
  p.fillRect(image.rect(), shade);
  p.setPen(QColor(255, 255, 255, 60));
  // Each diagonal rises height pixels over height columns. Starting at -height lets them enter
  // from the left side too: on the splash, 240 high, the first ends in the top left corner and the
  // next crosses the left edge at row 18.
  for (int x = -height; x < width; x += 18) p.drawLine(x, height, x + height, 0);
  p.setPen(Qt::white);
  QFont font("Sans Serif");
  font.setBold(true);
  font.setPixelSize(titleSize);
  p.setFont(font);
  // Cutting a fifth off the bottom moves the centred title up by a tenth of the height: the splash
  // rectangle loses 48 pixels, so the text rises by 24.
  p.drawText(image.rect().adjusted(0, 0, 0, -height / 5), Qt::AlignCenter, "TVK");
  // Of the sizes passed below, 96, 22 and 12, only 96 gets the second text, at 96 / 5 = 19 pixels.
  // For 22 it would be 4 pixels high, too small to read.
  if (titleSize > 30) {
    font.setPixelSize(titleSize / 5);
    font.setBold(false);
    // The painter keeps its own copy of the font, so the changed size takes effect only through
    // another setFont.
    p.setFont(font);
    p.drawText(image.rect().adjusted(0, height / 3, 0, 0), Qt::AlignCenter,
               QString::fromStdString(std::string(kAppTitle) + "\n" + VersionText()));
  }
  return image;
}

}  // namespace

// Fills the tables that are later searched by id; CViewCard, for one, asks for IDS_RESET_CARD and
// IDS_WAVEFORM_TITLE. It therefore has to run before such windows are used. The pictures are
// painted during this call and contain text, and Qt needs its GUI application object for fonts, so
// that object must exist by then.
void RegisterResources() {
  using R = AfxControlRes;
  // In a command's string the text before the newline is the status bar prompt and the text after
  // it the tooltip. The IDR_MAINFRAME string follows MFC's document template format, seven fields
  // told apart by position alone, from the window title to the registered type name; leaving one
  // out would shift the rest.
  AfxResources::AddStrings({
      {AFX_IDS_APP_TITLE, kAppTitle},
      {IDR_MAINFRAME,
       std::string(kAppTitle) +
           "\nuntitled\nTVK Settings File\nTVK Settings (*.tkv)\n.tkv\nTVK_Settings\nTVK "
           "Settings"},
      {ID_INSERT_SCENARIO, "Insert a new scenario into the set\nInsert Scenario"},
      {ID_INSERT_TEST, "Insert a new test into the available tests\nInsert Test"},
      {ID_INSERT_CARD, "Insert a new card into the available cards\nInsert Card"},
      {ID_PING_CARD, "Make the selected card show itself\nPing Card"},
      {ID_REMOVE_SCENARIO, "Remove the selected scenario\nRemove Scenario"},
      {ID_REMOVE_TEST, "Remove the selected test\nRemove Test"},
      {ID_REMOVE_CARD, "Remove the selected card\nRemove Card"},
      {ID_OPTIONS, "TVK Options\nOptions"},
      {ID_APPLY, "Apply the changes of the form\nApply"},
      {ID_RUN, "Run the current test, scenario or entire TVK\nRun"},
      {ID_STOP, "Stop the running test\nStop"},
      {ID_VIEW_CARDLOG, "Show the log of the selected card\nCardlog"},
      {ID_GO_OFFLINE, "Puts TVK into Offline Mode\nGo Offline"},
      {ID_INDICATOR_OFFLINE, "Offline Mode"},
      {ID_GO_ONLINE, "Puts TVK into Online Mode\nGo Online"},
      {ID_GUIDED_TOUR, "Take the guided tour of TVK\nGuided Tour"},
      {ID_STATIC_REPORT, "Show the static report of the setup\nStatic Report"},
      {ID_SELECT_CARDS, "Select the cards of the test\nSelect Cards"},
      {ID_SELECT_TESTS, "Select the tests of the scenario\nSelect Tests"},
      {ID_TEST_REPORT, "Show the report of the test run\nTest Report"},
      {ID_PRINT_FILE, "Print the settings file\nPrint"},
      {IDS_NO_SELECTION_CHANGE, "The selection cannot be changed while a test is in progress"},
      {IDS_DUPLICATE_NAME, "Duplicate name not allowed"},
      {IDS_EMPTY_NAME, "Name must have at least one character"},
      {IDS_APPLY_CHANGES, "Apply Changes?"},
      {IDS_SELECTION_FULL, "Selection count has reached the maximum"},
      {IDS_TOO_FEW_SELECTED, "Too few items selected"},
      {IDS_ZERO_DURATION, "Test Duration cannot be Zero."},
      {IDS_RESET_CARD,
       "This will reset the testcard to the Factory Defaults the next time the card is "
       "rebooted.\n\nIs this your intention ?"},
      {IDS_WAVEFORM_TITLE, "Enter the name of the waveform (trace) file"},
  });

  // The part after a tab is only shown: Ctrl+N works because the accelerator table below has it
  // too. Items with MF_GRAYED start out disabled.
  AfxResources::AddMenu(
      IDR_MAINFRAME,
      {AfxPopup("&File",
                {AfxItem("&New\tCtrl+N", ID_FILE_NEW), AfxItem("&Open...\tCtrl+O", ID_FILE_OPEN),
                 AfxItem("&Save\tCtrl+S", ID_FILE_SAVE), AfxItem("Save &As...", ID_FILE_SAVE_AS),
                 AfxSeparator(), AfxItem("&Run", ID_RUN, MF_GRAYED),
                 AfxItem("S&top", ID_STOP, MF_GRAYED), AfxSeparator(),
                 AfxItem("&Print...\tCtrl+P", ID_PRINT_FILE, MF_GRAYED),
                 AfxItem("Print Pre&view", ID_FILE_PRINT_PREVIEW, MF_GRAYED),
                 AfxItem("P&rint Setup...", ID_FILE_PRINT_SETUP), AfxSeparator(),
                 AfxItem("Recent File", ID_FILE_MRU_FILE1), AfxSeparator(),
                 AfxItem("E&xit", ID_APP_EXIT)}),
       AfxPopup("&Edit",
                {AfxItem("&Apply", ID_APPLY), AfxSeparator(),
                 AfxItem("Select &Test(s)...", ID_SELECT_TESTS),
                 AfxItem("Select &Card(s)...", ID_SELECT_CARDS), AfxSeparator(),
                 AfxItem("Insert New &Scenario", ID_INSERT_SCENARIO, MF_GRAYED),
                 AfxItem("Insert New T&est", ID_INSERT_TEST, MF_GRAYED),
                 AfxItem("Insert New Ca&rd", ID_INSERT_CARD, MF_GRAYED), AfxSeparator(),
                 AfxItem("Remove Scenari&o", ID_REMOVE_SCENARIO),
                 AfxItem("Remove Tes&t", ID_REMOVE_TEST), AfxItem("Remove Car&d", ID_REMOVE_CARD)}),
       AfxPopup("&View",
                {AfxItem("&Toolbar", ID_VIEW_TOOLBAR), AfxItem("&Status Bar", ID_VIEW_STATUS_BAR),
                 AfxSeparator(), AfxItem("Static Report ...", ID_STATIC_REPORT),
                 AfxItem("Test Report ...", ID_TEST_REPORT), AfxItem("Cardlog", ID_VIEW_CARDLOG),
                 AfxSeparator(), AfxItem("&Options ...", ID_OPTIONS)}),
       AfxPopup("&Mode",
                {AfxItem("Go O&nline", ID_GO_ONLINE), AfxItem("Go &Offline", ID_GO_OFFLINE)}),
       AfxPopup("&Help",
                {AfxItem("Help on &Window", ID_CONTEXT_HELP),
                 AfxItem("Help &Contents", ID_HELP_FINDER), AfxItem("Help on &Help", ID_HELP_USING),
                 AfxSeparator(), AfxItem("&Guided Tour", ID_GUIDED_TOUR), AfxSeparator(),
                 AfxItem("&About TVK...", ID_APP_ABOUT)})});
  // The four menus from here on hold a single popup each, and each inserts the next level down
  // where there is one: set, scenario, test, card. They reuse the command ids of the main menu, so
  // a command keeps one id wherever it is chosen.
  AfxResources::AddMenu(
      IDR_MENU_SET, {AfxPopup("Set Actions", {
                                                 AfxItem("Insert &Scenario", ID_INSERT_SCENARIO),
                                                 AfxSeparator(),
                                                 AfxItem("&Run", ID_RUN, MF_GRAYED),
                                                 AfxItem("S&top", ID_STOP, MF_GRAYED),
                                             })});
  AfxResources::AddMenu(
      IDR_MENU_SCENARIO,
      {AfxPopup("Scenario Actions", {
                                        AfxItem("Select &Test(s)...", ID_SELECT_TESTS),
                                        AfxItem("&Insert Test", ID_INSERT_TEST),
                                        AfxItem("&Remove Scenario", ID_REMOVE_SCENARIO),
                                    })});
  AfxResources::AddMenu(
      IDR_MENU_TEST, {AfxPopup("Test Actions", {
                                                   AfxItem("Select &Card(s)...", ID_SELECT_CARDS),
                                                   AfxItem("&Insert Card", ID_INSERT_CARD),
                                                   AfxItem("&Remove Test", ID_REMOVE_TEST),
                                               })});
  // ID_PING_CARD is not in the main menu; besides this popup, the ping button of the card form
  // runs it through RunTreeCommand.
  AfxResources::AddMenu(IDR_MENU_CARD,
                        {AfxPopup("Card Actions", {
                                                      AfxItem("&Ping Card", ID_PING_CARD),
                                                      AfxItem("&View Cardlog", ID_VIEW_CARDLOG),
                                                      AfxItem("&Remove Card", ID_REMOVE_CARD),
                                                  })});

  // Undo, cut, copy and paste are missing from the Edit menu above. Cut, copy and paste also have
  // toolbar buttons, but among these tables undo is reached by its two keys only.
  AfxResources::AddAccelerators(IDR_MAINFRAME, {{"Ctrl+N", ID_FILE_NEW},
                                                {"Ctrl+O", ID_FILE_OPEN},
                                                {"Ctrl+S", ID_FILE_SAVE},
                                                {"Ctrl+P", ID_FILE_PRINT},
                                                {"Ctrl+Z", ID_EDIT_UNDO},
                                                {"Alt+Backspace", ID_EDIT_UNDO},
                                                {"Ctrl+X", ID_EDIT_CUT},
                                                {"Shift+Del", ID_EDIT_CUT},
                                                {"Ctrl+C", ID_EDIT_COPY},
                                                {"Ctrl+Ins", ID_EDIT_COPY},
                                                {"Ctrl+V", ID_EDIT_PASTE},
                                                {"Shift+Ins", ID_EDIT_PASTE},
                                                {"F6", ID_NEXT_PANE},
                                                {"Shift+F6", ID_PREV_PANE},
                                                {"Shift+F1", ID_CONTEXT_HELP},
                                                {"F1", ID_HELP}});
  // Most buttons name a desktop icon; the four with a third value name a picture drawn above.
  // Those pictures are added only further down, so they can be looked up by id only once this
  // function has finished.
  AfxResources::AddToolBar(IDR_MAINFRAME, {{ID_FILE_NEW, "document-new"},
                                           {ID_FILE_OPEN, "document-open"},
                                           {ID_FILE_SAVE, "document-save"},
                                           {ID_SEPARATOR, ""},
                                           {ID_APPLY, "dialog-ok-apply"},
                                           {ID_SEPARATOR, ""},
                                           {ID_EDIT_CUT, "", IDB_TOOL_CUT},
                                           {ID_EDIT_COPY, "", IDB_TOOL_COPY},
                                           {ID_EDIT_PASTE, "", IDB_TOOL_PASTE},
                                           {ID_SEPARATOR, ""},
                                           {ID_FILE_PRINT, "", IDB_TOOL_PRINT},
                                           {ID_SEPARATOR, ""},
                                           {ID_APP_ABOUT, "help-about"},
                                           {ID_CONTEXT_HELP, "help-whatsthis"},
                                           {ID_SEPARATOR, ""},
                                           {ID_RUN, "media-playback-start"},
                                           {ID_STOP, "media-playback-stop"},
                                           {ID_SEPARATOR, ""},
                                           {ID_GO_OFFLINE, "computer"},
                                           {ID_GO_ONLINE, "network-wired"}});

  AfxResources::AddBitmap(IDB_TREE_IMAGES, TreeImages());
  AfxResources::AddBitmap(IDB_TOOL_CUT, Scissors());
  AfxResources::AddBitmap(IDB_TOOL_COPY, Pages(false));
  AfxResources::AddBitmap(IDB_TOOL_PASTE, Pages(true));
  AfxResources::AddBitmap(IDB_TOOL_PRINT, Printer());
  AfxResources::AddBitmap(IDB_STATE_OVERLAYS, StateOverlays());
  AfxResources::AddBitmap(IDB_ABOUT, Picture(64, 64, 22));
  AfxResources::AddBitmap(IDB_SPLASH, Picture(420, 240, 96));
  // The icon shares its id with the main menu, the accelerators, the toolbar and the title string,
  // as an MFC frame loads its resources under one id.
  AfxResources::AddIcon(IDR_MAINFRAME, Picture(32, 32, 12));

  // clang-format off
  AfxResources::AddDialog({IDD_ABOUTBOX, "About Marvole T4492A TVK", 236, 118, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Bitmap, IDC_ABOUT_PICTURE, "", 8, 8, 34, 34, 0, int(IDB_ABOUT)},
      R{AfxCtl::Edit, IDC_VERSION_TEXT, "", 50, 8, 178, 26, ES_MULTILINE | ES_READONLY},
      R{AfxCtl::Edit, IDC_BUILD_TEXT, "", 50, 40, 178, 12, ES_READONLY},
      R{AfxCtl::Text, IDC_ABOUT_NOTICE, "Validation setups for the Marvole PCI and PCI-X test cards.",
        50, 60, 178, 18},
      R{AfxCtl::PushButton, IDOK, "OK", 178, 96, 50, 14, BS_DEFPUSHBUTTON},
  }});
  // clang-format on
  RegisterFormResources();
  RegisterSelectionResources();
  RegisterDialogResources();
}

}  // namespace tvkgui
