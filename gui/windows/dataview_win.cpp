/*
 * Runs a modal dialog that edits the caller's DataViewParams in place through a reference. The
 * Init notification loads the parameters into the widgets. After that the radio buttons and the
 * two boxes change widgets alone, and the parameters change when OK or Apply calls StoreParams.
 * PCI view and data view share the width boxes, so switching between them carries the width over.
 * Widths are in bytes, and a data row holds at most 8 of them.
 */
#include "gui/windows/dataview_win.h"

#include "gui/shell/appframe.h"
#include "gui/windows/dataedit_win.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// One table fills both boxes, so id is a width in bytes in one and a number of items per row in
// the other.
struct Choice {
  int id;
  const char* width;  // of CBoxViewWidth
};
constexpr Choice kChoices[] = {
    {1, "Byte (8 bit)"}, {2, "Word (16 bit)"}, {4, "DWord (32 bit)"}, {8, "QWord (64 bit)"}};

// Enabled in PCI view, and in data view.
constexpr const char* kPciControls[] = {"PanelPci32Or64", "lblPciSeparatorNotice"};
constexpr const char* kDataControls[] = {"PanelEndianess", "lblViewWidth",    "CBoxViewWidth",
                                         "lblDataWidth",   "CBoxItemsPerRow", "lblDelimiterNotice"};

}  // namespace

int DataviewWinDataView::Run(DataeditWinDataEdit* editor, DataViewParams& params,
                             const char* pciViewTip) {
  auto* w = new DataviewWinDataView(editor, params, pciViewTip);
  w->Init();
  AppFrame::PlaceWin(w);
  // OK returns the window itself and Cancel returns null, so a non-null result means that params
  // has been filled in. The pointer is just compared, never used after Terminate.
  void* result = w->ModalProcess();
  w->Terminate();
  return result != nullptr;
}

