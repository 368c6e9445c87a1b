// The resources of perf: strings, the menu, accelerators, the toolbar, the dialog templates
// and the pictures, drawn here.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/perf_rule_card.h"
#include "platform/afx/afx.h"

namespace perfgui {

namespace {

using R = AfxControlRes;
using C = AfxCtl;
// Several controls in one dialog share this id, so it cannot be used to look one of them up. A
// label that has to be changed or greyed at run time needs an id of its own, as the trace file's
// label in the set-up dialog has.
constexpr int kStatic = -1;  // a text the program never addresses
// The side of a toolbar picture in pixels. The drawing functions below use literal coordinates
// chosen for 16 by 16, so a larger value here would leave their drawings in the top left corner
// instead of scaling them.
constexpr int kImage = 16;

// A fresh QImage holds uninitialised pixels, so the fill must come before the first drawing. The
// format carries alpha, which lets the toolbar's or window's own background show wherever nothing
// is painted.
QImage Blank(int size = kImage) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// A small test card: a green board with a chip and gold fingers.
void Card(QPainter& p, int x, int y, int w, int h) {
  // With a one pixel pen Qt's outline reaches one pixel past the given size: a board of 14 by 8 at
  // (1, 3) covers columns 1 to 15 and rows 3 to 11. Callers have to leave room for that and for
  // the fingers beneath. The painter is left without a pen and with a gold brush, so a caller that
  // goes on drawing sets its own.
  p.setPen(QColor(20, 80, 40));
  p.setBrush(QColor(40, 140, 70));
  p.drawRect(x, y, w, h);
  // Without a pen a rectangle covers exactly its width and height. With the outline still on, a
  // finger of 1 by 2 pixels would grow to 2 by 3 and the gaps between the fingers would shrink.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(x + w / 3, y + 2, w / 3, h / 2);
  p.setBrush(QColor(230, 190, 60));
  // The fingers start one row below the board's outline, which lies on row y + h. A width of 14
  // gives four of them, at offsets 2, 5, 8 and 11; a width of 12 gives three, at 2, 5 and 8.
  for (int i = 2; i < w - 1; i += 3) p.drawRect(x + i, y + h + 1, 1, 2);
}

// The board with its outline ends at column 15 and the fingers at row 13, so the card just fits
// into the 16 pixels.
QImage CardIcon() {
  QImage image = Blank();
  QPainter p(&image);
  Card(p, 1, 3, 14, 8);
  return image;
}

// The board is smaller than in the icon and sits at the top left, which keeps the lower right free
// for a mouse pointer laid over it.
QImage SelectCard() {
  QImage image = Blank();
  QPainter p(&image);
  Card(p, 0, 1, 12, 7);
  // Switched on after the card, whose straight edges stay crisp without it; the pointer's slanted
  // edges need the smoothing.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 20, 20), 1));
  p.setBrush(Qt::white);
  // The pointer's tip is at (8, 6), on the board. drawPolygon joins the last point to the first by
  // itself, so the list does not repeat the tip.
  p.drawPolygon(QPolygon({QPoint(8, 6), QPoint(8, 15), QPoint(10, 13), QPoint(12, 16),
                          QPoint(13, 15), QPoint(11, 12), QPoint(14, 12)}));
  return image;
}

// The same small board as in the selection picture, here with a tool made of a thick slanted
// handle and a ring at its upper end.
QImage SetupCard() {
  QImage image = Blank();
  QPainter p(&image);
  Card(p, 0, 1, 12, 7);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 100), 2.2));
  p.drawLine(7, 15, 13, 9);
  p.setPen(QPen(QColor(90, 90, 100), 1.5));
  // The card leaves its gold brush in the painter; without this line the ring would be filled with
  // gold.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(11, 6, 4, 4);
  return image;
}

