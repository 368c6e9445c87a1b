// A resizable box for a long text (a check's findings) in a fixed font; it reopens where and
// as large as it was last closed.
#pragma once

#include <string>

#include "validation_gui/tvk_dialog_sizer.h"

class CMessageDialog : public CTvkDialogSizer {
 public:
  // The product name as title, no text.
  explicit CMessageDialog(CWnd* parent = nullptr);

  // A null text or title changes nothing.
  void SetText(const char* text);
  void SetTitle(const char* title);
  // Shows the text modally under the title; the dialog's result.
  static int ShowMessage(const std::string& text, const std::string& title);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  const std::string& Text() const { return m_text; }
  const std::string& Title() const { return m_title; }

 private:
  std::string m_text;
  std::string m_title;
};
