/*
 * Builds a small document-view application for the tests: a frame whose splitter shows a tree
 * beside a form, a document with a list of items, a settings dialog and an options sheet. The
 * application's constructor registers the resources in code, and InitInstance then sets up the
 * document template and processes the command line. Mode commands and timer ticks change the
 * document first and then call UpdateAllViews, on which tree and form refill themselves from it.
 * Many handlers append to a text log, so that tests can check which calls came and in what order.
 */
#include "platform/afx/tests/sample.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace sample;

namespace {

// Three 16-pixel item pictures and one overlay, on magenta as the transparent colour.
QImage ItemStrip() {
  // Four cells of 16 pixels: the items take indices 0 to 2 and the overlay index 3.
  QImage strip(64, 16, QImage::Format_RGB32);
  // Must equal the mask colour that SampleTree::Rebuild passes to Create, or the background would
  // be drawn with the pictures.
  strip.fill(QColor(255, 0, 255));
  QPainter p(&strip);
  const QColor colours[] = {QColor(40, 90, 200), QColor(40, 160, 60), QColor(220, 150, 20)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colours[i]);
    p.setPen(Qt::black);
    p.drawRoundedRect(16 * i + 2, 2, 11, 11, 2, 2);
  }
  p.setBrush(Qt::red);
  // Fills only the lower right corner of the fourth cell, so the item picture stays visible under
  // the overlay.
  p.drawEllipse(48 + 9, 9, 6, 6);
  return strip;
}

}  // namespace

