/*
 * Implements image lists, list controls and tree controls on Qt's table and tree widgets.
 * AfxSetupList and AfxSetupTree prepare a widget and give it a child helper, which turns Qt
 * signals into notifications sent through AfxDispatchNotify; setup must come before the control
 * methods, since some of them look the helper up. Pictures, overlays and program data live in item
 * data roles, while the image list hangs on the widget as a property. Inserting or deleting list
 * rows and deleting tree items silence the helper, so that shifted rows are not told as selection
 * changes.
 */
#include "platform/afx/afxlist.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "platform/afx/afxdc.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxres.h"

namespace {

// On a cell or tree item this role holds the program's data; on a list's header item it holds the
// column format.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kOverlayRole = Qt::UserRole + 2;
constexpr int kSelImageRole = Qt::UserRole + 3;
constexpr const char* kImagesProp = "afxImages";

// The property is a plain pointer that owns nothing, so the image list must outlive its use by the
// widget. Null when no list was set.
CImageList* ImagesOf(const QWidget* w) {
  return w ? static_cast<CImageList*>(w->property(kImagesProp).value<void*>()) : nullptr;
}

// A negative image number means no picture and gives an empty icon, as does a widget without an
// image list.
QIcon IconFor(const QWidget* w, int image, int overlay) {
  const CImageList* images = ImagesOf(w);
  if (!images || image < 0) return {};
  const QPixmap pic = images->Picture(image, overlay);
  return pic.isNull() ? QIcon() : QIcon(pic);
}

Qt::Alignment AlignOf(int format) {
  switch (format) {
    case LVCFMT_RIGHT:
      return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// The row states a list last reported, to tell which rows changed.
class ListState : public QObject {
 public:
  explicit ListState(QTableWidget* list) : QObject(list), list_(list) {}
  std::vector<unsigned> states;
  // While set, Report returns before comparing, so the saved states stay as they were until Sync.
  bool quiet = false;
  // True while a zero timer is waiting, so several focus moves in a row lead to one Report.
  bool focusPending = false;

  // A click moves the focus before the selection; both are told together afterwards.
  void FocusMoved() {
    if (focusPending) return;
    focusPending = true;
    // The timer fires after the current event is handled. If the selection changed in the
    // meantime, its own Report has already told both changes and this one finds no difference; if
    // only the focus moved, this one tells it.
    QTimer::singleShot(0, this, [this] {
      focusPending = false;
      Report();
    });
  }

  // Cell 0 stands for the whole row, because the list selects entire rows. A row without that cell
  // can still have the focus.
  unsigned StateOf(int row) const {
    unsigned s = 0;
    const QTableWidgetItem* item = list_->item(row, 0);
    if (item && item->isSelected()) s |= LVIS_SELECTED;
    if (list_->currentRow() == row) s |= LVIS_FOCUSED;
    return s;
  }
  // Takes the present states as already told, without sending anything.
  void Sync() {
    states.assign(size_t(list_->rowCount()), 0);
    for (int r = 0; r < list_->rowCount(); ++r) states[size_t(r)] = StateOf(r);
  }
  // Compares each row with its saved state and sends one LVN_ITEMCHANGED per changed row. When a
  // click moves selection and focus from row 2 to row 5, row 2 goes from selected and focused to 0
  // and row 5 the other way, which makes two notifications.
  void Report() {
    if (quiet) return;
    std::vector<unsigned> old = states;
    // The new states are saved before any notification goes out, so a handler that causes another
    // Report compares with the present and does not get the same change twice.
    Sync();
    for (int r = 0; r < list_->rowCount(); ++r) {
      // Rows beyond the saved states count as having had no state.
      const unsigned before = size_t(r) < old.size() ? old[size_t(r)] : 0;
      if (before == states[size_t(r)]) continue;
      AfxNotify n;
      n.code = LVN_ITEMCHANGED;
      n.item = r;
      n.oldState = before;
      n.newState = states[size_t(r)];
      AfxDispatchNotify(list_, n);
    }
  }

 private:
  QTableWidget* list_;
};

// The helpers have no meta-object of their own, so they are found by their C++ type.
template <class T>
T* HelperOf(QObject* owner) {
  if (owner)
    for (QObject* c : owner->children())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

ListState* StateOf(QTableWidget* list) { return HelperOf<ListState>(list); }

// Quiet while the program inserts or deletes rows; the states are taken again afterwards.
class QuietRows {
 public:
  explicit QuietRows(QTableWidget* list) : state_(StateOf(list)) {
    if (state_) state_->quiet = true;
  }
  // Retakes the states because row numbers have shifted. With row 3 selected, an insert above
  // makes it row 4; with the old states the next Report would tell both rows as changed. The flag
  // is simply cleared, so these objects must not be nested on one list.
  ~QuietRows() {
    if (!state_) return;
    state_->quiet = false;
    state_->Sync();
  }

 private:
  ListState* state_;
};

// A col of -1 means the notification concerns the row as a whole.
void NotifyRow(QTableWidget* list, unsigned code, int row, int col = -1) {
  AfxNotify n;
  n.code = code;
  n.item = row;
  n.subItem = col;
  AfxDispatchNotify(list, n);
}

// The special handles are markers and not addresses, so they must never be cast to an item. They
// become null here, which callers read as the top level or as no item.
QTreeWidgetItem* Item(HTREEITEM h) {
  if (h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST) return nullptr;
  return reinterpret_cast<QTreeWidgetItem*>(h);
}
// A handle is the item's own address and is valid only until the item is deleted.
HTREEITEM Handle(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }

// How the next selection change of a tree came about; the width of its column.
class TreeState : public QObject {
 public:
  explicit TreeState(QTreeWidget* tree) : QObject(tree), tree_(tree) {}
  // Set by the event filter just before a user's selection change, and put back to unknown when
  // the change is told.
  unsigned action = TVC_UNKNOWN;
  // Holds back TVN_SELCHANGED while DeleteItem removes an item.
  bool quiet = false;

  // Labels are not cut: the column is as wide as the widest label shown, at least as the tree;
  // a wider one scrolls the tree sideways, as the tree control does.
  void FitColumn() {
    // Fitting to the contents first lets the column shrink again when a long label goes. In a view
    // 200 wide, contents of 120 give a column of 200 and contents of 300 one of 300.
    tree_->resizeColumnToContents(0);
    tree_->setColumnWidth(0, std::max(tree_->columnWidth(0), tree_->viewport()->width()));
  }

 protected:
  // Only notes what happened and returns false, so the tree still handles the event itself. The
  // press arrives before the selection changes, so the cause is known in time.
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() == QEvent::MouseButtonPress) action = TVC_BYMOUSE;
    if (ev->type() == QEvent::KeyPress) action = TVC_BYKEYBOARD;
    if (ev->type() == QEvent::Resize && watched == tree_->viewport()) FitColumn();
    return false;
  }

 private:
  QTreeWidget* tree_;
};

TreeState* StateOf(QTreeWidget* tree) { return HelperOf<TreeState>(tree); }

// Picks the selected or the normal picture by whether the item is the current one, so it has to
// run again whenever the current item, the images or the overlay change.
void RefreshIcon(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!item) return;
  const bool selected = tree->currentItem() == item;
  const int image = item->data(0, selected ? kSelImageRole : kImageRole).toInt();
  item->setIcon(0, IconFor(tree, image, item->data(0, kOverlayRole).toInt()));
}

// Label edits of trees: asks the program before and after.
class LabelDelegate : public QStyledItemDelegate {
 public:
  explicit LabelDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {
    // The editor closes after a commit as well as after a cancel. A commit has marked the editor
    // in setModelData, so only an abandoned edit is told here, with no text set.
    connect(this, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint) {
              if (editor->property("afxCommitted").toBool()) return;
              AfxNotify n;
              n.code = TVN_ENDLABELEDIT;
              n.itemNew = Handle(tree_->currentItem());
              AfxDispatchNotify(tree_, n);
            });
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    AfxNotify n;
    n.code = TVN_BEGINLABELEDIT;
    n.itemNew = Handle(tree_->itemFromIndex(index));
    AfxDispatchNotify(tree_, n);
    // A nonzero result from the program refuses the edit; without an editor Qt does not start one.
    if (n.result != 0) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // The mark must be set before the editor closes, or the closing handler would send a second
    // end notification.
    editor->setProperty("afxCommitted", true);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const std::string text = S(line->text());
    AfxNotify n;
    n.code = TVN_ENDLABELEDIT;
    n.itemNew = Handle(tree_->itemFromIndex(index));
    n.text = &text;
    AfxDispatchNotify(tree_, n);
    // The label changes only if the program answers with a nonzero result; otherwise the old text
    // stays.
    if (n.result != 0) model->setData(index, line->text(), Qt::DisplayRole);
  }

