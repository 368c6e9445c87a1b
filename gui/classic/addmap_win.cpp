#include "gui/classic/addmap_win.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include "gui/classic/bar_model.h"
#include "gui/classic/cfgspace_access.h"
#include "gui/classic/classic_cfgspace.h"
#include "gui/classic/tdecode_handle.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "gui/windows/card_props.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

using S = DecoderTableSource;

constexpr const char* kBoxKey = "TargetDecode.Box";
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kConfigEnabled = "TargetDecode.Decoder[Config].Enabled";
constexpr const char* kSpeedKey = "Target.Decoder.std1.speed";
constexpr const char* kSpeedKeys[] = {"Target.Decoder.std1.speed", "Target.Decoder.std2.speed",
                                      "Target.Decoder.std3.speed"};
constexpr const char* kRunDownloadsFixedBits = "Mode.Target.RunDownloadsFixedBits.Enabled";
constexpr uint32_t kBar0Offset = 0x10, kBar1Offset = 0x14, kBar2Offset = 0x18, kRomOffset = 0x30;
constexpr uint32_t kPrefetchBit = 8u, kRomEnableBit = 1u;
// Sizes a register gets when it is enabled.
constexpr uint32_t kBar0Size = 12, kBar1MemSize = 6, kBar1IoSize = 4, kBar2Size = 5, kRomSize = 18;

constexpr const char* kColumnTitles[] = {"",          "Enable",   "Space",        "Prefetchable",
                                         "Bus Base",  "Bus Size", "Decode Speed", "Int. Resource",
                                         "Int. Base", "Int. Size"};
constexpr const char* kRowTitles[] = {"", "Config.", "BAR 0", "BAR 1", "BAR 2", "Exp. ROM"};
constexpr const char* kBoolChoices = "False;True";
constexpr const char* kBar0Spaces = "Mem_32bit;Mem_1Meg";
constexpr const char* kBar1Spaces = "Mem_32bit;Mem_1Meg;IO";
constexpr const char* kBar0Sizes = "Disabled;4k;8k;16k;32k;64k;128k;256k;512k;1M;2M;4M;8M;16M";
constexpr const char* kBar1MemSizes = "Disabled;64;128;256;512;1k;2k;4k;8k;16k;32k;64k";
constexpr const char* kBar1IoSizes = "Disabled;16;32;64;128;256;512;1k;2k;4k;8k;16k;32k;64k";
constexpr const char* kSpeeds = "Medium;Slow";

// Fixed texts by row (Config., BAR 0, BAR 1, BAR 2, Exp. ROM) of the read-only columns; null
// where the cell is editable or computed.
struct FixedColumn {
  int column;
  const char* texts[S::kRows];
};
// clang-format off
constexpr FixedColumn kFixed[] = {
    {S::kSpace,    {"Config", nullptr, nullptr, "IO", "Memory"}},
    {S::kPrefetch, {"", nullptr, nullptr, "", ""}},
    {S::kBusSize,  {"256", nullptr, nullptr, "32", "256kB"}},
    {S::kSpeed,    {"Medium", nullptr, "same as BAR 0", "Medium", "Medium"}},
    {S::kResource, {"   Config +;Prog.Regs +;  Mailbox", "Data Mem.", "Data Mem.", "Prog.Regs +;  Mailbox", "Exp.ROM"}},
    {S::kBase,     {"", "00000\\h", "10000\\h", "", ""}},
    {S::kSize,     {"64", "128k", "64k", "32", "64k"}},
};
// clang-format on

uint32_t OffsetOf(int row) {
  switch (row) {
    case S::kBar0:
      return kBar0Offset;
    case S::kBar1:
      return kBar1Offset;
    case S::kBar2:
      return kBar2Offset;
    default:
      return kRomOffset;
  }
}

const char* FixedText(int row, int column) {
  for (const FixedColumn& f : kFixed)
    if (f.column == column) return f.texts[row - 1];
  return nullptr;
}

