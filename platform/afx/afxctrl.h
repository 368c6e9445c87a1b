// Standard controls of templates: static texts and pictures, buttons, edits, combo boxes,
// sliders, progress bars and rich edits. A program's control class derives from one of these
// and is attached to its template control with DDX_Control or SubclassDlgItem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/afxwnd.h"

class CBitmap;
class CDC;

constexpr int CB_ERR = -1;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CStatic : public CWnd {
 public:
  void SetIcon(HICON icon);
  void SetBitmap(const CBitmap* bitmap);
};

// Push buttons, check boxes, radio buttons and group boxes.
class CButton : public CWnd {
 public:
  int GetCheck() const;
  void SetCheck(int check);
  // The button shows the icon instead of its text.
  void SetIcon(HICON icon);
};

// Single-line and multi-line edits (ES_MULTILINE).
class CEdit : public CWnd {
 public:
  // The modification flag: set by the user's typing, cleared when the program sets the text.
  bool GetModify() const;
  void SetModify(bool modified = true);
  // Seen before the program sets the modification flag.
  virtual void OnSetModify(bool /*modified*/) {}
  void SetReadOnly(bool on = true);
  // Selection by character index; end -1 is the end of the text, start -1 removes it.
  void SetSel(int start, int end);
  void ReplaceSel(const std::string& text);
  // Multi-line edits: the margin between the client area and the text, and the client position
  // of a character.
  void SetRect(const CRect& format);
  CPoint PosFromChar(int index) const;
  // A character the user types (control characters included); false refuses it. Pasted text
  // does not come here.
  virtual bool OnChar(unsigned /*ch*/) { return true; }

  bool DispatchEvent(QWidget* target, QEvent* ev) override;
};

// Drop-down lists and editable combo boxes (CBS_DROPDOWN); sorted ones (CBS_SORT) insert
// items in order, ignoring case. Choosing an item sends CBN_SELCHANGE; the program's
// SetCurSel sends nothing.
class CComboBox : public CWnd {
 public:
  int AddString(const std::string& text);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;     // CB_ERR without selection
  int SetCurSel(int index);  // -1 clears the selection; CB_ERR for a bad index
  std::string GetLBText(int index) const;
  int SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;
  // The first item after startAfter (-1: from the top, wrapping round) whose text begins with
  // prefix, ignoring case; CB_ERR when none. SelectString also selects it.
  int FindString(int startAfter, const std::string& prefix) const;
  int SelectString(int startAfter, const std::string& prefix);
};

// Horizontal sliders. Moving it sends SLN_MOVED; SetPos sends nothing.
class CSliderCtrl : public CWnd {
 public:
  void SetRange(int min, int max);
  void SetPos(int pos);
  int GetPos() const;
  void SetLineSize(int size);
  void SetPageSize(int size);
  void SetTic(int pos);  // a tick mark at pos (once)
  std::vector<int> GetTics() const;
};

class CProgressCtrl : public CWnd {
 public:
  void SetRange32(int lower, int upper);
  int SetPos(int pos);  // returns the previous position
  int GetPos() const;
  void SetStep(int step);
  int StepIt();  // past the upper end it starts again at the lower end
};

// Rich edits hold plain text here. Ranges are in twips of the printer.
struct FORMATRANGE {
  CDC* hdc = nullptr;
  CRect rc;      // the area the text goes into
  CRect rcPage;  // the whole page
  long cpMin = 0;
  long cpMax = -1;  // -1: to the end
};

class CRichEditCtrl : public CWnd {
 public:
  void SetReadOnly(bool on = true);
  long GetTextLength() const;
  void SetSel(long start, long end);  // end -1 is the end of the text
  void ReplaceSel(const std::string& text);
  int GetLineCount() const;
  // Scrolls the text by lines (up when negative), as far as it goes.
  void LineScroll(int lines);
  // Plain text from and to files (UTF-8; read with LF or CRLF, written with LF); false when the
  // file cannot be opened.
  bool StreamInFile(const std::string& path);
  bool StreamOutFile(const std::string& path) const;
  // Lays out the text from cpMin into fr.rc on fr.hdc and, with display, draws it; returns the
  // index of the first character that did not fit (the text length when all did).
  long FormatRange(const FORMATRANGE& fr, bool display = true);
};
