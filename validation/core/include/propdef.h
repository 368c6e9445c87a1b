// What a property of a validation object is: its key, value type, editor
// hint, flag bits, limits, named values, caption, description and default.
// The definitions come from one global table (each object takes the
// records of its kind), from the card drivers' own records, and from the
// parameter information that the card libraries report when a card opens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cardapix/vx_params.h"
#include "service/bstring.h"
#include "validation/core/include/propkeys.h"

// Named values and parameter information are read in the card libraries'
// forms: a list of (name, value) pairs ended by a null or empty name, and a
// record of which the definitions read the limits, the default number, the
// default text and the value names.
using PropStrList = vx_param_stringlisttype;
using PropParamInfo = vx_param_infotype;

// Parameter information that holds limits only, for a record's pXData.
constexpr PropParamInfo PropLimits(uint32_t min, uint32_t max) {
  PropParamInfo info{};
  info.min = min;
  info.max = max;
  return info;
}

enum EPropType : int32_t {
  pt_BOOL = 1,     // "True" or "False"
  pt_DWORD = 2,    // unsigned 32-bit number
  pt_ENUM = 3,     // a name of the definition's list
  pt_QWORD = 4,    // 64-bit number: not supported, values refused
  pt_STRING = 5,   // free text
  pt_LIST = 6,     // a list text, handled like pt_STRING
  pt_ADDRESS = 7,  // an address in the text form of BAddress
};

// Editor hints for the GUI programs.
enum EControlType : uint32_t {
  ct_EDIT = 0x1,
  ct_SHOW = 0x4,
  ct_CHECK = 0x8,
  ct_CHOICE = 0x40,
  ct_ADDRESS = 0x41,
  ct_FUNCTION = 0x42,
};

// Flag bits of a definition.
enum EFlagsMask : uint32_t {
  fm_ROOT = 0x00100000,
  fm_SCENARIO = 0x00200000,
  fm_TEST = 0x00400000,
  fm_TESTCARD = 0x00800000,
  fm_DEFAULT = 0x01000000,  // reset by the objects' Default
  fm_ZQT = 0x00000010,      // permutation features of a test card
  fm_MASTER = 0x00000020,
  fm_TARGET = 0x00000040,
  fm_ANALYZER = 0x00000100,            // trace memory and protocol checker
  fm_TESTFUNCTION = 0x80000000,        // only for the test functions named by entryProp
  fm_STATIC_DEFAULT = 0x00000800,      // the static default before the parameter information's
  fm_STATIC_LIST = 0x00001000,         // the static list before the parameter information's
  fm_STATIC_LIMITS = 0x00002000,       // the static limits replace the parameter information's
  fm_VALUE_LIST_DEFAULT = 0x00010000,  // the default is the card library's value list
  fm_FROM_PERMUTATION = 0x00020000,    // parameter information of the permutation library
};

// One definition record.
struct PropDefEntry {
  const char* key;  // dotted lower-case path; null ends a table
  EPropType propType;
  uint32_t controlType;         // EControlType
  uint32_t flagsMask;           // EFlagsMask
  const PropParamInfo* pXData;  // limits (and more) of the record, or null
  const PropStrList* pStrList;  // the static list, or null
  const char* caption;
  const char* description;
  const char* defaultSetting;
  uint32_t paramGroup;  // dynamic records: the group asked for parameter information
  uint32_t entryProp;   // dynamic records: the parameter; test properties: function bits
};

// One definition.
class PropDefType {
 public:
  enum EPDTType {
    pdt_STATIC = 0,
    pdt_UNKNOWN = 1,  // a key no table defines: a text
    pdt_DYNAMIC = 2,
    pdt_CLASSIC = 3,  // parameter information of the classic card library
    pdt_PCIX = 4,     // of the PCI-X card library or the permutation library
  };

  explicit PropDefType(const PropDefEntry* entry) : m_pPropDef(entry) {}
  virtual ~PropDefType() = default;
  PropDefType(const PropDefType&) = delete;
  PropDefType& operator=(const PropDefType&) = delete;

