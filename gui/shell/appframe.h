// The application frame: the one object of a GUI program that lives from start-up to shut-down.
// It owns the command channel to the card stack, through which every window drives the card,
// and one handle per kind of window. Its services (hardware facts, settings, folders, file
// choice, window placement and titles) are shared by all windows.
//
// A window sends a command and reads the answer right after:
//   TheFrame->Send(1, "GetVrnProp(property=\"%s\")", key);
//   if (!TheFrame->CheckCmdError()) return;   // shown to the user
//   use(CmdAnswer);                           // valid until the next command
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/shell/channel.h"
#include "gui/shell/cmdformat.h"
#include "gui/shell/options.h"
#include "gui/shell/variant.h"
#include "gui/shell/winhandle.h"

class AppFrame;
class NDWin;
class ProcessWinProcess;
class Vornclass;

extern AppFrame* TheFrame;
// Answer and error of the last command (null: none, success); valid until the next command.
extern char* CmdAnswer;
extern const char* CmdError;
// The progress window that the progress callback reports into, while one runs a job.
extern ProcessWinProcess* ProgressWin;

constexpr const char* kMessageTitle = "Marvole T4463 Message";
// The error of a command, or of a direct session call, while there is no interpreter.
constexpr const char* kNoInterpreter = "ERROR: There is no connection to the card software.";

// The program's message box: 0, 1 or 2 for the first, second or third button, -1 when it was
// closed without one. Leaves the wait cursor on every window; callers that go on restore it. In
// batch mode no box is shown: the title and text go to standard error and the first button is
// taken.
int ShowMessage(const char* text, const char* button1, const char* button2 = nullptr,
                const char* button3 = nullptr);
inline int ShowMessage(const std::string& text, const char* button1, const char* button2 = nullptr,
                       const char* button3 = nullptr) {
  return ShowMessage(text.c_str(), button1, button2, button3);
}

// Where a window's title strip goes so that it shows on the display: null when it overlaps the
// display already, else the frame's new top-left corner (the size kept). A strip of no height
// (a window without decorations) counts as one line.
std::optional<NDPoint> StripInsideDisplay(const NDBox& frame, int stripHeight, int displayW,
                                          int displayH);

// The number at the start of text in base (0: C prefixes); the first radix marker anywhere in
// the text ("/h", "\h" hexadecimal, "/b", "\b" binary, tried in that order) chooses the base
// instead. *end, when given, points behind the number, and behind the marker when the number
// ends right at it. A null text gives 0.
long StrToLong(const char* text, const char** end, int base);
unsigned long StrToULong(const char* text, const char** end, int base);

// What one file choice asks for (AppFrame::SelectFile).
struct FileChoice {
  const char* prompt = nullptr;   // null: "File Selection"
  const char* pattern = nullptr;  // null: "*.*" "All Files (*.*)"
  const char* patternLabel = nullptr;
  const char* extension = nullptr;    // appended to a name without '.'
  const char* startFolder = nullptr;  // null: the default data folder
  bool load = false;                  // the file must exist
  bool addAllFiles = false;           // a second filter "*.*"
  bool checkReadable = false;
  bool checkWritable = false;  // also asks before replacing an existing file
};

class AppFrame {
 public:
  AppFrame(const ShellVariant& variant, ShellOptions options);
  ~AppFrame();
  AppFrame(const AppFrame&) = delete;
  AppFrame& operator=(const AppFrame&) = delete;

  const ShellVariant& Variant() const { return variant_; }
  const ShellOptions& Options() const { return options_; }
  bool IsBatch() const { return !options_.reportFile.empty(); }
  // The toolkit's plain information box (standard error in batch mode).
  void ShowInfo(const std::string& text);

  // ---- the interpreter: made by the main window's init, deleted by its close ----
  int CreateInterpreter();
  void DeleteInterpreter();
  bool HasInterpreter() const { return channel_ != nullptr; }
  int InterfaceFree() const { return channel_ ? channel_->InterfaceFree() : 1; }
  // The card session, for the windows that call it directly; null without an interpreter.
  Vornclass* Session() const { return channel_ ? channel_->GetVornPtr() : nullptr; }

  // ---- the command channel ----
  // With wait, every window shows the wait cursor meanwhile. Without an interpreter the command
  // fails with an error text.
  void SendCommand(const char* command, int wait = 0, CommandType type = kSessionCommand);
  template <class... Args>
  void Send(int wait, cmdformat::Format<std::type_identity_t<Args>...> format,
            const Args&... args) {
    SendFormatted(FormatCommand<Args...>(format, args...), wait, kSessionCommand);
  }
  // A command whose last parameter, or whose answer, goes through the data slot.
  void SendWithData(const char* command, void** data);
  // Shows CmdError (with an "OK" button) and gives 0, or gives 1 when the last command
  // succeeded.
  int CheckCmdError(const char* button = "OK");
  // 0 only when the card settings are known to be unchanged since the last load or save.
  int IsVrnPropModified();

