// Calls a library function from the catalogue's argument slots: one slot per
// argument after the card handle, each converted to the type the function
// takes. The function's own signature decides the conversion, so a table row
// needs nothing but the function's name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/cardapix/vx_types.h"

// What a function argument takes from its slot.
enum class CatShape : uint8_t {
  kValue,    // a number, by value
  kText,     // a text or byte pointer
  kTextOut,  // the address of a text pointer
  kWords,    // the address of 32-bit words: a result cell or a buffer
  kBytes,    // the address of a byte buffer
  kCell,     // the address of some other number, read back after the call
};

struct CatSlot {
  uint32_t number = 0;  // input value, or result cell
  const char* text = nullptr;
  uint32_t* words = nullptr;
  uint8_t* bytes = nullptr;
};

using CatInvoker = vx_errtype (*)(int handle, CatSlot* slots);

namespace cat_detail {

template <class T>
struct Arg {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "unsupported argument type");
  static constexpr CatShape shape = CatShape::kValue;
  explicit Arg(CatSlot& s) : slot(s) {}
  T get() const { return static_cast<T>(slot.number); }
  CatSlot& slot;
};

template <>
struct Arg<const char*> {
  static constexpr CatShape shape = CatShape::kText;
  explicit Arg(CatSlot& s) : slot(s) {}
  const char* get() const { return slot.text; }
  CatSlot& slot;
};

template <>
struct Arg<const uint8_t*> {
  static constexpr CatShape shape = CatShape::kText;
  explicit Arg(CatSlot& s) : slot(s) {}
  const uint8_t* get() const { return reinterpret_cast<const uint8_t*>(slot.text); }
  CatSlot& slot;
};

template <>
struct Arg<const char**> {
  static constexpr CatShape shape = CatShape::kTextOut;
  explicit Arg(CatSlot& s) : slot(s) {}
  const char** get() const { return &slot.text; }
  CatSlot& slot;
};

template <>
struct Arg<char**> {
  static constexpr CatShape shape = CatShape::kTextOut;
  explicit Arg(CatSlot& s) : slot(s) {}
  ~Arg() { slot.text = text; }
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  char** get() { return &text; }
  CatSlot& slot;
  char* text = nullptr;
};

template <>
struct Arg<uint32_t*> {
  static constexpr CatShape shape = CatShape::kWords;
  explicit Arg(CatSlot& s) : slot(s) {}
  uint32_t* get() const { return slot.words; }
  CatSlot& slot;
};

template <>
struct Arg<uint8_t*> {
  static constexpr CatShape shape = CatShape::kBytes;
  explicit Arg(CatSlot& s) : slot(s) {}
  uint8_t* get() const { return slot.bytes; }
  CatSlot& slot;
};

// Results of enumeration or other number types: a cell of that type whose
// value lands in the slot's number.
template <class T>
struct Arg<T*> {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "unsupported argument type");
  static constexpr CatShape shape = CatShape::kCell;
  explicit Arg(CatSlot& s) : slot(s) {}
  ~Arg() { slot.number = static_cast<uint32_t>(cell); }
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  T* get() { return &cell; }
  CatSlot& slot;
  T cell{};
};

template <class Fn>
struct Call;

template <class R, class... A>
struct Call<R (*)(int, A...)> {
  static constexpr std::array<CatShape, sizeof...(A)> shapes{Arg<A>::shape...};

  template <auto F, size_t... I>
  static vx_errtype run(int handle, CatSlot* slots, std::index_sequence<I...>) {
    std::tuple<Arg<A>...> args{slots[I]...};
    return std::apply(
        [handle](auto&... arg) { return static_cast<vx_errtype>(F(handle, arg.get()...)); }, args);
  }
};

}  // namespace cat_detail

template <auto F>
vx_errtype cat_invoke(int handle, CatSlot* slots) {
  using C = cat_detail::Call<decltype(F)>;
  return C::template run<F>(handle, slots, std::make_index_sequence<C::shapes.size()>{});
}

template <auto F>
constexpr std::span<const CatShape> cat_shapes() {
  return cat_detail::Call<decltype(F)>::shapes;
}