std::string BaseText(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x\\h", value);
  return text;
}

bool Prefetchable(uint32_t value) {
  const int type = BarType(value);
  return (type == kMem32 || type == kMemBelow1M) && (value & kPrefetchBit);
}

std::string Entry(const char* list, int index) {
  std::string rest = list;
  for (int i = 0; i < index; ++i) {
    const size_t semi = rest.find(';');
    if (semi == std::string::npos) return "";
    rest = rest.substr(semi + 1);
  }
  return rest.substr(0, rest.find(';'));
}

bool Online() { return !TheFrame->IsOffline(); }

void RefreshConfigSpace() {
  if (WinHandle* h = TheFrame->Handle(WinKind::CfgSpace)) h->Refresh();
}

classic::ClassicTDecodeHandle& Handle() { return *classic::TDecodeHandle(); }

}  // namespace

bool IsConfigSpacePciCompliant() {
  for (uint32_t offset : {kBar0Offset, kBar1Offset, kBar2Offset})
    if (!IsBarCompliant(GetCfgValue(offset).value_or(0), GetCfgMask(offset).value_or(0)))
      return false;
  return true;
}

// ---- the source ----

void DecoderTableSource::GetSize(int& rows, int& columns) {
  rows = kRows;
  columns = kColumns;
}

void DecoderTableSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (columnTitle)
    text = index <= kColumns ? kColumnTitles[index] : "";
  else
    text = index <= kRows ? kRowTitles[index] : "";
}

const char* DecoderTableSource::Choices(int row, int column) {
  const bool bar0 = row == kBar0, bar1 = row == kBar1;
  switch (column) {
    case kEnable:
      return kBoolChoices;
    case kSpace:
      return bar0 ? kBar0Spaces : bar1 ? kBar1Spaces : nullptr;
    case kPrefetch:
      return bar0 || bar1 ? kBoolChoices : nullptr;
    case kBusSize:
      if (bar0) return kBar0Sizes;
      if (bar1)
        return BarType(GetCfgValue(kBar1Offset).value_or(0)) == kIo ? kBar1IoSizes : kBar1MemSizes;
      return nullptr;
    case kSpeed:
      return bar0 ? kSpeeds : nullptr;
    default:
      return nullptr;
  }
}

void DecoderTableSource::GetCellType(int row, int column, int& kind) {
  if (!Choices(row, column))
    kind = 0;
  else
    kind = column == kEnable || column == kPrefetch ? 5 : 6;
}

void DecoderTableSource::GetListChoices(int row, int column, GridChoices& choices) {
  if (const char* list = Choices(row, column)) choices.list = list;
}

std::optional<bool> DecoderTableSource::Enabled(int row) {
  if (row == kConfig) {
    TheFrame->Send(1, "GetVrnProp(property=\"%s\")", kConfigEnabled);
    const bool ok = TheFrame->CheckCmdError() != 0;
    AppFrame::SetCursorAll(false);
    return ok && CmdAnswer && strcasecmp(CmdAnswer, "TRUE") == 0;
  }
  const uint32_t offset = OffsetOf(row);
  const std::optional<uint32_t> value = GetCfgValue(offset), mask = GetCfgMask(offset);
  if (!value || !mask) return std::nullopt;
  const int type = row == kRom ? kExpansionRom : BarType(*value);
  return BarSizeExponent(*mask, type) != 0;
}

