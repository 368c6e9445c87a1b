/*
 * Answers what a property may hold: its names, limits and default, drawn from a fixed row, from
 * parameter data reported at run time, or both. Flags in the row decide which source goes first.
 * PropDefTable owns the definitions and keeps their keys unique without regard to case; CPropDef
 * fills it from the global rows that fit an object's flags, adds a definition when an unknown key
 * is asked for by name, and turns a definition into a dynamic one when SetDynamicData delivers
 * parameter data. Rows and parameter data are held by pointer, so they must outlive the table.
 */
#include "validation/core/include/propdef.h"

#include <algorithm>

#include "platform/cardapix/vx_params.h"
#include "service/berr.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "propdef";
constexpr uint32_t kNoMaximum = 0xFFFFFFFF;
constexpr BErr::EErrstate kLookupMiss = static_cast<BErr::EErrstate>(-2);

BErr LookupMiss() { return BErr(kLookupMiss, "Invalid index for PropDefTable::operator []", 0); }

// A list ends at a pair whose name is null or empty.
bool AtEnd(const PropStrList* p) { return !p->name || !*p->name; }

BString FirstNonEmpty(const char* a, const char* b) {
  if (a && *a) return BString(a);
  if (b && *b) return BString(b);
  return BString();
}

}  // namespace

// --- PropDefType: the static rules -------------------------------------------------------

bool PropDefType::ValidateEnum(const char* name) const {
  // Shares the rule of GetEnumVal and turns its throw into false, so a null, empty or unlisted
  // name is invalid.
  try {
    GetEnumVal(name);
    return true;
  } catch (const BErr&) {
    return false;
  }
}

uint32_t PropDefType::GetEnumVal(const char* name) const {
  if (name && *name) {
    for (const PropStrList* p = GetStringListPtr(); p && !AtEnd(p); ++p) {
      if (BString::StrIEq(p->name, name)) return p->value;
    }
  }
  BString text;
  text.Format("The name %s is invalid", name ? name : "");
  throw BErr(BErr::es_UNDEFPROP, text, 0);
}

const char* PropDefType::GetEnumKey(uint32_t value) const {
  // The first match wins: when two names share a value, the earlier one is returned. The pointer
  // belongs to the list, not to the caller.
  for (const PropStrList* p = GetStringListPtr(); p && !AtEnd(p); ++p) {
    if (p->value == value) return p->name;
  }
  BString text;
  text.Format("The value %u is invalid", value);
  throw BErr(BErr::es_UNDEFPROP, text, 0);
}

const PropStrList* PropDefType::GetStringListPtr() const {
  const PropParamInfo* x = m_pPropDef->pXData;
  if (Has(fm_STATIC_LIST)) {
    if (m_pPropDef->pStrList) {
      // The names may come from one source only; a row list together with reported names is a
      // contradiction and throws.
      if (x && x->valuenames) {
        throw TVKAssertion(
            kSource, "NULL == m_pPropDef->pXData || NULL == m_pPropDef->pXData->stringlist", 179);
      }
      return m_pPropDef->pStrList;
    }
    return x ? x->valuenames : nullptr;
  }
  if (!x) return m_pPropDef->pStrList;
  // Without fm_STATIC_LIST the test is stricter: a row list next to any pXData throws, even when
  // that data carries no names.
  if (m_pPropDef->pStrList) throw TVKAssertion(kSource, "NULL == m_pPropDef->pStrList", 190);
  return x->valuenames;
}

BString PropDefType::GetDefaultSetting() const {
  const char* own = m_pPropDef->defaultSetting;
  const char* reported = m_pPropDef->pXData ? m_pPropDef->pXData->defaultname : nullptr;
  // The flag sets the order only, and an empty text falls through to the other source. With own
  // "5" and reported "Auto" the result is "5" under fm_STATIC_DEFAULT and "Auto" without it; with
  // own empty it is "Auto" both times.
  return Has(fm_STATIC_DEFAULT) ? FirstNonEmpty(own, reported) : FirstNonEmpty(reported, own);
}

