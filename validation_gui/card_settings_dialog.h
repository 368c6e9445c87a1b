// The property grid: a chosen group of one object's properties as Property and Value rows,
// edited as text and written back on OK. A card can have its permutation settings checked
// (Check Syntax); the verdict shows in the message dialog. The card form opens it for master
// and target settings, the test form for the extended options of the test's function.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/afx/afx.h"

class CTvkNodeRef;
class PropDefType;

class CCardSettingsDialog : public CDialog {
 public:
  // Flag bits of the property definitions the callers pass.
  static constexpr uint32_t kZqt = 0x10;
  static constexpr uint32_t kMaster = 0x20;
  static constexpr uint32_t kTarget = 0x40;
  static constexpr uint32_t kUnitGroups = 0x70;
  static constexpr uint32_t kTestProperty = 0x400000;
  static constexpr uint32_t kCardProperty = 0x800000;
  static constexpr uint32_t kExtendedOption = 0x80000000;
  static constexpr int kPropertyColumn = 0;
  static constexpr int kValueColumn = 1;

  CCardSettingsDialog(const CTvkNodeRef* node, uint32_t flagMask, uint32_t functionMask,
                      CWnd* parent);
  ~CCardSettingsDialog() override;

  bool OnInitDialog() override;
  // Writes the edited values; false when the library refused one (it was shown, the rows after
  // it are not written and it keeps its mark).
  bool ApplyGrid();
  void OnOK() override;
  void PostNcDestroy() override;

  CGridCtrl* Grid() const { return grid_.get(); }
  // Whether the grid gets a row: the object has a property of the masks.
  bool HasRows() const;

 private:
  // The definitions of the rows, in the library's order.
  std::vector<PropDefType*> Applicable() const;
  void FillGrid();
  void OnCheckSyntax();
  bool IsCard() const;

  std::unique_ptr<CGridCtrl> grid_;
  uint32_t flagMask_;
  uint32_t functionMask_;
  const CTvkNodeRef* node_;
};
