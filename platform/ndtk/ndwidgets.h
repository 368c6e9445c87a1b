// The standard widget kinds of a layout.
#pragma once

#include <string>

#include "platform/ndtk/ndwgt.h"

class NDPanel;

// PBut, RBut, CBut and IBut: a press is notification 150.
class NDButton : public NDWgt {
 public:
  explicit NDButton(const NDWgtInit& init);
  std::string QueryText() const override;
  void SetText(const std::string& text) override;
  bool QueryValue() const;  // checked state of radio, check and toggle buttons
  void SetValue(bool on);
};
using NDPBut = NDButton;
using NDRBut = NDButton;
using NDCBut = NDButton;
using NDIBut = NDButton;

// TArea: a static text.
class NDTArea : public NDWgt {
 public:
  using NDWgt::NDWgt;
  std::string QueryText() const override;
  void SetText(const std::string& text) override;
};

// STEd and FTEd: single-line edits.
class NDSTEd : public NDWgt {
 public:
  explicit NDSTEd(const NDWgtInit& init);
  std::string QueryText() const override;
  void SetText(const std::string& text) override;
  void SetReadOnly(bool on);
  void SetMaxLength(int n);
  int QueryInsertPos() const;
  void SetInsertPos(int pos);
  void SetSelection(int start, int length);
  int QuerySelectionLength() const;
};
using NDFTEd = NDSTEd;

// MTEd: multi-line edit.
class NDMTEd : public NDWgt {
 public:
  explicit NDMTEd(const NDWgtInit& init);
  // Input beyond n characters is cut off; 0 = no limit.
  void SetMaxLength(int n) { maxLen_ = n; }
  // The text as it was set while nothing changed it; after a change, in the set text's form:
  // its line ends (CRLF when it held one) and its encoding (Latin-1 when it was not UTF-8).
  // No-break spaces stay.
  std::string QueryText() const override;
  void SetText(const std::string& text) override;
  void Append(const std::string& text);      // at the end, without a line break of its own
  void InsertText(const std::string& text);  // at the insertion point, which ends up behind it
  void SetReadOnly(bool on);
  void SetTabWidth(int chars);
  int QueryInsertPos() const;
  void SetInsertPos(int pos);
  void SetInsertPosEnd();
  void SetSelection(int start, int length);
  std::string QuerySelectedText() const;

 private:
  int maxLen_ = 0;
  int changeEnd_ = 0;  // end of the last inserted text
  std::string given_;  // the text as set
  std::string shown_;  // and as the field showed it then (UTF-8)
  bool crlf_ = false, latin1_ = false;
};

// CBox: elements with ids; a choice, by the user or by SetCurrentId, is notification 172 (with
// the element's index), a string typed into an editable box 179.
class NDCBox : public NDWgt {
 public:
  // Subclasses of boxes made by code: 4 a drop-down list, 5 an editable drop-down list, 6 a
  // three-field spin box (editable). Data type 0 shows the elements' own texts; data type 1
  // asks the element-string handler (175, NDEvent::SetReplyText) for each element's text.
  static constexpr int DropList = 4, EditList = 5, Spin = 6;
  static NDCBox* Create(NDPanel* parent, const std::string& name, const NDBox& box, int subclass,
                        int dataType);

  explicit NDCBox(const NDWgtInit& init);
  std::string QueryText() const override;
  void SetText(const std::string& text) override;
  void AddElement(const std::string& text, int id);
  void ClearElements();
  int QueryElementCount() const;
  int QueryCurrentId() const;  // -1 when none
  void SetCurrentId(int id);

 private:
  void Chosen();
  int dataType_ = 0;
};

// NBook: pages in layout order; activating a page is notification 172.
class NDNBook : public NDWgt {
 public:
  explicit NDNBook(const NDWgtInit& init);
  int QueryActivePage() const;
  void ActivatePage(int page);
  void EnablePage(int page, bool on);
};

// Slider and scroll bar: a value change is notification 150.
class NDRangeWgt : public NDWgt {
 public:
  explicit NDRangeWgt(const NDWgtInit& init);
  void SetRange(int min, int max);
  void SetPage(int page);
  void SetPos(int pos);
  int QueryPos() const;
  int QueryMin() const;
  int QueryMax() const;
};
using NDSb = NDRangeWgt;
using NDSlider = NDRangeWgt;