std::string DecoderTableSource::Text(int row, int column) {
  // A register that cannot be read shows no value rather than one made of 0.
  if (column == kEnable) {
    const std::optional<bool> on = Enabled(row);
    return !on ? kUnreadText : *on ? "True" : "False";
  }
  if (const char* fixed = FixedText(row, column)) return fixed;
  const uint32_t offset = OffsetOf(row);
  const std::optional<uint32_t> read = row == kConfig ? 0 : GetCfgValue(offset);
  if (!read) return kUnreadText;
  const uint32_t value = *read;
  switch (column) {
    case kSpace:
      switch (BarType(value)) {
        case kMem32:
          return "Mem_32bit";
        case kMemBelow1M:
          return "Mem_1Meg";
        case kIo:
          return row == kBar1 ? "IO" : "";
        default:
          return "";
      }
    case kPrefetch:
      return Prefetchable(value) ? "True" : "False";
    case kBusBase: {
      if (row == kConfig) return "";
      const bool io = row == kBar2 || (row == kBar1 && BarType(value) == kIo);
      const uint32_t low = row == kRom ? 0x7FFu : io ? 0x3u : 0xFu;
      return BaseText(value & ~low);
    }
    case kBusSize: {
      const std::optional<uint32_t> mask = GetCfgMask(offset);
      return mask ? BarSizeName(BarSizeExponent(*mask, BarType(value))) : kUnreadText;
    }
    case kSpeed: {
      TheFrame->Send(1, "GetVrnProp(property=\"%s\")", kSpeedKey);
      const bool ok = TheFrame->CheckCmdError() != 0;
      AppFrame::SetCursorAll(false);
      std::string speed = ok && CmdAnswer ? CmdAnswer : "";
      if (!speed.empty()) speed[0] = char(std::toupper(static_cast<unsigned char>(speed[0])));
      return speed;
    }
    default:
      return "";
  }
}

void DecoderTableSource::WriteRegister(int row, uint32_t exponent, int type, bool prefetchable) {
  const uint32_t offset = OffsetOf(row);
  if (row == kBar2) type = kIo;
  uint32_t mask = SizeMask(exponent);
  if (row == kRom) {
    // The ROM decodes as 32-bit memory that the system enables through its writable bit 0.
    type = kMem32;
    prefetchable = false;
    if (exponent) mask |= kRomEnableBit;
  }
  SetCfgMask(offset, mask);
  const std::optional<uint32_t> value = GetCfgValue(offset);
  if (!value) {
    TheFrame->CheckCmdError();
    return;
  }
  SetCfgValue(offset, ComposeBarValue(*value, mask, type, prefetchable));
}

void DecoderTableSource::Edit(int row, int column, const std::string& entry) {
  if (column == kSpeed && row == kBar0) {
    std::string speed = entry;
    if (!speed.empty()) speed[0] = char(std::tolower(static_cast<unsigned char>(speed[0])));
    for (const char* key : kSpeedKeys) {
      TheFrame->Send(1, "SetVrnProp(property=\"%s\",value=\"%s\")", key, speed);
      if (!TheFrame->CheckCmdError()) break;
    }
    AppFrame::SetCursorAll(false);
    return;
  }
  const bool on = entry == "True";
  if (column == kEnable && row == kConfig) {
    const char* value = "TRUE";
    if (!on) {
      TheFrame->SendCommand("GetIniProp(property=\"TestcardConfig.HostIF.Port\")");
      // A card reached through its own configuration space keeps it.
      if (!CmdAnswer || std::string(CmdAnswer) != "PCI") value = "FALSE";
    }
    TheFrame->Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", kConfigEnabled, value);
    TheFrame->CheckCmdError();
    return;
  }
  const uint32_t offset = OffsetOf(row);
  const std::optional<uint32_t> readValue = GetCfgValue(offset);
  const std::optional<uint32_t> readMask = readValue ? GetCfgMask(offset) : std::nullopt;
  if (!readMask) {
    // Nothing is composed from a register that could not be read.
    TheFrame->CheckCmdError();
    return;
  }
  const uint32_t value = *readValue, mask = *readMask;
  int type = BarType(value);
  switch (column) {
    case kEnable: {
      uint32_t size = 0;
      if (on) {
        if (row == kBar0) size = kBar0Size;
        if (row == kBar1) size = type == kIo ? kBar1IoSize : kBar1MemSize;
        if (row == kBar2) size = kBar2Size;
        if (row == kRom) size = kRomSize;
      }
      const bool memory = row == kBar0 || (row == kBar1 && type != kIo);
      WriteRegister(row, size, type, memory && (value & kPrefetchBit));
      break;
    }
    case kPrefetch:
      WriteRegister(row, BarSizeExponent(mask, type), type,
                    (type == kMem32 || type == kMemBelow1M) && on);
      break;
    case kSpace:
      type = entry == "IO" ? kIo : entry == "Mem_1Meg" ? kMemBelow1M : kMem32;
      WriteRegister(row, BarSizeExponent(mask, type), type, Prefetchable(value));
      break;
    case kBusSize:
      WriteRegister(row, BarSizeOfName(entry), type, Prefetchable(value));
      break;
    default:
      break;
  }
}

