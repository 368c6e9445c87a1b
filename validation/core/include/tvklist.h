// The one list class of the object tree: children of an object, the pools'
// objects and the selection's lists. A list is a chain of nodes and the list
// object an owner keeps is the first node (the head). Each node holds at most
// one object and counts a reference on it, so one object can sit in several
// lists and is deleted when the last node releases it. A list also builds
// itself from the settings sections of its object type.
#pragma once

#include "service/bstring.h"
#include "validation/core/include/tvkbase.h"

class TVKPropSection;

class TVKList {
 public:
  // An empty head for the owner and type; no section, no merging.
  TVKList(TVKBase* owner, ETVKObjectType type);
  // Releases the object and deletes the rest of the chain.
  virtual ~TVKList();
  TVKList& operator=(const TVKList&) = delete;

  // Stores the section, then builds the list from it.
  virtual void InitList(TVKPropSection* section);
  // Head only: empties the list.
  virtual void DiscardList();
  // The settings of each merging node's object.
  virtual void SaveSettings(TVKPropSection& section);
  virtual void UpdateSettings(TVKPropSection& section);
  // The first object from this node on with the ID (exact), or null.
  virtual TVKBase* operator[](const BString& id) const;
  // The object at a position counted from this node, or null past the end.
  virtual TVKBase* operator[](int index) const;
  // Adds the object at the end, unless a merging node on the way holds an
  // equal one, which then takes the object's properties and deletes it.
  virtual void Insert(TVKBase* object, bool merge);
  // Removes the node of the object; returns the chain from this position
  // (null when the only object was removed). Callers keep the result.
  virtual TVKList* Remove(TVKBase* object);
  // Objects from this node to the end.
  virtual int Count() const;

  // The first word of id, a blank and the first number from 1 that no
  // object of the list has as ID.
  const BString MakeUniqueID(const BString& id) const;
  // The IDs from the head on, joined by ",".
  BString GetObjectIdList() const;
  const TVKList* GetHeadOfList() const;
  const TVKList* GetNext() const { return m_next; }
  const TVKBase* GetObjectA() const { return m_object; }
  ETVKObjectType GetObjectType() const { return m_type; }
  ETVKObjectType GetParentObjectType() const;

 protected:
  // A new node continuing the chain behind previous.
  explicit TVKList(const TVKList& previous);
  // One object per section of the list's type.
  virtual void BuildList();
  // A new node continuing this chain.
  virtual TVKList* CreateListItem();

  TVKBase* m_owner;
  TVKPropSection* m_section;
  ETVKObjectType m_type;
  bool m_merge;
  TVKBase* m_object;
  TVKList* m_prev;
  TVKList* m_next;

 private:
  void Hold(TVKBase* object);
  void Release();
};
