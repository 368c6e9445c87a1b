// Entry points of the card session library: a process keeps up to 32 open
// sessions, each reached by its index. Texts returned belong to the library.
#pragma once

#include "hwlayer/functionptr.h"
#include "session/version.h"
#include "session/vornclass.h"

constexpr int VORN_MAX_SESSIONS = 32;

// Opens a session on the host settings file with the host's eight dialog
// callbacks; *index gets its slot, or -1 with the table-full text.
const char* VORN_INIT(int* index, const char* settings_file, FunctionPtr::StatusLineFn status_line,
                      FunctionPtr::QuestionFn question, FunctionPtr::QueryFn cb3,
                      FunctionPtr::TextFn debug_text, FunctionPtr::TextFn cb5,
                      FunctionPtr::BufferFn cb6, FunctionPtr::PrintFn cb7,
                      FunctionPtr::ProgressFn progress);
// The same with built-in console callbacks that show nothing.
const char* VORN_DLL_INIT(int* index, const char* settings_file);
const char* vorn_dll_init(const char* settings_file, int* index);
// The same with the host's status and note callbacks.
const char* vorn_dll_init(const char* settings_file, FunctionPtr::ConsoleStatusFn status,
                          FunctionPtr::ConsoleNoteFn note, int* index);

// Null when no session is open in that slot.
Vornclass* vorn_instance(int index);
// Closes the session of that slot, if any; always null.
const char* VORN_DLL_CLOSE(int index);

void vorn_dll_debug(void (*debug_text)(const char*));
const char* VORN_SW_VERSION(int unused);
