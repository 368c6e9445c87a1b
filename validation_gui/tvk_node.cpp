/*
 * Links the program's tree nodes to library objects and their properties. KindOfObject derives a
 * node's kind from an object and its parent, and the kind then selects name, form and images from
 * one table. CTvkNodeRef passes its node's object to CPropRef, which either refers to the object's
 * own property or, through Find, holds a detached default that can be read but not written. Most
 * library errors are shown here and become a null, empty or differing result.
 */
#include "validation_gui/tvk_node.h"

#include <cstring>

#include "platform/afx/afx.h"
#include "platform/servkit/baddress.h"
#include "validation/core/include/propbase.h"
#include "validation/core/include/tvkpool.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/set_forms.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/view_card.h"
#include "validation_gui/view_scenario.h"
#include "validation_gui/view_test.h"

namespace {

// What the program knows about one kind of node. Row indexes kKinds directly by kind, so the rows
// must stand in the order of the TK_ constants, with the invalid kind last.
struct KindRow {
  ETVKObjectType objectType;
  bool fixedName;
  const char* name;
  const CRuntimeClass* (*form)();
  int image;
  int selectedImage;
};

// clang-format off
const KindRow kKinds[] = {
    {T_TVK,      false, "TVK",             &RuntimeClass<CViewSet>,      0,  0},
    {T_SCENARIO, false, "Scenario",        &RuntimeClass<CViewScenario>, 1,  2},
    {T_POOL,     true,  "Tests Available", &RuntimeClass<CViewTestPool>, 7,  8},
    {T_POOL,     true,  "Cards Available", &RuntimeClass<CViewCardPool>, 9,  10},
    {T_TEST,     false, "TestGeneric",     &RuntimeClass<CViewTestGen>,  3,  4},
    {T_TEST,     false, "Test",            &RuntimeClass<CViewTest>,     13, 14},
    {T_TESTCARD, false, "CardGeneric",     &RuntimeClass<CViewCardGen>,  5,  6},
    {T_TESTCARD, false, "Card",            &RuntimeClass<CViewCard>,     11, 12},
    {T_UNKNOWN,  true,  "Invalid Obj",     &RuntimeClass<CGenFormView>,  0,  0},
};
// clang-format on

const KindRow& Row(int kind) { return kKinds[ValidKind(kind)]; }

}  // namespace

// Maps every value outside TK_SET to TK_INVALID - 1 to TK_INVALID, so a lookup by kind cannot
// leave the table.
int ValidKind(int kind) { return kind >= TK_SET && kind < TK_INVALID ? kind : TK_INVALID; }
ETVKObjectType ObjectTypeOfKind(int kind) { return Row(kind).objectType; }
bool KindHasFixedName(int kind) { return Row(kind).fixedName; }
const char* NameOfKind(int kind) { return Row(kind).name; }
const CRuntimeClass* FormClassOfKind(int kind) { return Row(kind).form(); }
int ImageOfKind(int kind) { return Row(kind).image; }
int SelectedImageOfKind(int kind) { return Row(kind).selectedImage; }

// The object's type alone is not enough: a test under a scenario is TK_TEST, while the same test
// under a pool, or with no parent, is TK_POOL_TEST. Cards are told apart in the same way by a test
// as parent.
int KindOfObject(const TVKBase* object, const TVKBase* parent) {
  if (!object) return TK_INVALID;
  const ETVKObjectType parentType = parent ? parent->GetObjectType() : T_UNKNOWN;
  switch (object->GetObjectType()) {
    case T_TVK:
      return TK_SET;
    case T_SCENARIO:
      return TK_SCENARIO;
    case T_TEST:
      return parentType == T_SCENARIO ? TK_TEST : TK_POOL_TEST;
    case T_POOL:
      // The cast relies on T_POOL having been matched just above. A pool's kind follows from the
      // type it holds.
      switch (static_cast<const TVKPool*>(object)->GetPoolType()) {
        case T_TEST:
          return TK_TEST_POOL;
        case T_TESTCARD:
          return TK_CARD_POOL;
        default:
          return TK_INVALID;
      }
    case T_TESTCARD:
      return parentType == T_TEST ? TK_CARD : TK_POOL_CARD;
    default:
      return TK_INVALID;
  }
}

// ---- nodes

CTvkNode::CTvkNode(int kind, TVKBase* object, const char* name)
    : m_kind(kind), m_object(object), m_name(name ? name : "") {}

std::string CTvkNode::GetName() const {
  if (KindHasFixedName(m_kind)) return NameOfKind(m_kind);
  // The ID is read from the object each time, so a rename shows at once; m_name serves only nodes
  // without an object.
  if (m_object) return static_cast<const char*>(m_object->GetID());
  return m_name;
}

// ---- property references

CPropRef::CPropRef(const BString& key, TVKBase* object) {
  // Without an object, or after an error, the reference has no element: it reads as false, 0 or
  // empty text, differs from every value and ignores assignments.
  if (!object) return;
  try {
    el_ = &object->GetPropA(key);
  } catch (const BErr& e) {
    ShowTvkError("", e);
  }
}

namespace {
// An element of a key's default, outside every object.
class DefaultEl : public CPropEl {
 public:
  DefaultEl(const BString& key, CPropDef* definitions) : CPropEl(key, definitions) {}
};
}  // namespace

CPropRef CPropRef::Find(const BString& key, TVKBase* object) {
  // A property the object has is referenced directly. A null object takes this path too and gives
  // an empty reference.
  if (!object || object->CheckProp(key)) return CPropRef(key, object);
  CPropRef ref;
  try {
    // Shared ownership keeps el_ valid when the reference is returned or copied, since the copies
    // hold the same default element.
    ref.default_ = std::make_shared<DefaultEl>(key, const_cast<CPropDef*>(object->GetPropDefs()));
    ref.el_ = ref.default_.get();
  } catch (const BErr& e) {
    ShowTvkError("", e);
  }
  return ref;
}