// A half dial with a red needle. The pie's rectangle has its centre at (8, 10), which is also
// where the needle starts.
QImage Gauge() {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(QColor(250, 250, 250));
  // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so a start of 0
  // and a span of 180 * 16 give the upper half of the circle.
  p.drawPie(1, 3, 14, 14, 0, 180 * 16);
  p.setPen(QPen(QColor(200, 30, 30), 1.6));
  p.drawLine(8, 10, 12, 5);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  // Five scale marks along the arc: (3, 8), (5, 6), (7, 5), (10, 6) and (12, 8). The term (i > 2)
  // moves the last two one pixel to the right, which leaves a wider gap right of the middle.
  for (int i = 0; i < 5; ++i) p.drawPoint(3 + 2 * i + (i > 2), 8 - (i == 2 ? 3 : i % 2 * 2));
  return image;
}

// The order of the three rectangles makes the depth: the blank sheet comes first, the grey body
// then covers its lower edge, and the printed sheet lies over the front of the body.
QImage Printer() {
  QImage image = Blank();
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

// Two axes and three bars in different colours, all in whole pixels without smoothing.
QImage Bars() {
  QImage image = Blank();
  QPainter p(&image);
  p.setPen(QColor(30, 30, 30));
  p.drawLine(1, 1, 1, 14);
  p.drawLine(1, 14, 15, 14);
  const QColor colours[] = {QColor(255, 0, 0), QColor(0, 170, 0), QColor(0, 0, 255)};
  const int heights[] = {9, 12, 6};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colours[i]);
    // A bar is measured up from row 13, one row above the axis, because y grows downwards: height
    // 9 starts at row 4 and ends at row 13. The step of 4 with a width of 3 plus outline puts the
    // bars side by side, at columns 3 to 6, 7 to 10 and 11 to 14.
    p.drawRect(3 + 4 * i, 13 - heights[i], 3, heights[i]);
  }
  return image;
}

// The same axes as in the bar picture, with two smoothed curves in place of the bars. A point with
// a smaller y stands for a higher value.
QImage History() {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(30, 30, 30));
  p.drawLine(1, 1, 1, 14);
  p.drawLine(1, 14, 15, 14);
  p.setPen(QPen(QColor(255, 0, 0), 1.4));
  p.drawPolyline(
      QPolygon({QPoint(2, 10), QPoint(5, 6), QPoint(8, 9), QPoint(11, 4), QPoint(15, 7)}));
  p.setPen(QPen(QColor(0, 0, 255), 1.4));
  p.drawPolyline(
      QPolygon({QPoint(2, 12), QPoint(6, 11), QPoint(9, 12), QPoint(12, 9), QPoint(15, 11)}));
  return image;
}

// The start-up picture, also the About box's.
QImage Banner(int width, int height) {
  // This format has no transparency, and the gradient below paints the whole area, so no fill is
  // needed first. Sizes and places derive from width and height, since the picture is made both as
  // a small icon and as the large start-up picture.
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, height);
  shade.setColorAt(0, QColor(0, 40, 90));
  shade.setColorAt(1, QColor(0, 90, 150));
  p.fillRect(image.rect(), shade);
  p.setPen(QPen(QColor(255, 255, 255, 70), 2));
  QPolygon wave;
  // The width must be at least 12, otherwise the step is 0 and the loop does not end. At 300 the
  // step is 25 and gives 13 points. The remainder of x * 37 by 41 gives a jagged line that is the
  // same at each start: at x = 25 and height 120 it is 23, which lifts the point by 17 from 90 to
  // 73.
  for (int x = 0; x <= width; x += width / 12)
    wave << QPoint(x, height * 3 / 4 - int((x * 37 % 41) * height / 160));
  p.drawPolyline(wave);
  p.setPen(Qt::white);
  QFont font("Sans Serif");
  font.setBold(true);
  // Sizes in pixels keep the text in proportion to the picture whatever the screen's resolution:
  // height 120 gives 30 here and 12 for the line below it. Qt wants a size above 0, so the height
  // must be at least 10.
  font.setPixelSize(height / 4);
  p.setFont(font);
  // Cutting a third off the bottom moves the centred title up, and cutting a quarter off the top
  // moves the second line down: at height 120 their centres lie near 40 and 75.
  p.drawText(image.rect().adjusted(0, 0, 0, -height / 3), Qt::AlignCenter, "Ratemon");
  font.setBold(false);
  font.setPixelSize(height / 10);
  // The painter holds its own copy of the font, so the changes just made take effect only when the
  // font is set again.
  p.setFont(font);
  p.drawText(image.rect().adjusted(0, height / 4, 0, 0), Qt::AlignCenter,
             "Marvole T4463 PCI-X Performance Monitor");
  return image;
}

