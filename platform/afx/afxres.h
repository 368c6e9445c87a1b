// Resources: dialog templates, menus, accelerators, toolbars, strings, bitmaps and icons,
// described in code and registered by the program before its first window (see afx.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QImage;

// Window and control styles of templates (and of CWnd::Create, CWnd::ModifyStyle).
// clang-format off
constexpr uint32_t WS_CHILD       = 1u << 0;
constexpr uint32_t WS_VISIBLE     = 1u << 1;  // for CWnd::Create; template controls are visible
constexpr uint32_t WS_HIDDEN      = 1u << 2;  // a template control created hidden
constexpr uint32_t WS_DISABLED    = 1u << 3;
constexpr uint32_t WS_GROUP       = 1u << 4;  // starts a radio group
constexpr uint32_t WS_BORDER      = 1u << 5;
constexpr uint32_t WS_VSCROLL     = 1u << 6;
constexpr uint32_t WS_HSCROLL     = 1u << 7;
constexpr uint32_t WS_THICKFRAME  = 1u << 8;  // a dialog the user can resize
constexpr uint32_t WS_MINMAXBOX   = 1u << 9;  // minimise and maximise boxes
constexpr uint32_t WS_MAXIMIZE    = 1u << 10;
constexpr uint32_t WS_POPUP       = 1u << 11;  // a top-level window without caption and border
constexpr uint32_t ES_MULTILINE   = 1u << 12;
constexpr uint32_t ES_READONLY    = 1u << 13;
constexpr uint32_t ES_NUMBER      = 1u << 14;  // digits only
constexpr uint32_t SS_CENTER      = 1u << 15;
constexpr uint32_t SS_RIGHT       = 1u << 16;
constexpr uint32_t CBS_SORT       = 1u << 17;
constexpr uint32_t CBS_DROPDOWN   = 1u << 18;  // editable; without it a drop-down list
constexpr uint32_t BS_DEFPUSHBUTTON = 1u << 19;
constexpr uint32_t LVS_SINGLESEL  = 1u << 20;
constexpr uint32_t LVS_NOSORTHEADER = 1u << 21;
constexpr uint32_t TVS_HASBUTTONS = 1u << 22;  // expand buttons and root decoration
constexpr uint32_t TVS_EDITLABELS = 1u << 23;
constexpr uint32_t DS_SYSMODAL    = 1u << 24;  // a modeless dialog that alone takes input while shown
// clang-format on

enum class AfxCtl {
  PushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Text,  // static text; SS_CENTER, SS_RIGHT
  Edit,
  ComboBox,
  ListView,  // report-style list (CListCtrl)
  TreeView,
  Slider,
  Progress,
  RichEdit,
  Icon,    // a picture of icon `image`
  Bitmap,  // a picture of bitmap `image`
};

// One control of a template, in dialog units as in a resource script: x, y, width and height in
// quarters of the average character width and eighths of the character height of the dialog's
// font. The control order is the tab order; a static text is the mnemonic buddy of the control
// after it.
struct AfxControlRes {
  AfxCtl kind;
  int id;
  std::string text;
  int x, y, w, h;
  uint32_t style = 0;
  int image = 0;  // icon or bitmap id of pictures
};

// A dialog or form template. Size in dialog units of the client area. The font face decides
// proportional ("MS Sans Serif", any face) or fixed ("Courier..."); the size follows the
// desktop's font, so templates scale with it. A menu id gives the dialog a menu bar.
struct AfxDialogRes {
  unsigned id = 0;
  std::string caption;
  int w = 0, h = 0;
  std::string font;
  uint32_t style = 0;  // WS_THICKFRAME, WS_MINMAXBOX, WS_POPUP, DS_SYSMODAL
  unsigned menu = 0;
  std::vector<AfxControlRes> controls;
};

// Menu items: a popup has items; a separator has neither id nor text. Text after '\t' shows
// the accelerator ("&New\tCtrl+N"); the accelerator itself comes from the accelerator table.
constexpr uint32_t MF_GRAYED = 1u << 0;  // created disabled
constexpr uint32_t MF_SEPARATOR = 1u << 1;
constexpr uint32_t MF_POPUP = 1u << 2;

struct AfxMenuRes {
  std::string text;
  unsigned id = 0;
  uint32_t flags = 0;
  std::vector<AfxMenuRes> items;
};
AfxMenuRes AfxItem(std::string text, unsigned id, uint32_t flags = 0);
AfxMenuRes AfxPopup(std::string text, std::vector<AfxMenuRes> items);
AfxMenuRes AfxSeparator();

// Accelerators in Qt's portable key text: "Ctrl+N", "Shift+Del", "Alt+Backspace", "F6".
struct AfxAccelRes {
  std::string keys;
  unsigned id;
};

// A toolbar button: command id 0 is a gap. The icon is a bitmap id of the program, or 0 for
// the freedesktop icon name (with Qt's own pictures for common names); without either the
// button shows the command's tool tip text.
struct AfxToolButtonRes {
  unsigned id;
  std::string iconName;
  unsigned bitmap = 0;
};

namespace AfxResources {
void AddDialog(AfxDialogRes dialog);
void AddMenu(unsigned id, std::vector<AfxMenuRes> bar);
void AddAccelerators(unsigned id, std::vector<AfxAccelRes> keys);
void AddToolBar(unsigned id, std::vector<AfxToolButtonRes> buttons);
void AddStrings(const std::map<unsigned, std::string>& strings);
void AddBitmap(unsigned id, const QImage& image);
void AddIcon(unsigned id, const QImage& image);

// nullptr when absent.
const AfxDialogRes* Dialog(unsigned id);
const std::vector<AfxMenuRes>* Menu(unsigned id);
const std::vector<AfxAccelRes>* Accelerators(unsigned id);
const std::vector<AfxToolButtonRes>* ToolBar(unsigned id);
const QImage* Bitmap(unsigned id);
const QImage* Icon(unsigned id);
}  // namespace AfxResources

// A string of the program's table, else the layer's own text for standard ids; "" when absent.
std::string AfxLoadString(unsigned id);
// The text of a command's prompt before its first line break, and its tool tip after it.
std::string AfxPromptOf(unsigned id);
std::string AfxTipOf(unsigned id);
