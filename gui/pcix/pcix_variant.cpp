/*
 * Assembles the description from which the shared shell runs this program: window handles, refresh
 * order, titles, version texts and callbacks. PcixVariant builds it on the first call and returns
 * the same object from then on. The tables are constants that last as long as the program, so the
 * description can refer to them without owning them. The callbacks do their work only when they
 * are called, and the one for the trigger set-up needs TheFrame to exist by then.
 */
#include "gui/pcix/pcix_variant.h"

#include "cmdlang/version_check.h"
#include "gui/pcix/edit_win.h"
#include "gui/pcix/egen_win.h"
#include "gui/pcix/pcix_capture.h"
#include "gui/pcix/pcix_cardconf.h"
#include "gui/pcix/pcix_cfgspace.h"
#include "gui/pcix/pcix_cli.h"
#include "gui/pcix/pcix_constart.h"
#include "gui/pcix/pcix_dataedit.h"
#include "gui/pcix/pcix_listers.h"
#include "gui/pcix/pcix_pcibus.h"
#include "gui/pcix/pcix_perfwin.h"
#include "gui/pcix/pcix_protchek.h"
#include "gui/pcix/pcix_runopt.h"
#include "gui/pcix/pcix_tdecode.h"
#include "gui/pcix/pcix_traceset.h"
#include "gui/pcix/pcix_trigseq.h"
#include "gui/pcix/pcix_versions.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/pcix/status_win.h"
#include "gui/shell/about_win.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_stack.h"
#include "gui/shell/mysec_win.h"
#include "gui/shell/report_win.h"
#include "gui/shell/setup_win.h"
#include "gui/windows/card_jobs.h"
#include "gui/windows/intgen_win.h"
#include "trace/debugflags.h"

namespace {

// Stays in static storage because the variant is handed this array itself; a local array in
// MakeVariant could be gone by the time the names are used.
constexpr const char* kLayoutSets[] = {"vornx", "windows", "shell"};

// Construction order. Windows that later parts of the program bring have plain handles until
// then; the set-up, exerciser and analyzer overviews, the counter display, the performance
// about window and the bus activity lister are never opened by vornx.
// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,            "vorn2.WinMain",            MakeHandle<MainWinHandle>},
    {WinKind::Cli,             "cli.WinCli",               MakeHandle<WinClassHandle<PcixWinCli>>},
    {WinKind::WaveDisp,        "wavedisp.WinWaveDisp",     MakeHandle<PcixWaveDispHandle>},
    {WinKind::BLister,         "blister.WinBLister",       MakeHandle<PcixBListerHandle>},
    {WinKind::Xlister,         "xlister.WinXlister",       MakeHandle<PcixXlisterHandle>},
    {WinKind::DataEdit,        "dataedit.WinDataEdit",     MakeHandle<PcixDataEditHandle>},
    {WinKind::Egen,            "egen.WinEgen",             MakeHandle<WinEgenHandle>},
    {WinKind::Edit0,           "edit.WinEdit",             MakeHandle<ExeTableEditorHandle>},
    {WinKind::Edit1,           "edit.WinEdit",             MakeHandle<ExeTableEditorHandle>},
    {WinKind::Edit2,           "edit.WinEdit",             MakeHandle<ExeTableEditorHandle>},
    {WinKind::Edit3,           "edit.WinEdit",             MakeHandle<ExeTableEditorHandle>},
    {WinKind::Edit4,           "edit.WinEdit",             MakeHandle<ExeTableEditorHandle>},
    {WinKind::Capture,         "capture.WinCapture",       MakeHandle<WinCaptureHandle<PcixCapture>>},
    {WinKind::ProtChek,        "protchek.WinProtChek",     MakeHandle<PcixProtChekHandle>},
    {WinKind::DebugOutput,     "report.WinReport",         MakeHandle<DebugOutputHandle>},
    {WinKind::MessageLog,      "report.WinReport",         MakeHandle<MessageLogHandle>},
    {WinKind::Setup,           "setup.WinSetup",           MakeHandle<WinSetupHandle>},
    {WinKind::Exercise,        "exercise.WinExercise"},
    {WinKind::Analyzer,        "analyzer.WinAnalyzer"},
    {WinKind::RunOpt,          "runopt.WinRunOpt",         MakeHandle<WinRunOptHandle<PcixRunOpt>>},
    {WinKind::CardStatus,      "runopt.WinCompareStatus", MakeHandle<CompareStatusHandle>},
    {WinKind::AnalyzerStatus,  "runopt.WinCompareStatus", MakeHandle<CompareStatusHandle>},
    {WinKind::ExerciserStatus, "runopt.WinCompareStatus", MakeHandle<CompareStatusHandle>},
    {WinKind::About,           "abou.WinAbout",            MakeHandle<WinAboutHandle>},
    {WinKind::CfgSpace,        "cfgspace.WinCfgSpace",     MakeHandle<PcixCfgSpaceHandle>},
    {WinKind::ConStart,        "constart.WinConStart",     MakeHandle<WinConStartHandle<PcixConStart>>},
    {WinKind::TDecode,         "tdecode.WinTDecode",       MakeHandle<PcixTDecodeHandle>},
    {WinKind::IntGen,          "intgen.WinIntGen",         MakeHandle<WinClassHandle<IntgenWinIntGen>>},
    {WinKind::TraceSet,        "traceset.WinTraceSet",     MakeHandle<PcixTraceSetHandle>},
    {WinKind::PReport,         "p_repor.WinPReport",       MakeHandle<PcixPReportHandle>},
    {WinKind::PDisplay,        "p_displ.WinPDisplay",      MakeHandle<PcixPDisplayHandle>},
    {WinKind::CountDis,        "countdis.WinCountDis"},
    {WinKind::PAbout,          "p_about.WinPAbout"},
    {WinKind::BusAct,          "p_busact.WinBusAct"},
    {WinKind::MySec,           "mysec.WinMySec",           MakeHandle<MysecHandle>},
    {WinKind::TrigSeq,         "trigseq.WinTrigSeq",       MakeHandle<TrigSeqHandle<PcixTrigSeq>>},
};
// The main window comes first and the two listers last. Exercise and Analyzer are listed as well,
// although their rows in kHandles name no maker and they have plain handles.
constexpr WinKind kRefreshOrder[] = {
    WinKind::Main,  WinKind::Setup, WinKind::Exercise, WinKind::Analyzer, WinKind::ConStart,
    WinKind::RunOpt, WinKind::Egen, WinKind::Edit0,    WinKind::Edit1,    WinKind::Edit2,
    WinKind::Edit3, WinKind::Edit4, WinKind::CfgSpace, WinKind::TDecode,  WinKind::TraceSet,
    WinKind::Xlister, WinKind::BLister,
};
// A row's third entry names the host interface setting that belongs to the port. PCI and OFFLINE
// have none, so their titles are complete as they stand.
constexpr PortTitle kPortTitles[] = {
    {"PCI",      " on PCI-X"},
    {"PARALLEL", " on LPT",  "TestcardConfig.HostIF.Lpt"},
    {"FHIF",     " on FHIF", "TestcardConfig.HostIF.FHIF"},
    {"USB",      " on USB",  "TestcardConfig.HostIF.USB"},
    {"OFFLINE",  " - Offline"},
    {"RS232",    " on COM",  "TestcardConfig.HostIF.Com"},
};
// clang-format on

