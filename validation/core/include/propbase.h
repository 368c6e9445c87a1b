// The property values of a validation object: one element per key, its
// value held as text and judged by its definition when it is assigned,
// converted when it is read and written in its type's form to the settings
// file. Reading a missing key through the writable index creates it with
// its default, so that code can always index with a key constant.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/servkit/baddress.h"
#include "service/bstring.h"
#include "validation/core/include/propdef.h"

class CPropEl {
 public:
  virtual ~CPropEl() = default;
  CPropEl(const CPropEl&) = delete;

  const PropDefType* GetPropDefEntry() const { return m_def; }

  operator const char*() const { return m_value; }
  operator BString() const { return m_value; }
  // pt_BOOL only.
  operator bool() const;
  // Numbers with their radix markers, enumerations through the list, flags
  // as 0 or 1. Another type must hold a whole number.
  operator uint32_t() const;
  // pt_QWORD only; always 0 (not supported).
  operator unsigned long long() const;
  operator BAddress() const;

  // Checked by type; a refused text leaves the value as it was.
  CPropEl& operator=(const char* text);
  CPropEl& operator=(const BString& text) { return *this = static_cast<const char*>(text); }
  // pt_BOOL only: "True" or "False".
  CPropEl& operator=(bool value);
  // An enumeration stores the value's name, any other type the number.
  CPropEl& operator=(uint32_t value);
  // Always refused.
  CPropEl& operator=(unsigned long long value);
  // pt_ADDRESS only: its text form.
  CPropEl& operator=(const BAddress& address);
  // Takes the other's value text as it stands.
  CPropEl& operator=(const CPropEl& other);

  bool operator==(bool value) const;               // pt_BOOL
  bool operator==(const char* text) const;         // pt_ENUM by value, pt_STRING by text
  bool operator==(const BAddress& address) const;  // pt_ADDRESS
  bool EqualsEnum(uint32_t value) const;           // pt_ENUM
  bool EqualsDword(uint32_t value) const;          // pt_DWORD

  // One settings line without its end: key, " = " and the value in its
  // type's form (numbers as hexadecimal with "\h", texts quoted).
  void print(std::ostream& os) const;

 protected:
  friend class TVKProp;
  // The value starts as the key's default, assigned as a text.
  CPropEl(const BString& key, CPropDef* definitions);

 private:
  EPropType GetType() const { return m_def->GetPropType(); }
  const char* GetKey() const { return m_def->GetKey(); }
  // The value read as a number with base 0.
  uint32_t Number() const;

  CPropDef* m_defs;
  PropDefType* m_def;
  BString m_value;
};

std::ostream& operator<<(std::ostream& os, const CPropEl& element);

// The values of one object, in the order they were created. Keys are those
// of the definitions and are matched ignoring case, as the definitions are.
class TVKProp {
 public:
  explicit TVKProp(CPropDef* definitions);
  virtual ~TVKProp() = default;
  TVKProp(const TVKProp&) = delete;
  TVKProp& operator=(const TVKProp&) = delete;

  // The key's element, created with its default when missing.
  CPropEl& operator[](const BString& key) { return (*this)[static_cast<const char*>(key)]; }
  CPropEl& operator[](const char* key);
  // The key's element; a missing key throws an assertion.
  const CPropEl& operator[](const char* key) const;

  // operator[] (key) = value, checked as a text.
  virtual void AddProp(const BString& key, const BString& value);
  // As AddProp, but a refused value leaves the list as it was: no element
  // made. The refusal is thrown.
  void TryAddProp(const BString& key, const BString& value);
  virtual void DiscardProps();
  // Every element of other, in order, gives its value text to the same key here.
  void Merge(const TVKProp& other);
  bool Exists(const BString& key) const { return Find(key) != nullptr; }

  uint32_t Count() const { return static_cast<uint32_t>(m_elements.size()); }
  const CPropEl& At(uint32_t index) const { return *m_elements[index]; }

 protected:
  CPropDef* GetDefinitions() const { return m_defs; }

 private:
  CPropEl* Find(const char* key) const;

  CPropDef* m_defs;
  std::vector<std::unique_ptr<CPropEl>> m_elements;
};