  // ---- window handles ----
  // Null when this program has no window of that kind.
  WinHandle* Handle(WinKind kind) const;
  // Pops the window of that kind up, when this program has one.
  void PopUp(WinKind kind) const;
  template <class H>
  H* HandleAs(WinKind kind) const {
    return dynamic_cast<H*>(Handle(kind));
  }
  MainWinHandle& Main() const { return *HandleAs<MainWinHandle>(WinKind::Main); }

  // ---- top-level windows ----
  // The first open window (in opening order) of that full resource name.
  static NDWin* FindTopLevelWin(const std::string& fullName);
  // The wait cursor (at that animation step) or the arrow on every window.
  static void SetCursorAll(bool wait, int step = 100);
  // Asks every window but the main window and those named in keep to close (its terminate
  // handler runs), the last opened first; Closing() is true meanwhile.
  void CloseTopLevelWins(const std::vector<std::string>* keep = nullptr);
  int IsClosableTopLevelWin(NDWin* win, const std::vector<std::string>* keep) const;
  bool Closing() const { return closing_; }
  void RefreshAll();
  void RefreshMainMenus() { Main().RefreshMenus(); }
  // Store the range and show it in that window; 1 when shown.
  int CrossRefXlister(int first, int last) { return CrossRef(WinKind::Xlister, first, last); }
  int CrossRefBLister(int first, int last) { return CrossRef(WinKind::BLister, first, last); }
  int CrossRefBusAct(int first, int last) { return CrossRef(WinKind::BusAct, first, last); }
  int CrossRefWaveDisp(int first, int last) { return CrossRef(WinKind::WaveDisp, first, last); }

  // ---- hardware facts (commands of the card session) ----
  int QueryHwMetaInfo(int question);
  uint32_t QueryHwCapabilities(unsigned short index);
  uint32_t QueryHwTableWord(unsigned short index);
  std::string QueryHwText(int question, unsigned short index);  // "Unknown" on failure
  int QueryHwSupport(int question);
  int ReadHwInfo();
  unsigned StartHwMetaList();
  // The next board of the card's list; 0 past its end. Outputs may be null; texts stay valid
  // until the next call.
  int NextHwMetaEntry(const char** name, const char** secondName, uint32_t* capabilities,
                      uint32_t* tableWord);
  int IsAnalyzerEnabled(int force = 0) { return UnitEnabled(Unit::Analyzer, force); }
  int IsExerciserEnabled(int force = 0) { return UnitEnabled(Unit::Exerciser, force); }
  int IsPerformanceEnabled(int force = 0) { return UnitEnabled(Unit::Performance, force); }
  int IsPermutationEnabled(int force = 0) { return UnitEnabled(Unit::Permutation, force); }
  int IsOffline();
  void SetAnalyzerUsable(int on) { SetUsable(Unit::Analyzer, on); }
  void SetExerciserUsable(int on) { SetUsable(Unit::Exerciser, on); }
  void SetPerformanceUsable(int on) { SetUsable(Unit::Performance, on); }
  // The hot swap control of the program's session (ShellVariant::compactControl).
  const char* CompactControl(unsigned long task, unsigned long* value);
  // One of the trigger modes below; an error is shown and gives Standard.
  enum TriggerMode : unsigned {
    kTriggerOther = 0,
    kTriggerStandard = 1,
    kTriggerPerformance = 2,
    kTriggerAdvanced = 3
  };
  unsigned QueryTriggerMode();
  // 0 OS_WINNT, 1 OS_WIN2K, 2 OS_WIN95, 3 OS_UNIX, 4 OS_DOS, 5 unknown (an error is shown).
  int QueryOS();