bool CPropRef::ToBool() const { return el_ && static_cast<bool>(*el_); }
uint32_t CPropRef::ToULong() const { return el_ ? static_cast<uint32_t>(*el_) : 0; }
std::string CPropRef::ToString() const {
  return el_ ? std::string(static_cast<const char*>(*el_)) : std::string();
}
BString CPropRef::ToBString() const { return el_ ? static_cast<BString>(*el_) : BString(); }

void CPropRef::Assign(bool value) {
  // A default element belongs to no object, so writing to it would be lost; the assignment is
  // skipped. To write a property, take the reference from GetProp, not FindProp.
  if (el_ && !default_) *el_ = value;
}
void CPropRef::Assign(uint32_t value) {
  if (el_ && !default_) *el_ = value;
}
void CPropRef::Assign(const BString& text) {
  if (el_ && !default_) *el_ = text;
}
void CPropRef::Assign(const BAddress& address) {
  if (el_ && !default_) *el_ = address;
}

// The library compares only values of the element's own type; another kind of value differs.
bool CPropRef::Differs(bool value) const {
  try {
    // A missing element counts as different, so a caller that writes on a difference goes on to
    // Assign, which then does nothing.
    return !el_ || !(*el_ == value);
  } catch (const BErr&) {
    return true;
  }
}

bool CPropRef::Differs(uint32_t value) const {
  try {
    return !el_ || !el_->EqualsDword(value);
  } catch (const BErr&) {
    return true;
  }
}

// Enumerations compare by value, texts as they are, every other type by its value's text.
bool CPropRef::Differs(const BString& text) const {
  if (!el_) return true;
  const PropDefType* def = el_->GetPropDefEntry();
  // An element without a definition is treated as a string.
  const EPropType type = def ? def->GetPropType() : pt_STRING;
  if (type == pt_ENUM || type == pt_STRING) return !(*el_ == static_cast<const char*>(text));
  // This is an exact text comparison: an element whose text is "16" differs from "0x10", although
  // the numbers are equal.
  return std::strcmp(*el_, text) != 0;
}

bool CPropRef::Differs(const BAddress& address) const {
  try {
    return !el_ || !(*el_ == address);
  } catch (const BErr&) {
    return true;
  }
}

const PropDefType* CPropRef::GetDefinition() const {
  return el_ ? el_->GetPropDefEntry() : nullptr;
}

// ---- the current node

namespace {
TVKBase* ObjectOf(const CTvkNode* node) { return node ? node->m_object : nullptr; }
// The definitions are the object's own; only the walk over them changes.
CPropDef* DefinitionsOf(const CTvkNode* node) {
  TVKBase* object = ObjectOf(node);
  return object ? const_cast<CPropDef*>(object->GetPropDefs()) : nullptr;
}
}  // namespace

TVKBase* ObjectOf(const CTvkNodeRef* ref) { return ref ? ObjectOf(ref->m_node) : nullptr; }

// For properties that are to be written: the element comes from the object itself, even when
// CheckProp would not find it there.
CPropRef CTvkNodeRef::GetProp(const BString& key) const { return CPropRef(key, ObjectOf(m_node)); }

// For reading: a property the object lacks gives its default, and the object stays as it was.
CPropRef CTvkNodeRef::FindProp(const BString& key) const {
  return CPropRef::Find(key, ObjectOf(m_node));
}

std::string CTvkNodeRef::GetName() const { return m_node ? m_node->GetName() : std::string(); }

void CTvkNodeRef::Rename(const std::string& name) const {
  TVKBase* object = ObjectOf(m_node);
  if (!object) return;
  object->SetID(name.c_str());
  // Reached only when SetID has returned, so a rename that throws does not mark the document as
  // modified.
  if (CMainFrame* frame = GetMainFrame()) frame->SetDocumentModified();
}

const PropStrList* CTvkNodeRef::GetStringList(const BString& key) const {
  CPropDef* defs = DefinitionsOf(m_node);
  if (!defs) return nullptr;
  try {  // through the definition: the object gets no element of the key
    return defs->GetStringListPtr(defs->GetPropDefByName(key));
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return nullptr;
  }
}

PropDefType* CTvkNodeRef::GetFirstApplicable(uint32_t any, uint32_t all, uint32_t none,
                                             bool first) const {
  CPropDef* defs = DefinitionsOf(m_node);
  if (!defs) return nullptr;
  try {
    // The position of the walk is kept in the definitions, not in this reference. Start with first
    // set to true, continue with false, and do not begin a second walk over the same definitions
    // in between.
    return first ? defs->GetFirstApplicable(any, all, none)
                 : defs->GetNextApplicable(any, all, none);
  } catch (const BErr& e) {  // masks that select nothing
    ShowTvkError("", e);
    return nullptr;
  }
}

uint32_t CTvkNodeRef::GetCountOfApplicable(uint32_t any, uint32_t all, uint32_t none) const {
  const CPropDef* defs = DefinitionsOf(m_node);
  // Without an object the count is 0, so a caller can size its controls without testing for one.
  return defs ? defs->GetCountOfApplicable(any, all, none) : 0;
}

const TVKList* CTvkNodeRef::GetChildList() const {
  const TVKBase* object = ObjectOf(m_node);
  // The list is the object's own, not a copy; it is null when the node has no object.
  return object ? object->GetChildList() : nullptr;
}
