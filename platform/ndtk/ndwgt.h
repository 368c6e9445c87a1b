// Base of every widget of a window: a wrapper over the Qt widget the layout created.
#pragma once

#include <map>
#include <string>

#include "platform/ndtk/nddraw.h"
#include "platform/ndtk/ndres.h"

class NDEvent;
class NDWin;
class QWidget;

enum class NDWgtKind {
  Window,
  Panel,
  PBut,
  RBut,
  CBut,
  IBut,
  TArea,
  STEd,
  FTEd,
  MTEd,
  LBox,
  CBox,
  NBook,
  IArea,
  Slider,
  Sb,
  SArea,
  Chart,
  Custom
};

// What the window passes to a widget wrapper, and to a registered class's create function.
struct NDWgtInit {
  QWidget* qt = nullptr;
  NDWin* win = nullptr;
  NDWgtKind kind = NDWgtKind::Panel;
  std::string module;
  std::string window;
  std::string name;                          // empty for the window itself
  std::map<std::string, std::string> attrs;  // attributes of a registered class
};

class NDWgt : public NDDraw, public NDRes {
 public:
  explicit NDWgt(const NDWgtInit& init);
  ~NDWgt() override;

  NDWgtKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  NDWin* Win() const { return win_; }
  QWidget* QtWidget() const { return qt_; }

  // One-shot alarm: the widget's alarm notification (119) runs after ms on the toolkit clock,
  // 0 = at the next pass; the event carries data.
  void StartAlarm(int data, int ms);
  void StopAlarm(int data);  // the alarms of this widget with that data
  void StopAllAlarms();

  void SetVisible(bool on);
  bool IsVisible() const;
  void SetEnabled(bool on);
  bool IsEnabled() const;
  NDBox QueryBox() const;  // relative to the parent widget
  void SetBox(const NDBox& box);
  NDExt QueryExt() const { return {QueryBox().w, QueryBox().h}; }
  void Invalidate();
  void SetFocus();
  bool HasFocus() const;
  void SetHelpStr(const std::string& text);  // tool tip
  void SetBackground(NDColor c);
  // The colours the widget's palette paints its background and its text with.
  NDColor QueryBgColor() const;
  NDColor QueryFgColor() const;

  // How the box follows the parent's resizing: one hex digit for the vertical (high) and one
  // for the horizontal (low) direction; bit 1 keeps the distance to the top / left edge, bit 2
  // to the bottom / right edge, both stretch the widget. So 0x55 (85) stays put, 0x33 (51)
  // stretches both ways, 0x36 (54) stretches down and stays at the right edge, 0x63 (99)
  // stretches across at the bottom, 0x65 (101) keeps the bottom-left and 0x66 (102) the
  // bottom-right corner. 0 stops following.
  void SetResizeFlags(int flags);

  // Inside this widget's press handler (104): waits for the next mouse move or the release and
  // gives its position in this widget's coordinates; true while the button is still down.
  bool MouseTrackDown(int& x, int& y);

  // Prints the widget's contents (the text of text widgets, else its picture), or a screen dump
  // of a box of it, on a printer the user picks (see NDHooks::print).
  void PrintWgtContents();
  void PrintScreenDump(const NDBox& box);

  // Label of buttons and windows, contents of texts and edits.
  virtual std::string QueryText() const;
  virtual void SetText(const std::string& text);

  // True for widgets whose own paint runs the redraw notification.
  virtual bool PaintsItself() const { return false; }

  // Attribute of a registered class as the layout gives it; "" when unset.
  std::string QueryAttr(const std::string& name) const;

  // What the window does for a code of this widget that has no handler, or whose handler
  // asks for the default (NDWin::DefNfy). Nothing beyond Qt's own handling, unless a kind
  // says otherwise.
  virtual void DefaultNotify(int /*code*/, NDEvent& /*ev*/) {}

 protected:
  bool HasRedrawHandler() const override;
  void FireRedraw() override;
  // Sends a notification of this widget to its window's handlers.
  void Notify(int code, NDEvent& ev);
  void Notify(int code);

 private:
  QWidget* qt_;
  NDWin* win_;
  NDWgtKind kind_;
  std::string name_;
  std::map<std::string, std::string> attrs_;
};