  // ---- traces, performance data and the card's bus ----
  // "stop_la()" and the trace result with perfbit (errors shown); the trace windows reload,
  // re-reading their signals with signalsChanged. 0 when a command failed.
  int StopAnalyzer(int signalsChanged);
  // A chosen .wfm file becomes the trace; 1 when loaded.
  int LoadWaveformFile();
  // Saves the card's trace, or the part of it the save-range dialog chooses, into a chosen
  // .wfm file; first and last are a selection in 1-based trace lines (last < first: none).
  // 1 when saved.
  int SaveWaveformFile(int first = 0, int last = -1);
  // Evaluates the trace (of a chosen file with chooseFile) under the progress window and
  // reloads the performance and trace windows; in batch mode writes the report. 1 when done.
  int LoadPerformanceData(int chooseFile, int ask);
  // The progress job of the evaluation, with the repeater; null on an error.
  static constexpr int kPerformanceResetTask = 4;
  void* RunPerformanceReset(ProcessWinProcess* progress);
  // Speed, width and geographic address of the card's bus (each out may be null): the card's
  // figures, else the card settings, else the offline defaults; with units " MHz", " Bit".
  void GetPciBusInfo(std::string* speed, std::string* width, std::string* geo, int withUnits);
  // The capture window in the standard trigger mode, the trigger sequencer in the advanced.
  void OpenTriggerSetup();
  // The program's PCI bus window, modal; its result.
  int RunPciBusWindow();
  // After the connection changed: windows closed, the card asked again, its trace fetched.
  void ResetNewHardware();

  // ---- batch mode ----
  // The first failure of the batch road: its text on standard error, a non-zero exit code and
  // the main window closed; later failures add nothing. Gives 0.
  int BatchFail(const std::string& text);
  int BatchExitCode() const { return batchExitCode_; }

  // ---- settings: an empty answer gives the default; errors are not shown ----
  int GetIniPropBool(const char* key, int byDefault);
  int GetVrnPropBool(const char* key, int byDefault);
  void SetIniPropBool(const char* key, int on);
  void SetVrnPropBool(const char* key, int on);

  // ---- folders ----
  void ReadDirectories();
  void SaveDirectories();

  // ---- windows ----
  int RestoreWinBox(NDWin* win, const char* key, int keepSize);
  int SaveWinBox(NDWin* win, const char* key);
  static int KeepWinInsideDisplay(NDWin* win);
  static void CenterWin(NDWin* win);
  // Centres the window on the mouse pointer, inside the display.
  static void PlaceWin(NDWin* win);
  // The label gets " (product on port)" and, with withFile, " [loaded waveform file]".
  int SetWinTitle(NDWin* win, int withFile);
  // The text of the row of the connection's port; nullopt when the port setting does not
  // answer or no row fits.
  std::optional<std::string> ConnectionText(std::span<const PortTitle> table);
  // 1 and the chosen path in *path; lastFolder is where the dialog starts and what it left.
  // The process's current folder is the same afterwards.
  int SelectFile(const FileChoice& choice, std::string* lastFolder, std::string* path);
  // Into the debug output window when it is open.
  void DebugOut(const std::string& text);

  // ---- state the windows share ----
  struct HwFacts {
    uint32_t capabilities = 0;  // the card's capability word
    std::array<int, 4> meta{};  // answers of the meta questions 0, 2 and 3
    // Usable units: analyzer, exerciser, performance, permutation.
    std::array<int, 4> usable{1, 1, 1, 1};
    // Hardware table texts: 0 product name, 1 without the deep-memory suffix, 2 enhanced name
    // (the status line's), 3 tool tip.
    std::array<std::string, 4> texts;
    bool Capability(int bit) const { return (capabilities >> bit) & 1; }
  } hw;
  struct Folders {
    std::string dataDefault;  // the program's ../data
    std::string settings, memory, waveform, text, busCycle;
  } folders;
  int crossRefFirst = 0, crossRefLast = -1;  // last < first: empty
  int hiddenFeatures = 0;
  unsigned bannerCounter = 0;   // not 0 while a firmware update runs
  bool breakRequested = false;  // the command line window's stop key since its last command
  std::string loadedWaveformFile;
  std::string performanceFile;  // of the next performance analysis; empty: the card's trace
  int performanceRepeats = 0;
  // The trace options of uploads: 0 after an analyzer start, the program's performance value
  // (vornx 1, vorn2 8) after a performance start.
  int perfbit = 0;
  int traceUploaded = 0;
  int settingsAreDefaults = 0;

 private:
  enum class Unit { Analyzer, Exerciser, Performance, Permutation };
  void SendFormatted(const std::optional<std::string>& command, int wait, CommandType type);
  int UnitEnabled(Unit unit, int force);
  void SetUsable(Unit unit, int on);
  int CrossRef(WinKind kind, int first, int last);
  void ReloadTraceWindows(int signalsChanged);
  int WriteBatchReport();
  // The answer of a command as text, "" for an error or none.
  std::string AnswerOf(const std::optional<std::string>& command);

  const ShellVariant& variant_;
  ShellOptions options_;
  std::unique_ptr<CommandChannel> channel_;
  std::vector<std::unique_ptr<WinHandle>> handles_;
  bool closing_ = false;
  int batchExitCode_ = 0;
  unsigned metaPosition_ = 0, metaCount_ = 0;
  std::string metaName_, metaSecondName_;
};