namespace sample {

std::string PngDir() { return AFX_PNG_DIR; }

// Gives each test its own empty folder, named after suite and test. It works only while a test is
// running, since there is no current test info otherwise, and a second call in the same test wipes
// what the first folder held.
std::string TestDir() {
  namespace fs = std::filesystem;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("afx_" + std::string(info->test_suite_name()) + "_" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.lexically_normal().string();
}

void RegisterResources() {
  using R = AfxControlRes;
  // A command string holds the status bar prompt and, after the line break, the tooltip. The
  // string of IDR_MAIN is the document template's instead: seven parts in a fixed order, from
  // window title to file type name, with the filter and the extension ".smp" in the middle.
  AfxResources::AddStrings({
      {AFX_IDS_APP_TITLE, "Sample Lab"},
      {IDR_MAIN,
       "Sample Lab\nuntitled\nSample File\nSample Files (*.smp)\n.smp\nSample.File\nSample File"},
      {ID_APPLY, "Apply the form's edits\nApply"},
      {ID_RUN, "Run the measurement\nRun"},
      {ID_STOP, "Stop the measurement\nStop"},
      {ID_OFFLINE, "Work without the card\nGo Offline"},
      {ID_ONLINE, "Work with the card\nGo Online"},
      {ID_INDICATOR_OFFLINE, "Offline Mode"},
      {ID_SETTINGS, "Change the settings\nSettings"},
      {ID_OPTIONS, "Program options\nOptions"},
      {IDS_OPTIONS, "Sample Options\nOptions"},  // a command string: the caption is its prompt
  });
  // The key names after the tabs are only shown; the keys themselves come from the accelerator
  // table below. For Run and Stop, MF_GRAYED is just the starting state, as SampleFrame's update
  // handlers decide later.
  AfxResources::AddMenu(
      IDR_MAIN,
      {AfxPopup("&File",
                {AfxItem("&New\tCtrl+N", ID_FILE_NEW), AfxItem("&Open...\tCtrl+O", ID_FILE_OPEN),
                 AfxItem("&Save\tCtrl+S", ID_FILE_SAVE), AfxItem("Save &As...", ID_FILE_SAVE_AS),
                 AfxSeparator(), AfxItem("&Print...\tCtrl+P", ID_FILE_PRINT),
                 AfxItem("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                 AfxItem("P&rint Setup...", ID_FILE_PRINT_SETUP), AfxSeparator(),
                 AfxItem("Recent File", ID_FILE_MRU_FILE1), AfxSeparator(),
                 AfxItem("E&xit", ID_APP_EXIT)}),
       AfxPopup("&Edit",
                {AfxItem("&Apply", ID_APPLY), AfxItem("&Insert Item", ID_INSERT, MF_GRAYED),
                 AfxSeparator(), AfxItem("&Settings...", ID_SETTINGS),
                 AfxItem("&Options...", ID_OPTIONS)}),
       AfxPopup("&View",
                {AfxItem("&Toolbar", ID_VIEW_TOOLBAR), AfxItem("&Status Bar", ID_VIEW_STATUS_BAR),
                 AfxSeparator(), AfxItem("Other &Form", ID_VIEW_OTHER)}),
       AfxPopup("&Mode", {AfxItem("Go O&nline", ID_ONLINE), AfxItem("Go O&ffline", ID_OFFLINE),
                          AfxSeparator(), AfxItem("R&un", ID_RUN, MF_GRAYED),
                          AfxItem("S&top", ID_STOP, MF_GRAYED)}),
       AfxPopup("&Help",
                {AfxItem("&Contents", ID_HELP_FINDER), AfxItem("Help on &Window", ID_CONTEXT_HELP),
                 AfxSeparator(), AfxItem("&About Sample Lab...", ID_APP_ABOUT)})});
  // The popup sits inside a menu of its own, because SampleTree::OnRButtonDown loads this id and
  // tracks submenu 0.
  AfxResources::AddMenu(
      IDR_MAIN + 1, {AfxPopup("Item Actions", {AfxItem("&Ping", ID_PING),
                                               AfxItem("&Insert Item", ID_INSERT, MF_GRAYED)})});
  AfxResources::AddAccelerators(IDR_MAIN, {{"Ctrl+N", ID_FILE_NEW},
                                           {"Ctrl+O", ID_FILE_OPEN},
                                           {"Ctrl+S", ID_FILE_SAVE},
                                           {"Ctrl+P", ID_FILE_PRINT},
                                           {"F1", ID_HELP},
                                           {"Shift+F1", ID_CONTEXT_HELP},
                                           {"F6", ID_NEXT_PANE},
                                           {"Shift+F6", ID_PREV_PANE}});
  AfxResources::AddToolBar(IDR_MAIN, {{ID_FILE_NEW, "document-new"},
                                      {ID_FILE_OPEN, "document-open"},
                                      {ID_FILE_SAVE, "document-save"},
                                      {ID_SEPARATOR, ""},
                                      {ID_APPLY, "dialog-ok-apply"},
                                      {ID_SEPARATOR, ""},
                                      {ID_RUN, "media-playback-start"},
                                      {ID_STOP, "media-playback-stop"},
                                      {ID_SEPARATOR, ""},
                                      {ID_ONLINE, "network-wired"},
                                      {ID_OFFLINE, "computer"},
                                      {ID_SEPARATOR, ""},
                                      {ID_APP_ABOUT, "help-about"},
                                      {ID_CONTEXT_HELP, "help-whatsthis"}});
  AfxResources::AddBitmap(IDB_ITEMS, ItemStrip());
  // clang-format off
  AfxResources::AddDialog({IDD_FORM, "", 300, 200, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Text, 1050, "&Name:", 7, 9, 30, 8},
      R{AfxCtl::Edit, IDC_NAME, "", 40, 7, 120, 12},
      R{AfxCtl::PushButton, IDC_APPLY, "&Apply", 170, 6, 50, 14},
      R{AfxCtl::Text, 1051, "&Mode:", 7, 26, 30, 8},
      R{AfxCtl::ComboBox, IDC_MODE, "", 40, 24, 80, 60, CBS_SORT},
      R{AfxCtl::GroupBox, 1052, " Items ", 5, 42, 290, 62},
      R{AfxCtl::ListView, IDC_LIST, "", 11, 53, 278, 46, LVS_SINGLESEL | LVS_NOSORTHEADER},
      R{AfxCtl::GroupBox, 1053, " Settings ", 5, 108, 290, 70},
      R{AfxCtl::Text, IDC_GRID_HOLDER, "Grid Placeholder", 11, 119, 278, 53, WS_HIDDEN},
      R{AfxCtl::Text, 1054, "Load:", 7, 185, 25, 8},
      R{AfxCtl::Progress, IDC_PROGRESS, "", 35, 184, 100, 10},
      R{AfxCtl::Text, 1055, "&Speed:", 150, 185, 28, 8},
      R{AfxCtl::Slider, IDC_SLIDER, "", 180, 181, 110, 16},
  }});
  AfxResources::AddDialog({IDD_OTHER_FORM, "", 200, 60, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Text, 1060, "The other form", 7, 7, 150, 8},
      R{AfxCtl::Edit, 1061, "", 7, 20, 150, 12},
  }});
  // WS_GROUP on the first radio button starts the group that DDX_Radio numbers from
  // IDC_SPEED_SLOW. The three buttons have to stay together and in this order, or the stored speed
  // changes its meaning. The Kind box is not sorted, so its indices follow the order of insertion.
  AfxResources::AddDialog({IDD_SETTINGS, "Sample Settings", 220, 150, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Text, 1070, "&Title:", 7, 9, 40, 8},
      R{AfxCtl::Edit, IDC_TITLE, "", 50, 7, 110, 12},
      R{AfxCtl::Text, 1071, "&Count:", 7, 26, 40, 8},
      R{AfxCtl::Edit, IDC_COUNT, "", 50, 24, 40, 12},
      R{AfxCtl::CheckBox, IDC_ENABLED, "&Enabled", 7, 42, 80, 10},
      R{AfxCtl::GroupBox, 1072, " Speed ", 7, 56, 100, 52},
      R{AfxCtl::RadioButton, IDC_SPEED_SLOW, "S&low", 14, 67, 80, 10, WS_GROUP},
      R{AfxCtl::RadioButton, IDC_SPEED_NORMAL, "&Normal", 14, 79, 80, 10},
      R{AfxCtl::RadioButton, IDC_SPEED_FAST, "&Fast", 14, 91, 80, 10},
      R{AfxCtl::Text, 1073, "&Kind:", 115, 58, 40, 8},
      R{AfxCtl::ComboBox, IDC_KIND, "", 115, 68, 95, 60},
      R{AfxCtl::PushButton, IDOK, "OK", 107, 128, 50, 14, BS_DEFPUSHBUTTON},
      R{AfxCtl::PushButton, IDCANCEL, "Cancel", 163, 128, 50, 14},
  }});
  AfxResources::AddDialog({IDD_PAGE_GENERAL, "General", 180, 60, "MS Sans Serif", 0, 0, {
      R{AfxCtl::CheckBox, IDC_AUTOSAVE, "&Auto-save items", 7, 7, 150, 10},
  }});
  AfxResources::AddDialog({IDD_PAGE_FOLDERS, "Folders", 180, 60, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Text, 1080, "&Reports:", 7, 9, 40, 8},
      R{AfxCtl::Edit, IDC_FOLDER, "", 50, 7, 120, 12},
  }});
  // clang-format on
}

}  // namespace sample