void DecoderTableSource::GetParams(int row, int column, GridParams& params) {
  params.text = Text(row, column);
}

void DecoderTableSource::GetListValue(int row, int column, GridChoiceValue& value) {
  value.text = Text(row, column);
}

void DecoderTableSource::GetBoolValue(int row, int column, GridChoiceValue& value) {
  value.index = Text(row, column) == "True" ? 1 : 0;
}

void DecoderTableSource::SetListValue(int row, int column, const GridChoiceValue& value) {
  if (value.text)
    Edit(row, column, *value.text);
  else if (const char* list = Choices(row, column))
    Edit(row, column, Entry(list, value.index));
}

void DecoderTableSource::SetBoolValue(int row, int column, const GridChoiceValue& value) {
  Edit(row, column, value.index == 1 ? "True" : "False");
}

void DecoderTableSource::CellChanged(int, int) {
  Handle().changed = true;
  RefreshConfigSpace();
  Handle().Refresh();
}

// ---- the window ----

AddmapWinAddMap* AddmapWinAddMap::Open() {
  for (;;) {
    bool reset = false;
    classic::ClassicCfgSpaceHandle* config = classic::CfgSpaceHandle();
    if (Online() && config && config->uploadPending) {
      TheFrame->SendCommand("up_down_load_config_space(task=UPLOAD)", 1);
      if (CmdError) {
        ShowMessage(std::string("Could not upload decoder settings because of error \"") +
                        CmdError + "\". Continuing with default settings.",
                    "OK");
        reset = true;
      }
      AppFrame::SetCursorAll(false);
    }
    if (config) config->uploadPending = false;
    if (IsConfigSpacePciCompliant()) {
      auto* w = new AddmapWinAddMap;
      w->Show();
      if (reset) w->Reset();
      return w;
    }
    const int answer = ShowMessage(
        "The current config space is not PCI compliant. The target decode window is not able to "
        "cope with these settings. If you continue you will get the default settings.",
        "Continue", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer != 0) return nullptr;
    TheFrame->SendCommand("reset_config_space()");
    if (!TheFrame->CheckCmdError()) return nullptr;
  }
}

AddmapWinAddMap::AddmapWinAddMap() : NDWin("addmap", "WinAddMap", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &AddmapWinAddMap::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &AddmapWinAddMap::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &AddmapWinAddMap::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Upload(); });
  SetWgtNfyHandler(GetNamedWgt("PButDownload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Download(); });
}

AddmapWinAddMap::~AddmapWinAddMap() { grid_.reset(); }

void AddmapWinAddMap::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  UpdateEnabling();
  GridOptions options;
  options.titleColumnWidth = 80;
  options.columnWidth = 110;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelLBox")), &source_,
                                 &options, 100, 10);
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  GetNamedWgt("PButUpload")->SetHelpStr("Upload settings from Hardware");
  GetNamedWgt("PButDownload")->SetHelpStr("Download settings to Hardware");
  TheFrame->SetWinTitle(this, 0);
}

void AddmapWinAddMap::Leds(bool green, bool red) {
  GetNamedWgt("GreenLEDOff")->SetVisible(!green);
  GetNamedWgt("RedLEDOff")->SetVisible(!red);
}

