// The layer's own helpers between its files; programs do not include this.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/afx/afxwnd.h"

inline constexpr const char* kAfxId = "afxId";      // control id of a widget
inline constexpr const char* kAfxText = "afxText";  // a label's text as the program set it

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline QRect ToQ(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline CRect FromQ(const QRect& r) {
  return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The file dialog's name filter of a filter row: the label once, with the pattern that holds.
QString AfxNameFilter(const std::string& label, const std::string& pattern);

struct AfxIconTag {
  QImage image;
};
// An icon that lives as long as the program; the same image gives the same icon.
HICON AfxIconOf(const QImage& image);

// Windows by widget: the window's own widget and its aliases (viewport, client area).
void AfxRegister(const QObject* widget, CWnd* wnd);
void AfxUnregister(const QObject* widget);
CWnd* AfxWindowOf(const QObject* widget);
// The window of the widget or of its nearest ancestor; nullptr when none.
CWnd* AfxNearestWindow(const QWidget* widget);
// Sends the layer's events of a widget to its window.
void AfxWatch(QWidget* widget);
// A text lays itself out bit by bit and tells its new size on a timer: laid out whole and its
// size told now, its scroll bars know the whole text.
void AfxSettleText(const class QTextEdit* text);

// A notification of a control widget, with or without an object of its own; the handlers'
// result comes back in n.result.
void AfxDispatchNotify(QWidget* control, AfxNotify& n);
unsigned AfxIdOf(const QWidget* widget);

// The object of the control's kind that GetDlgItem hands out for a bare control.
std::unique_ptr<CWnd> AfxMakeWrapper(QWidget* control);

// Builds the controls of a template into body, sizes body to the client size and returns it.
QSize AfxBuildControls(const AfxDialogRes& res, QWidget* body);
// Pixels of a rectangle in dialog units of a font.
QRect AfxDialogUnits(const QFont& font, int x, int y, int w, int h);
QFont AfxTemplateFont(const std::string& face);

// "&File" shown without its mnemonic marks ("&&" stays one '&').
std::string AfxStripMnemonic(const std::string& text);

// The widget of windows made by CWnd::Create: paints through the window's OnPaint.
class AfxPaintWidget : public QWidget {
 public:
  AfxPaintWidget(QWidget* parent, Qt::WindowFlags flags);

 protected:
  void paintEvent(QPaintEvent* ev) override;
};

// Help of a window (F1; nullptr: the one with the focus): OnHelpInfo of it and up its parents,
// else the frame's help.
void AfxHelpFor(QWidget* start, CFrameWnd* frame);
// The next click asks the window under it for its help context (OnHelpHitTest).
void AfxEnterContextHelp(CFrameWnd* frame);

// Setup of control widgets that both templates and Create use.
class QTableWidget;
class QTreeWidget;
void AfxSetupList(QTableWidget* list, uint32_t style);
void AfxSetupTree(QTreeWidget* tree, uint32_t style);
QWidget* AfxMakeSlider(QWidget* parent);