// ---- document

SampleDoc::SampleDoc() {
  BindCommand(ID_APPLY, [this] { log.push_back("doc apply"); });
  // SampleForm binds the same command, so the log tells which of the two the routing reached.
  BindCommand(ID_PING, [this] { log.push_back("doc ping"); });
  BindCommand(ID_ONLINE, [this] {
    // The flag changes before the update, because the views read it while they refill. No sender
    // is named, so no view is left out, and hint 1 makes the tree rebuild.
    offline = false;
    UpdateAllViews(nullptr, 1);
  });
  BindCommand(ID_OFFLINE, [this] {
    offline = true;
    UpdateAllViews(nullptr, 1);
  });
  BindUpdate(ID_ONLINE, [this](CCmdUI* ui) {
    // The mode cannot be switched during a run. The radio mark follows the flag, so exactly one of
    // the two commands carries it.
    ui->Enable(!running);
    ui->SetRadio(!offline);
  });
  BindUpdate(ID_OFFLINE, [this](CCmdUI* ui) {
    ui->Enable(!running);
    ui->SetRadio(offline);
  });
  BindUpdate(ID_INDICATOR_OFFLINE, [this](CCmdUI* ui) { ui->Enable(offline); });
}

bool SampleDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  // The order matches the kinds that SampleForm::OnUpdate derives from the index: 0 is a scenario,
  // 1 a test, 2 a card.
  items = {"Scenario 1", "Test 1", "Card 1"};
  log.push_back("new");
  return true;
}

bool SampleDoc::OnOpenDocument(const std::string& path) {
  if (!CDocument::OnOpenDocument(path)) return false;
  std::ifstream in(path);
  std::string line;
  // A file that cannot be read fails here too and gives the same message. The items are cleared
  // only after this check, so a wrong header does not empty the list here.
  if (!std::getline(in, line) || line != "SAMPLE") {
    AfxMessageBox("Not a sample file: " + path, MB_ICONEXCLAMATION);
    return false;
  }
  items.clear();
  while (std::getline(in, line)) items.push_back(line);
  log.push_back("open");
  return true;
}

