/*
 * Puts the calls of the classic control classes on top of Qt widgets. AfxMakeWrapper picks the
 * wrapper class for a widget; from then on the wrappers hold no copy of the control's state but
 * cast their window to the expected widget on each call, and do nothing or return a neutral value
 * when the cast fails. What Qt has no place for, such as sorting or the step of a progress bar,
 * lives in dynamic properties of the widget. Several setters block the widget's signals so that
 * changes by the program are not reported as input.
 */
#include "platform/afx/afxctrl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>
#include <cmath>

#include "platform/afx/afxdc.h"
#include "platform/afx/afxgrid.h"
#include "platform/afx/afxlist.h"
#include "platform/afx/afxpriv.h"

namespace {

// A slider that draws the tick marks the program set, at any positions.
class AfxSlider : public QSlider {
 public:
  explicit AfxSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
  std::vector<int> tics;

 protected:
  void paintEvent(QPaintEvent* ev) override {
    // The slider is painted first, so the tick marks lie on top of it.
    QSlider::paintEvent(ev);
    if (tics.empty()) return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int t : tics) {
      // The centre of the handle travels the groove less one handle length, so ticks are scaled to
      // that distance and shifted by half a handle. With a groove of 210 from 0, a handle of 10
      // and a range of 0 to 100, tick 50 lands at 5 + 100 = 105, the middle.
      const int x =
          groove.left() + handle / 2 +
          QStyle::sliderPositionFromValue(minimum(), maximum(), t, groove.width() - handle);
      p.drawLine(x, height() - 5, x, height() - 1);
    }
  }
};

QLineEdit* Line(QWidget* w) { return qobject_cast<QLineEdit*>(w); }
QPlainTextEdit* Multi(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }
QComboBox* Combo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
// AfxSlider has no Q_OBJECT macro, which qobject_cast needs, hence the dynamic_cast.
AfxSlider* Slider(QWidget* w) { return dynamic_cast<AfxSlider*>(w); }
QProgressBar* Bar(QWidget* w) { return qobject_cast<QProgressBar*>(w); }
QTextEdit* Rich(QWidget* w) { return qobject_cast<QTextEdit*>(w); }

}  // namespace

QWidget* AfxMakeSlider(QWidget* parent) {
  auto* s = new AfxSlider(parent);
  // valueChanged also fires for changes by the program; CSliderCtrl blocks signals in SetRange and
  // SetPos, so those send no SLN_MOVED.
  QObject::connect(s, &QSlider::valueChanged, s, [s](int) {
    AfxNotify n;
    n.code = SLN_MOVED;
    AfxDispatchNotify(s, n);
  });
  return s;
}

// Check boxes, radio buttons and group boxes all become CButton, and a widget of no known kind
// gets a plain CWnd. The control is not handed to the wrapper here, so the caller has to connect
// the two.
std::unique_ptr<CWnd> AfxMakeWrapper(QWidget* control) {
  if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QGroupBox*>(control))
    return std::make_unique<CButton>();
  if (Line(control) || Multi(control)) return std::make_unique<CEdit>();
  if (Combo(control)) return std::make_unique<CComboBox>();
  if (qobject_cast<QTableWidget*>(control)) return std::make_unique<CListCtrl>();
  if (qobject_cast<QTreeWidget*>(control)) return std::make_unique<CTreeCtrl>();
  if (Slider(control)) return std::make_unique<CSliderCtrl>();
  if (Bar(control)) return std::make_unique<CProgressCtrl>();
  if (Rich(control)) return std::make_unique<CRichEditCtrl>();
  if (qobject_cast<QLabel*>(control)) return std::make_unique<CStatic>();
  return std::make_unique<CWnd>();
}

void CStatic::SetIcon(HICON icon) {
  if (auto* l = qobject_cast<QLabel*>(GetSafeHwnd()); l && icon)
    l->setPixmap(QPixmap::fromImage(icon->image));
}

void CStatic::SetBitmap(const CBitmap* bitmap) {
  if (auto* l = qobject_cast<QLabel*>(GetSafeHwnd()); l && bitmap)
    l->setPixmap(QPixmap::fromImage(bitmap->Image()));
}

