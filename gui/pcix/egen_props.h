// The exerciser settings notebook as one table: each generic property of the card, the page
// that shows it, the calls that read and write it and how its widgets show the value (decode)
// and give it back (encode). Pages are read and written in table order.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/task_codes.h"

class EgenWinEgen;

struct EgenProperty {
  int page;
  cardapiPropType property;
  vx_exeprogtype get;
  vx_exeprogtype set;
  // The widget the codecs work on, or the part of the names they build them from.
  const char* widget;
  // Before reading: false skips the property; null reads it always.
  bool (*readable)(EgenWinEgen&);
  // Shows a value read; null: the property is not read.
  void (*decode)(EgenWinEgen&, const char* widget, uint32_t value);
  // The value to write, false when it is not written; a bad entry gives false and its error.
  bool (*encode)(EgenWinEgen&, const char* widget, uint32_t* value, std::string* error);
};

std::span<const EgenProperty> EgenProperties();

// The number typed into a field: decimal, or hexadecimal with hex; false for anything else.
bool ParseFieldNumber(const std::string& text, bool hex, uint32_t* value);
