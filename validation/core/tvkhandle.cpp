/*
 * Changes the testcard handle under its mutex without waiting: a busy mutex throws, and an
 * unchanged handle returns at once.
 */
#include "validation/core/include/tvkhandle.h"

#include "service/berr.h"

bool TVKHandle::Init(int handle) {
  if (handle == m_value) return true;
  if (!m_mutex.Lock(false)) throw BErr(BErr::es_CARDERROR, "Cannot lock handle to testcard", 0);
  m_value = handle;
  m_mutex.Unlock();
  return true;
}
