/*
 * Keeps the sections of a settings file as a doubly linked chain whose head stands for the root
 * object, and reads and writes that chain as text. Loading turns section lines into new links at
 * the tail and property lines into entries of the latest section. Objects take a section's
 * properties with CheckOut, which marks the section as theirs, and put them back with Update or
 * CheckIn before SaveSettings writes the chain out. The links and the owner pointer are the shared
 * state: an owned section takes its ID from its owner.
 */
#include "validation/core/include/propsect.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "propsect";

bool IsKeyEnd(char c) { return c == ' ' || c == '\t' || c == '='; }

// A first character that makes a line other than a property line.
bool IsLineMark(char c) { return c == '#' || c == '[' || c == '\r'; }

BErr BadLine() { return BErr(BErr::es_SYNTAX, "malformed property line", 0); }

}  // namespace

TVKPropSection::TVKPropSection(CPropDef* definitions)
    : TVKProp(definitions),
      m_sectionType(T_TVK),
      m_prev(nullptr),
      m_next(nullptr),
      m_owner(nullptr) {}

TVKPropSection::TVKPropSection(TVKPropSection* previous, ETVKObjectType type, const BString& id,
                               CPropDef* definitions)
    : TVKProp(definitions),
      m_sectionType(type),
      m_prev(previous),
      m_next(nullptr),
      m_owner(nullptr),
      m_ID(id) {}

// Deletes the sections after this one but leaves the predecessor's pointer alone, so a section in
// the middle has to be unlinked before it is deleted, as RemoveSection does.
TVKPropSection::~TVKPropSection() {
  // One by one, so that a long chain needs no deep recursion.
  TVKPropSection* next = m_next;
  m_next = nullptr;
  while (next) {
    TVKPropSection* after = next->m_next;
    next->m_next = nullptr;
    delete next;
    next = after;
  }
}

TVKPropSection* TVKPropSection::GetHeadOfList() {
  TVKPropSection* s = this;
  while (s->m_prev) s = s->m_prev;
  return s;
}

// An owned section copies its owner's ID into m_ID on every call; code that reads m_ID directly,
// such as SaveSettings, sees the ID of the last refresh.
const BString& TVKPropSection::GetID() {
  if (m_owner) m_ID = m_owner->GetID();
  return m_ID;
}

void TVKPropSection::SetID(const BString& id) {
  m_ID = id;
  if (m_owner) m_owner->SetID(id);
}

bool TVKPropSection::FindID(const BString& id) const {
  const TVKPropSection* s = this;
  while (s->m_prev) s = s->m_prev;
  for (; s; s = s->m_next) {
    if (s->CurrentID() == id) return true;
  }
  return false;
}

TVKPropSection* TVKPropSection::AddSection(ETVKObjectType type, const BString& id) {
  const BString base = id.Length() ? id : TVKBase::GetNameByObjectType(type) + "0";
  BString free = base;
  // The number is appended to the base, not to the last try: with C1 and C11 taken, a new C1
  // becomes C12. An empty ID starts from the type name and a 0.
  for (uint32_t n = 1; FindID(free); ++n) free = base + n;
  TVKPropSection* last = this;
  while (last->m_next) last = last->m_next;
  last->m_next = new TVKPropSection(last, type, free, GetDefinitions());
  return last->m_next;
}

// Removes the first match from this section onwards. The caller must go on with the result,
// because this section may be the one deleted; the result is then its successor, or null at the
// end of the chain.
TVKPropSection* TVKPropSection::RemoveSection(ETVKObjectType type, const BString& id) {
  for (TVKPropSection* s = this; s; s = s->m_next) {
    if (s->m_sectionType != type || s->GetID() != id) continue;
    if (!s->m_prev) {
      s->DiscardProps();
      s->m_owner = nullptr;
      s->m_ID = "disowned head section";
      return this;
    }
    TVKPropSection* next = s->m_next;
    TVKPropSection* result = s == this ? next : this;
    s->m_prev->m_next = next;
    if (next) next->m_prev = s->m_prev;
    // The destructor deletes whatever hangs on m_next, so the removed section must let go of the
    // rest of the chain first.
    s->m_next = nullptr;
    delete s;
    return result;
  }
  return this;
}

void TVKPropSection::DiscardAllSections() {
  if (this != GetHeadOfList()) throw TVKAssertion(kSource, "this == GetHeadOfList()", 202);
  delete m_next;
  m_next = nullptr;
  DiscardProps();
}

