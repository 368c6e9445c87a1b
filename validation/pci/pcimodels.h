// The classic models the driver knows by name, as device records of a
// card on the offline port.
#pragma once

#include "platform/cardapia/b_scan.h"

// The model's record (any letter case); false for a name not in the table.
bool PCIModelRecord(const char* model, TestcardPortInfo& record);