 private:
  QTreeWidget* tree_;
};

// Goes through the children before the item itself, so the program hears of a whole branch from
// the leaves up. It must run while the items still exist, since it reads their data and passes
// their handles.
void NotifyDeleted(QTreeWidget* tree, QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) NotifyDeleted(tree, item->child(i));
  AfxNotify n;
  n.code = TVN_DELETEITEM;
  n.itemOld = Handle(item);
  n.itemData = uintptr_t(item->data(0, kDataRole).toULongLong());
  AfxDispatchNotify(tree, n);
}

}  // namespace

// ---- image lists

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

// Sets the picture size and empties the list. A refused size returns before anything is changed.
bool CImageList::Create(CSize size, int, int) {
  if (size.cx <= 0 || size.cy <= 0) return false;
  cx_ = size.cx;
  cy_ = size.cy;
  images_.clear();
  overlays_.clear();
  return true;
}

// The height comes from the bitmap and cx is the width of one picture. A missing bitmap leaves the
// list as it was, but a strip narrower than cx fails after the old pictures are gone.
bool CImageList::Create(unsigned bitmapId, int cx, int, COLORREF mask) {
  const QImage* bitmap = AfxResources::Bitmap(bitmapId);
  if (!bitmap || cx <= 0) return false;
  cx_ = cx;
  cy_ = bitmap->height();
  images_.clear();
  // Overlays refer to pictures by index, so they go together with the pictures.
  overlays_.clear();
  return AddStrip(*bitmap, mask) >= 0;
}