bool TVKPropSection::SectionExists(ETVKObjectType type) const {
  const TVKPropSection* s = this;
  while (s->m_prev) s = s->m_prev;
  for (; s; s = s->m_next) {
    if (s->m_sectionType == type) return true;
  }
  return false;
}

uint32_t TVKPropSection::Count(ETVKObjectType type) const {
  uint32_t count = 0;
  for (const TVKPropSection* s = this; s; s = s->m_next) count += s->m_sectionType == type;
  return count;
}

// n counts down on full matches alone, since it stands last in the condition: n = 1 passes over
// the first free section with the key and returns the second.
TVKPropSection* TVKPropSection::FreeSectionPropSearch(ETVKObjectType type, const BString& key,
                                                      int n) {
  for (TVKPropSection* s = this; s; s = s->m_next) {
    if (s->m_sectionType == type && !s->m_owner && s->Exists(key) && n-- == 0) return s;
  }
  return nullptr;
}

// Fills props from the first section that owner holds already or that is free and of its type. On
// a first check-out the owner takes the section's ID, if there is one; on a repeated one it keeps
// its own.
bool TVKPropSection::CheckOut(TVKBase* owner, TVKProp& props) {
  if (!owner) throw TVKAssertion(kSource, "owner", 439);
  for (TVKPropSection* s = this; s; s = s->m_next) {
    const bool mine = s->m_owner == owner;
    if (!mine && (s->m_owner || s->m_sectionType != owner->GetObjectType())) continue;
    const BString id = mine ? owner->GetID() : s->m_ID;
    s->m_owner = owner;
    props.Merge(*s);
    if (id.Length()) owner->SetID(id);
    return true;
  }
  return false;
}

// Finds owner's section or makes one. The loop needs no end test because the last section returns
// in its own branch. freeHead tells CheckIn that the root object has just claimed the head.
TVKPropSection* TVKPropSection::SectionOf(TVKBase* owner, bool* freeHead) {
  *freeHead = false;
  for (TVKPropSection* s = this;; s = s->m_next) {
    if (s->m_owner == owner) return s;
    if (!s->m_prev && !s->m_owner && owner->GetObjectType() == T_TVK) {
      s->m_owner = owner;
      *freeHead = true;
      return s;
    }
    if (!s->m_next) {
      TVKPropSection* added = AddSection(owner->GetObjectType(), owner->GetID());
      added->m_owner = owner;
      // A changed ID goes to the owner as well, so that its references follow.
      added->SetID(added->m_ID);
      return added;
    }
  }
}

void TVKPropSection::Update(TVKBase* owner, TVKProp& props) {
  if (!owner) throw TVKAssertion(kSource, "NULL != owner", 474);
  bool freeHead = false;
  TVKPropSection* s = SectionOf(owner, &freeHead);
  if (s->m_sectionType != owner->GetObjectType()) {
    throw TVKAssertion(kSource, "owner && (m_sectionType == owner->GetObjectType())", 478);
  }
  // Called for its effect: it copies the owner's ID into m_ID, which the writer reads.
  s->GetID();
  s->Merge(props);
}

void TVKPropSection::CheckIn(TVKBase* owner, TVKProp& props) {
  if (!owner) throw TVKAssertion(kSource, "owner != NULL", 512);
  bool freeHead = false;
  TVKPropSection* s = SectionOf(owner, &freeHead);
  s->Update(owner, props);
  // The section becomes free for another CheckOut, except a head claimed in this very call, which
  // stays with the root object.
  if (!freeHead) s->m_owner = nullptr;
}

// --- The settings file -------------------------------------------------------------------

void TVKPropSection::ParseUserName(const char* text, ETVKObjectType& type, BString& id,
                                   char separator) {
  const char* p = text;
  while (*p == ' ') ++p;
  const char* name = p;
  while (*p && *p != ' ' && *p != separator) ++p;
  const std::string typeName(name, p);
  while (*p == ' ' || *p == separator) ++p;
  type = TVKBase::GetObjectTypeByName(typeName.c_str());
  id = p;
}