// Twice the size of the toolbar pictures. The blue part starts at the same corner as the frame and
// is 16 of its 27 pixels wide, a bar a little over half full.
QImage ProgressIcon() {
  QImage image = Blank(32);
  QPainter p(&image);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(2, 11, 27, 9);
  p.setBrush(QColor(0, 120, 215));
  p.drawRect(2, 11, 16, 9);
  return image;
}

// By the MFC convention a command's string has two parts: the text before the line break is the
// status bar's prompt, the text after it the button's tooltip. The command id is the key, so a new
// command needs an entry here to get either.
void RegisterStrings() {
  // The main frame's string is the MFC document string: seven fields split by line breaks, read by
  // position. They are the window title, the name of a new document, the document type, the file
  // filter's text, its extension, and the registry's type id and type name. A dropped or added
  // line break would shift the fields after it.
  AfxResources::AddStrings({
      {AFX_IDS_APP_TITLE, kAppName},
      {IDR_MAINFRAME,
       "Marvole QSM Ratemon\nUntitled\nQSM Settings File\nQSM Settings (*.qsm)\n.qsm\n"
       "QSM_Settings\nQSM Settings"},
      {ID_FILE_NEW, "Create a new document\nNew"},
      {ID_FILE_OPEN, "Open an existing document\nOpen"},
      {ID_FILE_SAVE, "Save the active document\nSave"},
      {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
      {ID_RUN, "Runs the TestCard\nTest card run"},
      {ID_STOP, "Stops the test card\n Test Card Stop"},
      {ID_SELECT_TESTCARD, "Select a connected card\nSelect testcard"},
      {ID_SETUP_TESTCARD, "Modify the setup of the selected card\nSetup testcard"},
      {ID_SETUP_MEASUREMENT, "Modify the setup of the measurements\nSetup measurements"},
      {ID_VIEW_BARGRAPH, "Show Bar Graph View\nView Bar Graph"},
      {ID_VIEW_HISTORY, "Show History View\nView History"},
      {ID_OPTIONS, "Change Application Options\nOptions"},
      {ID_ONLINE, "Switch Application to Online mode\nGo Online"},
      {ID_OFFLINE, "Switch Application to Offline mode\nGo Offline"},
  });
}

// Menu, accelerators and toolbar are registered under the one id of the main frame and share their
// command ids, so a command behaves the same from wherever it is given. The key named after a tab
// is mere text; the accelerator table makes it work. The letters marked with & differ within each
// popup. The recent file item is the place where MFC puts the list of recent files.
void RegisterMenus() {
  AfxResources::AddMenu(
      IDR_MAINFRAME,
      {AfxPopup("&File",
                {AfxItem("&New\tCtrl+N", ID_FILE_NEW), AfxItem("&Open...\tCtrl+O", ID_FILE_OPEN),
                 AfxItem("&Save\tCtrl+S", ID_FILE_SAVE), AfxItem("Save &As...", ID_FILE_SAVE_AS),
                 AfxSeparator(), AfxItem("R&un\tCtrl+U", ID_RUN), AfxItem("S&top\tCtrl+T", ID_STOP),
                 AfxSeparator(), AfxItem("&Print...\tCtrl+P", ID_FILE_PRINT),
                 AfxItem("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                 AfxItem("P&rint Setup...", ID_FILE_PRINT_SETUP), AfxSeparator(),
                 AfxItem("Recent File", ID_FILE_MRU_FILE1), AfxSeparator(),
                 AfxItem("E&xit", ID_APP_EXIT)}),
       AfxPopup("&Edit", {AfxItem("&Select Testcard...\tCtrl+E", ID_SELECT_TESTCARD),
                          AfxItem("S&etup Testcard...\tCtrl+Y", ID_SETUP_TESTCARD),
                          AfxItem("Setup &Measurement...\tCtrl+M", ID_SETUP_MEASUREMENT)}),
       AfxPopup("&View",
                {AfxItem("&Toolbar", ID_VIEW_TOOLBAR), AfxItem("&Status Bar", ID_VIEW_STATUS_BAR),
                 AfxSeparator(), AfxItem("&Bar Graph", ID_VIEW_BARGRAPH),
                 AfxItem("&History", ID_VIEW_HISTORY), AfxSeparator(),
                 AfxItem("&Options...", ID_OPTIONS)}),
       AfxPopup("&Mode", {AfxItem("&Online", ID_ONLINE), AfxItem("O&ffline", ID_OFFLINE)}),
       AfxPopup("&Help",
                {AfxItem("&Contents...", ID_HELP_FINDER), AfxItem("&Index...", ID_HELP_INDEX),
                 AfxItem("Help on &Window...", ID_CONTEXT_HELP),
                 AfxItem("Help on &Help...", ID_HELP_USING), AfxSeparator(),
                 AfxItem("&About...\tCtrl+A", ID_APP_ABOUT)})});
  // The Ctrl keys here have to agree with the texts in the menu: a changed key must be changed in
  // both. F1 and Shift+F1 are not mentioned in the menu's texts.
  AfxResources::AddAccelerators(IDR_MAINFRAME, {{"Ctrl+N", ID_FILE_NEW},
                                                {"Ctrl+O", ID_FILE_OPEN},
                                                {"Ctrl+S", ID_FILE_SAVE},
                                                {"Ctrl+U", ID_RUN},
                                                {"Ctrl+T", ID_STOP},
                                                {"Ctrl+P", ID_FILE_PRINT},
                                                {"Ctrl+E", ID_SELECT_TESTCARD},
                                                {"Ctrl+Y", ID_SETUP_TESTCARD},
                                                {"Ctrl+M", ID_SETUP_MEASUREMENT},
                                                {"Ctrl+A", ID_APP_ABOUT},
                                                {"Shift+F1", ID_CONTEXT_HELP},
                                                {"F1", ID_HELP}});
  // A button either names a themed icon, such as "document-new", or leaves the name empty and
  // gives the id of a picture drawn above. Such an id must also be registered in RegisterPictures.
  AfxResources::AddToolBar(IDR_MAINFRAME, {{ID_FILE_NEW, "document-new"},
                                           {ID_FILE_OPEN, "document-open"},
                                           {ID_FILE_SAVE, "document-save"},
                                           {ID_SEPARATOR, ""},
                                           {ID_SELECT_TESTCARD, "", IDB_TOOL_SELECT},
                                           {ID_SETUP_TESTCARD, "", IDB_TOOL_SETUP},
                                           {ID_SETUP_MEASUREMENT, "", IDB_TOOL_MEASURE},
                                           {ID_SEPARATOR, ""},
                                           {ID_FILE_PRINT, "", IDB_TOOL_PRINT},
                                           {ID_SEPARATOR, ""},
                                           {ID_RUN, "media-playback-start"},
                                           {ID_STOP, "media-playback-stop"},
                                           {ID_SEPARATOR, ""},
                                           {ID_OFFLINE, "computer"},
                                           {ID_ONLINE, "network-wired"},
                                           {ID_SEPARATOR, ""},
                                           {ID_VIEW_BARGRAPH, "", IDB_TOOL_BARGRAPH},
                                           {ID_VIEW_HISTORY, "", IDB_TOOL_HISTORY},
                                           {ID_SEPARATOR, ""},
                                           {ID_CONTEXT_HELP, "help-whatsthis"}});
}

// The banner is drawn twice, at 32 by 32 for the window's icon and at 300 by 120 for the start-up
// picture. The ids of the tool pictures are those that the toolbar's entries refer to.
void RegisterPictures() {
  AfxResources::AddIcon(IDR_MAINFRAME, Banner(32, 32));
  AfxResources::AddIcon(IDI_TESTCARD, CardIcon());
  AfxResources::AddIcon(IDI_PROGRESS, ProgressIcon());
  AfxResources::AddBitmap(IDB_SPLASH, Banner(300, 120));
  AfxResources::AddBitmap(IDB_TOOL_SELECT, SelectCard());
  AfxResources::AddBitmap(IDB_TOOL_SETUP, SetupCard());
  AfxResources::AddBitmap(IDB_TOOL_MEASURE, Gauge());
  AfxResources::AddBitmap(IDB_TOOL_PRINT, Printer());
  AfxResources::AddBitmap(IDB_TOOL_BARGRAPH, Bars());
  AfxResources::AddBitmap(IDB_TOOL_HISTORY, History());
}

// Positions and sizes are dialog units, which follow the dialog's font, and not pixels. The order
// of the controls is also the Tab order. An id has to be unique only within its dialog: 1064 is
// the library version in the About box and the Remove button in the card selection.
void RegisterDialogs() {
  // clang-format off
  AfxResources::AddDialog({IDD_ABOUTBOX, "About Marvole T4463", 190, 124, "MS Sans Serif", 0, 0, {
      R{C::Bitmap, IDC_ABOUT_PICTURE, "", 9, 7, 172, 64, 0, int(IDB_SPLASH)},
      R{C::Text, IDC_SW_REVISION, "", 9, 78, 172, 9},
      R{C::Text, IDC_LIBRARY_VERSION, "", 9, 90, 172, 9},
      R{C::PushButton, IDOK, "OK", 131, 104, 50, 14, BS_DEFPUSHBUTTON},
  }});

  // The margins are 7 units: the list ends at 7 + 350 = 357 and the Ok button at 297 + 60 = 357,
  // in a dialog 364 wide. A wider list needs the button and the dialog moved with it.
  AfxResources::AddDialog({IDD_SELECT_TESTCARD, "QSM Select Testcard", 364, 172, "MS Sans Serif", 0, 0, {
      R{C::Text, kStatic, "Please select a Testcard:", 7, 7, 200, 9},
      R{C::ListView, IDC_CARD_LIST, "", 7, 19, 350, 124},
      R{C::PushButton, IDC_ADD_CARD, "&Add Card", 7, 151, 60, 14},
      R{C::PushButton, IDC_REMOVE_CARD, "&Remove Card", 72, 151, 60, 14},
      R{C::PushButton, IDOK, "&Ok", 297, 151, 60, 14, BS_DEFPUSHBUTTON},
  }});

  // The fields with WS_DISABLED start greyed, so the user can change them only after code has
  // enabled them. CBS_SORT orders a list by its text, so an entry's index need not be the order in
  // which it was added. The height of 80 of a combo box includes its dropped-down list.
  AfxResources::AddDialog({IDD_TESTCARD_SETUP, "QSM Testcard Setup", 370, 214, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, kStatic, "&1. Testcard info", 7, 7, 174, 100},
      R{C::Text, kStatic, "Name:", 14, 22, 56, 9},
      R{C::Edit, IDC_CARD_NAME, "", 72, 20, 102, 12},
      R{C::Text, kStatic, "Port:", 14, 38, 56, 9},
      R{C::ComboBox, IDC_CARD_PORT, "", 72, 36, 102, 80, CBS_SORT | WS_DISABLED},
      R{C::Text, kStatic, "Port Number:", 14, 54, 56, 9},
      R{C::Edit, IDC_CARD_PORTNUM, "", 72, 52, 102, 12, WS_DISABLED},
      R{C::Text, kStatic, "Serial Number:", 14, 70, 56, 9},
      R{C::Edit, IDC_CARD_SERIAL, "", 72, 68, 102, 12, WS_DISABLED},
      R{C::Text, kStatic, "Model Number:", 14, 86, 56, 9},
      R{C::ComboBox, IDC_CARD_MODEL, "", 72, 84, 102, 80, CBS_SORT | WS_DISABLED},
      R{C::GroupBox, kStatic, "&2. Location/Bus info", 189, 7, 174, 68},
      R{C::Text, kStatic, "Location:", 196, 22, 44, 9},
      R{C::Edit, IDC_CARD_LOCATION, "", 242, 20, 114, 12, WS_DISABLED},
      R{C::Text, kStatic, "Bus Speed:", 196, 38, 44, 9},
      R{C::Edit, IDC_BUS_SPEED, "", 242, 36, 114, 12, WS_DISABLED},
      R{C::Text, kStatic, "Bus Width:", 196, 54, 44, 9},
      R{C::Edit, IDC_BUS_WIDTH, "", 242, 52, 114, 12, WS_DISABLED},
      R{C::GroupBox, kStatic, "&3. Settings", 7, 112, 356, 74},
      R{C::CheckBox, IDC_USE_OBSERVER, "Use Protocol Checker (Rule &Masking)", 14, 126, 150, 10},
      R{C::PushButton, IDC_RULE_MASKING, "&...", 166, 124, 22, 14},
      R{C::CheckBox, IDC_USE_ANALYZER, "Use Analy&zer", 14, 146, 80, 10},
      R{C::CheckBox, IDC_TRIGGER_IO, "Trigger I/O Lines", 100, 146, 80, 10},
      R{C::CheckBox, IDC_UPLOAD_TRACE, "Upload Trace on Trigger", 190, 146, 110, 10},
      R{C::Text, IDC_TRACE_FILE_LABEL, "File:", 14, 166, 22, 9},
      R{C::Edit, IDC_TRACE_FILE, "", 38, 164, 256, 12},
      R{C::PushButton, IDC_TRACE_BROWSE, "&Browse...", 300, 163, 56, 14},
      R{C::PushButton, IDOK, "&OK", 250, 193, 55, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "&Cancel", 308, 193, 55, 14},
  }});

  // The template merely states the limit of two checks; enforcing it is up to the dialog's code.
  // The double && in a label shows one ampersand, as a single one would mark the next letter as a
  // shortcut.
  AfxResources::AddDialog({IDD_MEASUREMENT_SETUP, "QSM Measurement Setup", 330, 146, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, kStatic, "Card Performance", 7, 7, 154, 62},
      R{C::CheckBox, IDC_MEASURE_CARD_PERF, "Efficiency, Throughput, Utilization", 14, 21, 142, 10},
      R{C::CheckBox, IDC_MEASURE_CARD_RETRY, "Retry", 14, 36, 142, 10},
      R{C::CheckBox, IDC_MEASURE_CARD_SPLIT, "Split", 14, 51, 142, 10},
      R{C::GroupBox, kStatic, "System Performance", 169, 7, 154, 62},
      R{C::CheckBox, IDC_MEASURE_SYS_PERF, "Efficiency, Throughput, Utilization", 176, 21, 142, 10},
      R{C::CheckBox, IDC_MEASURE_SYS_RETRY, "Retry", 176, 36, 142, 10},
      R{C::CheckBox, IDC_MEASURE_SYS_SPLIT, "Split", 176, 51, 142, 10},
      R{C::GroupBox, kStatic, "Mixed Card/System", 7, 74, 316, 28},
      R{C::CheckBox, IDC_MEASURE_UTILS, "Card Utilization && System Utilization", 14, 87, 200, 10},
      R{C::Text, kStatic, "Only two checks at a time are possible !", 7, 110, 200, 9},
      R{C::PushButton, IDOK, "&OK", 210, 125, 55, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "&Cancel", 268, 125, 55, 14},
  }});

  // WS_GROUP on the first radio button of a set starts a new group that runs to the next WS_GROUP.
  // Without it on "New file on run", choosing an update mode would clear the separator's choice. A
  // radio button added to a set therefore belongs directly behind the others. The group boxes with
  // ids of their own can be greyed along with their contents.
  AfxResources::AddDialog({IDD_OPTIONS, "QSM Options", 262, 226, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, kStatic, "Measure", 7, 7, 248, 30},
      R{C::Text, kStatic, "Update Interval (ms):", 14, 20, 84, 9},
      R{C::Edit, IDC_INTERVAL, "", 100, 18, 56, 12},
      R{C::GroupBox, kStatic, "Report File", 7, 42, 248, 108},
      R{C::CheckBox, IDC_REPORT_CREATE, "Create Report File", 14, 55, 100, 10},
      R{C::Text, IDC_REPORT_FILE_LABEL, "File Name:", 14, 71, 42, 9},
      R{C::Edit, IDC_REPORT_FILE, "", 58, 69, 132, 12},
      R{C::PushButton, IDC_REPORT_BROWSE, "&Browse...", 194, 68, 54, 14},
      R{C::CheckBox, IDC_REPORT_TIMESTAMP, "Time Stamp", 14, 87, 80, 10},
      R{C::GroupBox, IDC_SEPARATOR_GROUP, "Separator", 14, 100, 104, 44},
      R{C::RadioButton, IDC_SEPARATOR_COMMA, "Comma", 20, 111, 90, 10, WS_GROUP},
      R{C::RadioButton, IDC_SEPARATOR_TAB, "Tab", 20, 121, 90, 10},
      R{C::RadioButton, IDC_SEPARATOR_SPACE, "Space", 20, 131, 90, 10},
      R{C::GroupBox, IDC_HOWFILE_GROUP, "Report File Update", 124, 100, 124, 44},
      R{C::RadioButton, IDC_HOWFILE_NEW, "New file on run", 130, 113, 114, 10, WS_GROUP},
      R{C::RadioButton, IDC_HOWFILE_KEEP, "Keep existing file on run", 130, 127, 114, 10},
      R{C::GroupBox, kStatic, "Display", 7, 155, 248, 44},
      R{C::GroupBox, kStatic, "Chart Type", 14, 165, 104, 28},
      R{C::RadioButton, IDC_CHART_BARGRAPH, "Bar Graph", 20, 177, 48, 10, WS_GROUP},
      R{C::RadioButton, IDC_CHART_HISTORY, "History", 70, 177, 44, 10},
      R{C::GroupBox, IDC_VALUES_GROUP, "Values", 124, 165, 124, 28},
      R{C::RadioButton, IDC_VALUES_SNAPSHOT, "Snap Shot", 130, 177, 52, 10, WS_GROUP},
      R{C::RadioButton, IDC_VALUES_ACCUMULATIVE, "Accumulative", 184, 177, 60, 10},
      R{C::PushButton, IDOK, "&OK", 142, 205, 55, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "&Cancel", 200, 205, 55, 14},
  }});

  // Modeless: the frame's Stop stays within reach while the card works.
  AfxResources::AddDialog({IDD_PROGRESS, "Marvole T4463 Message", 230, 72, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_PROGRESS_MESSAGE, "Empty Message", 7, 7, 216, 18},
      R{C::Progress, IDC_PROGRESS_BAR, "", 7, 29, 216, 12},
      R{C::Text, IDC_PROGRESS_PERCENT, "?", 7, 47, 120, 9},
      R{C::PushButton, IDCANCEL, "Cancel", 168, 51, 55, 14},
  }});
  // clang-format on
}

}  // namespace

// Has to run before a window, menu or dialog is loaded by id. The toolbar and the About box hold
// bare picture ids, so they are complete only when the later and earlier steps have both run. The
// last call adds the shared rule masking dialog's resources under perf's own ids.
void RegisterResources() {
  RegisterStrings();
  RegisterMenus();
  RegisterPictures();
  RegisterDialogs();
  RegisterRuleMaskingResources(kRuleMaskingIds);
}

}  // namespace perfgui