DataviewWinDataView::DataviewWinDataView(DataeditWinDataEdit* editor, DataViewParams& params,
                                         const char* pciViewTip)
    : NDWin("dataview", "WinDataView", nullptr),
      editor_(editor),
      params_(params),
      pciViewTip_(pciViewTip) {
  for (const Choice& c : kChoices) {
    Box("CBoxViewWidth")->AddElement(c.width, c.id);
    Box("CBoxItemsPerRow")->AddElement(std::to_string(c.id), c.id);
  }
  SetWgtNfyHandler(this, NDNfy::Init, &DataviewWinDataView::OnInit);
  // Closing the window ends the modal loop with null, just as Cancel does, so Run returns 0.
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("RButPciView"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnPciView(); });
  SetWgtNfyHandler(GetNamedWgt("RButDataView"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnDataView(); });
  // The PCI width buttons also set the width boxes, which are disabled in this mode, so that a
  // later switch to data view starts from the same width.
  SetWgtNfyHandler(GetNamedWgt("RButPci32"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SetTypes(4); });
  SetWgtNfyHandler(GetNamedWgt("RButPci64"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SetTypes(8); });
  SetWgtNfyHandler(GetNamedWgt("CBoxViewWidth"), NDNfy::Choice,
                   [this](NDWgt*, NDEvent*) { FitWidths(true); });
  SetWgtNfyHandler(GetNamedWgt("CBoxItemsPerRow"), NDNfy::Choice,
                   [this](NDWgt*, NDEvent*) { FitWidths(false); });
  SetWgtNfyHandler(GetNamedWgt("PButOk"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    StoreParams();
    ModalReturn(this);
  });
  // Apply writes into the caller's parameters before handing them to the editor, so a Cancel that
  // follows does not take those values back.
  SetWgtNfyHandler(GetNamedWgt("PButApply"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    StoreParams();
    editor_->ApplyViewParams(params_);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

// The cast is unchecked: name must belong to a button of the layout. Box has the same rule for
// combo boxes.
NDButton* DataviewWinDataView::Button(const char* name) const {
  return static_cast<NDButton*>(GetNamedWgt(name));
}

NDCBox* DataviewWinDataView::Box(const char* name) const {
  return static_cast<NDCBox*>(GetNamedWgt(name));
}

void DataviewWinDataView::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  GetNamedWgt("RButPciView")->SetHelpStr(pciViewTip_);
  GetNamedWgt("RButDataView")->SetHelpStr("View data as bytes, words etc. (64 bits/row max)");
  GetNamedWgt("CBoxViewWidth")->SetHelpStr("Select a data type");
  GetNamedWgt("CBoxItemsPerRow")->SetHelpStr("How many of the selected data types per row?");
  LoadParams();
}

void DataviewWinDataView::LoadParams() {
  if (params_.IsPciView) {
    Button("RButPciView")->SetValue(true);
    // Any other width selects neither button here; OnPciView then falls back to 32 bits.
    if (params_.DataWidth == 4 || params_.DataWidth == 8) {
      Button(params_.DataWidth == 4 ? "RButPci32" : "RButPci64")->SetValue(true);
      SetTypes(params_.DataWidth);
    }
    // With both byte order buttons off, OnDataView can tell that no order has been chosen yet and
    // takes it from the parameters.
    Button("RButBigEndian")->SetValue(false);
    Button("RButLittleEndian")->SetValue(false);
    OnPciView();
    return;
  }
  Button("RButDataView")->SetValue(true);
  Button("RButLittleEndian")->SetValue(params_.IsLittleEndian);
  Button("RButBigEndian")->SetValue(!params_.IsLittleEndian);
  Box("CBoxViewWidth")->SetCurrentId(params_.ViewWidth);
  // DataWidth is the whole row in bytes: a DataWidth of 8 with a ViewWidth of 2 shows 4 items.
  // ViewWidth must not be zero here.
  Box("CBoxItemsPerRow")->SetCurrentId(params_.DataWidth / params_.ViewWidth);
  OnDataView();
}

// Reads the mode back from the radio button, so the button has to be set before this is called.
void DataviewWinDataView::EnableForMode() {
  const bool pci = Button("RButPciView")->QueryValue();
  for (const char* name : kPciControls) GetNamedWgt(name)->SetEnabled(pci);
  for (const char* name : kDataControls) GetNamedWgt(name)->SetEnabled(!pci);
}

void DataviewWinDataView::OnPciView() {
  EnableForMode();
  // A width that is already selected is kept; the 32 bit default applies when neither button is
  // on.
  if (!Button("RButPci32")->QueryValue() && !Button("RButPci64")->QueryValue()) {
    Button("RButPci32")->SetValue(true);
    SetTypes(4);
  }
}

void DataviewWinDataView::OnDataView() {
  EnableForMode();
  // This holds after a start in PCI view, where LoadParams cleared both buttons. An order the user
  // has already picked survives switching back and forth.
  if (!Button("RButBigEndian")->QueryValue() && !Button("RButLittleEndian")->QueryValue()) {
    Button("RButLittleEndian")->SetValue(params_.IsLittleEndian);
    Button("RButBigEndian")->SetValue(!params_.IsLittleEndian);
  }
}

void DataviewWinDataView::SetTypes(int width) {
  Box("CBoxViewWidth")->SetCurrentId(width);
  Box("CBoxItemsPerRow")->SetCurrentId(1);
}

// Keeps a row within 8 bytes by changing the box the user did not touch. With 4 items per row,
// choosing a 4 byte width gives 16, so the items drop to 8 / 4 = 2. The ids are 1, 2, 4 and 8, so
// the quotient is again an entry of the other box.
void DataviewWinDataView::FitWidths(bool viewWidthChanged) {
  const int view = Box("CBoxViewWidth")->QueryCurrentId();
  const int items = Box("CBoxItemsPerRow")->QueryCurrentId();
  // An id of zero or below counts as no selection, which also keeps the divisions below from
  // dividing by zero.
  if (view <= 0 || items <= 0 || view * items <= 8) return;
  if (viewWidthChanged)
    Box("CBoxItemsPerRow")->SetCurrentId(8 / view);
  else
    Box("CBoxViewWidth")->SetCurrentId(8 / items);
}

void DataviewWinDataView::StoreParams() {
  if (Button("RButPciView")->QueryValue()) {
    params_.IsPciView = 1;
    // PCI view always stores little endian and one item per row, whatever the disabled data
    // controls show.
    params_.IsLittleEndian = 1;
    params_.DataWidth = params_.ViewWidth = Button("RButPci64")->QueryValue() ? 8 : 4;
    return;
  }
  params_.IsPciView = 0;
  params_.IsLittleEndian = Button("RButLittleEndian")->QueryValue();
  const int view = Box("CBoxViewWidth")->QueryCurrentId();
  const int items = Box("CBoxItemsPerRow")->QueryCurrentId();
  // Without a selection the width falls back to 4 bytes and the row to one item. DataWidth is
  // computed from the stored ViewWidth, so it stays a multiple of it.
  params_.ViewWidth = static_cast<uint16_t>(view > 0 ? view : 4);
  params_.DataWidth = static_cast<uint16_t>(params_.ViewWidth * (items > 0 ? items : 1));
}
