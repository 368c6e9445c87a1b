/*
 * Feeds a grid from the card's data memory by sending text commands through TheFrame and checking
 * CmdError after them. A cell read goes from GetParams through ReadWord to CacheAddress, which
 * moves the cache window when the row lies outside it; an edit reads the row's DWords, changes
 * their bytes and writes them back. A fatal error sets broken_, which stays set and stops further
 * cell access. Messages raised before a grid is attached wait in pending_ until Attach shows them.
 */
#include "gui/windows/dataedit_source.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/card_props.h"

namespace {

// SaveParams spells the start and width keys out again inside its commands, so a renamed key must
// change in both places.
constexpr const char* kRangeStartKey = "DataEdit.Range.Start";
constexpr const char* kDataWidthKey = "DataEdit.Params.DataWidth";
constexpr const char* kViewWidthKey = "DataEdit.Params.ViewWidth";
constexpr const char* kPciViewKey = "DataEdit.Params.IsPciView";
constexpr const char* kLittleEndianKey = "DataEdit.Params.IsLittleEndian";
constexpr const char* kFatalTail =
    "\n\nData Editor cannot operate with this type of error.\nPlease close the editor window, "
    "correct the problem and try again";
constexpr const char* kNoMemorySize = "ERROR: The card did not tell the size of its data memory.";
constexpr const char* kLoadQuestion =
    "This will load a file DIRECTLY into the card,  REPLACING ALL of the current data in "
    "memory.\n\n Is this what you wish to do ?";
constexpr const char* kSaveQuestion =
    "This will save the entire memory contents to file.  You may download a file of this type "
    "directly to the card at a later date.\n\nIs this what you wish to do ?";
constexpr const char* kMemPattern = "*.mem";
constexpr const char* kMemLabel = "Memory Files (*.mem)";
// Task 0 copies card memory into the host copy and task 1 copies it back to the card.
constexpr int kReadTask = 0, kWriteTask = 1;

// A whole decimal or hex text as a number; nullopt otherwise.
std::optional<uint32_t> Number(const std::string& text, int base) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value, base);
  // The end check refuses trailing characters such as the blank in "12 ", and a value beyond 32
  // bits fails through ec.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// A stored width; 4 when it is not set, 0 (no width) when it is not a small number.
uint16_t StoredWidth(const char* key) {
  const uint32_t width = Number(ReadVrnProp(key), 10).value_or(4);
  // The limit is tested before narrowing; otherwise a stored 65540 would be cut to 4 and pass as a
  // valid width.
  return static_cast<uint16_t>(width <= 8 ? width : 0);
}

uint32_t Word(const DataWordBytes& b, int at) {
  // The lowest byte goes to the lowest bits: 78 56 34 12 becomes 0x12345678. The cast keeps the
  // top byte from being shifted into the sign bit of an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void PutWord(DataWordBytes& b, int at, uint32_t w) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(w >> (8 * k));
}

}  // namespace

DataEditInterface::DataEditInterface(const DataEditPolicy& policy) : policy_(policy) {
  DataViewParams p;
  p.DataWidth = StoredWidth(kDataWidthKey);
  p.ViewWidth = StoredWidth(kViewWidthKey);
  // A stored pair that no view has falls back to DWords.
  if (!ValidViewParams(p)) p.DataWidth = p.ViewWidth = 4;
  view_.ViewWidth = p.ViewWidth;
  // This asks the card for its memory size and can set broken_, which is tested before the first
  // window is opened.
  SetDataWidth(p.DataWidth);
  SetPciView(TheFrame->GetVrnPropBool(kPciViewKey, 0));
  view_.IsLittleEndian = TheFrame->GetVrnPropBool(kLittleEndianKey, 1);
  if (broken_) return;
  // lastRow_ + DataWidth - 4 is the address of the last DWord, so a small memory gets a window
  // that ends with it.
  if (!SetRange(0, std::min(kCacheBytes, lastRow_ + view_.DataWidth - 4))) return;
  TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kReadTask);
  CheckError(true);
}