// Cuts the strip into pictures cx_ wide and returns the index of the first one added, or -1. A
// strip 50 wide with cx_ 16 gives pictures at 0, 16 and 32; the last 2 columns are dropped.
int CImageList::AddStrip(const QImage& strip, COLORREF mask) {
  if (strip.isNull() || strip.width() < cx_) return -1;
  const int first = int(images_.size());
  const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  for (int x = 0; x + cx_ <= strip.width(); x += cx_) {
    QImage img = strip.copy(x, 0, cx_, cy_).convertToFormat(QImage::Format_ARGB32);
    // Pixels of the mask colour become fully transparent. The comparison leaves out the alpha
    // byte, so only red, green and blue have to match.
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int i = 0; i < img.width(); ++i)
        if ((line[i] & 0xffffff) == (key & 0xffffff)) line[i] = 0;
    }
    images_.push_back(img);
  }
  return first;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
  return bitmap ? AddStrip(bitmap->Image(), mask) : -1;
}

// The icon is stretched to the list's picture size without keeping its proportions.
int CImageList::Add(HICON icon) {
  if (!icon) return -1;
  images_.push_back(icon->image.scaled(cx_, cy_).convertToFormat(QImage::Format_ARGB32));
  return int(images_.size()) - 1;
}

// Overlay numbers run from 1 to 4, which leaves 0 free to mean no overlay. Setting a number again
// replaces its picture.
bool CImageList::SetOverlayImage(int image, int overlay) {
  if (image < 0 || image >= GetImageCount() || overlay < 1 || overlay > 4) return false;
  overlays_[overlay] = image;
  return true;
}

int CImageList::GetImageCount() const { return int(images_.size()); }

HICON CImageList::ExtractIcon(int image) const {
  if (image < 0 || image >= GetImageCount()) return nullptr;
  return AfxIconOf(images_[size_t(image)]);
}

// Overlay 0, or a number never set, finds no entry and gives the bare picture.
QPixmap CImageList::Picture(int image, int overlay) const {
  if (image < 0 || image >= GetImageCount()) return {};
  // Painting goes to this copy, so the stored picture stays free of the overlay.
  QImage pic = images_[size_t(image)];
  if (const auto it = overlays_.find(overlay); it != overlays_.end()) {
    QPainter p(&pic);
    p.drawImage(0, 0, images_[size_t(it->second)]);
  }
  return QPixmap::fromImage(pic);
}

// ---- list controls

void AfxSetupList(QTableWidget* list, uint32_t style) {
  list->verticalHeader()->hide();
  list->setColumnCount(0);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(false);
  list->setWordWrap(false);
  list->setIconSize(QSize(16, 16));
  list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Without clickable sections the header does not react to a click on a column heading.
  list->horizontalHeader()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
  list->horizontalHeader()->setHighlightSections(false);
  // GetCountPerPage and the margin of the empty-list text also rely on this row height.
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  // A view that never had a current row takes the first on getting the focus; lists and trees
  // of the program change their rows' states only when the user or the program does.
  list->setCurrentIndex(QModelIndex());
  // The helper is a child of the list: that is how StateOf finds it, and it is deleted with the
  // list.
  auto* state = new ListState(list);
  // A selection change is reported at once, while a focus change waits for the timer in
  // FocusMoved.
  QObject::connect(list, &QTableWidget::itemSelectionChanged, state, [state] { state->Report(); });
  QObject::connect(list, &QTableWidget::currentCellChanged, state,
                   [state] { state->FocusMoved(); });
  QObject::connect(list, &QTableWidget::cellClicked, list,
                   [list](int row, int col) { NotifyRow(list, NM_CLICK, row, col); });
  QObject::connect(list, &QTableWidget::cellDoubleClicked, list,
                   [list](int row, int col) { NotifyRow(list, NM_DBLCLK, row, col); });
}

