/*
 * Keeps reference-counted TVKBase objects in a doubly linked chain whose nodes are themselves
 * TVKList objects; the head is the list. InitList fills it from a settings section by way of
 * BuildList and Insert, lookups walk it from the node they are called on, and Release drops a
 * node's share in its object. An empty list is a head without an object, so Count and the index
 * lookup stop at the first empty node.
 */
#include "validation/core/include/tvklist.h"

#include <cstdio>

#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvklist";

}  // namespace

TVKList::TVKList(TVKBase* owner, ETVKObjectType type)
    : m_owner(owner),
      m_section(nullptr),
      m_type(type),
      m_merge(false),
      m_object(nullptr),
      m_prev(nullptr),
      m_next(nullptr) {}

// Makes the next node of a chain, not a copy of the list: owner, section, type and merge flag
// carry over, the object does not. It links back to the previous node only; Insert sets the
// forward link.
TVKList::TVKList(const TVKList& previous)
    : m_owner(previous.m_owner),
      m_section(previous.m_section),
      m_type(previous.m_type),
      m_merge(previous.m_merge),
      m_object(nullptr),
      m_prev(const_cast<TVKList*>(&previous)),
      m_next(nullptr) {}

TVKList::~TVKList() {
  Release();
  m_owner = nullptr;
  m_section = nullptr;
  m_prev = nullptr;
  // Iteratively, so that a long chain does not recurse through destructors.
  TVKList* next = m_next;
  m_next = nullptr;
  while (next) {
    TVKList* after = next->m_next;
    // Cut off before the delete, so that the node's destructor finds no chain of its own to
    // delete.
    next->m_next = nullptr;
    delete next;
    next = after;
  }
}

// The node must be empty, since an object already held would be overwritten without giving up its
// count.
void TVKList::Hold(TVKBase* object) {
  m_object = object;
  ++object->m_refCount;
}

void TVKList::Release() {
  TVKBase* object = m_object;
  // Cleared before the delete, so the node no longer points at the object while its destructor
  // runs.
  m_object = nullptr;
  if (object && --object->m_refCount <= 0) delete object;
}

void TVKList::InitList(TVKPropSection* section) {
  m_section = section;
  BuildList();
}

// Only the head may do this. It survives as an empty node with its section and merge flag, ready
// to be filled again.
void TVKList::DiscardList() {
  if (this != GetHeadOfList()) throw TVKAssertion(kSource, "this == GetHeadOfList()", __LINE__);
  delete m_next;
  m_next = nullptr;
  Release();
}

void TVKList::SaveSettings(TVKPropSection& section) {
  for (TVKList* node = this; node; node = node->m_next) {
    // Nodes without the merge flag are passed over, such as those TVKScenario::InitWithList fills
    // with tests taken from another list.
    if (node->m_object && node->m_merge) node->m_object->SaveSettings(section);
  }
}

void TVKList::UpdateSettings(TVKPropSection& section) {
  for (TVKList* node = this; node; node = node->m_next) {
    if (node->m_object && node->m_merge) node->m_object->UpdateSettings(section);
  }
}

TVKBase* TVKList::operator[](const BString& id) const {
  for (const TVKList* node = this; node; node = node->m_next) {
    if (node->m_object && node->m_object->GetID() == id) return node->m_object;
  }
  return nullptr;
}

// An index past the end gives null, a negative one throws.
TVKBase* TVKList::operator[](int index) const {
  if (index < 0) throw TVKAssertion(kSource, "index >= 0", __LINE__);
  const TVKList* node = this;
  for (; node && index > 0; --index) node = node->m_object ? node->m_next : nullptr;
  return node ? node->m_object : nullptr;
}

// Uses the first empty node, or appends one at the end. On the way, an equal object in a node with
// the merge flag takes the new one in through Merge instead, so the list does not grow. Without
// the flag equal objects get a node each. Null is ignored.
void TVKList::Insert(TVKBase* object, bool merge) {
  if (!object) return;
  for (TVKList* node = this;; node = node->m_next) {
    if (!node->m_object) {
      if (merge) node->m_merge = true;
      node->Hold(object);
      return;
    }
    if (node->m_merge && *node->m_object == *object) {
      BErr::DbgPrint("Merging identical objects in list:\n%s <-- %s\n",
                     static_cast<const char*>(node->m_object->GetID()),
                     static_cast<const char*>(object->GetID()));
      node->m_object = node->m_object->Merge(object);
      return;
    }
    if (!node->m_next) {
      node->m_next = node->CreateListItem();
      if (!node->m_next) throw TVKAssertion(kSource, "m_next != NULL", __LINE__);
    }
  }
}

// Drops the first node holding the object and returns what now stands in its place, null if
// nothing follows. The node may delete itself, so the caller must replace its own pointer with the
// result, as the recursive call does with m_next.
TVKList* TVKList::Remove(TVKBase* object) {
  if (!object)
    throw TVKAssertion(kSource, "(\"Attempt to remove NULL object\", V_FALSE)", __LINE__);
  if (m_object == object) {
    TVKList* next = m_next;
    if (next) next->m_prev = m_prev;
    // Without this the destructor would delete the rest of the chain too.
    m_next = nullptr;
    delete this;
    return next;
  }
  if (m_next) m_next = m_next->Remove(object);
  return this;
}

int TVKList::Count() const {
  int count = 0;
  for (const TVKList* node = this; node && node->m_object; node = node->m_next) ++count;
  return count;
}

// Takes the first word of the id, at most 100 characters, and adds the lowest number from 1 that
// is free in the whole list. With "Test 1" present, the id "Test 7" becomes "Test 2".
const BString TVKList::MakeUniqueID(const BString& id) const {
  char word[101] = "";
  std::sscanf(id, "%100s", word);
  const TVKList* head = GetHeadOfList();
  BString candidate;
  for (int n = 1;; ++n) {
    candidate.Format("%s %d", word, n);
    if (!(*head)[candidate]) return candidate;
  }
}

BString TVKList::GetObjectIdList() const {
  BString ids;
  for (const TVKList* node = GetHeadOfList(); node; node = node->m_next) {
    if (!node->m_object) continue;
    if (ids.Length() > 0) ids += ",";
    ids += node->m_object->GetID();
  }
  return ids;
}

const TVKList* TVKList::GetHeadOfList() const {
  const TVKList* node = this;
  while (node->m_prev) node = node->m_prev;
  return node;
}

ETVKObjectType TVKList::GetParentObjectType() const {
  return m_owner ? m_owner->GetObjectType() : T_UNKNOWN;
}

void TVKList::BuildList() {
  if (!m_section) return;
  m_merge = true;
  const uint32_t n = m_section->Count(m_type);
  for (uint32_t i = 0; i < n; ++i) {
    TVKBase* object = TVKBase::New(m_owner, m_type);
    if (!object) throw TVKAssertion(kSource, "newObject", __LINE__);
    try {
      object->Default();
      object->InitProp(m_section);
      // Looked up before Insert, otherwise the object would find itself and be renamed without
      // need.
      if ((*GetHeadOfList())[object->GetID()]) object->SetID(MakeUniqueID(object->GetID()));
      Insert(object, true);
    } catch (...) {
      // A count of 0 means no node holds the object yet, so nobody else would delete it.
      if (object->m_refCount == 0) delete object;
      throw;
    }
  }
}

// A new node must be of the same kind as the head, so card lists grow by card list nodes.
TVKList* TVKList::CreateListItem() {
  if (m_type == T_TESTCARD) return new TVKCardList(*this);
  return new TVKList(*this);
}
