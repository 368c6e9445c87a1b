#include "service/berr.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

std::ostream* BErr::ms_DbgStream = nullptr;

namespace {

// Room of the formatting DbgPrint, its terminating zero included.
constexpr size_t kDbgRoom = 1024;

// The message of one error, without the chain.
void AppendMessage(std::string& out, BErr::EErrstate kind, int line, const char* text) {
  // clang-format off
  // Prefixes of the kinds es_PASSED .. es_TEXT; es_OK, es_ASSERTION and
  // es_SYNTAX are built below.
  static const char* const kPrefixes[] = {
      "Test passed, no errors. ", "", "Out of Memory! ", "Fatal Error: ", "", "",
      "Object is not initialized: ", "File not found: ", "Card not found: ",
      "Test not found: ", "Card Error: ", "Test Error: ", "Undefined Property: ", "",
  };
  // clang-format on
  switch (kind) {
    case BErr::es_OK:
      out += "Ok";
      return;
    case BErr::es_ASSERTION:
      out += "Assertion failed ";
      out += text;
      out += " line ";
      out += std::to_string(line);
      return;
    case BErr::es_SYNTAX:
      out += "Syntax error (line ";
      out += std::to_string(line);
      out += "): >";
      out += text;
      out += "<";
      return;
    default:
      if (kind < BErr::es_PASSED || kind > BErr::es_TEXT) {
        out += "Undefined error code: ";
        out += std::to_string(static_cast<int>(kind));
        return;
      }
      out += kPrefixes[kind - BErr::es_PASSED];
      out += text;
  }
}

}  // namespace

BErr::BErr() : m_kind(es_OK), m_line(-1), m_next(nullptr) {}

BErr::BErr(EErrstate kind, const char* text, int line)
    : m_kind(es_OK), m_line(-1), m_next(nullptr) {
  Set(kind, line, text);
}

BErr::BErr(const BErr& other) : m_kind(es_OK), m_line(-1), m_next(nullptr) {
  Set(other.m_kind, other.m_line, other.m_text);
  CopyChain(other);
}

BErr& BErr::operator=(const BErr& other) {
  if (this != &other) {
    Set(other.m_kind, other.m_line, other.m_text);
    CopyChain(other);
  }
  return *this;
}

BErr& BErr::operator=(EErrstate kind) {
  m_kind = kind;
  return *this;
}

BErr::~BErr() { DropChain(); }

void BErr::Set(EErrstate kind, int line, const char* text) {
  m_kind = kind;
  m_line = line;
  m_text = text;
}

BErr* BErr::CopyElements(const BErr* first, BErr*** tail) {
  BErr* head = nullptr;
  BErr** link = &head;
  for (const BErr* e = first; e; e = e->m_next) {
    *link = new BErr(e->m_kind, e->m_text, e->m_line);
    link = &(*link)->m_next;
  }
  if (tail) *tail = link;
  return head;
}

void BErr::CopyChain(const BErr& other) {
  // Built aside first: other may be part of this object's own chain.
  BErr* head = CopyElements(other.m_next, nullptr);
  DropChain();
  m_next = head;
}

void BErr::DropChain() {
  // Unlinked one by one, so that a long chain needs no deep recursion.
  while (BErr* e = m_next) {
    m_next = e->m_next;
    e->m_next = nullptr;
    delete e;
  }
}

void BErr::Push(const BErr& e) {
  BErr* cur = this;
  while (cur->m_kind != es_OK) {
    if (!cur->m_next) {
      cur->m_next = new BErr(e);
      return;
    }
    cur = cur->m_next;
  }
  // A collection pushed into a free slot keeps all its errors: they go
  // between the slot and what followed it.
  BErr** tail = nullptr;
  BErr* chain = CopyElements(e.m_next, &tail);
  cur->Set(e.m_kind, e.m_line, e.m_text);
  if (chain) {
    *tail = cur->m_next;
    cur->m_next = chain;
  }
}

void BErr::Clear() {
  DropChain();
  Set(es_OK, -1, "");
}

BString BErr::GetErrorText() const {
  std::string out;
  for (const BErr* e = this; e; e = e->m_next) {
    if (e != this) out += '\n';
    AppendMessage(out, e->m_kind, e->m_line, e->m_text);
  }
  return BString(out.c_str());
}

void BErr::DbgPrint() const {
  if (ms_DbgStream) *ms_DbgStream << GetErrorText() << std::endl;
}

void BErr::DbgPrint(const char* fmt, ...) {
  if (!ms_DbgStream) return;
  char buf[kDbgRoom];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  *ms_DbgStream << buf << std::flush;
}

std::ostream& operator<<(std::ostream& os, const BErr& e) { return os << e.GetErrorText(); }
