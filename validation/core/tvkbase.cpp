#include "validation/core/include/tvkbase.h"

#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvkbase";

struct TypeName {
  ETVKObjectType type;
  const char* name;
};
// clang-format off
constexpr TypeName kTypeNames[] = {
    {T_UNKNOWN, "Unknown"}, {T_BASE, "Base"},         {T_TVK, "TVK"},
    {T_SCENARIO, "Scenario"}, {T_TEST, "Test"},       {T_POOL, "Pool"},
    {T_SELECT, "Select"},   {T_TESTCARD, "Testcard"}, {T_THREAD, "Thread"},
    {T_CPUTEST, "CPUTest"}, {T_FSITEST, "FSITest"},
};
// clang-format on

}  // namespace

TVKBase::TVKBase(TVKBase* parent, ETVKObjectType type)
    : m_propDef(GetObjectFlags(type)),
      m_prop(&m_propDef),
      m_ID(GetNameByObjectType(type)),
      m_objecttype(type),
      m_parent(parent) {}

ETVKObjectType TVKBase::GetObjectTypeByName(const BString& name) {
  const BString lower = name.Lower();
  for (const TypeName& t : kTypeNames) {
    if (BString(t.name).Lower() == lower) return t.type;
  }
  throw TVKAssertion(kSource, "(\"Unknown Type of object\", 0)", __LINE__);
}

const BString TVKBase::GetNameByObjectType(ETVKObjectType type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return BString(t.name);
  }
  throw TVKAssertion(kSource, "(\"Unknown  object\", 0)", __LINE__);
}

uint32_t TVKBase::GetObjectFlags(ETVKObjectType type) {
  switch (type) {
    case T_TVK:
      return fm_ROOT;
    case T_SCENARIO:
      return fm_SCENARIO;
    case T_TEST:
      return fm_TEST;
    case T_TESTCARD:
      return fm_TESTCARD;
    case T_POOL:
      return TVKPolicy().poolIsRoot ? static_cast<uint32_t>(fm_ROOT) : 0;
    default:
      return 0;
  }
}
