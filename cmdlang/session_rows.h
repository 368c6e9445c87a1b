// Helpers of the session command tables, shared by the common table and the
// card families' own rows: parameter access and the getters' answers.
#pragma once

#include <cstdint>

#include "cmdlang/session_commands.h"
#include "session/vornclass.h"

namespace session_rows {

using V = const SessionValues&;
using A = SessionAnswer&;

inline uint32_t u(V v, size_t i) { return static_cast<uint32_t>(v.number[i]); }

// Calls a getter whose out value is a number of type Out.
template <typename Out, typename Method, typename... Args>
const char* number_answer(Method method, Vornclass& s, A a, Args... args) {
  Out out = 0;
  const char* error = (s.*method)(args..., &out);
  a.number = out;
  return error;
}

template <typename Method, typename... Args>
const char* int_answer(Method method, Vornclass& s, A a, Args... args) {
  return number_answer<int>(method, s, a, args...);
}

template <typename Method, typename... Args>
const char* u32_answer(Method method, Vornclass& s, A a, Args... args) {
  return number_answer<uint32_t>(method, s, a, args...);
}

template <typename Method, typename... Args>
const char* text_answer(Method method, Vornclass& s, A a, Args... args) {
  return (s.*method)(args..., &a.text);
}

}  // namespace session_rows