bool SampleDoc::OnSaveDocument(const std::string& path) {
  std::ofstream out(path);
  // Same format as OnOpenDocument expects: the header, then one item a line, so the three starting
  // items make four lines.
  out << "SAMPLE\n";
  for (const std::string& i : items) out << i << "\n";
  // If the file could not be opened or a write has failed by now, neither the log entry nor the
  // base class call follows.
  if (!out) return false;
  log.push_back("save");
  return CDocument::OnSaveDocument(path);
}

// ---- tree

SampleTree::SampleTree() {
  BindReflect(TVN_SELCHANGED, [this](AfxNotify& n) {
    log.push_back("sel " + GetTreeCtrl().GetItemText(n.itemNew) + " " + std::to_string(n.action));
    return true;
  });
}

void SampleTree::OnInitialUpdate() {
  // Logged before the base call, so that entries from an update which that call sets off come
  // after this one.
  log.push_back("tree initial");
  CTreeView::OnInitialUpdate();
}

void SampleTree::OnUpdate(CView*, intptr_t hint, CObject*) {
  log.push_back("tree hint " + std::to_string(hint));
  // Hints other than 0 and 1 are logged but leave the tree, and with it the user's selection, as
  // it is.
  if (hint == 0 || hint == 1) Rebuild();
}

// The item under the pointer is selected, then its menu opens there.
bool SampleTree::OnRButtonDown(unsigned, CPoint point) {
  CTreeCtrl& t = GetTreeCtrl();
  unsigned where = 0;
  const HTREEITEM item = t.HitTest(point, &where);
  // Clicks beside the label and icon keep the selection. An item that is already selected is not
  // selected again, which avoids a needless change.
  if (item && (where & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) && item != t.GetSelectedItem())
    t.SelectItem(item);
  CMenu menu;
  if (!menu.LoadMenu(IDR_MAIN + 1)) return true;
  // HitTest needed client coordinates, TrackPopupMenu needs screen coordinates, so the conversion
  // belongs between the two.
  ClientToScreen(&point);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
  return true;
}

void SampleTree::Rebuild() {
  static CImageList images;  // shared by every sample tree, as a program's image list is
  // The list is static, so it is loaded once and the later rebuilds of any tree find it filled.
  if (images.GetImageCount() == 0) {
    images.Create(IDB_ITEMS, 16, 1, RGB(255, 0, 255));
    // Makes picture 3 overlay number 1, the number to pass to INDEXTOOVERLAYMASK.
    images.SetOverlayImage(3, 1);
  }
  CTreeCtrl& t = GetTreeCtrl();
  t.ModifyStyle(0, TVS_HASBUTTONS | TVS_EDITLABELS);
  t.SetImageList(&images, TVSIL_NORMAL);
  // Selection and item states go with the items, so callers have to set them again after a
  // rebuild.
  t.DeleteAllItems();
  if (!Doc()) return;
  const HTREEITEM root = t.InsertItem(Doc()->offline ? "Set (offline)" : "Set", 0, 0);
  for (size_t i = 0; i < Doc()->items.size(); ++i) {
    // Pictures repeat after three items: the fourth, at index 3, gets picture 0 again.
    const HTREEITEM item = t.InsertItem(Doc()->items[i], int(i % 3), int(i % 3), root);
    // The data counts from 1, so the first item carries 1 and not 0.
    t.SetItemData(item, i + 1);
  }
  // Comes last because an item without children cannot be expanded.
  t.Expand(root, TVE_EXPAND);
}

// ---- forms

SampleForm::SampleForm() : CFormView(IDD_FORM) {
  BindNotify(IDC_APPLY, BN_CLICKED, [this](AfxNotify&) {
    // UpdateData copies the edit's text into name before it is logged; if the exchange fails,
    // nothing is logged.
    if (UpdateData(true)) log.push_back("form apply " + name);
  });
  BindNotify(IDC_NAME, EN_KILLFOCUS, [this](AfxNotify&) { log.push_back("name left"); });
  BindNotify(IDC_GRID, NM_CLICK, [this](AfxNotify& n) {
    log.push_back("grid click " + std::to_string(n.item) + " " + std::to_string(n.subItem));
  });
  BindCommand(ID_PING, [this] { log.push_back("form ping"); });
}

