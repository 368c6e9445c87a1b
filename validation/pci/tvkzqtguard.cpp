/*
 * Brackets one card's use of the permutation library. Init takes the process-wide lock, creates
 * the context and gives it the bus figures; the destructor deletes the context before unlocking,
 * so the next card never finds it alive.
 */
#include "validation/pci/tvkzqtguard.h"

#include "platform/cardapia/cardapia.h"
#include "platform/permlibp/permlibp.h"
#include "service/berr.h"
#include "validation/core/include/tvkmutex.h"

namespace {

constexpr double kTvkzqtguardHzPerMHz = 1000000.0;

TVKMutex& ZqtLock() {
  static TVKMutex g_zqtLock;
  return g_zqtLock;
}

}  // namespace

TVKZqtGuard::~TVKZqtGuard() {
  VornZqtDelete(m_handle);
  ZqtLock().Unlock();
}

bool TVKZqtGuard::Init(int handle) {
  if (!ZqtLock().Lock(true)) return false;
  // Gives back only the lock just taken; the first Init's hold stays.
  if (m_handle != B_NO_HANDLE) {
    ZqtLock().Unlock();
    return false;
  }
  m_handle = handle;
  if (VornZqtInit(handle) != B_OK) {
    ZqtLock().Unlock();
    m_handle = B_NO_HANDLE;
    throw BErr(BErr::es_CARDERROR, VornLastErrorStringGet(B_NO_HANDLE), 0);
  }
  uint32_t value = 0;
  if (VornSystemInfoGet(handle, B_SINFO_BUSWIDTH, &value) == B_OK) {
    VornZqtGenPropSet(handle, BZQT_GEN_BUSWIDTH, value);
  }
  if (VornSystemInfoGet(handle, B_SINFO_BUSSPEED, &value) == B_OK) {
    // Whole MHz, fraction cut off: 66666666 Hz becomes 66.
    VornZqtGenPropSet(handle, BZQT_GEN_BUSSPEED,
                      static_cast<uint32_t>(value / kTvkzqtguardHzPerMHz));
  }
  return true;
}