namespace {

QTableWidget* List(QWidget* w) { return qobject_cast<QTableWidget*>(w); }

// The text over the area of a list without rows; it follows the rows and the area's size.
class EmptyText : public QLabel {
 public:
  // The label is a child of the viewport, not of the list, so it covers only the row area and
  // leaves the header free.
  explicit EmptyText(QTableWidget* list) : QLabel(list->viewport()), list_(list) {
    setObjectName(kName);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
    setForegroundRole(QPalette::PlaceholderText);
    setMargin(list->verticalHeader()->defaultSectionSize() / 2);
    // Clicks pass through to the list beneath the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    list->viewport()->installEventFilter(this);
    QAbstractItemModel* model = list->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      connect(model, signal, this, [this] { Follow(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
  }
  // The class has no meta-object of its own, so the search also needs the object name to tell this
  // label from another QLabel in the viewport.
  static EmptyText* Of(const QTableWidget* list) {
    return list ? list->viewport()->findChild<EmptyText*>(kName, Qt::FindDirectChildrenOnly)
                : nullptr;
  }
  // Must be called after each change of text, rows or viewport size, as nothing else updates the
  // label's place or visibility.
  void Follow() {
    setGeometry(list_->viewport()->rect());
    setVisible(!text().isEmpty() && list_->rowCount() == 0);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) Follow();
    return false;
  }

 private:
  static constexpr const char* kName = "afxEmptyText";
  QTableWidget* list_;
};

}  // namespace

// The label is made on the first call and reused afterwards; an empty text hides it but does not
// delete it.
void CListCtrl::SetEmptyText(const std::string& text) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l) return;
  EmptyText* label = EmptyText::Of(l);
  if (!label) label = new EmptyText(l);
  label->setText(Q(text));
  label->Follow();
}

std::string CListCtrl::GetEmptyText() const {
  const EmptyText* label = EmptyText::Of(List(GetSafeHwnd()));
  return label ? label->text().toStdString() : std::string();
}

// isHidden asks about the label itself, so the answer does not depend on whether the list's window
// is on the screen yet.
bool CListCtrl::IsEmptyTextShown() const {
  const EmptyText* label = EmptyText::Of(List(GetSafeHwnd()));
  return label && !label->isHidden();
}

// Returns the position really used: with 3 columns, col 99 becomes 3 and a negative col becomes 0.
int CListCtrl::InsertColumn(int col, const std::string& heading, int format, int width) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l) return -1;
  col = std::clamp(col, 0, l->columnCount());
  l->insertColumn(col);
  auto* head = new QTableWidgetItem(Q(heading));
  head->setTextAlignment(AlignOf(format));
  // Kept so that InsertItem can align the cells of later rows like the heading.
  head->setData(kDataRole, format);
  l->setHorizontalHeaderItem(col, head);
  l->setColumnWidth(col, width);
  return col;
}

bool CListCtrl::DeleteColumn(int col) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l || col < 0 || col >= l->columnCount()) return false;
  l->removeColumn(col);
  return true;
}

int CListCtrl::GetColumnCount() const {
  const QTableWidget* l = List(GetSafeHwnd());
  return l ? l->columnCount() : 0;
}

int CListCtrl::GetColumnWidth(int col) const {
  const QTableWidget* l = List(GetSafeHwnd());
  return l && col >= 0 && col < l->columnCount() ? l->columnWidth(col) : 0;
}

// LVSCW_AUTOSIZE_USEHEADER lets the last column take up the remaining width and fits any other
// column to its contents. Other widths are set as given.
bool CListCtrl::SetColumnWidth(int col, int width) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l || col < 0 || col >= l->columnCount()) return false;
  QHeaderView* header = l->horizontalHeader();
  const bool last = col == l->columnCount() - 1;
  if (width == LVSCW_AUTOSIZE_USEHEADER && last) {
    header->setSectionResizeMode(col, QHeaderView::Stretch);
    return true;
  }
  // Ends an earlier stretch; in that mode the header would work out the width itself and override
  // the one set here.
  header->setSectionResizeMode(col, QHeaderView::Interactive);
  if (width == LVSCW_AUTOSIZE_USEHEADER)
    l->resizeColumnToContents(col);
  else
    l->setColumnWidth(col, width);
  return true;
}

// Counts whole rows only: a viewport 205 high with rows of 20 gives 10.
int CListCtrl::GetCountPerPage() const {
  const QTableWidget* l = List(GetSafeHwnd());
  if (!l) return 0;
  const int row = l->verticalHeader()->defaultSectionSize();
  return row > 0 ? l->viewport()->height() / row : 0;
}

