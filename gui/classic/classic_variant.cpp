/*
 * Fills one ShellVariant record with what makes the shared shell run as vorn2: the tables of
 * windows, refresh order and port titles, and the functions for the version check, card session,
 * waveform range, port scan and main window. The shell reads the record through ClassicVariant and
 * calls back into the functions stored there. A classic window replaces a shared one by being the
 * template argument of its handle, as ClassicCapture is for WinCaptureHandle. In the handle table
 * the kind is unique but the name is not: three editors share edit.WinEdit and two logs share
 * report.WinReport, so windows must be told apart by kind.
 */
#include "gui/classic/classic_variant.h"

#include "cmdlang/version_check.h"
#include "gui/classic/analyzer_win.h"
#include "gui/classic/busact_win.h"
#include "gui/classic/classic_capture.h"
#include "gui/classic/classic_cardconf.h"
#include "gui/classic/classic_cfgspace.h"
#include "gui/classic/classic_constart.h"
#include "gui/classic/classic_runopt.h"
#include "gui/classic/classic_session.h"
#include "gui/classic/classic_trigseq.h"
#include "gui/classic/classic_winmain.h"
#include "gui/classic/compci_win.h"
#include "gui/classic/countdis_win.h"
#include "gui/classic/exercise_win.h"
#include "gui/classic/pabout_win.h"
#include "gui/classic/tchecker_win.h"
#include "gui/classic/tdecode_handle.h"
#include "gui/classic/textedit_win.h"
#include "gui/shell/about_win.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_stack.h"
#include "gui/shell/cli_win.h"
#include "gui/shell/mysec_win.h"
#include "gui/shell/report_win.h"
#include "gui/shell/setup_win.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/card_jobs.h"
#include "gui/windows/dataedit_win.h"
#include "gui/windows/intgen_win.h"
#include "gui/windows/pdispl_win.h"
#include "gui/windows/preport_win.h"
#include "gui/windows/protchek_win.h"
#include "gui/windows/traceset_win.h"
#include "gui/windows/wavedisp_win.h"
#include "gui/windows/xlister_win.h"
#include "trace/debugflags.h"

