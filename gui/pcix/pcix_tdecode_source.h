// The table of vornx's target decoder window: one row per decoder that the card reports and one
// column per decoder property, each cell read from and written to the card settings through the
// decoder tasks of the card session. A memory base address register takes the row after it as
// the high half of a 64-bit pair.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/windows/tdecode_source.h"

// "Disabled", "Enabled", "4Kbyte", "2^45byte".
std::string SizeText(uint32_t exponent);
// The exponent of a size text ("64K" 16, "2^45" 45); 0 for "Disabled".
uint32_t SizeExponent(const std::string& text);

class PcixTDecodeSource : public TDecodeTableSource {
 public:
  static constexpr int kSizeColumn = 2, kSplitColumn = 11, kBaseAddrColumn = 10;
  // Cell states.
  enum : int {
    kEmpty = 0,
    kEditable = 1,
    kReadOnly = 2,  // a value the settings keep for the system BIOS
    kHighHalf = 3,
    kAbsent = 4,  // the decoder has no such property
    kOff = 5,
  };
  // Row types.
  enum : int { kLowHalf = 0, kHighHalfRow = 1, kPlain = 2, kUnseen = 4 };

  explicit PcixTDecodeSource(TDecodeStatusSink& sink) : TDecodeTableSource(sink) {}

  void Rebuild() override;
  int Rows() const override { return int(decoders_.size()); }
  int RowType(int row) const { return decoders_[row - 1].type; }
  int CellState(int row, int column) const { return decoders_[row - 1].state[column - 1]; }
  const std::string& Designation(int row) const { return decoders_[row - 1].designation; }
  // The respect-BIOS switch at the last rebuild.
  bool RespectsBios() const { return respectBios_; }
  bool KeepsBiosProperties() const override { return respectBios_; }
  // Always a text: "" where the grid shows nothing.
  std::optional<std::string> Get(int row, int column) override;
  void Set(int row, int column, const std::string& text) override;
  std::string Choices(int row, int column) override;
  std::string Title(int index, bool column) const override;

  void GetCellType(int row, int column, int& kind) override;
  void GetRange(int row, int column, GridRange& range) override;
  void GetBoolValue(int row, int column, GridChoiceValue& value) override;

 private:
  struct Decoder {
    std::string title, designation;
    int type = kUnseen;
    int state[kColumns];
  };
  // One decoder task; the answer, or nullopt after an error (shown by the grid).
  std::optional<std::string> Task(const char* task, const std::string& designation = "",
                                  const char* prop = nullptr, const std::string& value = "");
  bool IsBar(int row) const;
  // The row whose decoder a Split cell addresses: the first of its pair.
  int PairFirst(int row) const { return row - (row + 1) % 2; }
  void SetState(int row, int column, int state);
  void UpdateRow(int row, int editedColumn, bool redraw);
  void Redraw(int row, int column);
  // Minimum and maximum of a property of the row's decoder; 0 and 0 without them.
  void MinMax(int row, const char* prop, long* min, long* max);

  std::vector<Decoder> decoders_;
  bool respectBios_ = false;
};
