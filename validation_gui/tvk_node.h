// The small value classes through which the tree, the forms and the dialogs reach the library
// objects: the tree's node data, the holder of the current node, a property reference that
// tolerates a missing object or element, and the node-kind table.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afxbase.h"
#include "service/bstring.h"
#include "validation/core/include/propdef.h"
#include "validation/core/include/tvkbase.h"

class BAddress;
class CPropEl;
class TVKList;

// Node kinds; every kind outside 0 to 7 counts as TK_INVALID.
enum ETvkNodeKind : int {
  TK_SET = 0,
  TK_SCENARIO = 1,
  TK_TEST_POOL = 2,
  TK_CARD_POOL = 3,
  TK_POOL_TEST = 4,  // a test of "Tests Available"
  TK_TEST = 5,       // a test of a scenario
  TK_POOL_CARD = 6,  // a card of "Cards Available"
  TK_CARD = 7,       // a card of a test
  TK_INVALID = 8,
};

int ValidKind(int kind);
ETVKObjectType ObjectTypeOfKind(int kind);
bool KindHasFixedName(int kind);
const char* NameOfKind(int kind);
const CRuntimeClass* FormClassOfKind(int kind);
int ImageOfKind(int kind);
int SelectedImageOfKind(int kind);
// The kind an object gets under a parent object (null: no parent).
int KindOfObject(const TVKBase* object, const TVKBase* parent);

// The item data of a tree item.
class CTvkNode : public CObject {
 public:
  CTvkNode(int kind, TVKBase* object, const char* name);
  ~CTvkNode() override = default;

  // The kind's fixed name, else the object's ID, else the node's own name.
  std::string GetName() const;

  int m_kind;
  TVKBase* m_object;  // not owned; may be null
  std::string m_name;
};

// One property element of an object, or none; every operation on none gives the neutral value.
class CPropRef {
 public:
  CPropRef() = default;
  // The object's element of the key; a key the object refuses is shown in a box (no prefix)
  // and gives none.
  CPropRef(const BString& key, TVKBase* object);
  virtual ~CPropRef() = default;
  // For reading only: the object's element of the key when it has one, else an element of the
  // key's default that the object does not get, so nothing is added to what the setup saves
  // (a model or serial number read from a card's defaults would change how it is identified).
  // Assignments to such an element do nothing.
  static CPropRef Find(const BString& key, TVKBase* object);

  bool IsEmpty() const { return el_ == nullptr; }
  bool ToBool() const;
  uint32_t ToULong() const;
  std::string ToString() const;
  BString ToBString() const;
  void Assign(bool value);
  void Assign(uint32_t value);
  // The library checks the text against the property's type; a bad value throws its BErr.
  void Assign(const BString& text);
  void Assign(const BAddress& address);
  bool Differs(bool value) const;
  bool Differs(uint32_t value) const;
  bool Differs(const BString& text) const;
  bool Differs(const BAddress& address) const;
  const PropDefType* GetDefinition() const;

 private:
  CPropEl* el_ = nullptr;
  std::shared_ptr<CPropEl> default_;  // the element of Find when the object has none
};

// The node a form or dialog shows; all operations tolerate no node and a node without object.
class CTvkNodeRef {
 public:
  CTvkNodeRef() = default;
  explicit CTvkNodeRef(CTvkNode* node) : m_node(node) {}

  CPropRef GetProp(const BString& key) const;
  CPropRef FindProp(const BString& key) const;
  std::string GetName() const;
  // The object's ID; the document becomes modified.
  void Rename(const std::string& name) const;
  const PropStrList* GetStringList(const BString& key) const;
  PropDefType* GetFirstApplicable(uint32_t any, uint32_t all, uint32_t none, bool first) const;
  uint32_t GetCountOfApplicable(uint32_t any, uint32_t all, uint32_t none) const;
  const TVKList* GetChildList() const;

  CTvkNode* m_node = nullptr;
};

// The object a reference shows; null without reference, node or object.
TVKBase* ObjectOf(const CTvkNodeRef* ref);