void SampleForm::DoDataExchange(CDataExchange* dx) {
  // The first exchange attaches the control members to their windows, so list, progress, slider
  // and mode can be used only after it.
  DDX_Control(dx, IDC_LIST, list);
  DDX_Control(dx, IDC_PROGRESS, progress);
  DDX_Control(dx, IDC_SLIDER, slider);
  DDX_Control(dx, IDC_MODE, mode);
  DDX_Text(dx, IDC_NAME, name);
}

void SampleForm::OnInitialUpdate() {
  log.push_back("form initial");
  // The first update can come again for the same form, for instance with a new document; the grid
  // and the list columns must be made only once.
  if (!grid.GetSafeHwnd()) {
    CRect r;
    // The hidden text marks the place of the grid in the template. Its rectangle comes in screen
    // coordinates and has to be converted for Create.
    GetDlgItem(IDC_GRID_HOLDER)->GetWindowRect(&r);
    ScreenToClient(&r);
    grid.Create(r, this, IDC_GRID);
    grid.SetEditable(true);
    grid.SetRowResize(false);
    grid.SetColumnResize(false);
    UpdateData(false);  // attaches the controls
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 170);
    list.InsertColumn(1, "Kind", LVCFMT_CENTER, 90);
    list.InsertColumn(2, "Number", LVCFMT_CENTER, 70);
    slider.SetRange(1, 100);
    slider.SetPageSize(5);
    for (int t = 10; t <= 100; t += 10) slider.SetTic(t);
    progress.SetRange32(0, 100);
  }
  // Follows the setup because OnUpdate, which this call sets off, needs the grid and the list
  // columns.
  CFormView::OnInitialUpdate();
}

void SampleForm::OnUpdate(CView*, intptr_t hint, CObject*) {
  log.push_back("form hint " + std::to_string(hint));
  if (!Doc()) return;
  const std::vector<std::string>& items = Doc()->items;
  // The form refills itself on each hint, so old rows have to go first or they would pile up.
  list.DeleteAllItems();
  for (size_t i = 0; i < items.size(); ++i) {
    list.InsertItem(int(i), items[i], int(i % 3));
    // The kind comes from the position, not from the name: index 4 gives 4 % 3 = 1, a test.
    list.SetItemText(int(i), 1, i % 3 == 0 ? "Scenario" : i % 3 == 1 ? "Test" : "Card");
    list.SetItemText(int(i), 2, std::to_string(i + 1));
  }
  grid.SetColumnCount(2);
  // One row more than there are items, for the headings: three items give four rows, and item i
  // stands in row i + 1.
  grid.SetRowCount(int(items.size()) + 1);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetItemText(0, 0, "Property");
  grid.SetItemText(0, 1, "Value");
  for (size_t i = 0; i < items.size(); ++i) {
    grid.SetItemText(int(i) + 1, 0, items[i]);
    grid.SetItemText(int(i) + 1, 1, "value " + std::to_string(i + 1));
  }
  // First the widths the texts need, then the rest of the grid's width is shared out; the other
  // way round the fill would be lost.
  grid.AutoSizeColumns();
  grid.ExpandColumnsToFit();
  mode.ResetContent();
  for (const char* m : {"Online", "Offline", "Demo"}) mode.AddString(m);
  // Selects by the start of the text, ignoring case: "off" finds "Offline" and "on" finds
  // "Online". An index would not match the order of adding, because this box is sorted.
  mode.SelectString(-1, Doc()->offline ? "off" : "on");
  // Ten points a tick: three ticks show 30, and the tenth reaches the end of the range.
  progress.SetPos(Doc()->ticks * 10);
  slider.SetPos(50);
}

// Shared by all instances and not reset here, so it keeps counting when the form is created again.
int SampleOtherForm::initialUpdates = 0;

void SampleOtherForm::OnInitialUpdate() {
  ++initialUpdates;
  CFormView::OnInitialUpdate();
}

// ---- frame

