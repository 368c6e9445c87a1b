// The error object of the validation family, thrown by value and caught by
// reference. It also collects: an operation that can find several problems
// pushes each into one BErr and throws it once at the end. Each object owns
// the chain of the errors behind it; GetErrorText gives one line per error.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "service/bstring.h"

class BErr {
 public:
  enum EErrstate : int32_t {
    es_PASSED = -1,  // not an error
    es_OK = 0,       // no error; inside a chain a free slot
    es_OUTOFMEMORY = 1,
    es_FATAL = 2,
    es_ASSERTION = 3,  // text "<source>: <condition>", line the source line
    es_SYNTAX = 4,     // line: the line of a settings file
    es_NOTINIT = 5,
    es_FILENOTFOUND = 6,
    es_CARDNOTFOUND = 7,
    es_TESTNOTFOUND = 8,
    es_CARDERROR = 9,
    es_TESTERROR = 10,
    es_UNDEFPROP = 11,
    es_TEXT = 12,  // the text alone
  };

  // es_OK, line -1, no text.
  BErr();
  // A null text counts as empty.
  BErr(EErrstate kind, const char* text, int line);
  // Copies the whole chain.
  BErr(const BErr& other);
  // Replaces kind, line, text and chain by a copy of the other's.
  BErr& operator=(const BErr& other);
  // Sets the kind alone; text, line and chain stay.
  BErr& operator=(EErrstate kind);
  ~BErr();

  // Fills the first free slot of the chain with e and a copy of e's chain,
  // or hangs a copy of e with its chain behind the last element.
  void Push(const BErr& e);
  // Drops the chain; es_OK, line -1, no text.
  void Clear();

  EErrstate operator()() const { return m_kind; }
  // An error: a kind above 0.
  explicit operator bool() const { return m_kind > es_OK; }
  BString GetErrorText() const;

  // Both write to ms_DbgStream, and nothing while none is set.
  void DbgPrint() const;
  static void DbgPrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  // Where debug prints go; no operation of the system sets it.
  static std::ostream* ms_DbgStream;

 private:
  void Set(EErrstate kind, int line, const char* text);
  // Replaces this object's chain by a copy of the chain behind other.
  void CopyChain(const BErr& other);
  void DropChain();
  // Copies of the elements from first on; *tail gets the last one's link.
  static BErr* CopyElements(const BErr* first, BErr*** tail);

  EErrstate m_kind;
  int32_t m_line;
  BString m_text;
  BErr* m_next;
};

std::ostream& operator<<(std::ostream& os, const BErr& e);
