// The process-wide table of open sessions and the library's entry points.
#include "session/session_table.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "hwlayer/messages.h"

namespace {

// Keeps the open sessions in fixed slots, whose index is the handle a host holds on to. The init
// entry points all end in the free open_session, which creates the table on first use;
// vorn_instance turns an index back into a session, and closing the last one deletes the table.
// The table is shared by the whole process and takes no lock, so callers must serialize opening,
// lookup and closing.
class InstanceTable {
 public:
  // The lowest free slot, or -1 when the table is full.
  int open_session(const char* settings_file, std::unique_ptr<FunctionPtr> callbacks) {
    // Drops the text of an earlier refusal; without this, an open that succeeds after a full table
    // would still return that text.
    error_ = nullptr;
    // Slots are reused: with 0 and 2 taken, the next session gets 1, so an index kept after its
    // close can later reach a different session.
    for (int i = 0; i < VORN_MAX_SESSIONS; ++i) {
      if (slots_[i]) continue;
      // The slot is filled only once the constructor has finished, so if it throws, the slot stays
      // free and the count unchanged.
      slots_[i] = std::make_unique<Vornclass>(settings_file, std::move(callbacks));
      ++open_;
      return i;
    }
    error_ = msg_no_more_handles;
    return -1;
  }

  void close_session(int index) {
    // An empty slot must return before the count drops: closing the same index twice would
    // otherwise bring it to zero early and delete the table under sessions still open.
    if (index < 0 || index >= VORN_MAX_SESSIONS || !slots_[index]) return;
    slots_[index].reset();
    --open_;
  }

  Vornclass* session(int index) const {
    return index >= 0 && index < VORN_MAX_SESSIONS ? slots_[index].get() : nullptr;
  }
  int open_sessions() const { return open_; }
  const char* error() const { return error_; }

 private:
  // Must equal the number of filled slots, since it decides when the table is deleted.
  int open_ = 0;
  const char* error_ = nullptr;
  // A null entry is a free slot; a filled one owns its session.
  std::array<std::unique_ptr<Vornclass>, VORN_MAX_SESSIONS> slots_;
};

// Deliberately never freed at unload: sessions still open then are neither
// closed nor written back.
InstanceTable* table = nullptr;
void (*debug_callback)(const char*) = nullptr;
char note_text[256];

void builtin_status(MainStatusLineType, const char*, ...) {}
void builtin_debug(const char*) {}

// Formats into the note buffer, which nobody reads; long notes are cut.
void vorn_builtin_note(char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(note_text, sizeof note_text, format, args);
  va_end(args);
}

int vorn_builtin_answer() { return 0; }

const char* open_session(int* index, const char* settings_file,
                         std::unique_ptr<FunctionPtr> callbacks) {
  if (!table) table = new InstanceTable;
  const int slot = table->open_session(settings_file, std::move(callbacks));
  // Written on failure too, so a full table gives -1 here along with the error text.
  if (index) *index = slot;
  return table->error();
}

const char* open_console_session(int* index, const char* settings_file,
                                 FunctionPtr::ConsoleStatusFn status,
                                 FunctionPtr::ConsoleNoteFn note) {
  debug_callback = builtin_debug;
  return open_session(
      index, settings_file,
      std::make_unique<FunctionPtr>(status, note, vorn_builtin_answer, builtin_debug, nullptr,
                                    nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

const char* VORN_INIT(int* index, const char* settings_file, FunctionPtr::StatusLineFn status_line,
                      FunctionPtr::QuestionFn question, FunctionPtr::QueryFn cb3,
                      FunctionPtr::TextFn debug_text, FunctionPtr::TextFn cb5,
                      FunctionPtr::BufferFn cb6, FunctionPtr::PrintFn cb7,
                      FunctionPtr::ProgressFn progress) {
  debug_callback = debug_text;
  return open_session(index, settings_file,
                      std::make_unique<FunctionPtr>(status_line, question, cb3, debug_text, cb5,
                                                    cb6, cb7, progress));
}

const char* VORN_DLL_INIT(int* index, const char* settings_file) {
  return open_console_session(index, settings_file, builtin_status, vorn_builtin_note);
}

const char* vorn_dll_init(const char* settings_file, int* index) {
  return VORN_DLL_INIT(index, settings_file);
}

const char* vorn_dll_init(const char* settings_file, FunctionPtr::ConsoleStatusFn status,
                          FunctionPtr::ConsoleNoteFn note, int* index) {
  return open_console_session(index, settings_file, status, note);
}

// The pointer is borrowed: it ends with the session's close. Before the first open and after the
// last close there is no table, and the answer is null.
Vornclass* vorn_instance(int index) { return table ? table->session(index) : nullptr; }

const char* VORN_DLL_CLOSE(int index) {
  if (!table) return nullptr;
  table->close_session(index);
  // Also true when the index matched nothing but no session is left. The next open then builds a
  // new table and starts again at slot 0.
  if (table->open_sessions() == 0) {
    delete table;
    table = nullptr;
  }
  return nullptr;
}

void vorn_dll_debug(void (*debug_text)(const char*)) { debug_callback = debug_text; }

// Ignores its argument and returns a fixed text, so it needs no open session.
const char* VORN_SW_VERSION(int) { return "VORN_SW_VERSION is not available; use vorn_version."; }
