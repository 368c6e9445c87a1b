// The table of the target decoder window: one row per decoder of the card, one column per
// decoder property, each cell read from and written to the card settings. The program's source
// knows its decoders and properties; this part answers the grid from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/widgets/gridsource.h"

// What the table tells its window.
class TDecodeStatusSink {
 public:
  virtual ~TDecodeStatusSink() = default;
  virtual bool IsOffline() = 0;
  // After a rebuild: whether the settings match the card.
  virtual void ShowMatch(bool inSync) = 0;
  // 1: the table no longer matches the card (after an edit); 2: the rebuild failed.
  virtual void SetCheckResult(int result) = 0;
};

class TDecodeTableSource : public GridSource {
 public:
  static constexpr int kColumns = 11;

  // Asks the card for the decoders and their properties; the window rebuilds before every full
  // reload of its grid.
  virtual void Rebuild() = 0;
  virtual int Rows() const = 0;
  // The cell's text as the grid shows it; nullopt where it shows none.
  virtual std::optional<std::string> Get(int row, int column) = 0;
  // An edit of a cell; text as the grid's cell gives it (a list entry, a number in decimal).
  virtual void Set(int row, int column, const std::string& text) = 0;
  // The value list of a choice cell, entries separated by ";".
  virtual std::string Choices(int row, int column) = 0;
  // The title of row (column 0) or column (row 0).
  virtual std::string Title(int index, bool column) const = 0;
  // Whether a download leaves out what the system BIOS sets up; the window says so.
  virtual bool KeepsBiosProperties() const = 0;
  // The parts of text between the separators; an empty last part is dropped.
  static std::vector<std::string> Split(const std::string& text, char separator);

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 3; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetListChoices(int row, int column, GridChoices& choices) override;
  void GetBoolChoices(int row, int column, GridChoices& choices) override;
  void GetParams(int row, int column, GridParams& params) override;
  void GetListValue(int row, int column, GridChoiceValue& value) override;
  void GetRangeValue(int row, int column, uint32_t& value) override;
  void SetListValue(int row, int column, const GridChoiceValue& value) override;
  void SetBoolValue(int row, int column, const GridChoiceValue& value) override;
  void SetRangeValue(int row, int column, uint32_t value) override;

 protected:
  explicit TDecodeTableSource(TDecodeStatusSink& sink) : sink_(sink) {}

  TDecodeStatusSink& sink_;
};
