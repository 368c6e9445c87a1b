// The agent's console: every message is a line of text on one stream,
// written whole under a lock because test threads print beside the main
// thread. Formats are always the agent's own; outside text goes in as an
// argument.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace fsiagent {

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}

  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::ostream& out_;
  std::mutex lock_;
};

}  // namespace fsiagent
