/*
 * Formats a printf-style message in two passes, one to measure it and one to write it, then sends
 * it to the stream and flushes under the lock.
 */
#include "agent/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace fsiagent {

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  std::lock_guard guard(lock_);
  out_ << text.data();
  out_.flush();
}

}  // namespace fsiagent