// Needs at least one column, because cell 0 carries the row's text, data and pictures. An index
// out of range appends the row, and the index really used is returned.
int CListCtrl::InsertItem(int index, const std::string& text, int image) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l || l->columnCount() == 0) return -1;
  if (index < 0 || index > l->rowCount()) index = l->rowCount();
  {
    // The inner block ends the quiet time before LVN_INSERTITEM is sent, so state changes made by
    // the handler are reported again.
    const QuietRows quiet(l);
    l->insertRow(index);
    // Each column gets its cell here, because SetItemText and the other setters act only on cells
    // that exist.
    for (int c = 0; c < l->columnCount(); ++c) {
      auto* item = new QTableWidgetItem;
      const QTableWidgetItem* head = l->horizontalHeaderItem(c);
      item->setTextAlignment(AlignOf(head ? head->data(kDataRole).toInt() : LVCFMT_LEFT));
      l->setItem(index, c, item);
    }
    QTableWidgetItem* first = l->item(index, 0);
    first->setText(Q(text));
    first->setData(kImageRole, image);
    first->setData(kOverlayRole, 0);
    first->setIcon(IconFor(l, image, 0));
  }
  NotifyRow(l, LVN_INSERTITEM, index);
  return index;
}

bool CListCtrl::DeleteItem(int index) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l || index < 0 || index >= l->rowCount()) return false;
  // Sent before the removal, so the handler can still read the row's text and data.
  NotifyRow(l, LVN_DELETEITEM, index);
  const QuietRows quiet(l);
  l->removeRow(index);
  return true;
}

// Sends LVN_DELETEALLITEMS once with row -1, then LVN_DELETEITEM for each row from 0 up. The rows
// are removed only after that, so the row numbers stay right throughout.
bool CListCtrl::DeleteAllItems() {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l) return false;
  NotifyRow(l, LVN_DELETEALLITEMS, -1);
  for (int r = 0; r < l->rowCount(); ++r) NotifyRow(l, LVN_DELETEITEM, r);
  const QuietRows quiet(l);
  l->setRowCount(0);
  return true;
}

int CListCtrl::GetItemCount() const {
  const QTableWidget* l = List(GetSafeHwnd());
  return l ? l->rowCount() : 0;
}

// Fails for a row or column without a cell and creates none.
bool CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  QTableWidget* l = List(GetSafeHwnd());
  QTableWidgetItem* cell = l ? l->item(item, subItem) : nullptr;
  if (!cell) return false;
  cell->setText(Q(text));
  return true;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  const QTableWidget* l = List(GetSafeHwnd());
  const QTableWidgetItem* cell = l ? l->item(item, subItem) : nullptr;
  return cell ? S(cell->text()) : std::string();
}

bool CListCtrl::SetItemData(int item, uintptr_t data) {
  QTableWidget* l = List(GetSafeHwnd());
  QTableWidgetItem* cell = l ? l->item(item, 0) : nullptr;
  if (!cell) return false;
  // Stored as a 64-bit number, wide enough for a pointer.
  cell->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

uintptr_t CListCtrl::GetItemData(int item) const {
  const QTableWidget* l = List(GetSafeHwnd());
  const QTableWidgetItem* cell = l ? l->item(item, 0) : nullptr;
  return cell ? uintptr_t(cell->data(kDataRole).toULongLong()) : 0;
}

// Changes only the parts named in mask; state gives their new values. The result says whether the
// row exists, not whether anything changed.
bool CListCtrl::SetItemState(int item, unsigned state, unsigned mask) {
  QTableWidget* l = List(GetSafeHwnd());
  QTableWidgetItem* cell = l ? l->item(item, 0) : nullptr;
  if (!cell) return false;
  if (mask & LVIS_OVERLAYMASK) {
    // The overlay number sits in the bits from 8 up, so a state of 0x200 means overlay 2.
    const int overlay = int((state & LVIS_OVERLAYMASK) >> 8);
    cell->setData(kOverlayRole, overlay);
    cell->setIcon(IconFor(l, cell->data(kImageRole).toInt(), overlay));
  }
  if (mask & LVIS_FOCUSED) {
    // NoUpdate moves the focus without touching the selection. Taking the focus away does
    // something only if this row has it.
    if (state & LVIS_FOCUSED)
      l->setCurrentCell(item, 0, QItemSelectionModel::NoUpdate);
    else if (l->currentRow() == item)
      l->setCurrentCell(-1, -1, QItemSelectionModel::NoUpdate);
  }
  if (mask & LVIS_SELECTED) {
    // setRangeSelected adds to what is already selected, so a single-selection list is cleared
    // first.
    if ((state & LVIS_SELECTED) && l->selectionMode() == QAbstractItemView::SingleSelection)
      l->clearSelection();
    // The range spans all columns, in keeping with selection by whole rows.
    const QTableWidgetSelectionRange row(item, 0, item, l->columnCount() - 1);
    l->setRangeSelected(row, state & LVIS_SELECTED);
  }
  return true;
}

unsigned CListCtrl::GetItemState(int item, unsigned mask) const {
  QTableWidget* l = List(GetSafeHwnd());
  const QTableWidgetItem* cell = l ? l->item(item, 0) : nullptr;
  if (!cell) return 0;
  unsigned s = INDEXTOOVERLAYMASK(cell->data(kOverlayRole).toInt());
  if (cell->isSelected()) s |= LVIS_SELECTED;
  if (l->currentRow() == item) s |= LVIS_FOCUSED;
  return s & mask;
}

// Searches after start, so -1 begins at row 0. The flags are used directly as state bits and a row
// must have all of them; with flags 0 every row fits and the next one is returned.
int CListCtrl::GetNextItem(int start, unsigned flags) const {
  for (int r = start + 1; r < GetItemCount(); ++r)
    if ((GetItemState(r, flags) & flags) == flags) return r;
  return -1;
}

int CListCtrl::GetSelectedCount() const {
  int n = 0;
  for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0; r = GetNextItem(r, LVNI_SELECTED)) ++n;
  return n;
}

