/*
 * Makes device records for cards that are named rather than found on a bus. A name is looked up
 * without regard to letter case in a fixed table; a hit fills the caller's record with the row's
 * codes and fixed texts for the offline port, and a miss leaves it untouched.
 */
#include "validation/pci/pcimodels.h"

#include <cstring>

#include "service/bstring.h"

namespace {

struct ModelRow {
  const char* name;
  b_hwtype hwcode;
  uint32_t family;
  uint32_t offlineWord;
};

// clang-format off
constexpr ModelRow kModels[] = {
    {"T4471B",      B_HW_T4471B,      6, 0x8F720D},
    {"T4471B_DEEP", B_HW_T4471B_DEEP, 6, 0x8F7A0E},
    {"T4472A",      B_HW_T4472A,      1, 0x9F7202},
    {"T4472A_DEEP", B_HW_T4472A_DEEP, 1, 0x9F7A03},
    {"T4472B",      B_HW_T4472B,      1, 0x9F7204},
    {"T4472B_DEEP", B_HW_T4472B_DEEP, 1, 0x9F7A05},
    {"T4473A",      B_HW_T4473A,      2, 0xFF7206},
    {"T4473A_DEEP", B_HW_T4473A_DEEP, 2, 0xFF7A08},
    {"T4474A",      B_HW_T4474A,      3, 0xFF6209},
    {"T4474A_DEEP", B_HW_T4474A_DEEP, 3, 0xFF6A0A},
    {"T4483A",      B_HW_T4483A,      B_FAMILY_SECOND, 0xFF720B},
    {"T4483A_DEEP", B_HW_T4483A_DEEP, B_FAMILY_SECOND, 0xFF7A0C},
};
// clang-format on

}  // namespace

bool PCIModelRecord(const char* model, TestcardPortInfo& record) {
  for (const ModelRow& row : kModels) {
    if (!BString::StrIEq(row.name, model)) continue;
    // Clears whatever the caller left in the record, so fields not set below start from zero.
    record = TestcardPortInfo{};
    // The table's spelling is stored, not the caller's: "t4472a" gives "T4472A", family 1 and port
    // number 0x9F7202.
    record.model = record.model2 = row.name;
    std::strcpy(record.serial, "UniqueID");
    std::strcpy(record.portname, "COM 1");
    record.port = B_PORT_OFFLINE;
    record.portnum = row.offlineWord;
    record.hwcode = row.hwcode;
    record.family = row.family;
    return true;
  }
  return false;
}
