// The root class of every object of a validation setup: its object type,
// ID, parent and properties (definitions of its kind and their values),
// and the object-type names that also name the settings-file sections.
#pragma once

#include <cstdint>

#include "service/bstring.h"
#include "validation/core/include/propbase.h"

enum ETVKObjectType : int32_t {
  T_UNKNOWN = -1,
  T_BASE = 0,
  T_TVK = 1,  // the root object
  T_SCENARIO = 2,
  T_TEST = 3,
  T_POOL = 4,
  T_SELECT = 5,
  T_TESTCARD = 6,
  T_THREAD = 7,
  T_CPUTEST = 8,
  T_FSITEST = 9,
};

class TVKBase {
 public:
  TVKBase(const TVKBase&) = delete;
  TVKBase& operator=(const TVKBase&) = delete;

  TVKBase* GetParent() const { return m_parent; }
  virtual ETVKObjectType GetObjectType() const { return m_objecttype; }
  // The type name of the object's type.
  virtual const BString Name() const { return GetNameByObjectType(m_objecttype); }
  virtual void SetID(const BString& id) { m_ID = id; }
  virtual const BString& GetID() const { return m_ID; }
  const CPropDef* GetPropDefs() const { return &m_propDef; }

  // The type of the first name equal to name ignoring case ("unknown"
  // included); else the assertion ("Unknown Type of object", 0).
  static ETVKObjectType GetObjectTypeByName(const BString& name);
  // The name of a type; else the assertion ("Unknown  object", 0).
  static const BString GetNameByObjectType(ETVKObjectType type);
  // The kind flag that selects an object's property definitions: root,
  // scenario, test and test card each their own, every other type 0.
  static uint32_t GetObjectFlags(ETVKObjectType type);

 protected:
  // ID = the type name; definitions of the type's kind and no values yet.
  TVKBase(TVKBase* parent, ETVKObjectType type);
  virtual ~TVKBase() = default;

  CPropDef m_propDef;
  TVKProp m_prop;
  BString m_ID;
  ETVKObjectType m_objecttype;
  TVKBase* m_parent;
};
