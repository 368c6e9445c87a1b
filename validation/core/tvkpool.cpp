/*
 * Owns the list of all objects of one type, such as the test cards, and passes settings, reports
 * and insertions on to it. InitList has the list build its objects from a section and then
 * initialises them; InsertObject adds a single one under a fresh name. The methods lean on
 * m_childList, which the constructor creates and RemoveObject replaces if it is gone.
 */
#include "validation/core/include/tvkpool.h"

#include <ostream>

#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvkpool";

// The pool's list: a card list for test cards.
TVKList* NewList(TVKBase* owner, ETVKObjectType type) {
  if (type == T_TESTCARD) return new TVKCardList(owner);
  return new TVKList(owner, type);
}

}  // namespace

TVKPool::TVKPool(TVKBase* owner, ETVKObjectType type) : TVKBase(owner, T_POOL), m_poolType(type) {
  m_childList = NewList(this, type);
}

void TVKPool::RemoveObject(ETVKObjectType type, const BString& id) {
  TVKBase::RemoveObject(type, id);
  // Removing the only object can take the last list node with it; a new empty list keeps the pool
  // usable.
  if (!m_childList) m_childList = NewList(this, m_poolType);
}

void TVKPool::InitList(TVKPropSection* section) {
  m_childList->InitList(section);
  for (int i = 0; i < m_childList->Count(); ++i) {
    // A second pass, so the list is complete before the first object's Init runs.
    if (TVKBase* object = (*m_childList)[i]) object->Init();
  }
}

void TVKPool::DiscardList() {
  if (m_childList) m_childList->DiscardList();
}

void TVKPool::InsertObject(TVKBase* object) {
  if (!object || !m_childList) throw TVKAssertion(kSource, "pObject && m_childList", __LINE__);
  if (object->GetObjectType() != GetPoolType()) {
    throw TVKAssertion(kSource, "pObject->GetObjectType() == GetPoolType()", __LINE__);
  }
  // Done for each object, not just on a clash: "Test" enters an empty pool as "Test 1".
  object->SetID(m_childList->MakeUniqueID(object->GetID()));
  m_childList->Insert(object, true);
}

std::ostream& TVKPool::StaticReport(std::ostream& os) {
  const BString type = GetNameByObjectType(m_poolType);
  const int count = m_childList ? m_childList->Count() : 0;
  // An empty pool and a pool without a list both report that nothing was found.
  if (count == 0) return os << "No " << type << " found" << '\n';
  os << "Number of " << type << "s :\t" << count << '\n';
  for (int i = 0; i < count; ++i) {
    TVKBase* object = (*m_childList)[i];
    if (!object) continue;
    os << '\n' << "*** " << object->Name() << " #" << i << " ***" << '\n';
    object->StaticReport(os);
  }
  return os;
}

void TVKPool::UpdateSettings(TVKPropSection& section) {
  if (m_childList) m_childList->UpdateSettings(section);
}

void TVKPool::SaveSettings(TVKPropSection& section) {
  if (m_childList) m_childList->SaveSettings(section);
}