uint32_t PropDefType::GetMinOrMax(bool minimum) const {
  const PropParamInfo* x = m_pPropDef->pXData;
  // Without parameter data the range is the whole of uint32_t.
  if (!x) return minimum ? 0 : kNoMaximum;
  return minimum ? x->min : x->max;
}

// --- Undefined keys ----------------------------------------------------------------------

PropUnknownDefType::PropUnknownDefType(const char* key)
    : PropDefType(&m_entry), m_key(key), m_entry{m_key,   pt_STRING, ct_EDIT, 0, nullptr, nullptr,
                                                 nullptr, nullptr,   "0",     0, 0} {}

// --- Dynamic definitions -----------------------------------------------------------------

const PropStrList* PropDynDefType::GetStringListPtr() const {
  const PropParamInfo* info = ParamInfo();
  // The list from ParamInfo goes first unless the row insists on its own. The base rule that
  // follows looks at the row and its pXData, not at ParamInfo.
  if (!Has(fm_STATIC_LIST) && info) return info->valuenames;
  return PropDefType::GetStringListPtr();
}

uint32_t PropDynDefType::GetMinOrMax(bool minimum) const {
  const PropParamInfo* info = ParamInfo();
  if (!Has(fm_STATIC_LIMITS) && info) return minimum ? info->min : info->max;
  return PropDefType::GetMinOrMax(minimum);
}

BString PropDynDefType::GetDefaultSetting() const {
  const PropParamInfo* info = ParamInfo();
  // The row's default is tried first when the flag asks for it or no parameter data exists. If it
  // is empty, the search goes on to the value list, then the reported default name, and last the
  // reported default value.
  if (Has(fm_STATIC_DEFAULT) || !info) {
    BString text = PropDefType::GetDefaultSetting();
    if (text.Length()) return text;
  }
  if (Has(fm_VALUE_LIST_DEFAULT)) {
    BString text = MakeZQTList();
    if (text.Length()) return text;
  }
  if (!info) return BString();
  if (info->defaultname && *info->defaultname) return BString(info->defaultname);
  return BString(info->defaultval);
}

// There is no data to list at this level, so this always throws. PropVornXDynDefType also ends
// here while its m_paramInfo is null.
BString PropDynDefType::MakeZQTList() const { throw TVKAssertion(kSource, "paramInfo", 602); }

// Can be called again on the same definition: the new row and data simply take the place of the
// old.
void PropVornXDynDefType::SetDynamicData(const PropDefEntry* entry, const PropParamInfo* info) {
  m_pPropDef = entry;
  m_paramGroup = entry->paramGroup;
  m_entryProp = entry->entryProp;
  m_paramInfo = info;
}

BString PropVornXDynDefType::MakeZQTList() const {
  if (!m_paramInfo) return PropDynDefType::MakeZQTList();
  // The buffer starts empty, so a call that writes nothing yields an empty text and
  // GetDefaultSetting moves on to the reported default. The limits come from GetMinOrMax and so
  // respect fm_STATIC_LIMITS.
  char buf[VX_VALUELIST_SIZE] = "";
  // A list too long for the room is cut at an entry; what fits is taken.
  VornXParamValueListGet(m_paramInfo, GetMinOrMax(true), GetMinOrMax(false), ",", buf);
  return BString(buf);
}

// --- PropDefTable ------------------------------------------------------------------------

PropDefType* PropDefTable::Find(const char* key) const {
  for (const auto& def : m_defs) {
    if (BString::StrIEq(def->GetKey(), key)) return def.get();
  }
  return nullptr;
}

PropDefType* PropDefTable::AddEntry(const PropDefEntry& entry) {
  return AddEntry(std::make_unique<PropDefType>(&entry));
}