// A group box is wrapped as a CButton too, but is no QAbstractButton, so it reads as unchecked.
int CButton::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(GetSafeHwnd());
  return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
  // With a parent the change goes through the parent by control id; the widget is set directly
  // only without one. setChecked does not emit clicked, so that path sends no BN_CLICKED.
  if (CWnd* parent = GetParent()) {
    parent->CheckDlgButton(GetDlgCtrlID(), check);
    return;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(GetSafeHwnd())) b->setChecked(check != 0);
}

void CButton::SetIcon(HICON icon) {
  auto* b = qobject_cast<QAbstractButton*>(GetSafeHwnd());
  if (!b || !icon) return;
  // The caption is read before the next line clears it; as a tool tip it still tells what the
  // button does.
  b->setToolTip(Q(AfxStripMnemonic(S(b->text()))));
  b->setText(QString());
  b->setIcon(QIcon(QPixmap::fromImage(icon->image)));
  b->setIconSize(icon->image.size());
}

bool CEdit::GetModify() const {
  if (auto* e = Line(GetSafeHwnd())) return e->isModified();
  if (auto* e = Multi(GetSafeHwnd())) return e->document()->isModified();
  return false;
}

void CEdit::SetModify(bool modified) {
  // Called before the widget's flag changes, so GetModify still gives the old state there.
  OnSetModify(modified);
  if (auto* e = Line(GetSafeHwnd())) e->setModified(modified);
  if (auto* e = Multi(GetSafeHwnd())) e->document()->setModified(modified);
}

void CEdit::SetReadOnly(bool on) {
  if (auto* e = Line(GetSafeHwnd())) e->setReadOnly(on);
  if (auto* e = Multi(GetSafeHwnd())) e->setReadOnly(on);
}

