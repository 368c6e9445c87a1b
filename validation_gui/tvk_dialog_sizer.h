// The base of the program's resizable dialogs: registered controls follow the right and bottom
// edges, the dialog never gets smaller than its first size, and its placement is kept in the
// profile under the derived class's section, so it reopens where and as it was left.
#pragma once

#include <string>

#include "platform/afx/afx.h"
#include "validation_gui/anchor_layout.h"

class CTvkDialogSizer : public CDialog {
 public:
  static constexpr unsigned kMoveRight = CAnchorLayout::kMoveRight;
  static constexpr unsigned kMoveDown = CAnchorLayout::kMoveDown;
  static constexpr unsigned kStretchRight = CAnchorLayout::kStretchRight;
  static constexpr unsigned kStretchDown = CAnchorLayout::kStretchDown;

  CTvkDialogSizer(unsigned templateId, CWnd* parent);

  // Registers a control (flags 0: nothing); called before the dialog window exists.
  void AddControl(unsigned id, unsigned flags) { layout_.Add(id, flags); }
  // After every resize that moved the controls.
  virtual void OnLayoutChanged() {}

  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

  CSize MinimumSize() const { return layout_.Minimum(); }

 protected:
  std::string m_section;  // the profile section; set by the derived class

 private:
  CAnchorLayout layout_;
};
