/*
 * Lets a caller edit a selection of objects for an owner and hand the result back in one step. The
 * constructor sorts the objects into those already chosen (m_childList) and those still on offer
 * (m_availableList); selecting and unselecting then move an object between the two. The owner's
 * UpdateChildList is called only by ApplyChanges, so edits that are never applied do not reach it
 * that way.
 */
#include "validation/core/include/tvkselect.h"

#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvksel";

}  // namespace

TVKSelect::TVKSelect(TVKBase* listOwner, const TVKList* availableList)
    : TVKBase(nullptr, T_SELECT), m_listOwner(listOwner), m_offeredType(T_UNKNOWN) {
  if (!m_listOwner || !availableList) {
    throw TVKAssertion(kSource, "m_listOwner && availableList", __LINE__);
  }
  m_offeredType = availableList->GetObjectType();
  if (const TVKList* children = m_listOwner->GetChildList()) {
    // An owner with an empty list gives an empty selection, not none.
    m_childList = new TVKList(this, m_offeredType);
    for (const TVKList* node = children; node; node = node->GetNext()) {
      Insert(&m_childList, const_cast<TVKBase*>(node->GetObjectA()));
    }
  }
  for (const TVKList* node = availableList; node; node = node->GetNext()) {
    TVKBase* object = const_cast<TVKBase*>(node->GetObjectA());
    // Locked objects, and those whose ID is already in the selection, are not offered.
    if (!object || object->IsLocked()) continue;
    if (m_childList && (*m_childList)[object->GetID()]) continue;
    Insert(&m_availableList, object);
  }
}

TVKSelect::~TVKSelect() {
  delete m_availableList;
  m_availableList = nullptr;
}

void TVKSelect::SelectObject(TVKBase* object) {
  if (m_availableList) m_availableList = m_availableList->Remove(object);
  Insert(&m_childList, object);
}

void TVKSelect::UnselectObject(TVKBase* object) {
  Insert(&m_availableList, object);
  if (m_childList) m_childList = m_childList->Remove(object);
}

void TVKSelect::ApplyChanges() const { m_listOwner->UpdateChildList(m_childList); }

void TVKSelect::Insert(TVKList** list, TVKBase* object) {
  if (!list) throw TVKAssertion(kSource, "ppList", __LINE__);
  // Lists are made on first insert, so the other methods test for null before using one.
  if (!*list) *list = new TVKList(this, m_offeredType);
  (*list)->Insert(object, false);
}
