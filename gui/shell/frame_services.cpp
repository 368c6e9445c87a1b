// Services of the frame that the windows share: hardware facts, settings, folders, window
// placement and titles, the file choice.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gui/shell/appframe.h"
#include "gui/shell/pcibus_win.h"
#include "gui/shell/report_win.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndfilew.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

namespace fs = std::filesystem;

namespace {

bool EqualsIgnoreCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The radix marker that chooses the base, and where it stands; null when there is none.
const char* Marker(const char* text, int& base) {
  // Searched in table order, not by position in the text: a text holding both "/b" and "/h" is
  // taken as hexadecimal. Without a marker the caller's base is left alone.
  static constexpr struct {
    const char* marker;
    int base;
  } kMarkers[] = {{"/h", 16}, {"\\h", 16}, {"/b", 2}, {"\\b", 2}};
  for (const auto& m : kMarkers)
    if (const char* at = std::strstr(text, m.marker)) {
      base = m.base;
      return at;
    }
  return nullptr;
}

// Converts a number that may carry a radix marker behind it. "1F/h" is read in base 16 as 31, and
// "101/b" in base 2 as 5, with end behind the marker in both cases. A null text gives 0 and a null
// end.
template <class T, class Convert>
T Suffixed(const char* text, const char** end, int base, Convert convert) {
  if (!text) {
    if (end) *end = nullptr;
    return 0;
  }
  const char* marker = Marker(text, base);
  char* stop = nullptr;
  const T value = convert(text, &stop, base);
  const char* after = stop;
  // The marker is skipped only when the digits run right up to it. In "12 /h" the base is still
  // 16, giving 18, but end stays at the space.
  if (marker && stop == marker) after += 2;
  if (end) *end = after;
  return value;
}

// One field of a "x;y;w;h" box; false when it is missing or not a number.
bool BoxField(const std::string& text, size_t& pos, int& out) {
  if (pos > text.size()) return false;
  const size_t semi = text.find(';', pos);
  const std::string field = text.substr(pos, semi == std::string::npos ? semi : semi - pos);
  // One past the size means that no field is left. For "10;20;300;200", 13 characters long, pos
  // goes 3, 6, 10 and then 14, and a fifth call fails at once.
  pos = semi == std::string::npos ? text.size() + 1 : semi + 1;
  char* stop = nullptr;
  const long v = std::strtol(field.c_str(), &stop, 10);
  // An empty field converts nothing and fails here; the range is that of a signed 16-bit number.
  if (stop == field.c_str() || v < -32768 || v > 32767) return false;
  out = int(v);
  return true;
}

// Restores the process's current folder on every way out of the file choice.
class CurrentFolderGuard {
 public:
  // Filling ec_ here relies on it being declared before saved_, since members are built in that
  // order. If the folder cannot be read, saved_ is empty and the destructor changes nothing.
  CurrentFolderGuard() : saved_(fs::current_path(ec_)) {}
  ~CurrentFolderGuard() {
    if (!saved_.empty()) fs::current_path(saved_, ec_);
  }

 private:
  std::error_code ec_;
  fs::path saved_;
};

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(HostPath(path.c_str()), ec);
}

// Whether the file can be opened for reading or writing; an existing file is never changed,
// a missing one is made and removed again.
bool CanOpen(const std::string& path, bool forWriting) {
  std::error_code ec;
  // Only the permission is asked for; opening an existing file with ofstream would empty it before
  // the caller has written anything.
  if (fs::exists(path, ec)) return ::access(path.c_str(), forWriting ? W_OK : R_OK) == 0;
  const bool made = std::ofstream(path).good();
  if (made) fs::remove(path, ec);
  return made;
}

}  // namespace

// The base counts only when the text has no marker. With base 0 the usual C prefixes apply, so
// "0x10" gives 16.
long StrToLong(const char* text, const char** end, int base) {
  return Suffixed<long>(text, end, base, std::strtol);
}

unsigned long StrToULong(const char* text, const char** end, int base) {
  return Suffixed<unsigned long>(text, end, base, std::strtoul);
}

void AppFrame::ShowInfo(const std::string& text) {
  if (IsBatch())
    std::fprintf(stderr, "%s\n", text.c_str());
  else
    NDAlrtW::ShowInfo(text);
}

// ---- hardware facts ----

int AppFrame::QueryHwMetaInfo(int question) {
  // An answer without digits converts to 0, so it can't be told from a real 0.
  return int(std::strtol(AnswerOf(FormatCommand("BHWMetaInfoBool(metainfo=%d)", question)).c_str(),
                         nullptr, 10));
}