// The row with the focus serves as the mark; -1 when there is none.
int CListCtrl::GetSelectionMark() const {
  const QTableWidget* l = List(GetSafeHwnd());
  return l ? l->currentRow() : -1;
}

// A row's icon is made when the row is inserted or its overlay is set, so the images should be in
// place before rows are added.
void CListCtrl::SetImageList(CImageList* images, int) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l) return;
  l->setProperty(kImagesProp, QVariant::fromValue<void*>(images));
  if (images) l->setIconSize(QSize(images->GetImageSize().cx, images->GetImageSize().cy));
}

void CListCtrl::SetExtendedStyle(unsigned style) {
  if (QTableWidget* l = List(GetSafeHwnd())) {
    // The whole value is kept for GetExtendedStyle, although only the grid lines bit changes the
    // display.
    l->setProperty("afxExStyle", style);
    l->setShowGrid(style & LVS_EX_GRIDLINES);
  }
}

unsigned CListCtrl::GetExtendedStyle() const {
  const QTableWidget* l = List(GetSafeHwnd());
  return l ? l->property("afxExStyle").toUInt() : 0;
}

// Removal comes second, so a style named in both arguments ends up removed.
void CListCtrl::ModifyStyle(uint32_t remove, uint32_t add) {
  QTableWidget* l = List(GetSafeHwnd());
  if (!l) return;
  if (add & LVS_SINGLESEL) l->setSelectionMode(QAbstractItemView::SingleSelection);
  if (remove & LVS_SINGLESEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (add & LVS_NOSORTHEADER) l->horizontalHeader()->setSectionsClickable(false);
  if (remove & LVS_NOSORTHEADER) l->horizontalHeader()->setSectionsClickable(true);
}

// ---- tree controls

void AfxSetupTree(QTreeWidget* tree, uint32_t style) {
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  // A stretched last section would fix the width of the only column and undo FitColumn.
  tree->header()->setStretchLastSection(false);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setIconSize(QSize(16, 16));
  tree->setItemDelegate(new LabelDelegate(tree));
  tree->setCurrentIndex(QModelIndex());
  auto* state = new TreeState(tree);
  // Key presses reach the tree itself, while mouse presses and the resize that matters reach its
  // viewport, so both are watched.
  tree->installEventFilter(state);
  tree->viewport()->installEventFilter(state);
  // Expanding, collapsing, adding, removing or changing items can alter the widest label shown, so
  // each of these refits the column.
  for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
    QObject::connect(tree, signal, state, [state] { state->FitColumn(); });
  QAbstractItemModel* model = tree->model();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    QObject::connect(model, signal, state, [state] { state->FitColumn(); });
  QObject::connect(model, &QAbstractItemModel::dataChanged, state, [state] { state->FitColumn(); });
  tree->setRootIsDecorated(style & TVS_HASBUTTONS);
  tree->setEditTriggers((style & TVS_EDITLABELS)
                            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, state,
                   [tree, state](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     // Both icons are refreshed even in quiet time; only the notification is held
                     // back.
                     RefreshIcon(tree, before);
                     RefreshIcon(tree, now);
                     if (state->quiet) return;
                     AfxNotify n;
                     n.code = TVN_SELCHANGED;
                     n.itemOld = Handle(before);
                     n.itemNew = Handle(now);
                     // Reads the cause and resets it in one step, so a later change by the program
                     // is not taken for a mouse or key action.
                     n.action = std::exchange(state->action, TVC_UNKNOWN);
                     AfxDispatchNotify(tree, n);
                   });
}

namespace {
QTreeWidget* Tree(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }
}  // namespace

// Adds under parent, or at the top level for TVI_ROOT or a null handle. TVI_FIRST puts the item at
// 0 and a sibling handle right behind that sibling, so after index 2 comes 3; otherwise it goes to
// the end.
HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage,
                                HTREEITEM parent, HTREEITEM after) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return nullptr;
  QTreeWidgetItem* p = Item(parent);
  auto* item = new QTreeWidgetItem(QStringList{Q(text)});
  // Qt opens a label editor only for items with this flag.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, kImageRole, image);
  item->setData(0, kSelImageRole, selectedImage);
  item->setData(0, kOverlayRole, 0);
  const int count = p ? p->childCount() : t->topLevelItemCount();
  int at = count;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (QTreeWidgetItem* sibling = Item(after)) {
    const int i = p ? p->indexOfChild(sibling) : t->indexOfTopLevelItem(sibling);
    // An item that is not a child of this parent gives -1, and the new item stays at the end.
    if (i >= 0) at = i + 1;
  }
  if (p)
    p->insertChild(at, item);
  else
    t->insertTopLevelItem(at, item);
  RefreshIcon(t, item);
  return Handle(item);
}

