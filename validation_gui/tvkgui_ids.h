// Resource, command, string and control ids of tvkgui, as its resource tables give them.
#pragma once

#include <string>

#include "platform/afx/afxbase.h"
#include "validation_gui/common/help_commands.h"

namespace tvkgui {

// Resources.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 103;    // menu, toolbar, accelerators, icon, document string
constexpr unsigned IDD_DETAIL_FORM = 129;  // the empty detail form of a node of no kind
constexpr unsigned IDD_CARD_POOL_FORM = 151;
constexpr unsigned IDB_TREE_IMAGES = 152;
constexpr unsigned IDD_SET_FORM = 153;
constexpr unsigned IDD_SCENARIO_FORM = 154;
constexpr unsigned IDD_CARD_FORM = 156;
constexpr unsigned IDR_MENU_SET = 159;
constexpr unsigned IDR_MENU_SCENARIO = 160;
constexpr unsigned IDR_MENU_TEST = 161;
constexpr unsigned IDR_MENU_CARD = 162;
constexpr unsigned IDD_TEST_FORM = 163;
constexpr unsigned IDD_TEST_POOL_FORM = 165;
constexpr unsigned IDB_STATE_OVERLAYS = 167;
constexpr unsigned IDD_SELECTION = 169;
constexpr unsigned IDI_SELECT_ADD = 170;
constexpr unsigned IDI_SELECT_REMOVE = 171;
constexpr unsigned IDB_ABOUT = 168;
constexpr unsigned IDB_SPLASH = 176;
constexpr unsigned IDB_CARD_NUMBERS = 187;  // the card-number icons of the card form, 32 pixels
constexpr unsigned IDD_OPTIONS_GENERAL = 101;
constexpr unsigned IDI_REPORT = 150;
constexpr unsigned IDD_RULE_MASKING = 164;
constexpr unsigned IDD_TEST_SETTINGS = 173;
constexpr unsigned IDR_MENU_RULES = 174;
constexpr unsigned IDD_DESCRIPTION = 175;
constexpr unsigned IDD_REPORT = 177;
constexpr unsigned IDR_MENU_REPORT = 179;
constexpr unsigned IDD_CARD_SETTINGS = 180;
constexpr unsigned IDD_MESSAGE = 183;
constexpr unsigned IDD_OPTIONS_DIRS = 184;
constexpr unsigned IDB_TOOL_CUT = 300;  // toolbar pictures
constexpr unsigned IDB_TOOL_COPY = 301;
constexpr unsigned IDB_TOOL_PASTE = 302;
constexpr unsigned IDB_TOOL_PRINT = 303;

// Controls of the About box.
constexpr unsigned IDC_BUILD_TEXT = 155;
constexpr unsigned IDC_VERSION_TEXT = 157;
constexpr unsigned IDC_ABOUT_PICTURE = 158;
constexpr unsigned IDC_ABOUT_NOTICE = 159;

// Controls of the selection dialog.
constexpr unsigned IDC_SELECT_APPLY = 3;
constexpr unsigned IDC_SELECT_SELECTED = 1089;
constexpr unsigned IDC_SELECT_AVAILABLE = 1090;
constexpr unsigned IDC_SELECT_ADD = 1091;
constexpr unsigned IDC_SELECT_REMOVE = 1092;
constexpr unsigned IDC_SELECT_BOUNDS = 1093;
constexpr unsigned IDC_SELECT_MIN = 1094;
constexpr unsigned IDC_SELECT_MIN_LABEL = 1095;
constexpr unsigned IDC_SELECT_MAX = 1096;
constexpr unsigned IDC_SELECT_MAX_LABEL = 1097;

// Controls of the report window.
constexpr unsigned IDC_REPORT_END_LABEL = 1051;
constexpr unsigned IDC_REPORT_END = 1071;
constexpr unsigned IDC_REPORT_TEXT = 1115;
constexpr unsigned IDC_REPORT_PROGRESS = 1133;
constexpr unsigned IDC_REPORT_STATE = 1134;
constexpr unsigned IDC_REPORT_TOTAL = 1136;
constexpr unsigned IDC_REPORT_TOTAL_LABEL = 1137;

// Controls of the card settings dialog and the message dialog.
constexpr unsigned IDC_GRID = 1105;
constexpr unsigned IDC_GRID_PLACEHOLDER = 1106;
constexpr unsigned IDC_SETTINGS_CHECK = 1124;
constexpr unsigned IDC_MESSAGE_TEXT = 1110;

// Controls of the test settings dialog.
constexpr unsigned IDC_TEST_SETTINGS_REPORT_FIRST = 1016;  // the five report boxes: 1016-1020
constexpr unsigned IDC_TEST_SETTINGS_SELECT_ALL = 1021;
constexpr unsigned IDC_TEST_SETTINGS_SELECT_NONE = 1022;
constexpr unsigned IDC_TEST_SETTINGS_IDENTIFIER = 1067;
constexpr unsigned IDC_TEST_SETTINGS_ON_ERROR = 1068;
constexpr unsigned IDC_TEST_SETTINGS_IDENTIFIER_LABEL = 1126;
constexpr unsigned IDC_TEST_SETTINGS_ON_ERROR_LABEL = 1127;

// Controls of the options pages.
constexpr unsigned IDC_OPTIONS_AUTOSAVE = 1044;
constexpr unsigned IDC_OPTIONS_FORMAT_FIRST = 1046;  // the three format buttons: 1046-1048
constexpr unsigned IDC_OPTIONS_REPORTS = 1151;
constexpr unsigned IDC_OPTIONS_REPORTS_BROWSE = 1152;
constexpr unsigned IDC_OPTIONS_WAVEFORMS = 1153;
constexpr unsigned IDC_OPTIONS_WAVEFORMS_BROWSE = 1154;
constexpr unsigned IDC_OPTIONS_SETTINGS = 1155;
constexpr unsigned IDC_OPTIONS_SETTINGS_BROWSE = 1156;

// Controls of the set form and the pool forms.
constexpr unsigned IDC_SET_TITLE = 1002;
constexpr unsigned IDC_SET_PURPOSE = 1013;
constexpr unsigned IDC_SET_SCENARIOS = 1106;
constexpr unsigned IDC_SET_TESTS = 1100;
constexpr unsigned IDC_SET_CARDS = 1098;
constexpr unsigned IDC_SET_VIEW_LOG = 1112;
constexpr unsigned IDC_SET_SETTINGS = 1102;
constexpr unsigned IDC_SET_SCENARIO_GROUP = 1111;
constexpr unsigned IDC_SET_TEST_GROUP = 1101;
constexpr unsigned IDC_SET_CARD_GROUP = 1099;
constexpr unsigned IDC_POOL_TESTS = 1072;
constexpr unsigned IDC_POOL_TEST_GROUP = 1078;
constexpr unsigned IDC_POOL_CARDS = 1005;
constexpr unsigned IDC_POOL_CARD_GROUP = 1064;

// Controls of the scenario form.
constexpr unsigned IDC_FORM_CAPTION = 1117;  // "SCENARIO DETAILS", "TEST SETUP"
constexpr unsigned IDC_SCENARIO_NAME = 1138;
constexpr unsigned IDC_SCENARIO_TESTS = 1001;
constexpr unsigned IDC_SCENARIO_TOTAL = 1070;
constexpr unsigned IDC_SCENARIO_TOTAL_LABEL = 1050;
constexpr unsigned IDC_SCENARIO_SELECT = 1128;
constexpr unsigned IDC_SCENARIO_GROUP = 1075;

// Controls of the test form.
constexpr unsigned IDC_TEST_NAME = 1041;
constexpr unsigned IDC_TEST_DESCRIPTION = 1042;
constexpr unsigned IDC_TEST_FUNCTION = 1030;
constexpr unsigned IDC_TEST_FUNCTION_TEXT = 1032;
constexpr unsigned IDC_TEST_SPACE = 1034;
constexpr unsigned IDC_TEST_OFFSET = 1036;
constexpr unsigned IDC_TEST_DELAY = 1009;
constexpr unsigned IDC_TEST_DELAY_LABEL = 1038;
constexpr unsigned IDC_TEST_DURATION = 1004;
constexpr unsigned IDC_TEST_DURATION_LABEL = 1037;
constexpr unsigned IDC_TEST_SIZE = 1012;
constexpr unsigned IDC_TEST_BANDWIDTH = 1014;
constexpr unsigned IDC_TEST_SLIDER = 1129;
constexpr unsigned IDC_TEST_CARDS = 1043;
constexpr unsigned IDC_TEST_CARD_GROUP = 1079;
constexpr unsigned IDC_TEST_SELECT = 1132;
constexpr unsigned IDC_TEST_EXTENDED = 1154;

// Controls of the card form.
constexpr unsigned IDC_CARD_NAME = 1015;
constexpr unsigned IDC_CARD_PORT = 1055;
constexpr unsigned IDC_CARD_PORTNUM = 1007;
constexpr unsigned IDC_CARD_SERIAL = 1056;
constexpr unsigned IDC_CARD_MODEL = 1062;
constexpr unsigned IDC_CARD_NUMBER = 1125;
constexpr unsigned IDC_CARD_CONFIG_SCAN = 1153;
constexpr unsigned IDC_CARD_LOCATION = 1057;
constexpr unsigned IDC_CARD_BUS_SPEED = 1011;
constexpr unsigned IDC_CARD_BUS_WIDTH = 1012;
constexpr unsigned IDC_CARD_RESET = 1145;
constexpr unsigned IDC_CARD_PING = 1147;
constexpr unsigned IDC_CARD_LOG = 1148;
constexpr unsigned IDC_CARD_USE_ZQT = 1065;
constexpr unsigned IDC_CARD_USE_MASTER = 1054;
constexpr unsigned IDC_CARD_MASTER = 1118;
constexpr unsigned IDC_CARD_USE_TARGET = 1053;
constexpr unsigned IDC_CARD_TARGET = 1119;
constexpr unsigned IDC_CARD_USE_PERFORMANCE = 1060;
constexpr unsigned IDC_CARD_INHIBIT_FSI = 1063;
constexpr unsigned IDC_CARD_USE_OBSERVER = 1064;
constexpr unsigned IDC_CARD_RULES = 1071;
constexpr unsigned IDC_CARD_USE_ANALYZER = 1066;
constexpr unsigned IDC_CARD_TRIGGER_IO = 1058;
constexpr unsigned IDC_CARD_UPLOAD = 1051;
constexpr unsigned IDC_CARD_FILE_LABEL = 1127;
constexpr unsigned IDC_CARD_FILE = 1121;
constexpr unsigned IDC_CARD_FILE_BROWSE = 1122;
constexpr unsigned IDC_CARD_DEFAULTS = 1123;

// Commands.
constexpr unsigned ID_INSERT_SCENARIO = 32771;
constexpr unsigned ID_INSERT_TEST = 32772;
constexpr unsigned ID_INSERT_CARD = 32773;
constexpr unsigned ID_PING_CARD = 32777;
constexpr unsigned ID_REMOVE_SCENARIO = 32778;
constexpr unsigned ID_REMOVE_TEST = 32779;
constexpr unsigned ID_REMOVE_CARD = 32780;
constexpr unsigned ID_OPTIONS = 32781;
constexpr unsigned ID_APPLY = 32782;
constexpr unsigned ID_RUN = 32783;
constexpr unsigned ID_STOP = 32784;
constexpr unsigned ID_VIEW_CARDLOG = 32785;
constexpr unsigned ID_GO_OFFLINE = 32787;
constexpr unsigned ID_INDICATOR_OFFLINE = 32788;
constexpr unsigned ID_GO_ONLINE = 32789;
constexpr unsigned ID_GUIDED_TOUR = 32792;
constexpr unsigned ID_STATIC_REPORT = 32799;
constexpr unsigned ID_RULES_ENABLE_SELECTED = 32793;  // the rule masking dialog's menu
constexpr unsigned ID_RULES_DISABLE_SELECTED = 32794;
constexpr unsigned ID_RULES_ENABLE_ALL = 32795;
constexpr unsigned ID_RULES_DISABLE_ALL = 32796;
constexpr unsigned ID_RULES_DESCRIPTION = 32797;
constexpr unsigned ID_SELECT_CARDS = 32801;
constexpr unsigned ID_SELECT_TESTS = 32802;
constexpr unsigned ID_REPORT_TEST = 32804;  // the report window's View menu
constexpr unsigned ID_REPORT_STATIC = 32805;
constexpr unsigned ID_TEST_REPORT = 32806;
constexpr unsigned ID_REPORT_CARDLOG = 32807;
constexpr unsigned ID_REPORT_ON_TOP = 32811;
constexpr unsigned ID_PRINT_FILE = 32810;

// Strings.
constexpr unsigned IDS_APPLY_CHANGES = 61446;
constexpr unsigned IDS_SELECTION_FULL = 61449;
constexpr unsigned IDS_TOO_FEW_SELECTED = 61450;
constexpr unsigned IDS_OPEN_REPORT = 61452;
constexpr unsigned IDS_SAVE_REPORT = 61454;
constexpr unsigned IDS_NO_SELECTION_CHANGE = 61455;
constexpr unsigned IDS_DUPLICATE_NAME = 61456;
constexpr unsigned IDS_EMPTY_NAME = 61457;
constexpr unsigned IDS_ZERO_DURATION = 61458;
constexpr unsigned IDS_RESET_CARD = 61459;
constexpr unsigned IDS_WAVEFORM_TITLE = 61460;

// The product name: the application's title, its profile's name and the About box's first line.
inline constexpr char kAppTitle[] = "Marvole T4492A TVK";
// "Version: " and the program's version, below the product name in the About box and the splash.
std::string VersionText();

// Registry sections and values.
inline constexpr char kRegistryKey[] = "Marvole";
inline constexpr char kOptions[] = "Options";
inline constexpr char kAutosave[] = "Autosave";
inline constexpr char kTimeSpanFormat[] = "TimeSpanFormat";
inline constexpr char kDirReports[] = "DirReports";
inline constexpr char kDirSettings[] = "DirSettings";
inline constexpr char kDirWaveforms[] = "DirWaveforms";
inline constexpr char kReportView[] = "ReportView";
inline constexpr char kAlwaysTop[] = "alwaysTop";
inline constexpr char kBigMsg[] = "BigMsg";
// The main frame's placement, kept as the resizable dialogs keep theirs.
inline constexpr char kMainFrame[] = "MainFrame";

// Registers every resource of the program; once per process is enough, again does no harm.
void RegisterResources();
// The templates of the detail forms and the card-number icons (form_templates.cpp).
void RegisterFormResources();
// The size in pixels that shows every detail form whole.
CSize FormSize();
// The selection dialog's template and its two arrow icons (selection_dialog_res.cpp).
void RegisterSelectionResources();
// The templates, menus and icon of the report window and the dialogs (dialog_templates.cpp).
void RegisterDialogResources();

}  // namespace tvkgui
