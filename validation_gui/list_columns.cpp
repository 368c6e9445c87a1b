// The column tables of the object lists, from the library's exported keys.
#include "validation/core/include/propkeys.h"
#include "validation_gui/tvk_list_ctrl.h"
#include "validation_gui/tvkgui_doc.h"

namespace {
using C = ListColumn;
}  // namespace

// clang-format off
const ListColumn ScenarioColumns[] = {
    {C::kText,     "Scenario Name",  nullptr,            200, LVCFMT_LEFT,   false, nullptr},
    {C::kCallback, "Tests",          nullptr,            400, LVCFMT_LEFT,   false, &CTvkguiDoc::ChildIdText},
    {C::kText,     nullptr,          nullptr,            0,   0,             false, nullptr},
};

// The name column has no property key, while the other value columns name the exported key they
// show. The start is an offset key, so it is a duration column like the run length rather than a
// clock time. The testcards column has a document method in place of a key. The row without a
// title closes the table, so new columns go above it.
const ListColumn TestColumns[] = {
    {C::kText,     "Test Name",      nullptr,            200, LVCFMT_LEFT,   false, nullptr},
    {C::kText,     "Function Used",  pFunction,          110, LVCFMT_LEFT,   false, nullptr},
    {C::kDuration, "Start Time",     pStartTimeOffset,   80,  LVCFMT_CENTER, false, nullptr},
    {C::kDuration, "Duration",       pDuration,          80,  LVCFMT_CENTER, false, nullptr},
    {C::kCallback, "Testcards",      nullptr,            200, LVCFMT_LEFT,   false, &CTvkguiDoc::ChildIdText},
    {C::kText,     nullptr,          nullptr,            0,   0,             false, nullptr},
};

// No callback is needed here: apart from the name, each column has its own key. The port and its
// number are separate columns because they are separate keys, one text and one numeric.
const ListColumn CardColumns[] = {
    {C::kText,     "Card Name",      nullptr,            200, LVCFMT_LEFT,   false, nullptr},
    {C::kText,     "Model",          pCardModel,         110, LVCFMT_LEFT,   false, nullptr},
    {C::kText,     "Port",           pConnectionPort,    80,  LVCFMT_CENTER, false, nullptr},
    {C::kNumber,   "Num",            pConnectionPortnum, 40,  LVCFMT_CENTER, false, nullptr},
    {C::kText,     "Location",       pCardLocation,      150, LVCFMT_CENTER, false, nullptr},
    {C::kText,     nullptr,          nullptr,            0,   0,             false, nullptr},
};
// clang-format on
