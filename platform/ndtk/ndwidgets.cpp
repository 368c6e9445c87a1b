/*
 * Puts the toolkit's standard widget kinds on top of Qt's widgets. Constructors connect Qt signals
 * to lambdas that send the toolkit's notification codes through Notify to the window's handlers,
 * while the other methods mostly read or set the Qt widget directly, which holds the state. The
 * multi-line edit keeps more of its own: the text as set and its encoding and line ends, so that
 * reading gives back the same form, and the end of the last change, so that input over the limit
 * can be cut.
 */
#include "platform/ndtk/ndwidgets.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBlock>
#include <algorithm>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndwin.h"

namespace {

// The cast is unchecked: the wrapper's kind must match the class of its Qt widget.
template <class Q>
Q* As(const NDWgt* w) {
  return static_cast<Q*>(w->QtWidget());
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

NDButton::NDButton(const NDWgtInit& init) : NDWgt(init) {
  // Qt emits clicked for a press but not for setChecked, so SetValue sends no notification.
  QObject::connect(As<QAbstractButton>(this), &QAbstractButton::clicked,
                   [this] { Notify(NDNfy::Pressed); });
}

std::string NDButton::QueryText() const { return As<QAbstractButton>(this)->text().toStdString(); }

void NDButton::SetText(const std::string& text) { As<QAbstractButton>(this)->setText(Q(text)); }

bool NDButton::QueryValue() const { return As<QAbstractButton>(this)->isChecked(); }

void NDButton::SetValue(bool on) { As<QAbstractButton>(this)->setChecked(on); }

std::string NDTArea::QueryText() const { return As<QLabel>(this)->text().toStdString(); }

void NDTArea::SetText(const std::string& text) { As<QLabel>(this)->setText(Q(text)); }

NDSTEd::NDSTEd(const NDWgtInit& init) : NDWgt(init) {}

std::string NDSTEd::QueryText() const { return As<QLineEdit>(this)->text().toStdString(); }

void NDSTEd::SetText(const std::string& text) { As<QLineEdit>(this)->setText(Q(text)); }

void NDSTEd::SetReadOnly(bool on) { As<QLineEdit>(this)->setReadOnly(on); }

void NDSTEd::SetMaxLength(int n) { As<QLineEdit>(this)->setMaxLength(n); }

int NDSTEd::QueryInsertPos() const { return As<QLineEdit>(this)->cursorPosition(); }

void NDSTEd::SetInsertPos(int pos) { As<QLineEdit>(this)->setCursorPosition(pos); }

void NDSTEd::SetSelection(int start, int length) {
  As<QLineEdit>(this)->setSelection(start, length);
}

int NDSTEd::QuerySelectionLength() const { return int(As<QLineEdit>(this)->selectedText().size()); }

NDMTEd::NDMTEd(const NDWgtInit& init) : NDWgt(init) {
  auto* e = As<QPlainTextEdit>(this);
  QObject::connect(e->document(), &QTextDocument::contentsChange,
                   [this](int pos, int, int added) { changeEnd_ = pos + added; });
  // Cut after the change is complete: the document refuses edits while it reports one.
  QObject::connect(e, &QPlainTextEdit::textChanged, [this, e] {
    // characterCount includes the document's closing paragraph separator, hence the -1. With a
    // limit of 10, pasting 5 characters at position 3 of an 8-character text gives changeEnd_ 8
    // and excess 3, so positions 5 to 8 go: the tail of the paste, not the text behind it. The
    // removal raises textChanged again, and that run finds no excess.
    const int excess = int(e->document()->characterCount()) - 1 - maxLen_;
    if (maxLen_ <= 0 || excess <= 0) return;
    QTextCursor c(e->document());
    c.setPosition(std::max(0, changeEnd_ - excess));
    c.setPosition(changeEnd_, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  });
}

namespace {

// The field's text with its line breaks as '\n' and every other character as it is (the
// plain-text form turns no-break spaces into spaces).
QString FieldText(const QPlainTextEdit* e) {
  QString text = e->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
  return text;
}

}  // namespace

std::string NDMTEd::QueryText() const {
  QString text = FieldText(As<QPlainTextEdit>(this));
  // Compared by content, so an edit that was undone also counts as no change. This gives back
  // exactly what was set, even a mix of "\r\n" and "\n", which the rebuilding below would turn
  // into "\r\n" throughout.
  if (text.toStdString() == shown_) return given_;
  if (crlf_) text.replace("\n", "\r\n");
  // Latin-1 ends at U+00FF. One typed euro sign (U+20AC) makes the whole text come back as UTF-8
  // instead of losing that character.
  const bool fitsLatin1 =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
  return latin1_ && fitsLatin1 ? text.toLatin1().toStdString() : text.toStdString();
}

void NDMTEd::SetText(const std::string& text) {
  // Stateless makes a sequence cut off at the end of the text an error, rather than something held
  // back for a next call.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString shown = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
  // Valid only after the line above, since the decoder converts when its result becomes a QString.
  // A lone byte 0xE9 is not valid UTF-8, so such a text is read again as Latin-1 and shows "é".
  // Plain ASCII counts as UTF-8.
  latin1_ = utf8.hasError();
  if (latin1_) shown = QString::fromLatin1(text.data(), qsizetype(text.size()));
  crlf_ = text.find("\r\n") != std::string::npos;
  shown.replace("\r\n", "\n");
  auto* e = As<QPlainTextEdit>(this);
  e->setPlainText(shown);
  given_ = text;
  shown_ = shown.toStdString();
}

void NDMTEd::Append(const std::string& text) {
  // A cursor of its own, so the user's insertion point is not moved to the end first and a
  // selection is not replaced.
  QTextCursor c(As<QPlainTextEdit>(this)->document());
  c.movePosition(QTextCursor::End);
  c.insertText(Q(text));
}

void NDMTEd::InsertText(const std::string& text) {
  // Replaces the selection, if there is one.
  As<QPlainTextEdit>(this)->textCursor().insertText(Q(text));
}

void NDMTEd::SetReadOnly(bool on) { As<QPlainTextEdit>(this)->setReadOnly(on); }

void NDMTEd::SetTabWidth(int chars) {
  auto* e = As<QPlainTextEdit>(this);
  // Measured in spaces of the current font: 4 characters at 7 pixels give 28. A later font change
  // needs a new call.
  e->setTabStopDistance(chars * e->fontMetrics().horizontalAdvance(' '));
}

int NDMTEd::QueryInsertPos() const { return As<QPlainTextEdit>(this)->textCursor().position(); }

void NDMTEd::SetInsertPos(int pos) {
  auto* e = As<QPlainTextEdit>(this);
  // textCursor returns a copy; moving it shows in the field only after setTextCursor.
  QTextCursor c = e->textCursor();
  c.setPosition(pos);
  e->setTextCursor(c);
}

void NDMTEd::SetInsertPosEnd() {
  auto* e = As<QPlainTextEdit>(this);
  QTextCursor c = e->textCursor();
  c.movePosition(QTextCursor::End);
  e->setTextCursor(c);
}

void NDMTEd::SetSelection(int start, int length) {
  auto* e = As<QPlainTextEdit>(this);
  QTextCursor c = e->textCursor();
  c.setPosition(start);
  // The first position sets the anchor, this one moves only the cursor: start 3 and length 4
  // select characters 3 to 6 and leave the cursor at 7.
  c.setPosition(start + length, QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

std::string NDMTEd::QuerySelectedText() const {
  return As<QPlainTextEdit>(this)->textCursor().selectedText().toStdString();
}

NDCBox* NDCBox::Create(NDPanel* parent, const std::string& name, const NDBox& box, int subclass,
                       int dataType) {
  auto* q = new QComboBox(parent->QtWidget());
  q->setObjectName(Q(name));
  // Must come before AdoptWgt, because the wrapper's constructor connects to the edit field only
  // if the box already has one.
  q->setEditable(subclass != DropList);
  // Otherwise Enter in an editable box would add the typed text as a new element.
  q->setInsertPolicy(QComboBox::NoInsert);
  q->setGeometry(box.x, box.y, box.w, box.h);
  auto* made = static_cast<NDCBox*>(parent->Win()->AdoptWgt(q));
  made->dataType_ = dataType;
  return made;
}

NDCBox::NDCBox(const NDWgtInit& init) : NDWgt(init) {
  auto* box = As<QComboBox>(this);
  // Qt emits activated only for the user's choice, so SetCurrentId calls Chosen itself. Likewise
  // textEdited reports typing but not SetText.
  QObject::connect(box, &QComboBox::activated, [this] { Chosen(); });
  if (box->lineEdit())
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, [this] { Notify(NDNfy::NewString); });
}

std::string NDCBox::QueryText() const { return As<QComboBox>(this)->currentText().toStdString(); }

void NDCBox::SetText(const std::string& text) { As<QComboBox>(this)->setCurrentText(Q(text)); }

void NDCBox::AddElement(const std::string& text, int id) {
  auto* box = As<QComboBox>(this);
  if (dataType_ == 0) {
    box->addItem(Q(text), id);
    return;
  }
  NDEvent ev;
  // The count before adding is the index the new element will get. The handler's reply becomes the
  // element's text, and the text argument is not used.
  ev.SetElementIndex(box->count());
  Notify(NDNfy::ElementString, ev);
  box->addItem(Q(ev.ReplyText()), id);
}

void NDCBox::Chosen() {
  NDEvent ev;
  ev.SetElementIndex(As<QComboBox>(this)->currentIndex());
  Notify(NDNfy::Choice, ev);
}

void NDCBox::ClearElements() { As<QComboBox>(this)->clear(); }

int NDCBox::QueryElementCount() const { return As<QComboBox>(this)->count(); }

int NDCBox::QueryCurrentId() const {
  const auto* box = As<QComboBox>(this);
  return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

void NDCBox::SetCurrentId(int id) {
  auto* box = As<QComboBox>(this);
  // An id that no element has gives index -1, which clears the choice; Chosen then still notifies,
  // with -1. Of several elements with the same id the first is taken.
  box->setCurrentIndex(box->findData(id));
  Chosen();
}

NDNBook::NDNBook(const NDWgtInit& init) : NDWgt(init) {
  // Also runs when ActivatePage changes the page, not just for the user's click; activating the
  // current page again sends nothing.
  QObject::connect(As<QTabWidget>(this), &QTabWidget::currentChanged,
                   [this] { Notify(NDNfy::Choice); });
}

int NDNBook::QueryActivePage() const { return As<QTabWidget>(this)->currentIndex(); }

void NDNBook::ActivatePage(int page) { As<QTabWidget>(this)->setCurrentIndex(page); }

void NDNBook::EnablePage(int page, bool on) { As<QTabWidget>(this)->setTabEnabled(page, on); }

NDRangeWgt::NDRangeWgt(const NDWgtInit& init) : NDWgt(init) {
  // Reports changes made by code too: SetPos with a new value notifies, and so does SetRange when
  // it pulls the position inside the new limits. A handler that calls SetPos with a different
  // value is therefore entered again.
  QObject::connect(As<QAbstractSlider>(this), &QAbstractSlider::valueChanged,
                   [this] { Notify(NDNfy::ValueChanged); });
}

void NDRangeWgt::SetRange(int min, int max) { As<QAbstractSlider>(this)->setRange(min, max); }

void NDRangeWgt::SetPage(int page) { As<QAbstractSlider>(this)->setPageStep(page); }

void NDRangeWgt::SetPos(int pos) { As<QAbstractSlider>(this)->setValue(pos); }

int NDRangeWgt::QueryPos() const { return As<QAbstractSlider>(this)->value(); }

int NDRangeWgt::QueryMin() const { return As<QAbstractSlider>(this)->minimum(); }

int NDRangeWgt::QueryMax() const { return As<QAbstractSlider>(this)->maximum(); }