uint32_t AppFrame::QueryHwCapabilities(unsigned short index) {
  // The answer is read as hexadecimal with or without "0x" in front.
  return uint32_t(std::strtoul(
      AnswerOf(FormatCommand("BHWTableInfo(quest=%d,index=%u)", 3, index)).c_str(), nullptr, 16));
}

uint32_t AppFrame::QueryHwTableWord(unsigned short index) {
  return uint32_t(std::strtoul(
      AnswerOf(FormatCommand("BHWTableInfo(quest=%d,index=%u)", 4, index)).c_str(), nullptr, 16));
}

std::string AppFrame::QueryHwText(int question, unsigned short index) {
  const std::string text =
      AnswerOf(FormatCommand("BHWTableInfo(quest=%d,index=%u)", question, index));
  return text.empty() ? "Unknown" : text;
}

int AppFrame::QueryHwSupport(int question) {
  const std::string answer =
      AnswerOf(FormatCommand("BHWSupport quest=%lu", static_cast<unsigned long>(question)));
  return StrToULong(answer.c_str(), nullptr, 0) != 0;
}

// The capabilities must be read before the three units are set, since each test looks at them
// first. QueryHwSupport is asked only when the capability is there. Each setter's result depends
// on the card just read, so this has to run again for another card.
int AppFrame::ReadHwInfo() {
  for (int q : {0, 2, 3}) hw.meta[size_t(q)] = QueryHwMetaInfo(q);
  hw.capabilities = QueryHwCapabilities(65535);
  SetAnalyzerUsable(hw.Capability(0) && QueryHwSupport(0));
  SetPerformanceUsable(hw.Capability(0) && QueryHwSupport(0));
  SetExerciserUsable(hw.Capability(1) && QueryHwSupport(1));
  hw.texts[1] = QueryHwText(1, 65535);
  hw.texts[0] = QueryHwText(0, 65535);
  hw.texts[2] = QueryHwText(2, 65535);
  // The slot is not the question number here: slot 3 holds the answer to question 5.
  hw.texts[3] = QueryHwText(5, 65535);
  return 1;
}

// Starts the walk that NextHwMetaEntry continues. The position and count live in the frame, so
// only one walk can be under way at a time.
unsigned AppFrame::StartHwMetaList() {
  metaPosition_ = 0;
  metaCount_ = unsigned(std::strtoul(AnswerOf(std::string("BHWMetaCount()")).c_str(), nullptr, 10));
  return metaCount_;
}

// Returns 0 once the list is used up, leaving the outputs untouched. Null outputs are skipped
// along with their queries. The two texts point into members of the frame, so a caller must copy a
// name it wants to keep beyond the next call that asks for it.
int AppFrame::NextHwMetaEntry(const char** name, const char** secondName, uint32_t* capabilities,
                              uint32_t* tableWord) {
  if (metaPosition_ >= metaCount_) return 0;
  const auto index = static_cast<unsigned short>(metaPosition_);
  if (name) {
    metaName_ = QueryHwText(0, index);
    *name = metaName_.c_str();
  }
  if (secondName) {
    metaSecondName_ = QueryHwText(2, index);
    *secondName = metaSecondName_.c_str();
  }
  if (capabilities) *capabilities = QueryHwCapabilities(index);
  if (tableWord) *tableWord = QueryHwTableWord(index);
  ++metaPosition_;
  return 1;
}

// The table is indexed by Unit, so its rows must stay in the order of that enum. The capability
// bit is separate from the index: the fourth row tests bit 4, not 3.
int AppFrame::UnitEnabled(Unit unit, int force) {
  static constexpr struct {
    int bit;
    const char* key;
  } kUnits[] = {{0, "TestcardConfig.TestCard.Analyzer.Enabled"},
                {1, "TestcardConfig.TestCard.Exerciser.Enabled"},
                {2, "TestcardConfig.TestCard.Performance.Enabled"},
                {4, "TestcardConfig.TestCard.ZQT.Enabled"}};
  const auto& u = kUnits[size_t(unit)];
  // force overrides only the usable flag; a unit whose capability is missing stays disabled
  // regardless.
  if ((!hw.usable[size_t(unit)] && !force) || !hw.Capability(u.bit)) return 0;
  // Offline there is no card to go by, so the setting decides, and it counts as off when it is not
  // set.
  return IsOffline() ? GetIniPropBool(u.key, 0) : 1;
}