// A negative start drops the selection; an end that is negative or past the text means the end of
// the text. SetSel(0, -1) selects everything, and SetSel(2, 99) on "hello" selects "llo".
void CEdit::SetSel(int start, int end) {
  if (auto* e = Line(GetSafeHwnd())) {
    const int len = int(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    if (end < 0 || end > len) end = len;
    e->setSelection(std::min(start, len), end - std::min(start, len));
  } else if (auto* m = Multi(GetSafeHwnd())) {
    QTextCursor c = m->textCursor();
    // characterCount includes the final paragraph separator, which is not part of the text.
    const int len = m->document()->characterCount() - 1;
    if (start < 0) {
      c.clearSelection();
    } else {
      if (end < 0 || end > len) end = len;
      // The first call moves both anchor and caret, the second only the caret; the selection is
      // what lies between.
      c.setPosition(std::min(start, len));
      c.setPosition(end, QTextCursor::KeepAnchor);
    }
    m->setTextCursor(c);
  }
}

// Without a selection the text is inserted at the caret.
void CEdit::ReplaceSel(const std::string& text) {
  if (auto* e = Line(GetSafeHwnd())) e->insert(Q(text));
  if (auto* m = Multi(GetSafeHwnd())) m->textCursor().insertText(Q(text));
}

// Only the left edge counts: it becomes the document margin, which applies on all four sides.
// Negative values become 0.
void CEdit::SetRect(const CRect& format) {
  if (auto* m = Multi(GetSafeHwnd())) m->document()->setDocumentMargin(std::max(0, format.left));
}

CPoint CEdit::PosFromChar(int index) const {
  if (auto* m = Multi(GetSafeHwnd())) {
    QTextCursor c(m->document());
    c.setPosition(std::clamp(index, 0, m->document()->characterCount() - 1));
    const QRect r = m->cursorRect(c);
    // cursorRect is relative to the viewport, so the point is converted to the coordinates of the
    // control.
    const QPoint p = m->viewport()->mapTo(m, r.topLeft());
    return {p.x(), p.y()};
  }
  if (auto* e = Line(GetSafeHwnd())) {
    // The position is estimated from the width of the text before index, without regard to
    // scrolling; y stays 0.
    const QString t = e->text().left(index);
    return {e->fontMetrics().horizontalAdvance(t) + e->textMargins().left() + 2, 0};
  }
  return {};
}

// Typed characters are offered to OnChar before Qt handles the key. The first one refused swallows
// the whole key press. Combinations with Ctrl or Alt skip OnChar, so shortcuts pass.
bool CEdit::DispatchEvent(QWidget* target, QEvent* ev) {
  if (ev->type() == QEvent::KeyPress && target == GetSafeHwnd()) {
    auto* k = static_cast<QKeyEvent*>(ev);
    const QString text = k->text();
    if (!text.isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      for (QChar ch : text)
        if (!OnChar(ch.unicode())) return true;
    }
  }
  return CWnd::DispatchEvent(target, ev);
}

namespace {

// Sorted combo boxes keep their items in order, ignoring case; equal ones in insertion order.
int SortedPosition(const QComboBox* c, const QString& text) {
  // Equal items are stepped over too: "beta" added to "Alpha", "Beta", "gamma" goes to index 2.
  int i = 0;
  while (i < c->count() && QString::compare(c->itemText(i), text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

}  // namespace

// Returns the index at which the item landed. In a sorted box a later insertion can shift it, so
// item data should be set before the next item is added.
int CComboBox::AddString(const std::string& text) {
  QComboBox* c = Combo(GetSafeHwnd());
  if (!c) return CB_ERR;
  const QString q = Q(text);
  const int at = c->property("afxSorted").toBool() ? SortedPosition(c, q) : c->count();
  const QSignalBlocker block(c);
  c->insertItem(at, q);
  return at;
}

void CComboBox::ResetContent() {
  if (QComboBox* c = Combo(GetSafeHwnd())) {
    const QSignalBlocker block(c);
    c->clear();
  }
}

int CComboBox::GetCount() const {
  const QComboBox* c = Combo(GetSafeHwnd());
  return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
  const QComboBox* c = Combo(GetSafeHwnd());
  return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

// An index out of range, -1 included, clears the selection and returns CB_ERR.
int CComboBox::SetCurSel(int index) {
  QComboBox* c = Combo(GetSafeHwnd());
  if (!c) return CB_ERR;
  const QSignalBlocker block(c);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return CB_ERR;
  }
  c->setCurrentIndex(index);
  return index;
}

std::string CComboBox::GetLBText(int index) const {
  const QComboBox* c = Combo(GetSafeHwnd());
  return c && index >= 0 && index < c->count() ? S(c->itemText(index)) : std::string();
}

int CComboBox::SetItemData(int index, uintptr_t data) {
  QComboBox* c = Combo(GetSafeHwnd());
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  c->setItemData(index, QVariant::fromValue<qulonglong>(data));
  return 0;
}

// An item without data gives 0, the same as an item whose data is 0.
uintptr_t CComboBox::GetItemData(int index) const {
  const QComboBox* c = Combo(GetSafeHwnd());
  if (!c || index < 0 || index >= c->count()) return 0;
  return uintptr_t(c->itemData(index).toULongLong());
}

int CComboBox::FindString(int startAfter, const std::string& prefix) const {
  const QComboBox* c = Combo(GetSafeHwnd());
  if (!c || c->count() == 0) return CB_ERR;
  const int n = c->count();
  const int start = startAfter < 0 || startAfter >= n ? -1 : startAfter;
  // The search starts behind startAfter, wraps round and tests startAfter itself last: with 3
  // items and startAfter 1 the order is 2, 0, 1. A start out of range begins at item 0.
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k + n) % n;
    if (c->itemText(i).startsWith(Q(prefix), Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

int CComboBox::SelectString(int startAfter, const std::string& prefix) {
  const int i = FindString(startAfter, prefix);
  // Without a match the selection stays as it was.
  if (i != CB_ERR) SetCurSel(i);
  return i;
}

void CSliderCtrl::SetRange(int min, int max) {
  if (AfxSlider* s = Slider(GetSafeHwnd())) {
    const QSignalBlocker block(s);
    s->setRange(min, max);
  }
}

void CSliderCtrl::SetPos(int pos) {
  if (AfxSlider* s = Slider(GetSafeHwnd())) {
    const QSignalBlocker block(s);
    s->setValue(pos);
  }
}

int CSliderCtrl::GetPos() const {
  const AfxSlider* s = Slider(GetSafeHwnd());
  return s ? s->value() : 0;
}

void CSliderCtrl::SetLineSize(int size) {
  if (AfxSlider* s = Slider(GetSafeHwnd())) s->setSingleStep(size);
}

void CSliderCtrl::SetPageSize(int size) {
  if (AfxSlider* s = Slider(GetSafeHwnd())) s->setPageStep(size);
}

void CSliderCtrl::SetTic(int pos) {
  AfxSlider* s = Slider(GetSafeHwnd());
  // A position is kept once, however often it is set. The repaint has to be asked for because
  // QSlider knows nothing of tics.
  if (!s || std::find(s->tics.begin(), s->tics.end(), pos) != s->tics.end()) return;
  s->tics.push_back(pos);
  s->update();
}

std::vector<int> CSliderCtrl::GetTics() const {
  const AfxSlider* s = Slider(GetSafeHwnd());
  return s ? s->tics : std::vector<int>{};
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  if (QProgressBar* b = Bar(GetSafeHwnd())) b->setRange(lower, upper);
}

int CProgressCtrl::SetPos(int pos) {
  QProgressBar* b = Bar(GetSafeHwnd());
  if (!b) return 0;
  const int old = GetPos();
  // QProgressBar ignores a value outside its range, so it is clamped to move the bar to the nearer
  // end instead.
  b->setValue(std::clamp(pos, b->minimum(), b->maximum()));
  return old;
}

int CProgressCtrl::GetPos() const {
  const QProgressBar* b = Bar(GetSafeHwnd());
  // A reset QProgressBar holds a value below its minimum; that is reported as the minimum.
  return b && b->value() >= b->minimum() ? b->value() : (b ? b->minimum() : 0);
}

void CProgressCtrl::SetStep(int step) {
  if (QProgressBar* b = Bar(GetSafeHwnd())) b->setProperty("afxStep", step);
}

int CProgressCtrl::StepIt() {
  QProgressBar* b = Bar(GetSafeHwnd());
  if (!b) return 0;
  const int old = GetPos();
  const QVariant step = b->property("afxStep");
  // The step is 10 until SetStep is called. Going past the maximum starts again at the minimum: in
  // 0 to 100 with step 10, 90 goes to 100, but 95 goes to 0. The old position is returned.
  const int next = old + (step.isValid() ? step.toInt() : 10);
  b->setValue(next > b->maximum() ? b->minimum() : next);
  return old;
}

void CRichEditCtrl::SetReadOnly(bool on) {
  if (QTextEdit* t = Rich(GetSafeHwnd())) t->setReadOnly(on);
}

// Counts UTF-16 units of the plain text, not bytes; SetSel limits its positions by the same count.
long CRichEditCtrl::GetTextLength() const {
  const QTextEdit* t = Rich(GetSafeHwnd());
  return t ? long(t->toPlainText().size()) : 0;
}

void CRichEditCtrl::SetSel(long start, long end) {
  QTextEdit* t = Rich(GetSafeHwnd());
  if (!t) return;
  const long len = GetTextLength();
  // QTextCursor refuses positions outside the document, so both ends are brought into the text
  // first.
  if (end < 0 || end > len) end = len;
  QTextCursor c = t->textCursor();
  c.setPosition(int(std::clamp(start, 0L, len)));
  c.setPosition(int(end), QTextCursor::KeepAnchor);
  t->setTextCursor(c);
}

void CRichEditCtrl::ReplaceSel(const std::string& text) {
  if (QTextEdit* t = Rich(GetSafeHwnd())) t->textCursor().insertText(Q(text));
}

int CRichEditCtrl::GetLineCount() const {
  const QTextEdit* t = Rich(GetSafeHwnd());
  return t ? t->document()->lineCount() : 0;
}

void CRichEditCtrl::LineScroll(int lines) {
  QTextEdit* t = Rich(GetSafeHwnd());
  if (!t) return;
  // Has to come before the range of the scroll bar is read, as the new position is clamped to it.
  AfxSettleText(t);
  QScrollBar* bar = t->verticalScrollBar();
  const int line = t->fontMetrics().lineSpacing();
  // Positive counts scroll down. The 64-bit product keeps a huge line count from overflowing
  // before it is clamped.
  bar->setValue(int(
      std::clamp<int64_t>(bar->value() + int64_t(lines) * line, bar->minimum(), bar->maximum())));
}

bool CRichEditCtrl::StreamInFile(const std::string& path) {
  QTextEdit* t = Rich(GetSafeHwnd());
  QFile f(Q(path));
  // When the file cannot be opened, the old text stays.
  if (!t || !f.open(QFile::ReadOnly)) return false;
  QString text = QString::fromUtf8(f.readAll());
  text.replace("\r\n", "\n");
  const QSignalBlocker block(t);
  t->setPlainText(text);
  return true;
}

bool CRichEditCtrl::StreamOutFile(const std::string& path) const {
  const QTextEdit* t = Rich(GetSafeHwnd());
  // QSaveFile writes to a temporary file that commit puts in place, so a failed write leaves an
  // existing file as it was.
  QSaveFile f(Q(path));
  if (!t || !f.open(QFile::WriteOnly | QFile::Truncate)) return false;
  f.write(t->toPlainText().toUtf8());
  return f.commit();
}

// Lays out the text from cpMin within fr.rc and returns the position where the next call should go
// on, or the end of the range once all is placed. A negative cpMax means the end of the text. With
// display false it measures only.
long CRichEditCtrl::FormatRange(const FORMATRANGE& fr, bool display) {
  const QTextEdit* t = Rich(GetSafeHwnd());
  if (!t || !fr.hdc) return 0;
  const QString text = t->toPlainText();
  const long end = fr.cpMax < 0 ? long(text.size()) : std::min<long>(fr.cpMax, text.size());
  if (fr.cpMin >= end) return end;
  CDC& dc = *fr.hdc;
  // The rectangle is in twips, 1440 to the inch: at 600 dots per inch, a width of 9360 becomes
  // 3900 pixels.
  const double px = dc.GetDeviceCaps(LOGPIXELSX) / 1440.0;
  const double py = dc.GetDeviceCaps(LOGPIXELSY) / 1440.0;
  const QRectF area(fr.rc.left * px, fr.rc.top * py, fr.rc.Width() * px, fr.rc.Height() * py);
  QPainter* painter = display ? dc.Painter() : nullptr;
  // The layout uses the metrics of the output device even when only measuring, so that measured
  // and drawn lines break alike.
  QPaintDevice* device = dc.Painter() ? dc.Painter()->device() : nullptr;
  double y = area.top();
  long next = fr.cpMin;
  bool placed = false;
  // Paragraph by paragraph from the one holding cpMin; lines until the area is full.
  long paraStart = 0;
  while (paraStart <= end) {
    long paraEnd = text.indexOf('\n', paraStart);
    if (paraEnd < 0) paraEnd = text.size();
    // A paragraph begun on an earlier page is laid out again from its start, so with the same
    // width its lines break at the same places.
    if (paraEnd >= fr.cpMin) {
      QTextLayout layout(text.mid(paraStart, paraEnd - paraStart), t->font(), device);
      layout.beginLayout();
      while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(area.width());
      }
      layout.endLayout();
      for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const long lineStart = paraStart + line.textStart();
        const long lineEnd = lineStart + line.textLength();
        if (lineEnd <= fr.cpMin && !(lineEnd == lineStart && lineStart == fr.cpMin)) continue;
        // The first line is placed even if it is too high for the area; otherwise the call would
        // return cpMin and a caller printing page by page would not advance.
        if (placed && y + line.height() > area.bottom()) return next;
        if (painter) line.draw(painter, QPointF(area.left(), y - line.y()));
        y += line.height();
        placed = true;
        // The last line of a paragraph also takes its newline: in "ab\ncd" the first paragraph
        // leaves next at 3. This can run past the text, which is why the return below gives end
        // instead.
        next = i + 1 == layout.lineCount() ? paraEnd + 1 : lineEnd;
        if (next >= end) return end;
      }
      if (layout.lineCount() == 0) {  // an empty paragraph is one empty line
        const double h = QFontMetricsF(t->font(), device).height();
        if (placed && y + h > area.bottom()) return next;
        y += h;
        placed = true;
        next = paraEnd + 1;
        if (next >= end) return end;
      }
    }
    paraStart = paraEnd + 1;
  }
  return end;
}