void DataEditInterface::GetSize(int& rows, int& columns) {
  // Rows count from 1: 1024 bytes at width 4 have their last row at 1020, which is row 256.
  rows = RowOf(lastRow_);
  columns = 2;
}

void DataEditInterface::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (columnTitle) {
    if (index == 1)
      text = "Address";
    else if (index == 2)
      text = DataColumnTitle(view_);
    else
      text = "";
    return;
  }
  text = index == 0 ? std::string() : AddressText(AddressOf(index), false, true);
}

void DataEditInterface::GetCellType(int, int column, int& kind) {
  if (column == 1) kind = 0;
  if (column == 2) kind = 1;
}

void DataEditInterface::GetParams(int row, int column, GridParams& params) {
  std::string text = "-";
  const uint32_t a = AddressOf(row);
  if (column == 1) {
    text = AddressText(a, false, true);
  } else if (!broken_) {
    DataWordBytes bytes{};
    // Rows narrower than a DWord share one. At width 1, row 8 is address 7, so the DWord at 4 is
    // read and its byte 3 shown. When the read fails the cell keeps "-".
    if (ReadWord(a & ~3u, bytes)) text = DataCellText(bytes, a, view_);
  }
  // The length must be taken before the text is moved away.
  params.maxLength = static_cast<short>(text.size());
  params.text = std::move(text);
}

void DataEditInterface::SetParams(int row, int column, GridTextChange& change) {
  // Set ahead of the early return, so a refused edit asks for a reread as well.
  change.reread = 1;
  if (column != 2 || broken_) return;
  const uint32_t a = AddressOf(row);
  DataWordBytes bytes{};
  // The row's DWords are read first because a narrow row replaces only some of their bytes. A text
  // that does not parse stops the chain before anything is written.
  const bool ok = ReadWord(a & ~3u, bytes) && ParseDataCell(change.text, a, view_, bytes) &&
                  WriteWord(a & ~3u, bytes);
  if (!ok) Message("Invalid input at address " + AddressText(a, false, true) + " [ignored]");
}

void DataEditInterface::Attach() {
  uint32_t start = Number(ReadVrnProp(kRangeStartKey), 10).value_or(0);
  // A stored start may no longer fit the memory or the row width, so it is corrected here and
  // saved back only if it changed.
  const bool changed = CheckAddress(start) != 0;
  start_ = start;
  if (changed) SaveParams();
  if (!pending_.empty()) DeferMessage(std::exchange(pending_, {}), "OK", false);
}

int DataEditInterface::CheckAddress(uint32_t& address) {
  // The range test comes first, so rounding down works on an address already in range. At width 8,
  // address 20 becomes 16 and the result is 8.
  if (address > lastRow_) {
    Message("Incorrect Value:\nThe address must be in range\n0 to " +
            AddressText(lastRow_, false, false) + "\nDefault value will be set.");
    address = 0;
    return 1;
  }
  if (address % view_.DataWidth) {
    address -= address % view_.DataWidth;
    return 8;
  }
  return 0;
}

void DataEditInterface::SaveParams() {
  TheFrame->Send(0, "SetVrnProp(property=\"DataEdit.Range.Start\",value=\"%lu\")", start_);
  TheFrame->Send(0, "SetVrnProp(property=\"DataEdit.Params.DataWidth\",value=\"%u\")",
                 view_.DataWidth);
  TheFrame->Send(0, "SetVrnProp(property=\"DataEdit.Params.ViewWidth\",value=\"%u\")",
                 view_.ViewWidth);
  TheFrame->SetVrnPropBool(kPciViewKey, view_.IsPciView);
  TheFrame->SetVrnPropBool(kLittleEndianKey, view_.IsLittleEndian);
}

void DataEditInterface::ApplyViewParams(const DataViewParams& p) {
  // An invalid pair is dropped whole, before any member changes.
  if (!ValidViewParams(p)) return;
  SetPciView(p.IsPciView);
  view_.IsLittleEndian = p.IsLittleEndian;
  view_.ViewWidth = p.ViewWidth;
  // Must run before the start address is adjusted, because it recomputes lastRow_, the upper limit
  // used there. A start of 20 becomes 16 at a new width of 8.
  SetDataWidth(p.DataWidth);
  // The top row stays a row of the new width.
  start_ = std::min(start_ - start_ % p.DataWidth, lastRow_);
}

