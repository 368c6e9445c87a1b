// The data memory editor's view dialog: PCI bus order (32 or 64 bits) or typed items (width,
// items per row, byte order). Apply hands the parameters to the editor while it stays open.
#pragma once

#include "gui/windows/dataedit_format.h"
#include "platform/ndtk/ndwin.h"

class DataeditWinDataEdit;
class NDButton;
class NDCBox;

class DataviewWinDataView : public NDWin {
 public:
  static constexpr const char* kFullName = "dataview.WinDataView";
  // Nonzero after OK with params filled in, 0 after Cancel.
  static int Run(DataeditWinDataEdit* editor, DataViewParams& params, const char* pciViewTip);

 private:
  DataviewWinDataView(DataeditWinDataEdit* editor, DataViewParams& params, const char* pciViewTip);
  void OnInit(NDWgt*, NDEvent*);
  void LoadParams();
  void StoreParams();
  void EnableForMode();
  void SetTypes(int width);
  void FitWidths(bool viewWidthChanged);
  void OnPciView();
  void OnDataView();
  NDButton* Button(const char* name) const;
  NDCBox* Box(const char* name) const;

  DataeditWinDataEdit* editor_;
  DataViewParams& params_;
  const char* pciViewTip_;
};
