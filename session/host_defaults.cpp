// Defaults of the host settings (vorn.ini).
#include "session/default_tables.h"

// Describes a host that is offline, with the test card's optional features disabled. Values are
// text whatever they stand for, so "57600" and "FALSE" stay quoted. The main board row points at
// vorn_default_board, which lets each card family supply its own board while this table stays the
// same. The table carries no count, so new rows must go above the null key.
const prop_default_t vorn_host_defaults[] = {
    {"Frame.ToolTipsEnabled", "TRUE", 0},
    {"Frame.DebugMode.Enabled", "FALSE", 0},
    {"TestcardConfig.HostIF.LastOnlinePort", "RS232", 2},
    {"TestcardConfig.HostIF.Port", "OFFLINE", 2},
    {"TestcardConfig.HostIF.PortNumber", "0000", 1},
    {"TestcardConfig.HostIF.BaudRate", "57600", 1},
    {"TestcardConfig.HostIF.Com", "1", 1},
    {"TestcardConfig.HostIF.Lpt", "2", 1},
    {"TestcardConfig.HostIF.USB", "0", 1},
    {"TestcardConfig.HostIF.FHIF", "0", 1},
    {"TestcardConfig.TestCard.MainBoard", vorn_default_board, 2},
    {"TestcardConfig.TestCard.Analyzer.Enabled", "FALSE", 0},
    {"TestcardConfig.TestCard.Exerciser.Enabled", "FALSE", 0},
    {"TestcardConfig.TestCard.Performance.Enabled", "FALSE", 0},
    {"TestcardConfig.TestCard.WDX.Enabled", "FALSE", 0},
    {"TestcardConfig.TestCard.ZQT.Enabled", "FALSE", 0},
    {"TestcardConfig.TestCard.Random.Enabled", "FALSE", 0},
    {"TestcardConfig.Misc.Location.Remote.Enabled", "TRUE", 0},
    {"WaveLister.VisibleSignals", "", 2},
    {"WaveLister.SignalHeight", "Small", 2},
    {"Analyzer.MemoryLimit", "1024", 1},
    {"SoftwareVersion", "", 1},
    {nullptr, nullptr, 0},
};
