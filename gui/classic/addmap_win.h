// The classic address map window: the decoder window of cards without the target decoder set.
// A fixed 9 x 5 table of the configuration decoder, three base address registers and the
// expansion ROM, read and written straight in the session's configuration-space image, which
// it keeps PCI compliant.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndwin.h"

class Grid;

// Every BAR of the image (0, 1, 2) is compliant.
bool IsConfigSpacePciCompliant();

class DecoderTableSource : public GridSource {
 public:
  static constexpr int kRows = 5, kColumns = 9;
  enum Row { kConfig = 1, kBar0, kBar1, kBar2, kRom };
  enum Column {
    kEnable = 1,
    kSpace,
    kPrefetch,
    kBusBase,
    kBusSize,
    kSpeed,
    kResource,
    kBase,
    kSize
  };

  // The shown text of a cell (a choice cell: its entry; a bool: "False" or "True").
  std::string Text(int row, int column);
  // An edit of a choice or bool cell by its entry text.
  void Edit(int row, int column, const std::string& entry);

  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 3; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetListChoices(int row, int column, GridChoices& choices) override;
  void GetParams(int row, int column, GridParams& params) override;
  void GetListValue(int row, int column, GridChoiceValue& value) override;
  void GetBoolValue(int row, int column, GridChoiceValue& value) override;
  void SetListValue(int row, int column, const GridChoiceValue& value) override;
  void SetBoolValue(int row, int column, const GridChoiceValue& value) override;
  void CellChanged(int row, int column) override;

 private:
  // The choices of a choice cell; null for other cells.
  const char* Choices(int row, int column);
  std::optional<bool> Enabled(int row);  // nothing when the register cannot be read
  void WriteRegister(int row, uint32_t exponent, int type, bool prefetchable);
};

class AddmapWinAddMap : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuUpload = 101, kMenuDownload = 102 };
  static constexpr StandardMenu kMenu{.close = 103, .about = 123, .mode = 111};
  static constexpr const char* kFullName = "addmap.WinAddMap";
  // The opening for the decoder handle: the first upload, then the window on a compliant image
  // (or after the user chose the defaults); null when the user declined.
  static AddmapWinAddMap* Open();
  ~AddmapWinAddMap() override;

  DecoderTableSource& Source() { return source_; }
  void UpdateEnabling();
  void UpdateStatus();
  void ReloadCells();
  void Upload();
  void Download();
  void Reset();

 private:
  AddmapWinAddMap();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  bool AskOnClose();
  void Leds(bool green, bool red);

  DecoderTableSource source_;
  std::unique_ptr<Grid> grid_;
};
