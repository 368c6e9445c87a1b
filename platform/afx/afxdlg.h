// Dialogs from templates, modal and modeless, with data exchange and validation; property
// sheets of pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxmenu.h"
#include "platform/afx/afxwnd.h"

class QEventLoop;

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct AfxDataFailure {};

// One pass of DoDataExchange: loading the controls from the members (save false) or saving
// the members from the controls with their checks (save true). A failed check tells the user,
// gives the control the focus and ends the pass.
class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, bool saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlg) {}
  CWnd* PrepareCtrl(unsigned id);  // remembers it as the control a failure focuses
  [[noreturn]] void Fail();

  const bool m_bSaveAndValidate;
  CWnd* const m_pDlgWnd;

 private:
  unsigned last_ = 0;
};

// Attaches control (a program's control class) to the template control id on the first pass.
void DDX_Control(CDataExchange* dx, unsigned id, CWnd& control);
void DDX_Text(CDataExchange* dx, unsigned id, std::string& value);
// Numbers: a text that is no whole number (of the type's range) fails with a message.
void DDX_Text(CDataExchange* dx, unsigned id, int& value);
void DDX_Text(CDataExchange* dx, unsigned id, unsigned& value);
void DDX_Check(CDataExchange* dx, unsigned id, bool& value);
// The index of the checked button of the radio group starting at firstId; -1 for none.
void DDX_Radio(CDataExchange* dx, unsigned firstId, int& value);
// Range checks, after the DDX_Text of the same value; only when saving.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned min, unsigned max);

// The client size of a template in pixels, as its dialog or form is made; (0, 0) without it.
CSize AfxTemplateSize(unsigned templateId);

class CDialog : public CWnd {
 public:
  explicit CDialog(unsigned templateId = 0, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog until EndDialog; its result, -1 when the template is missing.
  virtual int DoModal();
  // A modeless dialog, shown; false when the template is missing or OnCreate refused.
  bool Create(unsigned templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  // In its modal loop and not yet ended.
  bool IsOpen() const { return loop_ != nullptr && !ended_; }

  // Default: loads the controls (UpdateData(false)).
  virtual bool OnInitDialog();
  // Default: saves the controls and, when they pass, ends with IDOK.
  virtual void OnOK();
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void OnClose() override { OnCancel(); }
  // Default: the help context of the control asked (HELPINFO::dwContextId), else that of the
  // template (HID_BASE_RESOURCE + id).
  bool OnHelpInfo(HELPINFO* info) override;
  unsigned OnHelpHitTest(CPoint) override;
  bool OnNotify(AfxNotify& n) override;  // the buttons IDOK and IDCANCEL

  unsigned GetTemplateId() const { return templateId_; }
  CMenu* GetMenu() const override;
  QWidget* ClientWidget() const override;

 protected:
  // The dialog's widget (a child of parentWidget for property pages), its controls, OnCreate,
  // the first size and OnInitDialog.
  bool BuildWindow(QWidget* parentWidget, bool child);

 private:
  unsigned templateId_;
  CWnd* parent_;
  std::unique_ptr<CMenu> menu_;
  QWidget* body_ = nullptr;
  QEventLoop* loop_ = nullptr;
  int result_ = IDCANCEL;
  bool ended_ = false;
};

// A page of a property sheet; its window is made when the page is first shown.
class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(unsigned templateId) : CDialog(templateId) {}
  virtual bool OnSetActive() { return true; }
  // Leaving the page (to another page or with OK); false keeps it. Default: UpdateData(true).
  virtual bool OnKillActive() { return UpdateData(true); }
  // The sheet's OK, for every page that was shown, after the active page agreed to leave.
  void OnOK() override {}
  void OnCancel() override {}
  // Help requests go on to the sheet.
  bool OnHelpInfo(HELPINFO*) override { return false; }
  std::string GetCaption() const;

 private:
  friend class CPropertySheet;
  bool MakePage(QWidget* parent) { return BuildWindow(parent, true); }
};

class CPropertySheet : public CWnd {
 public:
  // The caption of a string id is its text before the first line break (a command's prompt).
  CPropertySheet(unsigned captionId, CWnd* parent = nullptr, int selectPage = 0);
  CPropertySheet(const std::string& caption, CWnd* parent = nullptr, int selectPage = 0);
  void AddPage(CPropertyPage* page);  // not owned
  int GetPageCount() const { return int(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return active_; }
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  // Leaves the active page (false when it refuses) and shows another.
  bool SetActivePage(int index);
  // IDOK or IDCANCEL.
  int DoModal();
  void EndDialog(int result);
  bool IsOpen() const { return loop_ != nullptr && !ended_; }
  // Default: the help context of the control asked, else the active page's help.
  bool OnHelpInfo(HELPINFO* info) override;
  void OnClose() override { OnCancelButton(); }

 private:
  void OnOkButton();
  void OnCancelButton();
  bool Activate(int index);

  unsigned captionId_ = 0;
  std::string caption_;
  CWnd* parent_;
  int start_;
  std::vector<CPropertyPage*> pages_;
  std::vector<bool> made_;
  int active_ = -1;
  class QTabWidget* tabs_ = nullptr;
  QEventLoop* loop_ = nullptr;
  int result_ = IDCANCEL;
  bool ended_ = false;
};
