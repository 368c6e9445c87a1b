// The data memory editor's grid source: one table row per DataWidth bytes of the card's data
// memory, read and written through the session's host copy of a window of that memory (the
// cache window), which moves along with the rows the grid asks for. Nothing here copies the
// whole memory unless the user loads or saves a memory file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/widgets/gridsource.h"
#include "gui/windows/dataedit_format.h"

// What one program's session needs of the editor.
struct DataEditPolicy {
  uint32_t cacheAlign = 4;  // the cache window starts on a multiple of it
};

class DataEditInterface : public GridSource {
 public:
  static constexpr uint32_t kCacheBytes = 256;

  // Reads the view parameters from the card settings and opens the first cache window.
  explicit DataEditInterface(const DataEditPolicy& policy);

  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 0; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void SetParams(int row, int column, GridTextChange& change) override;

  // Reads the start address from the settings (stored back when it had to change); shows a
  // message kept from the construction, now that a grid shows this source.
  void Attach();
  // 1 when the user went through with the memory-file operation (the grid is reloaded).
  int LoadFile();
  int SaveAs();
  // Bit 0: above the last row address (a message; the address becomes 0); bit 3: rounded
  // down to a multiple of DataWidth; 0: accepted as it is.
  int CheckAddress(uint32_t& address);
  void SaveParams();
  DataViewParams GetViewParams() const { return view_; }
  void ApplyViewParams(const DataViewParams& p);
  // The card's memory into the host copy; with reload an error is fatal, else the grid reloads.
  void Upload(bool reload);
  void FillPattern(bool reload, unsigned long task);

  uint32_t StartAddress() const { return start_; }
  void SetStartAddress(uint32_t address) { start_ = address; }
  uint32_t LastRowAddress() const { return lastRow_; }
  bool Broken() const { return broken_; }
  // The table row of an address, counted from 1.
  int RowOf(uint32_t address) const { return static_cast<int>(address / view_.DataWidth) + 1; }
  uint32_t AddressOf(int row) const { return view_.DataWidth * static_cast<uint32_t>(row - 1); }

 private:
  void SetPciView(int on) { view_.IsPciView = on; }
  void SetDataWidth(uint16_t width);
  // The memory size from the card, or nullopt (shown in the fatal form) when unknown.
  std::optional<uint32_t> MemorySize();
  int CacheAddress(uint32_t dword);
  // The whole memory becomes the cache window; 0 on a (fatal) error.
  int CacheAll();
  int SetRange(uint32_t start, uint32_t end);
  int ReadWord(uint32_t dword, DataWordBytes& bytes);
  int ReadDWord(uint32_t address, uint32_t& word);
  int WriteWord(uint32_t dword, const DataWordBytes& bytes);
  int WriteDWord(uint32_t address, uint32_t value);
  void Download();
  // 1 when the last command left no error, else shows it and gives 0.
  int CheckError(bool fatal);
  void Fatal(const std::string& text);
  void Message(const std::string& text);

  DataEditPolicy policy_;
  DataViewParams view_;
  uint32_t start_ = 0;
  uint32_t lastRow_ = 0;
  uint32_t cacheStart_ = 0;
  uint32_t cacheEnd_ = 0;  // the address of the window's last DWord
  bool cached_ = false;
  bool broken_ = false;
  std::string pending_;  // a message from before a grid showed this source
};
