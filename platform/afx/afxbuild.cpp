// Builds the controls of templates.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/afx/afxpriv.h"

namespace {

// Dialog base units of a font: the average width of the letters and the line height.
QSize BaseUnits(const QFont& font) {
  // The total width of the 52 letters is divided by 26 and then halved with rounding, so a half
  // counts up: 390 pixels give 15, and (15 + 1) / 2 is 8.
  const QFontMetrics fm(font);
  const int letters = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QSize((letters / 26 + 1) / 2, fm.height());
}

void Notify(QWidget* w, unsigned code) {
  AfxNotify n;
  n.code = code;
  AfxDispatchNotify(w, n);
}

Qt::ScrollBarPolicy Bars(uint32_t style, uint32_t bit) {
  return (style & bit) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

// radios carries the open radio group from one call to the next. A control of another kind, or a
// radio button with WS_GROUP, closes it, so two radio buttons followed by a third with WS_GROUP
// end up in two groups. A kind outside the switch gives nullptr.
QWidget* Make(const AfxControlRes& c, QWidget* body, QButtonGroup*& radios) {
  const QString text = Q(c.text);
  if (c.kind != AfxCtl::RadioButton || (c.style & WS_GROUP)) radios = nullptr;
  switch (c.kind) {
    case AfxCtl::PushButton: {
      auto* b = new QPushButton(text, body);
      b->setAutoDefault(true);
      b->setDefault(c.style & BS_DEFPUSHBUTTON);
      QObject::connect(b, &QPushButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
      return b;
    }
    case AfxCtl::CheckBox: {
      auto* b = new QCheckBox(text, body);
      QObject::connect(b, &QCheckBox::clicked, b, [b] { Notify(b, BN_CLICKED); });
      return b;
    }
    case AfxCtl::RadioButton: {
      auto* b = new QRadioButton(text, body);
      // Qt makes radio buttons of one parent exclusive by default. Here they share body as parent,
      // so that is turned off and the QButtonGroup decides alone; otherwise two groups of one
      // dialog would clear each other.
      b->setAutoExclusive(false);
      if (!radios) radios = new QButtonGroup(body);
      radios->addButton(b);
      QObject::connect(b, &QRadioButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
      return b;
    }
    case AfxCtl::GroupBox:
      return new QGroupBox(text, body);
    case AfxCtl::Text: {
      auto* l = new QLabel(body);
      // A QLabel treats & as a mnemonic only while it has a buddy. The text is therefore shown
      // stripped, and the full one is kept for AfxBuildControls to restore once it finds the
      // buddy.
      l->setProperty(kAfxText, text);
      l->setText(Q(AfxStripMnemonic(c.text)));
      const Qt::Alignment h = (c.style & SS_CENTER)  ? Qt::AlignHCenter
                              : (c.style & SS_RIGHT) ? Qt::AlignRight
                                                     : Qt::AlignLeft;
      l->setAlignment(h | Qt::AlignTop);
      l->setWordWrap(true);
      return l;
    }
    case AfxCtl::Edit: {
      if (c.style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(text, body);
        e->setReadOnly(c.style & ES_READONLY);
        e->setVerticalScrollBarPolicy(Bars(c.style, WS_VSCROLL));
        e->setHorizontalScrollBarPolicy(Bars(c.style, WS_HSCROLL));
        e->setLineWrapMode((c.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                  : QPlainTextEdit::WidgetWidth);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { Notify(e, EN_CHANGE); });
        return e;
      }
      auto* e = new QLineEdit(text, body);
      e->setReadOnly(c.style & ES_READONLY);
      if (c.style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
      // textEdited stays silent when the program calls setText; textChanged in the multi-line case
      // reports such changes too.
      QObject::connect(e, &QLineEdit::textEdited, e, [e] { Notify(e, EN_CHANGE); });
      return e;
    }
    case AfxCtl::ComboBox: {
      auto* b = new QComboBox(body);
      b->setEditable(c.style & CBS_DROPDOWN);
      // CComboBox::AddString reads this property to choose where a new item goes.
      b->setProperty("afxSorted", bool(c.style & CBS_SORT));
      // activated reports a choice by the user, even of the item already selected, but not a call
      // of setCurrentIndex.
      QObject::connect(b, &QComboBox::activated, b, [b] { Notify(b, CBN_SELCHANGE); });
      return b;
    }
    case AfxCtl::ListView: {
      auto* l = new QTableWidget(body);
      AfxSetupList(l, c.style);
      return l;
    }
    case AfxCtl::TreeView: {
      auto* t = new QTreeWidget(body);
      AfxSetupTree(t, c.style);
      return t;
    }
    case AfxCtl::Slider:
      return AfxMakeSlider(body);
    case AfxCtl::Progress: {
      auto* p = new QProgressBar(body);
      p->setTextVisible(false);
      p->setRange(0, 100);
      p->setValue(0);
      return p;
    }
    case AfxCtl::RichEdit: {
      auto* t = new QTextEdit(body);
      t->setAcceptRichText(false);
      t->setPlainText(text);
      t->setReadOnly(c.style & ES_READONLY);
      t->setVerticalScrollBarPolicy(Bars(c.style, WS_VSCROLL));
      t->setHorizontalScrollBarPolicy(Bars(c.style, WS_HSCROLL));
      t->setLineWrapMode((c.style & WS_HSCROLL) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
      return t;
    }
    case AfxCtl::Icon:
    case AfxCtl::Bitmap: {
      auto* l = new QLabel(body);
      const QImage* img = c.kind == AfxCtl::Icon ? AfxResources::Icon(unsigned(c.image))
                                                 : AfxResources::Bitmap(unsigned(c.image));
      if (img) l->setPixmap(QPixmap::fromImage(*img));
      return l;
    }
  }
  return nullptr;
}

// Icons and bitmaps are QLabels as well, so they are passed over along with texts and group boxes.
bool TakesFocus(const QWidget* w) {
  return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QGroupBox*>(w);
}

}  // namespace

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. With
// a base of 7 by 16, x = 10 gives 70 / 4 = 17 and y = 14 gives 28. Each value is truncated by
// itself.
QRect AfxDialogUnits(const QFont& font, int x, int y, int w, int h) {
  const QSize base = BaseUnits(font);
  return QRect(x * base.width() / 4, y * base.height() / 8, w * base.width() / 4,
               h * base.height() / 8);
}

// A face starting with "courier", in upper or lower case, selects the system's fixed font at the
// application's point size; other names fall back on the application font.
QFont AfxTemplateFont(const std::string& face) {
  QString f = Q(face).toLower();
  if (f.startsWith("courier")) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(QApplication::font().pointSizeF());
    return fixed;
  }
  return QApplication::font();
}

QSize AfxBuildControls(const AfxDialogRes& res, QWidget* body) {
  const QFont font = AfxTemplateFont(res.font);
  // Set before the controls exist, so that they inherit it and the size hint of a combo box is
  // measured in it.
  body->setFont(font);
  QButtonGroup* radios = nullptr;
  QLabel* pendingBuddy = nullptr;
  std::vector<QWidget*> groups;
  for (const AfxControlRes& c : res.controls) {
    QWidget* w = Make(c, body, radios);
    if (!w) continue;
    w->setProperty(kAfxId, unsigned(c.id));
    QRect r = AfxDialogUnits(font, c.x, c.y, c.w, c.h);
    // Combo boxes of templates give the height of the open list; the closed box is as high
    // as the style wants.
    if (c.kind == AfxCtl::ComboBox) r.setHeight(w->sizeHint().height());
    w->setGeometry(r);
    if (c.style & WS_DISABLED) w->setEnabled(false);
    // A child hidden explicitly stays hidden when its parent is shown later.
    if (c.style & WS_HIDDEN) w->hide();
    if (c.style & WS_BORDER)
      if (auto* l = qobject_cast<QLabel*>(w)) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (c.kind == AfxCtl::GroupBox) groups.push_back(w);
    AfxWatch(w);
    // A label with a mnemonic waits here for the next control that can take the focus, so the
    // order of the template decides the pairing. A second such label arriving first takes the
    // place of the one waiting.
    if (pendingBuddy && TakesFocus(w)) {
      pendingBuddy->setBuddy(w);
      pendingBuddy->setText(pendingBuddy->property(kAfxText).toString());
      pendingBuddy = nullptr;
    }
    if (c.kind == AfxCtl::Text && c.text.find('&') != std::string::npos)
      pendingBuddy = static_cast<QLabel*>(w);
  }
  // Frames behind the controls they hold.
  for (QWidget* g : groups) g->lower();
  const QRect size = AfxDialogUnits(font, 0, 0, res.w, res.h);
  body->resize(size.size());
  return size.size();
}
