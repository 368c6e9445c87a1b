// Helpers of the framework tests: a plain object of the tree (any type, an
// ID, its properties open), the message of what a call throws, and the
// sections of a chain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "service/berr.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkbase.h"

class TestObject : public TVKBase {
 public:
  explicit TestObject(ETVKObjectType type, const char* id = nullptr) : TVKBase(nullptr, type) {
    if (id) SetID(id);
  }
  TVKProp& Props() { return m_prop; }
  CPropDef& Defs() { return m_propDef; }
};

// The full message of the BErr the call throws; "no error" when none.
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const BErr& e) {
    return std::string(e.GetErrorText());
  }
  return "no error";
}

// "Type ID" of every section behind the head.
inline std::vector<std::string> SectionIds(TVKPropSection& head) {
  std::vector<std::string> ids;
  for (TVKPropSection* s = head.GetNext(); s; s = s->GetNext()) {
    ids.push_back(std::string(TVKBase::GetNameByObjectType(s->GetSectionType())) + " " +
                  std::string(s->GetID()));
  }
  return ids;
}
