/*
 * Keeps property values as text and gives them meaning through their definitions. An element looks
 * its key up in a CPropDef, starts with the default found there, and has assigned text checked or
 * rewritten by the definition's type; conversions and comparisons interpret the stored text again
 * at each read. TVKProp owns the elements, finds them by key without regard to case and makes a
 * missing one on non-const access, so even a read can add to the set. Its elements share the
 * CPropDef passed in.
 */
#include "validation/core/include/propbase.h"

#include <algorithm>
#include <ostream>

#include "service/berr.h"
#include "service/bnumber.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "propbase";

// Types 0 and 8 are numbers too; no definition uses them.
bool IsNumberType(EPropType type) { return type == pt_DWORD || type == 0 || type == 8; }

BErr Unknown() { return BErr(BErr::es_UNDEFPROP, pPropErrUnknown, 0); }

}  // namespace

// --- CPropEl -----------------------------------------------------------------------------

CPropEl::CPropEl(const BString& key, CPropDef* definitions) : m_defs(definitions) {
  if (!m_defs) throw TVKAssertion(kSource, "pPropDefs != NULL", 45);
  // GetPropDefByName adds a definition for a key it does not know, so m_def is not null here. The
  // default then goes through the checked text assignment: a default that the type refuses makes
  // the constructor throw.
  m_def = m_defs->GetPropDefByName(key);
  *this = static_cast<const char*>(m_def->GetDefaultSetting());
}

uint32_t CPropEl::Number() const { return StrToULong(m_value, nullptr, 0); }

CPropEl::operator bool() const {
  if (GetType() != pt_BOOL) throw TVKAssertion(kSource, "GetType() == pt_BOOL", 116);
  return static_cast<bool>(m_value);
}

CPropEl::operator uint32_t() const {
  const EPropType type = GetType();
  if (IsNumberType(type)) return Number();
  if (type == pt_ENUM) return m_def->GetEnumVal(m_value);
  if (type == pt_BOOL) return static_cast<bool>(m_value) ? 1 : 0;
  // The remaining types count as numbers only when the parse uses up the whole text: "12" gives
  // 12, while "12x" leaves end at the x and throws.
  const char* end = nullptr;
  const uint32_t value = StrToULong(m_value, &end, 0);
  if (*end) {
    BString text;
    text.Format("Not a DWORD type property: %s", static_cast<const char*>(m_value));
    throw BErr(BErr::es_ASSERTION, text, 0);
  }
  return value;
}

CPropEl::operator unsigned long long() const {
  if (GetType() != pt_QWORD) throw TVKAssertion(kSource, "GetType() == pt_QWORD", 167);
  return 0;
}

CPropEl::operator BAddress() const { return BAddress(m_value); }

CPropEl& CPropEl::operator=(const char* text) {
  if (!text) text = "";
  const BString given(text);  // text may be this element's own value
  // The value changes only once the text was accepted: a refusal keeps it.
  BString value;
  const EPropType type = GetType();
  if (IsNumberType(type)) {
    if (!IsULong(given, nullptr, 0)) throw TVKAssertion(kSource, "IsULong(pStr)", 327);
    value = given;
  } else if (type == pt_STRING || type == pt_LIST) {
    value = given;
  } else if (type == pt_BOOL) {
    value = BString(static_cast<bool>(given));
  } else if (type == pt_ENUM) {
    // A listed name is stored in the caller's spelling. Comparisons go through its number, so a
    // difference in case does no harm later.
    if (m_def->ValidateEnum(given)) {
      value = given;
    } else if (TVKPolicy().enumTakesNumber && IsULong(given, nullptr, 0) && given.Length()) {
      // A number is stored as its name, because GetEnumVal later looks the value up by name. With
      // a list that pairs "On" with 1, the text "1" becomes "On".
      const char* name =
          CPropDef::GetStringMatchingKey(m_def->GetStringListPtr(), StrToULong(given, nullptr, 0));
      if (!name) throw Unknown();
      value = name;
    } else {
      throw Unknown();
    }
  } else if (type == pt_ADDRESS) {
    value = static_cast<BString>(BAddress(given));
  } else {
    throw Unknown();
  }
  m_value = value;
  return *this;
}

CPropEl& CPropEl::operator=(bool value) {
  if (GetType() != pt_BOOL) throw TVKAssertion(kSource, "GetType() == pt_BOOL", 219);
  m_value = BString(value);
  return *this;
}

CPropEl& CPropEl::operator=(uint32_t value) {
  if (GetType() == pt_ENUM) {
    // GetEnumKey throws for a number without a name, before m_value is touched.
    m_value = m_def->GetEnumKey(value);
  } else {
    m_value = BString(value);
  }
  return *this;
}

CPropEl& CPropEl::operator=(unsigned long long) {
  if (GetType() == pt_QWORD) {
    throw TVKAssertion(kSource, "(\"QWORD data types not supported!\", 0)", 264);
  }
  throw TVKAssertion(kSource, "GetType() == pt_QWORD", 263);
}

