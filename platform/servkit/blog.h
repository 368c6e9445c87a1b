// The log buffer of a validation object. Any number of threads write lines
// into it through GetOStream while another thread drains the text added
// since its last call; a whole line (or whatever a flush or endl ends) is
// added at once, so lines of different threads never mix. After NewLog
// every addition is also written to the log file.
#pragma once

#include <iosfwd>
#include <memory>

#include "service/bstring.h"

class BLog {
 public:
  BLog();
  ~BLog();
  BLog(const BLog&) = delete;
  BLog& operator=(const BLog&) = delete;

  // The calling thread's stream into this log. Its text joins the log at
  // each line end and at each flush.
  std::ostream& GetOStream();
  // Writes the text added since the last call and moves past it.
  void PutOStream(std::ostream& os);
  bool HasNewData() const;
  void PutOStreamAll(std::ostream& os) const;
  // Writes the whole log and moves past it, in one step: a reader that shows the whole and then
  // what PutOStream adds shows every line once, however the writers come between.
  void PutOStreamWhole(std::ostream& os);
  // The whole log; valid until the next call on this log.
  const char* GetString();
  // Empties the log; the log file stays.
  void Clear();
  // Restarts the log on the file at path (emptied or created): the buffer is
  // emptied and every later addition goes to the file as well. A file that
  // cannot be opened throws a BErr and changes nothing.
  void NewLog(const BString& path);

  struct Impl;

 private:
  std::shared_ptr<Impl> m_impl;
};