// Splits duration = "1" at the blank after the key, drops the leading blanks and equals signs of
// the rest, cuts at the last quote and removes the first one, which leaves 1.
void TVKPropSection::ParseLine(const BString& line) {
  const char* text = line;
  if (!*text) return;
  if (!std::strchr(text, '=')) throw BadLine();
  const char* key = text;
  while (*key == ' ' || *key == '\t') ++key;
  const char* keyEnd = key;
  while (*keyEnd && !IsKeyEnd(*keyEnd)) ++keyEnd;
  if (keyEnd == key || !*keyEnd || !keyEnd[1]) throw BadLine();

  std::string value(keyEnd + 1);
  value.erase(0, value.find_first_not_of(" ="));
  // The value ends at its first carriage return: no value holds one that the
  // writer would have to put back into a line.
  if (size_t cr = value.find('\r'); cr != std::string::npos) value.erase(cr);
  if (size_t quote = value.rfind('"'); quote != std::string::npos) value.erase(quote);
  if (!value.empty() && value[0] == '"') value.erase(0, 1);
  TryAddProp(std::string(key, keyEnd).c_str(), value.c_str());
}

// Property lines before the first section line go into this section. A bad property line is noted
// and reading goes on; a section line that fails to parse ends it, since the lines below would
// otherwise land in the section before.
void TVKPropSection::LoadSettings(std::istream& in, BErr& errors) {
  TVKPropSection* section = this;
  int offset = 0;
  for (;;) {
    BString line;
    line.GetLine(in);
    if (in.fail()) {
      if (in.bad()) {
        errors.Push(BErr(BErr::es_SYNTAX, line, offset + 1));
      }
      return;
    }
    ++offset;
    std::string text(line);
    if (!text.empty() && text.back() == '\r') text.pop_back();  // CRLF files read like LF files
    if (text.empty() || text[0] == '#' || text[0] == '\r') continue;
    if (text[0] == '[') {
      // In "[Test T1]" the closing bracket is at 8, so 7 characters are taken: Test T1. Without
      // that bracket the count stays huge and the rest of the line is used.
      const std::string name = text.substr(1, text.find(']') - 1);
      ETVKObjectType type = T_UNKNOWN;
      BString id;
      try {
        ParseUserName(name.c_str(), type, id, '.');
      } catch (const BErr& e) {
        errors.Push(e);
        return;
      }
      section = AddSection(type, id);
      offset = 0;
      continue;
    }
    try {
      section->ParseLine(text.c_str());
    } catch (const BErr&) {
      const std::string report =
          "Section: " + std::string(TVKBase::GetNameByObjectType(section->m_sectionType)) + " " +
          std::string(section->GetID()) + ", Offset " + std::to_string(offset) + "\n" + text + "\n";
      errors.Push(BErr(BErr::es_SYNTAX, report.c_str(), offset));
    }
  }
}

void TVKPropSection::LoadSettings(const char* fileName) {
  if (fileName) {
    m_fileName = fileName;
    m_sectionType = T_TVK;
  }
  const std::string path = HostPath(m_fileName);
  std::ifstream in;
  // Opening a directory for reading can succeed on POSIX systems, so it is ruled out first and
  // reported as a file not found.
  if (!std::filesystem::is_directory(path)) in.open(path, std::ios::binary);
  if (!in.is_open()) throw BErr(BErr::es_FILENOTFOUND, m_fileName, 0);
  BErr errors;
  LoadSettings(in, errors);
  in.close();
  if (errors) throw errors;
}

void TVKPropSection::SaveSettings(std::ostream& out) {
  out << TVKPolicy().settingsHeader << '\n';
  for (TVKPropSection* s = this; s; s = s->m_next) {
    const BString type = TVKBase::GetNameByObjectType(s->m_sectionType);
    // Only the head goes without a section line; a further section of the
    // root's type keeps its own.
    if (s->m_prev || s->m_sectionType != T_TVK) out << '[' << type << ' ' << s->m_ID << "]\n";
    for (uint32_t i = 0; i < s->Count(); ++i) {
      const CPropEl& element = s->At(i);
      // A blank before a key that would read as a comment, a section line or
      // an empty line keeps its line a property line.
      if (IsLineMark(element.GetPropDefEntry()->GetKey()[0])) out << ' ';
      out << element << '\n';
    }
    if (s->m_next) out << "# end section " << type << " <" << s->m_ID << ">\n\n";
  }
}

void TVKPropSection::SaveSettings(const char* fileName) {
  const BString name = fileName ? BString(fileName) : m_fileName;
  const std::string path = HostPath(name);
  // Written aside and moved over the old file only when complete.
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  bool written = false;
  {
    // The process ID in the name keeps two processes off each other's file, and the shared
    // directory keeps the rename within one file system.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      SaveSettings(out);
      // Closing flushes the buffer, so a full disk may show up here first; the state is checked
      // afterwards.
      out.close();
      written = !out.fail();
    }
  }
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw BErr(BErr::es_FATAL, BString("Cannot write settings file ") + name, 0);
  }
  m_fileName = name;
}