void AppFrame::SetUsable(Unit unit, int on) {
  hw.usable[size_t(unit)] = on;
  // Done on every change because menu entries may depend on the flag.
  RefreshMainMenus();
}

const char* AppFrame::CompactControl(unsigned long task, unsigned long* value) {
  // The refusal comes back as a text, and value is not written.
  if (!variant_.compactControl) return "Hot swap control is not available for this card.";
  return variant_.compactControl(task, value);
}

void AppFrame::OpenTriggerSetup() {
  if (variant_.openTriggerSetup) return variant_.openTriggerSetup();
  // The sequencer needs the card's performance unit.
  constexpr int kCapabilityPerformance = 2;
  // The trigger mode is asked for only when the capability is present; without it the capture
  // window opens directly.
  const bool sequencer =
      hw.Capability(kCapabilityPerformance) &&
      EqualsIgnoreCase(AnswerOf(std::string("GetVrnProp(property=\"Mode.Analyzer.TriggerMode\")")),
                       "Sequencer");
  PopUp(sequencer ? WinKind::TrigSeq : WinKind::Capture);
}

int AppFrame::RunPciBusWindow() {
  return variant_.runPciBus ? variant_.runPciBus() : PcibusWinPciBus::Open();
}

// Asks for the port setting on each call, so a changed port takes effect at once. Any other
// answer, an empty one included, counts as online.
int AppFrame::IsOffline() {
  return EqualsIgnoreCase(
      AnswerOf(std::string("GetIniProp(property=\"TestcardConfig.HostIF.Port\")")), "OFFLINE");
}

unsigned AppFrame::QueryTriggerMode() {
  SendCommand("GetTriggerMode()");
  // A failed command falls back to standard, while an answer that is missing or unknown gives
  // kTriggerOther.
  if (!CheckCmdError()) return kTriggerStandard;
  const std::string mode = CmdAnswer ? CmdAnswer : "";
  if (EqualsIgnoreCase(mode, "Performance")) return kTriggerPerformance;
  if (EqualsIgnoreCase(mode, "Standard")) return kTriggerStandard;
  if (EqualsIgnoreCase(mode, "Advanced")) return kTriggerAdvanced;
  return kTriggerOther;
}

// The result is the position in kSystems, so the order of that table is part of the interface:
// "os_unix" gives 3. A failed command, a missing answer and an unknown name all give 5.
int AppFrame::QueryOS() {
  static constexpr const char* kSystems[] = {"OS_WINNT", "OS_WIN2K", "OS_WIN95", "OS_UNIX",
                                             "OS_DOS"};
  SendCommand("GetOS()");
  if (!CheckCmdError() || !CmdAnswer) return 5;
  const std::string answer = CmdAnswer;
  for (int i = 0; i < 5; ++i)
    if (EqualsIgnoreCase(answer, kSystems[i])) return i;
  return 5;
}

// ---- settings ----

int AppFrame::GetIniPropBool(const char* key, int byDefault) {
  const std::string v = AnswerOf(FormatCommand("GetIniProp(property=\"%s\")", key));
  // The default applies only to an empty answer. Any text other than "true", in whatever case,
  // reads as 0, even "1".
  return v.empty() ? byDefault : EqualsIgnoreCase(v, "true");
}

int AppFrame::GetVrnPropBool(const char* key, int byDefault) {
  const std::string v = AnswerOf(FormatCommand("GetVrnProp(property=\"%s\")", key));
  return v.empty() ? byDefault : EqualsIgnoreCase(v, "true");
}

void AppFrame::SetIniPropBool(const char* key, int on) {
  Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", key, on ? "TRUE" : "FALSE");
}

void AppFrame::SetVrnPropBool(const char* key, int on) {
  Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", key, on ? "TRUE" : "FALSE");
}

// ---- folders ----

namespace {

// Pairs a setting with a member of Folders, so reading and saving walk the same table and a new
// folder needs just one more row.
struct FolderKey {
  const char* key;
  std::string AppFrame::Folders::*folder;
};
constexpr FolderKey kFolderKeys[] = {{"VRNDirectory", &AppFrame::Folders::settings},
                                     {"WFMDirectory", &AppFrame::Folders::waveform},
                                     {"TXTDirectory", &AppFrame::Folders::text},
                                     {"MEMDirectory", &AppFrame::Folders::memory},
                                     {"BCYDirectory", &AppFrame::Folders::busCycle}};

}  // namespace

