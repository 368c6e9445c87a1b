// The table of the classic target decoder window: the configuration decoder, the base address
// decoders and the expansion ROM decoder as rows, their properties as columns; each cell read
// from the card settings or the hardware, edited as a card setting, with dependent cells kept
// consistent. Which decoder has which property comes from the card's compare answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/windows/tdecode_source.h"

namespace classic {

// One "."-separated token of the card's compare answer: words separated by blanks or commas,
// the decoder's designation first, then the names of the properties it has.
struct DecoderToken {
  std::string designation;
  std::vector<std::string> properties;
  bool Has(const char* property) const;
};
DecoderToken ParseDecoderToken(const std::string& token);

class ClassicTDecodeSource : public TDecodeTableSource {
 public:
  enum Column {
    kEnable = 1,
    kSpeed,
    kResource,
    kResBase,
    kResSize,
    kBaseAddr,
    kSize,
    kLocation,
    kPrefetch,
    kBehavior,
    kDefault
  };
  enum State {
    kUnknown = 0,
    kEditable,
    kSettingReadOnly,
    kHardwareReadOnly,
    kHardware,
    kAbsent,
    kNotApplicable
  };
  enum RowType { kLowHalf = 1, kHighHalf = 2, kPlain = 3, kCustom = 4, kUnseen = 5 };

  explicit ClassicTDecodeSource(TDecodeStatusSink& sink) : TDecodeTableSource(sink) {}

  // "Disabled", "32 byte", "4Kbyte", "1Tbyte"; and back.
  static std::string SizeText(uint32_t exponent);
  static uint32_t SizeExponent(const std::string& text);

  // Reads the decoder counts and the card's compare answer.
  void Rebuild() override;
  bool FixedBits() const { return fixedBits_; }
  bool KeepsBiosProperties() const override { return !fixedBits_; }
  int Rows() const override { return int(rows_.size()); }
  int Type(int row) const { return rows_[row - 1].type; }
  int CellState(int row, int column) const { return rows_[row - 1].state[column - 1]; }
  std::string Designation(int row) const;
  std::string Title(int index, bool column) const override;
  // The cell's text; nullopt for a column without property and after a mismatch.
  std::optional<std::string> Get(int row, int column) override { return Get(row, column, nullptr); }
  // The same through that task suffix: "VRNPROP" the settings, "PROP" the hardware; null picks
  // by the cell's state.
  std::optional<std::string> Get(int row, int column, const char* source);
  void Set(int row, int column, const std::string& text) override;
  std::string Choices(int row, int column) override;
  // A settings value of the cell's property: "MinVal", "MaxVal" or "Default"; "empty" when the
  // query fails.
  std::string PropValue(int row, int column, const char* suffix);

  void GetCellType(int row, int column, int& kind) override;
  void GetRange(int row, int column, GridRange& range) override;
  void GetBoolValue(int row, int column, GridChoiceValue& value) override;
  void CellChanged(int row, int column) override;

 private:
  struct Row {
    int kind;
    int ordinal;  // 1 ..
    int type = kUnseen;
    int state[kColumns] = {};
  };
  int Count(int kind) const { return counts_[kind]; }
  std::string PropertyName(int row, int column) const;
  std::optional<std::string> PropRaw(int row, int column, const char* suffix);
  uint32_t PropNumber(int row, int column, const char* suffix);
  void SetState(int row, int column, int state);
  void AfterSet(int row, int column, const std::string& text);
  void ResetRow(int row);
  void Reload(int row, int column);

  std::vector<Row> rows_;
  int counts_[3] = {};
  bool fixedBits_ = false;
};

}  // namespace classic
