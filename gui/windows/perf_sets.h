// The set tables of the performance set-up: the named entries that the performance analysis
// sorts a trace's transactions by. An id set names bus users by numbers (masters by their
// arbitration pins, requesters by bus, device and function); a range set names address
// ranges with the class of bus commands they answer (targets, completers). Each row is one
// card setting, its fields joined by commas; every edit is read, changed and written whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gui/widgets/gridsource.h"
#include "gui/windows/perf_settings.h"

// ---- id sets ----

struct IdSetColumn {
  const char* title;
  uint32_t maximum;  // the minimum is 0
  int base;          // how the cell shows and takes the number; the setting keeps it decimal
};

struct IdSetFamily {
  const char* keyFormat;    // the setting of row %d
  const char* nameFormat;   // default name and row title of row %d
  const char* cornerTitle;  // of the title cell
  const char* nameTitle;    // of column 1
  short nameLength;
  std::span<const IdSetColumn> numbers;  // columns 2 and on
};

struct IdSetEntry {
  std::string name;
  std::vector<int> numbers;
};

class IdSetSource : public GridSource {
 public:
  static constexpr int kRows = kSetRows;
  // resultsCurrent, when given, is cleared by every cell change.
  IdSetSource(const IdSetFamily& family, bool* resultsCurrent);

  // Row n's entry; an unset or unreadable setting gives the defaults.
  IdSetEntry Read(int row) const;
  void Write(int row, const IdSetEntry& entry) const;

  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void GetRange(int row, int column, GridRange& range) override;
  void GetRangeValue(int row, int column, uint32_t& value) override;
  void SetParams(int row, int column, GridTextChange& change) override;
  void SetRangeValue(int row, int column, uint32_t value) override;
  void CellChanged(int row, int column) override;

 private:
  const IdSetFamily& family_;
  bool* resultsCurrent_;
};

// PerfSetup.MasterSet.Master%d: name, GNT# pin, REQ# pin.
class MasterSetSource : public IdSetSource {
 public:
  static const IdSetFamily kFamily;
  explicit MasterSetSource(bool* resultsCurrent) : IdSetSource(kFamily, resultsCurrent) {}
};

// PerfSetup.RequesterSet.Requester%d: name, bus, device, function.
class RequesterSetSource : public IdSetSource {
 public:
  static const IdSetFamily kFamily;
  RequesterSetSource() : IdSetSource(kFamily, nullptr) {}
};

// ---- range sets ----

struct RangeSetFamily {
  const char* keyFormat;
  const char* nameFormat;
  const char* cornerTitle;
  const char* nameTitle;
};

struct RangeSetEntry {
  std::string name;
  uint64_t base = 0;
  uint64_t size = 0;
  int commandClass = 0;  // 0 none, 1 I/O, 2 memory, 3 any
};

class RangeSetSource : public GridSource {
 public:
  static constexpr int kRows = kSetRows;
  // wide: base and size are 64-bit text cells, else 32-bit number cells.
  RangeSetSource(const RangeSetFamily& family, bool wide, bool* resultsCurrent);

  RangeSetEntry Read(int row) const;
  void Write(int row, const RangeSetEntry& entry) const;
  // Whether row's entry may become proposed: no other row of a conflicting command class
  // overlaps its range. A conflict is shown and gives false.
  bool CheckOverlap(int row, const RangeSetEntry& proposed) const;

  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void GetRange(int row, int column, GridRange& range) override;
  void GetRangeValue(int row, int column, uint32_t& value) override;
  void GetListChoices(int row, int column, GridChoices& choices) override;
  void GetListValue(int row, int column, GridChoiceValue& value) override;
  void SetParams(int row, int column, GridTextChange& change) override;
  void SetRangeValue(int row, int column, uint32_t value) override;
  void SetListValue(int row, int column, const GridChoiceValue& value) override;
  void CellChanged(int row, int column) override;

 private:
  // Writes proposed when it passes the overlap check; else the cell shows the stored value.
  bool Propose(int row, int column, const RangeSetEntry& proposed);

  const RangeSetFamily& family_;
  bool wide_;
  bool* resultsCurrent_;
};

// PerfSetup.TargetSet.Target%d; wide on cards with hardware meta flag 0.
class TargetSetSource : public RangeSetSource {
 public:
  static const RangeSetFamily kFamily;
  TargetSetSource(bool* resultsCurrent, bool wide)
      : RangeSetSource(kFamily, wide, resultsCurrent) {}
};

// PerfSetup.CompleterSet.Completer%d, always wide.
class CompleterSetSource : public RangeSetSource {
 public:
  static const RangeSetFamily kFamily;
  CompleterSetSource() : RangeSetSource(kFamily, true, nullptr) {}
};