PropDefType* PropDefTable::AddEntry(std::unique_ptr<PropDefType> definition) {
  // Find compares without case, so "Size" and "size" collide. Lookups depend on this uniqueness,
  // since they stop at the first match.
  if (Find(definition->GetKey())) {
    throw TVKAssertion(kSource,
                       "theEl->m_data == NULL || !BString::StrIEq(theEl->m_data->GetKey(), "
                       "newEl->m_data->GetKey())",
                       734);
  }
  m_defs.push_back(std::move(definition));
  return m_defs.back().get();
}

PropDefType* PropDefTable::ReplaceEntry(PropDefType* old, const PropDefEntry* record,
                                        PropDefType::EPDTType kind) {
  auto place = std::find_if(m_defs.begin(), m_defs.end(),
                            [old](const auto& def) { return def.get() == old; });
  // The pointer is searched for before it is used, so a null or foreign one throws here and is not
  // dereferenced.
  if (place == m_defs.end()) throw LookupMiss();
  // A definition already of the wanted kind stays, and record is ignored; SetDynamicData passes
  // the new row on by itself.
  if (old->GetPDTType() == kind) return old;
  std::unique_ptr<PropDefType> fresh;
  switch (kind) {
    case PropDefType::pdt_STATIC:
      fresh = std::make_unique<PropDefType>(record);
      break;
    case PropDefType::pdt_DYNAMIC:
      fresh = std::make_unique<PropDynDefType>(record);
      break;
    case PropDefType::pdt_PCIX:
      fresh = std::make_unique<PropVornXDynDefType>(record);
      break;
    default:
      throw BErr(BErr::es_FATAL, "Cannot replace an known with an unknown!", 0);
  }
  // The old definition is kept alive because elements still point to it; they go on reading its
  // names. The new one takes the same place, so indexes do not shift.
  m_replaced.push_back(std::move(*place));
  *place = std::move(fresh);
  return place->get();
}

PropDefType* PropDefTable::operator[](uint32_t index) const {
  if (index >= m_defs.size()) throw LookupMiss();
  return m_defs[index].get();
}

PropDefType* PropDefTable::operator[](const char* key) const {
  PropDefType* def = Find(key);
  if (!def) throw LookupMiss();
  return def;
}

// --- CPropDef ----------------------------------------------------------------------------

CPropDef::CPropDef(uint32_t objectFlags) {
  for (const PropDefEntry* e = ms_GlobalPropDefs; e->key; ++e) {
    // A row is taken when its mask has every bit of objectFlags. Mask 6 fits flags 2, but not
    // flags 3, since 6 & 3 is 2; flags 0 take every row. Two fitting rows with the same key would
    // make AddEntry throw.
    if ((e->flagsMask & objectFlags) == objectFlags) AddEntry(*e);
  }
}

PropDefType* CPropDef::AddPropDefEntry(const PropDefEntry* entry) { return AddEntry(*entry); }

PropDefType* CPropDef::GetPropDefAtIdx(uint32_t index) const {
  return index < Count() ? (*this)[index] : nullptr;
}

// A lookup that can change the table: an unknown key is appended, Count grows, and the next lookup
// finds the same definition. The const operator[] throws instead.
PropDefType* CPropDef::GetPropDefByName(const char* key) {
  if (PropDefType* def = Find(key)) return def;
  return AddEntry(std::make_unique<PropUnknownDefType>(key));
}

void CPropDef::SetDynamicData(const PropDefEntry* record, const PropParamInfo* info) {
  PropDefType* def = Find(record->key);
  if (!def) {
    def = AddEntry(std::make_unique<PropVornXDynDefType>(record));
  } else {
    // Also upgrades a definition that GetPropDefByName made for an unknown key earlier.
    def = ReplaceEntry(def, record, PropDefType::pdt_PCIX);
  }
  // The cast relies on both branches giving a definition of kind pdt_PCIX.
  static_cast<PropVornXDynDefType*>(def)->SetDynamicData(record, info);
}