void AppFrame::ReadDirectories() {
  for (const FolderKey& f : kFolderKeys) {
    const std::string v = AnswerOf(FormatCommand("GetIniProp(property=\"%s\")", f.key));
    // A setting without a value leaves the folder as it was instead of blanking it.
    if (!v.empty()) folders.*f.folder = v;
  }
}

void AppFrame::SaveDirectories() {
  for (const FolderKey& f : kFolderKeys)
    Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", f.key, folders.*f.folder);
}

// ---- windows ----

int AppFrame::RestoreWinBox(NDWin* win, const char* key, int keepSize) {
  const std::string text = AnswerOf(FormatCommand("GetIniProp(property=\"%s\")", key));
  // Starting from the present box lets keepSize restore the position alone, with the width and
  // height carried over.
  NDBox box = win->QueryBox();
  size_t pos = 0;
  if (!BoxField(text, pos, box.x) || !BoxField(text, pos, box.y)) return 0;
  // The window is touched only after every needed field has been read; a missing number or a size
  // of zero or less leaves it where it was.
  if (!keepSize &&
      (!BoxField(text, pos, box.w) || !BoxField(text, pos, box.h) || box.w <= 0 || box.h <= 0))
    return 0;
  win->SetBox(box);
  // A box saved on a larger display may now lie outside, which can be judged only once it has been
  // set.
  KeepWinInsideDisplay(win);
  return 1;
}

int AppFrame::SaveWinBox(NDWin* win, const char* key) {
  const NDBox b = win->QueryBox();
  // The fields must keep the order x, y, w, h in which RestoreWinBox reads them.
  const std::string value = std::to_string(b.x) + ";" + std::to_string(b.y) + ";" +
                            std::to_string(b.w) + ";" + std::to_string(b.h);
  Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", key, value);
  return 1;
}

// Returns a new position only when no part of the strip along the frame's top is on the display; a
// partly visible one gives nullopt and is left alone. On a 1920 by 1080 display, an 800 by 600
// frame at 2000, 100 with a strip of 30 moves to 1120, 100.
std::optional<NDPoint> StripInsideDisplay(const NDBox& frame, int stripHeight, int displayW,
                                          int displayH) {
  // At least one row, since a strip of no height could never count as visible at the top edge.
  const int strip = std::max(stripHeight, 1);
  if (frame.x < displayW && frame.x + frame.w > 0 && frame.y < displayH && frame.y + strip > 0)
    return std::nullopt;
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow; a
  // frame wider than the display goes to x = 0.
  return NDPoint{std::clamp(frame.x, 0, std::max(0, displayW - frame.w)),
                 std::clamp(frame.y, 0, std::max(0, displayH - strip))};
}

int AppFrame::KeepWinInsideDisplay(NDWin* win) {
  int dw = 0, dh = 0;
  NDDsply::QueryExt(dw, dh);
  const NDBox frame = win->QueryRelFrame();
  const std::optional<NDPoint> moved =
      StripInsideDisplay(frame, frame.h - win->QueryBox().h, dw, dh);
  if (!moved) return 0;
  win->SetFramePos(moved->x, moved->y);
  return 1;
}

void AppFrame::CenterWin(NDWin* win) {
  int dw = 0, dh = 0;
  NDDsply::QueryExt(dw, dh);
  NDBox b = win->QueryBox();
  // Halving the free space centers the box: 800 wide on a display of 1920 starts at 560.
  b.x = (dw - b.w) / 2;
  b.y = (dh - b.h) / 2;
  win->SetBox(b);
}

void AppFrame::PlaceWin(NDWin* win) {
  int dw = 0, dh = 0, mx = 0, my = 0;
  NDDsply::QueryExt(dw, dh);
  NDCursor::QueryPos(mx, my);
  const NDBox f = win->QueryRelFrame();
  // Centered on the mouse pointer, then pushed back from the right and bottom edges. With the
  // pointer at 1900, a frame of 400 would start at 1700 and is moved to 1520 on a display of 1920.
  int x = mx - f.w / 2, y = my - f.h / 2;
  if (x + f.w > dw) x = dw - f.w;
  if (y + f.h > dh) y = dh - f.h;
  // The lower limit comes last, so a frame larger than the display shows its top left corner.
  win->SetFramePos(std::max(0, x), std::max(0, y));
}