void DataEditInterface::SetDataWidth(uint16_t width) {
  view_.DataWidth = width;
  const auto size = MemorySize();
  // With 1024 bytes and width 8 the last row starts at 1016. An unknown size leaves 0.
  lastRow_ = size ? *size - width : 0;
}

// A size that no row fits, or whose rows no table can count, counts as unknown: the last row
// address is never computed below 0.
std::optional<uint32_t> DataEditInterface::MemorySize() {
  TheFrame->SendCommand("GetDataMemSize()");
  if (CmdError) {
    Fatal(CmdError);
    return std::nullopt;
  }
  const auto size = Number(CmdAnswer ? CmdAnswer : "", 10);
  // A multiple of 8 lets rows of any valid width end exactly at the end of memory.
  if (!size || *size < 8 || *size % 8 || *size > uint32_t{INT32_MAX}) {
    Fatal(kNoMemorySize);
    return std::nullopt;
  }
  return size;
}

int DataEditInterface::SetRange(uint32_t start, uint32_t end) {
  TheFrame->Send(0, "set_data_range(start=%lu,end=%lu)", start, end);
  // The window is recorded only after the command succeeded. No data is transferred here; callers
  // start the transfer themselves.
  if (!CheckError(true)) return 0;
  cacheStart_ = start;
  cacheEnd_ = end;
  cached_ = true;
  return 1;
}

int DataEditInterface::CacheAddress(uint32_t dword) {
  if (broken_) return 0;
  // An eight-byte row needs its second DWord inside the window too; cacheEnd_ is inclusive.
  const uint32_t last = view_.DataWidth > 4 ? dword + 4 : dword;
  if (cached_ && cacheStart_ <= dword && last <= cacheEnd_) return 1;
  const auto size = MemorySize();
  if (!size) return 0;
  const uint32_t lastDword = *size - 4;
  // The mask needs cacheAlign to be a power of two, and at most 256, or the window could end
  // before the requested DWord. In 1024 bytes with alignment 4, DWord 600 opens 600 to 856, and
  // DWord 1000 opens 1000 to 1020.
  const uint32_t start = std::min(dword, lastDword) & ~(policy_.cacheAlign - 1);
  // Cleared first, so a failed range command leaves no old window to be taken as valid.
  cached_ = false;
  if (!SetRange(start, std::min(start + kCacheBytes, lastDword))) return 0;
  TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kReadTask);
  return CheckError(true);
}

int DataEditInterface::CacheAll() {
  const auto size = MemorySize();
  return size && SetRange(0, *size - 4);
}

int DataEditInterface::ReadWord(uint32_t dword, DataWordBytes& bytes) {
  uint32_t w = 0;
  // This one call covers both DWords of a wide row, so the second read needs no window check.
  if (!CacheAddress(dword) || !ReadDWord(dword, w)) return 0;
  PutWord(bytes, 0, w);
  if (view_.DataWidth > 4) {
    if (!ReadDWord(dword + 4, w)) return 0;
    PutWord(bytes, 4, w);
  }
  return 1;
}

int DataEditInterface::ReadDWord(uint32_t address, uint32_t& word) {
  TheFrame->Send(0, "read_data_mem(addr=%lu)", address);
  if (!CheckError(false)) return 0;
  // Data answers are parsed as hex, unlike the decimal memory size. An unreadable answer fails
  // without a message of its own.
  const auto value = Number(CmdAnswer ? CmdAnswer : "", 16);
  if (!value) return 0;
  word = *value;
  return 1;
}

int DataEditInterface::WriteWord(uint32_t dword, const DataWordBytes& bytes) {
  if (!CacheAddress(dword) || !WriteDWord(dword, Word(bytes, 0))) return 0;
  const bool wide = view_.DataWidth > 4;
  if (wide && !WriteDWord(dword + 4, Word(bytes, 4))) return 0;
  // The writes above change the host copy; this sends just the row's DWords to the card. A wide
  // row at 16 uses start 16 and end 20.
  TheFrame->Send(0, "up_down_load_data_mem_range(task=%d,start=%lu,end=%lu)", kWriteTask, dword,
                 wide ? dword + 4 : dword);
  return CheckError(false);
}

