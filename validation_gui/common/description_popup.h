// A caption-less popup with the description of one protocol rule, black on light yellow. It
// closes as soon as the mouse leaves its text or another window takes the focus.
#pragma once

#include <string>

#include "platform/afx/afx.h"

// The popup's read-only text.
class CDescriptionEdit : public CEdit {
 public:
  static constexpr COLORREF kText = RGB(0, 0, 0);
  static constexpr COLORREF kBackground = RGB(255, 255, 192);  // 0xC0FFFF
  // The colours, once the edit is attached.
  void Paint();
};

class CDescriptionPopup : public CDialog {
 public:
  // The margin between the edit's client area and its text, and what the popup gives below
  // the text's last line.
  static constexpr int kMargin = 5;
  static constexpr int kBelowText = 20;

  CDescriptionPopup(unsigned templateId, const std::string& text, CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Fits the popup to its text, beside the point it opened at.
  void OnShowWindow(bool show) override;
  void OnMouseMove(unsigned flags, CPoint point) override;
  void OnKillFocus(CWnd* next) override;

  std::string m_text;
  CDescriptionEdit m_edit;

 private:
  void PostClose();
  bool fitted_ = false;
  bool closing_ = false;
};
