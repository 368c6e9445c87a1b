// The base of the program's resizable dialogs: registered controls follow the right and bottom
// edges, the dialog never gets smaller than its first size, and its placement is kept in the
// profile under the derived class's section, so it reopens where and as it was left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/afx.h"

class CTvkDialogSizer : public CDialog {
 public:
  // Anchor flags of AddControl.
  static constexpr unsigned kMoveRight = 1;
  static constexpr unsigned kMoveDown = 2;
  static constexpr unsigned kStretchRight = 4;  // wins over kMoveRight
  static constexpr unsigned kStretchDown = 8;   // wins over kMoveDown

  CTvkDialogSizer(unsigned templateId, CWnd* parent);

  // Registers a control (flags 0: nothing); called before the dialog window exists.
  void AddControl(unsigned id, unsigned flags);
  // After every resize that moved the controls.
  virtual void OnLayoutChanged() {}

  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

  CSize MinimumSize() const { return {minWidth_, minHeight_}; }

 protected:
  std::string m_section;  // the profile section; set by the derived class

 private:
  int minWidth_ = 0;
  int minHeight_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  bool sizing_ = false;
  std::vector<uint32_t> controls_;  // id in the low 16 bits, flags in the high 16 bits
};

// Moves each control of parent whose entry has flags by the size change (dx, dy): the control
// id in the low 16 bits of an entry, its anchor flags in the high 16 bits.
void MoveAnchoredControls(CWnd& parent, const std::vector<uint32_t>& entries, int dx, int dy);