int DataEditInterface::WriteDWord(uint32_t address, uint32_t value) {
  TheFrame->Send(0, "write_data_mem(addr=%lu, data=%lu)", address, value);
  return CheckError(false);
}

void DataEditInterface::Upload(bool reload) {
  TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kReadTask);
  if (reload && CheckError(true) && QueryGrid()) QueryGrid()->PostReload();
}

void DataEditInterface::Download() {
  // The error is left in CmdError for the caller to check.
  TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kWriteTask);
}

void DataEditInterface::FillPattern(bool reload, unsigned long task) {
  if (broken_) return;
  TheFrame->Send(1, "up_down_load_data_mem(task=%lu)", task);
  // A failed fill only shows a message, whereas a failure of the read that follows is fatal, since
  // the host copy could then no longer be relied on.
  if (!CheckError(false)) return;
  TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kReadTask);
  if (CheckError(true) && reload && QueryGrid()) QueryGrid()->PostReload();
}

int DataEditInterface::LoadFile() {
  if (ShowMessage(kLoadQuestion, "&Yes", "&No") != 0) return 0;
  FileChoice choice;
  choice.prompt = "Load";
  choice.pattern = kMemPattern;
  choice.patternLabel = kMemLabel;
  choice.startFolder = TheFrame->folders.dataDefault.c_str();
  choice.load = choice.addAllFiles = choice.checkReadable = true;
  std::string path;
  if (!TheFrame->SelectFile(choice, &TheFrame->folders.memory, &path)) return 0;
  // The window must span the whole memory before the file goes into the host copy and from there
  // to the card.
  if (CacheAll()) {
    TheFrame->Send(1, "save_load_data_mem(task=1,filename=\"%s\")", path);
    if (CheckError(false)) {
      Download();
      if (CheckError(false)) ShowMessage("Success: File data downloaded to card memory", "&OK");
    }
  }
  // Runs after a failed load too, so the host copy is read from the card again instead of keeping
  // file data that did not arrive there.
  Upload(true);
  return 1;
}

int DataEditInterface::SaveAs() {
  if (ShowMessage(kSaveQuestion, "&Yes", "&No") != 0) return 0;
  FileChoice choice;
  choice.prompt = "Save As";
  choice.pattern = kMemPattern;
  choice.patternLabel = kMemLabel;
  choice.extension = ".mem";
  choice.startFolder = TheFrame->folders.dataDefault.c_str();
  choice.addAllFiles = choice.checkWritable = true;
  std::string path;
  if (!TheFrame->SelectFile(choice, &TheFrame->folders.memory, &path)) return 0;
  if (CacheAll()) {
    // The file is written from the host copy, so the card's current contents are fetched first.
    TheFrame->Send(1, "up_down_load_data_mem(task=%d)", kReadTask);
    if (CheckError(true)) {
      TheFrame->Send(1, "save_load_data_mem(task=0,filename=\"%s\")", path);
      if (CheckError(false)) ShowMessage("Success: Card memory saved to file.", "&OK");
    }
  }
  Upload(true);
  return 1;
}

int DataEditInterface::CheckError(bool fatal) {
  // CmdError belongs to the last command, so this must be called before another one is sent.
  if (!CmdError) return 1;
  if (fatal)
    Fatal(CmdError);
  else
    Message(CmdError);
  return 0;
}

void DataEditInterface::Fatal(const std::string& text) {
  // Set before the reload is posted, so the redrawn cells show "-" instead of asking the card
  // again.
  broken_ = true;
  Message(text + kFatalTail);
  if (QueryGrid()) QueryGrid()->PostReload();
}

void DataEditInterface::Message(const std::string& text) {
  // Without a grid only the latest message is kept; a later one replaces it.
  if (QueryGrid())
    DeferMessage(text, "OK", false);
  else
    pending_ = text;
}