  virtual EPDTType GetPDTType() const { return pdt_STATIC; }
  // Whether GetEnumVal takes the name.
  bool ValidateEnum(const char* name) const;
  // The value of the first pair whose name equals name ignoring case; else
  // BErr es_UNDEFPROP "The name %s is invalid".
  uint32_t GetEnumVal(const char* name) const;
  // The name of the first pair with the value; else es_UNDEFPROP
  // "The value %lu is invalid".
  const char* GetEnumKey(uint32_t value) const;
  virtual const PropStrList* GetStringListPtr() const;
  virtual BString GetDefaultSetting() const;
  virtual uint32_t GetMinOrMax(bool minimum) const;

  const PropDefEntry* GetEntry() const { return m_pPropDef; }
  const char* GetKey() const { return m_pPropDef->key; }
  EPropType GetPropType() const { return m_pPropDef->propType; }
  uint32_t GetControlType() const { return m_pPropDef->controlType; }
  uint32_t GetFlagsMask() const { return m_pPropDef->flagsMask; }
  uint32_t GetPropDefEntryProp() const { return m_pPropDef->entryProp; }
  const char* GetCaption() const { return m_pPropDef->caption; }
  const char* GetDescription() const { return m_pPropDef->description; }

 protected:
  bool Has(uint32_t flag) const { return (m_pPropDef->flagsMask & flag) != 0; }

  const PropDefEntry* m_pPropDef;
};

// A key that no table defines: a text with the default "0".
class PropUnknownDefType : public PropDefType {
 public:
  explicit PropUnknownDefType(const char* key);
  EPDTType GetPDTType() const override { return pdt_UNKNOWN; }

 private:
  BString m_key;
  PropDefEntry m_entry;
};

// A definition whose list, limits and default may come from parameter
// information that a card library reported; without it the static rules hold.
class PropDynDefType : public PropDefType {
 public:
  using PropDefType::PropDefType;
  EPDTType GetPDTType() const override { return pdt_DYNAMIC; }
  const PropStrList* GetStringListPtr() const override;
  BString GetDefaultSetting() const override;
  uint32_t GetMinOrMax(bool minimum) const override;

 protected:
  // The reported parameter information, null without.
  virtual const PropParamInfo* ParamInfo() const { return nullptr; }
  // The card library's list of every value from the minimum to the maximum.
  virtual BString MakeZQTList() const;
};

// Parameter information of the PCI-X card library or the permutation library.
class PropVornXDynDefType : public PropDynDefType {
 public:
  using PropDynDefType::PropDynDefType;
  EPDTType GetPDTType() const override { return pdt_PCIX; }
  // Takes the record and the reported parameter information (not owned).
  void SetDynamicData(const PropDefEntry* entry, const PropParamInfo* info);

 protected:
  const PropParamInfo* ParamInfo() const override { return m_paramInfo; }
  BString MakeZQTList() const override;

 private:
  uint32_t m_paramGroup = 0;
  uint32_t m_entryProp = 0;
  const PropParamInfo* m_paramInfo = nullptr;
};

// The definitions of one object, in the order they were added.
class PropDefTable {
 public:
  PropDefTable() = default;
  virtual ~PropDefTable() = default;
  PropDefTable(const PropDefTable&) = delete;
  PropDefTable& operator=(const PropDefTable&) = delete;

  // A static definition of the record (not owned).
  PropDefType* AddEntry(const PropDefEntry& entry);
  // Appends the definition; a key already there (ignoring case) is refused
  // with an assertion and the table stays as it was.
  PropDefType* AddEntry(std::unique_ptr<PropDefType> definition);
  // A definition of another kind on the record in old's place; the same
  // kind returns old. Unknown kinds are refused with es_FATAL.
  PropDefType* ReplaceEntry(PropDefType* old, const PropDefEntry* record,
                            PropDefType::EPDTType kind);
  // A position or key (ignoring case) that is not there throws a BErr of
  // kind -2 "Invalid index for PropDefTable::operator []".
  PropDefType* operator[](uint32_t index) const;
  PropDefType* operator[](const char* key) const;
  uint32_t Count() const { return static_cast<uint32_t>(m_defs.size()); }
  // The definition of the key (ignoring case); null when there is none.
  PropDefType* Find(const char* key) const;