// The developers' host settings that the unreleased-features switch sets together. Switching
// on also makes the next firmware update skip the hardware check and re-flash every part.
constexpr const char* kUnreleasedKeys[] = {"Unreleased.Features.Enabled", "CoreOpen",
                                           "HWUpdate.All"};
// Spells out the side effects because one answer switches all the keys of kUnreleasedKeys. A key
// added there with an effect of its own needs a mention here too.
constexpr const char* kUnreleasedQuestion =
    "Unreleased features also open the card's core and make the next firmware update\n"
    "skip the hardware check and re-flash every part.\nSwitch them on?";

// Builds the variant in a local and returns it by value. The lambdas capture nothing, so none of
// them refers to that local after the return.
ShellVariant MakeVariant() {
  ShellVariant v;
  v.layoutSets = kLayoutSets;
  // Hands over this program's version and the library version it expects; the seven null pointers
  // leave the other arguments unset.
  v.versionCheck = [] {
    return sw_version(&kProgramVersion, &kCardLibraryVersion, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
  };
  v.makeChannel = MakeInterpreterChannel;
  v.cardSession = FrameCardSession;
  v.setDebug = set_dbg;
  v.handles = kHandles;
  v.refreshOrder = kRefreshOrder;
  v.portTitles = kPortTitles;
  const vx_vertype& version = kProgramVersion;
  // The parts are joined with commas, not dots: version 3, 0, 0, 6 becomes "3,0,0,6". The numbers
  // come from kProgramVersion, so a new version needs no change here.
  v.about.version = std::to_string(version.major) + "," + std::to_string(version.minor) + "," +
                    std::to_string(version.third) + "," + std::to_string(version.fourth);
  v.about.build = "(@09091312)";
  v.about.serialKind = "serialno";
  // This call runs while the variant is being built, so the jobs are fixed at the first use of
  // PcixVariant, unlike the work in the lambdas.
  v.progressJobs = CardWindowJobs();
  v.unreleasedKeys = kUnreleasedKeys;
  v.unreleasedQuestion = kUnreleasedQuestion;
  v.saveRange = ChooseWaveformRange;
  v.cardConfig = &kPcixCardConfig;
  // The trigger mode the card reports decides: the capture window in the standard mode, the
  // trigger sequencer in the advanced, nothing in the others.
  v.openTriggerSetup = [] {
    // The mode is asked at each call and not when the variant is built, so a switch between
    // standard and advanced applies the next time the set-up is opened.
    const unsigned mode = TheFrame->QueryTriggerMode();
    if (mode == AppFrame::kTriggerStandard) TheFrame->PopUp(WinKind::Capture);
    if (mode == AppFrame::kTriggerAdvanced) TheFrame->PopUp(WinKind::TrigSeq);
  };
  // Passes on the result of Open for the caller to use; the main window opens the same dialog from
  // its menu and ignores that result.
  v.runPciBus = [] { return PcixWinPciBus::Open(); };
  // Reduces the scan's code to a yes or no: only VX_OK counts as success, and the particular error
  // is dropped. Both output pointers go to the scan unchanged.
  v.portScan = [](uint32_t* count, vx_device_data** records) {
    return VornXPortScan(count, records) == VX_OK;
  };
  // The window is created with new and not deleted here; the caller receives a bare pointer to a
  // window that has already been shown. The cast makes the lambda return the base class pointer
  // instead of a PcixWinMain pointer.
  v.openMainWin = [] {
    auto* w = new PcixWinMain;
    w->Show();
    return static_cast<NDWin*>(w);
  };
  return v;
}

}  // namespace

// The local static is built on the first call, even if several threads arrive at once, and not
// during start-up, when globals of other source files might not be initialised yet. The reference
// stays valid until the program exits, so callers may keep it.
const ShellVariant& PcixVariant() {
  static const ShellVariant variant = MakeVariant();
  return variant;
}