CPropEl& CPropEl::operator=(const BAddress& address) {
  if (GetType() != pt_ADDRESS) throw TVKAssertion(kSource, "GetType() == pt_ADDRESS", 364);
  m_value = static_cast<BString>(address);
  return *this;
}

// Copies the value text alone, without checking it against this element's type; key and definition
// stay as they were. Merge relies on this.
CPropEl& CPropEl::operator=(const CPropEl& other) {
  if (this != &other) m_value = other.m_value;
  return *this;
}

bool CPropEl::operator==(bool value) const {
  if (GetType() != pt_BOOL) throw TVKAssertion(kSource, "(\"Unexpected Type\", V_FALSE)", 415);
  return value == static_cast<bool>(m_value);
}

bool CPropEl::operator==(const char* text) const {
  // Compares numbers, so two names listed with the same value are equal. A text that is not in the
  // list throws instead of comparing unequal.
  if (GetType() == pt_ENUM) return m_def->GetEnumVal(text) == m_def->GetEnumVal(m_value);
  if (GetType() == pt_STRING) return m_value == text;
  throw TVKAssertion(kSource, "GetType() == pt_STRING", 442);
}

bool CPropEl::operator==(const BAddress& address) const {
  if (GetType() != pt_ADDRESS) throw TVKAssertion(kSource, "GetType() == pt_ADDRESS", 474);
  return BAddress(m_value) == address;
}

bool CPropEl::EqualsEnum(uint32_t value) const {
  if (GetType() != pt_ENUM) throw TVKAssertion(kSource, "GetType() == pt_ENUM", 452);
  return value == m_def->GetEnumVal(m_value);
}

bool CPropEl::EqualsDword(uint32_t value) const {
  // Stricter than IsNumberType: types 0 and 8 are refused here.
  if (GetType() != pt_DWORD) throw TVKAssertion(kSource, "GetType() == pt_DWORD", 464);
  return value == Number();
}

void CPropEl::print(std::ostream& os) const {
  os << GetKey() << " = ";
  const EPropType type = GetType();
  if (IsNumberType(type)) {
    // The caller's stream keeps its number format.
    const std::ios_base::fmtflags flags = os.flags();
    // On a stream with default flags a stored 255 prints as ff\h.
    os << std::hex << std::nouppercase << Number() << "\\h";
    os.flags(flags);
  } else if (type == pt_BOOL || type == pt_ENUM) {
    os << m_value;
  } else if (type == pt_STRING || type == pt_LIST) {
    os << '"' << m_value << '"';
  } else if (type == pt_ADDRESS) {
    try {
      os << BAddress(m_value);
    } catch (const BErr&) {
      os << m_value;  // a value refused earlier: shown as it stands
    }
  } else {
    os << "unknown";
  }
}

std::ostream& operator<<(std::ostream& os, const CPropEl& element) {
  element.print(os);
  return os;
}

// --- TVKProp -----------------------------------------------------------------------------

TVKProp::TVKProp(CPropDef* definitions) : m_defs(definitions) {
  if (!m_defs) throw TVKAssertion(kSource, "pPropDefs", 582);
}

CPropEl* TVKProp::Find(const char* key) const {
  for (const auto& el : m_elements) {
    if (BString::StrIEq(el->GetKey(), key)) return el.get();
  }
  return nullptr;
}

CPropEl& TVKProp::operator[](const char* key) {
  if (CPropEl* el = Find(key)) return *el;
  // The element is built before the set grows, so a throwing constructor leaves the set unchanged.
  // Elements live on the heap, so references handed out earlier survive the growth.
  m_elements.push_back(std::unique_ptr<CPropEl>(new CPropEl(key, m_defs)));
  return *m_elements.back();
}

const CPropEl& TVKProp::operator[](const char* key) const {
  if (const CPropEl* el = Find(key)) return *el;
  throw TVKAssertion(kSource, "tempEl", 698);
}

// Two steps: the lookup may create the element with its default, then the assignment may throw. A
// refused value can thus leave a new element behind; TryAddProp is the variant that removes it.
void TVKProp::AddProp(const BString& key, const BString& value) { (*this)[key] = value; }

void TVKProp::DiscardProps() { m_elements.clear(); }

// Values from other win over those here, and keys missing here are created first. Elements that
// other lacks keep their values.
void TVKProp::Merge(const TVKProp& other) {
  if (&other == this) return;
  for (const auto& el : other.m_elements) (*this)[el->GetKey()] = *el;
}

void TVKProp::TryAddProp(const BString& key, const BString& value) {
  const bool existed = Find(key) != nullptr;
  try {
    AddProp(key, value);
  } catch (const BErr&) {
    // A refused value changes an element that was there not at all.
    if (CPropEl* made = existed ? nullptr : Find(key)) {
      // Only an element made by this very call is taken out again. Find gives null when the
      // failure came before the element was stored, and then there is nothing to undo.
      std::erase_if(m_elements, [made](const auto& el) { return el.get() == made; });
    }
    throw;
  }
}