// The two kinds of nothing differ: nullopt makes SetWinTitle leave the title alone, while an empty
// text still gives a title with the card's name.
std::optional<std::string> AppFrame::ConnectionText(std::span<const PortTitle> table) {
  SendCommand("GetIniProp(property=\"TestcardConfig.HostIF.Port\")");
  if (CmdError || !CmdAnswer) return std::nullopt;
  const std::string port = CmdAnswer;
  const auto row = std::find_if(table.begin(), table.end(), [&](const PortTitle& p) {
    // A row with a null port matches everything, so it belongs at the end of the table; rows
    // behind it are never reached.
    return !p.port || EqualsIgnoreCase(port, p.port);
  });
  if (row == table.end()) return std::nullopt;
  if (!row->numberKey) return row->text;
  const std::string n = AnswerOf(FormatCommand("GetIniProp(property=\"%s\")", row->numberKey));
  if (n.empty()) return "";
  // The number is a 16-bit one.
  return row->text +
         std::to_string(static_cast<unsigned short>(std::strtol(n.c_str(), nullptr, 10)));
}

int AppFrame::SetWinTitle(NDWin* win, int withFile) {
  const std::optional<std::string> connection = ConnectionText(variant_.portTitles);
  if (!connection) return 0;
  // Built on the window's present text, so callers set the plain label first. Calling this twice
  // in a row would append the brackets twice.
  std::string label = win->QueryText() + " (" + hw.texts[0] + *connection + ")";
  if (withFile && !loadedWaveformFile.empty())
    label += " [" + fs::path(HostPath(loadedWaveformFile.c_str())).filename().string() + "]";
  win->SetText(label);
  return 1;
}

// Writes path and returns 1 only after every question and check has passed; on each other way out
// path keeps its old value.
int AppFrame::SelectFile(const FileChoice& choice, std::string* lastFolder, std::string* path) {
  const std::string start = choice.startFolder ? choice.startFolder : folders.dataDefault;
  if (!path) return 0;
  // Must be in place before the folder changes below, and it outlives the dialog, which may change
  // the folder itself.
  CurrentFolderGuard guard;
  std::error_code ec;
  if (IsFolder(start)) fs::current_path(HostPath(start.c_str()), ec);
  NDFileW dlg;
  dlg.AddFilter(
      choice.pattern ? choice.pattern : "*.*",
      choice.pattern ? (choice.patternLabel ? choice.patternLabel : "") : "All Files (*.*)");
  if (choice.addAllFiles) dlg.AddFilter("*.*", "All Files (*.*)");
  dlg.SetPrompt(choice.prompt ? choice.prompt : "File Selection");
  dlg.SetMode(choice.load ? NDFileW::Load : NDFileW::Save);
  // The last used folder comes first. Otherwise the current one is used, which is the start folder
  // if the change above worked.
  dlg.SetDir(lastFolder && IsFolder(*lastFolder) ? HostPath(lastFolder->c_str())
                                                 : fs::current_path(ec).string());
  const char* chosen = dlg.ProcessGetResult();
  // Stored before the result is looked at, so the folder is remembered even when the user cancels.
  if (lastFolder) *lastFolder = dlg.QueryDir();
  if (!chosen) return 0;
  // A relative result is completed from the current folder, so this has to happen before the guard
  // restores the old one.
  std::string file = fs::absolute(chosen, ec).lexically_normal().string();
  // Added only to a name without a dot: "run" becomes "run.cli" with that extension, while
  // "run.txt" stays. It comes before the checks below so that they concern the final name.
  if (choice.extension && fs::path(file).filename().string().find('.') == std::string::npos)
    file += choice.extension;
  // Anything but Yes keeps the file.
  if (choice.checkWritable && fs::exists(file, ec)) {
    const int replace =
        ShowMessage(file + "\nThis file already exists.\nReplace existing File ?", "Yes", "No");
    SetCursorAll(false);
    if (replace != 0) return 0;
  }
  // Reading is checked first, then writing, each only if the caller asked for it; the first
  // failure is reported and ends the choice.
  for (const bool writing : {false, true}) {
    if (!(writing ? choice.checkWritable : choice.checkReadable) || CanOpen(file, writing))
      continue;
    ShowMessage(std::string("ERROR: Cannot open file for ") + (writing ? "writing" : "reading") +
                    ":\n" + file,
                "OK");
    SetCursorAll(false);
    return 0;
  }
  *path = file;
  return 1;
}

void AppFrame::DebugOut(const std::string& text) {
  // The text is dropped when no debug output window is found.
  if (auto* debug = HandleAs<DebugOutputHandle>(WinKind::DebugOutput)) debug->Append(text);
}
