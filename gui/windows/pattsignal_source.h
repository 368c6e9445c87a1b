// The signals of one pattern editor and the value each holds: the editor's table (a grid
// source of two columns, "Signal" and "Value") and the conversion between a stored pattern text
// and the values, and from the values to the pattern and display texts.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gui/shell/card_session.h"
#include "gui/widgets/gridsource.h"
#include "gui/windows/pattern_text.h"

// What differs between the card families' signal models.
struct PatternSignalModel {
  // Bus signals (type 2) and their default value; one that holds its default adds no term.
  std::span<const std::pair<const char*, const char*>> busDefaults;
  // Between several values of a signal in choice cells and display texts.
  const char* choiceSeparator;
  // The pattern kind whose one-bit signals are OR-ed ('|', " || "); -1: none.
  long orKind;
  // Whether opening writes the signal table to the error stream.
  bool listSignals;
};

// The classic card's model: "||", no OR-ed kind.
extern const PatternSignalModel kClassicSignalModel;

struct PatternTexts {
  std::string pattern;
  std::string display;
};

class PattSignalSource : public GridSource {
 public:
  static constexpr const char* kDontCare = "DONT CARE";

  // Signals of the pattern kind; every value at its default.
  PattSignalSource(const PatternSignalModel& model, long kind, std::vector<SignalRow> rows);

  const std::string& Value(size_t i) const { return values_[i]; }

  void SetDefaults();
  // The values of a stored pattern text ("1" or "" leave the defaults); warnings of terms that
  // cannot be read go to warn.
  void ParsePattern(const std::string& text, const PatternWarning& warn);
  PatternTexts BuildPattern() const;
  // A chosen text without "DONT CARE" beside other values.
  void SetChoiceText(size_t i, std::string text);

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void GetMultiChoiceInfo(int row, int column, GridChoiceInfo& info) override;
  void GetMultiChoiceValue(int row, int column, std::optional<std::string>& value) override;
  void SetMultiChoiceValue(int row, int column, const std::string& value) override;
  void GetMaskFormat(int row, int column, GridNumberFormat& format) override;
  void GetMaskValue(int row, int column, GridMaskValue& value) override;
  void SetMaskValue(int row, int column, const GridMaskValue& value) override;

 private:
  // The value names of a signal; one-bit signals without names offer x, 0 and 1.
  std::vector<std::string> Choices(size_t i) const;
  // A number naming a value of signal i becomes that name.
  std::string IndexToValueName(size_t i, const std::string& value) const;
  const char* BusDefault(const std::string& name) const;
  void Reload(int row);

  const PatternSignalModel& model_;
  long kind_;
  std::vector<SignalRow> signals_;
  std::vector<std::string> values_;
};
