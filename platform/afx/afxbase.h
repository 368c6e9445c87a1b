// Base types of the document/view layer: objects with a factory, geometry, colours and the
// standard command, window and result ids the programs' resources use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

class CObject {
 public:
  virtual ~CObject() = default;
};

// Creates objects of one class; views and forms are named by it where a pane is filled or
// replaced at run time.
class CRuntimeClass {
 public:
  CObject* CreateObject() const { return create_(); }
  const std::type_info& Type() const { return type_; }

  template <class T>
  static const CRuntimeClass* Of() {
    static const CRuntimeClass rc([]() -> CObject* { return new T; }, typeid(T));
    return &rc;
  }

 private:
  CRuntimeClass(std::function<CObject*()> create, const std::type_info& type)
      : create_(std::move(create)), type_(type) {}
  std::function<CObject*()> create_;
  const std::type_info& type_;
};

template <class T>
const CRuntimeClass* RuntimeClass() {
  return CRuntimeClass::Of<T>();
}

struct CPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CPoint&) const = default;
};

struct CSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const CSize&) const = default;
};

// Right and bottom are exclusive: Width() = right - left.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void DeflateRect(int dx, int dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
  }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  bool operator==(const CRect&) const = default;
};

// Colours are 0x00BBGGRR, as the programs write them (0xC0FFFF is red 255, green 255, blue 192).
using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xff) | COLORREF(g & 0xff) << 8 | COLORREF(b & 0xff) << 16;
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xff); }
constexpr int GetGValue(COLORREF c) { return int(c >> 8 & 0xff); }
constexpr int GetBValue(COLORREF c) { return int(c >> 16 & 0xff); }

// Dialog and message box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Standard command ids.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;  // up to 16 entries: 57616..57631
constexpr unsigned ID_EDIT_CLEAR = 57632;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_HELP_INDEX = 57666;
constexpr unsigned ID_HELP_FINDER = 57667;
constexpr unsigned ID_HELP_USING = 57668;
constexpr unsigned ID_CONTEXT_HELP = 57669;  // Shift+F1: the next click asks for help
constexpr unsigned ID_HELP = 57670;          // F1
constexpr unsigned ID_DEFAULT_HELP = 57671;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
constexpr unsigned ID_SEPARATOR = 0;  // a text pane of the status bar; a toolbar gap
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;

// Standard string ids.
constexpr unsigned AFX_IDS_APP_TITLE = 57344;
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;  // "Ready"
constexpr unsigned AFX_IDS_OPENFILE = 61440;     // "Open"
constexpr unsigned AFX_IDS_SAVEFILE = 61441;     // "Save As"
constexpr unsigned AFX_IDP_NO_PRINTER = 61712;   // "No printer is installed."

// Window ids inside a frame.
constexpr unsigned AFX_IDW_TOOLBAR = 0xE800;
constexpr unsigned AFX_IDW_STATUS_BAR = 0xE801;
constexpr unsigned AFX_IDW_PANE_FIRST = 0xE900;  // the frame's main pane; splitter panes count on

// Help contexts of dialogs, forms and frames are this plus their resource id.
constexpr unsigned HID_BASE_RESOURCE = 0x20000;