namespace {

bool Applies(const PropDefType* def, uint32_t any, uint32_t all, uint32_t none) {
  const uint32_t flags = def->GetFlagsMask();
  // Flags 5 pass with any 1, all 4 and none 2: bit 1 is hit, bit 4 is present, bit 2 is absent.
  // Zero for all or none sets no condition.
  return (flags & any) != 0 && (flags & all) == all && (flags & none) == 0;
}

}  // namespace

uint32_t CPropDef::GetCountOfApplicable(uint32_t any, uint32_t all, uint32_t none) const {
  uint32_t count = 0;
  // Leaves m_searchPos alone, so counting does not disturb a search under way.
  for (uint32_t i = 0; i < Count(); ++i) count += Applies((*this)[i], any, all, none);
  return count;
}

PropDefType* CPropDef::GetFirstApplicable(uint32_t any, uint32_t all, uint32_t none) {
  m_searchPos = 0;
  return GetNextApplicable(any, all, none);
}

// The position is the object's only search state, so one search runs at a time and the caller
// passes the same masks on each call. The null at the end also rewinds, and a further call starts
// over.
PropDefType* CPropDef::GetNextApplicable(uint32_t any, uint32_t all, uint32_t none) {
  if (any == 0 && all == 0) throw TVKAssertion(kSource, "MaskAny != 0 || MaskAll != 0", 969);
  while (m_searchPos < Count()) {
    // Steps past the entry before testing it, so the next call resumes behind the one returned.
    PropDefType* def = (*this)[m_searchPos++];
    if (Applies(def, any, all, none)) return def;
  }
  m_searchPos = 0;
  return nullptr;
}

const PropStrList* CPropDef::GetStringListPtr(const PropDefType* def) const {
  if (!def) throw TVKAssertion(kSource, "(\"Indexed string not found\", 0)", 1006);
  return def->GetStringListPtr();
}

const char* CPropDef::GetStringAtIndex(const PropDefType* def, uint32_t index) const {
  for (const PropStrList* p = def ? def->GetStringListPtr() : nullptr; p && !AtEnd(p); ++p) {
    // Counts index down along the list: index 2 passes two names and returns the third. An index
    // past the end gives null.
    if (index-- == 0) return p->name;
  }
  return nullptr;
}

// Answers null for a missing value where GetEnumKey throws; the text assignment of CPropEl tests
// for that null.
const char* CPropDef::GetStringMatchingKey(const PropStrList* list, uint32_t value) {
  for (const PropStrList* p = list; p && !AtEnd(p); ++p) {
    if (p->value == value) return p->name;
  }
  return nullptr;
}

const char* CPropDef::GetStringMatchingKey(const PropDefType* def, uint32_t value) const {
  return GetStringMatchingKey(def ? def->GetStringListPtr() : nullptr, value);
}

uint32_t CPropDef::GetKeyMatchingString(const PropStrList* list, const char* name) {
  for (const PropStrList* p = list; p && !AtEnd(p); ++p) {
    if (BString::StrIEq(p->name, name)) return p->value;
  }
  // The same answer as for a name whose value is 0; ValidateEnum tells the two apart.
  return 0;
}

uint32_t CPropDef::GetKeyMatchingString(const PropDefType* def, const char* name) const {
  return GetKeyMatchingString(def ? def->GetStringListPtr() : nullptr, name);
}

BString CPropDef::GetDefaultSetting(const PropDefType* def) const {
  return def ? def->GetDefaultSetting() : BString("n/a");
}

BString CPropDef::GetDefaultSettingByName(const char* key) const {
  // Uses the throwing lookup, so asking for an unknown key adds no definition.
  return (*this)[key]->GetDefaultSetting();
}

uint32_t CPropDef::GetMin(const PropDefType* def) const {
  if (!def) throw TVKAssertion(kSource, "pPD", 1236);
  return def->GetMinOrMax(true);
}

uint32_t CPropDef::GetMax(const PropDefType* def) const {
  if (!def) throw TVKAssertion(kSource, "pPD", 1236);
  return def->GetMinOrMax(false);
}