SampleFrame::SampleFrame() {
  BindCommand(ID_RUN, [this] {
    // The flag drives the update handlers: it turns Run and the mode commands off and Stop on.
    Doc()->running = true;
    SetTimer(kTimerRun, kRunPeriodMs);
  });
  BindCommand(ID_STOP, [this] {
    Doc()->running = false;
    KillTimer(kTimerRun);
  });
  BindUpdate(ID_RUN,
             [this](CCmdUI* ui) { ui->Enable(Doc() && !Doc()->running && !Doc()->offline); });
  BindUpdate(ID_STOP, [this](CCmdUI* ui) { ui->Enable(Doc() && Doc()->running); });
  BindCommand(ID_VIEW_OTHER, [this] {
    CCreateContext context;
    // The context hands the document to the new view, which would otherwise start without one.
    context.m_pCurrentDoc = Doc();
    // The pane has to be empty before another view can be created in it.
    split.DeleteView(0, 1);
    split.CreateView(0, 1, RuntimeClass<SampleOtherForm>(), CSize{0, 0}, &context);
    split.RecalcLayout();
    // Called by hand because the frame's own start, which does this for its first views, is long
    // over.
    static_cast<CView*>(split.GetPane(0, 1))->OnInitialUpdate();
  });
  BindCommand(ID_SETTINGS, [this] {
    SettingsDlg dlg(this);
    // The window is gone by now, but the dialog object still holds the title the exchange stored.
    if (dlg.DoModal() == IDOK) log.push_back("settings " + dlg.title);
  });
  BindCommand(ID_OPTIONS, [this] {
    // Declared before the sheet, so the pages are destroyed after it and its pointers to them stay
    // valid.
    GeneralPage general;
    FoldersPage folders;
    CPropertySheet sheet(IDS_OPTIONS, this);
    sheet.AddPage(&general);
    sheet.AddPage(&folders);
    if (sheet.DoModal() == IDOK) log.push_back("options ok");
  });
}

bool SampleFrame::PreCreateWindow(CREATESTRUCT& cs) {
  CWinApp* app = AfxGetApp();
  // A missing entry reads as -1 and counts as not maximized. If the window was maximized, the
  // stored size is not looked at.
  if (app->GetProfileInt("Settings", "WindowMaximized", -1) > 0) {
    cs.style |= WS_MAXIMIZE;
    return true;
  }
  int w = 0, h = 0;
  // Both numbers are needed: "800,600" sets the size, while "800" alone converts one value and
  // keeps the default.
  if (std::sscanf(app->GetProfileString("Settings", "WindowSize").c_str(), "%d,%d", &w, &h) == 2) {
    cs.cx = w;
    cs.cy = h;
  }
  return true;
}

int SampleFrame::OnCreate(CREATESTRUCT* cs) {
  // The base class goes first, as it creates the client area through OnCreateClient. Any -1 from
  // here stops the creation of the frame.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!toolbar.CreateEx(this) || !toolbar.LoadToolBar(IDR_MAIN)) return -1;
  static const unsigned indicators[] = {ID_SEPARATOR, ID_INDICATOR_OFFLINE, ID_INDICATOR_CAPS,
                                        ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  // The 5 has to match the number of entries in the array above.
  if (!status.Create(this) || !status.SetIndicators(indicators, 5)) return -1;
  log.push_back("create");
  return 0;
}

bool SampleFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  // The splitter must exist before its panes, and the chain stops at the first step that fails.
  // The base class is not called, so these two are the frame's only views.
  return split.CreateStatic(this, 1, 2) &&
         split.CreateView(0, 0, RuntimeClass<SampleTree>(), CSize{170, 100}, context) &&
         split.CreateView(0, 1, RuntimeClass<SampleForm>(), CSize{100, 100}, context);
}

bool SampleFrame::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  // Everything but the recent file commands during a run takes the normal route.
  if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST || !Doc() || !Doc()->running)
    return CFrameWnd::OnCmdMsg(id, kind, ui);
  // During a run these entries are shown disabled, and the update counts as handled. Any other
  // kind returns false without being passed on, so a recent file cannot replace the document.
  if (kind == AfxCmd::Update) ui->Enable(false);
  return kind == AfxCmd::Update;
}

void SampleFrame::OnTimer(unsigned id) {
  if (id != kTimerRun || !Doc()) return;
  // The tick is counted before the views update, since the form reads it for its progress bar.
  // Hint 1 also rebuilds the tree on each tick.
  ++Doc()->ticks;
  log.push_back("tick " + std::to_string(Doc()->ticks));
  Doc()->UpdateAllViews(nullptr, 1);
}

