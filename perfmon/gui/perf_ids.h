// The resource, command and control ids of perf, and the names its registry and help use.
#pragma once

#include "validation_gui/common/help_commands.h"

namespace perfgui {

// Resources.
constexpr unsigned IDR_MAINFRAME = 128;  // menu, accelerators, toolbar, icon, document string
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_RULE_MASKING = 102;
constexpr unsigned IDD_SELECT_TESTCARD = 139;
constexpr unsigned IDI_TESTCARD = 140;
constexpr unsigned IDD_TESTCARD_SETUP = 141;
constexpr unsigned IDR_MASKING_MENU = 142;
constexpr unsigned IDD_MEASUREMENT_SETUP = 144;
constexpr unsigned IDD_OPTIONS = 147;
constexpr unsigned IDB_SPLASH = 149;  // also the About box's picture
constexpr unsigned IDI_PROGRESS = 151;
constexpr unsigned IDD_PROGRESS = 153;
constexpr unsigned IDD_RULE_DESCRIPTION = 154;  // the rule masking dialog's description popup
// Toolbar pictures of the program's own commands.
constexpr unsigned IDB_TOOL_SELECT = 160;
constexpr unsigned IDB_TOOL_SETUP = 161;
constexpr unsigned IDB_TOOL_MEASURE = 162;
constexpr unsigned IDB_TOOL_PRINT = 163;
constexpr unsigned IDB_TOOL_BARGRAPH = 164;
constexpr unsigned IDB_TOOL_HISTORY = 165;

// Commands.
constexpr unsigned ID_RUN = 32771;
constexpr unsigned ID_STOP = 32772;
constexpr unsigned ID_SELECT_TESTCARD = 32773;
constexpr unsigned ID_SETUP_TESTCARD = 32774;
constexpr unsigned ID_MASK_ENABLE_SELECTED = 32775;
constexpr unsigned ID_MASK_DISABLE_SELECTED = 32776;
constexpr unsigned ID_MASK_ENABLE_ALL = 32777;
constexpr unsigned ID_MASK_DISABLE_ALL = 32778;
constexpr unsigned ID_MASK_DESCRIPTION = 32779;
constexpr unsigned ID_SETUP_MEASUREMENT = 32780;
constexpr unsigned ID_OPTIONS = 32781;
constexpr unsigned ID_ONLINE = 32782;
constexpr unsigned ID_OFFLINE = 32783;
constexpr unsigned ID_VIEW_BARGRAPH = 32785;
constexpr unsigned ID_VIEW_HISTORY = 32786;

// Rule masking: the grid.
constexpr unsigned IDC_RULE_GRID = 1141;

// About box.
constexpr unsigned IDC_ABOUT_PICTURE = 1001;
constexpr unsigned IDC_LIBRARY_VERSION = 1064;
constexpr unsigned IDC_SW_REVISION = 1065;

// Select Testcard.
constexpr unsigned IDC_CARD_LIST = 1000;
constexpr unsigned IDC_ADD_CARD = 1063;
constexpr unsigned IDC_REMOVE_CARD = 1064;

// Testcard Setup.
constexpr unsigned IDC_CARD_NAME = 1006;
constexpr unsigned IDC_CARD_PORT = 1007;
constexpr unsigned IDC_CARD_PORTNUM = 1009;
constexpr unsigned IDC_CARD_SERIAL = 1010;
constexpr unsigned IDC_CARD_MODEL = 1011;
constexpr unsigned IDC_CARD_LOCATION = 1012;
constexpr unsigned IDC_BUS_SPEED = 1014;
constexpr unsigned IDC_BUS_WIDTH = 1015;
constexpr unsigned IDC_USE_OBSERVER = 1016;
constexpr unsigned IDC_RULE_MASKING = 1017;
constexpr unsigned IDC_USE_ANALYZER = 1021;
constexpr unsigned IDC_TRIGGER_IO = 1034;
constexpr unsigned IDC_UPLOAD_TRACE = 1035;
constexpr unsigned IDC_TRACE_FILE = 1036;
constexpr unsigned IDC_TRACE_BROWSE = 1037;
constexpr unsigned IDC_TRACE_FILE_LABEL = 1041;

// Measurement Setup: the control of each measure type (0 when the type has none).
constexpr unsigned IDC_MEASURE_CARD_UTIL = 1022;
constexpr unsigned IDC_MEASURE_CARD_PERF = 1023;
constexpr unsigned IDC_MEASURE_CARD_EFF = 1024;
constexpr unsigned IDC_MEASURE_CARD_RETRY = 1025;
constexpr unsigned IDC_MEASURE_CARD_SPLIT = 1027;
constexpr unsigned IDC_MEASURE_SYS_PERF = 1028;
constexpr unsigned IDC_MEASURE_SYS_UTIL = 1029;
constexpr unsigned IDC_MEASURE_SYS_EFF = 1030;
constexpr unsigned IDC_MEASURE_SYS_RETRY = 1031;
constexpr unsigned IDC_MEASURE_SYS_SPLIT = 1032;
constexpr unsigned IDC_MEASURE_UTILS = 1033;

// Options.
constexpr unsigned IDC_INTERVAL = 1038;
constexpr unsigned IDC_REPORT_FILE = 1039;
constexpr unsigned IDC_REPORT_BROWSE = 1040;
constexpr unsigned IDC_REPORT_CREATE = 1043;
constexpr unsigned IDC_REPORT_TIMESTAMP = 1046;
constexpr unsigned IDC_CHART_BARGRAPH = 1048;
constexpr unsigned IDC_CHART_HISTORY = 1049;
constexpr unsigned IDC_VALUES_SNAPSHOT = 1050;
constexpr unsigned IDC_VALUES_ACCUMULATIVE = 1051;
constexpr unsigned IDC_SEPARATOR_COMMA = 1054;
constexpr unsigned IDC_SEPARATOR_TAB = 1056;
constexpr unsigned IDC_SEPARATOR_SPACE = 1057;
constexpr unsigned IDC_HOWFILE_NEW = 1058;
constexpr unsigned IDC_HOWFILE_KEEP = 1059;
constexpr unsigned IDC_REPORT_FILE_LABEL = 1060;
constexpr unsigned IDC_SEPARATOR_GROUP = 1061;
constexpr unsigned IDC_HOWFILE_GROUP = 1062;
constexpr unsigned IDC_VALUES_GROUP = 1066;

// Progress.
constexpr unsigned IDC_PROGRESS_MESSAGE = 1067;
constexpr unsigned IDC_PROGRESS_BAR = 1068;
constexpr unsigned IDC_PROGRESS_PERCENT = 1070;

// The second view's window id: the first pane's plus one.
constexpr unsigned kHistoryViewId = 0xE901;
// The help context of the main window (HID_BASE_RESOURCE + IDR_MAINFRAME).
constexpr unsigned kMainHelpContext = 131200;

// Registry.
constexpr char kRegistryKey[] = "Marvole";
constexpr char kAppName[] = "T4463 Ratemon";
// The label of the status bar's extremes of a sequencer.
constexpr char kExtremesLabel[] = "max/min: ";
// The message pane at the start of a run that writes a report file, before its full path.
constexpr char kReportFileMessage[] = "Report file: ";

constexpr char kSettings[] = "Settings";
constexpr char kDataDir[] = "DataDir";
constexpr char kWindowSize[] = "WindowSize";
constexpr char kWindowPos[] = "WindowPos";
constexpr char kWindowMaximized[] = "WindowMaximized";
// Free disk space, in MB, below which a trace upload is refused.
constexpr char kUploadMinFreeMB[] = "UploadMinFreeMB";

// The caption of every message box of the program.
constexpr char kMessageCaption[] = "Marvole T4463 Message";
// The software revision the About box shows.
constexpr char kSwRevision[] = "3,0,0,6";

void RegisterResources();

}  // namespace perfgui