namespace {

constexpr const char* kLayoutSets[] = {"vorn2", "windows", "shell"};

// Construction order.
// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,             "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::Cli,              "cli.WinCli",           MakeHandle<WinClassHandle<CliWinCli>>},
    {WinKind::WaveDisp,         "wavedisp.WinWaveDisp", MakeHandle<WinWaveDispHandle>},
    {WinKind::Xlister,          "xlister.WinXlister",   MakeHandle<WinXlisterHandle>},
    {WinKind::BLister,          "blister.WinBLister",   MakeHandle<WinBListerHandle>},
    {WinKind::MasterXactEditor, "edit.WinEdit",         MakeHandle<MasterXactEditorHandle>},
    {WinKind::MasterAttrEditor, "edit.WinEdit",         MakeHandle<MasterAttrEditorHandle>},
    {WinKind::TargetAttrEditor, "edit.WinEdit",         MakeHandle<TargetAttrEditorHandle>},
    {WinKind::DataEdit,         "dataedit.WinDataEdit", MakeHandle<WinDataEditHandle>},
    {WinKind::Capture,          "capture.WinCapture",   MakeHandle<WinCaptureHandle<ClassicCapture>>},
    {WinKind::ProtChek,         "protchek.WinProtChek", MakeHandle<WinProtChekHandle>},
    {WinKind::TChecker,         "tchecker.WinTChecker", MakeHandle<WinTCheckerHandle>},
    {WinKind::DebugOutput,      "report.WinReport",     MakeHandle<DebugOutputHandle>},
    {WinKind::MessageLog,       "report.WinReport",     MakeHandle<MessageLogHandle>},
    {WinKind::Setup,            "setup.WinSetup",       MakeHandle<WinSetupHandle>},
    {WinKind::Exercise,         "exercise.WinExercise", MakeHandle<WinExerciseHandle>},
    {WinKind::Analyzer,         "analyzer.WinAnalyzer", MakeHandle<WinAnalyzerHandle>},
    {WinKind::RunOpt,           "runopt.WinRunOpt",     MakeHandle<WinRunOptHandle<ClassicRunOpt>>},
    {WinKind::About,            "abou.WinAbout",        MakeHandle<WinAboutHandle>},
    {WinKind::CfgSpace,         "cfgspace.WinCfgSpace", MakeHandle<classic::ClassicCfgSpaceHandle>},
    {WinKind::ConStart,         "constart.WinConStart", MakeHandle<WinConStartHandle<ClassicConStart>>},
    {WinKind::IntGen,           "intgen.WinIntGen",     MakeHandle<WinClassHandle<IntgenWinIntGen>>},
    {WinKind::CPci,             "compci.WinCPci",       MakeHandle<WinCPciHandle>},
    {WinKind::TDecode,          "tdecode.WinTDecode",   MakeHandle<classic::ClassicTDecodeHandle>},
    {WinKind::TraceSet,         "traceset.WinTraceSet", MakeHandle<ClassicTraceSetHandle>},
    {WinKind::PReport,          "p_repor.WinPReport",   MakeHandle<ClassicPReportHandle>},
    {WinKind::PDisplay,         "p_displ.WinPDisplay",  MakeHandle<ClassicPDisplayHandle>},
    {WinKind::CountDis,         "countdis.WinCountDis", MakeHandle<WinCountDisHandle>},
    {WinKind::PAbout,           "p_about.WinPAbout",    MakeHandle<WinPAboutHandle>},
    {WinKind::BusAct,           "p_busact.WinBusAct",   MakeHandle<WinBusActHandle>},
    {WinKind::MySec,            "mysec.WinMySec",       MakeHandle<MysecHandle>},
    {WinKind::TrigSeq,          "trigseq.WinTrigSeq",   MakeHandle<TrigSeqHandle<ClassicTrigSeq>>},
};
// A subset of the kinds in the handle table, in an order of its own: Setup is second here but
// fifteenth in construction order. A window that is added to the handle table is not part of this
// list until it is entered here as well.
constexpr WinKind kRefreshOrder[] = {
    WinKind::Main,             WinKind::Setup,            WinKind::Exercise,
    WinKind::Analyzer,         WinKind::ConStart,         WinKind::RunOpt,
    WinKind::MasterXactEditor, WinKind::MasterAttrEditor, WinKind::TargetAttrEditor,
    WinKind::CfgSpace,         WinKind::TDecode,          WinKind::TraceSet,
    WinKind::Xlister,          WinKind::BLister,
};
// The first text is the port's name as the Port setting holds it, the second the piece of title
// for it. Ports that exist in several numbers also name the property that holds the number; PCI
// and OFFLINE leave that member at its default. RS232 is listed by name here, whereas the status
// line's table takes it as the row for ports not listed.
constexpr PortTitle kPortTitles[] = {
    {"PCI",      " on PCI"},
    {"PARALLEL", " on LPT",  "TestcardConfig.HostIF.Lpt"},
    {"FHIF",     " on FHIF", "TestcardConfig.HostIF.FHIF"},
    {"OFFLINE",  " - Offline"},
    {"RS232",    " on COM",  "TestcardConfig.HostIF.Com"},
};
// clang-format on

ShellVariant MakeVariant() {
  // The record starts with the defaults of ShellVariant, so a member not set below keeps its
  // default. The tables it is given are namespace-scope constants that exist for the whole run, so
  // it makes no difference to their lifetime whether the record copies them or refers to them.
  ShellVariant v;
  v.layoutSets = kLayoutSets;
  // The lambda delays the check: sw_version runs when the shell calls this member, not while the
  // record is being built.
  v.versionCheck = [] { return sw_version(kClassicRelease); };
  v.makeChannel = MakeInterpreterChannel;
  v.cardSession = FrameCardSession;
  v.setDebug = set_dbg;
  v.handles = kHandles;
  v.refreshOrder = kRefreshOrder;
  v.portTitles = kPortTitles;
  // The same constant that goes to the version check, so the release shown and the release checked
  // change together in the header.
  v.about.version = kClassicRelease;
  v.about.build = "(@09091251)";
  v.about.serialKind = "serial";
  v.progressJobs = CardWindowJobs();
  v.saveRange = ChooseWaveformRange;
  v.compactControl = ClassicCompactControl;
  v.cardConfig = &kClassicCardConfig;
  v.portScan = ClassicPortScan;
  // The window is created on the heap and shown before the caller gets it. Nothing here keeps or
  // deletes the pointer, and the caller sees it only as an NDWin, so anything particular to
  // ClassicWinMain has to go through virtual methods.
  v.openMainWin = [] {
    auto* w = new ClassicWinMain;
    w->Show();
    return static_cast<NDWin*>(w);
  };
  return v;
}

}  // namespace

const ShellVariant& ClassicVariant() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. Being local, it does not depend on the order in which the globals of different
  // source files are initialised.
  static const ShellVariant variant = MakeVariant();
  return variant;
}