// Tells the program about the whole branch first, then deletes it; the handles of the item and all
// its descendants are invalid afterwards.
bool CTreeCtrl::DeleteItem(HTREEITEM item) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  QTreeWidgetItem* i = Item(item);
  if (!t || !i) return false;
  NotifyDeleted(t, i);
  TreeState* state = StateOf(t);
  // Deleting the current item makes Qt choose another one. Without this flag the program would get
  // TVN_SELCHANGED for a choice nobody made.
  state->quiet = true;
  delete i;
  state->quiet = false;
  // The item that is current now has to show its selected picture.
  RefreshIcon(t, t->currentItem());
  return true;
}

// Deletes the first top-level item until none is left, so DeleteItem sends TVN_DELETEITEM for
// every item in the tree.
bool CTreeCtrl::DeleteAllItems() {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return false;
  while (t->topLevelItemCount() > 0) DeleteItem(Handle(t->topLevelItem(0)));
  return true;
}

// Walks the items of all levels, collapsed branches included.
unsigned CTreeCtrl::GetCount() const {
  const QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return 0;
  unsigned n = 0;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(t)); *it; ++it) ++n;
  return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  const QTreeWidget* t = Tree(GetSafeHwnd());
  return t && t->topLevelItemCount() > 0 ? Handle(t->topLevelItem(0)) : nullptr;
}

// TVI_ROOT asks for the first top-level item; a null handle gives null.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  const QTreeWidgetItem* i = Item(item);
  if (!i) return item == TVI_ROOT ? GetRootItem() : nullptr;
  return i->childCount() > 0 ? Handle(i->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  QTreeWidgetItem* i = Item(item);
  const QTreeWidget* t = Tree(GetSafeHwnd());
  if (!i || !t) return nullptr;
  // Qt gives top-level items no parent, so their siblings are looked up in the tree itself.
  if (QTreeWidgetItem* p = i->parent()) {
    const int at = p->indexOfChild(i) + 1;
    return at < p->childCount() ? Handle(p->child(at)) : nullptr;
  }
  const int at = t->indexOfTopLevelItem(i) + 1;
  return at < t->topLevelItemCount() ? Handle(t->topLevelItem(at)) : nullptr;
}

// Null for a top-level item, not TVI_ROOT.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  const QTreeWidgetItem* i = Item(item);
  return i ? Handle(i->parent()) : nullptr;
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  const QTreeWidgetItem* i = Item(item);
  return i && i->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  const QTreeWidget* t = Tree(GetSafeHwnd());
  return t ? Handle(t->currentItem()) : nullptr;
}

// A null handle or TVI_ROOT leaves no item current. If the current item changes, TVN_SELCHANGED is
// sent before this returns.
bool CTreeCtrl::SelectItem(HTREEITEM item) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return false;
  // An earlier click or key that did not change the selection leaves its cause behind; clearing it
  // makes this change count as the program's.
  StateOf(t)->action = TVC_UNKNOWN;
  QTreeWidgetItem* i = Item(item);
  t->setCurrentItem(i);
  if (i) t->scrollToItem(i);
  return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, unsigned code) {
  QTreeWidgetItem* i = Item(item);
  if (!i) return false;
  i->setExpanded(code == TVE_EXPAND);
  return true;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
  const QTreeWidgetItem* i = Item(item);
  return i ? S(i->text(0)) : std::string();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
  QTreeWidgetItem* i = Item(item);
  if (!i) return false;
  i->setText(0, Q(text));
  return true;
}

uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const {
  const QTreeWidgetItem* i = Item(item);
  return i ? uintptr_t(i->data(0, kDataRole).toULongLong()) : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, uintptr_t data) {
  QTreeWidgetItem* i = Item(item);
  if (!i) return false;
  i->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

// Both numbers are stored first, as RefreshIcon reads the one that fits the item's present state.
bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  QTreeWidgetItem* i = Item(item);
  if (!i) return false;
  i->setData(0, kImageRole, image);
  i->setData(0, kSelImageRole, selectedImage);
  RefreshIcon(Tree(GetSafeHwnd()), i);
  return true;
}

// Works by mask like the list's SetItemState. Selecting goes through SelectItem, so it also
// scrolls to the item and can send TVN_SELCHANGED.
bool CTreeCtrl::SetItemState(HTREEITEM item, unsigned state, unsigned mask) {
  QTreeWidgetItem* i = Item(item);
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!i || !t) return false;
  if (mask & TVIS_OVERLAYMASK) {
    i->setData(0, kOverlayRole, int((state & TVIS_OVERLAYMASK) >> 8));
    RefreshIcon(t, i);
  }
  if (mask & TVIS_EXPANDED) i->setExpanded(state & TVIS_EXPANDED);
  if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED)) SelectItem(item);
  return true;
}

// Puts the overlay number back into its state bits, adds expanded and selected, and cuts the
// result to the asked bits.
unsigned CTreeCtrl::GetItemState(HTREEITEM item, unsigned mask) const {
  const QTreeWidgetItem* i = Item(item);
  const QTreeWidget* t = Tree(GetSafeHwnd());
  if (!i || !t) return 0;
  unsigned s = INDEXTOOVERLAYMASK(i->data(0, kOverlayRole).toInt());
  if (i->isExpanded()) s |= TVIS_EXPANDED;
  if (t->currentItem() == i) s |= TVIS_SELECTED;
  return s & mask;
}

void CTreeCtrl::SetImageList(CImageList* images, int) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return;
  t->setProperty(kImagesProp, QVariant::fromValue<void*>(images));
  if (images) t->setIconSize(QSize(images->GetImageSize().cx, images->GetImageSize().cy));
  // Items inserted before the images were set get their icons here.
  for (QTreeWidgetItemIterator it(t); *it; ++it) RefreshIcon(t, *it);
}

// Finds the item at a viewport point and tells which part of its row was hit. With the cell at 20,
// an icon size of 16 and a text 50 wide, x below 20 is the indent, 20 to 39 the icon, 40 to 97 the
// label, and anything further is to the right.
HTREEITEM CTreeCtrl::HitTest(CPoint point, unsigned* flags) const {
  const QTreeWidget* t = Tree(GetSafeHwnd());
  unsigned where = TVHT_NOWHERE;
  QTreeWidgetItem* item = t ? t->itemAt(QPoint(point.x, point.y)) : nullptr;
  if (item) {
    const QRect cell = t->visualItemRect(item);
    // An item without an icon gets no icon zone, so its label begins at the cell's left edge.
    const int icon = item->icon(0).isNull() ? 0 : t->iconSize().width() + 4;
    const int label = t->fontMetrics().horizontalAdvance(item->text(0)) + 8;
    if (point.x < cell.left())
      where = TVHT_ONITEMINDENT;
    else if (point.x < cell.left() + icon)
      where = TVHT_ONITEMICON;
    else if (point.x < cell.left() + icon + label)
      where = TVHT_ONITEMLABEL;
    else
      where = TVHT_ONITEMRIGHT;
  }
  if (flags) *flags = where;
  return Handle(item);
}

// Starts the edit whatever the edit triggers allow; the program can still refuse it through
// TVN_BEGINLABELEDIT.
void CTreeCtrl::EditLabel(HTREEITEM item) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (QTreeWidgetItem* i = Item(item); t && i) t->editItem(i, 0);
}

// As with lists, removal is applied last and wins over adding.
void CTreeCtrl::ModifyStyle(uint32_t remove, uint32_t add) {
  QTreeWidget* t = Tree(GetSafeHwnd());
  if (!t) return;
  if (add & TVS_HASBUTTONS) t->setRootIsDecorated(true);
  if (remove & TVS_HASBUTTONS) t->setRootIsDecorated(false);
  if (add & TVS_EDITLABELS)
    t->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  if (remove & TVS_EDITLABELS) t->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