 private:
  std::vector<std::unique_ptr<PropDefType>> m_defs;
  // Replaced definitions stay alive: property values created before a
  // card opened may still point to them.
  std::vector<std::unique_ptr<PropDefType>> m_replaced;
};

class CPropDef : public PropDefTable {
 public:
  // The global records whose flags contain every bit of objectFlags.
  explicit CPropDef(uint32_t objectFlags);

  // A card driver's own record (not owned).
  PropDefType* AddPropDefEntry(const PropDefEntry* entry);
  PropDefType* GetPropDefAtIdx(uint32_t index) const;
  // The definition of the key; an undefined key gets a text definition.
  PropDefType* GetPropDefByName(const char* key);
  // Makes the record's definition take its list, limits and default from
  // the PCI-X card library's or the permutation library's information.
  void SetDynamicData(const PropDefEntry* record, const PropParamInfo* info);

  // The definitions whose flags share a bit with any, hold every bit of
  // all and share none with none. Next throws an assertion when any and
  // all are both 0; at the end it gives null and starts over.
  uint32_t GetCountOfApplicable(uint32_t any, uint32_t all, uint32_t none) const;
  PropDefType* GetFirstApplicable(uint32_t any, uint32_t all, uint32_t none);
  PropDefType* GetNextApplicable(uint32_t any, uint32_t all, uint32_t none);

  // A null definition throws the assertion "Indexed string not found".
  const PropStrList* GetStringListPtr(const PropDefType* def) const;
  const char* GetStringAtIndex(const PropDefType* def, uint32_t index) const;
  static const char* GetStringMatchingKey(const PropStrList* list, uint32_t value);
  const char* GetStringMatchingKey(const PropDefType* def, uint32_t value) const;
  static uint32_t GetKeyMatchingString(const PropStrList* list, const char* name);
  uint32_t GetKeyMatchingString(const PropDefType* def, const char* name) const;
  // "n/a" for a null definition.
  BString GetDefaultSetting(const PropDefType* def) const;
  // The description of the test function of the short name (ignoring
  // case); null when there is none.
  static const char* GetFuncDescFromShortName(const char* shortName);
  // An undefined key throws the kind -2 lookup error.
  BString GetDefaultSettingByName(const char* key) const;
  uint32_t GetMin(const PropDefType* def) const;
  uint32_t GetMax(const PropDefType* def) const;
  const char* GetKey(const PropDefType* def) const { return def ? def->GetKey() : nullptr; }
  const char* GetCaption(const PropDefType* def) const { return def ? def->GetCaption() : nullptr; }
  const char* GetDescription(const PropDefType* def) const {
    return def ? def->GetDescription() : nullptr;
  }
  EPropType GetType(const PropDefType* def) const { return def->GetPropType(); }
  uint32_t GetControlType(const PropDefType* def) const { return def->GetControlType(); }
  uint32_t GetFlagsMask(const PropDefType* def) const { return def->GetFlagsMask(); }

  // The global definition table; each build supplies its own, ended by a
  // record with a null key.
  static const PropDefEntry* const ms_GlobalPropDefs;

 private:
  uint32_t m_searchPos = 0;
};

// One table of the groups of rows given, in their order, ended by the row end.
template <class Row, size_t... N>
constexpr std::array<Row, (N + ... + 1)> JoinTables(const Row& end, const Row (&... groups)[N]) {
  std::array<Row, (N + ... + 1)> table{};
  size_t next = 0;
  (
      [&] {
        for (const Row& row : groups) table[next++] = row;
      }(),
      ...);
  table[next] = end;
  return table;
}

// One definition table of the groups of records given, in their order, ended
// by the record with a null key.
template <size_t... N>
constexpr std::array<PropDefEntry, (N + ... + 1)> JoinPropDefs(
    const PropDefEntry (&... groups)[N]) {
  constexpr PropDefEntry kEnd = {
      nullptr, static_cast<EPropType>(-1), 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};
  return JoinTables(kEnd, groups...);
}