void AddmapWinAddMap::UpdateEnabling() {
  const bool online = Online();
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (const char* entry : {kWriteEntry, kReadEntry})
      if (NDMnu* item = file->FindByLabel(entry)) item->SetEnabled(online);
  GetNamedWgt("PButDownload")->SetEnabled(online);
  GetNamedWgt("PButUpload")->SetEnabled(online);
  UpdateStatus();
}

void AddmapWinAddMap::UpdateStatus() {
  NDWgt* text = GetNamedWgt("StatusText");
  if (!Online()) {
    Leds(false, false);
    text->SetText("Application is offline");
    return;
  }
  if (Handle().changed) {
    Leds(false, true);
    text->SetText("");
    return;
  }
  TheFrame->SendCommand("TDecoderControl task=UPLOAD_CHECK", 1);
  AppFrame::SetCursorAll(false);
  if (CmdError) {
    Leds(false, true);
    text->SetText(std::string("Unable to get HW settings: ") + CmdError);
  } else if (CmdAnswer && std::string(CmdAnswer).find("Mismatch") != std::string::npos) {
    Leds(false, true);
    text->SetText("No match");
  } else {
    Leds(true, false);
    text->SetText("Match");
  }
}

void AddmapWinAddMap::ReloadCells() {
  if (grid_) grid_->Refresh();
}

void AddmapWinAddMap::Upload() {
  TheFrame->SendCommand("up_down_load_config_space task=UPLOAD", 1);
  if (TheFrame->CheckCmdError()) {
    TheFrame->SendCommand("TDecoderControl task=upload_hw", 1);
    if (TheFrame->CheckCmdError()) {
      Handle().changed = false;
      ReloadCells();
    }
  }
  AppFrame::SetCursorAll(false);
  UpdateStatus();
}

void AddmapWinAddMap::Download() {
  TheFrame->SendCommand("TDecoderControl task=download_hw", 1);
  if (TheFrame->CheckCmdError()) {
    Handle().changed = false;
    Handle().downloaded = true;
  }
  AppFrame::SetCursorAll(false);
  UpdateStatus();
}

void AddmapWinAddMap::Reset() {
  TheFrame->SendCommand("reset_config_space()");
  TheFrame->CheckCmdError();
  ReloadCells();
}

void AddmapWinAddMap::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  if (id == kMenuUpload)
    Upload();
  else if (id == kMenuDownload)
    Download();
  else
    ChooseStandardMenu(*this, kMenu, id);
}

bool AddmapWinAddMap::AskOnClose() {
  classic::ClassicTDecodeHandle& handle = Handle();
  if (handle.changed) {
    switch (AddmapMessageClose::Run()) {
      case AddmapMessageClose::kDownload:
        Download();
        break;
      case AddmapMessageClose::kDownloadStore:
        Download();
        StorePowerUpDefaults(true);
        break;
      case AddmapMessageClose::kClose:
        break;
      default:
        return false;
    }
  } else if (handle.downloaded) {
    const int answer = ShowMessage(
        "You have downloaded new target decoder settings. If you want to make them persistent "
        "you have to store them as power up defaults.",
        "Store", "Close", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer == 0) StorePowerUpDefaults(true);
    if (answer != 0 && answer != 1) return false;
  }
  const std::string runDownloads = ReadVrnProp(kRunDownloadsFixedBits);
  if (handle.downloaded && runDownloads == "TRUE")
    ShowMessage(
        "You have changed decoder settings on the card so your DUT might not be able to "
        "communicate with it. You are recommended to reboot your DUT.",
        "OK");
  AppFrame::SetCursorAll(false);
  return true;
}

void AddmapWinAddMap::OnTerminate(NDWgt* w, NDEvent* ev) {
  const bool ask = !TheFrame->Closing() && !Handle().closeWithoutQuestions && Online();
  if (ask && !AskOnClose()) return;
  TheFrame->SaveWinBox(this, kBoxKey);
  grid_.reset();
  DefNfy(w, NDNfy::WinTerminate, ev);
}
