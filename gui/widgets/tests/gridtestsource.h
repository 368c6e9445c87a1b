// A table source for the grid tests: cells described per position, every hand-back logged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/widgets/grid.h"
#include "gui/widgets/gridhost.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwin.h"

struct TestCell {
  int kind = 1;
  GridParams params;
  GridRange range;
  uint32_t rangeValue = 0;
  GridNumberFormat format{16, 16};
  GridNumberValue number;
  GridMaskValue mask;
  std::optional<GridChoices> choices;  // nullopt: the source leaves the record as preset
  GridChoiceValue choice;
  GridChoiceInfo info;
  std::optional<std::string> multi;
};

class TestSource : public GridSource {
 public:
  int rows = 20;
  int cols = 6;
  int mode = 0;
  // Cells not listed are text cells showing "r<row>c<col>".
  std::map<std::pair<int, int>, TestCell> cells;
  std::vector<std::string> log;  // Set..., CellChanged, SelectionChanged with their arguments
  std::function<void(int, int)> onChanged;  // runs inside CellChanged

  TestCell& At(int row, int col) { return cells[{row, col}]; }

  void GetSize(int& r, int& c) override;
  void GetSelectionMode(int& m) override { m = mode; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int col, int& kind) override;
  void GetMultiChoiceInfo(int row, int col, GridChoiceInfo& info) override;
  void GetListChoices(int row, int col, GridChoices& choices) override;
  void GetBoolChoices(int row, int col, GridChoices& choices) override;
  void GetNumberFormat(int row, int col, GridNumberFormat& format) override;
  void GetMaskFormat(int row, int col, GridNumberFormat& format) override;
  void GetRange(int row, int col, GridRange& range) override;
  void GetParams(int row, int col, GridParams& params) override;
  void GetMultiChoiceValue(int row, int col, std::optional<std::string>& value) override;
  void GetListValue(int row, int col, GridChoiceValue& value) override;
  void GetBoolValue(int row, int col, GridChoiceValue& value) override;
  void GetNumberValue(int row, int col, GridNumberValue& value) override;
  void GetMaskValue(int row, int col, GridMaskValue& value) override;
  void GetRangeValue(int row, int col, uint32_t& value) override;
  void SetMultiChoiceValue(int row, int col, const std::string& value) override;
  void SetListValue(int row, int col, const GridChoiceValue& value) override;
  void SetBoolValue(int row, int col, const GridChoiceValue& value) override;
  void SetNumberValue(int row, int col, const GridNumberValue& value) override;
  void SetMaskValue(int row, int col, const GridMaskValue& value) override;
  void SetRangeValue(int row, int col, uint32_t value) override;
  void SetParams(int row, int col, GridTextChange& change) override;
  void CellChanged(int row, int col) override;
  void SelectionChanged(int first, int last) override;

  // What a window that stores texts upper-cased sets: the grid reads the text back.
  bool upperCaseTexts = false;

 private:
  const TestCell* Find(int row, int col) const;
  std::string Pos(int row, int col) const;
  std::map<std::pair<int, int>, std::string> texts_;
};

inline std::string TestLayouts() { return GUIWIDGETS_TEST_LAYOUTS; }
inline std::string PngPath(const std::string& name) {
  return std::string(GUIWIDGETS_PNG_DIR) + "/" + name;
}

// A window "gridtest.Win" with a grid over a TestSource in "PanelGrid" (600 x 270). Beeps are
// counted; alerts are answered by the harness.
class GridFixture {
 public:
  explicit GridFixture(std::function<void(TestSource&)> setUp = {},
                       const GridOptions* options = nullptr);
  ~GridFixture();

  void Build(const GridOptions* options = nullptr);
  NDLBox* Box() const;
  NDSTEd* Editor() const;
  // The list box's box of a visible table cell (title row and column included).
  NDBox CellBox(int row, int col) const;
  void Click(int row, int col);
  void DragCells(const std::vector<std::pair<int, int>>& cells);
  // A key to the widget that has the grid's keys: the line editor while it edits.
  void Key(int qtKey, bool shift = false);
  void TypeInEditor(const std::string& text);
  std::string Display(int row, int col) const;

  ndtest::Harness h{TestLayouts()};
  TestSource source;
  NDWin* win = nullptr;
  std::unique_ptr<Grid> grid;
  int beeps = 0;

  static constexpr const char* kBox = "PanelGridGrid";
  static constexpr const char* kEditor = "PanelGridGridEdit";
};
