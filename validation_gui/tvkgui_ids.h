// Resource, command, string and control ids of tvkgui, as its resource tables give them.
#pragma once

namespace tvkgui {

// Resources.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 103;    // menu, toolbar, accelerators, icon, document string
constexpr unsigned IDD_DETAIL_FORM = 129;  // the detail pane until the forms have their own
constexpr unsigned IDB_TREE_IMAGES = 152;
constexpr unsigned IDR_MENU_SET = 159;
constexpr unsigned IDR_MENU_SCENARIO = 160;
constexpr unsigned IDR_MENU_TEST = 161;
constexpr unsigned IDR_MENU_CARD = 162;
constexpr unsigned IDB_STATE_OVERLAYS = 167;
constexpr unsigned IDB_ABOUT = 168;
constexpr unsigned IDB_SPLASH = 176;
constexpr unsigned IDB_TOOL_CUT = 300;  // toolbar pictures
constexpr unsigned IDB_TOOL_COPY = 301;
constexpr unsigned IDB_TOOL_PASTE = 302;
constexpr unsigned IDB_TOOL_PRINT = 303;

// Controls of the About box and the detail form.
constexpr unsigned IDC_BUILD_TEXT = 155;
constexpr unsigned IDC_VERSION_TEXT = 157;
constexpr unsigned IDC_ABOUT_PICTURE = 158;
constexpr unsigned IDC_ABOUT_NOTICE = 159;
constexpr unsigned IDC_DETAIL_KIND = 1000;
constexpr unsigned IDC_DETAIL_NAME = 1001;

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
constexpr unsigned ID_SELECT_CARDS = 32801;
constexpr unsigned ID_SELECT_TESTS = 32802;
constexpr unsigned ID_TEST_REPORT = 32806;
constexpr unsigned ID_PRINT_FILE = 32810;

// Strings.
constexpr unsigned IDS_VERSION_UNKNOWN = 61448;  // "R2.00.02"
constexpr unsigned IDS_NO_SELECTION_CHANGE = 61455;
constexpr unsigned IDS_DUPLICATE_NAME = 61456;
constexpr unsigned IDS_EMPTY_NAME = 61457;

// Help: the guided tour's context and what help on help and the finder open.
constexpr unsigned HELP_GUIDED_TOUR = 768;
constexpr unsigned kHelpOnHelpContext = 512;
constexpr unsigned kFinderContext = 256;

// The product name: the application's title, its profile's name and the About box's first line.
inline constexpr char kAppTitle[] = "Marvole T4492A TVK";

// Registry sections and values.
inline constexpr char kRegistryKey[] = "Marvole";
inline constexpr char kOptions[] = "Options";
inline constexpr char kAutosave[] = "Autosave";
inline constexpr char kTimeSpanFormat[] = "TimeSpanFormat";
inline constexpr char kDirReports[] = "DirReports";
inline constexpr char kDirSettings[] = "DirSettings";
inline constexpr char kDirWaveforms[] = "DirWaveforms";

// Registers every resource of the program; once per process is enough, again does no harm.
void RegisterResources();

}  // namespace tvkgui
