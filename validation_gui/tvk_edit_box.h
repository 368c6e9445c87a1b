// An edit that refuses typed characters outside a chosen set, remembers the text the program
// set last (so a form can tell a user's change and put the old text back), and shows itself in
// chosen colours.
#pragma once

#include <string>

#include "platform/afx/afx.h"

class CTvkEditBox : public CEdit {
 public:
  // Filter types: what is accepted besides control characters and the extra characters.
  static constexpr int kNoFilter = -1;
  static constexpr int kDigits = 0x0400;
  static constexpr int kSigned = 0x0800;     // "-"
  static constexpr int kFloat = 0x1000;      // "E", "e", "-", "."
  static constexpr int kHex = 0x2000;        // a-f, A-F, "\", ":", "h"
  static constexpr int kTimeSpan = 0x4000;   // ":", days:hours:minutes:seconds
  static constexpr int kAnyDigits = 0x7C00;  // the types that take digits

  CTvkEditBox();

  // The extra characters are the type's own unless given; a blank is always one of them.
  void SetFilter(int type, const char* extra = nullptr);
  // The user changed the text from the one the program set last.
  bool IsChanged() const;
  // Puts back the text the program set last.
  void RestoreText();
  const std::string& GetText();
  void SetColors(COLORREF text, COLORREF background);
  COLORREF TextColor() const { return textColor_; }
  COLORREF BackgroundColor() const { return backColor_; }
  // False makes the box display-only: the focus leaves no selection in it.
  void SetCaretVisible(bool visible) { caretVisible_ = visible; }

  bool OnChar(unsigned ch) override;
  void OnSetText(const std::string& text) override { remembered_ = text; }
  void OnSetModify(bool modified) override;

 private:
  int filter_ = kNoFilter;
  std::string extra_;
  std::string remembered_;
  std::string current_;
  COLORREF backColor_ = RGB(255, 255, 255);
  COLORREF textColor_ = RGB(0, 0, 0);
  bool caretVisible_ = true;
};