void SampleFrame::OnDestroy() { log.push_back("destroy"); }

// ---- application

SampleApp::SampleApp() { RegisterResources(); }

bool SampleApp::InitInstance() {
  SetRegistryKey("Marvole");
  // Reads the recent files, four at most, from the profile, so the registry key has to be set
  // before.
  LoadStdProfileSettings(4);
  SetHelpFile("..\\help\\sample.chm>$global_context");
  // Needed before the shell command, which creates the document through it. The view class named
  // here makes no extra view, because SampleFrame::OnCreateClient builds the panes itself.
  AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RuntimeClass<SampleDoc>(),
                                        RuntimeClass<SampleFrame>(), RuntimeClass<SampleTree>()));
  CCommandLineInfo info;
  ParseCommandLine(info);
  log.push_back(info.m_bShowSplash ? "splash" : "no splash");
  if (!ProcessShellCommand(info)) return false;
  m_pMainWnd->ShowWindow(SW_SHOW);
  return true;
}

bool SampleApp::PreTranslateMessage(MSG* msg) {
  // Returning true ends the handling of the message, so a swallowed key reaches neither
  // accelerators nor controls. Other messages pass even while the switch is on.
  if (!swallowKeys || msg->message != WM_KEYDOWN) return false;
  log.push_back("swallowed " + std::to_string(msg->wParam));
  return true;
}

void SampleApp::WinHelp(uintptr_t data, unsigned command) {
  log.push_back("help " + std::to_string(data) + " " + std::to_string(command));
  CWinApp::WinHelp(data, command);
}

SampleDoc* SampleApp::Doc() const {
  // The cast holds because InitInstance adds a single template, made for SampleDoc. Before that
  // there is no template to ask.
  return static_cast<SampleDoc*>(GetFirstDocTemplate()->GetDocument());
}

SampleTree* SampleApp::Tree() const {
  return dynamic_cast<SampleTree*>(Frame()->split.GetPane(0, 0));
}

SampleForm* SampleApp::Form() const {
  // Gives null once ID_VIEW_OTHER has put the other form into this pane, so callers have to check
  // after that command.
  return dynamic_cast<SampleForm*>(Frame()->split.GetPane(0, 1));
}

// ---- dialogs

SettingsDlg::SettingsDlg(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {}

int SettingsDlg::OnCreate(CREATESTRUCT* cs) {
  log.push_back("create " + std::to_string(cs->cx) + "x" + std::to_string(cs->cy));
  return 0;
}

void SettingsDlg::OnSize(unsigned type, int cx, int cy) {
  log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                std::to_string(cy));
}

bool SettingsDlg::OnInitDialog() {
  log.push_back("init");
  // The base class runs the first data exchange, which attaches kind; adding strings before it
  // would have no window to go to.
  CDialog::OnInitDialog();
  for (const char* k : {"Bus", "Card", "System"}) kind.AddString(k);
  // Index 1 is "Card", since this box keeps the order in which the strings were added.
  kind.SetCurSel(1);
  return true;
}

void SettingsDlg::OnCancel() {
  log.push_back("cancel");
  CDialog::OnCancel();
}

void SettingsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_KIND, kind);
  DDX_Text(dx, IDC_TITLE, title);
  DDX_Text(dx, IDC_COUNT, count);
  // Must directly follow the exchange of count, because a failed check puts the focus back on the
  // control exchanged last. Both limits are allowed: 1 and 100 pass, 0 and 101 are refused.
  DDV_MinMaxUInt(dx, count, 1, 100);
  DDX_Check(dx, IDC_ENABLED, enabled);
  // Stores the position in the group: 0 for slow, 1 for normal, 2 for fast.
  DDX_Radio(dx, IDC_SPEED_SLOW, speed);
}

bool FoldersPage::OnKillActive() {
  if (!CPropertyPage::OnKillActive()) return false;
  // Only the text is looked at, not the disk: an empty folder or one that starts with a slash
  // passes, while "reports" is refused. Returning false keeps the page active, so the sheet can
  // neither change pages nor close with OK.
  if (folder.empty() || folder[0] == '/') return true;
  AfxMessageBox("Directory doesn't exist: \n" + folder, MB_ICONEXCLAMATION);
  log.push_back("refused " + folder);
  return false;
}
